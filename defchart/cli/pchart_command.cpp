// The P-chart from the command line: the request the selection screen would
// make, the samples loaded and the chart drawn by the screens' code.
#include "defchart/cli/pchart_command.h"

#include <CLI/CLI.hpp>
#include <cstdlib>

#include "defchart/charts/chart_screen.h"
#include "defchart/charts/pchart_calc.h"
#include "defchart/charts/pchart_plot.h"
#include "defchart/charts/pchart_report.h"
#include "defchart/charts/sample_loading.h"
#include "defchart/cli/chart_json.h"
#include "defchart/cli/run_signals.h"
#include "defchart/data/record_files.h"
#include "defchart/shell/field_editor.h"
#include "runtime/format.h"

namespace defchart::cli {

namespace {

// The parsed --basis. `categories` is empty for "all", holds one number for "category" and the
// listed numbers for "block"; `entry` is "A", "B" or the category number as text.
struct Basis {
  std::string entry = "A";  // request entry 1
  std::string kind = "all";
  std::vector<int> categories;
};

// The whole text must be used up by strtol, so "3x" is a usage error. The empty text needs its own
// test, since strtol stops at its terminator and would look finished. A well-formed number outside
// 1 to categoriesUsed is a Failure instead, because it depends on the part; a number too large for
// long is clamped by strtol and ends there too.
int categoryNumber(const std::string& text, int categoriesUsed) {
  char* end = nullptr;
  const long c = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0') throw CLI::ValidationError("--basis", "\"" + text + "\" is not a category number");
  if (c < 1 || c > categoriesUsed)
    throw Failure{"--basis: category " + text + ": the part has " + std::to_string(categoriesUsed) +
                  (categoriesUsed == 1 ? " category" : " categories")};
  return static_cast<int>(c);
}

// "all" returns before the category count is looked at, so a part without categories can still be
// charted on that basis.
Basis readBasis(const std::string& text, const Defchart& st) {
  Basis b;
  if (text == "all") return b;
  const auto used = static_cast<int>(rt::val(st.categoryNames[0]));
  if (used <= 0) throw Failure{"--basis " + text + ": the part has no categories"};
  if (text.rfind("block:", 0) == 0) {
    b.entry = "B";
    b.kind = "block";
    std::string list = text.substr(6);
    // The loop runs while start <= size so that an empty last item is seen: "2," yields "2" and
    // then "", which categoryNumber refuses, as it does for a bare "block:". For "2,5" the items
    // end at 1 and 3, and start = 4 stops the loop.
    for (std::size_t start = 0; start <= list.size();) {
      const std::size_t comma = std::min(list.find(',', start), list.size());
      b.categories.push_back(categoryNumber(list.substr(start, comma - start), used));
      start = comma + 1;
    }
    // Keeps the list within what BlockList can hold; blockOf fills its array without a check of
    // its own. Repeated numbers count each time.
    if (b.categories.size() > BlockList::capacity)
      throw CLI::ValidationError("--basis", "a block holds at most 10 categories");
    return b;
  }
  b.kind = "category";
  b.categories.push_back(categoryNumber(text, used));
  // Written from the parsed number and not from the option's text, so "007" becomes "7".
  b.entry = std::to_string(b.categories.front());
  return b;
}

// Unused slots keep the filler 999. The count is raised before each store, so with a count that
// starts at 0, categories 2 and 5 go to slots 1 and 2 and the count ends at 2.
BlockList blockOf(const Basis& b) {
  BlockList block;
  block.category.fill(999);
  for (int c : b.categories) block.category[static_cast<std::size_t>(++block.count)] = c;
  return block;
}

// The samples of the range with the basis applied, as the selection screen
// loads them; sets the request's N and title entries.
void loadSeries(Defchart& st, ChartRequest& request, SampleSeries& series, const SampleRange& range,
                const Basis& basis) {
  // The plain series is loaded first, and the category or block basis is then applied to it over
  // the same range. With basis "all" the title entry is left as it was.
  loadSampleSeries(st, series, range.first, range.last);
  if (series.n <= 1)
    throw Failure{"samples " + std::to_string(range.first) + "-" + std::to_string(range.last) +
                  ": fewer than two samples that count (not deleted); nothing to chart"};
  request.entry[chartEntry::samplesCharted] = rt::str(series.n);
  std::string& title = request.entry[chartEntry::analysisTitle];
  if (basis.kind == "category") {
    const int c = basis.categories.front();
    applyCategoryBasis(st, series, range.first, range.last, c);
    title = withoutTrailingBlanks(st.categoryNames[static_cast<std::size_t>(c)]);
  } else if (basis.kind == "block") {
    title = "(BLOCK)" + applyBlockBasis(st, series, range.first, range.last, blockOf(basis));
  }
}

// To be called only when the status is not `drawn`: whatever is not `failed` is taken as a bad
// sample. badSample is a position in the series, and record[] turns it into the stored record
// number that the user knows.
std::string failureOf(const PChartStats& stats, const SampleSeries& samples) {
  if (stats.status == chartStatus::failed) return "unable to plot: PB = 0";
  return "unable to plot: bad sample data in record " +
         std::to_string(samples.record[static_cast<std::size_t>(stats.badSample)]) +
         " (a size of 0 or below, a negative count or a count above the size)";
}

// Settles which options go together before a session is opened: --baseline excludes --pb-spec,
// selections 1 and 2 refuse it, and 3 and 4 require it unless a baseline supplies the value.
void checkSpecified(const PChartOptions& o) {
  if (!o.baseline.empty()) {
    if (!o.pbSpec.empty()) throw CLI::ValidationError("--pb-spec", "--baseline gives PB'");
    return;
  }
  if (o.limits <= 2) {
    if (!o.pbSpec.empty()) throw CLI::ValidationError("--pb-spec", "only limit selections 3 and 4 take PB'");
    return;
  }
  if (o.pbSpec.empty()) throw CLI::RequiredError("--pb-spec (limit selections 3 and 4 are at a specified PB')");
  char* end = nullptr;
  const double v = std::strtod(o.pbSpec.c_str(), &end);
  // Written as a negated range test so that NaN, which strtod accepts as a text, is refused too;
  // every comparison with NaN is false.
  if (*end != '\0' || !(v >= 0 && v < 100))
    throw CLI::ValidationError("--pb-spec", "\"" + o.pbSpec + "\" is not a percentage from 0 to below 100");
}

}  // namespace

int runPChartCommand(const PChartOptions& o) {
  checkSpecified(o);
  pageSize(o.output);  // a usage error before the data path is taken
  Session s;
  openChartStudy(s, o.source);
  Defchart& st = s.st;
  const Basis basis = readBasis(o.basis, st);
  PChartAsked asked;
  asked.range = chooseRange(s, o.range, "samples");
  asked.basis = basis.kind;
  asked.categories = basis.categories;

  ChartRequest& request = st.chartRequest;
  request = ChartRequest{};
  request.entry[chartEntry::basis] = basis.entry;
  request.entry[chartEntry::limitSelection] = std::to_string(o.limits);
  request.entry[chartEntry::specifiedPercent] = o.pbSpec.empty() ? "0" : o.pbSpec;
  request.entry[chartEntry::firstSample] = rt::str(static_cast<double>(asked.range.first));
  request.entry[chartEntry::lastSample] = rt::str(static_cast<double>(asked.range.last));
  request.entry[chartEntry::study] = rt::str(st.currentStudy);
  request.entry[chartEntry::dataTable] = "WITH";

  float specified = 0;
  if (!o.baseline.empty()) {
    // Phase I / phase II: PB of the baseline samples becomes PB' of the
    // specified limits the chart's range is drawn against.
    asked.baseline = true;
    asked.baselineRange = chooseRange(s, parseRangeText(o.baseline), "baseline");
    // A copy, because loadSeries writes the sample count and title into the request it is given;
    // the baseline's values must not land in the chart's own request.
    ChartRequest baseRequest = request;
    SampleSeries base;
    loadSeries(st, baseRequest, base, asked.baselineRange, basis);
    const PChartStats baseStats = computePChartStats(base, 1, 0);
    if (baseStats.status != chartStatus::drawn) throw Failure{"baseline: " + failureOf(baseStats, base)};
    asked.baselineSamples = base.n;
    asked.baselinePb = baseStats.pb;
    // The statistics hold PB as a fraction and the entry is a percentage: 0.052 becomes 5.2.
    specified = baseStats.pb * 100.0f;
    // Selections 1 and 2 are turned into their specified-PB' counterparts 3 and 4; a selection
    // that is already 3 or 4 stays as it is.
    request.entry[chartEntry::limitSelection] = o.limits == 2 || o.limits == 4 ? "4" : "3";
    request.entry[chartEntry::specifiedPercent] = rt::str(specified);
  }
  loadSeries(st, request, st.series, asked.range, basis);

  rt::DisplayList drawing;
  recordChartDrawing(s, drawing);
  enterChartGraphics(st);
  SampleSeries samples;
  // `samples` is filled by the drawing, and the signals, table and JSON below use it instead of
  // st.series. With a baseline the float itself is passed beside its text in the request; without
  // one the pointer is null.
  const PChartStats stats = drawPChartScreen(st, request, st.series, samples, asked.baseline ? &specified : nullptr);
  if (stats.status != chartStatus::drawn) throw Failure{failureOf(stats, samples)};
  const ChartSignals signals = findChartSignals(o.signals, stats, samples);

  const std::string& format = o.output.format;
  if (format == "json") {
    writeOutput(o.output, pchartJson(s, request, asked, stats, samples, signals).dump(2) + "\n");
  } else if (format == "text") {
    std::string text = screenText(s, 1, 1, 1) + screenText(s, 2, 22, 48);
    printPChartTable(st, request.entry[chartEntry::analysisTitle], samples);
    text += "\n" + takePrintedText(s);
    if (signals.asked) text += "\n" + signalsText(signals);
    writeOutput(o.output, text);
  } else {
    std::vector<ChartMark> marks;
    // Marks are added per signal, so a sample that belongs to two signals is marked twice at the
    // same pixel. Only the picture formats carry marks.
    for (const RunSignal& signal : signals.found)
      for (int i : signal.samples) {
        const ChartPoint p = pchartPointPixel(st, stats, samples.n, i);
        marks.push_back({p.x, p.y});
      }
    writeOutput(o.output, chartPicture(s, o.output, drawing, marks));
  }
  // Decided after the output is written, so the chart is there even when the status reports a
  // signal.
  return o.failOnSignal && !signals.found.empty() ? exitSignalFound : 0;
}

}  // namespace defchart::cli
