#include "doeview/reports/plot_report.h"

#include <string>

#include "doeview/reports/report_common.h"
#include "doeview/reports/response_plot.h"
#include "runtime/printer.h"
#include "runtime/screen.h"

namespace doeview {

void printResponsePlots(Doeview& st) {
  rt::Runtime& rt = st.rt;
  rt.location = reportLocation::printPlots;
  printBanner(st, "RESPONSE PLOTS");
  rt::lprintLine(rt);
  printExperimentHeader(st);
  rt::lprintLine(rt);
  printUnitsLine(st);
  rt::lprintLine(rt);
  // The keys and texts of the panel have no place on paper.
  for (int row = 1; row <= 12; ++row) rt::printAt(st.rt, row, 63, std::string(18, ' '));
  rt::printScreen(rt);
  drawPlotPanel(st);
  lprintRule(st, '-');
  printFormFeed(st);
}

}  // namespace doeview
