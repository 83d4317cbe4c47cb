#include "runtime/terminal/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <cstring>
#include <deque>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include "runtime/cp437.h"
#include "runtime/files.h"
#include "runtime/terminal/braille.h"
#include "runtime/terminal/colours.h"
#include "runtime/terminal/key_decoder.h"

// Last: ncurses and terminfo define many short names as macros.
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
#include <term.h>

// ncurses defines these as macros; they clash with names of the runtime.
#undef timeout
#undef clear
#undef erase
#undef lines
#undef columns

namespace rt::terminal {
namespace {

using Clock = std::chrono::steady_clock;

// How long the rest of an escape sequence may take to arrive before a lone
// ESC counts as the Esc key.
constexpr std::chrono::milliseconds escapeWait{25};

// What a cell of the terminal shows.
struct Shown {
  char32_t glyph = 0;
  std::uint8_t fg = 0;
  std::uint8_t bg = 0;
  bool operator==(const Shown&) const = default;
};

// The one record of the terminal front end.
struct TerminalState {
  bool attached = false;
  bool cursesOn = false;
  SCREEN* screen = nullptr;

  // Input: bytes read but not yet decoded (a sequence still arriving), and
  // the keys decoded but not yet taken.
  std::string pending;
  Clock::time_point pendingSince{};
  std::deque<Key> keys;
  std::vector<KeySequence> terminfoKeys;

  // Output.
  int colours = 0;
  bool blinkIsBright = false;  // the Linux console shows blink as a bright background
  // Colour pair 0 is what ncurses returns to after every update: the
  // ordinary text colours, so that typing in them sends no colour changes.
  int pairZeroFg = -1;
  int pairZeroBg = -1;
  std::map<int, short> pairs;  // terminal fg * 256 + bg -> colour pair
  short nextPair = 1;
  bool tooSmall = false;
  int top = 0;  // where the 80 by 25 screen sits in the terminal
  int left = 0;
  // What was shown last, to send only what changed.
  bool shownValid = false;
  std::array<Shown, Screen::rows * Screen::cols> shown{};
  std::array<Cell, Screen::rows * Screen::cols> lastCells{};
  std::vector<std::uint8_t> lastPixels;
  int lastMode = -1;
  int cursorShape = -1;  // curs_set value shown

