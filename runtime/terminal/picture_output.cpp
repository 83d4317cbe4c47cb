/*
 * Turns a picture frame into terminal bytes and keeps in PictureShown what the terminal then
 * holds. updatePicture compares the next frame with the kept one and sends nothing, a sixel strip
 * or the whole picture. It changes PictureShown only after the encoding succeeded, so a failed
 * update can be worked out again from the same state. Both public functions must be given the same
 * PictureShown.
 */
#include "runtime/terminal/picture_output.h"

#include <algorithm>

namespace rt::terminal {
namespace {

// The source sizes must match too, as changedRows walks both pixel vectors by the first one's
// width and height.
bool sameLayout(const PictureFrame& a, const PictureFrame& b) {
  return a.protocol == b.protocol && a.area == b.area && a.cellWidth == b.cellWidth && a.cellHeight == b.cellHeight &&
         a.source.width == b.source.width && a.source.height == b.source.height;
}

EncodedAs encodedAs(PictureProtocol p) { return p == PictureProtocol::Kitty ? EncodedAs::Kitty : EncodedAs::Sixel; }

// Picture rows first .. first + count - 1 at the cursor, at cell row `cellRow` of the area.
bool sendRows(const TerminalCaps& caps, const PictureFrame& f, const PictureSize& size, int cellRow, int first,
              int count, const PictureEncoder& encoder, std::string& out) {
  const std::vector<std::uint8_t> rgba = scaledPicture(f.source, size.width, size.height, first, count);
  // Collected apart from out, so that a failed encoding leaves no stray cursor movement there.
  std::string bytes = expand(caps.cup, f.area.top + cellRow, f.area.left);
  // A sixel strip of 6 rows in cells of 16 would come to 0 cells, which the encoder refuses, hence
  // at least 1.
  if (!encoder.encode(encodedAs(f.protocol), rgba.data(), size.width, count, f.area.cols,
                      std::max(1, count / std::max(f.cellHeight, 1)), bytes))
    return false;
  out += bytes;
  return true;
}

// The framebuffer rows that differ, first and last; false when none does.
bool changedRows(const PictureSource& a, const PictureSource& b, int& first, int& last) {
  first = -1;
  const auto w = static_cast<std::size_t>(a.width);
  for (int y = 0; y < a.height; ++y) {
    const auto begin = static_cast<std::size_t>(y) * w;
    if (std::equal(a.pixels.begin() + static_cast<std::ptrdiff_t>(begin),
                   a.pixels.begin() + static_cast<std::ptrdiff_t>(begin + w),
                   b.pixels.begin() + static_cast<std::ptrdiff_t>(begin)))
      continue;
    if (first < 0) first = y;
    last = y;
  }
  return first >= 0;
}

}  // namespace

bool updatePicture(const TerminalCaps& caps, PictureShown& shown, const PictureFrame& next, bool cleared,
                   const PictureEncoder& encoder, std::string& out) {
  const PictureSize size = pictureSize(next.area, next.cellWidth, next.cellHeight, next.protocol);
  if (size.width <= 0 || size.height <= 0) return true;
  const bool whole = cleared || !shown.shown || !sameLayout(shown.frame, next);
  int firstChanged = 0, lastChanged = next.source.height - 1;
  if (!whole && !changedRows(shown.frame.source, next.source, firstChanged, lastChanged)) return true;

  bool sent = false;
  if (!whole && next.protocol == PictureProtocol::Sixel) {
    // The cell rows that show the change, drawn over the picture; their
    // height up to whole bands, which must stay within the picture.
    int first = 0, last = 0;
    pictureRowsShowing(next.source.height, size.height, firstChanged, lastChanged, first, last);
    // The cursor can only stand on a cell, so the strip starts at a cell's top. With cells of 16,
    // changed rows 40 to 44 give cellRow 2, top 32 and count 13, rounded up to 18.
    const int cellRow = first / next.cellHeight;
    const int top = cellRow * next.cellHeight;
    int count = last + 1 - top;
    count += (6 - count % 6) % 6;
    // A strip that would pass the picture's foot is dropped, and the whole picture is sent below.
    if (top + count <= size.height) {
      if (!sendRows(caps, next, size, cellRow, top, count, encoder, out)) return false;
      sent = true;
    }
  }
  if (!sent) {
    std::string bytes;
    // The deletion must come first: it takes away every kitty picture, the new one too if that
    // were already sent.
    if (next.protocol == PictureProtocol::Kitty && shown.shown) bytes += deleteKittyPictures;
    if (!sendRows(caps, next, size, 0, 0, size.height, encoder, bytes)) return false;
    out += bytes;
  }
  shown.shown = true;
  shown.frame = next;
  return true;
}

std::string pictureRemoval(PictureShown& shown) {
  std::string bytes;
  if (shown.shown && shown.frame.protocol == PictureProtocol::Kitty) bytes = deleteKittyPictures;
  // With this false the next updatePicture sends the whole picture, whatever frame is still kept.
  shown.shown = false;
  return bytes;
}

}  // namespace rt::terminal
