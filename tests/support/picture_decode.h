// The pictures a terminal is sent for the graphics screen, taken apart
// without the encoder that made them: a sixel picture decoded by libsixel's
// sixel2png, a kitty picture's escape sequences and base64 decoded here. And
// the picture the rule asks for: the framebuffer scaled to the cells of the
// program's 80 by 25 screen, each picture pixel taking the framebuffer pixel
// it falls on, lit white and dark black.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace qc::testing {

// RGBA pixels, row by row, four bytes a pixel.
struct RgbaImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
};

// The terminal cells (0-based) the picture covers in a terminal of `rows`
// by `cols`: all 25 rows centred in one of more than 25 rows, else the rows
// above the last line; the 80 columns centred.
struct CellArea {
  int top = 0, left = 0, rows = 0, cols = 0;
};
CellArea expectedPictureArea(int rows, int cols);

// The picture's size for that area: the area's cells times the cell, for a
// sixel picture its height down to a multiple of 6.
int expectedPictureWidth(const CellArea& area, int cellWidth);
int expectedPictureHeight(const CellArea& area, int cellHeight, bool sixel);

// The framebuffer (fbWidth by fbHeight bytes, nonzero lit) as a picture of
// width by height: pixel (x, y) shows framebuffer pixel (x * fbWidth / width,
// y * fbHeight / height).
RgbaImage expectedPicture(int fbWidth, int fbHeight, const std::vector<std::uint8_t>& pixels, int width, int height);

// Any PNG as RGBA; false with `problem` set when it cannot be read.
bool readPng(const std::filesystem::path& file, RgbaImage& image, std::string& problem);
bool writePng(const std::filesystem::path& file, const RgbaImage& image);

// A sixel picture (from ESC P to its ESC \) written to `sixelFile` and
// decoded by `sixel2png -i sixelFile -o pngFile`.
bool decodeSixel(std::string_view sixel, const std::filesystem::path& sixelFile, const std::filesystem::path& pngFile,
                 RgbaImage& image, std::string& problem);

// Standard base64 (with or without padding); false at any other character.
bool decodeBase64(std::string_view text, std::string& bytes);

// A kitty picture: escape sequences ESC _ G control[;payload] ESC \, every
// one but the last with m=1, the last with m=0 (or none when it is the only
// one); the payloads, each base64 of its own, are together the f=32 RGBA
// of s by v pixels, compressed with zlib when the first chunk says o=z.
struct KittyPicture {
  std::map<std::string, std::string> control;  // the first chunk's keys
  int chunks = 0;
  RgbaImage image;
};
bool decodeKitty(std::string_view bytes, KittyPicture& picture, std::string& problem);

// How two pictures differ: the count of differing pixels and the first in
// row order; a size that differs says so instead.
struct PictureDifference {
  bool sizeDiffers = false;
  long long count = 0;
  int x = -1, y = -1;
};
PictureDifference compare(const RgbaImage& got, const RgbaImage& want);
// "same", or the sizes, or the count and the first pixel with both values.
std::string describe(const PictureDifference& d, const RgbaImage& got, const RgbaImage& want);

}  // namespace qc::testing
