// The experiment report program on the terminal.
#include "doeview/shell/startup.h"
#include "doeview/state.h"
#include "runtime/runtime.h"
#include "runtime/terminal/terminal.h"

int main() {
  rt::Runtime runtime;
  doeview::Doeview st(runtime);
  return rt::terminal::runProgram(runtime, [&] { doeview::startProgram(st); });
}
