/*
 * Sends the level averages to the printer as one table without page breaks, under the shared
 * banner, experiment header and units line, and closes with a form feed.
 */
#include "doeview/reports/averages_report.h"

#include "doeview/reports/report_common.h"
#include "runtime/format.h"
#include "runtime/printer.h"

namespace doeview {

void printTableOfAverages(Doeview& st) {
  rt::Runtime& rt = st.rt;
  rt.location = reportLocation::printAverages;
  printBanner(st, "TABLE OF AVERAGES");
  rt::lprintLine(rt);
  rt::lprintLine(rt);
  printExperimentHeader(st);
  rt::lprintLine(rt);
  printUnitsLine(st);
  rt::lprintLine(rt);
  rt::lprintLine(rt);

  lprintRule(st, '=');
  rt::lprintLine(rt, "  ##   SOURCE                LEVEL 1     LEVEL 2     LEVEL 3     LEVEL 4");
  lprintRule(st, '-');
  const int factors = reportFactorCount(st);
  for (int f = 1; f <= factors; ++f) {
    rt::lprintUsing(rt, "  ##   &", {f, st.block.factorText(2, f)});
    const int levels = levelsOf(st, f);
    for (int l = 1; l <= levels; ++l) {
      // Levels 1 to 4 start at printer columns 29, 41, 53 and 65; a factor with no levels prints
      // just its number and name.
      rt::lprintTab(rt, 12 * l + 17);
      rt::lprint(rt, formattedValue(st.results.levelAverage[static_cast<std::size_t>(f)][static_cast<std::size_t>(l)]));
    }
    rt::lprintLine(rt);
  }
  rt::lprintLine(rt);
  lprintRule(st, '-');
  printFormFeed(st);
}

}  // namespace doeview
