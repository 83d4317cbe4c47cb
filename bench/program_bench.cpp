// The package programs as a person meets them: the real programs of the
// package directory, each started on a pseudo-terminal of 80 by 25
// (TERM=xterm-256color, no QC_GRAPHICS unless a benchmark sets one) in a
// working directory of its own, watched from the outside. What arrives on
// the terminal is fed into a small model of the terminal's screen; the
// programs' processor time and write calls come from /proc. Every wait has
// a time limit, every child is killed and reaped and every working
// directory removed, so a program that fails or hangs ends its benchmark
// with an error instead of hanging the run.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/pty_child.h"
#include "runtime/cp437.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  std::size_t mid = v.size() / 2;
  return v.size() % 2 == 1 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
}

double mean(const std::vector<double>& v) {
  if (v.empty()) return 0;
  double sum = 0;
  for (double x : v) sum += x;
  return sum / static_cast<double>(v.size());
}

double maximum(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

std::string utf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) rt::appendUtf8(out, c);
  return out;
}

// ---------------------------------------------------------------------------
// The terminal's screen: characters and background colours of the cells and
// the cursor, as an xterm would show them after the bytes received so far.
// It understands the controls a curses program sends to an xterm (cursor
// movement, erasing with the current background, inserting and deleting
// characters and lines, scrolling regions, repeating, colours, wrapping at
// the right margin) and answers the cursor position and device attribute
// queries; everything else is read and ignored. Control strings (OSC, DCS,
// APC, PM, SOS) change no cell; the DCS and APC strings, which carry
// pictures, are counted, and so are the pictures among them: a sixel picture
// (DCS ... q ...) and a kitty picture shown (APC G with a=T or a=p, at its
// last chunk).
class TerminalModel {
 public:
  struct Cell {
    char32_t ch = U' ';
    int bg = defaultColour;
    bool operator==(const Cell&) const = default;
  };
  // DCS and APC strings ended so far.
  struct ControlStrings {
    long long strings = 0;   // DCS and APC strings, complete
    long long bytes = 0;     // their bytes, from the ESC that opens one to its terminator
    long long pictures = 0;  // of them, the ends of pictures
  };
  static constexpr int defaultColour = -1;
  static constexpr int defaultForeground = -2;  // the background of reversed default text

  TerminalModel(int rows, int cols) { resize(rows, cols); }

  // As an xterm does: what fits stays at the top left.
  void resize(int rows, int cols) {
    std::vector<Cell> cells(static_cast<std::size_t>(rows * cols));
    for (int r = 0; r < std::min(rows, rows_); ++r)
      for (int c = 0; c < std::min(cols, cols_); ++c) cells[static_cast<std::size_t>(r * cols + c)] = cell(r, c);
    cells_ = std::move(cells);
    rows_ = rows;
    cols_ = cols;
    top_ = 0;
    bottom_ = rows - 1;
    row_ = std::min(row_, rows - 1);
    col_ = std::min(col_, cols - 1);
    wrapPending_ = false;
  }

