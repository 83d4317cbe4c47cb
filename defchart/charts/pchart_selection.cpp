// The P-chart selection screen: the analysis basis (all defectives, one
// category or a block of categories), the limit selection and PB', then the
// samples of the range are loaded and the chart is drawn.
#include "defchart/charts/pchart_selection.h"

#include <algorithm>
#include <string>

#include "defchart/charts/pchart_plot.h"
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

constexpr int basisField = 1;
constexpr int limitField = 2;
constexpr int messageRow = 6;
constexpr int messageColumn = 55;
// The basis field and the block fields.
constexpr const char* basisInputClass = "C";

double categoriesUsed(const Defchart& st) { return rt::val(st.categoryNames[0]); }
bool isLimitDigit(const std::string& text) { return text.size() == 1 && text[0] >= '1' && text[0] <= '4'; }

bool validChoices(const Defchart& st) {
  const std::string& basis = st.chartRequest.entry[chartEntry::basis];
  if (!isLimitDigit(st.chartRequest.entry[chartEntry::limitSelection])) return false;
  if (basis == "A" || basis == "B") return true;
  const double v = rt::val(basis);
  return v > 0 && v <= categoriesUsed(st);
}

void blankBasisRow(Defchart& st) { blankRows(st, 6, 6, 50, 30); }

void drawCategoryRow(Defchart& st) {
  writeAt(st, 7, 27, partHasCategories(st) ? "Specific Category - cat. #" : "Part does not contain category data");
}

void drawSelectionScreen(Defchart& st) {
  blankRows(st, 4, 15, 4, 70);
  writeAt(st, 4, 4,
          "P-Chart         - Samples " + requestEntry(st, chartEntry::firstSample) + " to " +
              requestEntry(st, chartEntry::lastSample));
  writeAt(st, 6, 4,
          "    Analysis Based on: All Defectives (A): " + padField(st, requestEntry(st, chartEntry::basis), 2));
  drawCategoryRow(st);
  if (partHasCategories(st)) writeAt(st, 8, 27, "Block of Categories - B");
  writeAt(st, 9, 4, "    Limit Selection: " + padField(st, requestEntry(st, chartEntry::limitSelection), 1));
  writeAt(st, 11, 15, "1. Calculated Limits based on Average Sample Size");
  writeAt(st, 12, 15, "2. Calculated Limits based on Individual Sample Sizes");
  writeAt(st, 13, 15, "3. Specified Limits based on Average Sample Size");
  writeAt(st, 14, 15, "4. Specified Limits based on Individual Sample Sizes");
}

// How a chart run ended.
struct ChartOutcome {
  int status = chartStatus::drawn;
  long badSample = 0;  // badData: the record number of the first bad sample
};

// The second line of the message of a chart that could not be drawn; it
// ends before the frame (25 columns from the message column).
std::string failureReason(const ChartOutcome& outcome) {
  if (outcome.status == chartStatus::failed) return "PB = 0.";
  if (outcome.badSample > 0) return "BAD SAMPLE DATA. #" + std::to_string(outcome.badSample);
  return "BAD SAMPLE DATA.";
}

void showFailure(Defchart& st, const ChartOutcome& outcome) {
  writeAt(st, messageRow, messageColumn, "UNABLE TO PLOT.");
  writeAt(st, messageRow + 1, messageColumn, failureReason(outcome));
}

// Takes the message away again; the category line of row 7 runs under it
// on a part without categories.
void clearFailure(Defchart& st) {
  blankBasisRow(st);
  blankRows(st, messageRow + 1, messageRow + 1, messageColumn, 80 - messageColumn);
  drawCategoryRow(st);
}

void editSelectionField(Defchart& st, bool keepMessage) {
  if (st.currentField == basisField) {
    if (!keepMessage) blankBasisRow(st);
    st.edit.row = 6;
    st.edit.column = 47;
    st.edit.maxLength = 2;
    st.edit.inputClass = basisInputClass;
  } else {
    st.edit.row = 9;
    st.edit.column = 25;
    st.edit.maxLength = 1;
    st.edit.inputClass = "N";
  }
  st.edit.text = requestEntry(st, st.currentField);
  st.edit.exitKeys = KeySet{scan::ctrlLeft, scan::ctrlRight, scan::f5};
  editField(st);
}

// PB' for the specified limits: asked until 0 <= v < 100.
void askSpecifiedFraction(Defchart& st) {
  writeAt(st, 9, 30, "Enter PB'(%): ");
  for (;;) {
    st.edit.row = 9;
    st.edit.column = 44;
    st.edit.text = "";
    st.edit.maxLength = 5;
    st.edit.exitKeys = "";
    st.edit.inputClass = "N";
    editField(st);
    const auto v = static_cast<float>(rt::val(st.edit.text));
    if (v >= 0 && v < 100) break;
  }
  requestEntry(st, chartEntry::specifiedPercent) = st.edit.text;
}

