// The Pareto analysis from the command line: the request the selection
// screen would make, the data gathered and the chart drawn by the screens'
// code.
#include "defchart/cli/pareto_command.h"

#include <CLI/CLI.hpp>
#include <algorithm>

#include "defchart/charts/chart_screen.h"
#include "defchart/charts/pareto_plot.h"
#include "defchart/charts/pareto_report.h"
#include "defchart/charts/sample_loading.h"
#include "defchart/cli/chart_json.h"
#include "defchart/cli/exchange_text.h"
#include "runtime/format.h"
#include "runtime/ui/text.h"

namespace defchart::cli {

namespace {

// The title field: 15 characters, upper-cased as the field editor does.
constexpr std::size_t titleWidth = 15;
// An all-samples analysis reads at most this many sample records.
constexpr double allSamplesLimit = 400;

// The length check comes last, on the stored and upper-cased form, so the 15 counts bytes of that
// form and not of the UTF-8 option. Both refusals are usage errors, raised before a session
// exists.
std::string titleEntry(const std::string& title) {
  const std::optional<std::string> stored = storedText(title);
  if (!stored) throw CLI::ValidationError("--title", "not a text of the record files' character set");
  const std::string entry = rt::ui::upperCased(*stored);
  if (entry.size() > titleWidth) throw CLI::ValidationError("--title", "at most 15 characters");
  return entry;
}

}  // namespace

int runParetoCommand(const ParetoOptions& o) {
  const std::string title = titleEntry(o.title);
  pageSize(o.output);  // a usage error before the data path is taken
  Session s;
  openChartStudy(s, o.source);
  Defchart& st = s.st;
  // Element 0 of categoryNames holds the number of categories as text; the names start at element
  // 1. A text of "12" gives 12, "95" is cut to 80, and one that reads as 0 ends in the Failure
  // below.
  const int categories = static_cast<int>(std::clamp(rt::roundHalfEven(rt::val(st.categoryNames[0])), 0L, 80L));
  if (categories <= 0) throw Failure{"part " + std::to_string(st.currentPart) + " has no categories to analyse"};

  ChartRequest& request = st.chartRequest;
  request = ChartRequest{};
  SampleRange range = chooseRange(s, o.range, "samples");
  request.entry[chartEntry::categoryTitle] = title;
  request.entry[chartEntry::reportType] = std::to_string(o.type);
  request.entry[chartEntry::categories] = st.categoryNames[0];
  request.entry[chartEntry::firstSample] = rt::str(static_cast<double>(range.first));
  request.entry[chartEntry::lastSample] = rt::str(static_cast<double>(range.last));
  request.entry[chartEntry::study] = rt::str(st.currentStudy);
  request.entry[chartEntry::dataTable] = "WITH";
  // Cleared first, so elements above the category count stay empty instead of keeping names from
  // an earlier use.
  st.analysisNames = {};
  for (int c = 1; c <= categories; ++c)
    st.analysisNames[static_cast<std::size_t>(c)] = st.categoryNames[static_cast<std::size_t>(c)];

  st.series = SampleSeries{};
  st.amountTable.clear();
  long first = range.first;
  long last = range.last;
  if (o.allSamples) {
    // With 650 stored samples the entry and `last` become 400; with 120 they become 120. `range`
    // is replaced as well, because the JSON form reports it.
    request.entry[chartEntry::allSamples] = rt::str(std::min(st.sampleCount, allSamplesLimit));
    first = 1;
    last = rt::roundHalfEven(rt::val(request.entry[chartEntry::allSamples]));
    range = {first, last};
    loadGroupedSeries(st, st.series, last);
  } else {
    loadSampleSeries(st, st.series, first, last);
  }
  gatherCategoryAmounts(st, st.amountTable, first, last, o.allSamples, categories);
  const auto n = static_cast<float>(st.series.n);
  const auto rangeStart = static_cast<float>(rt::val(request.entry[chartEntry::firstSample]));
  // The last charted position counts the loaded samples from the first entry: a first sample of 11
  // and 20 loaded samples give 30.
  request.entry[chartEntry::lastChartedSample] = rt::str(rangeStart + n - 1);
  request.entry[chartEntry::samplesCharted] = rt::str(st.series.n);

  rt::DisplayList drawing;
  // The display list is attached before the screen is entered and drawn; the picture form at the
  // end is made from what it holds.
  recordChartDrawing(s, drawing);
  enterChartGraphics(st);
  const ParetoResult r = drawParetoScreen(st, request, st.series, st.amountTable, st.analysisNames);
  // Two ways of not being drawn are told apart: `failed` means empty categories, and every other
  // status except `drawn` is reported as nothing sampled.
  if (r.status == chartStatus::failed) throw Failure{"unable to plot: all categories empty"};
  if (r.status != chartStatus::drawn) throw Failure{"unable to plot: no items sampled"};

  const std::string& format = o.output.format;
  if (format == "json") {
    writeOutput(o.output, paretoJson(s, request, range, o.allSamples, r, st.series, st.analysisNames).dump(2) + "\n");
  } else if (format == "text") {
    // The text form reads the drawn screen back, so it must follow drawParetoScreen. The printed
    // tables are added for a sample range only, not for an all-samples analysis.
    std::string text = screenText(s, 1, 25, 1);
    if (!o.allSamples) {
      printParetoTables(st, request, st.series, st.amountTable, st.analysisNames);
      text += "\n" + takePrintedText(s);
    }
    writeOutput(o.output, text);
  } else {
    writeOutput(o.output, chartPicture(s, o.output, drawing, {}));
  }
  return 0;
}

}  // namespace defchart::cli
