// The chart program: its screens on the terminal, or with arguments its
// command line.
#include "defchart/cli/command_line.h"
#include "defchart/shell/startup.h"
#include "defchart/state.h"
#include "runtime/runtime.h"
#include "runtime/terminal/terminal.h"

int main(int argc, char** argv) {
  if (argc > 1) return defchart::cli::runCommandLine(argc, argv);
  rt::Runtime runtime;
  defchart::Defchart st(runtime);
  return rt::terminal::runProgram(runtime, [&] { defchart::startProgram(st); });
}
