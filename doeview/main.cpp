// The experiment report program on the terminal. The experiment program
// hands the experiment over in EXPT.BLK of the working directory; without it
// there is nothing to report on, and the terminal is left alone.
#include <cstdio>

#include "doeview/block/experiment_block.h"
#include "doeview/shell/startup.h"
#include "doeview/state.h"
#include "runtime/files.h"
#include "runtime/runtime.h"
#include "runtime/terminal/terminal.h"

int main() {
  if (!rt::fileExists(doeview::blockFileName)) {
    std::fprintf(stderr,
                 "doeview: %s not found in the working directory: start the report program from the experiment "
                 "program\n",
                 doeview::blockFileName);
    return 1;
  }
  rt::Runtime runtime;
  doeview::Doeview st(runtime);
  return rt::terminal::runProgram(runtime, [&] { doeview::startProgram(st); });
}
