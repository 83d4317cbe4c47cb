// The life of a program, the same on the terminal and in a headless run: the
// printer set up, the program's start procedure run until it ends, the print
// job still open at its end finished, the files closed, and the end mapped
// to the exit status of the process:
//   0  an end the user chose: the start procedure returned, EndProgram{0},
//      a hand-over;
//   1  an end forced by a failure: EndProgram{1} (an error given up, a data
//      path held by another copy, ...), an exception nobody caught, a
//      printer setting that cannot be used, and a last printout that could
//      not be delivered (which turns a 0 into 1);
//   2  a run-time error with no handler (EndProgram{2} from raiseError).
// Any other EndProgram status is passed on as it is.
#pragma once

#include <functional>
#include <string>

#include "runtime/runtime.h"

namespace rt {

// How the start procedure came to its end.
enum class ProgramEnd {
  Returned,     // it returned
  Ended,        // EndProgram
  HandedOver,   // ProgramHandedOver (a headless console's hand-over)
  ScriptEnded,  // the headless console's key script was used up
  Failed,       // another exception (only when the host catches failures)
  NotStarted,   // the printer setting could not be used
};

struct ProgramLife {
  ProgramEnd end = ProgramEnd::Returned;
  int endStatus = 0;           // EndProgram's status
  std::string handedOverTo;    // the name asked for
  std::string handedOverPath;  // the file found
  std::string failure;         // what went wrong, for Failed and NotStarted
  // The printer error that kept the print job still open at the end from
  // being delivered; 0 when it was delivered or there was none.
  int lastPrintoutError = 0;
  int exitStatus = 0;
};

// What differs between the places a program runs in. The defaults are the
// headless run's: the printer setting as the caller left it, the console
// already in place, a start procedure that may be one screen of a program
// (its return is no end), other exceptions passed through to the caller.
struct ProgramHost {
  // Read the printer setting (QC_PRINTER) before the start; a setting that
  // cannot be used keeps the program from starting.
  bool printerFromEnvironment = false;
  // The start procedure's return is the program's end.
  bool returnEndsProgram = false;
  // An exception other than the program's ends ends it with status 1 and is
  // told; without this it passes through before anything of the end is done.
  bool catchFailures = false;
  // Takes the console, just before the start procedure (may end the program).
  std::function<void()> takeConsole;
  // Gives the console back (more than once does no harm): before a failure
  // is told, and once the last print job is finished and the files closed.
  std::function<void()> giveConsoleBack;
  // Tells the user what went wrong, once the console is back.
  std::function<void(const std::string&)> tell;
};

// Runs the program's start procedure through its whole life. At the
// program's end (EndProgram, a hand-over, a failure, a return when that is
// the end) the print job still open is finished without the program's
// handler, which can no longer be shown, and the handler is put back
// afterwards. A script used up stops the program where it waits, and a
// start procedure that is no whole program returns to a caller that goes
// on: neither ends the program, so the files are closed but an open print
// job stays as it is.
ProgramLife runProgramLife(Runtime& rt, const ProgramHost& host, const std::function<void()>& start);

}  // namespace rt
