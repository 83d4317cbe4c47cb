// The chart program on the terminal.
#include "defchart/shell/startup.h"
#include "defchart/state.h"
#include "runtime/runtime.h"
#include "runtime/terminal/terminal.h"

int main() {
  rt::Runtime runtime;
  defchart::Defchart st(runtime);
  return rt::terminal::runProgram(runtime, [&] { defchart::startProgram(st); });
}
