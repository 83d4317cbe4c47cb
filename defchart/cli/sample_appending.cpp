// Samples and their category amounts written by an import.
#include "defchart/cli/sample_appending.h"

#include "defchart/data/record_files.h"
#include "runtime/files.h"

namespace defchart::cli {

void beginAppend(Session& s, SampleAppend& append, int study) {
  Defchart& st = s.st;
  append = SampleAppend{};
  append.study = study;
  st.currentStudy = study;
  s.file = studyFileName(st);
  openStudyFile(st);
  append.last = studySampleCount(st);
}

void writeSampleAt(Session& s, SampleAppend& append, long number, const SampleValues& sample, bool amounts) {
  Defchart& st = s.st;
  st.currentStudy = append.study;
  s.file = studyFileName(st);
  writeSample(st, number, {sample.deleted, sample.date, sample.size, sample.defective});
  if (number > append.last) append.last = number;
  const long reserved = reservedCategories(st);
  if (reserved <= 0 || !amounts) return;
  s.file = categoryAmountFileName(st);
  if (!append.amountsOpen) {
    // Opened at the first sample only: an import of no samples makes no file.
    openCategoryAmountFile(st, amountHandle);
    append.amountsOpen = true;
  }
  for (long c = 1; c <= reserved && c <= 80; ++c) {
    const auto i = static_cast<std::size_t>(c - 1);
    st.categoryAmounts[static_cast<std::size_t>(c)] = i < sample.amounts.size() ? sample.amounts[i] : std::string();
  }
  // Record k belongs to sample k.
  writeCategoryAmounts(st, number, amountHandle);
}

void appendSample(Session& s, SampleAppend& append, const SampleValues& sample) {
  writeSampleAt(s, append, append.last + 1, sample, true);
}

void endAppend(Session& s, SampleAppend& append) {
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
