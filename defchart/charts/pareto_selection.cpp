// The Pareto selection screen: the category title and the report type, F6
// for all samples of the study, F5 to gather the category amounts and run
// the analysis.
#include "defchart/charts/pareto_selection.h"

#include <algorithm>
#include <string>

#include "defchart/charts/pareto_plot.h"
#include "defchart/charts/sample_loading.h"
#include "defchart/charts/selection_common.h"
#include "defchart/shell/field_editor.h"
#include "defchart/shell/frame.h"
#include "defchart/shell/navigation.h"
#include "defchart/shell/prompts.h"
#include "runtime/format.h"
#include "runtime/graphics.h"

namespace defchart {

namespace {

constexpr int titleField = 1;
constexpr int reportTypeField = 2;
// An all-samples analysis reads at most this many sample records.
constexpr double allSamplesLimit = 400;

bool isReportType(const std::string& text) { return text.size() == 1 && text[0] >= '1' && text[0] <= '4'; }

void drawSelectionScreen(Defchart& st) {
  const std::string& title = requestEntry(st, chartEntry::categoryTitle);
  blankRows(st, 5, 15, 4, 45);
  writeAt(st, 6, 4, "    Category Title: " + padField(st, title, 15));
  writeAt(st, 8, 4, "    Report Type: " + padField(st, requestEntry(st, chartEntry::reportType), 1));
  writeAt(st, 10, 15, rt::formatUsing("1. % of Total &S               ", {title}));
  writeAt(st, 11, 15, "2. % of Total Sampled");
  writeAt(st, 12, 15, rt::formatUsing("3. PPM of Total &S               ", {title}));
  writeAt(st, 13, 15, "4. PPM of Total Sampled");
}

void editSelectionField(Defchart& st) {
  if (st.currentField == titleField) {
    st.edit.row = 6;
    st.edit.column = 24;
    st.edit.maxLength = 15;
    st.edit.inputClass = "C";
  } else {
    drawSelectionScreen(st);
    st.edit.row = 8;
    st.edit.column = 21;
    st.edit.maxLength = 1;
    st.edit.inputClass = "N";
  }
  st.edit.text = requestEntry(st, st.currentField);
  st.edit.exitKeys = KeySet{scan::ctrlLeft, scan::ctrlRight, scan::f5, scan::f6};
  editField(st);
}

// F6: records 1 to the sample count, at most 400.
void chooseAllSamples(Defchart& st) {
  requestEntry(st, chartEntry::allSamples) = rt::str(std::min(st.sampleCount, allSamplesLimit));
  blankRows(st, 4, 4, 4, 50);
  writeAt(st, 4, 4, "Pareto Analysis - Samples  1 to " + requestEntry(st, chartEntry::allSamples));
}

// Gathers the samples and their category amounts, runs the analysis and
// comes back to the text screen; returns the analysis's status.
int runAnalysis(Defchart& st) {
  requestEntry(st, chartEntry::categories) = st.categoryNames[0];
  requestEntry(st, chartEntry::study) = rt::str(st.currentStudy);
  const int categories = static_cast<int>(std::clamp(rt::roundHalfEven(rt::val(st.categoryNames[0])), 0L, 80L));
  st.analysisNames = {};
  for (int c = 1; c <= categories; ++c)
    st.analysisNames[static_cast<std::size_t>(c)] = st.categoryNames[static_cast<std::size_t>(c)];
  writeAt(st, 20, 60, "PLEASE WAIT");

  const bool grouped = rt::val(requestEntry(st, chartEntry::allSamples)) > 0;
  long first = 1;
  long last = 0;
  if (grouped) {
    last = rt::roundHalfEven(rt::val(requestEntry(st, chartEntry::allSamples)));
    loadGroupedSeries(st, st.series, last);
  } else {
    first = rt::roundHalfEven(rt::val(requestEntry(st, chartEntry::firstSample)));
    last = rt::roundHalfEven(rt::val(requestEntry(st, chartEntry::lastSample)));
    loadSampleSeries(st, st.series, first, last);
  }
  gatherCategoryAmounts(st, st.amountTable, first, last, grouped, categories);
  const auto n = static_cast<float>(st.series.n);
  const auto rangeStart = static_cast<float>(rt::val(requestEntry(st, chartEntry::firstSample)));
  requestEntry(st, chartEntry::lastChartedSample) = rt::str(rangeStart + n - 1);
  requestEntry(st, chartEntry::samplesCharted) = rt::str(st.series.n);

  int status = chartStatus::drawn;
  runPareto(st, st.chartRequest, status, st.series, st.amountTable, st.analysisNames);
  requestEntry(st, chartEntry::allSamples).clear();

  returnFromChart(st);
  return status;
}

// The second line of the message of an analysis that could not be drawn.
const char* failureReason(int status) {
  if (status == chartStatus::failed) return "ALL CATEGORIES EMPTY.";
  if (status == chartStatus::badData) return "NO ITEMS SAMPLED.";
  return nullptr;
}

}  // namespace

void runParetoSelectionScreen(Defchart& st) {
  for (;;) {
    st.series = SampleSeries{};
    st.amountTable.clear();
    requestEntry(st, chartEntry::categoryTitle) = "DEFECT";
    requestEntry(st, chartEntry::reportType) = "1";
    st.currentField = titleField;
    st.fieldCount = 2;
    st.screenCode = screen::chartSelection;
    writeAt(st, 19, 2, "<F5> Display Chart");
    writeAt(st, 21, 2, "<F6> All Samples");
    drawEditKeyLegend(st);
    drawSelectionScreen(st);
    writeAt(st, 4, 4,
            "Pareto Analysis - Samples " + requestEntry(st, chartEntry::firstSample) + " to " +
                requestEntry(st, chartEntry::lastSample));

    for (;;) {
      const int field = st.currentField;
      editSelectionField(st);
      const rt::Key key = st.edit.key;
      requestEntry(st, field) = st.edit.text;
      const FieldKey move = moveBetweenFields(st, key);
      if (move == FieldKey::leave) return;
      if (move != FieldKey::command) continue;
      if (key == rt::keys::f6) {
        chooseAllSamples(st);
      } else if (key == rt::keys::f5 && isReportType(requestEntry(st, reportTypeField))) {
        break;
      }
    }

    // The message lies right of the area the screen blanks, so it stays
    // on the screen drawn again.
    const int status = runAnalysis(st);
    if (const char* reason = failureReason(status)) {
      writeAt(st, 6, 55, "UNABLE TO PLOT.");
      writeAt(st, 7, 55, reason);
    }
  }
}

}  // namespace defchart
