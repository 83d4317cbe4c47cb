// Rasterises the 256 code page 437 characters of two PC ROM outline faces
// into bitmap tables for the graphics screen:
//
//   qc_fontgen CGA.ttf MDA.ttf out.cpp
//
// The CGA face gives the 8 by 8 cell, the MDA face the 9 by 14 cell. Each
// face is rendered in monochrome at the pixel size at which its advance is
// exactly the cell width and its ascender-to-descender height exactly the
// cell height, so every outline pixel lands on one cell pixel. A glyph is
// placed by its bitmap_left and bitmap_top against the ascender line.
//
// The output defines rt::fontdata::cga8x8 and rt::fontdata::mda9x14: 256
// glyphs of cell-height rows, each row a 16-bit word whose most significant
// bit is the leftmost pixel.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/cp437.h"

namespace {

struct Cell {
  const char* name;
  int width;
  int height;
};

std::string hex(unsigned v, int digits) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%0*X", digits, v);
  return buf;
}

// The glyph rows of one face, 256 * cell.height words.
std::vector<std::uint16_t> rasterise(FT_Library lib, const std::string& path, const Cell& cell) {
  FT_Face face = nullptr;
  if (FT_New_Face(lib, path.c_str(), 0, &face)) throw std::runtime_error("cannot open font " + path);
  struct Closer {
    FT_Face f;
    ~Closer() { FT_Done_Face(f); }
  } closer{face};
  if (!FT_IS_SCALABLE(face)) throw std::runtime_error(path + ": not an outline font");
  // Pixel size at which the cell height (ascender - descender) is exact.
  const long units = face->ascender - face->descender;
  if (units <= 0 || (static_cast<long>(face->units_per_EM) * cell.height) % units != 0)
    throw std::runtime_error(path + ": the face does not scale to a whole " + std::to_string(cell.height) +
                             "-pixel cell");
  const auto pixelSize = static_cast<FT_UInt>(static_cast<long>(face->units_per_EM) * cell.height / units);
  if (FT_Set_Pixel_Sizes(face, 0, pixelSize)) throw std::runtime_error(path + ": cannot set the pixel size");
  const long ascender = face->size->metrics.ascender >> 6;
  const long descender = face->size->metrics.descender >> 6;
  if (ascender - descender != cell.height)
    throw std::runtime_error(path + ": ascender and descender do not make a " + std::to_string(cell.height) +
                             "-pixel cell");

  std::vector<std::uint16_t> rows(static_cast<std::size_t>(256 * cell.height), 0);
  for (int code = 0; code < 256; ++code) {
    const char32_t u = rt::unicodeFromCp437(static_cast<std::uint8_t>(code));
    if (code == 0 || u == U' ') continue;  // blank cells
    const FT_UInt index = FT_Get_Char_Index(face, u);
    if (index == 0) throw std::runtime_error(path + ": no glyph for code " + std::to_string(code));
    if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO | FT_LOAD_RENDER))
      throw std::runtime_error(path + ": cannot render code " + std::to_string(code));
    const FT_GlyphSlot g = face->glyph;
    if (g->advance.x != cell.width * 64)
      throw std::runtime_error(path + ": code " + std::to_string(code) + " is not " + std::to_string(cell.width) +
                               " pixels wide");
    const FT_Bitmap& bm = g->bitmap;
    if (bm.rows > 0 && bm.pixel_mode != FT_PIXEL_MODE_MONO)
      throw std::runtime_error(path + ": code " + std::to_string(code) + " did not render in monochrome");
    for (unsigned r = 0; r < bm.rows; ++r) {
      const long y = ascender - g->bitmap_top + static_cast<long>(r);
      for (unsigned c = 0; c < bm.width; ++c) {
        const unsigned char* line = bm.buffer + static_cast<std::ptrdiff_t>(r) * bm.pitch;
        if (!((line[c / 8] >> (7 - c % 8)) & 1)) continue;
        const long x = g->bitmap_left + static_cast<long>(c);
        if (x < 0 || x >= cell.width)
          throw std::runtime_error(path + ": code " + std::to_string(code) + " reaches outside its cell");
        // Rows above or below the cell cannot be shown (the MDA face's "Y"
        // carries a stray dot one row above its cell).
        if (y < 0 || y >= cell.height) continue;
        auto& word = rows[static_cast<std::size_t>(code * cell.height + y)];
        word = static_cast<std::uint16_t>(word | (0x8000u >> x));
      }
    }
  }
  return rows;
}

void writeTable(std::ostream& out, const Cell& cell, const std::vector<std::uint16_t>& rows) {
  out << "extern const std::uint16_t " << cell.name << "[256 * " << cell.height << "];\n";
  out << "const std::uint16_t " << cell.name << "[256 * " << cell.height << "] = {\n";
  for (int code = 0; code < 256; ++code) {
    out << "    ";
    for (int y = 0; y < cell.height; ++y) out << hex(rows[static_cast<std::size_t>(code * cell.height + y)], 4) << ",";
    out << "  // " << code << "\n";
  }
  out << "};\n\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s CGA.ttf MDA.ttf out.cpp\n", argv[0]);
    return 2;
  }
  const Cell cga{"cga8x8", 8, 8};
  const Cell mda{"mda9x14", 9, 14};
  try {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib)) throw std::runtime_error("cannot start FreeType");
    std::vector<std::uint16_t> cgaRows, mdaRows;
    try {
      cgaRows = rasterise(lib, argv[1], cga);
      mdaRows = rasterise(lib, argv[2], mda);
    } catch (...) {
      FT_Done_FreeType(lib);
      throw;
    }
    FT_Done_FreeType(lib);

    std::ostringstream out;
    out << "// Generated by qc_fontgen from the PC ROM faces of the fonts-pc package\n"
           "// (CC BY-SA 4.0, see runtime/fonts-pc-LICENSE.txt). Do not edit.\n"
           "#include <cstdint>\n\nnamespace rt::fontdata {\n\n";
    writeTable(out, cga, cgaRows);
    writeTable(out, mda, mdaRows);
    out << "}  // namespace rt::fontdata\n";

    const std::string target = argv[3];
    const std::string temp = target + ".tmp";
    {
      std::ofstream file(temp, std::ios::binary | std::ios::trunc);
      file << out.str();
      if (!file.flush()) throw std::runtime_error("cannot write " + temp);
    }
    if (std::rename(temp.c_str(), target.c_str()) != 0) throw std::runtime_error("cannot write " + target);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "qc_fontgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
