// The ANOVA results screen: the table ten items a page (factors, then the
// interactions), the higher-order, error and total rows after the last
// item, and from the end of the table the optimal combination (F1), the
// pooling screen (F9) and the printed table (F10).
#include "doeview/reports/anova_screen.h"

#include <string>

#include "doeview/analysis/optimum.h"
#include "doeview/reports/anova_report.h"
#include "doeview/reports/anova_rows.h"
#include "doeview/reports/optimum_screen.h"
#include "doeview/reports/pooling_screen.h"
#include "doeview/reports/report_common.h"
#include "doeview/shell/frame.h"
#include "doeview/shell/input.h"
#include "runtime/screen.h"

namespace doeview {

namespace {

constexpr int rowsPerPage = 10;

void drawPageHead(Doeview& st) {
  drawFrame(st, screen::anovaResults);
  rt::printAt(st.rt, 4, 66, "%      %");
  rt::printAt(st.rt, 5, 3, "##  Source                 SS         d.f     MS         F     alpha  Contrib");
  rt::printAt(st.rt, 6, 2, std::string(78, '-'));
}

void drawLegend(Doeview& st) {
  rt::printAt(st.rt, 22, 5, "<PgDn> Show rest of results");
  rt::printAt(st.rt, 22, 40, "<F1> Optimal");
  rt::printAt(st.rt, 23, 5, "<Esc>  Exit");
  rt::printAt(st.rt, 23, 40, "<F9> Pooling");
  rt::printAt(st.rt, 23, 60, "<F10> Hardcopy");
}

void drawRow(Doeview& st, int screenRow, const TableRow& row) {
  for (const PlacedText& piece : row) rt::printAt(st.rt, screenRow, piece.column, piece.text);
}

// At a page break only PgDn (or Esc) goes on.
void waitForNextPage(Doeview& st) {
  for (;;) {
    const rt::Key key = waitKey(st);
    if (key == rt::keys::pgDn || key == rt::keys::esc) return;
  }
}

// The whole table from its first item, waiting at each full page; ends with
// the legend shown under the last page.
void drawTable(Doeview& st) {
  useScreenLabels(st);
  const AnovaItems items = anovaItems(st);
  int used = 0;  // rows of the current page, 1 .. 10
  for (int item = 1; item <= items.pagedItems(); ++item) {
    if (used == rowsPerPage) used = 0;
    if (used == 0) drawPageHead(st);
    ++used;
    drawRow(st, used + 6, itemRow(st, items, item));
    if (used == rowsPerPage) {
      drawLegend(st);
      waitForNextPage(st);
    }
  }
  if (used == 0) drawPageHead(st);
  // The closing rows follow the last item, below a page that has just
  // filled as well (rows 17 to 19).
  int row = used + 7;
  if (items.higherOrder) drawRow(st, row++, itemRow(st, items, items.higherOrderItem));
  drawRow(st, row++, errorRow(st));
  drawRow(st, row, totalRow(st));
  drawLegend(st);
}

void printTable(Doeview& st) {
  rt::cls(st.rt);
  rt::printAt(st.rt, 13, 30, "Please Wait While Printing");
  printAnovaTable(st);
}

}  // namespace

void runAnovaResults(Doeview& st) {
  for (;;) {
    st.rt.location = reportLocation::anovaResults;
    drawTable(st);
    for (bool redraw = false; !redraw;) {
      const rt::Key key = waitKey(st);
      if (key == rt::keys::esc) return;
      if (key == rt::keys::f1) {
        st.optimum = optimalCombination(st.block, st.criterion, st.fTable, st.results);
        runOptimalCombination(st);
        redraw = true;
      } else if (key == rt::keys::f9) {
        if (!runPooling(st)) return;
        redraw = true;
      } else if (key == rt::keys::f10) {
        printTable(st);
        redraw = true;
      }
    }
  }
}

}  // namespace doeview
