/*
 * Draws finished pages into a PDF through cairo and offers the steps as the table qc_pdf_renderer.
 * The order is create, start, addPage for each page, finish, destroy. Start sets up the font and
 * stores one glyph and one UTF-8 string per character code, and the pages then draw from these
 * tables. Cairo appends its output to the writer's bytes through a pointer taken at start, so the
 * writer must not move while its document exists.
 */
#include "runtime/print/pdf_render.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <array>
#include <new>
#include <string_view>
#include <vector>

#include "runtime/cp437.h"
#include "runtime/print/cairo_stream.h"
#include "runtime/print/monospace_face.h"
#include "runtime/print/pdf_module.h"

namespace rt::printing {

namespace {

constexpr double fontHeight = 10;  // points; the width is stretched to fill the cell
// The baseline sits this far below the top of its line.
constexpr double baseline = lineHeight * 0.78;

}  // namespace

struct PdfDocument {
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  cairo_scaled_font_t* font = nullptr;  // owned by cr's font face; referenced here
  // Glyph and UTF-8 text of each code page 437 character.
  std::array<unsigned long, 256> glyph{};
  std::array<std::string, 256> utf8;

  // Destroying a surface that was not finished finishes it and can still append to the writer's
  // bytes, so that string must outlive the document. The null checks cover a start that never ran.
  ~PdfDocument() {
    if (font) cairo_scaled_font_destroy(font);
    if (cr) cairo_destroy(cr);
    if (surface) cairo_surface_destroy(surface);
  }
};

namespace {

// Cairo keeps an error in the surface or context and ignores later drawing, so one check after a
// batch of calls is enough.
bool healthy(const PdfDocument& d) {
  return cairo_surface_status(d.surface) == CAIRO_STATUS_SUCCESS && cairo_status(d.cr) == CAIRO_STATUS_SUCCESS;
}

void drawText(PdfDocument& d, const Page& page) {
  std::string text;
  std::vector<cairo_glyph_t> glyphs;
  std::vector<cairo_text_cluster_t> clusters;
  for (int line = 0; line < pageLines; ++line) {
    const auto& row = page.cells[static_cast<std::size_t>(line)];
    int last = pageColumns - 1;
    while (last >= 0 && row[static_cast<std::size_t>(last)] == ' ') --last;
    if (last < 0) continue;
    text.clear();
    glyphs.clear();
    clusters.clear();
    const double y = marginTop + line * lineHeight + baseline;
    for (int col = 0; col <= last; ++col) {
      std::uint8_t ch = row[static_cast<std::size_t>(col)];
      if (ch == ' ') continue;
      const std::string& u = d.utf8[ch];
      text += u;
      // Each glyph has its own position, so skipped blanks keep their gap: column 10 is at 36 + 10
      // * 6.75 = 103.5 points.
      glyphs.push_back({d.glyph[ch], marginLeft + col * cellWidth, y});
      // One cluster ties one glyph to its UTF-8 bytes, 3 for a full block, and the cluster sizes
      // must add up to the whole text.
      clusters.push_back({static_cast<int>(u.size()), 1});
    }
    cairo_show_text_glyphs(d.cr, text.data(), static_cast<int>(text.size()), glyphs.data(),
                           static_cast<int>(glyphs.size()), clusters.data(), static_cast<int>(clusters.size()),
                           cairo_text_cluster_flags_t{});
  }
}

void drawImage(PdfDocument& d, const PlacedImage& placed) {
  const ScreenImage& img = *placed.image;
  if (img.width <= 0 || img.height <= 0) return;
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A1, img.width, img.height);
  if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(mask);
    return;
  }
  cairo_surface_flush(mask);
  unsigned char* data = cairo_image_surface_get_data(mask);
  const int stride = cairo_image_surface_get_stride(mask);
  for (int y = 0; y < img.height; ++y) {
    // The stride is in bytes and includes padding to whole words; pixel 37 of a row is bit 5 of
    // word 1 on a little-endian machine.
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < img.width; ++x) {
      if (!img.pixels[static_cast<std::size_t>(y * img.width + x)]) continue;
        // A1 keeps 32 pixels per native word, the first pixel in the low bit
        // on little-endian machines and in the high bit on big-endian ones.
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
      row[x / 32] |= 1u << (x % 32);
#else
      row[x / 32] |= 1u << (31 - x % 32);
#endif
    }
  }
  cairo_surface_mark_dirty(mask);

  cairo_save(d.cr);
  cairo_translate(d.cr, marginLeft, marginTop + placed.line * lineHeight);
  cairo_scale(d.cr, imageWidth / img.width, imageHeight / img.height);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(mask);
  // Nearest keeps pixel edges sharp when, say, a 640 by 200 picture is stretched to 540 by 405
  // points.
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
  cairo_set_source_rgb(d.cr, 0, 0, 0);
  cairo_mask(d.cr, pattern);
  cairo_pattern_destroy(pattern);
  cairo_restore(d.cr);
  cairo_surface_destroy(mask);
}

}  // namespace

