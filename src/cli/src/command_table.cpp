/*
 * Holds the static list of subcommands and dispatches on argv[1]. A help word prints usage to
 * standard output with status 0. A known name runs its function on the remaining arguments. A
 * missing or unknown name prints usage to standard error with status 1.
 */
#include <exception>
#include <iostream>

#include "dodedir/cli/commands.h"

namespace dodedir::cli {

const std::vector<Command>& command_table() {
    static const std::vector<Command> table = {
        {"load", "PATH... [--json]", load_command},
        {"vmerge",
         "PATH... --key TEXT [--upper U] [--lower L] [--sheets NAME,...] [--level N] [--keep NAME,...] -o OUTPUT "
         "[--format xlsx|csv|csv-bom] [--threads N]",
         vmerge_command},
        {"detect", "FILE [--sheet NAME] [--json]", detect_command},
        {"hmerge", "FILE[:SHEET]... [--mapping FILE.json] [--template NAME] [--group-by-period] -o OUTPUT.xlsx|.csv",
         hmerge_command},
    };
    return table;
}

int fail(const std::string& command, const std::string& message) {
    std::cerr << "dodedir " << command << ": " << message << '\n';
    return 1;
}

namespace {

// The help path and the error paths both use this, so usage text comes only from the table.
void print_usage(std::ostream& out) {
    out << "usage:\n";
    for (const auto& c : command_table()) out << "  dodedir " << c.name << ' ' << c.usage << '\n';
}

}  // namespace

int run_cli(int argc, char** argv) {
    if (argc < 2) {
        print_usage(std::cerr);
        return 1;
    }
    const std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        print_usage(std::cout);
        return 0;
    }
    // Names are compared exactly and the first match runs. An exception escaping a command becomes
    // a one-line error through fail, with status 1.
    for (const auto& c : command_table()) {
        if (name != c.name) continue;
        std::vector<std::string> args(argv + 2, argv + argc);
        try {
            return c.run(args);
        } catch (const std::exception& e) {
            return fail(name, e.what());
        }
    }
    std::cerr << "dodedir: unknown command '" << name << "'\n";
    print_usage(std::cerr);
    return 1;
}

}  // namespace dodedir::cli
