#include "doeview/reports/optimum_screen.h"

#include <algorithm>

#include "doeview/reports/optimum_common.h"
#include "doeview/reports/optimum_report.h"
#include "doeview/reports/report_common.h"
#include "doeview/shell/frame.h"
#include "runtime/format.h"

namespace doeview {

namespace {

void drawResponseSide(Doeview& st) {
  const OptimalCombination& o = st.optimum;
  textAt(st, 5, 57, "OPTIMAL RESPONSE");
  textAt(st, 6, 57, "----------------");
  textAt(st, 8, 55, "OPTIMAL: " + formattedValue(o.predictedOptimum));
  textAt(st, 10, 55, "USING 95% CONFIDENCE");
  textAt(st, 11, 57, optimumBounds(st, o.lower95, o.upper95));
  textAt(st, 13, 55, "USING 99% CONFIDENCE");
  textAt(st, 14, 57, optimumBounds(st, o.lower99, o.upper99));
  textAt(st, 17, 55, "CRITERIA:");
  textAt(st, 18, 57, criterionName(st.criterion));
}

// Draws page `page` and returns the last factor it shows.
int drawOptimumPage(Doeview& st, int page) {
  drawFrame(st, screen::optimalCombination);
  textAt(st, 5, 3, "##  FACTOR                 LEVEL   SETUP");
  textAt(st, 6, 3, "--  --------------------   -----   ----------");
  const int first = factorsPerPage * page - 9;
  const int last = std::min(factorsPerPage * page, reportFactorCount(st));
  for (int f = first; f <= last; ++f) {
    const int row = f - first + 7;
    textAt(st, row, 3, rt::formatUsing("##  &", {f, st.block.factorText(2, f)}));
    textAt(st, row, 32, optimumLevelText(st, f));
    textAt(st, row, 38, optimumSetupText(st, f));
  }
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
