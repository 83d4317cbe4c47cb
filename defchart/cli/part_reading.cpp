// The part directory, a part, its studies and samples, read for the command line.
#include "defchart/cli/part_reading.h"

#include "runtime/files.h"

namespace defchart::cli {

namespace {

std::string partDirectoryName(const Defchart& st) { return dataFileName(st, "PA-LIB"); }

}  // namespace

// Deleted entries stay in the list, so part n is at index n - 1; loadStoredPart depends on that.
// `s.file` is set before the directory is touched, here and in the functions below, to name the
// file in work.
std::vector<PartListEntry> readPartList(Session& s) {
  Defchart& st = s.st;
  std::vector<PartListEntry> parts;
  s.file = partDirectoryName(st);
  if (!rt::fileExists(s.file)) return parts;
  openPartDirectory(st);
  const long count = directoryEntryCount(st);
  for (long n = 1; n <= count && n <= lastPart; ++n)
    parts.push_back({static_cast<int>(n), readDirectoryEntryAt(st, n)});
  closePartDirectory(st);
  return parts;
}

void loadStoredPart(Session& s, int part) {
  Defchart& st = s.st;
  const std::vector<PartListEntry> parts = readPartList(s);
  // The number is checked against the list before it is used as an index. An absent directory
  // gives an empty list, so every part number is then refused here.
  if (part < 1 || part > static_cast<int>(parts.size()))
    throw Failure{shownName(partDirectoryName(st)) + ": no part " + std::to_string(part)};
  if (parts[static_cast<std::size_t>(part - 1)].entry.status != "Y")
    throw Failure{shownName(partDirectoryName(st)) + ": part " + std::to_string(part) + " is deleted"};
  // currentPart has to be set before partFileName, which takes the part from the state. The
  // existence check then comes before openPartFile, as opening would create the file.
  st.currentPart = part;
  s.file = partFileName(st);
  if (!rt::fileExists(s.file)) throw Failure{shownName(s.file) + ": part file missing"};
  const PartDirectoryEntry& entry = parts[static_cast<std::size_t>(part - 1)].entry;
  st.partDetail[partEntry::number] = entry.partNumber;
  st.partDetail[partEntry::description] = entry.partDescription;
  openPartFile(st);
  loadPartRecords(st);
  countStudies(st);
  st.partInMemory = 1;
}

// Works in two passes: it reads the directory entries and closes the part file, then opens each
// study file in turn for its count. It moves currentStudy as it goes and leaves it at the last
// study that has a file, so a caller must select its study again afterwards.
std::vector<StudyListEntry> readStudyList(Session& s) {
  Defchart& st = s.st;
  std::vector<StudyListEntry> studies;
  s.file = partFileName(st);
  countStudies(st);
  // Study n has its entry at record studyDirectoryBase + n: if the base were 10, study 3 would be
  // read from record 13.
  for (int n = 1; n <= st.studyCount && n <= lastStudy; ++n)
    studies.push_back({n, readStudyEntry(st, st.studyDirectoryBase + n), false, 0});
  closePartFile(st);
  for (StudyListEntry& study : studies) {
    s.file = studyFileName(st, st.currentPart, study.study);
    study.hasStudyFile = rt::fileExists(s.file);
    if (!study.hasStudyFile) continue;
    st.currentStudy = study.study;
    openStudyFile(st);
    study.samples = studySampleCount(st);
    closeStudyHandle(st);
  }
  return studies;
}

std::array<std::string, 2> readStoredComments(Session& s, int study) {
  Defchart& st = s.st;
  st.currentStudy = study;
  s.file = studyFileName(st);
  openStudyFile(st);
  std::array<std::string, 2> comments{readStudyComment(st, 1), readStudyComment(st, 2)};
  closeStudyHandle(st);
  return comments;
}

// Keeps the study file and the amount file open together and reads them side by side. One
// StoredSample is reused for all calls, so `each` must copy whatever it wants to keep.
void forEachStoredSample(Session& s, int study, const std::function<void(const StoredSample&)>& each) {
  Defchart& st = s.st;
  st.currentStudy = study;
  const bool categories = reservedCategories(st) > 0;
  const std::string amountFile = categoryAmountFileName(st);
  // Stays 0 when the part has no categories or the amount file is absent, and then no sample has
  // amounts. With 20 samples and 15 amount records, samples 16 to 20 are passed on with hasAmounts
  // false and an empty list.
  long amountRecords = 0;
  if (categories && rt::fileExists(amountFile)) {
    s.file = amountFile;
    openCategoryAmountFile(st, amountHandle);
    amountRecords = st.categoryAmountRecordCount;
  }
  s.file = studyFileName(st);
  openStudyFile(st);
  const long count = studySampleCount(st);
  StoredSample sample;
  for (long k = 1; k <= count; ++k) {
    sample.number = k;
    // Set again on every pass, because reading the amounts below switches the name to the other
    // file.
    s.file = studyFileName(st);
    sample.record = readSample(st, k);
    sample.hasAmounts = k <= amountRecords;
    if (sample.hasAmounts) {
      s.file = amountFile;
      sample.amounts = readCategoryAmountFields(st, k, amountHandle);
    } else {
      sample.amounts.clear();
    }
    each(sample);
  }
  closeStudyHandle(st);
  st.rt.location = 0;
  rt::closeFile(st.rt, amountHandle);
}

}  // namespace defchart::cli
