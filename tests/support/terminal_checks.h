// Reading what a real terminal shows and how a program left it: the
// characters of a pane's lines, the colours and attributes of a pane
// captured with its escape sequences (`tmux capture-pane -e`), and the line
// settings `stty -a` reports.
//
//   std::string pane = tmux.capture(true);
//   EXPECT_EQ(renditionWhere(pane, "TITLE"), (Rendition{15, 0}));
//   EXPECT_EQ(renditionAtCell(pane, 0, 1), (Rendition{10, 0}));
#pragma once

#include <cstddef>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace qc::testing {

// The bytes of the UTF-8 character that starts with `lead` (a stray
// continuation byte counts as one).
inline std::size_t utf8Length(unsigned char lead) { return lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1; }

// The characters of a line, one UTF-8 sequence each: one per column, as the
// screens use only single-width characters (code page 437 shown as Unicode,
// braille dots).
inline std::vector<std::string> cellsOf(const std::string& line) {
  std::vector<std::string> cells;
  for (std::size_t i = 0; i < line.size();) {
    const std::size_t n = utf8Length(static_cast<unsigned char>(line[i]));
    cells.push_back(line.substr(i, n));
    i += n;
  }
  return cells;
}

// Colours and attributes of a cell as the terminal got them: colour numbers
// (0 to 15, or up to 255 from the 256-colour form), -1 for the terminal's
// default.
struct Rendition {
  int fg = -1, bg = -1;
  bool bold = false, blink = false;
  bool operator==(const Rendition&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Rendition& r) {
  return os << "{fg " << r.fg << ", bg " << r.bg << (r.bold ? ", bold" : "") << (r.blink ? ", blink" : "") << "}";
}

// Applies the parameters of one SGR sequence ("1;97;104"; an empty one or
// an empty parameter is 0).
inline void applySgr(Rendition& r, const std::string& params) {
  std::vector<int> v;
  std::istringstream in(params);
  for (std::string p; std::getline(in, p, ';');) v.push_back(p.empty() ? 0 : std::atoi(p.c_str()));
  if (v.empty()) v.push_back(0);
  for (std::size_t i = 0; i < v.size(); ++i) {
    const int x = v[i];
    if (x == 0)
      r = Rendition{};
    else if (x == 1)
      r.bold = true;
    else if (x == 22)
      r.bold = false;
    else if (x == 5)
      r.blink = true;
    else if (x == 25)
      r.blink = false;
    else if (x >= 30 && x <= 37)
      r.fg = x - 30;
    else if (x == 39)
      r.fg = -1;
    else if (x >= 40 && x <= 47)
      r.bg = x - 40;
    else if (x == 49)
      r.bg = -1;
    else if (x >= 90 && x <= 97)
      r.fg = x - 90 + 8;
    else if (x >= 100 && x <= 107)
      r.bg = x - 100 + 8;
    else if ((x == 38 || x == 48) && i + 2 < v.size() && v[i + 1] == 5) {
      (x == 38 ? r.fg : r.bg) = v[i + 2];
      i += 2;
    }
  }
}

// Walks a capture with escapes, keeping the rendition in force (tmux
// carries it on from one line to the next, so a capture is read from its
// top), and calls `at(line, column, offset)` for every character:
// line 0-based as TmuxSession::row counts, column 1-based, offset the
// character's place in `captured`. Stops at the first call that returns
// true and gives that character's rendition.
template <class At>
std::optional<Rendition> findCell(const std::string& captured, At at) {
  Rendition r;
  int line = 0, column = 1;
  for (std::size_t i = 0; i < captured.size();) {
    if (captured[i] == '\x1b' && i + 1 < captured.size() && captured[i + 1] == '[') {
      // A control sequence ends at its final byte, '@' to '~'.
      std::size_t end = i + 2;
      while (end < captured.size() && !(captured[end] >= '@' && captured[end] <= '~')) ++end;
      if (end < captured.size() && captured[end] == 'm') applySgr(r, captured.substr(i + 2, end - i - 2));
      i = end + 1;
      continue;
    }
    if (captured[i] == '\n') {
      ++line;
      column = 1;
      ++i;
      continue;
    }
    if (at(line, column, i)) return r;
    ++column;
    i += utf8Length(static_cast<unsigned char>(captured[i]));
  }
  return std::nullopt;
}

// The rendition of the character at a line (0-based) and column (1-based)
// of a capture with escapes; nothing when the capture has no such cell.
inline std::optional<Rendition> renditionAtCell(const std::string& captured, int line, int column) {
  return findCell(captured, [&](int l, int c, std::size_t) { return l == line && c == column; });
}

// The rendition where `text` first starts in a capture with escapes;
// nothing when the capture does not show it.
inline std::optional<Rendition> renditionWhere(const std::string& captured, const std::string& text) {
  return findCell(captured,
                  [&](int, int, std::size_t offset) { return captured.compare(offset, text.size(), text) == 0; });
}

// Whether `stty -a` output shows the terminal in cooked mode: lines edited
// by the terminal and typed characters echoed.
inline bool cookedMode(const std::string& sttyOutput) {
  std::istringstream in(sttyOutput);
  bool icanon = false, echo = false;
  for (std::string word; in >> word;) {
    if (word == "icanon") icanon = true;
    if (word == "echo") echo = true;
    if (word == "-icanon" || word == "-echo") return false;
  }
  return icanon && echo;
}

}  // namespace qc::testing
