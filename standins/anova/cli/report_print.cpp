// Printing the reports into memory, and the text file made of the bytes.
#include "standins/anova/cli/report_print.h"

#include "doeview/reports/anova_report.h"
#include "doeview/reports/averages_report.h"
#include "doeview/reports/optimum_report.h"
#include "runtime/printer.h"

namespace anova::cli {

std::string printReports(Session& s, const ReportChoice& choice) {
  rt::Printer& printer = s.rt.printer;
  printer.setting = rt::PrinterSetting{};  // memory only
  printer.bytes.clear();
  printer.column = 1;
  if (choice.averages) doeview::printTableOfAverages(s.st);
  if (choice.anova) doeview::printAnovaTable(s.st);
  if (choice.optimum) doeview::printOptimalCombination(s.st);
  rt::endPrintJob(s.rt);
  return printer.bytes;
}

}  // namespace anova::cli
