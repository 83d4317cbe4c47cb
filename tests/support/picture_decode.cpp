/*
 * Works out where and how large the picture of a framebuffer must appear in a terminal and which
 * pixels it must have, and turns sent sixel or kitty bytes back into pixels to hold against that.
 * Both sides meet in RgbaImage, four bytes a pixel, rows from the top without gaps. Sixel data
 * goes through files and the sixel2png program and returns through readPng, while kitty data is
 * joined, decoded and inflated in memory. Decoders that fail return false with the reason in
 * problem. The result of compare goes to describe together with the same two images.
 */
#include "support/picture_decode.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/run_command.h"

namespace qc::testing {

namespace fs = std::filesystem;

// The area is 80 columns wide even in a narrower terminal. Odd margins round down: 83 columns give
// left 1, and 27 rows give top 1.
CellArea expectedPictureArea(int rows, int cols) {
  CellArea a;
  a.cols = 80;
  a.left = cols > 80 ? (cols - 80) / 2 : 0;
  // Exactly 25 rows takes the other branch and gives 24 picture rows, one fewer than the terminal
  // has.
  if (rows > 25) {
    a.rows = 25;
    a.top = (rows - 25) / 2;
  } else {
    a.rows = rows - 1;
  }
  return a;
}

int expectedPictureWidth(const CellArea& area, int cellWidth) { return area.cols * cellWidth; }

// A sixel band is 6 pixels high, so the height is cut down to whole bands: 23 rows of 20 pixels
// are 460, and 460 / 6 * 6 is 456. Kitty keeps the 460.
int expectedPictureHeight(const CellArea& area, int cellHeight, bool sixel) {
  const int h = area.rows * cellHeight;
  return sixel ? h / 6 * 6 : h;
}

// Each output pixel takes the framebuffer pixel its position falls on, rounded down, with no
// blending. From 640 to 800 wide, x 0 to 4 read columns 0, 0, 1, 2, 3. Any value but 0 becomes
// opaque white, 0 opaque black; pixels must hold fbWidth * fbHeight bytes.
RgbaImage expectedPicture(int fbWidth, int fbHeight, const std::vector<std::uint8_t>& pixels, int width, int height) {
  RgbaImage image{width, height, {}};
  image.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  std::uint8_t* out = image.rgba.data();
  for (int y = 0; y < height; ++y) {
    // Multiplying before dividing keeps the fraction, and y < height keeps the row inside: for 200
    // rows shown on 408, y 407 gives 81400 / 408 = 199.
    const std::uint8_t* row = pixels.data() + static_cast<std::size_t>(y * fbHeight / height) * fbWidth;
    for (int x = 0; x < width; ++x, out += 4) {
      const std::uint8_t v = row[x * fbWidth / width] != 0 ? 255 : 0;
      out[0] = out[1] = out[2] = v;
      out[3] = 255;
    }
  }
  return image;
}

// On false the image may already have its new size with unfinished pixels, so use it only after
// true.
bool readPng(const fs::path& file, RgbaImage& image, std::string& problem) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&png, file.c_str()) == 0) {
    problem = file.string() + ": " + png.message;
    return false;
  }
  // The format must be set between the two read calls: libpng converts to it, and PNG_IMAGE_SIZE
  // below is computed from it.
  png.format = PNG_FORMAT_RGBA;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgba.assign(PNG_IMAGE_SIZE(png), 0);
  if (png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr) == 0) {
    problem = file.string() + ": " + png.message;
    png_image_free(&png);
    return false;
  }
  return true;
}

bool writePng(const fs::path& file, const RgbaImage& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;
  return png_image_write_to_file(&png, file.c_str(), 0, image.rgba.data(), 0, nullptr) != 0;
}

namespace {

// sixel2png by its full name: the tests may run with a PATH of their own.
std::string sixelDecoder() {
  std::string dirs = "/usr/bin:/usr/local/bin:/bin";
  // Directories of PATH are searched first; the fixed ones serve only when none of those has the
  // program.
  if (const char* path = std::getenv("PATH")) dirs = std::string(path) + ":" + dirs;
  std::stringstream in(dirs);
  std::string dir;
  while (std::getline(in, dir, ':')) {
    std::error_code ec;
    const fs::path p = fs::path(dir) / "sixel2png";
    // An empty entry is skipped, as it would otherwise name a file in the current directory.
    if (!dir.empty() && fs::is_regular_file(p, ec)) return p.string();
  }
  return {};
}

}  // namespace

