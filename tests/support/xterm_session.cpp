/*
 * Runs a program in an xterm on a private X server, types into it and reads its pixels back. The
 * constructor works in a fixed order: scratch directory, server and display connection, xterm,
 * then its window. Each step uses what the one before stored, and a failure undoes them through
 * stop(). Two files in the scratch directory link the session to the shell in the xterm: go lets
 * the program start once the window has the keyboard, and status brings back its exit status. Keys
 * go in through XTest, pixels come from the root window, and waiting is polling against a
 * deadline.
 */
#include "tests/support/xterm_session.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <png.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace qc::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Waits for a child without blocking: its status (128 + the signal when a
// signal ended it) once it has ended.
std::optional<int> reap(pid_t pid) {
  int st = 0;
  pid_t r = 0;
  do {
    // WNOHANG makes waitpid return 0 while the child runs. A child can be reaped only once, so the
    // caller must keep the status it gets here.
    r = ::waitpid(pid, &st, WNOHANG);
  } while (r < 0 && errno == EINTR);
  if (r != pid) return std::nullopt;
  // A child that exits with 3 gives 3; one ended by SIGTERM (15) gives 143.
  return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
}

// Ends a child: SIGTERM, then SIGKILL if it is still there after a while.
void end(pid_t pid) {
  // Fields that were never filled hold -1. To kill(), 0 and -1 mean the whole process group and
  // every process it may signal, so they must not get through.
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  auto deadline = std::chrono::steady_clock::now() + 3s;
  while (std::chrono::steady_clock::now() < deadline) {
    if (reap(pid)) return;
    std::this_thread::sleep_for(10ms);
  }
  ::kill(pid, SIGKILL);
  int st = 0;
  // SIGKILL cannot be caught, so this blocking wait is short; it collects the child so that no
  // zombie stays behind. The loop repeats it when a signal interrupts it.
  while (::waitpid(pid, &st, 0) < 0 && errno == EINTR) {
  }
}

// A file that is missing or cannot be opened reads as an empty string, which programStatus() takes
// as "no status yet".
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Starts a program with stdin from /dev/null and stdout and stderr to a
// log; extra is duplicated to fd 3 when not -1.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& envp, const fs::path& log,
            const fs::path& workdir, int extra) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The actions run in the child in the order they are added: stderr copies stdout only after
  // stdout is the log, and the log is opened before the change of directory.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  // The duplicate on fd 3 stays open across exec even when extra itself is close-on-exec, as the
  // pipe of startServer() is.
  if (extra >= 0) posix_spawn_file_actions_adddup2(&actions, extra, 3);
  if (!workdir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workdir.c_str());
  // args and env only point into the strings of argv and envp, which outlive the call; both lists
  // must end with a null pointer.
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<char*> env;
  for (const auto& e : envp) env.push_back(const_cast<char*>(e.c_str()));
  env.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns the error number itself, so the message is made from rc and not from
  // errno.
  if (rc != 0) throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(rc));
  return pid;
}

// This process's environment with NAME set to value.
std::vector<std::string> environmentWith(const std::string& name, const std::string& value) {
  std::vector<std::string> env;
  // An old entry is left out so that NAME does not appear twice. The test for '=' keeps longer
  // names: with DISPLAY, an entry DISPLAYX=1 stays. It reads within the entry because strncmp has
  // already matched the whole name.
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, name.c_str(), name.size()) != 0 || (*e)[name.size()] != '=') env.emplace_back(*e);
  env.push_back(name + "=" + value);
  return env;
}

// Errors of requests to a window that has just gone (the xterm ended) are
// no reason to end the test program, as Xlib's own handler would. Set for
// the whole test program once a session has opened its display.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

// A key to press: its keysym, with Ctrl held or not.
struct TypedKey {
  KeySym sym;
  bool ctrl;
};

// Gives the keysym for one plain character of the notation. Newline and carriage return both
// become Return; other control characters, DEL and bytes beyond ASCII throw.
KeySym symOfCharacter(char c) {
  if (c == '\n' || c == '\r') return XK_Return;
  if (c == '\t') return XK_Tab;
  if (c == '\b') return XK_BackSpace;
  if (c == '\x1b') return XK_Escape;
  if (c >= 0x20 && c < 0x7f) return static_cast<KeySym>(c);  // Latin-1 keysyms are the characters
  // The cast keeps the number in the message positive where char is signed: byte 0xF1 is reported
  // as 241.
  throw std::invalid_argument("no key types the character " + std::to_string(static_cast<unsigned char>(c)));
}

