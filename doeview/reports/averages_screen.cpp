// The table of averages on screen, ten factors a page.
#include "doeview/reports/averages_screen.h"

#include <algorithm>

#include "doeview/reports/averages_report.h"
#include "doeview/reports/report_common.h"
#include "doeview/shell/frame.h"
#include "doeview/shell/input.h"
#include "runtime/format.h"

namespace doeview {

namespace {

// Draws page `page` and returns the last factor it shows.
int drawAveragesPage(Doeview& st, int page) {
  drawFrame(st, screen::tableOfAverages);
  textAt(st, 5, 5, "##   SOURCE                LEVEL 1     LEVEL 2     LEVEL 3     LEVEL 4");
  textAt(st, 6, 5, "--   --------------------  ----------  ----------  ----------  ----------");
  const int first = factorsPerPage * page - 9;
  const int last = std::min(factorsPerPage * page, reportFactorCount(st));
  for (int f = first; f <= last; ++f) {
    const int row = f - first + 7;
    textAt(st, row, 5, rt::formatUsing("##   &", {f, st.block.factorText(2, f)}));
    const int levels = levelsOf(st, f);
    for (int l = 1; l <= levels; ++l)
      textAt(st, row, 12 * l + 20,
             formattedValue(st.results.levelAverage[static_cast<std::size_t>(f)][static_cast<std::size_t>(l)]));
  }
  return last;
}

}  // namespace

void runTableOfAverages(Doeview& st) {
  int page = 1;
  for (;;) {
    st.rt.location = reportLocation::tableOfAverages;
    const int last = drawAveragesPage(st, page);
    for (;;) {
      const rt::Key key = waitKey(st);
      if (key == rt::keys::esc) return;
      if (key == rt::keys::pgUp && page > 1) {
        --page;
        break;
      }
      if (key == rt::keys::pgDn && last < reportFactorCount(st)) {
        ++page;
        break;
      }
      if (key == rt::keys::f10) {
        printTableOfAverages(st);
        st.rt.location = reportLocation::tableOfAverages;
      }
    }
  }
}

}  // namespace doeview
