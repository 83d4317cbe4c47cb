/*
 * Runs the command-line mode when the arguments call for it, and otherwise the interactive program
 * on the terminal, without the program name among its arguments.
 */
#include <string>
#include <vector>

#include "runtime/terminal/terminal.h"
#include "standins/anova/anova.h"
#include "standins/anova/cli/command_line.h"

int main(int argc, char** argv) {
  rt::Runtime rt;
  if (anova::cli::isCommandLine(argc, argv)) return anova::cli::runCommandLine(rt, argc, argv);
  std::vector<std::string> args(argv + 1, argv + argc);
  return rt::terminal::runProgram(rt, [&] { anova::runAnova(rt, args); });
}