bool decodeSixel(std::string_view sixel, const fs::path& sixelFile, const fs::path& pngFile, RgbaImage& image,
                 std::string& problem) {
  // Looked up once, at the first call; a later change of PATH has no effect, and a failed search
  // is remembered too.
  static const std::string decoder = sixelDecoder();
  if (decoder.empty()) {
    problem = "sixel2png is missing (Debian package libsixel-bin, tools/setup.sh installs it)";
    return false;
  }
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before sixel2png opens it.
  std::ofstream(sixelFile, std::ios::binary) << sixel;
  const CommandResult r = runCommand({decoder, "-i", sixelFile.string(), "-o", pngFile.string()});
  if (r.status != 0) {
    problem = "sixel2png ended with status " + std::to_string(r.status) + ": " + r.out;
    return false;
  }
  return readPng(pngFile, image, problem);
}

// Collects 6 bits a character and emits a byte whenever 8 are there. "TWE=" gives 19, 22, 4: after
// two characters 1238 >> 4 is 77 ("M"), after the third the low byte is 97 ("a"), and 2 bits stay
// over. A lone last character leaves 6 bits and is refused. On false, bytes may hold a part.
bool decodeBase64(std::string_view text, std::string& bytes) {
  bytes.clear();
  unsigned bits = 0;
  int count = 0;
  std::size_t end = text.size();
  while (end > 0 && text[end - 1] == '=') --end;
  if (text.size() - end > 2) return false;
  for (std::size_t i = 0; i < end; ++i) {
    const char c = text[i];
    unsigned v = 0;
    if (c >= 'A' && c <= 'Z')
      v = static_cast<unsigned>(c - 'A');
    else if (c >= 'a' && c <= 'z')
      v = static_cast<unsigned>(c - 'a' + 26);
    else if (c >= '0' && c <= '9')
      v = static_cast<unsigned>(c - '0' + 52);
    else if (c == '+')
      v = 62;
    else if (c == '/')
      v = 63;
    else
      return false;
    // Bits already emitted stay above count; the mask below drops them, and the unsigned shift
    // lets the oldest fall off.
    bits = (bits << 6) | v;
    count += 6;
    if (count >= 8) {
      count -= 8;
      bytes += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  // Left-over bits of a whole last group are padding, never a byte.
  return count < 6;
}

namespace {

// "k=v,k=v" into the map; false at a key without a value.
bool parseControl(std::string_view text, std::map<std::string, std::string>& keys) {
  while (!text.empty()) {
    // Without a comma the item runs to the end of the text, and the min below then removes just
    // what is left.
    const std::size_t comma = std::min(text.find(','), text.size());
    const std::string_view item = text.substr(0, comma);
    const std::size_t eq = item.find('=');
    if (eq == std::string_view::npos || eq == 0) return false;
    // A repeated key keeps its last value; an empty value is accepted.
    keys[std::string(item.substr(0, eq))] = std::string(item.substr(eq + 1));
    text.remove_prefix(std::min(comma + 1, text.size()));
  }
  return true;
}

// Leaves value alone on failure. A number too long for strtol comes back as the largest long and
// fails the upper limit.
bool toInt(const std::map<std::string, std::string>& keys, const std::string& key, int& value) {
  const auto it = keys.find(key);
  if (it == keys.end() || it->second.empty()) return false;
  char* end = nullptr;
  const long v = std::strtol(it->second.c_str(), &end, 10);
  if (*end != '\0' || v < 0 || v > 1000000) return false;
  value = static_cast<int>(v);
  return true;
}

}  // namespace

bool decodeKitty(std::string_view bytes, KittyPicture& picture, std::string& problem) {
  picture = {};
  std::string rgba;
  bool last = false;
  while (!bytes.empty()) {
    const std::string where = "chunk " + std::to_string(picture.chunks + 1) + ": ";
    if (last) {
      problem = where + "bytes after the chunk with m=0";
      return false;
    }
    if (!bytes.starts_with("\x1b_G")) {
      problem = where + "does not start with ESC _ G";
      return false;
    }
    const std::size_t end = bytes.find("\x1b\\");
    if (end == std::string_view::npos) {
      problem = where + "has no ESC \\";
      return false;
    }
    const std::string_view body = bytes.substr(3, end - 3);
    bytes.remove_prefix(end + 2);
    const std::size_t semicolon = std::min(body.find(';'), body.size());
    std::map<std::string, std::string> keys;
    if (!parseControl(body.substr(0, semicolon), keys)) {
      problem = where + "control data \"" + std::string(body.substr(0, semicolon)) + "\" is not key=value,...";
      return false;
    }
    // Each chunk's base64 is decoded on its own (it may end in padding).
    std::string bytesOfChunk;
    // A chunk without a semicolon has no payload and adds nothing.
    if (semicolon < body.size() && !decodeBase64(body.substr(semicolon + 1), bytesOfChunk)) {
      problem = where + "the payload is not base64";
      return false;
    }
    rgba += bytesOfChunk;
    const auto m = keys.find("m");
    if (m != keys.end() && m->second != "0" && m->second != "1") {
      problem = where + "m=" + m->second;
      return false;
    }
    // A chunk without m counts as the last, so a picture in a single chunk may leave it out.
    last = m == keys.end() || m->second == "0";
    if (picture.chunks == 0) {
      picture.control = keys;
    } else {
      keys.erase("m");
      if (!keys.empty()) {
        problem = where + "carries keys other than m";
        return false;
      }
    }
    ++picture.chunks;
  }
  // Empty input ends here too, since no chunk has set last.
  if (!last) {
    problem = "the last chunk says m=1";
    return false;
  }
  const auto& c = picture.control;
  if (c.count("f") == 0 || c.at("f") != "32") {
    problem = "the picture is not f=32 (RGBA)";
    return false;
  }
  int w = 0, h = 0;
  if (!toInt(c, "s", w) || !toInt(c, "v", h)) {
    problem = "the first chunk gives no size s, v";
    return false;
  }
  if (c.count("o") != 0) {
    // Compressed with zlib: inflated here to the size the picture must have.
    if (c.at("o") != "z") {
      problem = "the picture is compressed as o=" + c.at("o");
      return false;
    }
    // The spare byte lets an oversized payload show. For 2 by 1 pixels the buffer is 9: 9 inflated
    // bytes fail the size check below, and 10 already make uncompress fail.
    std::string inflated(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4 + 1, '\0');
    uLongf length = inflated.size();
    if (uncompress(reinterpret_cast<Bytef*>(inflated.data()), &length, reinterpret_cast<const Bytef*>(rgba.data()),
                   rgba.size()) != Z_OK) {
      problem = "the payload (o=z) does not inflate";
      return false;
    }
    inflated.resize(length);
    rgba = std::move(inflated);
  }
  if (rgba.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) {
    problem = "the payload holds " + std::to_string(rgba.size()) + " bytes for " + std::to_string(w) + " by " +
              std::to_string(h) + " RGBA pixels";
    return false;
  }
  // Set only on success, whereas control and chunks may be filled after a failure.
  picture.image = {w, h, std::vector<std::uint8_t>(rgba.begin(), rgba.end())};
  return true;
}

// Equal sizes are checked first because the loop reads both images with one index. Alpha counts as
// well as colour.
PictureDifference compare(const RgbaImage& got, const RgbaImage& want) {
  PictureDifference d;
  if (got.width != want.width || got.height != want.height || got.rgba.size() != want.rgba.size()) {
    d.sizeDiffers = true;
    return d;
  }
  if (got.rgba == want.rgba) return d;
  const std::uint8_t* a = got.rgba.data();
  const std::uint8_t* b = want.rgba.data();
  for (std::size_t i = 0; i < got.rgba.size(); i += 4) {
    if (a[i] == b[i] && a[i + 1] == b[i + 1] && a[i + 2] == b[i + 2] && a[i + 3] == b[i + 3]) continue;
    // Counting goes on, but only the first difference is located: byte 2568 in a 640 wide image is
    // pixel 642, so x 2, y 1.
    if (d.count++ == 0) {
      const auto pixel = static_cast<int>(i / 4);
      d.x = pixel % got.width;
      d.y = pixel / got.width;
    }
  }
  return d;
}

namespace {

std::string pixelText(const RgbaImage& image, int x, int y) {
  const std::size_t i =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 4;
  std::string s = "(";
  for (std::size_t k = 0; k < 4; ++k) s += std::to_string(image.rgba[i + k]) + (k < 3 ? "," : ")");
  return s;
}

}  // namespace

// The size case must come first: no position is recorded then, and pixelText would index images of
// different shapes.
std::string describe(const PictureDifference& d, const RgbaImage& got, const RgbaImage& want) {
  if (d.sizeDiffers)
    return "size " + std::to_string(got.width) + "x" + std::to_string(got.height) + " where " +
           std::to_string(want.width) + "x" + std::to_string(want.height) + " was expected";
  if (d.count == 0) return "same";
  return std::to_string(d.count) + " pixels differ, the first at (" + std::to_string(d.x) + ", " + std::to_string(d.y) +
         "): " + pixelText(got, d.x, d.y) + " where " + pixelText(want, d.x, d.y) + " was expected";
}

}  // namespace qc::testing
