// The framebuffer as a two-colour PNG: 1 bit per pixel, gray. A lit pixel is
// written black and an unlit one white, as the copy comes out on paper.
#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/graphics.h"

namespace rt {

namespace {

struct WriteState {
  std::FILE* file = nullptr;     // the file written, or
  std::string* bytes = nullptr;  // the bytes the picture is appended to
  png_structp png = nullptr;
  png_infop info = nullptr;
  char message[200] = {};
};

void onPngError(png_structp png, png_const_charp msg) {
  auto* state = static_cast<WriteState*>(png_get_error_ptr(png));
  std::snprintf(state->message, sizeof state->message, "%s", msg);
  png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

// Appending to memory cannot fail but for memory, which throws: the
// exception is caught in the callback and reported as a libpng error.
void onPngWrite(png_structp png, png_bytep data, png_size_t length) {
  auto* state = static_cast<WriteState*>(png_get_io_ptr(png));
  try {
    state->bytes->append(reinterpret_cast<const char*>(data), length);
  } catch (const std::bad_alloc&) {
    png_error(png, "out of memory");
  }
}

void onPngFlush(png_structp) {}

// Packs the rows, eight pixels a byte, most significant bit first; a set bit
// is white. A row's whole bytes are packed eight pixels at a time.
std::vector<png_byte> packRows(const Graphics& g, std::size_t rowBytes) {
  std::vector<png_byte> packed(rowBytes * static_cast<std::size_t>(g.height), 0);
  const int whole = g.width / 8;
  for (int y = 0; y < g.height; ++y) {
    png_byte* row = packed.data() + static_cast<std::size_t>(y) * rowBytes;
    const std::uint8_t* lit = g.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(g.width);
    for (int b = 0; b < whole; ++b, lit += 8) {
      unsigned bits = 0;
      for (int k = 0; k < 8; ++k) bits = (bits << 1) | (lit[k] != 0 ? 1U : 0U);
      row[b] = static_cast<png_byte>(~bits & 0xFFU);
    }
    for (int x = whole * 8; x < g.width; ++x)
      if (!g.pixel(x, y)) row[x / 8] = static_cast<png_byte>(row[x / 8] | (0x80 >> (x % 8)));
  }
  return packed;
}

// Everything that could unwind is done before setjmp; only C calls follow it.
bool writeRows(WriteState& st, const Graphics& g, png_bytep* rows) {
  if (setjmp(png_jmpbuf(st.png))) return false;
  if (st.bytes != nullptr) {
    png_set_write_fn(st.png, &st, onPngWrite, onPngFlush);
  } else {
    png_init_io(st.png, st.file);
  }
  // A two-colour picture of lines and text packs almost as tightly at
  // zlib's fastest level, in a fraction of the time.
  png_set_compression_level(st.png, 1);
  png_set_IHDR(st.png, st.info, static_cast<png_uint_32>(g.width), static_cast<png_uint_32>(g.height), 1,
               PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(st.png, st.info);
  png_write_image(st.png, rows);
  png_write_end(st.png, nullptr);
  return true;
}

struct PackedRows {
  std::vector<png_byte> packed;
  std::vector<png_bytep> rows;
};

PackedRows packedRows(const Graphics& g, const char* caller) {
  if (g.width <= 0 || g.height <= 0 || g.pixels.size() != static_cast<std::size_t>(g.width * g.height))
    throw std::runtime_error(std::string(caller) + ": no graphics screen to save");
  const std::size_t rowBytes = static_cast<std::size_t>((g.width + 7) / 8);
  PackedRows p;
  p.packed = packRows(g, rowBytes);
  p.rows.resize(static_cast<std::size_t>(g.height));
  for (std::size_t y = 0; y < p.rows.size(); ++y) p.rows[y] = p.packed.data() + y * rowBytes;
  return p;
}

}  // namespace

std::string encodePng(const Graphics& g) {
  PackedRows p = packedRows(g, "encodePng");
  std::string bytes;
  WriteState st;
  st.bytes = &bytes;
  st.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &st, onPngError, onPngWarning);
  if (st.png) st.info = png_create_info_struct(st.png);
  const bool ok = st.png && st.info && writeRows(st, g, p.rows.data());
  png_destroy_write_struct(&st.png, &st.info);
  if (!ok) throw std::runtime_error(std::string("encodePng: ") + (st.message[0] ? st.message : "out of memory"));
  return bytes;
}

void savePng(const Graphics& g, const std::string& path) {
  PackedRows p = packedRows(g, "savePng");
  std::vector<png_bytep>& rows = p.rows;

  WriteState st;
  st.file = std::fopen(path.c_str(), "wb");
  if (!st.file) throw std::runtime_error("savePng: cannot create " + path);
  st.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &st, onPngError, onPngWarning);
  if (st.png) st.info = png_create_info_struct(st.png);
  bool ok = st.png && st.info && writeRows(st, g, rows.data());
  int failure = ok ? 0 : errno;
  png_destroy_write_struct(&st.png, &st.info);
  if (std::fclose(st.file) != 0 && ok) {
    ok = false;
    failure = errno;
  }
  if (!ok) {
    // Leave no half-written picture behind (but never remove a device).
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);
    std::string why = st.message[0] ? st.message : "write failed";
    errno = failure;  // the cause, for the caller's error number
    throw std::runtime_error("savePng: " + path + ": " + why);
  }
}

}  // namespace rt
