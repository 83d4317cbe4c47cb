// The generated code page 437 fonts against known ROM shapes.
#include "runtime/font.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

std::vector<std::uint16_t> rows(int cw, int ch, int code) {
  const std::uint16_t* g = rt::glyphRows(cw, ch, static_cast<std::uint8_t>(code));
  return g ? std::vector<std::uint16_t>(g, g + ch) : std::vector<std::uint16_t>{};
}

TEST(Font, CgaShapesAreTheRomShapes) {
  // Bytes of the 8 by 8 ROM, shifted into the top of the 16-bit rows.
  const std::vector<std::uint16_t> letterA = {0x3000, 0x7800, 0xCC00, 0xCC00, 0xFC00, 0xCC00, 0xCC00, 0x0000};
  EXPECT_EQ(rows(8, 8, 'A'), letterA);
  EXPECT_EQ(rows(8, 8, 205), (std::vector<std::uint16_t>{0, 0, 0xFF00, 0, 0xFF00, 0, 0, 0}));  // double horizontal
  EXPECT_EQ(rows(8, 8, 186), std::vector<std::uint16_t>(8, 0x3600));                           // double vertical
  EXPECT_EQ(rows(8, 8, 202), (std::vector<std::uint16_t>{0x3600, 0x3600, 0xF700, 0, 0xFF00, 0, 0, 0}));
  EXPECT_EQ(rows(8, 8, 26), (std::vector<std::uint16_t>{0, 0x1800, 0x0C00, 0xFE00, 0x0C00, 0x1800, 0, 0}));
}

TEST(Font, MdaCellsAreNinePixelsWideAndJoin) {
  // Box-drawing characters run through the ninth column and the full height,
  // so neighbouring cells join up.
  std::vector<std::uint16_t> horizontal(14, 0);
  horizontal[5] = horizontal[7] = 0xFF80;
  EXPECT_EQ(rows(9, 14, 205), horizontal);
  EXPECT_EQ(rows(9, 14, 186), std::vector<std::uint16_t>(14, 0x3600));
  EXPECT_EQ(rows(9, 14, 219), std::vector<std::uint16_t>(14, 0xFF80));
  EXPECT_EQ(rows(9, 14, 'A')[2], 0x0800);  // the point of the 9 by 14 "A", two rows down
}

TEST(Font, BlanksAndCellBounds) {
  for (auto [cw, ch] : {std::pair{8, 8}, std::pair{9, 14}}) {
    EXPECT_EQ(rows(cw, ch, 0), std::vector<std::uint16_t>(static_cast<std::size_t>(ch), 0));
    EXPECT_EQ(rows(cw, ch, ' '), std::vector<std::uint16_t>(static_cast<std::size_t>(ch), 0));
    const std::uint16_t outside = static_cast<std::uint16_t>(0xFFFFu >> cw);
    int drawn = 0;
    for (int code = 1; code < 256; ++code) {
      bool any = false;
      for (std::uint16_t r : rows(cw, ch, code)) {
        EXPECT_EQ(r & outside, 0) << "code " << code << " in the " << cw << " by " << ch << " font";
        any = any || r != 0;
      }
      drawn += any;
    }
    EXPECT_EQ(drawn, 255 - 2) << "only codes 0, 32 and 255 are blank";
  }
  EXPECT_EQ(rt::glyphRows(8, 14, 'A'), nullptr);
}

}  // namespace
