// The current study: loading it from the study directory of the part file,
// saving it, and looking at it on disk.
#include "defchart/data/study_directory.h"

#include <string>

#include "defchart/data/part_directory.h"
#include "defchart/data/record_files.h"
#include "defchart/shell/frame.h"
#include "defchart/shell/prompts.h"
#include "runtime/runtime.h"

namespace defchart {

void loadStudy(Defchart& st, int n) {
  StudyDirectoryEntry entry = readStudyEntry(st, st.studyDirectoryBase + n);
  st.currentStudy = n;
  st.studyInMemory = 1;
  st.studyNumberText = std::to_string(n);
  // A deleted study keeps the comments in memory; its files are gone.
  if (entry.status == "D") return;
  openStudyFile(st);
  if (studySampleCount(st) > mostSamples) {
    // More samples than the program can number: the study is not taken.
    closeStudyHandle(st);
    clearStudy(st);
    showStudyFull(st, true);
    return;
  }
  st.studyComments[1] = readStudyComment(st, 1);
  st.studyComments[2] = readStudyComment(st, 2);
}

void saveStudy(Defchart& st) {
  st.currentField = 1;
  if (!partWritable(st)) return;
  showModeWord(st, mode::saveStudy);
  rt::SaveScope save = openSave(st);
  countStudies(st);
  int previous = st.currentStudy;
  if (st.studyInMemory == 0) st.currentStudy = st.studyCount + 1;
  if (st.currentStudy > lastStudy) {
    // Nothing is written and the study stays new: it keeps no number that
    // a later delete could act on.
    st.currentStudy = previous;
    closePartFile(st);
    int kind = fullDirectory::studies;
    showDirectoryFull(st, kind);
    return;
  }
  // A number that is new, or whose study was deleted, starts without
  // samples, whatever files an earlier run left under it.
  const bool fresh =
      st.currentStudy > st.studyCount || readStudyEntry(st, st.studyDirectoryBase + st.currentStudy).status == "D";
  if (fresh) {
    removeDataFile(st, studyFileName(st));
    removeDataFile(st, categoryAmountFileName(st));
  }
  // The study file is there before the directory entry that points to it.
  openStudyFile(st);
  writeStudyComment(st, 1, st.studyComments[1]);
  writeStudyComment(st, 2, st.studyComments[2]);
  closeStudyHandle(st);
  writeStudyEntry(st, st.studyDirectoryBase + st.currentStudy, {"Y", rt::today(st.rt)});
  closePartFile(st);
  commitSave(st, save);
  st.studyInMemory = 1;
  st.studyNumberText = std::to_string(st.currentStudy);
}

bool studyOnDisk(Defchart& st) {
  countStudies(st);
  bool inUse = st.currentStudy >= 1 && st.currentStudy <= st.studyCount &&
               readStudyEntry(st, st.studyDirectoryBase + st.currentStudy).status != "D";
  closePartFile(st);
  return inUse;
}

void countSamples(Defchart& st) {
  openStudyFile(st);
  st.sampleCount = static_cast<double>(studySampleCount(st));
  closeStudyHandle(st);
}

}  // namespace defchart
