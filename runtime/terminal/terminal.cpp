// The terminal front end tied together: attach takes the terminal's
// description, modes and signals and sets the console to the key wait and
// the output; detach gives it all back; runProgram runs a program's life
// (runtime/program_life.h) on it.
#include "runtime/terminal/terminal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/program_life.h"
#include "runtime/terminal/deferred_show.h"
#include "runtime/terminal/input.h"
#include "runtime/terminal/modes.h"
#include "runtime/terminal/output.h"
#include "runtime/terminal/picture_detect.h"
#include "runtime/terminal/signals.h"
#include "runtime/terminal/terminal_state.h"
#include "runtime/terminal/terminfo.h"

namespace rt::terminal {

TerminalState& state() {
  static TerminalState s;
  return s;
}

namespace {

// The program started gets the signal handling this one was started with:
// the caught signals go back to their default by themselves, an ignored one
// stays ignored, so SIGXFSZ is given back by hand (and ignored again when
// the start fails).
void execProgram(Runtime&, const std::string& path, const std::string& name) {
  char* argv[] = {const_cast<char*>(name.c_str()), nullptr};
  restoreSizeLimitSignal();
  ::execv(path.c_str(), argv);
  int e = errno;
  ignoreSizeLimitSignalAgain();
  errno = e;
}

void setConsole(Runtime& rt) {
  rt.console = Console{};
  rt.console.present = present;
  rt.console.working = working;
  rt.console.keyWaiting = keyWaiting;
  rt.console.takeKey = takeKey;
  rt.console.suspend = suspend;
  rt.console.resume = resume;
  rt.console.exec = execProgram;
}

}  // namespace

void attach(Runtime& rt) {
  TerminalState& s = state();
  if (s.attached) {
    setConsole(rt);
    return;
  }
  checkTerminal(s);
  saveModes();
  saveSignalHandlers();
  s.caps = readCapabilities();
  s.terminfoKeys = terminfoKeySequences();
  s.enterScreen = stringCapability("smcup");
  s.entered = false;
  s.shows = TerminalShows{};
  keepGiveBackBytes(giveBackBytes(giveBackLimit));
  s.attached = true;

  if (::pipe2(s.resizePipe, O_CLOEXEC | O_NONBLOCK) != 0) s.resizePipe[0] = s.resizePipe[1] = -1;
  noticeTo(s.resizePipe[1]);
  installSignalHandlers();
  s.pending.clear();
  s.keys.clear();
  enterKeyMode(s);
  measure(s);
  // What the terminal can show is asked with the first screen; the answers
  // come with the keys.
  s.detection = PictureDetection{};
  s.picturesChosen = false;
  s.pictures = PictureChoice{};
  s.pictureShown = PictureShown{};
  s.pictureFailed = false;
  const char* term = std::getenv("TERM");
  s.queries = detectionQueries(s.graphicsSetting, term ? term : "");
  s.asked = !s.queries.empty();
  setConsole(rt);
}

void detach() {
  TerminalState& s = state();
  if (!s.attached) return;
  stopShowing();
  if (s.raw) giveScreenBack(s, stringCapability("rmcup"));
  restoreSignalHandlers();
  noticeTo(-1);
  for (int& fd : s.resizePipe) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  releaseDescription(s);
  s.attached = false;
  s.entered = false;
  s.shows = TerminalShows{};
}

int runProgram(Runtime& rt, const std::function<void()>& body) {
  std::string problem;
  if (!parseGraphicsSetting(std::getenv("QC_GRAPHICS"), state().graphicsSetting, problem)) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    return 1;
  }
  ProgramHost host;
  host.printerFromEnvironment = true;
  host.returnEndsProgram = true;
  host.catchFailures = true;
  host.takeConsole = [&] {
    // Past the file size limit a write fails with EFBIG, which the files and
    // the printer report as a full disk or out of paper, instead of ending
    // the program with SIGXFSZ.
    ignoreSizeLimitSignal();
    attach(rt);
  };
  host.giveConsoleBack = detach;
  host.tell = [](const std::string& message) { std::fprintf(stderr, "%s\n", message.c_str()); };
  const int status = runProgramLife(rt, host, body).exitStatus;
  endSizeLimitIgnore();
  return status;
}

}  // namespace rt::terminal
