// New studies for an import, and the check of an existing one.
#include "defchart/cli/study_creation.h"

#include "defchart/data/record_files.h"
#include "runtime/files.h"

namespace defchart::cli {

int createStudy(Session& s) {
  Defchart& st = s.st;
  s.file = partFileName(st);
  countStudies(st);
  // Deleted studies still count, so their numbers are not reused: with 4 entries, one of them
  // deleted, the new study is 5.
  const int study = st.studyCount + 1;
  if (study > lastStudy) {
    closePartFile(st);
    throw Failure{shownName(s.file) + ": No more studies can be added to directory."};
  }
  writeStudyEntry(st, st.studyDirectoryBase + study, {"Y", rt::today(st.rt)});
  closePartFile(st);
  // Set before the file name is built, since studyFileName(st) takes the study from here; s.file
  // then changes so that a failure names the study file.
  st.currentStudy = study;
  s.file = studyFileName(st);
  openStudyFile(st);
  writeStudyComment(st, 1, "");
  writeStudyComment(st, 2, "");
  closeStudyHandle(st);
  return study;
}

void requireStoredStudy(Session& s, int study) {
  Defchart& st = s.st;
  s.file = partFileName(st);
  countStudies(st);
  const bool listed = study >= 1 && study <= st.studyCount;
  // The range test comes first, so no entry outside the directory is read.
  const bool inUse = listed && readStudyEntry(st, st.studyDirectoryBase + study).status == "Y";
  // Closed before the refusals below, which leave by throwing.
  closePartFile(st);
  const std::string name = "part " + std::to_string(st.currentPart) + " study " + std::to_string(study);
  if (!listed) throw Failure{shownName(s.file) + ": no " + name};
  if (!inUse) throw Failure{shownName(s.file) + ": " + name + " is deleted"};
  if (!rt::fileExists(studyFileName(st, st.currentPart, study)))
    throw Failure{shownName(studyFileName(st, st.currentPart, study)) + ": study file missing"};
}

}  // namespace defchart::cli
