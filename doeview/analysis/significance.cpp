/*
 * Turns the sums of squares of items and error into F values, pure sums of squares and
 * percentages, and rebuilds the error when items are pooled. Mean squares, degrees of freedom and
 * the unpooled error must be in the results first. applyPooling replaces the error and then runs
 * computeFValues, whose pure sums the contribution functions read.
 */
#include "doeview/analysis/significance.h"

#include <cstddef>

namespace doeview {

namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

}  // namespace

bool fValuesComputable(const AnalysisResults& results) { return results.errorDF != 0 && results.errorMS != 0; }

void computeFValues(const ExperimentBlock&, const FTable& table, AnalysisResults& r) {
  if (!fValuesComputable(r)) return;
  r.errorPureSS = r.errorSS;
  // The items are the factors, then (with interactions) the pairs and the
  // higher-order row: exactly items 1 .. itemCount.
  for (int i = 1; i <= r.itemCount && i < itemSlots; ++i) {
    const std::size_t k = at(i);
    r.itemF[k] = r.itemMS[k] / r.errorMS;
    r.itemSignificance[k] = static_cast<std::int16_t>(significanceIndex(table, r.itemF[k], r.itemDF[k], r.errorDF));
    const float m = r.itemDF[k] * r.errorMS;
    // What an item loses goes to the error, so the total is kept: itemSS 10 with 2 degrees of
    // freedom and errorMS 1.5 leaves the item 7 and gives the error 3.
    if (r.itemSS[k] > m) {
      r.itemPureSS[k] = r.itemSS[k] - m;
      r.errorPureSS += m;
    } else {
      r.itemPureSS[k] = 0;
      r.errorPureSS += r.itemSS[k];
    }
  }
}

void applyPooling(const ExperimentBlock& block, const FTable& table, AnalysisResults& r) {
  // Starting from the unpooled error keeps a second call with other flags from adding earlier
  // pooled items again.
  r.errorSS = r.unpooledError.ss;
  r.errorDF = r.unpooledError.df;
  r.errorMS = r.unpooledError.ms;
  r.pooledFlag = 1;
  for (int i = 1; i <= r.itemCount && i < itemSlots; ++i) {
    if (at(i) > r.poolFlags.size() || r.poolFlags[at(i - 1)] == '0') continue;
    r.errorSS += r.itemSS[at(i)];
    r.errorDF += r.itemDF[at(i)];
  }
  if (r.errorDF != 0) {
    r.errorMS = r.errorSS / r.errorDF;
  } else {
    r.errorSS = 0;
    r.errorMS = 0;
  }
  computeFValues(block, table, r);
}

float itemContribution(const AnalysisResults& r, int item) {
  if (item < 0 || item >= itemSlots || r.totalSS == 0) return 0;
  return r.itemPureSS[at(item)] * 100 / r.totalSS;
}

float errorContribution(const AnalysisResults& r) {
  if (r.totalSS == 0) return 0;
  return r.errorPureSS * 100 / r.totalSS;
}

bool itemPooled(const AnalysisResults& r, int item) {
  return r.pooledFlag == 1 && item >= 1 && at(item) <= r.poolFlags.size() && r.poolFlags[at(item - 1)] == '1';
}

}  // namespace doeview