PdfDocument* createDocument() { return new (std::nothrow) PdfDocument; }

// Starts the writer's new, empty document.
bool startDocument(PdfWriter& w, const std::string& title) {
  PdfDocument& d = *w.doc;
  d.surface = cairo_pdf_surface_create_for_stream(rt::printing::appendToString, &w.bytes, pageWidth, pageHeight);
  d.cr = cairo_create(d.surface);
  if (!healthy(d)) return false;
  if (!title.empty()) cairo_pdf_surface_set_metadata(d.surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
  rt::printing::selectMonospaceFace(d.cr);
  cairo_set_font_size(d.cr, 1);
  cairo_text_extents_t em{};
  cairo_text_extents(d.cr, "M", &em);
  const double advance = em.x_advance > 0.1 ? em.x_advance : 0.6;
  cairo_matrix_t size;
  // The advance was measured at size 1, so it gives the horizontal scale: 0.6 leads to 6.75 / 0.6
  // = 11.25, which makes a character one cell wide.
  cairo_matrix_init_scale(&size, cellWidth / advance, fontHeight);
  cairo_set_font_matrix(d.cr, &size);
  // The context owns the font it returns, so a reference is taken to keep it for the document's
  // life.
  d.font = cairo_scaled_font_reference(cairo_get_scaled_font(d.cr));
  for (int ch = 0; ch < 256; ++ch) {
    std::string one(1, static_cast<char>(ch < 32 ? ' ' : ch));
    d.utf8[static_cast<std::size_t>(ch)] = utf8FromCp437(one);
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    const std::string& u = d.utf8[static_cast<std::size_t>(ch)];
    if (cairo_scaled_font_text_to_glyphs(d.font, 0, 0, u.data(), static_cast<int>(u.size()), &glyphs, &count, nullptr,
                                         nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
        count > 0)
      d.glyph[static_cast<std::size_t>(ch)] = glyphs[0].index;
    cairo_glyph_free(glyphs);
  }
  cairo_set_source_rgb(d.cr, 0, 0, 0);
  return healthy(d);
}

bool addPage(PdfWriter& w, const Page& page) {
  PdfDocument& d = *w.doc;
  // Pictures go first so that text printed over them stays visible.
  for (const PlacedImage& img : page.images) drawImage(d, img);
  cairo_set_source_rgb(d.cr, 0, 0, 0);
  drawText(d, page);
  cairo_show_page(d.cr);
  ++w.pages;
  return healthy(d);
}

bool finishDocument(PdfWriter& w) {
  PdfDocument& d = *w.doc;
  // Finishing writes the rest of the file; the context cannot draw afterwards, so only the surface
  // is asked for its status.
  cairo_surface_finish(d.surface);
  return cairo_surface_status(d.surface) == CAIRO_STATUS_SUCCESS;
}

void destroyDocument(PdfDocument* doc) { delete doc; }

}  // namespace rt::printing

// C linkage keeps the plain name that dlsym looks up, and the entries must follow the field order
// of PdfRenderer, version first.
extern "C" const rt::printing::PdfRenderer qc_pdf_renderer = {
    rt::printing::pdfRendererVersion, rt::printing::createDocument, rt::printing::startDocument, rt::printing::addPage,
    rt::printing::finishDocument,     rt::printing::destroyDocument};
