// The vector picture drawn with cairo into a one-page PDF document: part
// of the module libqcpdf.so (runtime/print/pdf_module.h). Texts are PDF
// text in a monospace face, each character placed on its cell; lines are
// strokes, dashed with cairo's dashes.
#include <cairo-pdf.h>
#include <cairo.h>

#include <array>
#include <new>
#include <numbers>
#include <string>
#include <vector>

#include "runtime/cp437.h"
#include "runtime/print/cairo_stream.h"
#include "runtime/print/monospace_face.h"
#include "runtime/print/pdf_module.h"
#include "runtime/vector/scene.h"

namespace rt::vector {

namespace {

// An inch is 72 points or 25.4 millimetres, so 10 mm come to about 28.35 points.
constexpr double pointsPerMillimetre = 72 / 25.4;

// Owns the surface and the context and frees both on every return from render. A copy would free
// them twice, so it is passed by reference.
struct Drawing {
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  // Glyph and UTF-8 text of each code page 437 character.
  std::array<unsigned long, 256> glyph{};
  std::array<std::string, 256> utf8;

  ~Drawing() {
    if (cr) cairo_destroy(cr);
    if (surface) cairo_surface_destroy(surface);
  }
  // Cairo keeps the first error in the object it happened on and ignores later drawing there, so a
  // check at the end covers all the calls before it.
  bool healthy() const {
    return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS && cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  }
};

// The face's advance stretched to the cell width, its em the scene's font size.
void selectFont(Drawing& d, const Scene& scene) {
  rt::printing::selectMonospaceFace(d.cr);
  // At size 1 the measured advance is a fraction of the em, which the stretch below divides by.
  cairo_set_font_size(d.cr, 1);
  cairo_text_extents_t em{};
  cairo_text_extents(d.cr, "M", &em);
  // A missing or tiny advance would make the division useless, so 0.6 em stands in. With an
  // advance of 0.6 and a cell width of 3 the horizontal scale is 5, and 5 * 0.6 fills the cell
  // again.
  const double advance = em.x_advance > 0.1 ? em.x_advance : 0.6;
  cairo_matrix_t size;
  cairo_matrix_init_scale(&size, scene.cellWidth / advance, scene.fontSize);
  cairo_set_font_matrix(d.cr, &size);
  // Taken after the matrix is set, so it is the stretched font; it belongs to the context and is
  // not freed here.
  cairo_scaled_font_t* font = cairo_get_scaled_font(d.cr);
  for (int ch = 0; ch < 256; ++ch) {
    const auto c = static_cast<std::size_t>(ch);
    d.utf8[c] = utf8FromCp437(std::string(1, static_cast<char>(ch)));
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    // With `glyphs` null cairo allocates the array, which is freed below in each round. Only the
    // first glyph is kept; a character that yields none keeps index 0.
    if (cairo_scaled_font_text_to_glyphs(font, 0, 0, d.utf8[c].data(), static_cast<int>(d.utf8[c].size()), &glyphs,
                                         &count, nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
        count > 0)
      d.glyph[c] = glyphs[0].index;
    cairo_glyph_free(glyphs);
  }
}

void colour(Drawing& d, bool ink) {
  const double level = ink ? 0 : 1;
  cairo_set_source_rgb(d.cr, level, level, level);
}

// Skipped blanks still count in `i`, so the character at index 2 stands at x1 + 2 * cellWidth
// whatever came before it.
void text(Drawing& d, const Scene& scene, const Shape& s) {
  std::string utf8;
  std::vector<cairo_glyph_t> glyphs;
  std::vector<cairo_text_cluster_t> clusters;
  for (std::size_t i = 0; i < s.text.size(); ++i) {
    const auto ch = static_cast<std::uint8_t>(s.text[i]);
    if (blankCharacter(ch)) continue;
    utf8 += d.utf8[ch];
    glyphs.push_back({d.glyph[ch], s.x1 + static_cast<double>(i) * scene.cellWidth, s.y1});
    // One cluster ties the character's UTF-8 bytes to its one glyph. The clusters must add up to
    // all the bytes and glyphs, or cairo reports an error.
    clusters.push_back({static_cast<int>(d.utf8[ch].size()), 1});
  }
  colour(d, true);
  cairo_show_text_glyphs(d.cr, utf8.data(), static_cast<int>(utf8.size()), glyphs.data(),
                         static_cast<int>(glyphs.size()), clusters.data(), static_cast<int>(clusters.size()),
                         cairo_text_cluster_flags_t{});
}

void shape(Drawing& d, const Scene& scene, const Shape& s) {
  cairo_t* cr = d.cr;
  switch (s.kind) {
    case ShapeKind::Stroke:
      colour(d, s.ink);
      // An empty dash list gives a count of 0, which means a solid line.
      cairo_set_dash(cr, s.dashes.data(), static_cast<int>(s.dashes.size()), 0);
      cairo_move_to(cr, s.x1, s.y1);
      cairo_line_to(cr, s.x2, s.y2);
      cairo_stroke(cr);
      break;
    case ShapeKind::Outline:
      colour(d, s.ink);
      // The dashes of an earlier stroke stay set in the context, so they are cleared here.
      cairo_set_dash(cr, nullptr, 0, 0);
      cairo_rectangle(cr, s.x1, s.y1, s.x2 - s.x1, s.y2 - s.y1);
      cairo_stroke(cr);
      break;
    case ShapeKind::Fill:
      colour(d, s.ink);
      cairo_rectangle(cr, s.x1, s.y1, s.x2 - s.x1, s.y2 - s.y1);
      cairo_fill(cr);
      break;
    case ShapeKind::Text: text(d, scene, s); break;
    case ShapeKind::Mark:
      cairo_set_source_rgb(cr, 0.8, 0, 0);  // #c00, as in the SVG
      cairo_set_dash(cr, nullptr, 0, 0);
      cairo_set_line_width(cr, scene.markLineWidth);
      // Keeps the arc from being joined by a line to an earlier current point.
      cairo_new_sub_path(cr);
      // For a mark x2 holds the radius, not a corner.
      cairo_arc(cr, s.x1, s.y1, s.x2, 0, 2 * std::numbers::pi);
      cairo_stroke(cr);
      // Strokes and outlines do not set a width themselves, so the scene's is put back.
      cairo_set_line_width(cr, scene.lineWidth);
      break;
  }
}

bool render(const Scene& scene, std::string& bytes) {
  Drawing d;
  // The page size is given in points, while the scene is in millimetres; the scale below lets the
  // shapes be drawn in scene units.
  d.surface = cairo_pdf_surface_create_for_stream(
      rt::printing::appendToString, &bytes, scene.width * pointsPerMillimetre, scene.height * pointsPerMillimetre);
  d.cr = cairo_create(d.surface);
  if (!d.healthy()) return false;
  cairo_scale(d.cr, pointsPerMillimetre, pointsPerMillimetre);
  // A cell width of 0 would give a font matrix that cannot be inverted, an error that would spoil
  // the context.
  if (scene.cellWidth > 0) selectFont(d, scene);
  cairo_set_line_width(d.cr, scene.lineWidth);
  cairo_set_line_cap(d.cr, CAIRO_LINE_CAP_BUTT);
  for (const Shape& s : scene.shapes) shape(d, scene, s);
  cairo_show_page(d.cr);
  // Finishing writes the rest of the document to `bytes`, so it comes before the last check, which
  // then also sees a failed write.
  cairo_surface_finish(d.surface);
  return d.healthy();
}

}  // namespace

}  // namespace rt::vector

// The C linkage keeps the name unmangled and makes the constant visible outside this file, which a
// plain const would not be.
extern "C" const rt::printing::VectorPdfRenderer qc_vector_pdf_renderer = {rt::printing::vectorPdfRendererVersion,
                                                                           rt::vector::render};
