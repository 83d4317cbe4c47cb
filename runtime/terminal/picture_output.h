// The picture's bytes: the graphics screen sent as one picture over its
// cells, again only when the framebuffer changed (for sixel only the band of
// cell rows that changed, drawn over the old picture), and taken away when
// the program is back in text mode.
#pragma once

#include <string>

#include "runtime/terminal/picture_layout.h"
#include "runtime/terminal/picture_module.h"
#include "runtime/terminal/screen_writer.h"

namespace rt::terminal {

// What a picture frame shows: the framebuffer over the area's cells.
struct PictureFrame {
  PictureProtocol protocol = PictureProtocol::Sixel;
  PictureArea area;
  int cellWidth = 0, cellHeight = 0;
  PictureSource source;
};

// The picture the terminal shows, as far as the writer knows it.
struct PictureShown {
  bool shown = false;
  PictureFrame frame;
};

// The bytes that show `next` where the terminal shows `shown` (`cleared`:
// the screen was just cleared, so no picture is left); false, with nothing
// appended, when the encoder failed.
bool updatePicture(const TerminalCaps& caps, PictureShown& shown, const PictureFrame& next, bool cleared,
                   const PictureEncoder& encoder, std::string& out);

// The bytes that take a picture away (the kitty protocol's pictures stay
// above the text until deleted; a sixel picture goes with the clearing the
// caller must then do).
std::string pictureRemoval(PictureShown& shown);

// What deletes every kitty picture: also sent on the way out.
inline constexpr std::string_view deleteKittyPictures = "\x1b_Ga=d\x1b\\";

}  // namespace rt::terminal
