// Where the picture goes, and what is sent again when the framebuffer
// changes: nothing when it did not, for sixel only the cell rows that show
// the change, the whole picture when the screen was cleared or the layout
// changed.
#include "runtime/terminal/picture_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/terminal/picture_layout.h"

namespace {

using rt::terminal::EncodedAs;
using rt::terminal::PictureArea;
using rt::terminal::PictureFrame;
using rt::terminal::PictureProtocol;
using rt::terminal::PictureShown;
using rt::terminal::PictureSource;

TEST(PictureArea, CoversTheScreensCellsAboveTheLastLine) {
  struct Case {
    int rows, cols;
    PictureArea area;
  };
  for (const Case& c :
       {Case{25, 80, {0, 0, 24, 80}}, Case{24, 80, {0, 0, 23, 80}}, Case{26, 80, {0, 0, 25, 80}},
        Case{30, 100, {2, 10, 25, 80}}, Case{31, 101, {3, 10, 25, 80}}, Case{25, 120, {0, 20, 24, 80}}}) {
    SCOPED_TRACE(std::to_string(c.rows) + " by " + std::to_string(c.cols));
    EXPECT_EQ(rt::terminal::pictureArea(c.rows, c.cols), c.area);
  }
}

TEST(PictureArea, SixelPicturesAreWholeBands) {
  const PictureArea a{0, 0, 24, 80};
  auto sixel = rt::terminal::pictureSize(a, 10, 19, PictureProtocol::Sixel);
  auto kitty = rt::terminal::pictureSize(a, 10, 19, PictureProtocol::Kitty);
  EXPECT_EQ(sixel.width, 800);
  EXPECT_EQ(sixel.height, 456 - 456 % 6);
  EXPECT_EQ(kitty.height, 456);
}

// Scaling: every picture pixel shows the framebuffer pixel it falls on, so
// the lit pixels of a 640 by 200 screen keep their places at any size.
TEST(PictureScaling, EachPixelShowsTheOneItFallsOn) {
  PictureSource s{4, 2, {1, 0, 0, 1, 0, 1, 1, 0}};
  auto rgba = rt::terminal::scaledPicture(s, 6, 4, 0, 4);
  const char* expected[] = {"110001", "110001", "001110", "001110"};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) {
      const std::uint8_t v = rgba[static_cast<std::size_t>((y * 6 + x) * 4)];
      EXPECT_EQ(v, expected[y][x] == '1' ? 255 : 0) << x << "," << y;
      EXPECT_EQ(rgba[static_cast<std::size_t>((y * 6 + x) * 4 + 3)], 255);
    }
  int first = 0, last = 0;
  rt::terminal::pictureRowsShowing(200, 408, 100, 100, first, last);
  EXPECT_EQ(first, 204);  // 204 * 200 / 408 = 100, 203 * 200 / 408 = 99
  EXPECT_EQ(last, 206);   // 206 * 200 / 408 = 100, 207 * 200 / 408 = 101
}

// An encoder that keeps what it was given.
struct Call {
  EncodedAs as;
  int width, height, cols, rows;
  std::vector<std::uint8_t> rgba;
};
std::vector<Call> calls;
bool recordingEncode(EncodedAs as, const std::uint8_t* rgba, int width, int height, int cols, int rows,
                     std::string& out) {
  calls.push_back({as, width, height, cols, rows,
                   std::vector<std::uint8_t>(rgba, rgba + static_cast<std::size_t>(width * height * 4))});
  out += "<picture>";
  return true;
}
const rt::terminal::PictureEncoder recorder{rt::terminal::pictureEncoderVersion, recordingEncode};

rt::terminal::TerminalCaps xtermCaps() {
  rt::terminal::TerminalCaps caps;
  caps.cup = "\x1b[%i%p1%d;%p2%dH";
  return caps;
}

PictureFrame chartFrame(PictureProtocol p) {
  PictureFrame f;
  f.protocol = p;
  f.area = {2, 10, 25, 80};
  f.cellWidth = 8;
  f.cellHeight = 16;
  f.source = {640, 200, std::vector<std::uint8_t>(640 * 200)};
  for (int x = 0; x < 640; ++x) f.source.pixels[static_cast<std::size_t>(100 * 640 + x)] = 1;  // a line
  return f;
}

