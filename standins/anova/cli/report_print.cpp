// Printing the reports into memory, and the text file made of the bytes.
#include "standins/anova/cli/report_print.h"

#include "doeview/reports/anova_report.h"
#include "doeview/reports/averages_report.h"
#include "doeview/reports/optimum_report.h"
#include "runtime/cp437.h"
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

std::string plainText(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c == '\r') {
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      out += '\n';
    } else if (c == '\f') {
      out += "\f\n";
    } else if (c == 18) {
      continue;
    } else if (c >= 0x80) {
      rt::appendUtf8(out, rt::unicodeFromCp437(c));
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace anova::cli