  void feed(const char* data, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) byte(static_cast<unsigned char>(data[i]));
  }

  // The answers to queries, to be sent back to the program.
  std::string takeReplies() { return std::exchange(replies_, {}); }

  int rows() const { return rows_; }
  int cols() const { return cols_; }
  // Row and column from 1, as the programs count them.
  const Cell& at(int row, int col) const { return cells_[static_cast<std::size_t>((row - 1) * cols_ + (col - 1))]; }
  int cursorRow() const { return row_ + 1; }
  int cursorCol() const { return col_ + 1; }

  bool textAt(int row, int col, std::u32string_view text) const {
    if (row < 1 || row > rows_ || col < 1 || col - 1 + static_cast<int>(text.size()) > cols_) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
      if (at(row, col + static_cast<int>(i)).ch != text[i]) return false;
    return true;
  }

  std::u32string rowText(int row) const {
    std::u32string out;
    for (int c = 1; c <= cols_; ++c) out += at(row, c).ch;
    return out;
  }

  const ControlStrings& controlStrings() const { return strings_; }

  // The same cells (characters and backgrounds) and the same cursor.
  bool sameScreen(const TerminalModel& o) const {
    return rows_ == o.rows_ && cols_ == o.cols_ && cells_ == o.cells_ && row_ == o.row_ && col_ == o.col_;
  }

 private:
  enum class State { ground, escape, escapeIntermediate, csi, controlString, controlStringEscape };

  Cell& cell(int r, int c) { return cells_[static_cast<std::size_t>(r * cols_ + c)]; }
  const Cell& cell(int r, int c) const { return cells_[static_cast<std::size_t>(r * cols_ + c)]; }
  Cell blank() const { return Cell{U' ', reverse_ ? (fg_ == defaultColour ? defaultForeground : fg_) : bg_}; }

  void byte(unsigned char b) {
    switch (state_) {
      case State::ground:
        if (utf8Left_ > 0) {
          if ((b & 0xC0) == 0x80) {
            utf8Code_ = (utf8Code_ << 6) | (b & 0x3F);
            if (--utf8Left_ == 0) print(utf8Code_);
            return;
          }
          utf8Left_ = 0;
          print(U'\uFFFD');
        }
        if (b == 0x1B) {
          state_ = State::escape;
        } else if (b < 0x20 || b == 0x7F) {
          control(b);
        } else if (b < 0x80) {
          print(b);
        } else if ((b & 0xE0) == 0xC0) {
          utf8Code_ = b & 0x1F;
          utf8Left_ = 1;
        } else if ((b & 0xF0) == 0xE0) {
          utf8Code_ = b & 0x0F;
          utf8Left_ = 2;
        } else if ((b & 0xF8) == 0xF0) {
          utf8Code_ = b & 0x07;
          utf8Left_ = 3;
        } else {
          print(U'\uFFFD');
        }
        return;
      case State::escape: escape(b); return;
      case State::escapeIntermediate:  // a character set choice and the like
        if (b < 0x20 || b >= 0x30) state_ = State::ground;
        return;
      case State::csi: csiByte(b); return;
      case State::controlString:
        if (b == 0x07 && stringKind_ == ']') {  // BEL ends an OSC only
          endString(1);
        } else if (b == 0x1B) {
          state_ = State::controlStringEscape;
        } else if (b == 0x18 || b == 0x1A) {  // CAN, SUB: the string is dropped
          state_ = State::ground;
        } else {
          stringByte(b);
        }
        return;
      case State::controlStringEscape:
        if (b == '\\') {
          endString(2);
        } else {
          // An escape sequence cuts the string off, unfinished.
          escape(b);
        }
        return;
    }
  }

  void startString(unsigned char kind) {
    state_ = State::controlString;
    stringKind_ = static_cast<char>(kind);
    stringHead_.clear();
    stringHeadDone_ = false;
    stringBytes_ = 2;
  }

  // The head of the string is kept: a DCS's parameters and final character,
  // an APC's control data (up to the ';' before the payload).
  void stringByte(unsigned char b) {
    ++stringBytes_;
    if (stringHeadDone_) return;
    if ((stringKind_ == '_' && b == ';') || stringHead_.size() >= 128) {
      stringHeadDone_ = true;
      return;
    }
    stringHead_ += static_cast<char>(b);
    if (stringKind_ == 'P' && !(b >= '0' && b <= '9') && b != ';') stringHeadDone_ = true;
  }

  void endString(int terminatorBytes) {
    state_ = State::ground;
    if (stringKind_ != 'P' && stringKind_ != '_') return;
    ++strings_.strings;
    strings_.bytes += stringBytes_ + terminatorBytes;
    if (stringKind_ == 'P') {
      if (!stringHead_.empty() && stringHead_.back() == 'q') ++strings_.pictures;
      return;
    }
    if (stringHead_.empty() || stringHead_[0] != 'G') return;
    // A kitty graphics command: keys and values, "a=T,f=32,...,m=1".
    char action = 0, more = '0';
    std::istringstream keys(stringHead_.substr(1));
    for (std::string kv; std::getline(keys, kv, ',');) {
      if (kv.size() < 3 || kv[1] != '=') continue;
      if (kv[0] == 'a') action = kv[2];
      if (kv[0] == 'm') more = kv[2];
    }
    if (action != 0) kittyShows_ = action == 'T' || action == 'p';
    if (more == '0' && kittyShows_) {
      ++strings_.pictures;
      kittyShows_ = false;
    }
  }

  void control(unsigned char b) {
    switch (b) {
      case '\b': moveTo(row_, col_ - 1); break;
      case '\t': moveTo(row_, std::min((col_ / 8 + 1) * 8, cols_ - 1)); break;
      case '\n':
      case '\v':
      case '\f': lineFeed(); break;
      case '\r': moveTo(row_, 0); break;
      default: break;  // BEL, SO, SI, ...
    }
  }

  void escape(unsigned char b) {
    state_ = State::ground;
    switch (b) {
      case '[':
        state_ = State::csi;
        params_.clear();
        params_.push_back(-1);
        prefix_ = 0;
        intermediate_ = 0;
        break;
      case ']':
      case 'P':
      case '_':
      case '^':
      case 'X': startString(b); break;
      case '7': saveCursor(); break;
      case '8': restoreCursor(); break;
      case 'D': lineFeed(); break;
      case 'E':
        lineFeed();
        moveTo(row_, 0);
        break;
      case 'M': reverseIndex(); break;
      case 'c': reset(); break;
      default:
        if (b >= 0x20 && b < 0x30) state_ = State::escapeIntermediate;
        break;  // ESC = and ESC > (keypad modes) and the rest
    }
  }

  void csiByte(unsigned char b) {
    if (b >= '0' && b <= '9') {
      int& p = params_.back();
      p = (p < 0 ? 0 : p) * 10 + (b - '0');
      if (p > 100000) p = 100000;
    } else if (b == ';' || b == ':') {
      params_.push_back(-1);
    } else if (b >= '<' && b <= '?') {
      prefix_ = static_cast<char>(b);
    } else if (b >= 0x20 && b < 0x30) {
      intermediate_ = static_cast<char>(b);
    } else if (b >= 0x40 && b < 0x7F) {
      state_ = State::ground;
      dispatch(static_cast<char>(b));
    } else if (b == 0x1B) {
      state_ = State::escape;
    } else if (b == 0x18 || b == 0x1A) {
      state_ = State::ground;
    } else if (b < 0x20) {
      control(b);
    }
  }

  // Parameter i; `otherwise` when it was left out (or 0, where 0 means 1).
  int param(std::size_t i, int otherwise, bool zeroIsDefault = true) const {
    if (i >= params_.size() || params_[i] < 0 || (zeroIsDefault && params_[i] == 0)) return otherwise;
    return params_[i];
  }

  void dispatch(char final) {
    if (intermediate_ != 0) return;
    const int n = param(0, 1);
    if (prefix_ == '?') {
      if (final == 'h' || final == 'l') privateModes(final == 'h');
      if (final == 'n' && param(0, 0, false) == 6)
        replies_ += "\x1b[?" + std::to_string(row_ + 1) + ";" + std::to_string(col_ + 1) + "R";
      return;
    }
    if (prefix_ != 0) return;
    switch (final) {
      case '@': insertBlanks(n); break;
      case 'A': moveTo(std::max(row_ - n, row_ >= top_ ? top_ : 0), col_); break;
      case 'B':
      case 'e': moveTo(std::min(row_ + n, row_ <= bottom_ ? bottom_ : rows_ - 1), col_); break;
      case 'C':
      case 'a': moveTo(row_, col_ + n); break;
      case 'D': moveTo(row_, col_ - n); break;
      case 'E': moveTo(std::min(row_ + n, rows_ - 1), 0); break;
      case 'F': moveTo(std::max(row_ - n, 0), 0); break;
      case 'G':
      case '`': moveTo(row_, n - 1); break;
      case 'd': moveTo(n - 1, col_); break;
      case 'H':
      case 'f': moveTo(param(0, 1) - 1, param(1, 1) - 1); break;
      case 'I':
        for (int i = 0; i < n; ++i) control('\t');
        break;
      case 'Z': moveTo(row_, std::max(((col_ - 1) / 8) * 8, 0)); break;
      case 'J': eraseDisplay(param(0, 0, false)); break;
      case 'K': eraseLine(param(0, 0, false)); break;
      case 'L': insertLines(n); break;
      case 'M': deleteLines(n); break;
      case 'P': deleteChars(n); break;
      case 'S': scrollUp(top_, bottom_, n); break;
      case 'T':
        if (params_.size() <= 1) scrollDown(top_, bottom_, n);
        break;
      case 'X':
        for (int c = col_; c < std::min(col_ + n, cols_); ++c) cell(row_, c) = blank();
        wrapPending_ = false;
        break;
      case 'b':
        for (int i = 0; i < n && i < 100000; ++i) print(lastPrinted_);
        break;
      case 'm': selectGraphicRendition(); break;
      case 'r': {
        int top = param(0, 1) - 1, bottom = param(1, rows_) - 1;
        if (top < bottom && bottom < rows_) {
          top_ = top;
          bottom_ = bottom;
          moveTo(0, 0);
        }
        break;
      }
      case 's': saveCursor(); break;
      case 'u': restoreCursor(); break;
      case 'h':
      case 'l':
        if (param(0, 0, false) == 4) insertMode_ = final == 'h';
        break;
      case 'n':
        if (param(0, 0, false) == 5) replies_ += "\x1b[0n";
        if (param(0, 0, false) == 6)
          replies_ += "\x1b[" + std::to_string(row_ + 1) + ";" + std::to_string(col_ + 1) + "R";
        break;
      case 'c':
        if (param(0, 0, false) == 0) replies_ += "\x1b[?62;22c";
        break;
      default: break;
    }
  }

  void privateModes(bool set) {
    for (std::size_t i = 0; i < params_.size(); ++i) {
      int mode = param(i, 0, false);
      if (mode == 7) autowrap_ = set;
      if (mode == 1049 && set) saveCursor();
      if ((mode == 1049 || mode == 1047 || mode == 47) && set) {
        // The other screen starts empty.
        for (auto& c : cells_) c = Cell{};
      }
      if (mode == 1049 && !set) restoreCursor();
    }
  }

  void selectGraphicRendition() {
    for (std::size_t i = 0; i < params_.size(); ++i) {
      int p = param(i, 0, false);
      if (p == 0) {
        fg_ = bg_ = defaultColour;
        reverse_ = false;
      } else if (p == 7) {
        reverse_ = true;
      } else if (p == 27) {
        reverse_ = false;
      } else if (p >= 30 && p <= 37) {
        fg_ = p - 30;
      } else if (p >= 90 && p <= 97) {
        fg_ = p - 90 + 8;
      } else if (p == 39) {
        fg_ = defaultColour;
      } else if (p >= 40 && p <= 47) {
        bg_ = p - 40;
      } else if (p >= 100 && p <= 107) {
        bg_ = p - 100 + 8;
      } else if (p == 49) {
        bg_ = defaultColour;
      } else if (p == 38 || p == 48) {
        int colour = defaultColour;
        if (param(i + 1, 0, false) == 5) {
          colour = param(i + 2, 0, false);
          i += 2;
        } else if (param(i + 1, 0, false) == 2) {
          colour = 1000;  // a direct colour: none of the palette
          i += 4;
        }
        (p == 38 ? fg_ : bg_) = colour;
      }
    }
  }

  void print(char32_t ch) {
    if (wrapPending_ && autowrap_) {
      moveTo(row_, 0);
      lineFeed();
    }
    wrapPending_ = false;
    if (insertMode_) insertBlanks(1);
    Cell c = blank();
    c.ch = ch;
    cell(row_, col_) = c;
    lastPrinted_ = ch;
    if (col_ == cols_ - 1) {
      wrapPending_ = autowrap_;
    } else {
      ++col_;
    }
  }

  void moveTo(int row, int col) {
    row_ = std::clamp(row, 0, rows_ - 1);
    col_ = std::clamp(col, 0, cols_ - 1);
    wrapPending_ = false;
  }

  void lineFeed() {
    if (row_ == bottom_) {
      scrollUp(top_, bottom_, 1);
    } else if (row_ < rows_ - 1) {
      ++row_;
    }
    wrapPending_ = false;
  }

  void reverseIndex() {
    if (row_ == top_) {
      scrollDown(top_, bottom_, 1);
    } else if (row_ > 0) {
      --row_;
    }
    wrapPending_ = false;
  }

  void scrollUp(int top, int bottom, int n) {
    for (int r = top; r <= bottom; ++r)
      for (int c = 0; c < cols_; ++c) cell(r, c) = r + n <= bottom ? cell(r + n, c) : blank();
  }

  void scrollDown(int top, int bottom, int n) {
    for (int r = bottom; r >= top; --r)
      for (int c = 0; c < cols_; ++c) cell(r, c) = r - n >= top ? cell(r - n, c) : blank();
  }

  void insertLines(int n) {
    if (row_ < top_ || row_ > bottom_) return;
    scrollDown(row_, bottom_, n);
    moveTo(row_, 0);
  }

  void deleteLines(int n) {
    if (row_ < top_ || row_ > bottom_) return;
    scrollUp(row_, bottom_, n);
    moveTo(row_, 0);
  }

  void insertBlanks(int n) {
    for (int c = cols_ - 1; c >= col_; --c) cell(row_, c) = c - n >= col_ ? cell(row_, c - n) : blank();
  }

  void deleteChars(int n) {
    for (int c = col_; c < cols_; ++c) cell(row_, c) = c + n < cols_ ? cell(row_, c + n) : blank();
    wrapPending_ = false;
  }

  void eraseLine(int how) {
    int from = how == 0 ? col_ : 0;
    int to = how == 1 ? col_ : cols_ - 1;
    for (int c = from; c <= to; ++c) cell(row_, c) = blank();
    wrapPending_ = false;
  }

  void eraseDisplay(int how) {
    int from = how == 0 ? row_ * cols_ + col_ : 0;
    int to = how == 1 ? row_ * cols_ + col_ : rows_ * cols_ - 1;
    for (int i = from; i <= to; ++i) cells_[static_cast<std::size_t>(i)] = blank();
    wrapPending_ = false;
  }

  void saveCursor() {
    savedRow_ = row_;
    savedCol_ = col_;
  }

  void restoreCursor() { moveTo(savedRow_, savedCol_); }

  void reset() {
    for (auto& c : cells_) c = Cell{};
    fg_ = bg_ = defaultColour;
    reverse_ = insertMode_ = false;
    autowrap_ = true;
    top_ = 0;
    bottom_ = rows_ - 1;
    moveTo(0, 0);
  }

  int rows_ = 0, cols_ = 0;
  std::vector<Cell> cells_;
  int row_ = 0, col_ = 0;
  int savedRow_ = 0, savedCol_ = 0;
  int top_ = 0, bottom_ = 0;
  bool wrapPending_ = false;
  bool autowrap_ = true;
  bool insertMode_ = false;
  int fg_ = defaultColour, bg_ = defaultColour;
  bool reverse_ = false;
  char32_t lastPrinted_ = U' ';
  State state_ = State::ground;
  char32_t utf8Code_ = 0;
  int utf8Left_ = 0;
  std::vector<int> params_;
  char prefix_ = 0;
  char intermediate_ = 0;
  std::string replies_;
  char stringKind_ = 0;  // the character after ESC that opened the control string
  std::string stringHead_;
  bool stringHeadDone_ = false;
  long long stringBytes_ = 0;
  bool kittyShows_ = false;  // a kitty picture to be shown is on its way, in chunks
  ControlStrings strings_;
};

