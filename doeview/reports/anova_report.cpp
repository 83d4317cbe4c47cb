/*
 * Prints the whole ANOVA table on one page: banner, experiment header, column titles, item rows,
 * error and total, then a form feed. The rows come from the builders in anova_rows as pieces of
 * text with their columns, and printRow only places them.
 */
#include "doeview/reports/anova_report.h"

#include "doeview/reports/anova_rows.h"
#include "doeview/reports/report_common.h"
#include "runtime/printer.h"

namespace doeview {

namespace {

void printRow(Doeview& st, const TableRow& row) {
  for (const PlacedText& piece : row) lprintAt(st, piece.column, piece.text);
  rt::lprintLine(st.rt);
}

}  // namespace

void printAnovaTable(Doeview& st) {
  rt::Runtime& rt = st.rt;
  rt.location = reportLocation::printAnova;
  printBanner(st, "ANALYSIS OF VARIANCE (ANOVA)");
  rt::lprintLine(rt);
  rt::lprintLine(rt);
  printExperimentHeader(st);
  rt::lprintLine(rt);
  rt::lprintLine(rt);

  lprintRule(st, '=');
  lprintAt(st, 65, "%      %");
  rt::lprintLine(rt);
  rt::lprintLine(rt, "  ##   Source                SS         d.f     MS         F    Alpha  Contrib");
  lprintRule(st, '-');
  usePrintLabels(st);
  const AnovaItems items = anovaItems(st);
  for (int item = 1; item <= items.pagedItems(); ++item) printRow(st, itemRow(st, items, item));
  // The higher-order row is not among the paged items, so it is added after the loop and before
  // the error row.
  if (items.higherOrder) printRow(st, itemRow(st, items, items.higherOrderItem));
  printRow(st, errorRow(st));
  printRow(st, totalRow(st));
  printFormFeed(st);
}

}  // namespace doeview
