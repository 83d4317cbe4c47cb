// The P-chart's printed data table: the part line, the study comment, the
// table's heading and the samples two to a line. A carriage return (13)
// written here ends the printed line.
#include "defchart/charts/pchart_report.h"

#include <string>

#include "defchart/shell/field_editor.h"
#include "runtime/format.h"
#include "runtime/printer.h"
#include "runtime/runtime.h"

namespace defchart {

namespace {

// Prints the table from top to bottom: part line, optional comment, headings, then the samples. A
// line is built by tabbing to rising columns while it is still open, and a carriage return or a
// line call ends it. The order of the calls is therefore the layout of the page.
constexpr char cr = 13;
constexpr char formFeed = 12;
constexpr char printerControl = 18;

// Without text this only ends the open line, or leaves a blank one.
void lprintCr(Defchart& st, const std::string& text = {}) { rt::lprint(st.rt, text + cr); }

void atColumn(Defchart& st, int column, const std::string& text) {
  rt::lprintTab(st.rt, column);
  rt::lprint(st.rt, text);
}

// The column that centres the title on `centre`.
int centredColumn(int centre, const std::string& title) {
  const float length = static_cast<float>(title.size());
  // An odd length lands on a half, which rounds to the even column: the 9 letters of DEFECTIVE
  // around 33 give 28.5, so 28.
  return static_cast<int>(rt::roundHalfEven(static_cast<double>(static_cast<float>(centre) - length / 2.0f)));
}

}  // namespace

void printPChartTable(Defchart& st, const std::string& title, const SampleSeries& series) {
  rt::Runtime& rt = st.rt;
  const std::string rule(80, '-');

  rt::lprint(rt, "PART NO.: " + st.partDetail[partEntry::number]);
  atColumn(st, 30, "DESCRIPTION: " + st.partDetail[partEntry::description]);
  atColumn(st, 65, rt::today(rt));
  rt::lprintLine(rt);
  lprintCr(st, std::string(1, printerControl));

  // The first comment line alone decides whether both are printed.
  if (!withoutTrailingBlanks(st.studyComments[1]).empty()) {
    rt::lprintLine(rt, "COMMENT: " + st.studyComments[1]);
    // Nine blanks match the width of "COMMENT: ", so the second line starts under the first one's
    // text.
    rt::lprintLine(rt, std::string(9, ' ') + st.studyComments[2]);
  }

  atColumn(st, 36, "DATA TABLE");
  lprintCr(st);
  atColumn(st, 36, "----------");
  lprintCr(st);
  lprintCr(st, rule);

  rt::lprint(rt, "SAMP.");
  atColumn(st, 8, "DATE");
  atColumn(st, 18, "SAMPLE");
  atColumn(st, 30, "NUMBER");
  atColumn(st, 42, "SAMP.");
  atColumn(st, 49, "DATE");
  atColumn(st, 58, "SAMPLE");
  atColumn(st, 70, "NUMBER");
  lprintCr(st);

  atColumn(st, 2, "NO.");
  atColumn(st, 19, "SIZE");
  atColumn(st, centredColumn(33, title), title);
  atColumn(st, 43, "NO.");
  atColumn(st, 59, "SIZE");
  atColumn(st, centredColumn(73, title), title);
  lprintCr(st);
  lprintCr(st);
  lprintCr(st, rule);

  for (int i = 1; i <= series.n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    rt::lprintUsing(rt, "###  \\        \\ ######      ######", {i, series.date[k], series.size[k], series.count[k]});
    // An odd sample leaves the line open for its right-hand neighbour; its 34 columns end well
    // before the tab at 42.
    if (i % 2 == 1) {
      rt::lprintTab(rt, 42);
    } else {
      lprintCr(st);
    }
  }
  // Ends the half-filled line after an odd number of samples; after an even number it adds a blank
  // one.
  lprintCr(st);
  rt::lprint(rt, std::string(1, formFeed));
}

}  // namespace defchart