// ---------------------------------------------------------------------------
// The screens the programs are expected to show, worked out from the screen
// descriptions (not from the programs' code): every character of the 25 by
// 80 cells, which cells are black (the frame, the title bar, the bottom row)
// and which are in the text background, and where the cursor is.
constexpr int blackBackground = 0;  // PC colour 0
constexpr int textBackground = 12;  // PC colour 9, light blue: xterm colour 12

struct ExpectedScreen {
  std::u32string text[25];
  bool black[25][80] = {};
  int cursorRow = 0, cursorCol = 0;  // 0: not checked (a hidden cursor)

  ExpectedScreen() {
    for (auto& row : text) row.assign(80, U' ');
  }
  void put(int row, int col, std::u32string_view s) {
    text[row - 1].replace(static_cast<std::size_t>(col - 1), s.size(), s);
  }
  void blackCells(int row, int from, int to) {
    for (int c = from; c <= to; ++c) black[row - 1][c - 1] = true;
  }
};

// The double-line frame that both programs draw in 10 on 0, the black title
// bar on row 2 with the title from column 9 and the black row 25.
ExpectedScreen framedScreen(std::u32string_view title) {
  ExpectedScreen e;
  const std::u32string line(78, U'═');
  e.put(1, 1, U"╔" + line + U"╗");
  e.put(3, 1, U"╠" + line + U"╣");
  e.put(24, 1, U"╚" + line + U"╝");
  for (int row : {1, 3, 24, 25}) e.blackCells(row, 1, 80);
  for (int row = 2; row <= 23; ++row) {
    if (row != 3) {
      e.put(row, 1, U"║");
      e.put(row, 80, U"║");
    }
    e.blackCells(row, 1, 1);
    e.blackCells(row, 80, 80);
  }
  e.blackCells(2, 2, 79);
  e.put(2, 9, title);
  return e;
}

