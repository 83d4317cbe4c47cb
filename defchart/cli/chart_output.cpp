// Text, PNG and vector forms of the chart on the graphics screen.
#include "defchart/cli/chart_output.h"

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <stdexcept>

#include "runtime/cp437.h"
#include "runtime/graphics.h"
#include "runtime/output_file.h"
#include "runtime/print/plain_text.h"
#include "runtime/screen.h"
#include "runtime/ui/text.h"

namespace defchart::cli {

// Produces a chart's output as text, PNG, SVG or PDF bytes and writes them out. For the vector
// forms recordChartDrawing must come before the chart is drawn and chartPicture after it, since
// the display list is filled through a pointer in the graphics state. Problems in encoding or
// writing become a Failure, a bad page size a usage error.
std::string screenText(const Session& s, int first, int last, int column) {
  std::string text;
  std::string blankRows;
  for (int row = first; row <= last; ++row) {
    const std::string line = rt::ui::withoutTrailingBlanks(s.rt.screen.text(row, column));
    if (line.empty()) {
      // Blank rows are held back until a later row has text, so those at the end are never added.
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
  // Emptied so that the next call returns only what is printed after this one.
  s.rt.printer.bytes.clear();
  return text;
}

void writeOutput(const ChartOutputOptions& options, const std::string& bytes) {
  std::string problem;
  if (!rt::writeOutputFile(options.output, bytes, problem))
    throw Failure{rt::outputName(options.output) + ": " + problem};
}

rt::vector::VectorPage pageSize(const ChartOutputOptions& options) {
  if (options.size.empty()) return {};
  constexpr double smallest = 10, largest = 2000;
  const std::string& text = options.size;
  const std::size_t x = text.find_first_of("xX");
  rt::vector::VectorPage page;
  bool good = x != std::string::npos;
  if (good) {
    char* end = nullptr;
    page.width = std::strtod(text.c_str(), &end);
    // The width must end exactly at the x: in "160x120" parsing stops at index 3, where x is.
    // "16ax120" stops too early and is refused.
    good = end == text.c_str() + x;
    page.height = std::strtod(text.c_str() + x + 1, &end);
    good = good && x + 1 < text.size() && *end == '\0';
  }
  // Written as a negated range test so that a NaN, which strtod accepts, is refused too.
  if (!good || !(page.width >= smallest && page.width <= largest && page.height >= smallest && page.height <= largest))
    throw CLI::ValidationError("--size", "\"" + text + "\" is not WxH in millimetres, each from 10 to 2000");
  return page;
}

void recordChartDrawing(Session& s, rt::DisplayList& drawing) { s.rt.graphics.recording = &drawing; }

std::string chartPicture(Session& s, const ChartOutputOptions& options, const rt::DisplayList& drawing,
                         const std::vector<ChartMark>& marks) {
  // Recording stops before anything can throw, so the graphics state no longer points at the
  // caller's list.
  s.rt.graphics.recording = nullptr;
  if (options.format == "png") {
    try {
      return rt::encodePng(s.rt.graphics);
    } catch (const std::runtime_error& e) {
      throw Failure{e.what()};
    }
  }
  std::vector<rt::vector::VectorMark> rings;
  for (const ChartMark& m : marks) rings.push_back({static_cast<double>(m.x), static_cast<double>(m.y)});
  const rt::vector::VectorPage page = pageSize(options);
  if (options.format == "svg") return rt::vector::renderSvg(drawing, page, rings);
  std::string bytes, problem;
  if (!rt::vector::renderPdf(drawing, page, rings, bytes, problem))
    throw Failure{rt::outputName(options.output) + ": " + problem};
  return bytes;
}

}  // namespace defchart::cli
