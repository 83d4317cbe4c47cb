// Every number of the chosen reports as JSON, under the field names of
// docs/ANOVA-JSON.md.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "standins/anova/cli/report_print.h"
#include "standins/anova/cli/session.h"

namespace anova::cli {

// The document for the calculated experiment of `s` (calculateReports):
// the experiment's identity, then "averages", "anova" and "optimum" for the
// reports chosen. Numbers are the calculation's single-precision values,
// written in the fewest digits that read back as the same single-precision
// value; texts are UTF-8.
nlohmann::ordered_json reportJson(const Session& s, const std::string& fileName, const ReportChoice& choice);

}  // namespace anova::cli
