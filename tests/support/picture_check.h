// Whether the picture a terminal is sent for the graphics screen of a
// headless run shows the framebuffer by the picture rule: the bytes are made
// as the terminal front end makes them (composePictureFrame, then
// updatePicture on a cleared screen with the encoder module), taken apart by
// the independent decoders of support/picture_decode.h and compared pixel
// for pixel with the framebuffer scaled by the rule.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

#include "runtime/runtime.h"
#include "runtime/terminal/picture_module.h"
#include "runtime/terminal/picture_output.h"
#include "runtime/terminal/screen_layout.h"
#include "support/picture_decode.h"

namespace qc::testing {

// A terminal: its size in cells and the pixels of a cell.
struct PictureTerminal {
  const char* name;
  int rows, cols, cellWidth, cellHeight;
};

// Pictures larger and smaller than both framebuffers (640 by 200, 720 by
// 348), whole and cut to whole sixel bands, at the top left and centred.
inline constexpr PictureTerminal pictureTerminals[] = {
    {"80x25 of 8x17: 24 rows, 640x408", 25, 80, 8, 17},
    {"100x30 of 9x18: 25 rows centred, 720x450", 30, 100, 9, 18},
    {"80x24 of 10x20: 23 rows, 800x460, sixel 456", 24, 80, 10, 20},
    {"83x27 of 7x13: 25 rows at 1,1, 560x325, sixel 324", 27, 83, 7, 13},
};

// A display type (of SP.DAT, of EXPT.CNF) and the graphics screen the
// programs draw on with it.
struct PictureDisplay {
  const char* type;
  int mode, width, height;
};
inline void PrintTo(const PictureDisplay& d, std::ostream* os) { *os << "display type " << d.type; }
inline constexpr PictureDisplay pictureDisplays[] = {{"C", 2, 640, 200}, {"H", 3, 720, 348}};

// xterm's cursor move; the rest of the description is not used.
inline rt::terminal::TerminalCaps pictureCaps() {
  rt::terminal::TerminalCaps caps;
  caps.cup = "\x1b[%i%p1%d;%p2%dH";
  return caps;
}

// The bytes that show the graphics screen as a picture in the terminal.
inline ::testing::AssertionResult pictureBytes(const rt::Runtime& rt, const PictureTerminal& t,
                                               rt::terminal::PictureProtocol protocol, std::string& bytes) {
  std::string problem;
  const rt::terminal::PictureEncoder* encoder = rt::terminal::pictureEncoder(problem);
  if (encoder == nullptr) return ::testing::AssertionFailure() << "no picture encoder: " << problem;
  const rt::terminal::TerminalFrame frame =
      rt::terminal::composePictureFrame(rt, t.rows, t.cols, {protocol, t.cellWidth, t.cellHeight});
  if (!frame.picture) return ::testing::AssertionFailure() << "the frame has no picture";
  rt::terminal::PictureShown shown;
  bytes.clear();
  if (!rt::terminal::updatePicture(pictureCaps(), shown, *frame.picture, /*cleared=*/true, *encoder, bytes))
    return ::testing::AssertionFailure() << "the encoder failed";
  return ::testing::AssertionSuccess();
}

// The framebuffer of the graphics screen scaled by the rule.
inline RgbaImage expectedPictureOf(const rt::Runtime& rt, int width, int height) {
  return expectedPicture(rt.graphics.width, rt.graphics.height, rt.graphics.pixels, width, height);
}

// The cursor move to the area's top left corner: xterm's cup of 1-based
// row and column.
inline std::string cursorMoveTo(const CellArea& a) {
  return "\x1b[" + std::to_string(a.top + 1) + ";" + std::to_string(a.left + 1) + "H";
}

// The bytes before the picture must be the move to its corner; `picture`
// is what follows, starting with `introducer`.
inline ::testing::AssertionResult afterCursorMove(std::string_view bytes, const CellArea& area,
                                                  std::string_view introducer, std::string_view& picture) {
  const std::size_t start = bytes.find(introducer);
  if (start == std::string_view::npos) return ::testing::AssertionFailure() << "no picture in the bytes";
  const std::string move = cursorMoveTo(area);
  if (bytes.substr(0, start) != move)
    return ::testing::AssertionFailure() << "the bytes before the picture are \"" << bytes.substr(1, start - 1)
                                         << "\" after ESC, not the move to row " << area.top + 1 << " column "
                                         << area.left + 1;
  picture = bytes.substr(start);
  return ::testing::AssertionSuccess();
}

// Where a comparison leaves its files: a directory of its own under the
// temporary directory, removed when the pictures are equal, kept (with the
// bytes sent, the decoded and the expected picture) when they are not.
class PictureScratch {
 public:
  PictureScratch() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "qc-picture-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) != nullptr) dir_ = tmpl;
  }
  ~PictureScratch() {
    if (!keep_ && !dir_.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(dir_, ec);
    }
  }
  PictureScratch(const PictureScratch&) = delete;
  PictureScratch& operator=(const PictureScratch&) = delete;
  const std::filesystem::path& dir() const { return dir_; }
  // Keeps the directory, with both pictures; says where.
  std::string keep(const RgbaImage& got, const RgbaImage& want) {
    keep_ = true;
    writePng(dir_ / "decoded.png", got);
    writePng(dir_ / "expected.png", want);
    return " (decoded.png and expected.png in " + dir_.string() + ")";
  }

