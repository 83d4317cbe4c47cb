// The picture encoder module (libqcpicture.so): pictures in the terminal's
// protocol (sixel through chafa, kitty's base64 through glib's, which chafa
// brings, and zlib), which the programs load only when a
// terminal shows pictures (runtime/terminal/picture_module.h).
#include <chafa.h>
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/terminal/picture_module.h"

namespace rt::terminal {
namespace {

// A sixel picture of one cell of the picture's own size: the canvas is the
// picture, pixel for pixel, and chafa scales nothing.
bool encodeSixel(const std::uint8_t* rgba, int width, int height, std::string& out) {
  // The work stays on the calling thread: no pool of threads that would
  // take the program's signals.
  chafa_set_n_threads(1);
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_SIXELS);
  chafa_canvas_config_set_geometry(config, 1, 1);
  chafa_canvas_config_set_cell_geometry(config, width, height);
  // The picture is white on black only: a palette of just those two.
  // Chafa's palette of true colour for sixels is sampled and averaged, and
  // gives white as 99 per cent grey and greys that are not in the picture.
  chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_FGBG);
  chafa_canvas_config_set_fg_color(config, 0xFFFFFF);
  chafa_canvas_config_set_bg_color(config, 0x000000);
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

// A kitty picture: the RGBA itself (f=32), compressed with zlib (o=z; a
// two-colour chart shrinks a hundredfold) and sent as base64 in chunks of
// 4096 characters (m=1 while more follow), the first placing it over cols by
// rows cells. Not through chafa: its kitty output sends the pixels
// uncompressed and garbles the last byte of each of its chunks of 512 bytes.
bool encodeKitty(const std::uint8_t* rgba, int width, int height, int cols, int rows, std::string& out) {
  const uLong size = static_cast<uLong>(width) * static_cast<uLong>(height) * 4;
  std::vector<Bytef> packed(compressBound(size));
  uLongf packedSize = packed.size();
  if (compress2(packed.data(), &packedSize, rgba, size, Z_DEFAULT_COMPRESSION) != Z_OK) return false;
  gchar* base64 = g_base64_encode(packed.data(), packedSize);
  if (base64 == nullptr) return false;
  const std::string_view text(base64);
  constexpr std::size_t chunk = 4096;  // a multiple of 4: no chunk but the last is padded
  for (std::size_t at = 0; at < text.size(); at += chunk) {
    out += "\x1b_G";
    if (at == 0)
      out += "a=T,f=32,o=z,s=" + std::to_string(width) + ",v=" + std::to_string(height) + ",c=" + std::to_string(cols) +
             ",r=" + std::to_string(rows) + ",";
    out += at + chunk < text.size() ? "m=1;" : "m=0;";
    out += text.substr(at, chunk);
    out += "\x1b\\";
  }
  g_free(base64);
  return true;
}

bool encode(EncodedAs as, const std::uint8_t* rgba, int width, int height, int cols, int rows, std::string& out) {
  if (width <= 0 || height <= 0 || cols <= 0 || rows <= 0) return false;
  if (as == EncodedAs::Kitty) return encodeKitty(rgba, width, height, cols, rows, out);
  return encodeSixel(rgba, width, height, out);
}

}  // namespace
}  // namespace rt::terminal

extern "C" {
__attribute__((visibility("default"))) extern const rt::terminal::PictureEncoder qc_picture_encoder;
const rt::terminal::PictureEncoder qc_picture_encoder = {rt::terminal::pictureEncoderVersion, rt::terminal::encode};
}