// Looks a name up without its braces, in three steps: the table, then F1 to F12, then CTRL+ and
// one letter. Names are case-sensitive, except for the letter after CTRL+.
TypedKey keyOfName(std::string_view name) {
  static const std::map<std::string_view, TypedKey> names = {
      {"ENTER", {XK_Return, false}},
      {"ESC", {XK_Escape, false}},
      {"TAB", {XK_Tab, false}},
      {"BS", {XK_BackSpace, false}},
      {"BKSP", {XK_BackSpace, false}},
      {"BACKSPACE", {XK_BackSpace, false}},
      {"UP", {XK_Up, false}},
      {"DOWN", {XK_Down, false}},
      {"LEFT", {XK_Left, false}},
      {"RIGHT", {XK_Right, false}},
      {"HOME", {XK_Home, false}},
      {"END", {XK_End, false}},
      {"PGUP", {XK_Prior, false}},
      {"PGDN", {XK_Next, false}},
      {"INS", {XK_Insert, false}},
      {"DEL", {XK_Delete, false}},
      {"CTRL+LEFT", {XK_Left, true}},
      {"CTRL+RIGHT", {XK_Right, true}},
      {"LBRACE", {XK_braceleft, false}},
      {"LBRACKET", {XK_bracketleft, false}},
  };
  if (auto it = names.find(name); it != names.end()) return it->second;
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
    // Turning the number back into text refuses spellings that atoi would let pass: F01 gives 1,
    // but "1" is not "01", and F1x fails likewise.
    int n = std::atoi(std::string(name.substr(1)).c_str());
    if (n >= 1 && n <= 12 && std::to_string(n) == name.substr(1)) return {static_cast<KeySym>(XK_F1 + n - 1), false};
  }
  if (name.size() == 6 && name.substr(0, 5) == "CTRL+") {
    char c = name[5];
    // The lower-case keysym is the unshifted one, so type() holds Ctrl alone for {CTRL+D} and does
    // not add Shift.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c >= 'a' && c <= 'z') return {static_cast<KeySym>(c), true};
  }
  throw std::invalid_argument("unknown key name {" + std::string(name) + "}");
}

// The keys of the notation, in order.
std::vector<TypedKey> parseKeys(std::string_view s) {
  std::vector<TypedKey> keys;
  bool inGroup = false;
  for (std::size_t i = 0; i < s.size();) {
    // Marks count only where they can open or close a group: "[[" inside a group and "]]" outside
    // one are typed as two brackets each. At the last character compare() sees one character
    // against two and does not match.
    if (!inGroup && s.compare(i, 2, "[[") == 0) {
      inGroup = true;
      i += 2;
    } else if (inGroup && s.compare(i, 2, "]]") == 0) {
      inGroup = false;
      i += 2;
    } else if (s[i] == '{') {
      auto close = s.find('}', i);
      if (close == std::string_view::npos) throw std::invalid_argument("unclosed { in keys");
      keys.push_back(keyOfName(s.substr(i + 1, close - i - 1)));
      i = close + 1;
    } else {
      keys.push_back({symOfCharacter(s[i]), false});
      ++i;
    }
  }
  if (inGroup) throw std::invalid_argument("unclosed [[ in keys");
  return keys;
}

// The shift and the scale of a colour mask: a value's 8 bits from a pixel.
std::uint8_t channel(unsigned long pixel, unsigned long mask) {
  // A zero mask has no set bit, so the loop below would not find one to stop at.
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  unsigned long top = mask >> shift;
  unsigned long value = (pixel & mask) >> shift;
  // top is the largest value the mask can hold, so full intensity becomes 255 at any depth. With
  // mask 0xF800 the shift is 11 and top is 31: a value of 31 gives 255, and 16 gives 131.
  return static_cast<std::uint8_t>(value * 255 / top);
}

}  // namespace

Pixels::Rgb Pixels::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {};
  // Rows follow each other without padding. In a picture 644 pixels wide, (2, 1) starts at byte (1
  // * 644 + 2) * 3 = 1938.
  std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
  return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

