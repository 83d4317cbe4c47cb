// The study detail screen: the two comments of the current study, the study
// list to retrieve a study, and saving, deleting and clearing the study.
#include "defchart/data/study_screen.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "defchart/data/record_files.h"
#include "defchart/data/samples_screen.h"
#include "defchart/data/study_directory.h"
#include "defchart/shell/field_editor.h"
#include "defchart/shell/frame.h"
#include "defchart/shell/navigation.h"
#include "defchart/shell/prompts.h"
#include "runtime/format.h"
#include "runtime/screen.h"

namespace defchart {

namespace {

constexpr int studyScreen = 2;
constexpr int commentWidth = 30;
constexpr int entriesPerPage = 10;
constexpr int selectionPage = 10;  // added to the page while the list is shown
constexpr int modeRetrieve = 5;
constexpr int nothingNoPart = 1;
constexpr int nothingNoStudy = 4;

void writeAt(Defchart& st, int row, int column, std::string_view text) {
  rt::locate(st.rt, row, column);
  rt::print(st.rt, text);
}

// A part is on disk and may have studies: retrieved or saved, and not taken
// from an empty directory entry since.
bool partOnDisk(const Defchart& st) { return st.partInMemory != 0 && st.partFromEmptyEntry == 0; }

void drawStudyScreen(Defchart& st) {
  drawFrame(st, studyScreen, st.page, st.studyInMemory);
  drawPartHeader(st, 16);
  for (int i = 1; i <= 2; ++i) {
    writeAt(st, 3 + i, 2, rt::formatUsing("Comment #:", {i}));
    writeAt(st, 3 + i, 17, padField(st, st.studyComments[static_cast<std::size_t>(i)], commentWidth));
  }
}

// Lists the study entries after `position` (at most a page) and returns the
// new position. The part file is open (countStudies).
long listPage(Defchart& st, long position) {
  long shown = std::clamp<long>(st.studyCount - position, 0, entriesPerPage);
  for (long j = 1; j <= shown; ++j) {
    long n = position + j;
    int row = 4 + static_cast<int>(j);
    StudyDirectoryEntry e = readStudyEntry(st, st.studyDirectoryBase + static_cast<int>(n));
    // Nothing of the entry this row showed before ("Empty" is shorter than
    // a date, " 1 " than " 101 ") stays visible.
    blankRows(st, row, row, 2, 75);
    rt::locate(st.rt, row, 2);
    rt::printNumber(st.rt, static_cast<double>(n));
    writeAt(st, row, 10, e.status == "D" ? std::string("Empty") : e.startDate);
  }
  position += shown;
  // A later page leaves no line of the page before it.
  if (position >= 11) blankRows(st, 5 + static_cast<int>(shown), 14, 2, 75);
  return position;
}

// The study number a selection stands for, or 0 when it is not taken.
int selectedStudy(std::string_view text, int count) {
  double v = rt::val(text);
  if (!(v > 0 && v <= static_cast<double>(count))) return 0;
  long n = rt::roundHalfEven(v);
  return n >= 1 ? static_cast<int>(n) : 0;
}

// F4: the study list; a confirmed selection becomes the current study.
void openStudyList(Defchart& st) {
  st.page += selectionPage;
  countStudies(st);
  drawFrame(st, studyScreen, st.page, st.studyInMemory);
  showModeWord(st, modeRetrieve);
  writeAt(st, 4, 2, "Item #");
  writeAt(st, 4, 10, "Start Date");
  long position = 0;
  for (;;) {
    position = listPage(st, position);
    st.edit.row = 16;
    st.edit.column = 20;
    st.edit.text.clear();
    st.edit.maxLength = 3;
    st.edit.exitKeys = "IQ";
    st.edit.inputClass = "C";
    editField(st);
    if (st.edit.key == rt::keys::esc) break;
    if (int n = selectedStudy(st.edit.text, st.studyCount); n != 0) {
      showConfirmPrompt(st, 17, 2);
      if (confirmYesNo(st)) {
        loadStudy(st, n);
        drawPartHeader(st, 16);
      }
      break;
    }
    if (st.edit.key == rt::keys::pgUp)
      position = 0;
    else if (st.edit.key == rt::keys::pgDn && position >= st.studyCount)
      position = 0;
  }
  closeStudyHandle(st);
  closePartFile(st);
  st.page -= selectionPage;
}

// F9: the current study leaves memory after a Y.
void clearStudyAfterConfirm(Defchart& st) {
  writeAt(st, 11, 10, "Current Study Will Be Cleared From Memory.");
  showConfirmPrompt(st, 12, 10);
  if (confirmYesNo(st)) clearStudy(st);
}

// Edits comment currentField into studyComments.
void editComment(Defchart& st) {
  auto& comment = st.studyComments[static_cast<std::size_t>(st.currentField)];
  st.edit.row = 3 + st.currentField;
  st.edit.column = 17;
  st.edit.text = comment;
  st.edit.maxLength = commentWidth;
  st.edit.exitKeys = "st>?@AC";
  st.edit.inputClass = "C";
  editField(st);
  comment = st.edit.text;
}

}  // namespace

void openStudyScreen(Defchart& st) {
  for (;;) {
    if (!partOnDisk(st)) {
      showNothingInMemory(st, 14, nothingNoPart);
      waitKey(st);
      return;
    }
    st.screenCode = studyScreen;
    st.currentField = 1;
    st.currentLine = 1;
    st.fieldCount = 2;
    drawStudyScreen(st);
    // Edit the comments until a command or Esc.
    for (;;) {
      editComment(st);
      const rt::Key& key = st.edit.key;
      if (!rt::isExtended(key)) {
        if (handleEnterOrEsc(st)) {
          rt::cls(st.rt);
          return;
        }
      } else if (key == rt::keys::ctrlRight) {
        nextField(st);
      } else if (key == rt::keys::ctrlLeft) {
        previousField(st);
      } else {
        break;
      }
    }
    const rt::Key key = st.edit.key;
    if (key == rt::keys::f4)
      openStudyList(st);
    else if (key == rt::keys::f5)
      saveStudy(st);
    else if (key == rt::keys::f6)
      deleteStudy(st);
    else if (key == rt::keys::f7)
      openSamplesScreen(st);
    else if (key == rt::keys::f9)
      clearStudyAfterConfirm(st);
  }
}

void deleteStudy(Defchart& st) {
  if (st.currentStudy == 0) {
    showNothingInMemory(st, 10, nothingNoStudy);
    waitKey(st);
    return;
  }
  showConfirmPrompt(st, 11, 8);
  writeAt(st, 13, 2, " (All Data Associated With Selected Study Will Be Deleted.)");
  if (!confirmYesNo(st)) return;
  countStudies(st);
  // A study already deleted (an "Empty" entry retrieved) has no files; a
  // number beyond the directory has no entry to mark.
  if (st.currentStudy > st.studyCount ||
      readStudyEntry(st, st.studyDirectoryBase + st.currentStudy).status == "D") {
    closePartFile(st);
    return;
  }
  writeStudyEntry(st, st.studyDirectoryBase + st.currentStudy, {"D", ""});
  closePartFile(st);
  closeStudyHandle(st);
  // Both removals succeed whether or not the files exist.
  removeDataFile(st, studyFileName(st));
  removeDataFile(st, categoryAmountFileName(st));
  clearStudy(st);
}

}  // namespace defchart
