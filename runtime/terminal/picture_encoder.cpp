// The picture encoder module (libqcpicture.so): pictures in the terminal's
// protocol through chafa, which the programs load only when a terminal shows
// pictures (runtime/terminal/picture_module.h).
#include <chafa.h>

#include <cstdint>
#include <string>

#include "runtime/terminal/picture_module.h"

namespace rt::terminal {
namespace {

bool encode(EncodedAs as, const std::uint8_t* rgba, int width, int height, int cols, int rows, std::string& out) {
  if (width <= 0 || height <= 0 || cols <= 0 || rows <= 0) return false;
  // The work stays on the calling thread: no pool of threads that would
  // take the program's signals.
  chafa_set_n_threads(1);
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  if (as == EncodedAs::Sixel) {
    // One cell of the picture's own size: the canvas is the picture, pixel
    // for pixel, and chafa scales nothing.
    chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_SIXELS);
    chafa_canvas_config_set_geometry(config, 1, 1);
    chafa_canvas_config_set_cell_geometry(config, width, height);
  } else {
    chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_KITTY);
    chafa_canvas_config_set_geometry(config, cols, rows);
    chafa_canvas_config_set_cell_geometry(config, width / cols, height / rows);
  }
  if (as == EncodedAs::Sixel) {
    // The picture is white on black only: a palette of just those two.
    // Chafa's palette of true colour for sixels is sampled and averaged,
    // and gives white as 99 per cent grey and greys that are not in the
    // picture.
    chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_FGBG);
    chafa_canvas_config_set_fg_color(config, 0xFFFFFF);
    chafa_canvas_config_set_bg_color(config, 0x000000);
  } else {
    chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
  }
  chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
  chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
  ChafaCanvas* canvas = chafa_canvas_new(config);
  chafa_canvas_config_unref(config);
  if (canvas == nullptr) return false;
  chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba, width, height, width * 4);
  ChafaTermInfo* info = chafa_term_db_get_fallback_info(chafa_term_db_get_default());
  GString* text = chafa_canvas_print(canvas, info);
  const bool done = text != nullptr && text->len > 0;
  if (done) out.append(text->str, text->len);
  if (text != nullptr) g_string_free(text, TRUE);
  chafa_term_info_unref(info);
  chafa_canvas_unref(canvas);
  return done;
}

}  // namespace
}  // namespace rt::terminal

extern "C" {
__attribute__((visibility("default"))) extern const rt::terminal::PictureEncoder qc_picture_encoder;
const rt::terminal::PictureEncoder qc_picture_encoder = {rt::terminal::pictureEncoderVersion, rt::terminal::encode};
}
