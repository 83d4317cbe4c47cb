// The study of a command-line chart and its sample range.
#include "defchart/cli/chart_study.h"

#include <CLI/CLI.hpp>
#include <algorithm>

#include "defchart/cli/part_reading.h"
#include "defchart/cli/study_creation.h"
#include "defchart/data/part_check.h"
#include "defchart/data/record_files.h"
#include "defchart/shell/startup.h"
#include "runtime/files.h"
#include "runtime/ui/display_type.h"

namespace defchart::cli {

namespace {

// The most records a chart's range may hold, and the screens' default span.
constexpr long largestRange = 100;
// Counted in records, deleted ones included, like the range itself.
constexpr long defaultSpan = 25;

// The command line's display type wins over the configured one, and whatever is not "C" becomes
// "H". The configuration must therefore be read first.
void takeDisplay(Session& s, const ChartSource& source) {
  Defchart& st = s.st;
  const std::string displayType = !source.display.empty() ? source.display : st.config.displayType;
  st.config.displayType = displayType == "C" ? "C" : "H";
  const rt::ui::CellSize cell = st.config.displayType == "C" ? rt::ui::colourCell : rt::ui::monochromeCell;
  st.cellWidth = cell.width;
  st.cellHeight = cell.height;
}

}  // namespace

// The order matters: the configuration comes before the display choice, and the part and study are
// made current before the study file is named and opened. The sample count is taken from that
// file, and chooseRange relies on it later.
void openChartStudy(Session& s, const ChartSource& source) {
  Defchart& st = s.st;
  // The display type and the report heading are SP.DAT's, also when the
  // data path is given on the command line.
  if (!source.dataPath.dataPath.empty() && rt::fileExists(configFileName)) {
    s.file = configFileName;
    readConfig(st);
  }
  openDataPath(s, source.dataPath);
  takeDisplay(s, source);
  loadStoredPart(s, source.part);
  requireStoredStudy(s, source.study);
  st.currentStudy = source.study;
  st.studyInMemory = 1;
  st.studyNumberText = std::to_string(source.study);
  const auto comments = readStoredComments(s, source.study);
  st.studyComments[1] = comments[0];
  st.studyComments[2] = comments[1];
  s.file = studyFileName(st);
  openStudyFile(st);
  st.sampleCount = static_cast<double>(studySampleCount(st));
  closeStudyHandle(st);
  const std::string name = "part " + std::to_string(source.part) + " study " + std::to_string(source.study);
  // Refusing an empty study here means chooseRange works with at least one record.
  if (st.sampleCount == 0) throw Failure{shownName(s.file) + ": " + name + " has no samples"};
  if (!validatePart(st))
    throw Failure{shownName(partFileName(st)) + ": invalid data in the part detail or category names of part " +
                  std::to_string(source.part) + "; correct it on the part screen first"};
}

SampleRange chooseRange(const Session& s, const RangeOptions& range, const std::string& what) {
  const auto count = static_cast<long>(s.st.sampleCount);
  SampleRange r;
  // --last takes precedence over --from and --to.
  if (range.last > 0) {
    r.last = count;
    // With 30 records, --last 10 gives 30 - 10 + 1 = 21 to 30; --last 50 would give -19 and is
    // raised to 1.
    r.first = std::max(1L, count - range.last + 1);
  } else if (range.from > 0 || range.to > 0) {
    r.first = range.from > 0 ? range.from : 1;
    r.last = range.to > 0 ? range.to : count;
  } else {
    r.last = count;
    // 40 records give 16 to 40; 10 records give 1 to 10.
    r.first = std::max(1L, count - defaultSpan + 1);
  }
  const std::string shown = what + " " + std::to_string(r.first) + "-" + std::to_string(r.last);
  if (r.last > count)
    throw Failure{shownName(studyFileName(s.st)) + ": " + shown + ": the study has " + std::to_string(count) +
                  (count == 1 ? " sample record" : " sample records")};
  // Also catches a lone --from past the end: with 40 records, --from 50 becomes 50-40.
  if (r.first > r.last) throw Failure{shown + ": the first sample is after the last"};
  // Both ends count, so 1-100 passes and 1-101 is refused. A large --last is refused here as well,
  // not shortened.
  if (r.last - r.first + 1 > largestRange) throw Failure{shown + ": a chart takes at most 100 sample records"};
  return r;
}

RangeOptions parseRangeText(const std::string& text) {
  const std::size_t dash = text.find('-');
  RangeOptions r;
  try {
    // invalid_argument is a logic_error, as is the out_of_range that stol throws, so the one
    // handler below turns all of them into the same usage error.
    if (dash == std::string::npos || dash == 0 || dash + 1 == text.size()) throw std::invalid_argument(text);
    std::size_t used = 0;
    r.from = std::stol(text.substr(0, dash), &used);
    // stol stops quietly at the first character it can't use: "1x-20" uses 1 character while the
    // dash is at 2, so it is refused.
    if (used != dash) throw std::invalid_argument(text);
    r.to = std::stol(text.substr(dash + 1), &used);
    if (used != text.size() - dash - 1) throw std::invalid_argument(text);
  } catch (const std::logic_error&) {
    throw CLI::ValidationError("--baseline", "\"" + text + "\" is not a range FROM-TO of sample records");
  }
  // A second dash is read as a sign, so "5--3" parses as 5 and -3 and is refused here.
  if (r.from < 1 || r.to < 1) throw CLI::ValidationError("--baseline", "sample records start at 1");
  return r;
}

}  // namespace defchart::cli