// The data path of the working directory's SP.DAT.
constexpr std::u32string_view dataPathValue = U"DATA\\";

// The chart program's option menu.
ExpectedScreen defchartOptionMenu() {
  ExpectedScreen e = framedScreen(U"ATTRIBUTE CHARTS/PARETO ANALYSIS          OPTION MENU");
  struct Line {
    int row;
    std::u32string_view left, right;
  };
  static constexpr Line lines[] = {
      {5, U"Entry/Edit", U"Routines for Current Part"},
      {6, U"----------", U"-------------------------"},
      {7, U"<F1> Part Detail", U"<F4> File Retrieve"},
      {8, U"<F2> Category Names (i.e. Defect Names)", U"<F5> File Save"},
      {9, U"<F3> Samples ", U"<F6> File Delete"},
      {10, U"", U"<F7> Studies"},
      {11, U"", U"<F8> Reports"},
      {12, U"", U"<F9> Clear Memory"},
  };
  for (const Line& l : lines) {
    e.put(l.row, 9, l.left);
    e.put(l.row, 52, l.right);
  }
  e.put(23, 2, std::u32string(U"Data Path: ") + std::u32string(dataPathValue));
  e.cursorRow = 20;
  e.cursorCol = 2;
  return e;
}

// The main selection program's menu (its cursor is hidden).
ExpectedScreen pkgmenuMainMenu() {
  ExpectedScreen e = framedScreen(U"QUALITY CONTROL PACKAGE" + std::u32string(30, U' ') + U"MAIN MENU");
  e.put(6, 9, U"Select a Program");
  e.put(7, 9, U"----------------");
  e.put(9, 9, U"<F1> Attribute Charts/Pareto Analysis  (defchart)");
  e.put(11, 9, U"<F2> Design of Experiments  (anova)");
  e.put(23, 2, U"<Esc>  Exit ");
  return e;
}

// Where the terminal differs from the expected screen, as a text for the
// report; empty when it shows exactly that screen.
std::string firstDifference(const TerminalModel& t, const ExpectedScreen& e) {
  if (t.rows() != 25 || t.cols() != 80) return "the terminal is not 80 by 25";
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      const TerminalModel::Cell& cell = t.at(r, c);
      const bool black = e.black[r - 1][c - 1];
      const char32_t ch = e.text[r - 1][static_cast<std::size_t>(c - 1)];
      if (cell.ch != ch || cell.bg != (black ? blackBackground : textBackground)) {
        std::ostringstream out;
        out << "row " << r << ", column " << c << ": shows '" << utf8(std::u32string(1, cell.ch)) << "' on colour "
            << cell.bg << " instead of '" << utf8(std::u32string(1, ch)) << "' on colour "
            << (black ? blackBackground : textBackground) << "; the row: \"" << utf8(t.rowText(r)) << "\"";
        return out.str();
      }
    }
  }
  if (e.cursorRow != 0 && (t.cursorRow() != e.cursorRow || t.cursorCol() != e.cursorCol)) {
    return "the cursor is at row " + std::to_string(t.cursorRow()) + ", column " + std::to_string(t.cursorCol()) +
           " instead of row " + std::to_string(e.cursorRow) + ", column " + std::to_string(e.cursorCol);
  }
  return {};
}

