// The study a command-line chart is drawn from, made current as the reports
// menu finds it (part, study, its sample count, the part's check), and the
// sample range chosen with the range screen's rules.
#pragma once

#include <string>

#include "defchart/cli/session.h"

namespace defchart::cli {

struct ChartSource {
  DataPathOptions dataPath;
  int part = 0;
  int study = 0;
  std::string display;  // "C" or "H"; empty: SP.DAT's display type (else "H")
};

// A range of sample records: --from/--to, or --last (0: the screens' last 25).
struct RangeOptions {
  long from = 0;
  long to = 0;
  long last = 0;
};

struct SampleRange {
  long first = 1;
  long last = 0;
};

// Opens the data path, loads the part and makes the study current with its
// comments and sample count; the display type and report heading come from
// SP.DAT when the working directory has one. A Failure when the part or
// study is not there, the study has no samples or the part's data would be
// refused by the reports menu.
void openChartStudy(Session& s, const ChartSource& source);

// The range the options ask for, checked as the range screen checks it:
// From at least 1, To at most the sample count, at most 100 records.
// `what` names the option in a refusal.
SampleRange chooseRange(const Session& s, const RangeOptions& range, const std::string& what);

// "A-B" as a range (a usage error when it is not that form).
RangeOptions parseRangeText(const std::string& text);

}  // namespace defchart::cli
