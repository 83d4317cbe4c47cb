// Waiting for keys, the Y/N confirmation and the notices the screens share.
#include "defchart/shell/prompts.h"

#include <string>
#include <string_view>

#include "runtime/screen.h"
#include "runtime/ui/text.h"

namespace defchart {

namespace {

void writeLineAt(Defchart& st, int row, int column, std::string_view text) {
  rt::locate(st.rt, row, column);
  rt::printLine(st.rt, text);
}

}  // namespace

rt::Key waitKey(Defchart& st) {
  // An extended key keeps its 0; its scan-code character is upper-cased like
  // any letter (Ctrl+Left "s" comes back as "S").
  return rt::ui::upperCased(rt::waitForKey(st.rt));
}

bool confirmYesNo(Defchart& st) {
  for (;;) {
    rt::Key key = waitKey(st);
    if (key == "Y") return true;
    if (key == "N") return false;
  }
}

void showConfirmPrompt(Defchart& st, int row, int column) { writeLineAt(st, row + 1, column, "Confirm  Y(Yes)/N(No)"); }

void showUnsavedWarning(Defchart& st, int row, int column) {
  writeLineAt(st, row, column, "Any Data Not Saved Will Be Lost");
}

void showNothingInMemory(Defchart& st, int column, int kind) {
  rt::locate(st.rt, 17, column);
  switch (kind) {
    case nothing::noPart: rt::print(st.rt, "No Part in Memory. "); break;
    case nothing::noStudyForPart: rt::print(st.rt, "No Study in Memory for Current Part. "); break;
    case nothing::noSamples: rt::print(st.rt, "Part does not have any Samples. "); break;
    case nothing::noStudy:
      rt::locate(st.rt, 13, column);
      rt::print(st.rt, "No Study in Memory.  ");
      break;
    default: break;
  }
  rt::printLine(st.rt, "Any Key to Continue");
}

void showDirectoryFull(Defchart& st, int& kind) {
  blankRows(st, 18, 23, 2, 50);
  writeLineAt(st, 18, 3,
              kind == fullDirectory::parts ? "No more parts can be added to directory."
                                           : "No more studies can be added to directory.");
  writeLineAt(st, 19, 3, "Start new data disk, or sub directory.");
  writeLineAt(st, 20, 3, "<F10> to Continue");
  while (waitKey(st) != rt::keys::f10) {
  }
  kind = 0;
}

namespace {

// A file at the limit of its layout: what is refused at row 19, what to do
// at row 20; waits for F10 and takes the message away.
void showLimitReached(Defchart& st, std::string_view what, std::string_view advice) {
  blankRows(st, 19, 21, 2, 50);
  writeLineAt(st, 19, 3, what);
  writeLineAt(st, 20, 3, advice);
  writeLineAt(st, 21, 3, "<F10> to Continue");
  while (waitKey(st) != rt::keys::f10) {
  }
  blankRows(st, 19, 21, 2, 50);
}

}  // namespace

void showStudyFull(Defchart& st, bool opening) {
  showLimitReached(st, opening ? "Study too large to open." : "No more samples can be added to study.",
                   "Start new study.");
}

void showPartTooLarge(Defchart& st) { showLimitReached(st, "Part too large to open.", "Start new part."); }

void blankRows(Defchart& st, int firstRow, int lastRow, int column, int width) {
  const std::string blanks(static_cast<std::size_t>(width > 0 ? width : 0), ' ');
  for (int row = firstRow; row <= lastRow; ++row) {
    rt::locate(st.rt, row, column);
    rt::print(st.rt, blanks);
  }
}

}  // namespace defchart