// The part detail screen as it opens from the menu with nothing in memory,
// with the screen's top left at (top, left) of the terminal: its title, the
// labels of the first and last fields, the exit legend, and the cursor in
// the first field.
bool showsPartDetail(const TerminalModel& t, int top = 1, int left = 1) {
  auto at = [&](int row, int col, std::u32string_view s) { return t.textAt(top + row - 1, left + col - 1, s); };
  return at(2, 9, U"PART DETAIL ") && at(2, 65, U"NEW") && at(4, 2, U"Part #:") && at(13, 2, U"Reserved Categories:") &&
         at(14, 2, U"(Valid Amounts are: 0,20,40,80)") && at(23, 2, U"<Esc>  Exit ") && t.cursorRow() == top + 3 &&
         t.cursorCol() == left + 16;
}

// ---------------------------------------------------------------------------
// What /proc tells of a running program.
std::string procFile(pid_t pid, const std::string& name) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + name);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Bytes handed to write calls and the number of write calls, all files
// together (on these screens the programs write only to the terminal).
struct WriteCounts {
  long long bytes = -1;
  long long calls = -1;
};

WriteCounts writeCounts(pid_t pid) {
  WriteCounts w;
  std::istringstream in(procFile(pid, "io"));
  std::string key;
  long long value = 0;
  while (in >> key >> value) {
    if (key == "wchar:") w.bytes = value;
    if (key == "syscw:") w.calls = value;
  }
  return w;
}

// Processor time in nanoseconds and the number of times the scheduler ran
// the program (every wake-up counts), over all its threads.
struct CpuUse {
  long long nanoseconds = 0;
  long long slices = 0;
  long long ticks = 0;  // user and system time in clock ticks, whole process
  bool ok = false;
};

CpuUse cpuUse(pid_t pid) {
  CpuUse u;
  const std::string taskDir = "/proc/" + std::to_string(pid) + "/task";
  DIR* d = ::opendir(taskDir.c_str());
  if (d == nullptr) return u;
  int tasks = 0;
  while (dirent* e = ::readdir(d)) {
    if (e->d_name[0] == '.') continue;
    std::istringstream in(procFile(pid, "task/" + std::string(e->d_name) + "/schedstat"));
    long long onCpu = 0, waiting = 0, slices = 0;
    if (in >> onCpu >> waiting >> slices) {
      u.nanoseconds += onCpu;
      u.slices += slices;
      ++tasks;
    }
  }
  ::closedir(d);
  // utime and stime are the 14th and 15th fields; the name before them, in
  // parentheses, may hold blanks.
  std::string stat = procFile(pid, "stat");
  std::size_t close = stat.rfind(')');
  if (close == std::string::npos || tasks == 0) return u;
  std::istringstream fields(stat.substr(close + 1));
  std::string field;
  long long utime = -1, stime = -1;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stoll(field);
    if (i == 15) stime = std::stoll(field);
  }
  if (utime < 0 || stime < 0) return u;
  u.ticks = utime + stime;
  u.ok = true;
  return u;
}

