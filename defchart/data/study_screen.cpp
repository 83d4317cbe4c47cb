// The study detail screen: the two comments of the current study, the study
// list to retrieve a study, and saving, deleting and clearing the study.
#include "defchart/data/study_screen.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "defchart/data/part_directory.h"
#include "defchart/data/record_files.h"
#include "defchart/data/samples_screen.h"
#include "defchart/data/study_directory.h"
#include "defchart/shell/field_editor.h"
#include "defchart/shell/frame.h"
#include "defchart/shell/navigation.h"
#include "defchart/shell/prompts.h"
#include "defchart/shell/selection_list.h"
#include "runtime/format.h"
#include "runtime/screen.h"

namespace defchart {

namespace {

constexpr int commentWidth = 30;

// A part is on disk and may have studies: retrieved or saved, and not taken
// from an empty directory entry since.
bool partOnDisk(const Defchart& st) { return st.partInMemory != 0 && st.partFromEmptyEntry == 0; }

void drawStudyScreen(Defchart& st) {
  drawFrame(st, screen::study, st.page, st.studyInMemory);
  drawPartHeader(st, 16);
  for (int i = 1; i <= 2; ++i) {
    writeAt(st, 3 + i, 2, rt::formatUsing("Comment #:", {i}));
    writeAt(st, 3 + i, 17, padField(st, st.studyComments[static_cast<std::size_t>(i)], commentWidth));
  }
}

// F4: the study list; a confirmed selection becomes the current study.
void openStudyList(Defchart& st) {
  st.page = withSelectionList(st.page);
  countStudies(st);
  drawFrame(st, screen::study, st.page, st.studyInMemory);
  showModeWord(st, mode::retrieve);
  writeAt(st, 4, 2, "Item #");
  writeAt(st, 4, 10, "Start Date");
  long n = runSelectionList(st, st.studyCount, 16, 3, [&](int row, long k) {
    StudyDirectoryEntry e = readStudyEntry(st, st.studyDirectoryBase + static_cast<int>(k));
    writeAt(st, row, 10, e.status == "D" ? std::string("Empty") : e.startDate);
  });
  if (n != 0) {
    showConfirmPrompt(st, 17, 2);
    if (confirmYesNo(st)) {
      loadStudy(st, static_cast<int>(n));
      drawPartHeader(st, 16);
    }
  }
  closeStudyHandle(st);
  closePartFile(st);
  st.page = withoutSelectionList(st.page);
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
  st.edit.exitKeys = KeySet{scan::ctrlLeft, scan::ctrlRight, scan::f4, scan::f5, scan::f6, scan::f7, scan::f9};
  st.edit.inputClass = "C";
  editField(st);
  comment = st.edit.text;
}

}  // namespace

void openStudyScreen(Defchart& st) {
  for (;;) {
    if (!partOnDisk(st)) {
      showNothingInMemory(st, 14, nothing::noPart);
      waitKey(st);
      return;
    }
    st.screenCode = screen::study;
    st.currentField = 1;
    st.currentLine = 1;
    st.fieldCount = 2;
    drawStudyScreen(st);
    // Edit the comments until a command or Esc.
    for (;;) {
      editComment(st);
      const FieldKey move = moveBetweenFields(st, st.edit.key);
      if (move == FieldKey::leave) {
        rt::cls(st.rt);
        return;
      }
      if (move != FieldKey::handled) break;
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
    showNothingInMemory(st, 10, nothing::noStudy);
    waitKey(st);
    return;
  }
  showConfirmPrompt(st, 11, 8);
  writeAt(st, 13, 2, " (All Data Associated With Selected Study Will Be Deleted.)");
  if (!confirmYesNo(st)) return;
  if (!partWritable(st)) return;
  // The entry is marked first, so the delete can go ahead on a disk too
  // full for its journal.
  rt::SaveScope save = openSave(st, rt::SaveKind::FreesSpace);
  countStudies(st);
  // A study already deleted (an "Empty" entry retrieved) has no files; a
  // number beyond the directory has no entry to mark.
  if (st.currentStudy > st.studyCount || readStudyEntry(st, st.studyDirectoryBase + st.currentStudy).status == "D") {
    closePartFile(st);
    return;
  }
  writeStudyEntry(st, st.studyDirectoryBase + st.currentStudy, {"D", ""});
  closePartFile(st);
  closeStudyHandle(st);
  // Both removals succeed whether or not the files exist.
  removeDataFile(st, studyFileName(st));
  removeDataFile(st, categoryAmountFileName(st));
  commitSave(st, save);
  clearStudy(st);
}

}  // namespace defchart
