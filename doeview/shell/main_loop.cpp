/*
 * Drives two nested menus, criteria outside and report selection inside, with a calculation
 * between them. The choices travel through the state: the menus set criterion and reportType,
 * recalculate fills the results, and runReport picks the screen.
 */
#include "doeview/shell/main_loop.h"

#include <string>

#include "doeview/analysis/anova_calc.h"
#include "doeview/analysis/significance.h"
#include "doeview/reports/anova_screen.h"
#include "doeview/reports/averages_screen.h"
#include "doeview/reports/response_plot.h"
#include "doeview/shell/f_table_file.h"
#include "doeview/shell/locations.h"
#include "doeview/shell/menus.h"
#include "doeview/shell/messages.h"
#include "runtime/runtime.h"
#include "runtime/screen.h"

namespace doeview {

namespace {

void announce(Doeview& st, const char* text) {
  rt::color(st.rt, normalFg, normalBg);
  rt::cls(st.rt);
  rt::locate(st.rt, 13, 30);
  rt::print(st.rt, text);
  rt::showWhileWorking(st.rt);
}

void runReport(Doeview& st) {
  switch (st.reportType) {
    case 1:
      st.rt.location = locationAverages;
      runTableOfAverages(st);
      break;
    case 2:
      st.rt.location = locationResponsePlots;
      runResponsePlots(st);
      break;
    case 3:
      st.rt.location = locationAnovaResults;
      runAnovaResults(st);
      break;
    default: break;
  }
}

}  // namespace

bool recalculate(Doeview& st) {
  if (st.block.layoutRecalc == 0 && st.block.responseRecalc == 0) return true;
  st.rt.location = locationCalculation;
  announce(st, "Calculating Results");
  // The table is loaded first because runCalculation takes it as input.
  loadFTable(st);
  const std::string problem = runCalculation(st.block, st.criterion, st.fTable, st.results);
  if (!problem.empty()) {
    showProblem(st, problem);
    return false;
  }
  if (fValuesComputable(st.results)) announce(st, "Calculating F values  ");
  // A missing or short F table is only a warning here: it is shown after the calculation, and the
  // reports can still be opened.
  if (!st.fTable.problem.empty()) showProblem(st, st.fTable.problem);
  return true;
}

void runMainLoop(Doeview& st) {
  while (runCriteriaScreen(st)) {
    // A failed calculation goes back to the criteria screen, so no report opens on its results.
    if (!recalculate(st)) continue;
    while (runReportSelection(st)) runReport(st);
  }
}

}  // namespace doeview
