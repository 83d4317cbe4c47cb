// Start-up: the settings read from SP.DAT and the state the program starts in.
#include "defchart/shell/startup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/screen.h"
#include "tests/defchart/fixture.h"

namespace defchart::testing {
namespace {

// One SP.DAT and the state expected from it. The separator is what still has to go between the
// data path and a file name, so it is empty when the path brings its own.
struct ConfigCase {
  const char* name;
  std::string file;
  ChartConfig config;
  std::string pathSeparator;
  int cellWidth, cellHeight;
};

class StartUp : public DefchartTest {};

TEST_F(StartUp, ReadsTheFourValuesOfSpDat) {
  const std::string longHeading(100, 'H');
  // Only a trailing backslash leaves the separator empty; the path ending in a slash still gets
  // one. Display type C gives cells of 8 by 8, and anything else, even an empty value or a small
  // c, gives 9 by 14. Values end at a comma, a line feed or a carriage return with line feed, and
  // the end-of-file byte must not turn up in the heading.
  const std::vector<ConfigCase> cases = {
      {"DOS path with a trailing backslash, colour",
       "C:\\QC\\DATA\\\r\nC\r\nX\r\nACME\r\n",
       {"C:\\QC\\DATA\\", "C", "X", "ACME"},
       "",
       8,
       8},
      {"DOS path without it, monochrome",
       "C:\\QC\\DATA\r\nH\r\nX\r\nACME\r\n",
       {"C:\\QC\\DATA", "H", "X", "ACME"},
       "\\",
       9,
       14},
      {"written on DOS with an end-of-file character",
       "DATA\r\nM\r\n7\r\nQUALITY REPORT\r\n\x1a",
       {"DATA", "M", "7", "QUALITY REPORT"},
       "\\",
       9,
       14},
      {"written here", "DATA\nM\n7\nQUALITY REPORT\n", {"DATA", "M", "7", "QUALITY REPORT"}, "\\", 9, 14},
      {"commas end values too", "DATA,C,X,HEAD", {"DATA", "C", "X", "HEAD"}, "\\", 8, 8},
      {"an empty display type", "DATA\r\n\r\nX\r\nHEAD\r\n", {"DATA", "", "X", "HEAD"}, "\\", 9, 14},
      {"a lower-case c is not colour", "DATA\r\nc\r\nX\r\nHEAD\r\n", {"DATA", "c", "X", "HEAD"}, "\\", 9, 14},
      {"an absolute Linux path", "/srv/qc/data/\nC\nX\nHEAD\n", {"/srv/qc/data/", "C", "X", "HEAD"}, "\\", 8, 8},
      {"a heading longer than a chart row is kept whole",
       "DATA\nC\nX\n" + longHeading + "\n",
       {"DATA", "C", "X", longHeading},
       "\\",
       8,
       8},
  };
  for (const ConfigCase& c : cases) {
    SCOPED_TRACE(c.name);
    writeText("SP.DAT", c.file);
    // The script is empty because start-up should take no key. Waiting for one would set
    // scriptEnded, which is how an error message on the screen would show here.
    auto out = run("", [&] { startUp(st); });
    EXPECT_FALSE(out.scriptEnded || out.ended);
    EXPECT_EQ(st.config.dataPath, c.config.dataPath);
    EXPECT_EQ(st.config.displayType, c.config.displayType);
    EXPECT_EQ(st.config.unused, c.config.unused);
    EXPECT_EQ(st.config.reportHeading, c.config.reportHeading);
    EXPECT_EQ(st.pathSeparator, c.pathSeparator);
    EXPECT_EQ(st.cellWidth, c.cellWidth);
    EXPECT_EQ(st.cellHeight, c.cellHeight);
    EXPECT_TRUE(rt.files.empty()) << "SP.DAT is closed again";
  }
}

// Every setting is first given a value that start-up must change, so a check cannot pass merely
// because the default was already right. SP.DAT is the one the fixture supplies.
TEST_F(StartUp, SetsKeyboardColoursFunctionKeysAndCursor) {
  rt.keyboardState = 0x40 | 0x20 | 0x10 | 0x80;  // Caps, Num, Scroll Lock and Insert on
  for (int n = 1; n <= 10; ++n) rt::setFunctionKeyText(rt, n, "LIST ");
  rt::showKeyLine(rt, true);
  rt::locate(rt, 5, 7, false, 6, 7);
  st.normalColours = {1, 2};
  st.highlightColours = {3, 4};
  st.fillCharacter = '.';
  st.series.n = 5;
  st.series.size[3] = 7;
  // A cell far into the table is used, so clearing just its beginning would not be enough.
  st.amountTable.at(101, 81) = 9;

  auto out = run("", [&] { startUp(st); });
  EXPECT_FALSE(out.scriptEnded || out.ended);

  EXPECT_EQ(rt.keyboardState, 0);
  for (const std::string& text : rt.functionKeyTexts) EXPECT_EQ(text, "");
  EXPECT_FALSE(rt.keyLineVisible);
  EXPECT_TRUE(rt.screen.cursorVisible);
  EXPECT_EQ(rt.screen.scanStart, 0);
  EXPECT_EQ(rt.screen.scanEnd, 13);
  EXPECT_EQ(rt.screen.row, 5);
  EXPECT_EQ(rt.screen.col, 7);
  EXPECT_EQ(st.normalColours.fg, 15);
  EXPECT_EQ(st.normalColours.bg, 9);
  EXPECT_EQ(st.highlightColours.fg, 10);
  EXPECT_EQ(st.highlightColours.bg, 0);
  // Where char is signed, 254 is held as -2 and would not compare equal without the cast.
  EXPECT_EQ(static_cast<unsigned char>(st.fillCharacter), 254);
  EXPECT_EQ(st.series.n, 0);  // the chart working tables start empty
  EXPECT_EQ(st.series.size[3], 0.0f);
  EXPECT_EQ(st.amountTable.at(101, 81), 0.0f);
  // This checks that an error handler is in place after start-up, not what it does.
  EXPECT_TRUE(static_cast<bool>(rt.handler));
}

}  // namespace
}  // namespace defchart::testing