// Loads the range and draws the chart; returns how it ended, drawn when
// there were too few samples to chart.
ChartOutcome drawChart(Defchart& st) {
  requestEntry(st, chartEntry::study) = rt::str(st.currentStudy);
  writeAt(st, 20, 60, "PLEASE WAIT");
  const long first = rt::roundHalfEven(rt::val(requestEntry(st, chartEntry::firstSample)));
  const long last = rt::roundHalfEven(rt::val(requestEntry(st, chartEntry::lastSample)));
  loadSampleSeries(st, st.series, first, last);
  ChartOutcome outcome;
  if (st.series.n > 1) {
    requestEntry(st, chartEntry::samplesCharted) = rt::str(st.series.n);
    const std::string& basis = requestEntry(st, chartEntry::basis);
    std::string& title = requestEntry(st, chartEntry::analysisTitle);
    if (rt::val(basis) > 0) {
      const long c = rt::roundHalfEven(rt::val(basis));
      applyCategoryBasis(st, st.series, first, last, static_cast<int>(c));
      title = withoutTrailingBlanks(st.categoryNames[static_cast<std::size_t>(std::clamp(c, 1L, 80L))]);
    }
    if (basis == "B") title = "(BLOCK)" + applyBlockBasis(st, st.series, first, last, st.blockList);
    runPChart(st, st.chartRequest, outcome.status, st.series, &outcome.badSample);
  }
  returnFromChart(st);
  return outcome;
}

}  // namespace

void runPChartSelectionScreen(Defchart& st) {
  // The last chart while its message is to be shown.
  ChartOutcome message;
  for (;;) {
    requestEntry(st, chartEntry::basis) = "A";
    requestEntry(st, chartEntry::limitSelection) = "1";
    requestEntry(st, chartEntry::specifiedPercent) = "0";
    st.currentField = basisField;
    st.fieldCount = 2;
    st.screenCode = screen::chartSelection;
    writeAt(st, 19, 2, "<F5> Display Chart");
    drawEditKeyLegend(st);
    drawSelectionScreen(st);
    // The message of a chart that could not be drawn is written again over
    // the redrawn screen and stays until the next edit has ended.
    if (message.status != chartStatus::drawn) showFailure(st, message);

    for (;;) {
      if (st.currentField == basisField && !partHasCategories(st)) st.currentField = limitField;
      const int field = st.currentField;
      editSelectionField(st, message.status != chartStatus::drawn);
      const rt::Key key = st.edit.key;
      requestEntry(st, field) = st.edit.text;
      if (message.status != chartStatus::drawn) {
        clearFailure(st);
        message = {};
      }
      if (field == basisField && requestEntry(st, chartEntry::basis) == "B") runBlockEntry(st);
      const FieldKey move = moveBetweenFields(st, key);
      if (move == FieldKey::leave) return;
      if (move == FieldKey::command && key == rt::keys::f5 && validChoices(st)) break;
    }

    if (rt::val(requestEntry(st, chartEntry::limitSelection)) > 2) askSpecifiedFraction(st);
    message = drawChart(st);
  }
}

void runBlockEntry(Defchart& st) {
  BlockList& block = st.blockList;
  block.category.fill(999);
  block.count = 0;
  const double categories = categoriesUsed(st);
  const int positions =
      categories < BlockList::capacity ? static_cast<int>(rt::roundHalfEven(categories)) : BlockList::capacity;
  for (int j = 1; j <= positions;) {
    st.edit.row = 6;
    st.edit.column = 3 * j + 47;
    st.edit.text = "";
    st.edit.maxLength = 2;
    st.edit.exitKeys = "";
    st.edit.inputClass = basisInputClass;
    editField(st);
    const double v = rt::val(st.edit.text);
    // A number above the categories or below 1 is asked again; 0 (also an
    // empty field or text that is no number) ends the block.
    if (v > categories || (v < 1 && v != 0)) continue;
    block.category[static_cast<std::size_t>(j)] = static_cast<int>(rt::roundHalfEven(v));
    if (v == 0) break;
    ++j;
  }
  blankBasisRow(st);
  for (int j = 1; j <= positions; ++j) {
    const int c = block.category[static_cast<std::size_t>(j)];
    if (c == 0) break;
    writeAt(st, 6, 3 * j + 47, rt::formatUsing("##", {c}));
    block.count = j;
  }
}

}  // namespace defchart
