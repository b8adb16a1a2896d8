#pragma once
// Runs a Python script (the system's python3, which has openpyxl) on a file
// and returns what it prints; a failing script fails the test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "../support/temp_folder.h"

namespace dodedir::testing {

inline std::string python_output(const TempFolder& dir, const std::string& script, const std::string& args) {
    const std::string py = dir.write("check.py", script);
    const std::string out = dir.file("python.out");
    const int rc = std::system(("/usr/bin/python3 " + py + " " + args + " > " + out + " 2>&1").c_str());
    EXPECT_EQ(rc, 0) << slurp(out);
    return slurp(out);
}

}  // namespace dodedir::testing
