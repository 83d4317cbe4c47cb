// The picture encoder lives in a module of its own (libqcpicture.so beside
// the programs), loaded when a terminal that shows pictures first gets one:
// the encoding library and the libraries it brings are not loaded at every
// program start, nor ever in a terminal of text only.
#pragma once

#include <cstdint>
#include <string>

namespace rt::terminal {

constexpr int pictureEncoderVersion = 1;

enum class EncodedAs { Sixel = 1, Kitty = 2 };

struct PictureEncoder {
  int version;
  // Appends the picture (RGBA, width by height pixels, shown at the cursor
  // over cols by rows cells) to `out`; false when the encoding failed. A
  // sixel picture is one cell of width by height pixels (its height whole
  // bands of six rows), so that nothing is scaled on the way, in white and
  // black only: each pixel the nearer of the two.
  bool (*encode)(EncodedAs as, const std::uint8_t* rgba, int width, int height, int cols, int rows, std::string& out);
};

// The encoder, the module loaded at the first call; null with `problem` set
// (naming the module and the cause) when it cannot be loaded.
const PictureEncoder* pictureEncoder(std::string& problem);

}  // namespace rt::terminal
