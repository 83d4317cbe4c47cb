// The frame of every screen code, the option menu, the mode words and the
// part header line, compared cell by cell.
#include "defchart/shell/frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "defchart/shell/startup.h"
#include "runtime/screen.h"
#include "screen_picture.h"
#include "tests/defchart/fixture.h"

namespace defchart::testing {
namespace {

// A text expected on the screen, with row and column counted from 1. Pieces are put in the order
// of their list, so a later one overwrites an earlier one where they meet.
struct Piece {
  int row, column;
  std::string text;
  Colour colour;
};
using Pieces = std::vector<Piece>;

// The left side is taken by value, so the shared legend lists below stay unchanged when they are
// joined.
Pieces operator+(Pieces a, const Pieces& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const Pieces pageLegend = {{20, 2, "<PgUp> Prev Page ", normal}, {21, 2, "<PgDn> Next Page ", normal}};
const Pieces exitLegend = {{23, 2, "<Esc>  Exit ", normal}};
const Pieces editLegend = {{20, 28, "<Enter>     Next field", normal},
                           {21, 28, "<Ctrl>+<═►> Next field", normal},
                           {22, 28, "<Ctrl>+<◄═> Prev field", normal}};
// The 35 blanks belong to the title and carry its colours. "SAMPLES ENTRY/EDIT" has 18 characters,
// so its band runs from column 9 to 61 and stays clear of the mode word at 65.
Pieces titled(const std::string& t) { return {{2, 9, t + std::string(35, ' '), title}}; }
const Pieces isNew = {{2, 65, "NEW", title}};
const Pieces isEdit = {{2, 65, "EDIT", title}};
// Each text is padded to 19 cells. That covers the 17 cells of the page legends in rows 20 and 21
// completely, so these keys must come after pageLegend in a sum.
const Pieces studyKeys = {{18, 2, "<F4> Retrieve Study", normal},
                          {19, 2, "<F5> Save Study    ", normal},
                          {20, 2, "<F6> Delete Study  ", normal},
                          {21, 2, "<F7> Samples       ", normal},
                          {22, 2, "<F9> Clear         ", normal}};
const Pieces sampleKeys = {{19, 2, "<F1> Categories      ", normal},
                           {20, 2, "<F4> Retrieve Samples", normal},
                           {21, 2, "<F5> Save Samples    ", normal},
                           {22, 2, "<F9> Add Samples     ", normal},
                           {23, 28, "↑ / ↓       Up/Down Line", normal}};
const Pieces sampleEditKeys = {{20, 56, "<PgUp> Prev 10 Samples", normal}, {21, 56, "<PgDn> Next 10 Samples", normal}};
const Pieces categoryKeys = {{19, 2, "<F5> Save Category Amounts", normal},
                             {20, 56, "<PgUp> Prev Categories", normal},
                             {21, 56, "<PgDn> Next Categories", normal}};

// What drawFrame is given and what it should draw. The separator row is 15 for the study screens
// and 16 for the others listed.
struct FrameCase {
  const char* name;
  int screenCode, page;
  double existsFlag;
  int separatorRow;
  Pieces pieces;
};

class Frame : public DefchartTest {};

TEST_F(Frame, EveryScreenCodeDrawsItsFrameTitlesAndLegends) {
  // On screens 1 and 2 the flag picks the mode word: 0 gives NEW, 1 gives EDIT, and 2 gives none.
  // On screen 3 it adds the legends for moving by ten samples instead. Page 11 is the list form:
  // it has no edit legend, and its prompt stands just below the separator, in row 17 under 16 or
  // row 16 under 15.
  const std::vector<FrameCase> cases = {
      {"part detail, new", 1, 1, 0, 16, titled("PART DETAIL ") + isNew + pageLegend + exitLegend + editLegend},
      {"category page, retrieved", 1, 3, 1, 16, titled("PART DETAIL ") + isEdit + pageLegend + exitLegend + editLegend},
      {"part screen, flag neither 0 nor 1", 1, 1, 2, 16, titled("PART DETAIL ") + pageLegend + exitLegend + editLegend},
      {"part list", 1, 11, 1, 16,
       Pieces{{17, 3, "Enter Selection:", highlight}} + titled("PART DETAIL ") + isEdit + pageLegend + exitLegend},
      // The study keys of rows 20 and 21 overwrite the page legends.
      {"study detail", 2, 1, 0, 15, titled("STUDY DETAIL") + isNew + pageLegend + exitLegend + editLegend + studyKeys},
      {"study list", 2, 11, 1, 15,
       Pieces{{16, 3, "Enter Selection:", highlight}} + titled("STUDY DETAIL") + isEdit + pageLegend + exitLegend},
      {"samples, add mode", 3, 1, 0, 16, titled("SAMPLES ENTRY/EDIT") + exitLegend + editLegend + sampleKeys},
      {"samples, edit mode", 3, 1, 1, 16,
       titled("SAMPLES ENTRY/EDIT") + exitLegend + editLegend + sampleKeys + sampleEditKeys},
      {"category amounts", 4, 1, 0, 16, exitLegend + editLegend + categoryKeys},
      {"reports", 5, 1, 0, 16, titled("REPORTS           ") + exitLegend + editLegend},
      {"chart selection", 6, 1, 0, 16,
       titled("REPORTS           ") + exitLegend + editLegend + Pieces{{19, 2, "<F5> Display Chart", normal}}},
  };
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(c.name);
    drawFrame(st, c.screenCode, c.page, c.existsFlag);
    // The expected picture is built from the bottom up: the empty frame, the separators, then the
    // pieces in list order. Another order would let the frame cover the texts.
    Picture want = framePicture();
    addSeparators(want, c.separatorRow);
    for (const Piece& p : c.pieces) want.put(p.row, p.column, p.text, p.colour);
    EXPECT_TRUE(sameScreen(rt.screen, want));
    // drawFrame must leave 15 on 9 as the current colours, because whatever is written next takes
    // them over.
    EXPECT_EQ(rt.screen.fg, 15);
    EXPECT_EQ(rt.screen.bg, 9);
  }
}

// The complete menu screen for a given data path. It has no separators, unlike the other frames,
// and it shows the path as it is passed, without shortening it.
Picture menuPicture(const std::string& dataPath) {
  Picture want = framePicture();
  want.put(2, 9, "ATTRIBUTE CHARTS/PARETO ANALYSIS          OPTION MENU", title);
  const Pieces body = {
      {5, 9, "Entry/Edit", normal},
      {5, 52, "Routines for Current Part", normal},
      {6, 9, "----------", normal},
      {6, 52, "-------------------------", normal},
      {7, 9, "<F1> Part Detail", normal},
      {7, 52, "<F4> File Retrieve", normal},
      {8, 9, "<F2> Category Names (i.e. Defect Names)", normal},
      {8, 52, "<F5> File Save", normal},
      {9, 9, "<F3> Samples ", normal},
      {9, 52, "<F6> File Delete", normal},
      {10, 52, "<F7> Studies", normal},
      {11, 52, "<F8> Reports", normal},
      {12, 52, "<F9> Clear Memory", normal},
      {23, 2, "Data Path: " + dataPath, normal},
  };
  for (const Piece& p : body) want.put(p.row, p.column, p.text, p.colour);
  return want;
}

TEST_F(Frame, OptionMenuAfterStartUp) {
  // The file has to exist before startProgram runs, because the path in the menu comes from its
  // first line. With no keys the program then stops at the menu's first wait.
  writeText("SP.DAT", "C:\\QC\\DATA\\\r\nH\r\nX\r\nHEADING\r\n");
  auto out = run("", [&] { startProgram(st); });
  EXPECT_TRUE(out.scriptEnded);
  EXPECT_TRUE(sameScreen(rt.screen, menuPicture("C:\\QC\\DATA\\")));
  EXPECT_EQ(rt.screen.row, 20);
  EXPECT_EQ(rt.screen.col, 2);
  EXPECT_TRUE(rt.screen.cursorVisible);
  EXPECT_EQ(rt.screen.scanStart, 0);
  EXPECT_EQ(rt.screen.scanEnd, 13);
}

TEST_F(Frame, AnyScreenCodeOfTenOrMoreDrawsTheMenu) {
  st.config.dataPath = "DATA";
  for (int code : {11, 13, 16}) {
    SCOPED_TRACE(code);
    // Page 11 and flag 1 would bring up a selection prompt and EDIT on the part and study screens;
    // here they must make no difference.
    drawFrame(st, code, 11, 1);
    EXPECT_TRUE(sameScreen(rt.screen, menuPicture("DATA")));
  }
}

struct ModeCase {
  std::vector<int> codes;
  std::string shown;  // row 2 from column 65, 15 cells
  // Counts the blanks a word brings with it, which the text alone cannot show. It is the widest
  // reach of all the codes in the case, or the 3 cells of NEW if nothing was written over them.
  int written;        // cells from column 65 in the title colours
};

// A word is not erased before the next one is written. INVALID DATA covers 13 cells, from 65 to
// 77; the date of code 9 then covers only 65 to 74, so the TA in 75 and 76 remains. Code 10 writes
// 11 blanks, up to 75, and leaves just the last A.
TEST_F(Frame, ModeWordsOverwriteEachOtherOnlyAsFarAsTheyReach) {
  const std::vector<ModeCase> cases = {
      {{1}, "ADD SAMPLES    ", 12},    {{2}, "EDIT           ", 12},    {{3}, "SAVING         ", 12},
      {{4}, "INVALID DATA   ", 13},    {{5}, "RETRIEVE       ", 12},    {{6}, "DELETE         ", 12},
      {{7}, "SAVE PART      ", 12},    {{8}, "SAVE STUDY     ", 12},    {{9}, "12-22-2026     ", 10},
      {{10}, "               ", 11},   {{11}, "NEW            ", 3},  // an unknown code writes nothing
      {{3, 9}, "12-22-2026     ", 12}, {{4, 9}, "12-22-2026TA   ", 13}, {{4, 10}, "           A   ", 13},
      {{4, 3}, "SAVING         ", 13},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.codes));
    // Drawing the frame again puts NEW back and gives the cells behind it their highlight colour,
    // so one case does not see the words of another.
    drawFrame(st, 1, 1, 0);
    for (int code : c.codes) showModeWord(st, code);
    EXPECT_EQ(row(2, 65, 15), c.shown);
    // Stops at 79, since column 80 belongs to the border.
    for (int col = 65; col < 80; ++col) {
      const Colour want = col < 65 + c.written ? title : highlight;
      EXPECT_EQ(cell(2, col).fg, want.fg) << "column " << col;
      EXPECT_EQ(cell(2, col).bg, want.bg) << "column " << col;
    }
    EXPECT_EQ(rt.screen.fg, 15);
    EXPECT_EQ(rt.screen.bg, 9);
  }
}

