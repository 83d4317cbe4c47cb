#include "runtime/terminal/signals.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iterator>

#include "runtime/terminal/modes.h"
#include "runtime/terminal/output.h"

namespace rt::terminal {
namespace {

// What the signal handlers need, kept where they can reach it without
// allocating: the bytes that give the terminal back and where the notices go.
char resetBytes[giveBackLimit];
std::size_t resetLength = 0;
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
    {SIGHUP, true},    {SIGINT, true},  {SIGQUIT, true}, {SIGTERM, true},   {SIGALRM, true},  {SIGUSR1, true},
    {SIGUSR2, true},   {SIGPIPE, true}, {SIGXCPU, true}, {SIGVTALRM, true}, {SIGPROF, true},  {SIGIO, true},
#ifdef SIGPWR
    {SIGPWR, true},
#endif
#ifdef SIGSTKFLT
    {SIGSTKFLT, true},
#endif
    {SIGSEGV, false},  {SIGBUS, false}, {SIGFPE, false}, {SIGILL, false},   {SIGABRT, false}, {SIGTRAP, false},
    {SIGSYS, false},
};
// The other signals whose handling attach changes.
constexpr int otherSignals[] = {SIGWINCH, SIGTSTP, SIGCONT};
constexpr std::size_t stopSignal = 1;  // SIGTSTP's place among them
static_assert(otherSignals[stopSignal] == SIGTSTP);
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
  restoreSavedModes(TCSANOW);
  errno = saved;
  // The handler was installed with SA_RESETHAND: the default action is back,
  // and the signal, blocked while we are here, takes it when we return.
  ::raise(sig);
}

void notify(char mark) {
  int fd = resizeFd;
  if (fd >= 0) [[maybe_unused]]
    ssize_t n = ::write(fd, &mark, 1);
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
  restoreSavedModes(TCSADRAIN);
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
  reenterKeyModeIfRaw();
  notify(continuedMark);
  errno = saved;
}

}  // namespace

void keepGiveBackBytes(std::string_view bytes) {
  resetLength = bytes.size() < giveBackLimit ? bytes.size() : giveBackLimit;
  std::memcpy(resetBytes, bytes.data(), resetLength);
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
  if (previousOtherActions[stopSignal].sa_handler != SIG_IGN) {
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

void noticeTo(int fd) { resizeFd = fd; }

bool takeNotices(int fd) {
  char buf[64];
  bool continued = false;
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
    for (ssize_t i = 0; i < n; ++i) continued = continued || buf[i] == continuedMark;
  return continued;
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

void ignoreSizeLimitSignalAgain() {
  if (sizeLimitIgnored) ignoreSizeLimitSignal();
}

void endSizeLimitIgnore() {
  restoreSizeLimitSignal();
  sizeLimitIgnored = false;
}

}  // namespace rt::terminal