bool Pixels::savePng(const fs::path& path) const {
  if (empty()) return false;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = false;
  // libpng reports an error by jumping back to this setjmp, which then returns nonzero. The block
  // is skipped with ok still false, and the cleanup below runs as usual.
  if (png && info && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
      png_write_row(png, rgb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3);
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(&png, &info);
  // The file is closed whatever ok says. A failing fclose counts as a failure too, since the last
  // buffered bytes may be written only then.
  return std::fclose(f) == 0 && ok;
}

XtermSession::XtermSession(const XtermOptions& options) : keyDelay_(options.keyDelay) {
  std::string pattern = (fs::temp_directory_path() / "qc-xterm-XXXXXX").string();
  // mkdtemp replaces the X characters in pattern with the name it chose, so pattern holds the real
  // path afterwards.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch directory for the xterm");
  scratch_ = pattern;
  try {
    startServer();
    startXterm(options);
    findWindow(options.columns, options.rows);
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so whatever has been
    // started must be ended here.
    stop();
    throw;
  }
}

XtermSession::~XtermSession() { stop(); }

// Also works on a session that is only partly built, since each field still has its "nothing
// there" value. The xterm goes first and the server last: Xlib ends the whole process when a
// connection breaks under it, so the display is closed while its server still runs.
void XtermSession::stop() {
  // A pid whose status was already collected may belong to another process by now, so it is not
  // signalled again.
  if (xterm_ > 0 && !xtermStatus_) end(xterm_);
  xterm_ = -1;
  if (display_) XCloseDisplay(display_);
  display_ = nullptr;
  end(server_);
  server_ = -1;
  // With an error code remove_all reports failures without throwing, which matters because the
  // destructor comes through here.
  std::error_code ec;
  if (!scratch_.empty()) fs::remove_all(scratch_, ec);
}

void XtermSession::startServer() {
  // A display number whose lock and socket are not there; another test may
  // take it first, and then this server ends and the next number is tried.
  // The server writes its number on fd 3 (-displayfd) once it takes
  // connections, so a server of someone else's is never mistaken for it.
  static int next = 0;
  // Test processes with neighbouring pids start at different numbers: pid 1234 gives 200 + 34 * 2
  // = 268. The counter is kept between sessions, so a later one in the same process goes on from
  // there.
  if (next == 0) next = 200 + static_cast<int>(::getpid() % 400) * 2;
  std::string log;
  for (int attempt = 0; attempt < 20; ++attempt) {
    int n = next++;
    if (next > 999) next = 200;
    if (fs::exists("/tmp/.X" + std::to_string(n) + "-lock") || fs::exists("/tmp/.X11-unix/X" + std::to_string(n)))
      continue;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    fs::path serverLog = scratch_ / "xvfb.log";
    pid_t pid = -1;
    try {
      pid =
          spawn({"Xvfb", ":" + std::to_string(n), "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-displayfd", "3"},
                environmentWith("DISPLAY", ":" + std::to_string(n)), serverLog, {}, fds[1]);
    } catch (...) {
      ::close(fds[0]);
      ::close(fds[1]);
      throw;
    }
    ::close(fds[1]);
    std::string written;
    auto deadline = Clock::now() + 10s;
    while (Clock::now() < deadline && written.find('\n') == std::string::npos) {
      pollfd p{fds[0], POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      char buf[64];
      ssize_t got = ::read(fds[0], buf, sizeof buf);
      if (got <= 0) break;  // the server ended without taking connections
      written.append(buf, static_cast<std::size_t>(got));
    }
    ::close(fds[0]);
    // Accepts the server only when a whole line arrived and it names the display asked for.
    // Otherwise the child is ended and its log kept for the final message, because the next
    // attempt overwrites the file.
    if (written.find('\n') == std::string::npos || std::atoi(written.c_str()) != n) {
      end(pid);
      log = readFile(serverLog);
      continue;
    }
    // Stored before the checks that can still throw, so that stop() finds the server and ends it.
    server_ = pid;
    displayName_ = ":" + std::to_string(n);
    for (auto until = Clock::now() + 10s; !display_ && Clock::now() < until;) {
      display_ = XOpenDisplay(displayName_.c_str());
      if (!display_) std::this_thread::sleep_for(20ms);
    }
    if (!display_) throw std::runtime_error("Xvfb " + displayName_ + " is up but XOpenDisplay fails");
    XSetErrorHandler(ignoreXError);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor))
      throw std::runtime_error("Xvfb " + displayName_ + " has no XTest extension");
    return;
  }
  throw std::runtime_error("Xvfb did not start on any free display; its last log:\n" + log);
}