class PictureUpdate : public ::testing::Test {
 protected:
  void SetUp() override { calls.clear(); }
  std::string update(PictureShown& shown, const PictureFrame& next, bool cleared) {
    std::string out;
    EXPECT_TRUE(rt::terminal::updatePicture(caps, shown, next, cleared, recorder, out));
    return out;
  }
  rt::terminal::TerminalCaps caps = xtermCaps();
};

TEST_F(PictureUpdate, SentWholeOnceThenOnlyWhenTheFramebufferChanges) {
  PictureShown shown;
  PictureFrame f = chartFrame(PictureProtocol::Sixel);
  EXPECT_EQ(update(shown, f, true), "\x1b[3;11H<picture>");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].as, EncodedAs::Sixel);
  EXPECT_EQ(calls[0].width, 640);
  EXPECT_EQ(calls[0].height, 396);  // 400 down to whole bands
  EXPECT_EQ(calls[0].rgba, rt::terminal::scaledPicture(f.source, 640, 396, 0, 396));

  EXPECT_EQ(update(shown, f, false), "");  // unchanged
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_EQ(update(shown, f, true), "\x1b[3;11H<picture>");  // the screen was cleared
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(PictureUpdate, SixelSendsTheCellRowsOfTheChange) {
  PictureShown shown;
  PictureFrame f = chartFrame(PictureProtocol::Sixel);
  update(shown, f, true);
  calls.clear();
  // A text cell at row 13 (framebuffer rows 96 to 103 of the 8 by 8 cells)
  // shows in picture rows 191 to 205 (of 396): cell rows 11 to 12 of the
  // area, sent from the top of cell row 11 (row 176), 30 rows, five bands.
  for (int y = 96; y <= 103; ++y) f.source.pixels[static_cast<std::size_t>(y * 640 + 9)] = 1;
  EXPECT_EQ(update(shown, f, false), "\x1b[14;11H<picture>");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].width, 640);
  EXPECT_EQ(calls[0].height, 30);
  EXPECT_EQ(calls[0].rgba, rt::terminal::scaledPicture(f.source, 640, 396, 176, 30));

  // Cells of 17 rows: the picture is 420 rows (425 down to whole bands). A
  // change in the last two text rows shows from picture row 387 (cell row
  // 22, row 374) to 419; whole bands from 374 would end at 422, past the
  // picture: the whole picture again.
  PictureShown tall;
  PictureFrame t = chartFrame(PictureProtocol::Sixel);
  t.cellHeight = 17;
  update(tall, t, true);
  calls.clear();
  for (int y = 184; y <= 199; ++y) t.source.pixels[static_cast<std::size_t>(y * 640 + 9)] = 1;
  EXPECT_EQ(update(tall, t, false), "\x1b[3;11H<picture>");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].height, 420);
}

TEST_F(PictureUpdate, ANewLayoutOrAKittyPictureIsSentWhole) {
  PictureShown shown;
  PictureFrame f = chartFrame(PictureProtocol::Sixel);
  update(shown, f, true);
  f.cellWidth = 9;  // the font changed
  update(shown, f, false);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].width, 720);

  calls.clear();
  PictureShown kitty;
  PictureFrame k = chartFrame(PictureProtocol::Kitty);
  EXPECT_EQ(update(kitty, k, true), "\x1b[3;11H<picture>");
  k.source.pixels[0] = 1;
  EXPECT_EQ(update(kitty, k, false), std::string(rt::terminal::deleteKittyPictures) + "\x1b[3;11H<picture>");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].as, EncodedAs::Kitty);
  EXPECT_EQ(calls[1].height, 400);
  EXPECT_EQ(calls[1].cols, 80);
  EXPECT_EQ(calls[1].rows, 25);

  EXPECT_EQ(rt::terminal::pictureRemoval(kitty), rt::terminal::deleteKittyPictures);
  EXPECT_FALSE(kitty.shown);
  EXPECT_EQ(rt::terminal::pictureRemoval(shown), "");  // a sixel picture goes with the clearing
}

}  // namespace
