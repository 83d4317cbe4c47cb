// Whether the terminal can show the graphics screen as a picture, and in
// which protocol: asked once at the start (the questions go out with the
// first screen, the answers come in with the keys), decided when the
// program first shows a graphics screen. QC_GRAPHICS=auto|sixel|kitty|braille
// overrides what the terminal says.
#pragma once

#include <string>
#include <string_view>

#include "runtime/terminal/key_decoder.h"

namespace rt::terminal {

enum class GraphicsSetting { Auto, Sixel, Kitty, Braille };

// QC_GRAPHICS's value (null or empty: auto); false with `problem` set for a
// value that is none of the four.
bool parseGraphicsSetting(const char* value, GraphicsSetting& setting, std::string& problem);

// How the graphics screen is shown: braille dots in the cells, or a picture.
enum class PictureProtocol { Braille, Sixel, Kitty };

// What the terminal has answered so far.
struct PictureDetection {
  bool answered = false;              // the device attributes came, which every terminal sends last
  bool sixel = false;                 // attribute 4
  bool kitty = false;                 // the graphics query's picture was taken
  int cellWidth = 0, cellHeight = 0;  // from the cell size report
  int areaWidth = 0, areaHeight = 0;  // from the text area report
};

// The questions, in the order the answers are awaited: the graphics query,
// the cell size, and last the device attributes (answered by all). Empty
// when nothing needs asking: the setting is braille, or the terminal (the
// Linux console) would show the graphics query as text.
std::string detectionQueries(GraphicsSetting setting, std::string_view term);

void noteReply(PictureDetection& d, const TerminalReply& reply);

struct PictureChoice {
  PictureProtocol protocol = PictureProtocol::Braille;
  int cellWidth = 0, cellHeight = 0;  // pixels of one text cell
};

// The cell size in pixels: the window's size in pixels over its cells (the
// kernel's window size), else the cell size report, else the text area
// report over the cells; 0 by 0 when none is known.
void cellSizeOf(const PictureDetection& d, int pixelWidth, int pixelHeight, int rows, int cols, int& cellWidth,
                int& cellHeight);

// The choice: a forced protocol is taken (with a cell of 8 by 16 pixels when
// the terminal tells none); auto takes sixel, then kitty, when the terminal
// answered that it has them and its cell size is known; anything else is
// braille.
PictureChoice choosePictures(GraphicsSetting setting, const PictureDetection& d, int pixelWidth, int pixelHeight,
                             int rows, int cols);

}  // namespace rt::terminal