 private:
  std::filesystem::path dir_;
  bool keep_ = false;
};

inline ::testing::AssertionResult equalPictures(const RgbaImage& got, const RgbaImage& want, PictureScratch& scratch) {
  const PictureDifference d = compare(got, want);
  if (!d.sizeDiffers && d.count == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << describe(d, got, want) << scratch.keep(got, want);
}

// The sixel picture of the graphics screen in terminal `t`, decoded by
// sixel2png, against the framebuffer scaled by the rule.
inline ::testing::AssertionResult sixelPictureShowsTheFramebuffer(const rt::Runtime& rt, const PictureTerminal& t) {
  std::string bytes;
  if (auto sent = pictureBytes(rt, t, rt::terminal::PictureProtocol::Sixel, bytes); !sent) return sent;
  const CellArea area = expectedPictureArea(t.rows, t.cols);
  std::string_view sixel;
  if (auto moved = afterCursorMove(bytes, area, "\x1bP", sixel); !moved) return moved;
  if (!sixel.ends_with("\x1b\\")) return ::testing::AssertionFailure() << "the sixel picture does not end in ESC \\";
  PictureScratch scratch;
  RgbaImage got;
  std::string problem;
  if (!decodeSixel(sixel, scratch.dir() / "picture.six", scratch.dir() / "decoded-by-sixel2png.png", got, problem))
    return ::testing::AssertionFailure() << problem;
  const RgbaImage want = expectedPictureOf(rt, expectedPictureWidth(area, t.cellWidth),
                                           expectedPictureHeight(area, t.cellHeight, /*sixel=*/true));
  return equalPictures(got, want, scratch);
}

// The kitty picture of the graphics screen in terminal `t`: its chunks, the
// first placing it over the area's cells, and its RGBA against the
// framebuffer scaled by the rule.
inline ::testing::AssertionResult kittyPictureShowsTheFramebuffer(const rt::Runtime& rt, const PictureTerminal& t) {
  std::string bytes;
  if (auto sent = pictureBytes(rt, t, rt::terminal::PictureProtocol::Kitty, bytes); !sent) return sent;
  const CellArea area = expectedPictureArea(t.rows, t.cols);
  std::string_view apc;
  if (auto moved = afterCursorMove(bytes, area, "\x1b_G", apc); !moved) return moved;
  KittyPicture picture;
  std::string problem;
  if (!decodeKitty(apc, picture, problem)) return ::testing::AssertionFailure() << problem;
  const int width = expectedPictureWidth(area, t.cellWidth);
  const int height = expectedPictureHeight(area, t.cellHeight, /*sixel=*/false);
  const std::map<std::string, std::string> placed = {{"a", "T"},
                                                     {"f", "32"},
                                                     {"s", std::to_string(width)},
                                                     {"v", std::to_string(height)},
                                                     {"c", std::to_string(area.cols)},
                                                     {"r", std::to_string(area.rows)}};
  for (const auto& [key, value] : placed) {
    const auto it = picture.control.find(key);
    if (it == picture.control.end() || it->second != value)
      return ::testing::AssertionFailure()
             << "the first chunk has " << key << "=" << (it == picture.control.end() ? "(none)" : it->second)
             << ", not " << key << "=" << value;
  }
  PictureScratch scratch;
  return equalPictures(picture.image, expectedPictureOf(rt, width, height), scratch);
}

}  // namespace qc::testing
