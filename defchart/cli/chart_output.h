// The forms a command-line chart is given in: the screen's texts and the
// printed tables as text, the chart screen's framebuffer as PNG, and the
// same chart as vectors (SVG, PDF).
#pragma once

#include <string>
#include <vector>

#include "defchart/cli/session.h"
#include "runtime/graphics_recording.h"
#include "runtime/vector/vector_export.h"

namespace defchart::cli {

struct ChartOutputOptions {
  std::string format = "text";  // text, json, png, svg, pdf
  std::string output;           // empty or "-": standard output
  std::string size;             // vectors: "WxH" in millimetres, empty for the default
};

// A point of the chart to mark (an out-of-control sample), in screen pixels.
struct ChartMark {
  int x = 0;
  int y = 0;
};

// Rows first to last of the chart screen's text from `column`, UTF-8,
// without trailing blanks; blank rows at the end are left out.
std::string screenText(const Session& s, int first, int last, int column);

// The bytes printed so far as a text file (printer.bytes, emptied).
std::string takePrintedText(Session& s);

// Writes the bytes to the output the options name (whole, or not at all).
void writeOutput(const ChartOutputOptions& options, const std::string& bytes);

// The page of the vector forms: --size "WxH" in millimetres (each 10 to
// 2000), else 160 by 120. A usage error when the text is not that form.
rt::vector::VectorPage pageSize(const ChartOutputOptions& options);

// Starts keeping what is drawn on the graphics screen in `drawing`, for
// the vector forms; call before the chart is drawn.
void recordChartDrawing(Session& s, rt::DisplayList& drawing);

// The chart on the graphics screen in the picture format of the options:
// png the framebuffer; svg and pdf the drawing kept, with the marks.
std::string chartPicture(Session& s, const ChartOutputOptions& options, const rt::DisplayList& drawing,
                         const std::vector<ChartMark>& marks);

}  // namespace defchart::cli
