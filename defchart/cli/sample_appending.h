// Writing imported samples after the stored ones: the sample record in the
// study file and, for a part with categories, the record of the same number
// in the category-amount file, both open at once (the amounts on their own
// handle). Consecutive samples are written in runs of many records at once.
// Within a save scope of the caller's.
#pragma once

#include <string>

#include "defchart/cli/sample_checks.h"
#include "defchart/cli/session.h"

namespace defchart::cli {

struct SampleAppend {
  int study = 0;
  long last = 0;  // number of the last sample stored or waiting
  bool amountsOpen = false;
  // Samples from `runStart` on, not written yet: their records and those of
  // their category amounts (`runAmounts` false: none for this run).
  long runStart = 0;
  long runCount = 0;
  bool runAmounts = false;
  std::string sampleRecords;
  std::string amountRecords;
};

// Opens the study file of `study` of the part in memory; `last` is its count.
void beginAppend(Session& s, SampleAppend& append, int study);
// Writes sample last + 1 (the texts fitted to their fields as the screens
// fit them) and its category amounts.
void appendSample(Session& s, SampleAppend& append, const SampleValues& sample);
// Writes sample `number` and its amounts (`amounts` false: the category-amount
// file gets no record for it).
void writeSampleAt(Session& s, SampleAppend& append, long number, const SampleValues& sample, bool amounts);
// Writes the samples waiting, then closes both files (syncing them).
void endAppend(Session& s, SampleAppend& append);

}  // namespace defchart::cli
