// The graphics screen of the charts: entering it, the chart routines' error
// handling, text at a cell, the report heading and the chart keys.
#include "defchart/charts/chart_screen.h"

#include <string>

#include "defchart/shell/error_handler.h"
#include "defchart/shell/prompts.h"
#include "runtime/files.h"
#include "runtime/format.h"
#include "runtime/graphics.h"
#include "runtime/screen.h"

namespace defchart {

ChartErrorScope::ChartErrorScope(Defchart& st) : st_(st), saved_(st.rt.handler) {
  rt::installErrorHandler(st.rt, [&st](rt::Runtime&, int number, int location) {
    st.errorNumber = number;
    st.errorLocation = location;
    reportError(st);
    if (st.errorCode == 0) return rt::ErrorAction::Retry;
    // The charts write no files: whatever else the user chose ends the program.
    rt::closeAllFiles(st.rt);
    rt::cls(st.rt);
    throw rt::EndProgram{1};
  });
}

ChartErrorScope::~ChartErrorScope() { st_.rt.handler = saved_; }

void enterChartGraphics(Defchart& st) {
  rt::cls(st.rt);
  rt::closeAllFiles(st.rt);
  st.graphicsActive = 1;
  rt::screenMode(st.rt, st.config.displayType == "C" ? 2 : 3);
}

void lineAt(Defchart& st, int row, int column, std::string_view text) {
  rt::printAt(st.rt, row, column, text);
  rt::newline(st.rt);
}

void writeReportHeading(Defchart& st, int centre, int nextColumn) {
  std::string heading = st.config.reportHeading;
  const auto length = static_cast<long>(heading.size());
  long column = rt::roundHalfEven(static_cast<double>(static_cast<float>(centre - length) / 2.0f));
  if (column < 1) {
    column = 1;
    heading.resize(static_cast<std::size_t>(nextColumn - 1));
  }
  lineAt(st, 1, static_cast<int>(column), heading);
}

bool waitEscOrPrint(Defchart& st) {
  for (;;) {
    const rt::Key key = waitKey(st);
    if (key == rt::keys::esc) return false;
    if (key == "P") return true;
  }
}

}  // namespace defchart
