#include "runtime/terminal/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>

#include "runtime/program_life.h"
#include "runtime/terminal/deferred_show.h"
#include "runtime/terminal/key_decoder.h"
#include "runtime/terminal/screen_layout.h"
#include "runtime/terminal/screen_writer.h"
#include "runtime/terminal/terminal_state.h"
#include "runtime/terminal/terminfo.h"

namespace rt::terminal {

TerminalState& state() {
  static TerminalState s;
  return s;
}

namespace {

// How long the rest of an escape sequence may take to arrive before a lone
// ESC counts as the Esc key.
constexpr std::chrono::milliseconds escapeWait{25};

constexpr std::size_t giveBackLimit = 512;

// What the signal handlers need, kept where they can reach it without
// allocating: the bytes that give the terminal back, its settings from
// before and the program's own.
char resetBytes[giveBackLimit];
std::size_t resetLength = 0;
struct termios savedTermios;
struct termios rawTermios;
bool haveTermios = false;
volatile sig_atomic_t rawMode = 0;
volatile sig_atomic_t resizeFd = -1;

// Bytes on the resize pipe: the size changed, or the program was continued
// after a stop (the terminal then needs its screen again).
constexpr char resizedMark = 1;
constexpr char continuedMark = 2;

// Every signal whose default action ends the process, save SIGXFSZ (which
// runProgram ignores: a write past the file size limit fails with EFBIG).
// Requests from outside that the program was started to ignore (nohup, a
// background job, a parent that ignores SIGPIPE) stay ignored; a crash is
// always caught.
struct FatalSignal {
  int number;
  bool request;
};
constexpr FatalSignal fatalSignals[] = {
    {SIGHUP, true},   {SIGINT, true},     {SIGQUIT, true},  {SIGTERM, true},  {SIGALRM, true},
    {SIGUSR1, true},  {SIGUSR2, true},    {SIGPIPE, true},  {SIGXCPU, true},  {SIGVTALRM, true},
    {SIGPROF, true},  {SIGIO, true},
#ifdef SIGPWR
    {SIGPWR, true},
#endif
#ifdef SIGSTKFLT
    {SIGSTKFLT, true},
#endif
    {SIGSEGV, false}, {SIGBUS, false},    {SIGFPE, false},  {SIGILL, false},  {SIGABRT, false},
    {SIGTRAP, false}, {SIGSYS, false},
};
// The other signals whose handling attach changes.
constexpr int otherSignals[] = {SIGWINCH, SIGTSTP, SIGCONT};
// The handling from before, given back by detach.
struct sigaction previousFatalActions[std::size(fatalSignals)];
struct sigaction previousOtherActions[std::size(otherSignals)];
// SIGXFSZ as the program was started with it, while runProgram ignores it.
struct sigaction startingSizeLimitAction;
bool sizeLimitIgnored = false;

// Gives the terminal back and lets the signal take its default course.
void restoreAndReraise(int sig) {
  int saved = errno;
  std::size_t done = 0;
  while (done < resetLength) {
    ssize_t n = ::write(STDOUT_FILENO, resetBytes + done, resetLength - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (haveTermios) ::tcsetattr(STDIN_FILENO, TCSANOW, &savedTermios);
  errno = saved;
  // The handler was installed with SA_RESETHAND: the default action is back,
  // and the signal, blocked while we are here, takes it when we return.
  ::raise(sig);
}

void writeAll(const char* bytes, std::size_t length) {
  std::size_t done = 0;
  while (done < length) {
    ssize_t n = ::write(STDOUT_FILENO, bytes + done, length - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      // A terminal left in non-blocking mode: wait until it takes more.
      struct pollfd p {STDOUT_FILENO, POLLOUT, 0};
      if (::poll(&p, 1, 5000) > 0) continue;
      return;
    }
    if (n <= 0) return;  // the terminal is gone: the key wait will tell
    done += static_cast<std::size_t>(n);
  }
}

void notify(char mark) {
  int fd = resizeFd;
  if (fd >= 0) [[maybe_unused]] ssize_t n = ::write(fd, &mark, 1);
}

void onResize(int) {
  int saved = errno;
  notify(resizedMark);
  errno = saved;
}

// Ctrl+Z: the terminal is given back while the program is stopped...
void onStop(int) {
  int saved = errno;
  writeAll(resetBytes, resetLength);
  if (haveTermios) ::tcsetattr(STDIN_FILENO, TCSADRAIN, &savedTermios);
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  ::sigaction(SIGTSTP, &dfl, nullptr);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  ::raise(SIGTSTP);
  // ...and taken again when it goes on (onContinue has run).
  struct sigaction again {};
  again.sa_handler = onStop;
  sigemptyset(&again.sa_mask);
  again.sa_flags = SA_RESTART;
  ::sigaction(SIGTSTP, &again, nullptr);
  errno = saved;
}

void onContinue(int) {
  int saved = errno;
  if (rawMode && haveTermios) ::tcsetattr(STDIN_FILENO, TCSADRAIN, &rawTermios);
  notify(continuedMark);
  errno = saved;
}

void saveSignalHandlers() {
  for (std::size_t i = 0; i < std::size(fatalSignals); ++i)
    ::sigaction(fatalSignals[i].number, nullptr, &previousFatalActions[i]);
  for (std::size_t i = 0; i < std::size(otherSignals); ++i)
    ::sigaction(otherSignals[i], nullptr, &previousOtherActions[i]);
}

void installSignalHandlers() {
  struct sigaction sa {};
  sa.sa_handler = restoreAndReraise;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = static_cast<int>(SA_RESETHAND);
  for (std::size_t i = 0; i < std::size(fatalSignals); ++i) {
    if (fatalSignals[i].request && previousFatalActions[i].sa_handler == SIG_IGN) continue;
    ::sigaction(fatalSignals[i].number, &sa, nullptr);
  }
  struct sigaction other {};
  sigemptyset(&other.sa_mask);
  other.sa_flags = SA_RESTART;
  other.sa_handler = onResize;
  ::sigaction(SIGWINCH, &other, nullptr);
  other.sa_handler = onContinue;
  ::sigaction(SIGCONT, &other, nullptr);
  // A shell without job control starts its programs with SIGTSTP ignored.
  if (previousOtherActions[1].sa_handler != SIG_IGN) {
    other.sa_handler = onStop;
    ::sigaction(SIGTSTP, &other, nullptr);
  }
}

void restoreSignalHandlers() {
  for (std::size_t i = 0; i < std::size(fatalSignals); ++i)
    ::sigaction(fatalSignals[i].number, &previousFatalActions[i], nullptr);
  for (std::size_t i = 0; i < std::size(otherSignals); ++i)
    ::sigaction(otherSignals[i], &previousOtherActions[i], nullptr);
}

void ignoreSizeLimitSignal() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sizeLimitIgnored = ::sigaction(SIGXFSZ, &ignore, &startingSizeLimitAction) == 0;
}

void restoreSizeLimitSignal() {
  if (sizeLimitIgnored) ::sigaction(SIGXFSZ, &startingSizeLimitAction, nullptr);
}

void measure(TerminalState& s) {
  struct winsize ws {};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    s.rows = ws.ws_row;
    s.cols = ws.ws_col;
  } else if (s.haveTerminfo) {
    describedSize(s.rows, s.cols);
  }
  s.tooSmall = !screenFits(s.rows, s.cols);
}

// Sends what differs between the terminal and `next`, in one write. Runs on
// the program's thread, or on the deferred show's while the program works.
void writeFrame(TerminalState& s, const TerminalFrame& next) {
  s.output.clear();
  if (!s.entered) {
    s.output = s.enterScreen;
    s.entered = true;
  }
  s.output += updateTerminal(s.caps, s.shows, next);
  if (!s.output.empty()) writeAll(s.output.data(), s.output.size());
}

// Sends the screen as it is now: only what changed, in one write.
void present(Runtime& rt) {
  TerminalState& s = state();
  cancelShow();
  if (!s.raw) return;
  writeFrame(s, s.tooSmall ? tooSmallFrame(s.rows, s.cols) : composeFrame(rt, s.rows, s.cols));
}

// The program goes on to work that may take a while: the screen as it is
// now goes out should the work last longer than workShownAfter (counted from
// the first call since the screen was last shown).
void working(Runtime& rt, bool renew) {
  TerminalState& s = state();
  if (!s.raw || s.tooSmall || (!renew && showScheduled())) return;
  scheduleShow([next = composeFrame(rt, s.rows, s.cols)] { writeFrame(state(), next); }, workShownAfter, renew);
}

void onTerminalResized(Runtime& rt) {
  TerminalState& s = state();
  cancelShow();
  char buf[64];
  bool continued = false;
  for (ssize_t n; (n = ::read(s.resizePipe[0], buf, sizeof buf)) > 0;)
    for (ssize_t i = 0; i < n; ++i) continued = continued || buf[i] == continuedMark;
  if (!s.raw) return;
  measure(s);
  s.shows = TerminalShows{};  // after a resize or a stop, what the terminal shows is not known
  if (continued) s.entered = false;
  present(rt);
}

[[noreturn]] void terminalGone() { throw EndProgram{1}; }

// Decodes what has arrived; a sequence cut off for escapeWait is complete.
void decodePending(TerminalState& s, bool quiet) {
  if (s.pending.empty()) return;
  auto d = decodeKeys(s.pending, !quiet, s.terminfoKeys);
  s.keys.insert(s.keys.end(), d.keys.begin(), d.keys.end());
  s.pending.erase(0, d.consumed);
  if (!s.pending.empty() && d.consumed > 0) s.pendingSince = Clock::now();
}

bool keyReady(const TerminalState& s) { return !s.keys.empty() && !s.tooSmall; }

bool keyWaiting(Runtime& rt, int timeoutMs) {
  TerminalState& s = state();
  if (!s.attached) terminalGone();
  if (keyReady(s)) return true;
  const bool forever = timeoutMs < 0;
  const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
  bool looked = false;
  for (;;) {
    auto now = Clock::now();
    if (!s.pending.empty() && now >= s.pendingSince + escapeWait) decodePending(s, true);
    if (keyReady(s)) return true;
    bool timeUp = !forever && now >= deadline;
    if (timeUp && looked) return false;

    // Sleep in the kernel until input, a resize, the end of the time or of
    // the wait for the rest of an escape sequence.
    int waitMs = -1;
    if (timeUp) {
      waitMs = 0;
    } else if (!forever || !s.pending.empty()) {
      auto until = forever ? s.pendingSince + escapeWait : deadline;
      if (!s.pending.empty()) until = std::min(until, s.pendingSince + escapeWait);
      waitMs = static_cast<int>(std::max<long long>(std::chrono::ceil<std::chrono::milliseconds>(until - now).count(), 0));
    }
    struct pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {s.resizePipe[0], POLLIN, 0}};
    int n = ::poll(fds, 2, waitMs);
    looked = true;
    if (n < 0) {
      if (errno == EINTR) continue;
      terminalGone();
    }
    if (fds[1].revents & POLLIN) onTerminalResized(rt);
    if (fds[0].revents & POLLNVAL) terminalGone();
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      char buf[4096];
      ssize_t got = ::read(STDIN_FILENO, buf, sizeof buf);
      if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (got <= 0) terminalGone();  // hung up: no key will ever come
      if (s.pending.empty()) s.pendingSince = Clock::now();
      s.pending.append(buf, static_cast<std::size_t>(got));
      decodePending(s, false);
    }
  }
}

