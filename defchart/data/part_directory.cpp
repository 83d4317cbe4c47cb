// The part directory: listing it to retrieve or delete a part, loading,
// checking, saving and deleting the part in memory.
#include "defchart/data/part_directory.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "defchart/data/part_check.h"
#include "defchart/data/record_files.h"
#include "defchart/data/study_directory.h"
#include "defchart/shell/field_editor.h"
#include "defchart/shell/frame.h"
#include "defchart/shell/prompts.h"
#include "defchart/shell/selection_list.h"
#include "runtime/format.h"
#include "runtime/screen.h"

namespace defchart {

namespace {

// Asks before a part is retrieved over unsaved changes or deleted.
bool confirmed(Defchart& st, PartListMode mode) {
  if (mode == PartListMode::Retrieve) {
    if (st.unsavedChanges == 0) return true;
    showUnsavedWarning(st, 20, 2);
    showConfirmPrompt(st, 20, 2);
    return confirmYesNo(st);
  }
  showConfirmPrompt(st, 19, 2);
  writeAt(st, 21, 2, " (All Data Associated With Selected Part Will Be Deleted.)");
  return confirmYesNo(st);
}

}  // namespace

void openPartList(Defchart& st, PartListMode mode) {
  st.page = withSelectionList(st.page);
  openPartDirectory(st);
  long count = directoryEntryCount(st);
  drawFrame(st, screen::partDetail, st.page, st.partInMemory);
  showModeWord(st, mode == PartListMode::Retrieve ? mode::retrieve : mode::deleting);
  writeAt(st, 4, 2, "Item #");
  writeAt(st, 4, 10, "Part No");
  writeAt(st, 4, 34, "Description");
  // Four characters, so that every entry up to 9999 can be chosen.
  long p = runSelectionList(st, count, 17, 4, [&](int row, long k) {
    PartDirectoryEntry e = readDirectoryEntryAt(st, k);
    if (e.status == "D") {
      writeAt(st, row, 10, "Empty");
    } else {
      writeAt(st, row, 10, e.partNumber);
      writeAt(st, row, 34, e.partDescription);
    }
  });
  if (p != 0 && confirmed(st, mode)) {
    if (mode == PartListMode::Retrieve)
      loadPart(st, static_cast<int>(p));
    else
      deletePart(st, static_cast<int>(p));
  }
  closePartDirectory(st);
  st.page = withoutSelectionList(st.page);
}

void loadPart(Defchart& st, int p) {
  const int previous = st.currentPart;
  st.currentPart = p;
  openPartDirectory(st);
  PartDirectoryEntry entry = readDirectoryEntry(st);
  closePartDirectory(st);
  if (entry.status != "D") {
    openPartFile(st);
    if (partRecordCount(st) > mostPartRecords) {
      // Its study directory goes beyond the records that can be read: the
      // part is not taken and memory stays as it was.
      closePartFile(st);
      st.currentPart = previous;
      showPartTooLarge(st);
      return;
    }
  }
  st.partInMemory = 1;
  st.partDetail[partEntry::number] = entry.partNumber;
  st.partDetail[partEntry::description] = entry.partDescription;
  if (entry.status == "D") {
    // The rest of memory stays; the part counts as new until it is saved.
    st.partFromEmptyEntry = 1;
    return;
  }
  st.partFromEmptyEntry = 0;
  loadPartRecords(st);
  countStudies(st);
  // The latest study not deleted becomes current.
  for (int s = st.studyCount; s >= 1; --s) {
    if (readStudyEntry(st, st.studyDirectoryBase + s).status == "Y") {
      loadStudy(st, s);
      return;
    }
  }
  clearStudy(st);
}

void savePart(Defchart& st) {
  st.currentField = 1;
  if (!validatePart(st)) {
    showInvalidPart(st);
    return;
  }
  showModeWord(st, mode::savePart);
  // The whole save happens or none of it: its files are put back if it
  // does not get to the end.
  rt::SaveScope save = openSave(st);
  openPartDirectory(st);
  int previous = st.currentPart;
  if (st.partInMemory == 0 && st.partFromEmptyEntry == 0) {
    // A new part is appended to the directory.
    double n = static_cast<double>(directoryFileLength(st)) / directoryRecordLength + 1;
    st.currentPart = static_cast<int>(rt::roundHalfEven(std::min(n, lastPart + 1.0)));
  }
  if (st.currentPart > lastPart) {
    st.currentPart = previous;
    closePartDirectory(st);
    int kind = fullDirectory::parts;
    showDirectoryFull(st, kind);
    return;
  }
  // A number taken anew starts from an empty part file, whatever an earlier
  // run left under it; the part file is written before the directory entry
  // that points to it.
  if (st.partInMemory == 0) removeDataFile(st, partFileName(st));
  openPartFile(st);
  savePartRecords(st);
  closePartFile(st);
  writeDirectoryEntry(st, {"Y", st.partDetail[partEntry::number], st.partDetail[partEntry::description]});
  if (st.partInMemory == 0) {
    // A new part gets its first study.
    clearStudy(st);
    saveStudy(st);
  }
  commitSave(st, save);
  st.partInMemory = 1;
  st.partFromEmptyEntry = 0;
  st.unsavedChanges = 0;
}

bool partWritable(Defchart& st) {
  if (validatePart(st)) return true;
  showInvalidPart(st);
  return false;
}

void deletePart(Defchart& st, int p) {
  // A damaged part can be deleted too: nothing of it is read but the count
  // that bounds its studies. The entry is marked first, so the delete can
  // go ahead on a disk too full for its journal.
  rt::SaveScope save = openSave(st, rt::SaveKind::FreesSpace);
  openPartDirectory(st);
  if (readDirectoryEntryAt(st, p).status == "D") {
    closePartDirectory(st);
    return;
  }
  st.currentPart = p;
  writeDirectoryEntry(st, {"D", "", ""});
  openPartFile(st);
  PartHeaderRecord header = readPartHeader(st);
  double entries = static_cast<double>(partFileLength(st)) / partRecordLength - 10 -
                   static_cast<double>(header.categoriesReserved) / 2;
  // A header damaged beyond any real count removes no more than the
  // numbers a study can have.
  long studies = rt::roundHalfEven(std::clamp(entries, 0.0, static_cast<double>(lastStudy)));
  closePartFile(st);
  removeDataFile(st, partFileName(st));
  for (int s = 1; s <= static_cast<int>(studies); ++s) {
    removeDataFile(st, studyFileName(st, p, s));
    removeDataFile(st, categoryAmountFileName(st, p, s));
  }
  commitSave(st, save);
  clearPartData(st);
}

}  // namespace defchart
