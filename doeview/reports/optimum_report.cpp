/*
 * Prints the optimal combination held in st.optimum: the shared header and criterion, a table with
 * one line per factor, then the predicted response with its confidence bounds. It calculates
 * nothing itself, so st.optimum must be filled beforehand, as runAnovaResults does before it opens
 * the screen that leads here.
 */
#include "doeview/reports/optimum_report.h"

#include "doeview/reports/optimum_common.h"
#include "doeview/reports/report_common.h"
#include "runtime/format.h"
#include "runtime/printer.h"

namespace doeview {

void printOptimalCombination(Doeview& st) {
  rt::Runtime& rt = st.rt;
  const OptimalCombination& o = st.optimum;
  rt.location = reportLocation::printOptimum;
  printBanner(st, "OPTIMAL COMBINATION");
  rt::lprintLine(rt);
  rt::lprintLine(rt);
  printExperimentHeader(st);
  rt::lprintLine(rt);
  printUnitsLine(st);
  lprintAt(st, 3, "CRITERIA:          " + criterionName(st.criterion));
  rt::lprintLine(rt);
  rt::lprintLine(rt);
  rt::lprintLine(rt);

  lprintRule(st, '=');
  rt::lprintLine(rt, "  ##   FACTOR                LEVEL  SETUP          COMMENT");
  lprintRule(st, '-');
  const int factors = reportFactorCount(st);
  for (int f = 1; f <= factors; ++f) {
    rt::lprintUsing(rt, "  ##   &", {f, st.block.factorText(2, f)});
    lprintAt(st, 32, optimumLevelText(st, f));
    lprintAt(st, 37, optimumSetupText(st, f));
    // The blank for a handwritten comment covers columns 52 to 73, inside the rule that ends at
    // 78.
    lprintAt(st, 52, "______________________");
    rt::lprintLine(rt);
  }
  rt::lprintLine(rt);
  rt::lprintLine(rt);
  rt::lprintLine(rt);
  lprintRule(st, '=');
  lprintAt(st, 3, "OPTIMAL RESPONSE:");
  rt::lprintLine(rt);
  lprintRule(st, '-');
  rt::lprintLine(rt, "  OPTIMAL:                " + formattedValue(o.predictedOptimum));
  // The optimum above prints in either case, but the bounds become dashes when boundsKnown is
  // false.
  rt::lprintLine(rt, "  USING 95% CONFIDENCE:   " + optimumBounds(st, o.lower95, o.upper95));
  rt::lprintLine(rt, "  USING 99% CONFIDENCE:   " + optimumBounds(st, o.lower99, o.upper99));
  printFormFeed(st);
}

}  // namespace doeview
