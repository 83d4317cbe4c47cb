#include "tests/support/xterm_session.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;
using qc::testing::Pixels;
using qc::testing::XtermSession;

// Pixels [x0, x1) by [y0, y1).
struct Rect {
  int x0, y0, x1, y1;
  bool contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};
// The first pixel of the area, outside the hole, that is not all white (or
// all black), as a message; "" when none.
std::string firstStray(const Pixels& p, Rect area, Rect hole, bool white) {
  for (int y = area.y0; y < area.y1; ++y)
    for (int x = area.x0; x < area.x1; ++x) {
      if (hole.contains(x, y)) continue;
      Pixels::Rgb c = p.at(x, y);
      if (white ? !c.white() : !c.black())
        return "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " + std::to_string(c.r) + "," +
               std::to_string(c.g) + "," + std::to_string(c.b);
    }
  return "";
}

// Saves the window for a failure's message and tells where.
std::string saved(const XtermSession& xterm, const std::string& name) {
  fs::path path = fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()) + ".png");
  return xterm.capture().savePng(path) ? "window saved as " + path.string() : "window not saved";
}

TEST(XtermSession, ShowsASixelPictureAtTheCursorInWhole8By17Cells) {
  // 16 by 6 white pixels (one sixel row: "~" sets all six) at the cursor,
  // on a black background register; the cursor hidden first, since the
  // xterm leaves it on the picture's first text row.
  XtermSession xterm(
      {.argv = {"sh", "-c", R"(printf "\033[?25l\033P0;1;0q#0;2;0;0;0#1;2;100;100;100#1!16~-\033\\\\"; sleep 30)"}});
  EXPECT_EQ(xterm.cellWidth(), 8);
  EXPECT_EQ(xterm.cellHeight(), 17);
  EXPECT_EQ(xterm.windowWidth(), 2 * XtermSession::border + 80 * 8);
  EXPECT_EQ(xterm.windowHeight(), 2 * XtermSession::border + 25 * 17);
  const int left = xterm.textLeft(), top = xterm.textTop();
  const Rect block{left, top, left + 16, top + 6};
  ASSERT_TRUE(xterm.waitUntil([&](const Pixels& p) { return firstStray(p, block, {}, true).empty(); }))
      << saved(xterm, "xterm_session_sixel");
  Pixels p = xterm.capture();
  // Black all around it: the border, the rest of the first text row and
  // the row below.
  Rect around{0, 0, p.width, top + 2 * xterm.cellHeight()};
  EXPECT_EQ(firstStray(p, around, block, false), "") << saved(xterm, "xterm_session_sixel");
  EXPECT_FALSE(xterm.ended());
}

TEST(XtermSession, TypesIntoTheProgramUntilItEnds) {
  fs::path dir = fs::temp_directory_path() / ("qc-xterm-test-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  {
    XtermSession xterm({.argv = {"sh", "-c", "cat > out.txt"}, .workdir = dir});
    xterm.type("abc XY!{LBRACE}{ENTER}{CTRL+D}");  // shifted keys too
    ASSERT_TRUE(xterm.waitUntilEnded()) << saved(xterm, "xterm_session_typing");
    EXPECT_EQ(xterm.programStatus(), 0);
  }
  std::ifstream in(dir / "out.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "abc XY!{\n");
  fs::remove_all(dir);
}

}  // namespace