Key takeKey(Runtime& rt) {
  TerminalState& s = state();
  while (!keyReady(s)) keyWaiting(rt, -1);
  Key k = s.keys.front();
  s.keys.pop_front();
  return k;
}

void enterKeyMode(TerminalState& s) {
  if (haveTermios) ::tcsetattr(STDIN_FILENO, TCSADRAIN, &rawTermios);
  s.raw = true;
  rawMode = 1;
}

void leaveKeyMode(TerminalState& s) {
  rawMode = 0;
  s.raw = false;
  if (haveTermios) ::tcsetattr(STDIN_FILENO, TCSADRAIN, &savedTermios);
}

// Before a hand-over: the terminal gets its settings back but keeps showing
// the last screen, as the program left it, until the next program draws its
// first one.
void suspend(Runtime& rt) {
  TerminalState& s = state();
  if (!s.raw) return;
  present(rt);
  std::string bytes = s.caps.sgr0 + s.caps.cnorm;
  writeAll(bytes.data(), bytes.size());
  leaveKeyMode(s);
}

// The hand-over failed: the program takes the terminal again.
void resume(Runtime& rt) {
  TerminalState& s = state();
  cancelShow();
  if (!s.attached || s.raw) return;
  enterKeyMode(s);
  measure(s);
  s.shows = TerminalShows{};
  present(rt);
}

