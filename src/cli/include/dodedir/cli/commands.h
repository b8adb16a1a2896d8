#pragma once
// The `dodedir` command-line tool: a table of subcommands, each a function in
// a file of its own. To add one, declare its function here, write it in
// src/<name>_command.cpp and add a row to the table in src/command_table.cpp.
//
// Every command prints its results to standard output, progress to standard
// error, and returns the exit status: 0 on success, 1 with a one-line error on
// standard error otherwise.
#include <string>
#include <vector>

namespace dodedir::cli {

using CommandFn = int (*)(const std::vector<std::string>& args);

struct Command {
    const char* name;
    const char* usage;  // the arguments, as shown in the help
    CommandFn run;
};

const std::vector<Command>& command_table();

// Picks the command named by argv[1] and runs it with the remaining arguments.
int run_cli(int argc, char** argv);

// Prints "dodedir NAME: message" on standard error and returns 1.
int fail(const std::string& command, const std::string& message);

// The commands.
int load_command(const std::vector<std::string>& args);
int vmerge_command(const std::vector<std::string>& args);
int detect_command(const std::vector<std::string>& args);
int hmerge_command(const std::vector<std::string>& args);

}  // namespace dodedir::cli