void XtermSession::startXterm(const XtermOptions& options) {
  // After sh -c, the word qc-xterm is $0, and the paths of go and status are $1 and $2. shift 2
  // leaves the rest for env: with one extra variable and argv {exe} it runs env TERM=xterm
  // QC_GRAPHICS=sixel exe. TERM is set there because xterm puts its own value into the environment
  // of its child.
  std::vector<std::string> cmd = {
      "xterm", "-display", displayName_, "-ti", "vt340", "-fa", "DejaVu Sans Mono", "-fs", "10", "-geometry",
      std::to_string(options.columns) + "x" + std::to_string(options.rows) + "+0+0", "+sb", "-b",
      std::to_string(border), "-bw", "0", "-bg", "black", "-fg", "white", "-cr", "white", "+bc", "-u8", "-xrm",
      "XTerm*cursorBlink: false", "-e", "sh", "-c",
      // The program starts once the window is up and has the
      // keyboard (the file go is there).
      "go=$1 status=$2; shift 2; while [ ! -e \"$go\" ]; do sleep 0.02; done; "
      "env \"$@\"; echo $? > \"$status\"",
      "qc-xterm", (scratch_ / "go").string(), (scratch_ / "status").string(), "TERM=" + options.term};
  // The assignments must come before the program: env takes the first word without '=' as the
  // command.
  for (const auto& [k, v] : options.env) cmd.push_back(k + "=" + v);
  for (const auto& a : options.argv) cmd.push_back(a);
  xterm_ = spawn(cmd, environmentWith("DISPLAY", displayName_), scratch_ / "xterm.log", options.workdir, -1);
}

void XtermSession::findWindow(int columns, int rows) {
  // No window manager: the xterm's window is the one mapped child of the
  // root, at +0+0.
  Window root = DefaultRootWindow(display_);
  // Looks every 20 ms for a viewable child of the root. It stops early when the xterm has ended,
  // so that its log is reported at once and not after the full ten seconds.
  for (auto deadline = Clock::now() + 10s; !window_;) {
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display_, root, &rootReturn, &parent, &children, &count)) {
      for (unsigned int i = 0; i < count && !window_; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(display_, children[i], &a) && a.map_state == IsViewable) {
          window_ = children[i];
          // x and y give the outer corner of the window's border; adding the border width gives
          // the corner of its contents, where capture() starts reading.
          windowX_ = a.x + a.border_width;
          windowY_ = a.y + a.border_width;
          windowWidth_ = a.width;
          windowHeight_ = a.height;
        }
      }
      if (children) XFree(children);
    }
    if (window_) break;
    if (ended())
      throw std::runtime_error("xterm ended (status " + std::to_string(*xtermStatus_) +
                               ") before its window came up:\n" + xtermLog());
    if (Clock::now() >= deadline) throw std::runtime_error("xterm's window did not come up:\n" + xtermLog());
    std::this_thread::sleep_for(20ms);
  }
  // The cells from the text area; a window that is not a whole number of
  // cells is not the xterm asked for.
  int textWidth = windowWidth_ - 2 * border, textHeight = windowHeight_ - 2 * border;
  // For 80 by 25 cells, a window of 644 by 429 leaves 640 by 425 inside the border, which divides
  // into cells of 8 by 17.
  if (textWidth <= 0 || textHeight <= 0 || textWidth % columns != 0 || textHeight % rows != 0)
    throw std::runtime_error("xterm's window is " + std::to_string(windowWidth_) + " by " +
                             std::to_string(windowHeight_) + " pixels: not " + std::to_string(columns) + " by " +
                             std::to_string(rows) + " cells inside a border of " + std::to_string(border));
  // capture() reads this rectangle from the root window, and XGetImage fails for a rectangle that
  // leaves the screen.
  if (windowX_ + windowWidth_ > DisplayWidth(display_, DefaultScreen(display_)) ||
      windowY_ + windowHeight_ > DisplayHeight(display_, DefaultScreen(display_)))
    throw std::runtime_error("xterm's window of " + std::to_string(windowWidth_) + " by " +
                             std::to_string(windowHeight_) + " pixels does not fit the screen");
  cellWidth_ = textWidth / columns;
  cellHeight_ = textHeight / rows;
  // The keyboard goes to the xterm: the focus on its window, the pointer
  // over it.
  XSetInputFocus(display_, window_, RevertToPointerRoot, CurrentTime);
  XTestFakeMotionEvent(display_, DefaultScreen(display_), windowX_ + windowWidth_ / 2, windowY_ + windowHeight_ / 2,
                       CurrentTime);
  // Waits until the server has handled the focus and pointer requests; only then may go appear, or
  // the program could start before the window has the keyboard.
  XSync(display_, False);
  std::ofstream(scratch_ / "go").put('\n');
}

