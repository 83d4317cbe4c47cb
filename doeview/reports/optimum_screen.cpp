/*
 * Shows st.optimum with the factor table on the left and the predicted response on the right, ten
 * factors a page. The paging and keys come from runFactorPages, which calls back here to draw a
 * page or to print the report.
 */
#include "doeview/reports/optimum_screen.h"

#include <algorithm>

#include "doeview/reports/factor_pages.h"
#include "doeview/reports/optimum_common.h"
#include "doeview/reports/optimum_report.h"
#include "doeview/reports/report_common.h"
#include "doeview/shell/frame.h"
#include "runtime/format.h"
#include "runtime/screen.h"

namespace doeview {

namespace {

// The factor table's longest fixed text, NOT CRITICAL, ends at column 49, so this side can start
// at column 55.
void drawResponseSide(Doeview& st) {
  const OptimalCombination& o = st.optimum;
  rt::printAt(st.rt, 5, 57, "OPTIMAL RESPONSE");
  rt::printAt(st.rt, 6, 57, "----------------");
  rt::printAt(st.rt, 8, 55, "OPTIMAL: " + formattedValue(o.predictedOptimum));
  rt::printAt(st.rt, 10, 55, "USING 95% CONFIDENCE");
  rt::printAt(st.rt, 11, 57, optimumBounds(st, o.lower95, o.upper95));
  rt::printAt(st.rt, 13, 55, "USING 99% CONFIDENCE");
  rt::printAt(st.rt, 14, 57, optimumBounds(st, o.lower99, o.upper99));
  rt::printAt(st.rt, 17, 55, "CRITERIA:");
  rt::printAt(st.rt, 18, 57, criterionName(st.criterion));
}

// Draws page `page` and returns the last factor it shows.
int drawOptimumPage(Doeview& st, int page) {
  drawFrame(st, screen::optimalCombination);
  rt::printAt(st.rt, 5, 3, "##  FACTOR                 LEVEL   SETUP");
  rt::printAt(st.rt, 6, 3, "--  --------------------   -----   ----------");
  // Page 1 covers factors 1 to 10 and page 2 starts at 11; the last page stops at the factor
  // count.
  const int first = factorsPerPage * page - 9;
  const int last = std::min(factorsPerPage * page, reportFactorCount(st));
  for (int f = first; f <= last; ++f) {
    const int row = f - first + 7;
    rt::printAt(st.rt, row, 3, rt::formatUsing("##  &", {f, st.block.factorText(2, f)}));
    rt::printAt(st.rt, row, 32, optimumLevelText(st, f));
    rt::printAt(st.rt, row, 38, optimumSetupText(st, f));
  }
  // Repeated for each page, since it belongs to the whole experiment and not to the factors
  // listed.
  drawResponseSide(st);
  return last;
}

}  // namespace

void runOptimalCombination(Doeview& st) {
  runFactorPages(
      st, reportLocation::optimalCombination, [&](int page) { return drawOptimumPage(st, page); },
      [&] { printOptimalCombination(st); });
}

}  // namespace doeview
