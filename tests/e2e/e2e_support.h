// Whole flows of the built package as a person meets them: the programs of
// build/package (the release preset) run in tmux, on every kind of terminal
// people have, at 80 by 25 and at 80 by 24.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/terminal_checks.h"
#include "tests/support/tmux_session.h"

namespace qc::e2e {

namespace fs = std::filesystem;
using qc::testing::cellsOf;
using qc::testing::Rendition;
using qc::testing::TmuxSession;

// A terminal the flows run on.
struct Terminal {
  const char* term;
  int height;  // 25, or 24: row 24 or 25 of the screen shares the last line
};

inline const std::vector<Terminal>& everyTerminal() {
  static const std::vector<Terminal> all = {
      {"xterm-256color", 25}, {"screen", 25}, {"linux", 25}, {"xterm-256color", 24}, {"screen", 24}, {"linux", 24},
  };
  return all;
}

// How a test's parameter is named in its results.
inline void PrintTo(const Terminal& t, std::ostream* os) { *os << t.term << ", " << t.height << " lines"; }

inline std::string terminalName(const Terminal& t) {
  std::string name = std::string(t.term) + "_" + std::to_string(t.height);
  for (char& c : name)
    if (c == '-') c = '_';
  return name;
}

// The package as `cmake --build --preset release` leaves it.
inline fs::path packageDir() { return fs::path(QC_SOURCE_DIR) / "build" / "package"; }

// A fresh working directory, removed at the end.
class WorkDir {
 public:
  WorkDir() {
    static int counter = 0;
    dir_ = fs::temp_directory_path() / ("qc-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~WorkDir() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  WorkDir(const WorkDir&) = delete;
  WorkDir& operator=(const WorkDir&) = delete;
  const fs::path& path() const { return dir_; }
  void write(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }

 private:
  fs::path dir_;
};

// The whole contents of a file (empty when there is none).
inline std::string fileText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// ---------------------------------------------------------------------------
// Lines of the 80 by 25 screens

inline std::string repeated(const std::string& piece, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

using Placed = std::initializer_list<std::pair<int, std::string>>;  // (1-based column, text)

// An 80-column line with each text placed at its column, blank elsewhere;
// a framed line has the frame's "║" at columns 1 and 80.
inline std::string placed(Placed texts, bool framed = false) {
  std::vector<std::string> cells(80, " ");
  if (framed) cells.front() = cells.back() = "║";
  for (const auto& [column, text] : texts) {
    int c = column;
    for (const std::string& cell : cellsOf(text)) {
      if (c >= 1 && c <= 80) cells[static_cast<std::size_t>(c - 1)] = cell;
      ++c;
    }
  }
  std::string line;
  for (const std::string& cell : cells) line += cell;
  return line;
}
inline std::string framed(Placed texts) { return placed(texts, true); }

inline const std::string frameTop = "╔" + repeated("═", 78) + "╗";
inline const std::string frameSplit = "╠" + repeated("═", 78) + "╣";
inline const std::string frameBottom = "╚" + repeated("═", 78) + "╝";

// Blanks and box-drawing characters (U+2500 to U+257F) only.
inline bool frameOrBlank(const std::string& text) {
  for (const std::string& cell : cellsOf(text)) {
    const bool boxDrawing = cell.size() == 3 && cell[0] == '\xe2' && (cell[1] == '\x94' || cell[1] == '\x95');
    if (cell != " " && !boxDrawing) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Screen rows as the terminal shows them. The screen is 80 by 25; a taller
// terminal shows it centred. On 24 lines, rows 1 to 23 are the terminal's
// lines 1 to 23 and the last line shows row 25 (the message and key line),
// unless row 25 is blank while row 24 holds more than the frame's bottom
// line or blanks: then it shows row 24.

// Which screen row an 80 by 24 terminal shows on its last line, from what
// rows 24 and 25 of the screen hold.
inline int lastLineRow(const std::string& row24, const std::string& row25) {
  return row25.find_first_not_of(' ') == std::string::npos && !frameOrBlank(row24) ? 24 : 25;
}

// The terminal line (0-based) that shows a screen row, or -1 when the
// terminal does not show it. `lastLine` is the row the last line of a 24-row
// terminal shows (lastLineRow); on the framed text screens row 24 is the
// frame's bottom and row 25 is shown.
inline int terminalLineOf(int height, int screenRow, int lastLine = 25) {
  if (height >= 25) return (height - 25) / 2 + screenRow - 1;
  if (height == 24) {
    if (screenRow <= 23) return screenRow - 1;
    return screenRow == lastLine ? 23 : -1;
  }
  return -1;
}

// The terminal line showing a screen row; nothing when it is not shown.
inline std::optional<std::string> shownRow(const TmuxSession& tmux, int height, int screenRow, int lastLine = 25) {
  const int line = terminalLineOf(height, screenRow, lastLine);
  if (line < 0) return std::nullopt;
  return tmux.row(line);
}

// The rendition of the character at a screen row and column (1-based);
// nothing when the terminal does not show it.
inline std::optional<Rendition> renditionAt(const TmuxSession& tmux, int height, int screenRow, int column,
                                            int lastLine = 25) {
  const int line = terminalLineOf(height, screenRow, lastLine);
  if (line < 0) return std::nullopt;
  return qc::testing::renditionAtCell(tmux.capture(true), line, column);
}

// The package's colour pairs as each terminal shows them: normal text 15 on
// 9, the frame and key lines 10 on 0, titles 15 on 0. Eight-colour
// terminals show bright foregrounds bold; the Linux console shows the
// bright background by blinking.
struct Palette {
  Rendition text, frame, title;
};

inline Palette paletteOf(const std::string& term) {
  if (term == "linux") return {{7, 4, true, true}, {2, 0, true, false}, {7, 0, true, false}};
  if (term == "screen") return {{7, 4, true, false}, {2, 0, true, false}, {7, 0, true, false}};
  return {{15, 12, false, false}, {10, 0, false, false}, {15, 0, false, false}};
}

}  // namespace qc::e2e
