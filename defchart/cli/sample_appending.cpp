// Samples and their category amounts written by an import.
#include "defchart/cli/sample_appending.h"

#include "defchart/data/record_files.h"
#include "runtime/files.h"

namespace defchart::cli {

// Resets `append` completely, so samples still waiting in it would be lost; endAppend must come
// first. The study file stays open from here until endAppend.
void beginAppend(Session& s, SampleAppend& append, int study) {
  Defchart& st = s.st;
  append = SampleAppend{};
  append.study = study;
  st.currentStudy = study;
  s.file = studyFileName(st);
  openStudyFile(st);
  append.last = studySampleCount(st);
}

namespace {

// Samples in one write at most: 30 + 480 bytes each.
constexpr long runLimit = 1024;

// Selects the study again before the file names are built, since they come from the shared state.
// Does nothing for an empty run, so endAppend can call it unconditionally.
void writeRun(Session& s, SampleAppend& append) {
  if (append.runCount == 0) return;
  Defchart& st = s.st;
  st.currentStudy = append.study;
  s.file = studyFileName(st);
  writeSampleRun(st, append.runStart, append.sampleRecords);
  if (append.runAmounts) {
    s.file = categoryAmountFileName(st);
    if (!append.amountsOpen) {
      // Opened at the first sample only: an import of no samples makes no file.
      openCategoryAmountFile(st, amountHandle);
      append.amountsOpen = true;
    }
    // Record k belongs to sample k.
    writeCategoryAmountRun(st, append.runStart, append.amountRecords, amountHandle);
  }
  append.runCount = 0;
  append.sampleRecords.clear();
  append.amountRecords.clear();
}

}  // namespace

// Puts the sample into the waiting run; it reaches the files when a later sample breaks the run or
// at endAppend.
void writeSampleAt(Session& s, SampleAppend& append, long number, const SampleValues& sample, bool amounts) {
  Defchart& st = s.st;
  amounts = amounts && reservedCategories(st) > 0;
  // A run holds consecutive numbers with the same choice about amounts. With runStart 101 and 3
  // waiting, only 104 continues it; another number, a change of `amounts` or a full run of 1024
  // writes it out first.
  if (append.runCount > 0 &&
      (number != append.runStart + append.runCount || amounts != append.runAmounts || append.runCount >= runLimit))
    writeRun(s, append);
  if (append.runCount == 0) {
    append.runStart = number;
    append.runAmounts = amounts;
  }
  append.sampleRecords += sampleRecordBytes({sample.deleted, sample.date, sample.size, sample.defective});
  if (amounts) {
    const long reserved = reservedCategories(st);
    for (long c = 1; c <= reserved && c <= 80; ++c) {
      const auto i = static_cast<std::size_t>(c - 1);
      // Every reserved category is set, with an empty text where the sample gives none; otherwise
      // the shared array would carry over the previous sample's amount.
      st.categoryAmounts[static_cast<std::size_t>(c)] = i < sample.amounts.size() ? sample.amounts[i] : std::string();
    }
    append.amountRecords += categoryAmountRecordBytes(st);
  }
  ++append.runCount;
  // Rewriting an earlier sample does not lower `last`, so appendSample still continues after the
  // highest number.
  if (number > append.last) append.last = number;
}

void appendSample(Session& s, SampleAppend& append, const SampleValues& sample) {
  writeSampleAt(s, append, append.last + 1, sample, true);
}

// The waiting run is written while the study file is still open, and that write may be the one
// that opens the amount file. Hence amountsOpen is tested only afterwards.
void endAppend(Session& s, SampleAppend& append) {
  writeRun(s, append);
  Defchart& st = s.st;
  s.file = studyFileName(st);
  closeStudyHandle(st);
  if (append.amountsOpen) {
    s.file = categoryAmountFileName(st);
    st.rt.location = 0;
    rt::closeFile(st.rt, amountHandle);
    append.amountsOpen = false;
  }
}

}  // namespace defchart::cli
