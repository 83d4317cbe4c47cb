// Runs a program in a real xterm in its VT340 mode (which shows sixel
// pictures) on an X server of its own (Xvfb), so that tests can type keys
// into it and see the window as pixels.
//
//   qc::testing::XtermSession xterm({.argv = {exe}, .workdir = dir, .env = {{"QC_GRAPHICS", "sixel"}}});
//   ASSERT_TRUE(xterm.waitUntil([&](const Pixels& p) { return p.at(xterm.textLeft(), xterm.textTop()).white(); }));
//   xterm.type("1{ENTER}{F10}");
//   xterm.capture().savePng("screen.png");  // for a failure's message
//   ASSERT_TRUE(xterm.waitUntilEnded());
//
// The X server is `Xvfb :N -screen 0 1024x768x24 -nolisten tcp` on a free
// display number; no window manager runs, so the xterm window sits at +0+0
// with nothing over it. The xterm is
//   xterm -ti vt340 -fa "DejaVu Sans Mono" -fs 10 -geometry COLSxROWS+0+0
//         +sb -b 2 -bw 0 -bg black -fg white -cr white +bc -u8 -e ...
// which makes cells of 8 by 17 pixels (fonts-dejavu-core) inside an
// internal border of 2 pixels: at 80 by 25 the window is 644 by 429 pixels
// and the text area starts at (2, 2). The session measures the cells from
// the window it gets (cellWidth(), cellHeight()) and refuses a window that
// is not a whole number of cells. The xterm answers the primary device
// attributes with ESC [ ? 63;1;2;4;6;9;15;16;22;28 c (4: sixel), and a
// sixel picture whose bottom reaches the last text row scrolls the screen
// by one line.
//
// The program runs through `env` with TERM (xterm unless told) and the
// extra variables, in the given working directory, under a shell that keeps
// its exit status (programStatus()); it starts only once the window is up
// and has the keyboard, so nothing it draws or asks comes before that. When the session object goes, the
// xterm and the X server are ended; the session's own scratch directory (its
// logs) goes too, nothing else.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct _XDisplay;

namespace qc::testing {

struct XtermOptions {
  std::vector<std::string> argv{};  // the program and its arguments
  std::string term = "xterm";       // TERM for the program
  std::filesystem::path workdir{};  // empty: the current directory
  int columns = 80;                 // at most 127 by 45: the window fits the 1024 by 768 screen
  int rows = 25;
  std::map<std::string, std::string> env{};  // more environment for the program
  std::chrono::milliseconds keyDelay{10};    // after each key typed
};

// A picture of the window: RGB, 3 bytes a pixel, row after row.
struct Pixels {
  struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
    bool black() const { return r == 0 && g == 0 && b == 0; }
    bool white() const { return r == 255 && g == 255 && b == 255; }
  };

  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb{};

  bool empty() const { return width == 0 || height == 0; }
  // The pixel at (x, y); black outside the picture.
  Rgb at(int x, int y) const;
  // Writes the picture as an 8-bit RGB PNG; false when it cannot.
  bool savePng(const std::filesystem::path& path) const;
};

class XtermSession {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds defaultTimeout{10000};
  static constexpr int border = 2;  // the internal border around the text area, in pixels

  // Starts the X server and the xterm and waits (bounded) until the xterm's
  // window is up. Throws std::runtime_error, with the logs of the X server
  // or of the xterm, when either does not come up.
  explicit XtermSession(const XtermOptions& options);
  ~XtermSession();

  XtermSession(const XtermSession&) = delete;
  XtermSession& operator=(const XtermSession&) = delete;

  // Types keys into the xterm through the XTest extension, in the notation
  // of the key scripts (runtime/keys.h): plain characters stand for
  // themselves, names in braces are keys: {F1} .. {F12}, {ENTER}, {ESC},
  // {TAB}, {BS} (also {BKSP}, {BACKSPACE}), {UP}, {DOWN}, {LEFT}, {RIGHT},
  // {HOME}, {END}, {PGUP}, {PGDN}, {INS}, {DEL}, {CTRL+LEFT}, {CTRL+RIGHT},
  // {LBRACE}, {LBRACKET}, and {CTRL+X} for a control character (X a
  // letter, e.g. {CTRL+D}). "[[" .. "]]" is a group of the key scripts: its keys
  // are typed in order like the others. Each key is pressed and released as
  // a person would, with Shift or Ctrl held when it needs them, and sent
  // (XSync) before the next; the xterm turns it into bytes as it does for a
  // keyboard. Throws std::invalid_argument on an unknown name or a
  // character the keyboard has no key for.
  void type(std::string_view keys) const;

  // The xterm window's pixels as they are now.
  Pixels capture() const;
  // Polls the window (capture()) until the condition holds or the deadline
  // passes.
  bool waitUntil(const std::function<bool(const Pixels&)>& condition,
                 std::chrono::milliseconds timeout = defaultTimeout) const;

  // Where the text area starts in the window and the size of a cell, in
  // pixels: the cell of column c and row r (from 0) starts at
  // (textLeft() + c * cellWidth(), textTop() + r * cellHeight()).
  int textLeft() const { return border; }
  int textTop() const { return border; }
  int cellWidth() const { return cellWidth_; }
  int cellHeight() const { return cellHeight_; }
  int windowWidth() const { return windowWidth_; }
  int windowHeight() const { return windowHeight_; }

  // The xterm process has ended (it ends when its program does): reaps it.
  bool ended();
  bool waitUntilEnded(std::chrono::milliseconds timeout = defaultTimeout);
  // The xterm's exit status once it has ended (128 + the signal when a
  // signal ended it).
  std::optional<int> exitStatus();
  // The program's own exit status, once it has ended (128 + the signal).
  std::optional<int> programStatus() const;

  // The X display the xterm is on (":N") and the xterm's process.
  const std::string& displayName() const { return displayName_; }
  pid_t xtermPid() const { return xterm_; }
  // What the xterm wrote on its standard output and error.
  std::string xtermLog() const;

 private:
  void startServer();
  void startXterm(const XtermOptions& options);
  void findWindow(int columns, int rows);
  void stop();

  std::filesystem::path scratch_;  // logs and the program's exit status
  std::string displayName_;
  pid_t server_ = -1;
  pid_t xterm_ = -1;
  std::optional<int> xtermStatus_;
  _XDisplay* display_ = nullptr;
  unsigned long window_ = 0;
  int windowX_ = 0;
  int windowY_ = 0;
  int windowWidth_ = 0;
  int windowHeight_ = 0;
  int cellWidth_ = 0;
  int cellHeight_ = 0;
  std::chrono::milliseconds keyDelay_{10};
};

}  // namespace qc::testing
