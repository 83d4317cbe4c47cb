// The table of averages on screen, ten factors a page.
#include "doeview/reports/averages_screen.h"

#include <algorithm>

#include "doeview/reports/averages_report.h"
#include "doeview/reports/factor_pages.h"
#include "doeview/reports/report_common.h"
#include "doeview/shell/frame.h"
#include "runtime/format.h"
#include "runtime/screen.h"

namespace doeview {

namespace {

// Draws page `page` and returns the last factor it shows.
int drawAveragesPage(Doeview& st, int page) {
  drawFrame(st, screen::tableOfAverages);
  rt::printAt(st.rt, 5, 5, "##   SOURCE                LEVEL 1     LEVEL 2     LEVEL 3     LEVEL 4");
  rt::printAt(st.rt, 6, 5, "--   --------------------  ----------  ----------  ----------  ----------");
  // Page 2 starts at factor 20 - 9 = 11 and, with 13 factors, ends at 13. With no factors, last is
  // 0, so no row is drawn and 0 is returned.
  const int first = factorsPerPage * page - 9;
  const int last = std::min(factorsPerPage * page, reportFactorCount(st));
  for (int f = first; f <= last; ++f) {
    // The ten factors of a full page fill rows 7 to 16.
    const int row = f - first + 7;
    rt::printAt(st.rt, row, 5, rt::formatUsing("##   &", {f, st.block.factorText(2, f)}));
    const int levels = levelsOf(st, f);
    // Levels 1 to 4 land on columns 32, 44, 56 and 68, under their headings.
    for (int l = 1; l <= levels; ++l)
      rt::printAt(st.rt, row, 12 * l + 20,
                  formattedValue(st.results.levelAverage[static_cast<std::size_t>(f)][static_cast<std::size_t>(l)]));
  }
  return last;
}

}  // namespace

// The lambdas hold st by reference, which works because runFactorPages calls them only before it
// returns.
void runTableOfAverages(Doeview& st) {
  runFactorPages(
      st, reportLocation::tableOfAverages, [&](int page) { return drawAveragesPage(st, page); },
      [&] { printTableOfAverages(st); });
}

}  // namespace doeview
