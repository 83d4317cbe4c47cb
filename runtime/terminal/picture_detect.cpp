/*
 * Works out how graphics can be shown: it builds the questions for the terminal, gathers the
 * answers and picks a protocol and a cell size from them. noteReply fills a PictureDetection one
 * reply at a time, in whatever order they come; choosePictures reads it together with the window's
 * size and the user's setting. Nothing here does input or output or keeps state, so a choice rests
 * on the replies noted before it.
 */
#include "runtime/terminal/picture_detect.h"

#include <algorithm>

namespace rt::terminal {

bool parseGraphicsSetting(const char* value, GraphicsSetting& setting, std::string& problem) {
  const std::string_view v = value ? value : "";
  if (v.empty() || v == "auto") {
    setting = GraphicsSetting::Auto;
  } else if (v == "sixel") {
    setting = GraphicsSetting::Sixel;
  } else if (v == "kitty") {
    setting = GraphicsSetting::Kitty;
  } else if (v == "braille") {
    setting = GraphicsSetting::Braille;
  } else {
    std::string shown;
    // Control bytes become '?' so that the message cannot send the terminal escape sequences. The
    // cast keeps UTF-8 bytes, negative where char is signed, from counting as below 32.
    for (char c : v) shown += (static_cast<unsigned char>(c) < 32 || c == 127) ? '?' : c;
    problem = "QC_GRAPHICS=\"" + shown +
              "\" is not a graphics setting: use auto (ask the terminal; the default), sixel, kitty or braille";
    return false;
  }
  return true;
}

std::string detectionQueries(GraphicsSetting setting, std::string_view term) {
  // Matched by prefix, so a name such as "linux-16color" gets no questions either.
  if (setting == GraphicsSetting::Braille || term.substr(0, 5) == "linux") return {};
  // A one-pixel picture the terminal is asked to check, not to keep or show.
  return "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"
         "\x1b[16t"
         "\x1b[c";
}

void noteReply(PictureDetection& d, const TerminalReply& reply) {
  switch (reply.kind) {
    case TerminalReply::Kind::DeviceAttributes:
      // Only this reply sets answered, so Auto stays with braille until it comes, whatever the
      // other replies said.
      d.answered = true;
      d.sixel = std::find(reply.attributes.begin(), reply.attributes.end(), 4) != reply.attributes.end();
      break;
    case TerminalReply::Kind::CellSize:
      d.cellWidth = reply.width;
      d.cellHeight = reply.height;
      break;
    case TerminalReply::Kind::TextAreaSize:
      d.areaWidth = reply.width;
      d.areaHeight = reply.height;
      break;
    case TerminalReply::Kind::KittyGraphics: d.kitty = reply.ok; break;
  }
}

namespace {

// A cell no terminal has: smaller than 2 pixels or larger than 256.
bool plausible(int w, int h) { return w >= 2 && h >= 2 && w <= 256 && h <= 256; }

}  // namespace

void cellSizeOf(const PictureDetection& d, int pixelWidth, int pixelHeight, int rows, int cols, int& cellWidth,
                int& cellHeight) {
  cellWidth = cellHeight = 0;
  // Integer division drops the remainder: 640 by 400 pixels over 80 columns and 25 rows give 8 by
  // 16. A window size of 0 pixels gives 0, fails plausible and leads on to the next source.
  if (rows > 0 && cols > 0 && plausible(pixelWidth / cols, pixelHeight / rows)) {
    cellWidth = pixelWidth / cols;
    cellHeight = pixelHeight / rows;
  } else if (plausible(d.cellWidth, d.cellHeight)) {
    cellWidth = d.cellWidth;
    cellHeight = d.cellHeight;
  } else if (rows > 0 && cols > 0 && plausible(d.areaWidth / cols, d.areaHeight / rows)) {
    cellWidth = d.areaWidth / cols;
    cellHeight = d.areaHeight / rows;
  }
}

PictureChoice choosePictures(GraphicsSetting setting, const PictureDetection& d, int pixelWidth, int pixelHeight,
                             int rows, int cols) {
  PictureChoice c;
  cellSizeOf(d, pixelWidth, pixelHeight, rows, cols, c.cellWidth, c.cellHeight);
  switch (setting) {
    case GraphicsSetting::Braille: c.protocol = PictureProtocol::Braille; break;
    case GraphicsSetting::Sixel: c.protocol = PictureProtocol::Sixel; break;
    case GraphicsSetting::Kitty: c.protocol = PictureProtocol::Kitty; break;
    case GraphicsSetting::Auto:
      // Sixel first where both are offered: the terminals that offer both
      // implement sixel the more completely.
      c.protocol = !d.answered || c.cellWidth == 0 ? PictureProtocol::Braille
                   : d.sixel                       ? PictureProtocol::Sixel
                   : d.kitty                       ? PictureProtocol::Kitty
                                                   : PictureProtocol::Braille;
      break;
  }
  // Only a forced protocol gets here without a cell size, as Auto has already fallen back to
  // braille.
  if (c.protocol != PictureProtocol::Braille && c.cellWidth == 0) {
    c.cellWidth = 8;
    c.cellHeight = 16;
  }
  if (c.protocol == PictureProtocol::Braille) c.cellWidth = c.cellHeight = 0;
  return c;
}

}  // namespace rt::terminal
