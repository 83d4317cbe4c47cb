// The monospace face from its file, kept for the life of the module.
#include "runtime/print/monospace_face.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>

namespace rt::printing {

namespace {

// Where Debian's fonts-dejavu-core puts the face.
constexpr std::array<const char*, 2> faceFiles = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
    "/usr/share/fonts/dejavu/DejaVuSansMono.ttf",
};

const cairo_user_data_key_t faceKey{};

void releaseFace(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }

// The face read once; null when no file could be read.
cairo_font_face_t* faceFromFile() {
  static cairo_font_face_t* face = []() -> cairo_font_face_t* {
    static FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return nullptr;
    for (const char* file : faceFiles) {
      FT_Face ft = nullptr;
      if (FT_New_Face(library, file, 0, &ft) != 0) continue;
      cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(ft, 0);
      if (cairo_font_face_status(cf) != CAIRO_STATUS_SUCCESS ||
          cairo_font_face_set_user_data(cf, &faceKey, ft, releaseFace) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(cf);
        FT_Done_Face(ft);
        continue;
      }
      return cf;
    }
    return nullptr;
  }();
  return face;
}

}  // namespace

void selectMonospaceFace(cairo_t* cr) {
  if (cairo_font_face_t* face = faceFromFile()) {
    cairo_set_font_face(cr, face);
    return;
  }
  cairo_select_font_face(cr, monospaceFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
}

}  // namespace rt::printing