void XtermSession::type(std::string_view keys) const {
  // The whole text is parsed before the first press, so a mistake in the notation throws with
  // nothing typed.
  std::vector<TypedKey> presses = parseKeys(keys);
  KeyCode shift = XKeysymToKeycode(display_, XK_Shift_L);
  KeyCode control = XKeysymToKeycode(display_, XK_Control_L);
  for (const TypedKey& k : presses) {
    KeyCode code = XKeysymToKeycode(display_, k.sym);
    if (code == 0) throw std::invalid_argument("the keyboard has no key for keysym " + std::to_string(k.sym));
    // Shift is needed when the keysym is on the key's second level and not its first. For 'A' the
    // key gives 'a' plain and 'A' shifted, so Shift is held; for 'a' it is not.
    bool shifted =
        XkbKeycodeToKeysym(display_, code, 0, 0) != k.sym && XkbKeycodeToKeysym(display_, code, 0, 1) == k.sym;
    if (k.ctrl) XTestFakeKeyEvent(display_, control, True, CurrentTime);
    if (shifted) XTestFakeKeyEvent(display_, shift, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    if (shifted) XTestFakeKeyEvent(display_, shift, False, CurrentTime);
    if (k.ctrl) XTestFakeKeyEvent(display_, control, False, CurrentTime);
    XSync(display_, False);
    std::this_thread::sleep_for(keyDelay_);
  }
}

Pixels XtermSession::capture() const {
  // The root's pixels where the window is: nothing covers the window, and
  // the root is still there when the xterm has gone.
  Pixels p;
  XImage* image =
      XGetImage(display_, DefaultRootWindow(display_), windowX_, windowY_, static_cast<unsigned int>(windowWidth_),
                static_cast<unsigned int>(windowHeight_), AllPlanes, ZPixmap);
  // An empty picture means the read failed. at() answers black for every point of it, so a
  // condition that waits for black needs to test empty() as well.
  if (!image) return p;
  p.width = windowWidth_;
  p.height = windowHeight_;
  p.rgb.resize(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 3);
  std::size_t i = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      unsigned long pixel = XGetPixel(image, x, y);
      p.rgb[i++] = channel(pixel, image->red_mask);
      p.rgb[i++] = channel(pixel, image->green_mask);
      p.rgb[i++] = channel(pixel, image->blue_mask);
    }
  XDestroyImage(image);
  return p;
}

bool XtermSession::waitUntil(const std::function<bool(const Pixels&)>& condition,
                             std::chrono::milliseconds timeout) const {
  auto deadline = Clock::now() + timeout;
  for (;;) {
    // The condition is tested before the clock, so it gets at least one look even with a timeout
    // of zero.
    if (condition(capture())) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
}

bool XtermSession::ended() {
  // Asks the system only until a status is known. The stored value then answers later calls, since
  // the child cannot be waited for twice.
  if (!xtermStatus_ && xterm_ > 0) xtermStatus_ = reap(xterm_);
  return xtermStatus_.has_value();
}

bool XtermSession::waitUntilEnded(std::chrono::milliseconds timeout) {
  auto deadline = Clock::now() + timeout;
  for (;;) {
    if (ended()) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
}

std::optional<int> XtermSession::exitStatus() {
  // Called to refresh xtermStatus_; its answer is not needed, as an empty status already says that
  // the xterm still runs.
  ended();
  return xtermStatus_;
}

std::optional<int> XtermSession::programStatus() const {
  std::string text = readFile(scratch_ / "status");
  // The shell creates the file before echo writes into it. Only the newline at the end shows that
  // the number is complete, so "1" without it does not pass for a finished "12".
  if (text.empty() || text.back() != '\n') return std::nullopt;
  return std::atoi(text.c_str());
}

std::string XtermSession::xtermLog() const { return readFile(scratch_ / "xterm.log"); }

}  // namespace qc::testing