TEST_F(Frame, PartHeaderShowsTheTextsAsHeldOnTheBand) {
  drawFrame(st, 3, 1, 0);
  // The padding blanks are part of the value and must appear as they are: with the 8 characters of
  // the label the text fills columns 2 to 24.
  st.partDetail[1] = "P-100          ";
  st.partDetail[2] = "WIDGET";
  st.studyNumberText = "12";
  drawPartHeader(st, 17);
  Picture want = framePicture();
  addSeparators(want, 16);
  want.put(17, 2, "PART #: P-100          ", highlight);
  want.put(17, 30, "DESCRIPTION: WIDGET", highlight);
  want.put(17, 60, "STUDY #: 12", highlight);
  // All rows but 17 are copied from the screen, so the test judges the header line alone. Its
  // remaining cells still come from the frame picture, which shows that nothing is written between
  // the three texts.
  for (int r = 1; r <= 25; ++r) {
    if (r == 17) continue;
    for (int c = 1; c <= 80; ++c) want.at(r, c) = cell(r, c);
  }
  EXPECT_TRUE(sameScreen(rt.screen, want));
  EXPECT_EQ(rt.screen.fg, 15);
  EXPECT_EQ(rt.screen.bg, 9);
}

TEST_F(Frame, PrintScreenSendsTheTextScreenToThePrinter) {
  st.config.dataPath = "DATA";
  drawFrame(st, 11, 1, 0);
  printScreen(st);
  EXPECT_NE(rt.printer.bytes.find("ATTRIBUTE CHARTS/PARETO ANALYSIS          OPTION MENU"), std::string::npos);
  // The printer receives CP437 bytes, so the expected text is converted first. The border right
  // before the label shows that the frame is printed along with the words.
  EXPECT_NE(rt.printer.bytes.find(cp("║Data Path: DATA ")), std::string::npos);
}

}  // namespace
}  // namespace defchart::testing

namespace defchart::testing {
namespace {

// Between the borders there are 78 cells, columns 2 to 79. The label takes 11 and the dots 3,
// which leaves 64 for the path. This one has 77 characters, so its first 13 are dropped. The
// border cells are checked because a longer text would overwrite column 80 or run on into row 24.
TEST_F(DefchartTest, ADataPathTooLongForTheMenuShowsItsEndWithinTheFrame) {
  const std::string deep = "/home/quality/plant-2/line-3/inspection/attribute-data/2026/december/week-52/";
  st.config.dataPath = deep;
  drawFrame(st, 11, 1, 0);
  EXPECT_EQ(row(23, 2, 78), "Data Path: ..." + deep.substr(deep.size() - 64));
  EXPECT_EQ(row(23, 80, 1), "║");
  EXPECT_EQ(row(24, 1, 2), "╚═");
}

}  // namespace
}  // namespace defchart::testing