  int resizePipe[2] = {-1, -1};
};

TerminalState& state() {
  static TerminalState s;
  return s;
}

// What the signal handlers need, kept where they can reach it without
// allocating: the bytes that give the terminal back and its settings from
// before.
char resetBytes[512];
std::size_t resetLength = 0;
struct termios savedTermios;
bool haveTermios = false;
volatile sig_atomic_t resizeFd = -1;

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
// The other signals whose handling attach changes (ncurses takes SIGTSTP).
constexpr int otherSignals[] = {SIGWINCH, SIGTSTP};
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

void onResize(int) {
  int saved = errno;
  int fd = resizeFd;
  if (fd >= 0) {
    char c = 1;
    [[maybe_unused]] ssize_t n = ::write(fd, &c, 1);
  }
  errno = saved;
}

// The string capability of the terminal's description; null when it has none.
const char* capability(const char* name) {
  char* s = tigetstr(const_cast<char*>(name));
  return s == reinterpret_cast<char*>(-1) ? nullptr : s;
}

void appendCapability(const char* name) {
  const char* s = capability(name);
  if (s == nullptr) return;
  std::size_t n = std::strlen(s);
  if (resetLength + n > sizeof resetBytes) return;
  std::memcpy(resetBytes + resetLength, s, n);
  resetLength += n;
}

void captureResetBytes() {
  resetLength = 0;
  appendCapability("sgr0");
  appendCapability("cnorm");
  appendCapability("rmkx");
  appendCapability("rmcup");
  static const char lineEnd[] = "\r\n";
  if (resetLength + 2 <= sizeof resetBytes) {
    std::memcpy(resetBytes + resetLength, lineEnd, 2);
    resetLength += 2;
  }
}

// The key sequences the terminal's description names: they come before
// the built-in ones in case the terminal is unusual.
std::vector<KeySequence> terminfoKeySequences() {
  static const std::pair<const char*, Key> caps[] = {
      {"kf1", keys::f1},    {"kf2", keys::f2},      {"kf3", keys::f3},      {"kf4", keys::f4},
      {"kf5", keys::f5},    {"kf6", keys::f6},      {"kf7", keys::f7},      {"kf8", keys::f8},
      {"kf9", keys::f9},    {"kf10", keys::f10},    {"khome", keys::home},  {"kend", keys::end},
      {"kpp", keys::pgUp},  {"knp", keys::pgDn},    {"kich1", keys::ins},   {"kdch1", keys::del},
      {"kcuu1", keys::up},  {"kcud1", keys::down},  {"kcub1", keys::left},  {"kcuf1", keys::right},
      {"kLFT5", keys::ctrlLeft}, {"kRIT5", keys::ctrlRight},
  };
  std::vector<KeySequence> out;
  for (const auto& [name, key] : caps) {
    const char* s = capability(name);
    if (s == nullptr) continue;
    // A single byte would shadow plain keys; those are known anyway.
    if (s[0] != '\x1b' || s[1] == '\0') continue;
    out.push_back({s, key});
  }
  return out;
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
  struct sigaction winch {};
  winch.sa_handler = onResize;
  sigemptyset(&winch.sa_mask);
  winch.sa_flags = SA_RESTART;
  ::sigaction(SIGWINCH, &winch, nullptr);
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

short pairFor(TerminalState& s, int fg, int bg) {
  if (fg < 0 || bg < 0) return 0;
  if (fg == s.pairZeroFg && bg == s.pairZeroBg) return 0;
  int key = fg * 256 + bg;
  auto it = s.pairs.find(key);
  if (it != s.pairs.end()) return it->second;
  if (s.nextPair >= COLOR_PAIRS || s.nextPair == SHRT_MAX) return 0;
  short pair = s.nextPair;
  if (init_pair(pair, static_cast<short>(fg), static_cast<short>(bg)) != OK) return 0;
  ++s.nextPair;
  s.pairs[key] = pair;
  return pair;
}

void putGlyph(TerminalState& s, int y, int x, char32_t glyph, int fg, int bg) {
  TerminalColours t = terminalColours(fg, bg, s.colours, s.blinkIsBright);
  attr_t attrs = A_NORMAL;
  if (t.bold) attrs |= A_BOLD;
  if (t.blink) attrs |= A_BLINK;
  if (t.reverse) attrs |= A_REVERSE;
  wchar_t text[2] = {static_cast<wchar_t>(glyph), L'\0'};
  cchar_t cc;
  setcchar(&cc, text, attrs, pairFor(s, t.fg, t.bg), nullptr);
  mvwadd_wch(stdscr, y, x, &cc);
}

void layout(TerminalState& s) {
  int h = 0, w = 0;
  getmaxyx(stdscr, h, w);
  s.tooSmall = h < Screen::rows || w < Screen::cols;
  s.top = s.tooSmall ? 0 : (h - Screen::rows) / 2;
  s.left = s.tooSmall ? 0 : (w - Screen::cols) / 2;
  s.shownValid = false;
  s.cursorShape = -1;
}

void showTooSmallNotice() {
  int h = 0, w = 0;
  getmaxyx(stdscr, h, w);
  werase(stdscr);
  const char* lines[] = {"The window is too small.", "Please make it at least", "80 columns by 25 rows."};
  int first = std::max(0, h / 2 - 1);
  for (int i = 0; i < 3 && first + i < h; ++i) {
    int len = static_cast<int>(std::strlen(lines[i]));
    mvwaddnstr(stdscr, first + i, std::max(0, (w - len) / 2), lines[i], w);
  }
  curs_set(0);
  wnoutrefresh(stdscr);
  doupdate();
}

// The glyph of one cell: its character, or in graphics mode the pixels of a
// cell that holds no character.
Shown glyphFor(const Runtime& rt, int r, int c) {
  const Cell& cell = rt.screen.at(r, c);
  if (rt.graphics.mode == 0 || rt.graphics.cellWidth == 0) return {unicodeFromCp437(cell.ch), cell.fg, cell.bg};
  // The graphics screen has two colours.
  bool blank = cell.ch == ' ' || cell.ch == 0 || cell.ch == 255;
  if (!blank) return {unicodeFromCp437(cell.ch), 15, 0};
  char32_t dots = brailleForCell(rt.graphics, r, c);
  return {dots == 0x2800 ? U' ' : dots, 15, 0};
}

void present(Runtime& rt) {
  TerminalState& s = state();
  if (!s.cursesOn) return;
  if (s.tooSmall) {
    if (!s.shownValid) {
      showTooSmallNotice();
      s.shownValid = true;
    }
    return;
  }
  bool same = s.shownValid && s.lastMode == rt.graphics.mode && s.lastCells == rt.screen.cells &&
              (rt.graphics.mode == 0 || s.lastPixels == rt.graphics.pixels);
  if (!same) {
    if (!s.shownValid) {
      // Around the screen: black.
      int h = 0, w = 0;
      getmaxyx(stdscr, h, w);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          if (y < s.top || y >= s.top + Screen::rows || x < s.left || x >= s.left + Screen::cols)
            putGlyph(s, y, x, U' ', 7, 0);
    }
    for (int r = 1; r <= Screen::rows; ++r) {
      for (int c = 1; c <= Screen::cols; ++c) {
        Shown g = glyphFor(rt, r, c);
        Shown& old = s.shown[static_cast<std::size_t>((r - 1) * Screen::cols + (c - 1))];
        if (s.shownValid && old == g) continue;
        old = g;
        putGlyph(s, s.top + r - 1, s.left + c - 1, g.glyph, g.fg, g.bg);
      }
    }
    s.lastCells = rt.screen.cells;
    s.lastMode = rt.graphics.mode;
    if (rt.graphics.mode != 0) s.lastPixels = rt.graphics.pixels;
    s.shownValid = true;
  }
  const Screen& scr = rt.screen;
  int shape = 0;
  if (scr.cursorVisible && rt.graphics.mode == 0) shape = scr.scanEnd - scr.scanStart >= 4 ? 2 : 1;
  if (shape != s.cursorShape) {
    curs_set(shape);
    s.cursorShape = shape;
  }
  int row = std::clamp(scr.row, 1, Screen::rows);
  int col = std::clamp(scr.col, 1, Screen::cols);
  wmove(stdscr, s.top + row - 1, s.left + col - 1);
  wnoutrefresh(stdscr);
  doupdate();
}

void onTerminalResized(Runtime& rt) {
  TerminalState& s = state();
  char buf[64];
  while (::read(s.resizePipe[0], buf, sizeof buf) > 0) {
  }
  if (!s.cursesOn) return;
  struct winsize ws {};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) resizeterm(ws.ws_row, ws.ws_col);
  clearok(curscr, TRUE);
  layout(s);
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

void suspend(Runtime&) {
  TerminalState& s = state();
  if (!s.cursesOn) return;
  endwin();
  s.cursesOn = false;
}

void resume(Runtime& rt) {
  TerminalState& s = state();
  if (!s.attached || s.cursesOn) return;
  s.cursesOn = true;
  clearok(curscr, TRUE);
  layout(s);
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

// The locale's character set decides what ncursesw can show; the screens
// need UTF-8 for the line drawing characters.
void chooseCharacterSet() {
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  if (codeset == nullptr || std::strcmp(codeset, "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

[[noreturn]] void refuseTerminal(const char* why) {
  const char* term = std::getenv("TERM");
  std::fprintf(stderr, "cannot use the terminal (TERM=%s): %s\n", term ? term : "", why);
  throw EndProgram{1};
}

// The screens need a terminal that can place the cursor: a pipe, an unset
// TERM or a "dumb" terminal is refused with a clear message before anything
// is drawn.
void checkTerminal() {
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) refuseTerminal("input and output must be a terminal");
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') refuseTerminal("TERM is not set");
  int status = 0;
  if (setupterm(const_cast<char*>(term), STDOUT_FILENO, &status) != OK) refuseTerminal("no description of it");
  bool placesCursor = capability("cup") != nullptr;
  del_curterm(cur_term);
  if (!placesCursor) refuseTerminal("it cannot place the cursor");
}

void setConsole(Runtime& rt) {
  rt.console = Console{};
  rt.console.present = present;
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
  checkTerminal();
  chooseCharacterSet();
  haveTermios = ::tcgetattr(STDIN_FILENO, &savedTermios) == 0;
  set_escdelay(static_cast<int>(escapeWait.count()));
  saveSignalHandlers();
  s.screen = newterm(nullptr, stdout, stdin);
  if (s.screen == nullptr) {
    std::fprintf(stderr, "cannot use the terminal (TERM=%s)\n", std::getenv("TERM") ? std::getenv("TERM") : "");
    throw EndProgram{1};
  }
  set_term(s.screen);
  s.attached = true;
  s.cursesOn = true;
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, FALSE);  // the bytes are decoded here
  leaveok(stdscr, FALSE);
  s.colours = 0;
  if (has_colors() && start_color() == OK) s.colours = COLORS;
  {
    const char* term = std::getenv("TERM");
    s.blinkIsBright = term != nullptr && std::string_view(term).substr(0, 5) == "linux";
  }
  s.pairZeroFg = s.pairZeroBg = -1;
  if (s.colours > 0) {
    TerminalColours text = terminalColours(15, 9, s.colours, s.blinkIsBright);
    if (assume_default_colors(text.fg, text.bg) == OK) {
      s.pairZeroFg = text.fg;
      s.pairZeroBg = text.bg;
    }
  }
  s.pairs.clear();
  s.nextPair = 1;
  s.terminfoKeys = terminfoKeySequences();
  captureResetBytes();

  if (::pipe2(s.resizePipe, O_CLOEXEC | O_NONBLOCK) != 0) s.resizePipe[0] = s.resizePipe[1] = -1;
  resizeFd = s.resizePipe[1];
  installSignalHandlers();
  s.pending.clear();
  s.keys.clear();
  layout(s);
  setConsole(rt);
}

void detach() {
  TerminalState& s = state();
  if (!s.attached) return;
  if (s.cursesOn) endwin();
  s.cursesOn = false;
  restoreSignalHandlers();
  resizeFd = -1;
  for (int& fd : s.resizePipe) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  if (haveTermios) ::tcsetattr(STDIN_FILENO, TCSANOW, &savedTermios);
  if (s.screen != nullptr) delscreen(s.screen);
  s.screen = nullptr;
  s.attached = false;
  s.shownValid = false;
  s.lastMode = -1;
}

namespace {

// A job still open when the program ends (it ended without waiting for a
// key after printing) is finished without the program's handler, which can
// no longer be shown; what went wrong is told once the terminal is back.
std::string finishLastPrintJob(Runtime& rt) {
  if (!rt.printer.job) return {};
  int failure = 0;
  rt.handler = [&](Runtime&, int number, int) {
    failure = number;
    return ErrorAction::Resume;
  };
  try {
    endPrintJob(rt);
  } catch (...) {
    failure = err::deviceFault;
  }
  if (failure == 0) return {};
  return "the last printout could not be delivered (printer error " + std::to_string(failure) + ")";
}

}  // namespace

int runProgram(Runtime& rt, const std::function<void()>& body) {
  std::string problem;
  if (!configurePrinter(rt, problem)) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    return 1;
  }
  // Past the file size limit a write fails with EFBIG, which the files and
  // the printer report as a full disk or out of paper, instead of ending the
  // program with SIGXFSZ.
  ignoreSizeLimitSignal();
  int status = 0;
  try {
    attach(rt);
    body();
  } catch (const EndProgram& e) {
    status = e.status;
  } catch (const ProgramHandedOver&) {
    status = 0;  // only a headless console hands over this way
  } catch (const std::exception& e) {
    detach();
    std::fprintf(stderr, "%s\n", e.what());
    status = 1;
  } catch (...) {
    detach();
    std::fprintf(stderr, "the program ended on an unexpected error\n");
    status = 1;
  }
  std::string printProblem = finishLastPrintJob(rt);
  closeAllFiles(rt);
  detach();
  if (!printProblem.empty()) std::fprintf(stderr, "%s\n", printProblem.c_str());
  restoreSizeLimitSignal();
  sizeLimitIgnored = false;
  return status;
}

}  // namespace rt::terminal
