// Text, PNG and vector forms of the chart on the graphics screen.
#include "defchart/cli/chart_output.h"

#include <stdexcept>

#include "defchart/cli/output.h"
#include "runtime/cp437.h"
#include "runtime/graphics.h"
#include "runtime/print/plain_text.h"
#include "runtime/screen.h"

namespace defchart::cli {

std::string screenText(const Session& s, int first, int last, int column) {
  std::string text;
  std::string blankRows;
  for (int row = first; row <= last; ++row) {
    std::string line = s.rt.screen.text(row, column);
    line.erase(line.find_last_not_of(' ') + 1);
    if (line.empty()) {
      blankRows += '\n';
      continue;
    }
    text += blankRows + rt::utf8FromCp437(line) + '\n';
    blankRows.clear();
  }
  return text;
}

std::string takePrintedText(Session& s) {
  std::string text = rt::printing::plainText(s.rt.printer.bytes);
  s.rt.printer.bytes.clear();
  return text;
}

void writeOutput(const ChartOutputOptions& options, const std::string& bytes) {
  Output out;
  openOutput(out, options.output);
  out.stream->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  finishOutput(out);
}

void recordChartDrawing(Session&, const ChartOutputOptions&) {}

std::string chartPicture(Session& s, const ChartOutputOptions& options, const std::vector<ChartMark>&) {
  if (options.format == "png") {
    try {
      return rt::encodePng(s.rt.graphics);
    } catch (const std::runtime_error& e) {
      throw Failure{e.what()};
    }
  }
  throw Failure{"the " + options.format + " form is not available"};
}

}  // namespace defchart::cli
