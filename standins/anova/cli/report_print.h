// The report program's printed reports of a calculated experiment, printed
// into the memory printer, and their bytes as a plain text file.
#pragma once

#include <string>
#include <string_view>

#include "standins/anova/cli/session.h"

namespace anova::cli {

// Which printed reports, in this order: the table of averages, the ANOVA
// table, the optimal combination.
struct ReportChoice {
  bool averages = false;
  bool anova = false;
  bool optimum = false;
};

// The printer's bytes of the chosen reports, exactly as the report program
// prints them from its screens (F10) for the same results: CR LF line ends,
// a form feed at the end of each report, code page 437 text.
std::string printReports(Session& s, const ReportChoice& choice);

}  // namespace anova::cli
