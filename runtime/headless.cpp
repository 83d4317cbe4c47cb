/*
 * Replaces a runtime's console with callbacks that share one HeadlessState, so a program reads
 * scripted keys and its screens can be inspected afterwards. A wait for a key moves the next
 * script group into the waiting queue; taking a key only drains that queue, so a take needs a
 * successful wait before it. When the script runs out, ScriptEnded is thrown, and the run reports
 * it in its outcome.
 */
#include "runtime/headless.h"

#include "runtime/program_life.h"

namespace rt {
namespace {

// Lets the next group of keys arrive; false when the script is used up.
bool releaseGroup(HeadlessState& s) {
  if (s.nextGroup >= s.script.size()) return false;
  const auto& g = s.script[s.nextGroup++];
  s.waiting.insert(s.waiting.end(), g.begin(), g.end());
  s.idleWaits = 0;
  return true;
}

}  // namespace

void useHeadlessConsole(Runtime& rt, std::shared_ptr<HeadlessState> state) {
  rt.console = Console{};
  rt.console.present = [state](Runtime&) {
    ++state->presents;
    state->working = false;
  };
  rt.console.working = [state](Runtime& r, bool renew) {
    // Repeated calls between two presents store one screen, unless renew asks for another.
    if (state->working && !renew) return;
    state->working = true;
    state->shownWhileWorking.push_back(r.screen);
  };
  rt.console.keyWaiting = [state](Runtime&, int timeoutMs) {
    HeadlessState& s = *state;
    if (!s.waiting.empty()) return true;
    if (timeoutMs == 0) return false;
    // The first timed wait returns false with idleWaits at 1; the second reaches 2 and releases a
    // group. A negative timeout releases one at once.
    if (timeoutMs > 0 && ++s.idleWaits < 2) return false;
    if (!releaseGroup(s)) throw ScriptEnded{};
    return !s.waiting.empty();
  };
  rt.console.takeKey = [state](Runtime&) {
    HeadlessState& s = *state;
    if (s.waiting.empty()) throw ScriptEnded{};
    Key k = s.waiting.front();
    s.waiting.erase(s.waiting.begin());
    s.idleWaits = 0;
    return k;
  };
}

std::shared_ptr<HeadlessState> useHeadlessConsole(Runtime& rt, std::string_view notation) {
  auto state = std::make_shared<HeadlessState>();
  state->script = parseKeyScript(notation);
  useHeadlessConsole(rt, state);
  return state;
}

RunOutcome runHeadless(Runtime& rt, const std::function<void()>& body) {
  const ProgramLife life = runProgramLife(rt, ProgramHost{}, body);
  RunOutcome out;
  out.scriptEnded = life.end == ProgramEnd::ScriptEnded;
  out.ended = life.end == ProgramEnd::Ended;
  out.endStatus = life.endStatus;
  out.handedOver = life.end == ProgramEnd::HandedOver;
  out.handedOverTo = life.handedOverTo;
  out.handedOverPath = life.handedOverPath;
  out.lastPrintoutUndelivered = life.lastPrintoutError != 0;
  out.lastPrintoutError = life.lastPrintoutError;
  out.exitStatus = life.exitStatus;
  return out;
}

}  // namespace rt