// ---------------------------------------------------------------------------
// A temporary working directory for the chart program: an SP.DAT as on DOS
// (data path "DATA\", display type C, so that no cursor blinks) and the demo
// data directory. Removed with everything in it at the end.
class WorkDir {
 public:
  WorkDir() {
    std::string name = (fs::temp_directory_path() / "qc-program-bench-XXXXXX").string();
    if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("cannot make a temporary directory");
    path_ = name;
    {
      std::ofstream sp(path_ / "SP.DAT", std::ios::binary);
      sp << utf8(dataPathValue) << "\r\nC\r\n0\r\nBENCHMARK QUALITY DEPT.\r\n\x1a";
      if (!sp) throw std::runtime_error("cannot write SP.DAT");
    }
    fs::copy(fs::path(QC_SOURCE_DIR) / "demo" / "DATA", path_ / "DATA", fs::copy_options::recursive);
  }
  ~WorkDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  WorkDir(const WorkDir&) = delete;
  WorkDir& operator=(const WorkDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// What a wait on the terminal saw.
struct Wait {
  bool done = false;       // the screen was reached and the program then went quiet
  Clock::time_point at{};  // when the byte that completed the screen arrived
  std::size_t bytes = 0;   // bytes the terminal received during the wait
  std::string problem;     // why not done
};

// How a program's terminal differs from the plain one: the pixels of one
// cell (0: the window's size in pixels is not told) and the QC_GRAPHICS the
// program gets (empty: none, so that it asks the terminal).
struct TerminalSetup {
  int cellWidth = 0, cellHeight = 0;
  std::string graphics;
};

// A package program on a terminal of its own, killed and reaped at the end.
class Program {
 public:
  Program(const std::string& name, const fs::path& dir, const TerminalSetup& setup = {})
      : screen_(25, 80), cellWidth_(setup.cellWidth), cellHeight_(setup.cellHeight) {
    const std::string path = std::string(QC_PACKAGE_DIR) + "/" + name;
    if (::access(path.c_str(), X_OK) != 0) throw std::runtime_error(path + " is not there; build the package first");
    started_ = Clock::now();
    pid_ = bench::forkOnTerminal(master_, 25, 80, 80 * cellWidth_, 25 * cellHeight_);
    if (pid_ == 0) {
      if (::chdir(dir.c_str()) != 0) ::_exit(126);
      if (setup.graphics.empty()) {
        ::unsetenv("QC_GRAPHICS");
      } else {
        ::setenv("QC_GRAPHICS", setup.graphics.c_str(), 1);
      }
      ::execl(path.c_str(), name.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  ~Program() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      bench::reap(pid_, 2000);
    }
    if (master_ >= 0) ::close(master_);
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  pid_t pid() const { return pid_; }
  Clock::time_point started() const { return started_; }
  Clock::time_point firstOutput() const { return firstOutput_; }
  const TerminalModel& screen() const { return screen_; }

  // Keys as the terminal sends them.
  bool type(std::string_view bytes) {
    while (!bytes.empty()) {
      ssize_t n = ::write(master_, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }

  // The terminal window takes a new size; the program is told by SIGWINCH.
  bool resize(int rows, int cols) {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    ws.ws_xpixel = static_cast<unsigned short>(cols * cellWidth_);
    ws.ws_ypixel = static_cast<unsigned short>(rows * cellHeight_);
    screen_.resize(rows, cols);
    return ::ioctl(master_, TIOCSWINSZ, &ws) == 0;
  }

  // Reads the terminal until `ready` holds for its screen and then nothing
  // more has arrived for quietMs; gives up after limitMs. When the screen
  // stops being ready and becomes so again, the later time counts.
  Wait waitFor(const std::function<bool(const TerminalModel&)>& ready, int quietMs, int limitMs) {
    Wait w;
    const auto begin = Clock::now();
    const auto deadline = begin + std::chrono::milliseconds(limitMs);
    const auto quiet = std::chrono::milliseconds(quietMs);
    auto lastByte = begin;
    bool isReady = ready(screen_);
    if (isReady) w.at = begin;
    for (;;) {
      const auto now = Clock::now();
      if (isReady && now >= lastByte + quiet) {
        w.done = true;
        return w;
      }
      if (now >= deadline) {
        w.problem = isReady ? "the program did not go quiet" : "the screen did not appear";
        return w;
      }
      const auto until = isReady ? std::min(lastByte + quiet, deadline) : deadline;
      const int timeout = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(until - now).count());
      pollfd p{master_, POLLIN, 0};
      int n = ::poll(&p, 1, std::max(timeout, 0));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        w.problem = "poll failed";
        return w;
      }
      if (n == 0) continue;
      char buf[65536];
      ssize_t got = ::read(master_, buf, sizeof buf);
      if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (got <= 0) {
        w.problem = "the program ended (" + endStatus() + ")";
        return w;
      }
      const auto arrived = Clock::now();
      if (firstOutput_ == Clock::time_point{}) firstOutput_ = arrived;
      lastByte = arrived;
      w.bytes += static_cast<std::size_t>(got);
      screen_.feed(buf, static_cast<std::size_t>(got));
      if (std::string replies = screen_.takeReplies(); !replies.empty()) type(replies);
      const bool nowReady = ready(screen_);
      if (nowReady && !isReady) w.at = arrived;
      isReady = nowReady;
    }
  }

  // Reads the terminal for ms; the bytes that arrived.
  std::size_t watch(int ms) {
    Wait w = waitFor([](const TerminalModel&) { return true; }, ms, ms + 1000);
    return w.bytes;
  }

 private:
  std::string endStatus() {
    int status = 0;
    pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r != pid_) return "the terminal closed";
    pid_ = -1;
    if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return std::string("signal ") + ::strsignal(WTERMSIG(status));
    return "ended";
  }

  pid_t pid_ = -1;
  int master_ = -1;
  Clock::time_point started_{};
  Clock::time_point firstOutput_{};
  TerminalModel screen_;
  int cellWidth_ = 0, cellHeight_ = 0;
};

constexpr const char* keyF1 = "\x1bOP";  // as an xterm sends it
constexpr const char* keyF4 = "\x1bOS";
constexpr const char* keyF5 = "\x1b[15~";
constexpr const char* keyF8 = "\x1b[19~";
constexpr const char* keyEsc = "\x1b";
constexpr int quietMs = 200;   // no byte for this long: the program waits for a key
constexpr int limitMs = 5000;  // for any one screen to appear

std::function<bool(const TerminalModel&)> shows(const ExpectedScreen& e) {
  return [&e](const TerminalModel& t) { return firstDifference(t, e).empty(); };
}

// Starts the chart program and waits until it shows its option menu and
// waits for a key; an empty text, or what went wrong.
std::string openOptionMenu(Program& p, const ExpectedScreen& menu) {
  Wait w = p.waitFor(shows(menu), quietMs, limitMs);
  if (w.done) return {};
  return "option menu: " + w.problem + "; " + firstDifference(p.screen(), menu);
}

// Then F1 on the menu: the part detail screen.
Wait openPartDetail(Program& p) {
  Wait w;
  if (!p.type(keyF1)) {
    w.problem = "cannot type F1";
    return w;
  }
  w = p.waitFor([](const TerminalModel& t) { return showsPartDetail(t); }, quietMs, limitMs);
  if (!w.done) w.problem = "part detail: " + w.problem;
  return w;
}

// A text at (row, column) of the terminal's screen.
struct ScreenText {
  int row, col;
  std::u32string_view text;
};

bool showsTexts(const TerminalModel& t, const std::vector<ScreenText>& texts) {
  return std::all_of(texts.begin(), texts.end(), [&](const ScreenText& s) { return t.textAt(s.row, s.col, s.text); });
}

// Types `keys` and waits until the screen shows `texts` and the program is
// quiet; the problem is labelled with `what`.
Wait keysTo(Program& p, std::string_view keys, std::vector<ScreenText> texts, const std::string& what) {
  Wait w;
  if (!p.type(keys)) {
    w.problem = what + ": cannot type";
    return w;
  }
  w = p.waitFor([&texts](const TerminalModel& t) { return showsTexts(t, texts); }, quietMs, limitMs);
  if (!w.done) {
    w.problem = what + ": " + w.problem;
    for (const ScreenText& s : texts)
      if (!p.screen().textAt(s.row, s.col, s.text)) {
        w.problem += "; row " + std::to_string(s.row) + ": \"" + utf8(p.screen().rowText(s.row)) + "\"";
        break;
      }
  }
  return w;
}

// ---------------------------------------------------------------------------
// Goal: under 5 ms from starting the program to the whole of its first menu
// on the terminal: every character of the menu's text, its frame, the title
// bar and the black row 25 in their background colours, and (for the chart
// program's option menu) the cursor where the menu puts it. The time runs
// from just before the fork until the byte that completed that screen
// arrived on the terminal; the program must then go quiet (wait for a key).
// Fifteen starts; the time shown is the median, with the fastest and
// slowest, the time to the first byte, and the bytes and write calls the
// program needed up to its wait.
void BM_ProgramFirstMenu(benchmark::State& state, const char* program) {
  const ExpectedScreen menu = std::string_view(program) == "defchart" ? defchartOptionMenu() : pkgmenuMainMenu();
  constexpr int starts = 15;
  try {
    WorkDir dir;
    for (auto _ : state) {
      std::vector<double> ms, firstMs, bytes, writes;
      std::string problem;
      for (int i = 0; i < starts && problem.empty(); ++i) {
        Program p(program, dir.path());
        Wait w = p.waitFor(shows(menu), quietMs, limitMs);
        if (!w.done) {
          problem = w.problem + "; " + firstDifference(p.screen(), menu);
          break;
        }
        WriteCounts wc = writeCounts(p.pid());
        ms.push_back(millisecondsBetween(p.started(), w.at));
        firstMs.push_back(millisecondsBetween(p.started(), p.firstOutput()));
        bytes.push_back(static_cast<double>(w.bytes));
        writes.push_back(static_cast<double>(wc.calls));
      }
      if (!problem.empty()) {
        state.SkipWithError(problem.c_str());
        break;
      }
      state.SetIterationTime(median(ms) / 1000.0);
      state.counters["median_ms"] = median(ms);
      state.counters["min_ms"] = *std::min_element(ms.begin(), ms.end());
      state.counters["max_ms"] = maximum(ms);
      state.counters["first_byte_ms"] = median(firstMs);
      state.counters["bytes"] = median(bytes);
      state.counters["writes"] = median(writes);
      state.counters["starts"] = starts;
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK_CAPTURE(BM_ProgramFirstMenu, defchart, "defchart")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProgramFirstMenu, PKGMENU, "PKGMENU")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Goal: under 10 ms of processor time used by the chart program in ten
// seconds of waiting for a key on its option menu. cpu_ms is the time on a
// processor from /proc/<pid>/task/*/schedstat (nanoseconds); cpu_ms_ticks
// the same from utime and stime in /proc/<pid>/stat, in whole clock ticks;
// wakeups the times the scheduler ran the program; bytes what the terminal
// was sent meanwhile (nothing is to change on the screen).
void BM_ProgramIdleOnMenu(benchmark::State& state) {
  constexpr int idleMs = 10000;
  const ExpectedScreen menu = defchartOptionMenu();
  try {
    WorkDir dir;
    for (auto _ : state) {
      Program p("defchart", dir.path());
      if (std::string problem = openOptionMenu(p, menu); !problem.empty()) {
        state.SkipWithError(problem.c_str());
        break;
      }
      CpuUse before = cpuUse(p.pid());
      std::size_t bytes = p.watch(idleMs);
      CpuUse after = cpuUse(p.pid());
      if (!before.ok || !after.ok) {
        state.SkipWithError("no processor times in /proc (did the program end?)");
        break;
      }
      state.counters["cpu_ms"] = static_cast<double>(after.nanoseconds - before.nanoseconds) / 1e6;
      state.counters["cpu_ms_ticks"] =
          static_cast<double>(after.ticks - before.ticks) * 1000.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
      state.counters["wakeups"] = static_cast<double>(after.slices - before.slices);
      state.counters["bytes"] = static_cast<double>(bytes);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(BM_ProgramIdleOnMenu)->Iterations(1)->Unit(benchmark::kSecond);

// Goal: under 16 bytes on the terminal for one character typed into a
// field. F1 on the option menu opens the part detail screen; twelve letters
// are typed into its first field (the part number, 15 wide), one at a time:
// each counts the bytes the terminal received until the letter (upper-cased)
// was shown with the cursor after it and the program went quiet, and the
// program's write calls meanwhile (syscw of /proc/<pid>/io).
void BM_ProgramTypedCharacter(benchmark::State& state) {
  constexpr int typed = 12;
  const ExpectedScreen menu = defchartOptionMenu();
  try {
    WorkDir dir;
    for (auto _ : state) {
      Program p("defchart", dir.path());
      std::string problem = openOptionMenu(p, menu);
      if (problem.empty()) {
        if (Wait w = openPartDetail(p); !w.done) problem = w.problem;
      }
      std::vector<double> bytes, writes;
      for (int i = 0; i < typed && problem.empty(); ++i) {
        const char key = static_cast<char>('a' + i);
        const char32_t shown = static_cast<char32_t>('A' + i);
        WriteCounts before = writeCounts(p.pid());
        if (!p.type(std::string(1, key))) {
          problem = "cannot type";
          break;
        }
        Wait w = p.waitFor(
            [&](const TerminalModel& t) {
              return t.at(4, 17 + i).ch == shown && t.cursorRow() == 4 && t.cursorCol() == 18 + i;
            },
            quietMs, limitMs);
        WriteCounts after = writeCounts(p.pid());
        if (!w.done) {
          problem = "typed letter " + std::to_string(i + 1) + ": " + w.problem + "; row 4: \"" +
                    utf8(p.screen().rowText(4)) + "\"";
          break;
        }
        bytes.push_back(static_cast<double>(w.bytes));
        writes.push_back(static_cast<double>(after.calls - before.calls));
      }
      if (!problem.empty()) {
        state.SkipWithError(problem.c_str());
        break;
      }
      state.counters["bytes_mean"] = mean(bytes);
      state.counters["bytes_max"] = maximum(bytes);
      state.counters["writes_mean"] = mean(writes);
      state.counters["writes_max"] = maximum(writes);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(BM_ProgramTypedCharacter)->Iterations(1)->Unit(benchmark::kMillisecond);

// Goal: a whole screen redrawn in under 6 KB on the terminal and at most 2
// write calls. Argument 0: F1 on the option menu opens the part detail
// screen (every row changes). Argument 1: on the part detail screen the
// terminal is made 100 by 30 (the screen moves to the middle) and then 80 by
// 25 again; measured is the second redraw, of all 80 by 25 cells. bytes is
// what the terminal received until the screen was whole and the program
// quiet; writes the program's write calls meanwhile and bytes_written their
// bytes (syscw and wchar of /proc/<pid>/io). A program that notes the
// resize signal by writing to a pipe of its own has that write counted too,
// as one write and one byte more than the terminal received.
void BM_ProgramFullRedraw(benchmark::State& state) {
  const bool resize = state.range(0) == 1;
  const ExpectedScreen menu = defchartOptionMenu();
  try {
    WorkDir dir;
    for (auto _ : state) {
      Program p("defchart", dir.path());
      std::string problem = openOptionMenu(p, menu);
      WriteCounts before = writeCounts(p.pid());
      Wait w;
      if (problem.empty()) {
        w = openPartDetail(p);
        if (!w.done) problem = w.problem;
      }
      if (problem.empty() && resize) {
        if (!p.resize(30, 100)) problem = "cannot resize the terminal";
        Wait away = p.waitFor([](const TerminalModel& t) { return showsPartDetail(t, 3, 11); }, quietMs, limitMs);
        if (problem.empty() && !away.done) problem = "at 100 by 30: " + away.problem;
        before = writeCounts(p.pid());
        if (problem.empty() && !p.resize(25, 80)) problem = "cannot resize the terminal";
        if (problem.empty()) {
          w = p.waitFor([](const TerminalModel& t) { return showsPartDetail(t); }, quietMs, limitMs);
          if (!w.done) problem = "back at 80 by 25: " + w.problem;
        }
      }
      WriteCounts after = writeCounts(p.pid());
      if (!problem.empty()) {
        state.SkipWithError(problem.c_str());
        break;
      }
      state.counters["bytes"] = static_cast<double>(w.bytes);
      state.counters["writes"] = static_cast<double>(after.calls - before.calls);
      state.counters["bytes_written"] = static_cast<double>(after.bytes - before.bytes);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(BM_ProgramFullRedraw)->ArgName("resize")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// Reported, with no goal set: the bytes on the terminal and the chart
// program's write calls for one chart screen and for the way back from it,
// in each of the three ways of showing the graphics screen. The terminal's
// window is 640 by 400 pixels (cells of 8 by 16, told by the kernel's window
// size) and QC_GRAPHICS is braille, sixel or kitty, so that the program
// waits for no answer. With the demo data, F4 on the option menu and 1
// retrieve part 1 (BRACKET-100, its study 2 of 25 samples), F8 opens the
// reports menu and F1 the P-chart selection screen, where F5 displays the
// chart: show_bytes is what the terminal received until the chart was whole
// (braille: the chart's texts on the screen; a picture: the picture's last
// control string arrived and every cell of the screen blank, none of the
// picture's bytes taken for text) and the program quiet, show_writes the program's write calls meanwhile (syscw of
// /proc/<pid>/io), show_picture_bytes the bytes of the DCS and APC strings
// among show_bytes, show_strings their number, and show_ms the time from F5
// to the byte that completed the chart. Then Esc: leave_bytes and
// leave_writes until the selection screen was again, cell for cell and with
// its cursor, what it was before F5.
void BM_ProgramChartPicture(benchmark::State& state, const char* protocol) {
  const bool braille = std::string_view(protocol) == "braille";
  const ExpectedScreen menu = defchartOptionMenu();
  const TerminalSetup setup{8, 16, protocol};
  try {
    WorkDir dir;
    for (auto _ : state) {
      Program p("defchart", dir.path(), setup);
      std::string problem = openOptionMenu(p, menu);
      auto step = [&](std::string_view keys, std::vector<ScreenText> texts, const std::string& what) {
        if (!problem.empty()) return;
        if (Wait w = keysTo(p, keys, std::move(texts), what); !w.done) problem = w.problem;
      };
      step(keyF4, {{2, 65, U"RETRIEVE"}, {5, 10, U"BRACKET-100"}, {17, 3, U"Enter Selection:"}}, "part list");
      step("1\r", {{2, 51, U"OPTION MENU"}, {11, 52, U"<F8> Reports"}}, "option menu after the retrieve");
      step(keyF8, {{2, 9, U"REPORTS"}, {5, 4, U"<F1> P-Chart"}, {17, 10, U"BRACKET-100"}}, "reports menu");
      step(keyF1, {{4, 4, U"P-Chart"}, {4, 20, U"- Samples  1 to  25"}, {19, 2, U"<F5> Display Chart"}},
           "P-chart selection");
      if (!problem.empty()) {
        state.SkipWithError(problem.c_str());
        break;
      }
      const TerminalModel selection = p.screen();

      const TerminalModel::ControlStrings stringsBefore = p.screen().controlStrings();
      WriteCounts before = writeCounts(p.pid());
      const auto typed = Clock::now();
      Wait shown;
      if (!p.type(keyF5)) problem = "cannot type F5";
      if (problem.empty()) {
        const std::vector<ScreenText> chartTexts = {
            {1, 18, U"BENCHMARK QUALITY DEPT."}, {3, 48, U"PART NO.: BRACKET-100"}, {5, 22, U"P-CHART"},
            {11, 48, U"SAMPLES 1 - 25"},         {20, 49, U"ANALYSIS BASED ON"},    {21, 49, U"NUMBER DEFECTIVE"}};
        shown = p.waitFor(
            [&](const TerminalModel& t) {
              if (braille) return showsTexts(t, chartTexts);
              if (t.controlStrings().pictures == stringsBefore.pictures) return false;
              for (int r = 1; r <= t.rows(); ++r)
                if (t.rowText(r) != std::u32string(static_cast<std::size_t>(t.cols()), U' ')) return false;
              return true;
            },
            quietMs, limitMs);
        if (!shown.done) {
          problem = std::string("chart: ") + shown.problem + "; row 5: \"" + utf8(p.screen().rowText(5)) + "\"";
        }
      }
      WriteCounts after = writeCounts(p.pid());
      const TerminalModel::ControlStrings stringsAfter = p.screen().controlStrings();

      WriteCounts beforeLeave = writeCounts(p.pid());
      Wait left;
      if (problem.empty() && !p.type(keyEsc)) problem = "cannot type Esc";
      if (problem.empty()) {
        left = p.waitFor([&](const TerminalModel& t) { return t.sameScreen(selection); }, quietMs, limitMs);
        if (!left.done) {
          problem =
              "back at the selection screen: " + left.problem + "; row 4: \"" + utf8(p.screen().rowText(4)) + "\"";
        }
      }
      WriteCounts afterLeave = writeCounts(p.pid());
      if (!problem.empty()) {
        state.SkipWithError(problem.c_str());
        break;
      }
      state.counters["show_bytes"] = static_cast<double>(shown.bytes);
      state.counters["show_writes"] = static_cast<double>(after.calls - before.calls);
      state.counters["show_picture_bytes"] = static_cast<double>(stringsAfter.bytes - stringsBefore.bytes);
      state.counters["show_strings"] = static_cast<double>(stringsAfter.strings - stringsBefore.strings);
      state.counters["show_ms"] = millisecondsBetween(typed, shown.at);
      state.counters["leave_bytes"] = static_cast<double>(left.bytes);
      state.counters["leave_writes"] = static_cast<double>(afterLeave.calls - beforeLeave.calls);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK_CAPTURE(BM_ProgramChartPicture, braille, "braille")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProgramChartPicture, sixel, "sixel")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProgramChartPicture, kitty, "kitty")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
