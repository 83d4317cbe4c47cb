// Prompts and notices shared by the screens.
#pragma once

#include "defchart/state.h"

namespace defchart {

// The next key, upper-cased; waits as long as needed.
rt::Key waitKey(Defchart& st);
// Waits for "Y" or "N" (other keys ignored) and returns true for "Y".
bool confirmYesNo(Defchart& st);
// "Confirm  Y(Yes)/N(No)" at the row below `row`, at `column`.
void showConfirmPrompt(Defchart& st, int row, int column);
void showUnsavedWarning(Defchart& st, int row, int column);
// The kinds of showNothingInMemory.
namespace nothing {
inline constexpr int noPart = 1;
inline constexpr int noStudyForPart = 2;
inline constexpr int noSamples = 3;
inline constexpr int noStudy = 4;  // written at row 13
}  // namespace nothing

// kind 1 no part, 2 no study for part, 3 no samples, 4 no study (row 13).
void showNothingInMemory(Defchart& st, int column, int kind);
// A study that holds all the samples it can: when samples are to be added
// (opening false) or when it is opened and holds more than the program can
// count (opening true). Waits for F10, then takes the message away.
void showStudyFull(Defchart& st, bool opening = false);
// A part file with more records than a record number reaches, when the part
// is retrieved. Waits for F10, then takes the message away.
void showPartTooLarge(Defchart& st);

// The kinds of showDirectoryFull.
namespace fullDirectory {
inline constexpr int parts = 1;
inline constexpr int studies = 2;
}  // namespace fullDirectory

// kind 1 parts, 2 studies; waits for F10 and sets kind to 0.
void showDirectoryFull(Defchart& st, int& kind);
void blankRows(Defchart& st, int firstRow, int lastRow, int column, int width);

}  // namespace defchart
