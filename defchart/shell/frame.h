// The frame every text screen is drawn in, and the small screen helpers.
#pragma once

#include <string_view>

#include "defchart/state.h"

namespace defchart {

// The screen codes of drawFrame and Defchart::screenCode.
namespace screen {
inline constexpr int partDetail = 1;  // the part detail and category name pages
inline constexpr int study = 2;
inline constexpr int samples = 3;
inline constexpr int categoryAmounts = 4;
inline constexpr int reports = 5;
inline constexpr int chartSelection = 6;
inline constexpr int menu = 10;  // added to a screen code: the option menu over it
// The code that draws the option menu over the screen of screenCode.
constexpr int withMenu(int screenCode) { return screenCode + menu; }
}  // namespace screen
// Added to Defchart::page while a selection list is shown.
inline constexpr int selectionPage = 10;
// The page while its selection list is shown, and the page again after.
constexpr int withSelectionList(int page) { return page + selectionPage; }
constexpr int withoutSelectionList(int page) { return page - selectionPage; }

// Clears the screen and draws the frame, titles and legends of the screen
// code (10 or more: the option menu). A page of 10 or more draws the
// selection form.
void drawFrame(Defchart& st, int screenCode, int page, double existsFlag);
// The codes of the status words of showModeWord.
namespace mode {
inline constexpr int addSamples = 1;
inline constexpr int edit = 2;
inline constexpr int saving = 3;
inline constexpr int invalidData = 4;
inline constexpr int retrieve = 5;
inline constexpr int deleting = 6;
inline constexpr int savePart = 7;
inline constexpr int saveStudy = 8;
inline constexpr int date = 9;
inline constexpr int blank = 10;
}  // namespace mode

// The status word at row 2, column 65 (1 "ADD SAMPLES " .. 10 blanks).
void showModeWord(Defchart& st, int code);
// Writes text at the row and column, staying on the line.
void writeAt(Defchart& st, int row, int column, std::string_view text);
// The part and study identification line.
void drawPartHeader(Defchart& st, int row);
// The field-navigation legend at rows 20 to 22, column 28.
void drawEditKeyLegend(Defchart& st);
// Hands the whole screen to the printer.
void printScreen(Defchart& st);

}  // namespace defchart
