/*
 * Hands the arguments to run_cli and returns its exit status.
 */
#include "dodedir/cli/commands.h"

int main(int argc, char** argv) { return dodedir::cli::run_cli(argc, argv); }
