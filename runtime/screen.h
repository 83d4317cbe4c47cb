// The text screen: 25 rows by 80 columns of code page 437 characters with
// colours, the cursor and the current colours. All program output goes into
// this model; the console shows it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace rt {

struct Runtime;

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t fg = 7;
  std::uint8_t bg = 0;
  bool operator==(const Cell&) const = default;
};

struct Screen {
  static constexpr int rows = 25;
  static constexpr int cols = 80;
  std::array<Cell, rows * cols> cells{};
  int row = 1;  // 1-based; col 81 means the next character wraps first
  int col = 1;
  // The cursor as the program last asked for it (locate, showCursor), and
  // as shown now: only in text mode, never in graphics modes.
  bool cursorRequested = true;
  bool cursorVisible = true;
  int scanStart = 0;
  int scanEnd = 13;
  std::uint8_t fg = 7;
  std::uint8_t bg = 0;

  Cell& at(int r, int c) { return cells[static_cast<std::size_t>((r - 1) * cols + (c - 1))]; }
  const Cell& at(int r, int c) const { return cells[static_cast<std::size_t>((r - 1) * cols + (c - 1))]; }
  // The characters of row r from column c, `width` cells (to the end by default).
  std::string text(int r, int c = 1, int width = -1) const;
};

inline constexpr int unchanged = -1;

// Places the cursor; unchanged leaves a value as it is.
void locate(Runtime& rt, int row, int col = unchanged);
void locate(Runtime& rt, int row, int col, bool visible, int scanStart = unchanged, int scanEnd = unchanged);
void showCursor(Runtime& rt, bool visible);
// Shows or hides the cursor as requested and as the current mode allows.
void updateCursor(Runtime& rt);
void color(Runtime& rt, int fg, int bg = unchanged);
// Clears the screen in the current colours; cursor to row 1, column 1.
void cls(Runtime& rt);

// Writes code page 437 text at the cursor, staying on the line (wrapping
// at column 80, scrolling when the text runs past row 25).
void print(Runtime& rt, std::string_view text);
// Ends the line: the cursor goes to column 1 of the next row; on row 25 the
// screen scrolls up one row.
void newline(Runtime& rt);
inline void printLine(Runtime& rt, std::string_view text) {
  print(rt, text);
  newline(rt);
}
// Writes text from (row, column).
inline void printAt(Runtime& rt, int row, int column, std::string_view text) {
  locate(rt, row, column);
  print(rt, text);
}
// Writes a number with a leading blank or "-" and one trailing blank.
void printNumber(Runtime& rt, double value);
// Moves to column n (to the next row when the cursor is past it).
void tab(Runtime& rt, int column);
void spaces(Runtime& rt, int count);

}  // namespace rt
