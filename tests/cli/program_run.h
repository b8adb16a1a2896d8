#pragma once
// Runs the built `dodedir` with arguments, capturing its exit status and output.
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "../support/temp_folder.h"

namespace dodedir::testing {

struct ProgramRun {
    int status;
    std::string out, err;
};

inline ProgramRun run_dodedir(const TempFolder& dir, const std::string& args) {
    const std::string out = dir.file("stdout.txt"), err = dir.file("stderr.txt");
    const int rc = std::system((std::string(DODEDIR_EXE) + " " + args + " > " + out + " 2> " + err).c_str());
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, slurp(out), slurp(err)};
}

}  // namespace dodedir::testing
