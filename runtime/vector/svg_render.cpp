// The picture as SVG, written element by element. Cairo's SVG surface is
// not used: it turns every text into glyph outlines, and the texts of a
// chart are to stay texts. Each text run is pinned to the width of its
// cells (textLength), so that it keeps to the columns in whatever monospace
// face the reader has.
#include <array>
#include <charconv>
#include <cmath>
#include <string>

#include "runtime/cp437.h"
#include "runtime/vector/scene.h"
#include "runtime/vector/vector_export.h"

namespace rt::vector {

namespace {

constexpr const char* fontFamily = "DejaVu Sans Mono, monospace";
constexpr const char* markColour = "#c00";  // as the PDF module draws it

// A length in millimetres to three decimals, without trailing zeros (the
// same bytes in every locale).
std::string num(double v) {
  if (std::fabs(v) < 0.0005) return "0";
  std::array<char, 64> buf{};
  auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed, 3);
  if (ec != std::errc{}) return "0";
  std::string s(buf.data(), end);
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

void appendEscaped(std::string& out, char32_t c) {
  switch (c) {
    case U'&': out += "&amp;"; break;
    case U'<': out += "&lt;"; break;
    case U'>': out += "&gt;"; break;
    default: appendUtf8(out, c);
  }
}

struct Writer {
  std::string out;

  void attr(const char* name, double v) {
    out += ' ';
    out += name;
    out += "=\"";
    out += num(v);
    out += '"';
  }

  void rect(const Shape& s) {
    out += "<rect";
    attr("x", s.x1);
    attr("y", s.y1);
    attr("width", s.x2 - s.x1);
    attr("height", s.y2 - s.y1);
  }

  void shape(const Scene& scene, const Shape& s) {
    switch (s.kind) {
      case ShapeKind::Stroke:
        out += "<line";
        attr("x1", s.x1);
        attr("y1", s.y1);
        attr("x2", s.x2);
        attr("y2", s.y2);
        if (!s.ink) out += " stroke=\"#fff\"";
        if (!s.dashes.empty()) {
          out += " stroke-dasharray=\"";
          for (std::size_t i = 0; i < s.dashes.size(); ++i) out += (i ? " " : "") + num(s.dashes[i]);
          out += '"';
        }
        out += "/>\n";
        break;
      case ShapeKind::Outline:
        rect(s);
        if (!s.ink) out += " stroke=\"#fff\"";
        out += "/>\n";
        break;
      case ShapeKind::Fill:
        rect(s);
        out += s.ink ? " fill=\"#000\"" : " fill=\"#fff\"";
        out += " stroke=\"none\"/>\n";
        break;
      case ShapeKind::Text:
        out += "<text";
        attr("x", s.x1);
        attr("y", s.y1);
        attr("textLength", static_cast<double>(s.text.size()) * scene.cellWidth);
        out += " lengthAdjust=\"spacingAndGlyphs\" fill=\"#000\" stroke=\"none\">";
        for (char ch : s.text) appendEscaped(out, unicodeFromCp437(static_cast<std::uint8_t>(ch)));
        out += "</text>\n";
        break;
      case ShapeKind::Mark:
        out += "<circle";
        attr("cx", s.x1);
        attr("cy", s.y1);
        attr("r", s.x2);
        out += " stroke=\"";
        out += markColour;
        out += '"';
        attr("stroke-width", scene.markLineWidth);
        out += "/>\n";
        break;
    }
  }
};

}  // namespace

std::string renderSvg(const DisplayList& list, const VectorPage& page, const std::vector<VectorMark>& marks) {
  const Scene scene = buildScene(list, page, marks);
  Writer w;
  w.out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  w.out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + num(scene.width) + "mm\" height=\"" +
           num(scene.height) + "mm\" viewBox=\"0 0 " + num(scene.width) + " " + num(scene.height) + "\">\n";
  w.out += "<rect width=\"" + num(scene.width) + "\" height=\"" + num(scene.height) + "\" fill=\"#fff\"/>\n";
  // Strokes and outlines take the group's black stroke; texts are filled.
  w.out += "<g fill=\"none\" stroke=\"#000\" stroke-width=\"" + num(scene.lineWidth) +
           "\" stroke-linecap=\"butt\" font-family=\"" + fontFamily + "\" font-size=\"" + num(scene.fontSize) +
           "\" xml:space=\"preserve\">\n";
  for (const Shape& s : scene.shapes) w.shape(scene, s);
  w.out += "</g>\n</svg>\n";
  return w.out;
}

}  // namespace rt::vector
