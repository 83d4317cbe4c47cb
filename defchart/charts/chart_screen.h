// What the two chart routines share on the graphics screen: entering the
// graphics mode of the display type, the chart routines' own error
// handling, text at a cell, the report heading, and waiting for Esc or P.
#pragma once

#include <string_view>

#include "defchart/state.h"
#include "runtime/errors.h"

namespace defchart {

// While alive, run-time errors go to the chart routines' handler: the same
// messages and keys as the program's, F10 carries out the failed step
// again, Esc ends the program (a restart also ends it). The program's
// handler is back when it goes.
class ChartErrorScope {
 public:
  explicit ChartErrorScope(Defchart& st);
  ~ChartErrorScope();
  ChartErrorScope(const ChartErrorScope&) = delete;
  ChartErrorScope& operator=(const ChartErrorScope&) = delete;

 private:
  Defchart& st_;
  rt::ErrorHandler saved_;
};

// Clears the screen, closes all files, sets graphicsActive and selects mode
// 2 for display type "C", mode 3 otherwise.
void enterChartGraphics(Defchart& st);
// Writes text at (row, column) and ends the line.
void lineAt(Defchart& st, int row, int column, std::string_view text);
// The report heading on row 1, centred on `centre` columns (its column is
// round((centre - length) / 2)); one that would start before column 1
// starts there and is cut before `nextColumn`, where the row's next text
// begins.
void writeReportHeading(Defchart& st, int centre, int nextColumn);
// Waits for Esc (false) or P (true); other keys are ignored.
bool waitEscOrPrint(Defchart& st);

}  // namespace defchart
