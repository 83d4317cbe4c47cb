// The reports menu: the checks that there is something to chart, the menu
// of the P-chart, the Pareto analysis, the sample range and the data-table
// choice, and the sample range screen.
#include "defchart/charts/chart_menu.h"

#include <string>

#include "defchart/charts/pareto_selection.h"
#include "defchart/charts/pchart_selection.h"
#include "defchart/charts/selection_common.h"
#include "defchart/data/part_check.h"
#include "defchart/data/study_directory.h"
#include "defchart/shell/field_editor.h"
#include "defchart/shell/frame.h"
#include "defchart/shell/prompts.h"
#include "runtime/format.h"

namespace defchart {

namespace {

// The range covers at most this many sample records.
constexpr int rangeSpan = 25;
constexpr float largestRange = 100;
constexpr int firstRangeField = 4;
constexpr int lastRangeField = 5;

// Which "nothing to chart" notice applies, 0 for none. The study's
// directory entry is looked at before its samples are counted: counting
// opens the study file, and would create the file of a study deleted or
// never saved.
int nothingToChart(Defchart& st) {
  // A part taken from an empty directory entry has no part file yet.
  if (st.partInMemory == 0 || st.partFromEmptyEntry != 0) return nothing::noPart;
  if (st.studyInMemory == 0 || !studyOnDisk(st)) return nothing::noStudyForPart;
  countSamples(st);
  if (st.sampleCount == 0) return nothing::noSamples;
  return 0;
}

void drawChartMenu(Defchart& st) {
  st.screenCode = screen::reports;
  drawFrame(st, screen::reports, st.page, 0);
  showModeWord(st, mode::date);
  blankRows(st, 20, 23, 28, 25);
  drawPartHeader(st, 17);
  writeAt(st, 5, 4, "<F1> P-Chart        ");
  writeAt(st, 8, 4, "<F2> Pareto Analysis");
  if (!partHasCategories(st)) writeAt(st, 9, 20, "* Not Available, Part does not contain category data");
  writeAt(st, 11, 4, "<F3> Sample Range");
  writeAt(st, 15, 4, "<F4> Charts WITH/WITHOUT Data Table: " + requestEntry(st, chartEntry::dataTable));
}

// A range is taken when its editing ended on To, To lies within the
// samples, the range holds at most 100 records and starts at a sample
// record (a From below 1 would read the study's comments as samples).
bool rangeAccepted(Defchart& st, int field) {
  const auto from = static_cast<float>(rt::val(requestEntry(st, firstRangeField)));
  const auto to = static_cast<float>(rt::val(requestEntry(st, lastRangeField)));
  if (field != lastRangeField) return false;
  if (from < 1) return false;
  return to <= static_cast<float>(st.sampleCount) && to - from + 1 <= largestRange;
}

}  // namespace

void runChartMenu(Defchart& st) {
  if (int kind = nothingToChart(st); kind != 0) {
    showNothingInMemory(st, 14, kind);
    waitKey(st);
    return;
  }
  if (!validatePart(st)) {
    showInvalidPart(st);
    return;
  }
  setDefaultRange(st);
  requestEntry(st, chartEntry::dataTable) = "WITHOUT";
  for (;;) {
    drawChartMenu(st);
    const rt::Key key = waitKey(st);
    if (key == rt::keys::esc) return;
    if (key == rt::keys::f1) {
      runPChartSelectionScreen(st);
    } else if (key == rt::keys::f2) {
      if (partHasCategories(st)) runParetoSelectionScreen(st);
    } else if (key == rt::keys::f3) {
      runSampleRangeScreen(st);
    } else if (key == rt::keys::f4) {
      std::string& table = requestEntry(st, chartEntry::dataTable);
      table = table == "WITH" ? "WITHOUT" : "WITH";
    }
  }
}

void setDefaultRange(Defchart& st) {
  const double last = st.sampleCount;
  const double first = last - (rangeSpan - 1);
  requestEntry(st, lastRangeField) = rt::str(last);
  requestEntry(st, firstRangeField) = rt::str(first < 1 ? 1 : first);
}

void runSampleRangeScreen(Defchart& st) {
  writeAt(st, 12, 15, "From Sample:   " + withoutLeadingBlanks(requestEntry(st, firstRangeField)));
  writeAt(st, 14, 15, "To Sample:     " + withoutLeadingBlanks(requestEntry(st, lastRangeField)));
  int field = firstRangeField;
  for (;;) {
    st.edit.row = 2 * field + 4;
    st.edit.column = 30;
    st.edit.text = withoutLeadingBlanks(requestEntry(st, field));
    st.edit.maxLength = 4;
    st.edit.exitKeys = "";
    st.edit.inputClass = "N";
    editField(st);
    requestEntry(st, field) = st.edit.text;
    if (st.edit.key == rt::keys::esc) {
      setDefaultRange(st);
      return;
    }
    if (rangeAccepted(st, field)) return;
    field = field == firstRangeField ? lastRangeField : firstRangeField;
  }
}

}  // namespace defchart
