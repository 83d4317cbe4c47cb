/*
 * Holds the helpers that the reports build on: factor and level counts, value and significance
 * texts, and the printed banner, header and rules. The printed pieces share one frame, from column
 * 3 to column 78. The significance labels are state in st: useScreenLabels or usePrintLabels
 * chooses the set, and significanceLabel then reads whichever was copied last.
 */
#include "doeview/reports/report_common.h"

#include <algorithm>
#include <array>

#include "doeview/analysis/value_template.h"
#include "runtime/format.h"
#include "runtime/printer.h"
#include "runtime/screen.h"

namespace doeview {

namespace {

// Both label sets run from the weakest level to the strictest and share one index: 3 is "5.0" on
// the screen and "5.0%" in print.
const std::array<std::string, 6> screenLabels{"> 25", "25", "10", "5.0", "1.0", "0.1"};
const std::array<std::string, 6> printLabels{"> 25%", "25%", "10%", "5.0%", "1.0%", "0.1%"};
const std::string unknownSignificance = " ---";

// The left star lands in column 3 and the right one in 78. A column of 0 lets the text follow the
// left star directly.
void starLine(Doeview& st, std::string_view inside, int column = 0) {
  rt::lprint(st.rt, "  *");
  if (column > 0) rt::lprintTab(st.rt, column);
  rt::lprint(st.rt, inside);
  rt::lprintTab(st.rt, 78);
  rt::lprintLine(st.rt, "*");
}

// Two label and text pairs share one line, with labels at columns 3 and 40 and texts at 20 and 60.
void headerLine(Doeview& st, const char* leftLabel, int leftText, const char* rightLabel, int rightText) {
  const ExperimentBlock& b = st.block;
  lprintAt(st, 3, leftLabel);
  lprintAt(st, 20, b.header(leftText));
  lprintAt(st, 40, rightLabel);
  lprintAt(st, 60, b.header(rightText));
  rt::lprintLine(st.rt);
}

// The text starts at 26 and not at 20, because the longest label, SPECIAL INSTRUCTIONS:, runs from
// column 3 to 23.
void wideLine(Doeview& st, const char* label, int text) {
  lprintAt(st, 3, label);
  lprintAt(st, 26, st.block.header(text));
  rt::lprintLine(st.rt);
}

}  // namespace

void lineAt(Doeview& st, int row, int column, std::string_view text) {
  rt::printAt(st.rt, row, column, text);
  rt::newline(st.rt);
}

int reportFactorCount(const Doeview& st) {
  const float n = st.block.factorCount;
  // Written as a negated comparison so that a NaN count also gives 0; n < 1 would let it through
  // to the integer conversion.
  if (!(n >= 1)) return 0;
  // The conversion drops any fraction, and the cap keeps factor numbers within the level average
  // table.
  return std::min(static_cast<int>(n), maxAverageFactors);
}

int levelsOf(const Doeview& st, int f) { return factorLevels(st.block, f); }

std::string plainNumber(int n) { return std::to_string(n); }

// The value is used twice: first to pick its template, then as the number formatted through it.
std::string formattedValue(float v) { return rt::formatUsing(valueTemplate(v), {v}); }

std::string criterionName(int criterion) {
  switch (criterion) {
    case 1: return "MAXIMIZE RESPONSE";
    case 2: return "MINIMIZE RESPONSE";
    case 3: return "MINIMIZE VARIABILITY";
    default: return "";
  }
}

// Overwrites the shared labels, so it must run before the rows are built, as drawTable does.
void useScreenLabels(Doeview& st) {
  std::copy(screenLabels.begin(), screenLabels.end(), st.significanceLabels.begin());
}

void usePrintLabels(Doeview& st) { std::copy(printLabels.begin(), printLabels.end(), st.significanceLabels.begin()); }

std::string significanceLabel(const Doeview& st, int index) {
  if (index < 0 || index >= static_cast<int>(st.significanceLabels.size())) return unknownSignificance;
  return st.significanceLabels[static_cast<std::size_t>(index)];
}

// Reads the fixed print set and not st, so the current choice of labels has no effect on it.
std::string printedSignificanceLabel(int index) {
  if (index < 0 || index >= static_cast<int>(printLabels.size())) return unknownSignificance;
  return printLabels[static_cast<std::size_t>(index)];
}

void lprintAt(Doeview& st, int column, std::string_view text) {
  rt::lprintTab(st.rt, column);
  rt::lprint(st.rt, text);
}

// The default 76 characters from column 3 end at column 78, in line with the banner's stars.
void lprintRule(Doeview& st, char c, int count) {
  lprintAt(st, 3, std::string(static_cast<std::size_t>(count), c));
  rt::lprintLine(st.rt);
}

void printBanner(Doeview& st, std::string_view title) {
  lprintRule(st, '*');
  starLine(st, "");
  // The title line is put together here because it holds two texts, the title and the date, where
  // starLine takes one.
  rt::lprint(st.rt, "  *");
  lprintAt(st, 10, title);
  lprintAt(st, 56, "Date: " + rt::today(st.rt));
  lprintAt(st, 78, "*");
  rt::lprintLine(st.rt);
  starLine(st, "      " + st.config.reportTitle);
  starLine(st, "");
  rt::lprintLine(st.rt, "  " + std::string(76, '*'));
}

void printExperimentHeader(Doeview& st) {
  headerLine(st, "EXPERIMENT ID:", headerText::experimentId, "RESPONSE:", headerText::response);
  headerLine(st, "DEPARTMENT:", headerText::department, "UNITS OF MEAS.:", headerText::units);
  headerLine(st, "SET UP BY:", headerText::setUpBy, "SAMPLING METHOD:", headerText::samplingMethod);
  lprintAt(st, 3, "RECORDED BY:");
  lprintAt(st, 20, st.block.header(headerText::recordedBy));
  // The sample count comes from the analysis results, unlike the other entries, which are header
  // texts of the block.
  lprintAt(st, 40, "NO. OF SAMPLES TO TEST: " + rt::numberItem(st.results.analysisReplications));
  rt::lprintLine(st.rt);
  rt::lprintLine(st.rt);
  wideLine(st, "FIXED SETUP:", headerText::fixedSetup);
  wideLine(st, "SPECIAL INSTRUCTIONS:", headerText::specialInstructions);
}

void printUnitsLine(Doeview& st) {
  lprintAt(st, 3, "UNITS OF AVERAGES: " + unitsText(st));
  rt::lprintLine(st.rt);
}

// Sent without a line end, so that no blank line follows the page change.
void printFormFeed(Doeview& st) { rt::lprint(st.rt, std::string(1, formFeed)); }

}  // namespace doeview
