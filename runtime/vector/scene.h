// The shapes of a vector picture on its page, in millimetres from the top
// left corner, in painting order: what the SVG writer and the PDF module
// both draw, so that both are the same picture.
//
// Lines are strokes of one width (the smaller side of a pixel) with butt
// ends, reaching half a pixel step past the centres of their end pixels, so
// that a stroke covers its pixels along the line and a dash of n pixels is n
// steps long. A text cell clears its cell on the screen: a run of cells
// written over something drawn before it is painted white first.
#pragma once

#include <string>
#include <vector>

#include "runtime/vector/vector_export.h"

namespace rt::vector {

enum class ShapeKind {
  Stroke,   // from (x1, y1) to (x2, y2), with `dashes` when not solid
  Outline,  // the rectangle through (x1, y1) and (x2, y2), stroked
  Fill,     // the rectangle from (x1, y1) to (x2, y2), filled
  Text,     // `text` from (x1, y1): the left edge of its first cell and the baseline
  Mark,     // a red circle around (x1, y1) with radius x2
};

struct Shape {
  ShapeKind kind = ShapeKind::Stroke;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool ink = true;  // black; false: the white of the paper
  // Lengths of dash and gap in turn from (x1, y1), an even count.
  std::vector<double> dashes;
  // Code page 437 bytes, one per cell, blanks between words kept.
  std::string text;
};

struct Scene {
  double width = 0, height = 0;  // the page
  double lineWidth = 0;
  double markLineWidth = 0;
  double cellWidth = 0, cellHeight = 0;  // a text cell
  double fontSize = 0;                   // the em of the face; its advance is stretched to the cell width
  std::vector<Shape> shapes;
};

Scene buildScene(const DisplayList& list, const VectorPage& page, const std::vector<VectorMark>& marks);

// Whether a code page 437 character shows nothing.
inline bool blankCharacter(unsigned char ch) { return ch == 0 || ch == ' ' || ch == 255; }

}  // namespace rt::vector
