// The graphics screen as a vector picture: the display list of
// runtime/graphics_recording.h drawn on a page as SVG or PDF, texts as text
// in a monospace face, lines as strokes, boxes as rectangles, black on white
// as on paper. The whole screen fills the page, so pixels are as wide and as
// tall as the page makes them (both screens fill a 4:3 page). Pixel (x, y)
// is the point ((x + 0.5) * W / width, (y + 0.5) * H / height) of a page of
// W by H millimetres; a filled box or a point covers its pixels' areas.
#pragma once

#include <string>
#include <vector>

namespace rt {

struct DisplayList;

namespace vector {

struct VectorPage {
  double width = 160;  // millimetres; a size that is not above 0 is taken as the default
  double height = 120;
};

// A point to be marked with a small red circle (an out-of-control sample),
// in screen pixels.
struct VectorMark {
  double x = 0, y = 0;
};

// The picture as an SVG document (UTF-8). The same list, page and marks
// give the same bytes.
std::string renderSvg(const DisplayList& list, const VectorPage& page = {}, const std::vector<VectorMark>& marks = {});

// The picture as a one-page PDF document in `bytes`. False with `problem`
// set when the renderer module (libqcpdf.so, loaded at the first call)
// cannot be loaded or cairo failed; `bytes` is then empty.
bool renderPdf(const DisplayList& list, const VectorPage& page, const std::vector<VectorMark>& marks,
               std::string& bytes, std::string& problem);

}  // namespace vector
}  // namespace rt
