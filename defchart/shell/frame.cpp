// The frame of every text screen: double-line box, title bar, separator
// rows with the message band between them, legends; and the option menu.
#include "defchart/shell/frame.h"

#include <span>
#include <string>
#include <string_view>

#include "runtime/cp437.h"
#include "runtime/printer.h"
#include "runtime/screen.h"
#include "runtime/ui/frame.h"
#include "runtime/ui/palette.h"

namespace defchart {

namespace {

// "Data Path: " and the path, within the frame: a path too long for the row
// (a deep Linux directory) shows its end after "...", so it neither runs
// over the border nor wraps onto the rows below.
std::string shownDataPath(const std::string& path) {
  // A row starts at column 2, so the 11 characters of the lead end at column 12 and 67 columns
  // remain for the path.
  constexpr std::size_t room = 78 - 11;  // columns 13 to 79
  if (path.size() <= room) return "Data Path: " + path;
  // The three dots count against the room: a path of 70 characters loses its first 6, and the last
  // 64 after the dots fill exactly 67.
  return "Data Path: ..." + path.substr(path.size() - (room - 3));
}

using rt::ui::titleColours;

void setColours(Defchart& st, Colours c) { rt::ui::useColours(st.rt, c); }

// Null for a code without a title here; drawFrame tests for that and then leaves the title bar
// alone.
const char* screenTitle(int screenCode) {
  switch (screenCode) {
    case screen::partDetail: return "PART DETAIL ";
    case screen::study: return "STUDY DETAIL";
    case screen::samples: return "SAMPLES ENTRY/EDIT";
    case screen::reports:
    case screen::chartSelection: return "REPORTS           ";
    default: return nullptr;
  }
}

void drawMenuBody(Defchart& st) {
  struct Line {
    int row;
    const char* left;
    const char* right;
  };
  static constexpr Line lines[] = {
      {5, "Entry/Edit", "Routines for Current Part"},
      {6, "----------", "-------------------------"},
      {7, "<F1> Part Detail", "<F4> File Retrieve"},
      {8, "<F2> Category Names (i.e. Defect Names)", "<F5> File Save"},
      {9, "<F3> Samples ", "<F6> File Delete"},
      {10, nullptr, "<F7> Studies"},
      {11, nullptr, "<F8> Reports"},
      {12, nullptr, "<F9> Clear Memory"},
  };
  // A null left text marks a row with an entry in the right column only.
  for (const Line& l : lines) {
    if (l.left) writeAt(st, l.row, 9, l.left);
    writeAt(st, l.row, 52, l.right);
  }
  writeAt(st, 23, 2, shownDataPath(st.config.dataPath));
}

// The function keys of each entry screen.
void drawKeyLegend(Defchart& st, int screenCode, double existsFlag) {
  struct Legend {
    int screenCode;
    int row, column;
    const char* text;
  };
  // Rows start at 18 for the study screen and at 19 for the others, just below the lower separator
  // that drawFrame places.
  static constexpr Legend legends[] = {
      {screen::study, 18, 2, "<F4> Retrieve Study"},
      {screen::study, 19, 2, "<F5> Save Study    "},
      {screen::study, 20, 2, "<F6> Delete Study  "},
      {screen::study, 21, 2, "<F7> Samples       "},
      {screen::study, 22, 2, "<F9> Clear         "},
      {screen::samples, 19, 2, "<F1> Categories      "},
      {screen::samples, 20, 2, "<F4> Retrieve Samples"},
      {screen::samples, 21, 2, "<F5> Save Samples    "},
      {screen::samples, 22, 2, "<F9> Add Samples     "},
      {screen::categoryAmounts, 19, 2, "<F5> Save Category Amounts"},
      {screen::categoryAmounts, 20, 56, "<PgUp> Prev Categories"},
      {screen::categoryAmounts, 21, 56, "<PgDn> Next Categories"},
      {screen::chartSelection, 19, 2, "<F5> Display Chart"},
  };
  // No break at a match, because a screen has one table row for each of its keys.
  for (const Legend& l : legends)
    if (l.screenCode == screenCode) writeAt(st, l.row, l.column, l.text);
  if (screenCode == screen::samples) {
    writeAt(st, 23, 28, rt::chr(24) + " / " + rt::chr(25) + "       Up/Down Line");
    // The samples paging keys depend on the flag, so they can't stand in the table, whose rows are
    // written unconditionally.
    if (existsFlag == 1) {
      writeAt(st, 20, 56, "<PgUp> Prev 10 Samples");
      writeAt(st, 21, 56, "<PgDn> Next 10 Samples");
    }
  }
}

}  // namespace

void drawFrame(Defchart& st, int screenCode, int page, double existsFlag) {
  // These tests rely on the numeric order of the codes. The menu code passes both this one and the
  // >= test below, so it gets the message band as well as the menu body.
  const bool entryFrame = screenCode <= screen::menu;
  // The study screen lists five keys, so its band sits one row higher: separators at 15 and 17,
  // band at 16, against 16, 18 and 17 elsewhere.
  const int separator = screenCode == screen::study ? 15 : 16;
  // An entry screen has the message band between two more separators.
  const int separators[] = {3, separator, separator + 2};
  const int band[] = {separator + 1};
  // The spans only point into the two local arrays, which must live until the frame is drawn. With
  // a count of 1 only the separator on row 3 is left.
  rt::ui::FrameLayout layout{.separatorRows = std::span(separators, entryFrame ? 3 : 1),
                             .barRows = std::span(band, entryFrame ? 1 : 0),
                             .text = st.normalColours,
                             .lines = st.highlightColours};
  rt::ui::drawFrame(st.rt, layout);
  if (entryFrame && page >= selectionPage) writeAt(st, separator + 1, 3, "Enter Selection:");

  setColours(st, titleColours);
  if (const char* title = screenTitle(screenCode)) {
    // The blanks carry the title colours along the bar. An 18-character title ends at column 61,
    // short of the mode word at column 65.
    writeAt(st, 2, 9, std::string(title) + std::string(35, ' '));
    rt::newline(st.rt);
  }

  if (screenCode >= screen::menu) {
    writeAt(st, 2, 9, "ATTRIBUTE CHARTS/PARETO ANALYSIS          OPTION MENU");
    setColours(st, st.normalColours);
    drawMenuBody(st);
    rt::locate(st.rt, 20, 2);
    return;
  }

  setColours(st, st.normalColours);
  if (screenCode == screen::partDetail || screenCode == screen::study) {
    setColours(st, titleColours);
    if (existsFlag == 0) writeAt(st, 2, 65, "NEW");
    if (existsFlag == 1) writeAt(st, 2, 65, "EDIT");
    setColours(st, st.normalColours);
    // On the study screen drawKeyLegend later covers these two with F6 and F7, whose 19 characters
    // hide the 17 here, so it must run after them.
    writeAt(st, 20, 2, "<PgUp> Prev Page ");
    writeAt(st, 21, 2, "<PgDn> Next Page ");
  }
  writeAt(st, 23, 2, "<Esc>  Exit ");
  // With a selection list up the field and function keys are left out; openStudyList switches the
  // page before it draws and back when done.
  if (page >= selectionPage) return;
  drawEditKeyLegend(st);
  drawKeyLegend(st, screenCode, existsFlag);
}

// Codes 1 to 8 pick a word, padded so that it covers a longer one before it. Other codes outside 9
// and 10 print nothing.
void showModeWord(Defchart& st, int code) {
  static const char* const words[] = {"ADD SAMPLES ", "EDIT        ", "SAVING      ", "INVALID DATA ",
                                      "RETRIEVE    ", "DELETE      ", "SAVE PART   ", "SAVE STUDY  "};
  setColours(st, titleColours);
  rt::locate(st.rt, 2, 65);
  if (code >= 1 && code <= 8) rt::printLine(st.rt, words[code - 1]);
  if (code == 9) rt::printLine(st.rt, rt::today(st.rt));
  if (code == 10) rt::printLine(st.rt, std::string(11, ' '));
  setColours(st, st.normalColours);
}

// The row should be the message band of the screen, 16 for the study screen. Nothing here follows
// later changes: openStudyList calls it again once loadStudy has set a new study number.
void drawPartHeader(Defchart& st, int row) {
  setColours(st, st.highlightColours);
  writeAt(st, row, 2, "PART #: " + st.partDetail[partEntry::number]);
  rt::tab(st.rt, 30);
  rt::print(st.rt, "DESCRIPTION: " + st.partDetail[partEntry::description]);
  rt::tab(st.rt, 60);
  rt::printLine(st.rt, "STUDY #: " + st.studyNumberText);
  setColours(st, st.normalColours);
}

// Takes columns 28 to 49, between the function keys at column 2 and the paging keys at 56.
void drawEditKeyLegend(Defchart& st) {
  rt::locate(st.rt, 20, 28);
  rt::printLine(st.rt, "<Enter>     Next field");
  rt::locate(st.rt, 21, 28);
  // Characters 205 and 16 join into a right arrow; 17 and 205 below make the left one.
  rt::printLine(st.rt, "<Ctrl>+<" + rt::chr(205) + rt::chr(16) + "> Next field");
  rt::locate(st.rt, 22, 28);
  rt::printLine(st.rt, "<Ctrl>+<" + rt::chr(17) + rt::chr(205) + "> Prev field");
}

void printScreen(Defchart& st) { rt::printScreen(st.rt); }

// Prints in whatever colours are set, so callers choose them first and restore them afterwards.
void writeAt(Defchart& st, int row, int column, std::string_view text) {
  rt::locate(st.rt, row, column);
  rt::print(st.rt, text);
}

}  // namespace defchart