// The program started gets the signal handling this one was started with:
// the caught signals go back to their default by themselves, an ignored one
// stays ignored, so SIGXFSZ is given back by hand (and ignored again when
// the start fails).
void execProgram(Runtime&, const std::string& path, const std::string& name) {
  char* argv[] = {const_cast<char*>(name.c_str()), nullptr};
  restoreSizeLimitSignal();
  ::execv(path.c_str(), argv);
  int e = errno;
  if (sizeLimitIgnored) ignoreSizeLimitSignal();
  errno = e;
}

// The key mode: keys arrive one by one as typed, not echoed, Enter as CR;
// Ctrl+C and Ctrl+Z keep their signals.
void makeRawTermios() {
  rawTermios = savedTermios;
  rawTermios.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL);
  rawTermios.c_lflag |= ISIG;
  rawTermios.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR);
  rawTermios.c_cc[VMIN] = 1;
  rawTermios.c_cc[VTIME] = 0;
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
  haveTermios = ::tcgetattr(STDIN_FILENO, &savedTermios) == 0;
  if (haveTermios) makeRawTermios();
  saveSignalHandlers();
  s.caps = readCapabilities();
  s.terminfoKeys = terminfoKeySequences();
  s.enterScreen = stringCapability("smcup");
  s.entered = false;
  s.shows = TerminalShows{};
  resetLength = 0;
  for (char c : giveBackBytes(giveBackLimit)) resetBytes[resetLength++] = c;
  s.attached = true;

  if (::pipe2(s.resizePipe, O_CLOEXEC | O_NONBLOCK) != 0) s.resizePipe[0] = s.resizePipe[1] = -1;
  resizeFd = s.resizePipe[1];
  installSignalHandlers();
  s.pending.clear();
  s.keys.clear();
  enterKeyMode(s);
  measure(s);
  setConsole(rt);
}

void detach() {
  TerminalState& s = state();
  if (!s.attached) return;
  stopShowing();
  if (s.raw) {
    // The cursor to the last line (where a terminal without an alternate
    // screen then goes on), ordinary text, the cursor shown, the screen from
    // before.
    std::string bytes = expand(s.caps.cup, s.rows - 1, 0) + s.caps.sgr0 + s.caps.cnorm + stringCapability("rmcup");
    writeAll(bytes.data(), bytes.size());
    leaveKeyMode(s);
  }
  restoreSignalHandlers();
  resizeFd = -1;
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
  restoreSizeLimitSignal();
  sizeLimitIgnored = false;
  return status;
}

}  // namespace rt::terminal
