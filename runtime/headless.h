// The headless console: keys from a script, the screen kept in memory. Any
// program or screen can be run with it and inspected afterwards.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/keys.h"
#include "runtime/runtime.h"

namespace rt {

struct HeadlessState {
  KeyScript script;
  std::size_t nextGroup = 0;
  std::vector<Key> waiting;  // the group typed so far, not yet taken
  int idleWaits = 0;         // timed waits since the last key without one arriving
  int presents = 0;
  // The screen as it was each time the program went on to work that may take
  // a while (showWhileWorking): what a terminal shows while it runs. One per
  // stretch between two presents, and one for each renewal.
  std::vector<Screen> shownWhileWorking;
  bool working = false;  // since the last present
};

// Sets the runtime's console to the script. Keys arrive group by group: a
// group arrives when the program waits with no time limit, or after two
// timed pauses in a row found nothing. When the script is used up, the next
// wait throws ScriptEnded.
void useHeadlessConsole(Runtime& rt, std::shared_ptr<HeadlessState> state);
std::shared_ptr<HeadlessState> useHeadlessConsole(Runtime& rt, std::string_view notation);

// How a headless run ended.
struct RunOutcome {
  bool scriptEnded = false;
  bool ended = false;  // EndProgram
  int endStatus = 0;
  bool handedOver = false;
  std::string handedOverTo;    // the name asked for
  std::string handedOverPath;  // the file found
  // The print job still open at the end could not be delivered: the
  // printer error, which the program's handler never saw.
  bool lastPrintoutUndelivered = false;
  int lastPrintoutError = 0;
  int exitStatus = 0;  // what the process would exit with (program_life.h)
};

// Runs body through the program's life (program_life.h) until it returns,
// the script is used up, the program ends or hands over, with the printer
// setting as the caller left it. Other exceptions pass through.
RunOutcome runHeadless(Runtime& rt, const std::function<void()>& body);

}  // namespace rt
