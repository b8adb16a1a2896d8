/*
 * Hands the command line to run_program and returns its result as the process's exit code.
 */
#include "dodedir/app/startup.h"

int main(int argc, char** argv) { return dodedir::app::run_program(argc, argv); }
