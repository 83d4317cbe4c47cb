// Gathering a chart's samples: the study file gives the dates, sizes and
// numbers defective of the samples that count (delete mark "N"), the
// category-amount file their amounts per category.
#include "defchart/charts/sample_loading.h"

#include <algorithm>
#include <vector>

#include "defchart/data/record_files.h"
#include "runtime/format.h"
#include "runtime/runtime.h"

namespace defchart {

namespace {

// Reads the study file in record order, keeps the samples that count, and fills 1-based positions
// of a series; slot 0 stays unused. A second pass over the category-amount file can then replace
// the counts with the amounts of a category or a block. The two passes match by position, so the
// basis functions need the series loaded first and the same first and last record. Each pass
// closes its file before the next one opens.
constexpr long groupSize = 4;

bool counts(const SampleRecord& s) { return s.deleteMark == "N"; }

float value(const std::string& text) { return static_cast<float>(rt::val(text)); }

// The record numbers of the samples that count among first to last, at most `limit`.
std::vector<long> countingRecords(Defchart& st, long first, long last, std::size_t limit) {
  rt::showWhileWorking(st.rt, false);  // the study may be long
  std::vector<long> records;
  // An empty range returns before the file is opened, so there is nothing to close.
  if (first > last) return records;
  openStudyFile(st);
  for (long r = first; r <= last && records.size() < limit; ++r)
    if (counts(readSample(st, r))) records.push_back(r);
  closeStudyHandle(st);
  return records;
}

// Runs each(k, amounts) for the k-th record of `records` (from 1) with its
// category amounts in st.categoryAmounts.
template <class Each>
void forEachAmounts(Defchart& st, const std::vector<long>& records, Each&& each) {
  // Here `each` is never called, so a caller must have set its results beforehand, as
  // applyCategoryBasis does with its zeros.
  if (records.empty() || reservedCategories(st) <= 0) return;
  openCategoryAmountFile(st);
  long k = 0;
  for (long r : records) {
    readCategoryAmounts(st, r);
    // `each` has to use st.categoryAmounts during the call, because the next record is read into
    // the same place.
    each(++k);
  }
  closeStudyHandle(st);
}

float amountOf(const Defchart& st, int c) {
  if (c < 1 || c > 80) return 0;
  return value(st.categoryAmounts[static_cast<std::size_t>(c)]);
}

}  // namespace

void loadSampleSeries(Defchart& st, SampleSeries& series, long first, long last) {
  series = SampleSeries{};
  if (first > last) return;
  openStudyFile(st);
  // The capacity limits samples that count, not records read: a deleted record uses no position.
  for (long r = first; r <= last && series.n < SampleSeries::capacity; ++r) {
    const SampleRecord s = readSample(st, r);
    if (!counts(s)) continue;
    const auto i = static_cast<std::size_t>(++series.n);
    series.date[i] = s.sampleDate;
    series.size[i] = value(s.sampleSize);
    series.count[i] = value(s.defectiveCount);
    series.record[i] = r;
  }
  closeStudyHandle(st);
}

void loadGroupedSeries(Defchart& st, SampleSeries& series, long last) {
  series = SampleSeries{};
  // At most 400 records are read, so k stays within 400 and the group within (400 - 1) / 4 + 1 =
  // 100.
  last = std::min<long>(last, groupSize * SampleSeries::capacity);
  if (last < 1) return;
  openStudyFile(st);
  long k = 0;
  for (long r = 1; r <= last; ++r) {
    const SampleRecord s = readSample(st, r);
    if (!counts(s)) continue;
    ++k;
    // Every later sample that counts overwrites date 2, which leaves the last one there.
    series.date[k == 1 ? 1 : 2] = s.sampleDate;
    // Integer division makes the groups: k = 4 gives 3 / 4 + 1 = 1, k = 5 gives 4 / 4 + 1 = 2.
    const auto g = static_cast<std::size_t>((k - 1) / groupSize + 1);
    series.size[g] = series.size[g] + value(s.sampleSize);
  }
  closeStudyHandle(st);
  series.n = static_cast<int>((last - 1) / groupSize + 1);
}

void applyCategoryBasis(Defchart& st, SampleSeries& series, long first, long last, int c) {
  // The limit series.n keeps k within the positions already loaded.
  const auto records = countingRecords(st, first, last, static_cast<std::size_t>(series.n));
  for (int k = 1; k <= series.n; ++k) series.count[static_cast<std::size_t>(k)] = 0;
  forEachAmounts(st, records, [&](long k) { series.count[static_cast<std::size_t>(k)] = amountOf(st, c); });
}

std::string applyBlockBasis(Defchart& st, SampleSeries& series, long first, long last, const BlockList& block) {
  // The sums are kept apart because applyCategoryBasis overwrites series.count for each category.
  std::array<float, SampleSeries::capacity + 1> sum{};
  std::string blockText;
  for (int j = 1; j <= block.count && j <= BlockList::capacity; ++j) {
    const int c = block.category[static_cast<std::size_t>(j)];
    blockText += rt::str(c);
    applyCategoryBasis(st, series, first, last, c);
    for (int k = 1; k <= series.n; ++k) {
      const auto i = static_cast<std::size_t>(k);
      sum[i] = sum[i] + series.count[i];
    }
  }
  for (int k = 1; k <= series.n; ++k) series.count[static_cast<std::size_t>(k)] = sum[static_cast<std::size_t>(k)];
  return blockText;
}

void gatherCategoryAmounts(Defchart& st, CategoryAmountTable& amounts, long first, long last, bool grouped,
                           int categories) {
  const std::size_t limit = grouped ? groupSize * SampleSeries::capacity : SampleSeries::capacity;
  const auto records = countingRecords(st, first, last, limit);
  categories = std::clamp(categories, 0, 80);
  forEachAmounts(st, records, [&](long k) {
    const int g = static_cast<int>(grouped ? (k - 1) / groupSize + 1 : k);
    // Adds to what the table already holds, so the caller decides whether it starts from zero.
    for (int c = 1; c <= categories; ++c) amounts.at(g, c) = amounts.at(g, c) + amountOf(st, c);
  });
}

}  // namespace defchart
