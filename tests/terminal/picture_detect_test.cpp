// What the terminal answers to the questions of the start: recognised among
// the keys (never typed), wherever the reads cut them, and the choice made
// from them.
#include "runtime/terminal/picture_detect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/keys.h"
#include "runtime/terminal/key_decoder.h"

namespace {

using namespace std::literals;
using rt::Key;
using rt::terminal::decodeKeys;
using rt::terminal::GraphicsSetting;
using rt::terminal::PictureDetection;
using rt::terminal::PictureProtocol;
using rt::terminal::TerminalReply;
namespace keys = rt::keys;

// Decodes `bytes` cut into reads at `cuts`, as the key wait does: each read
// decoded with more to come, what is left kept for the next, and the rest
// decoded once the terminal is quiet.
struct Decoded {
  std::vector<Key> keys;
  PictureDetection detection;
};
Decoded decodeInReads(const std::string& bytes, const std::vector<std::size_t>& cuts) {
  Decoded out;
  std::string pending;
  std::size_t from = 0;
  // Keys and replies come out of the same bytes but go separate ways: keys are kept in typing
  // order, and each reply updates the detection. Only the consumed bytes are erased, so an
  // unfinished sequence stays at the front of `pending` and the next read completes it.
  auto take = [&](const rt::terminal::DecodedKeys& d) {
    out.keys.insert(out.keys.end(), d.keys.begin(), d.keys.end());
    for (const TerminalReply& r : d.replies) noteReply(out.detection, r);
    pending.erase(0, d.consumed);
  };
  // The end of the input counts as the last cut, so an empty `cuts` means one read of everything.
  // Two equal cuts make an empty read between them, which must change nothing.
  std::vector<std::size_t> ends = cuts;
  ends.push_back(bytes.size());
  for (std::size_t end : ends) {
    pending += bytes.substr(from, end - from);
    from = end;
    take(decodeKeys(pending, true));
  }
  // Without this last call a tail that could still grow, such as a graphics reply with no
  // terminator, would stay in `pending`, and what the decoder makes of it would go unchecked.
  take(decodeKeys(pending, false));
  return out;
}

// The 4 in this list is the attribute for sixel graphics. The other attribute replies used in the
// table lack it, and `sixel` is expected only in rows that contain this one.
const std::string xtermAttributes = "\x1b[?63;1;2;4;6;9;15;16;22;28c";
const std::string tmuxAttributes = "\x1b[?1;2c";
const std::string kittyOk = "\x1b_Gi=31;OK\x1b\\";
// This has the same form and image number as the accepted reply and differs only in the text after
// the semicolon, so `kitty` has to depend on the OK and not merely on a graphics reply having
// come.
const std::string kittyRefused = "\x1b_Gi=31;ENOTSUPPORTED:not here\x1b\\";

struct ReplyCase {
  const char* terminal;
  std::string bytes;
  std::vector<Key> keys;  // typed among the replies
  // `answered` stands for the device attributes alone (ESC [ ? ... c). A cell size or graphics
  // reply does not set it: the row with an unended kitty OK and no attributes expects false.
  bool answered, sixel, kitty;
  int cellWidth, cellHeight;
};

// A size report gives the height before the width: ESC [ 6 ; 17 ; 8 t is a cell 8 wide and 17
// high. Attributes that begin with > instead of ? are no answer to the question, so that row
// leaves everything unset and still types no keys.
const std::vector<ReplyCase> replyCases = {
    {"xterm in VT340 mode", xtermAttributes, {}, true, true, false, 0, 0},
    {"a cell size report", "\x1b[6;17;8t" + xtermAttributes, {}, true, true, false, 8, 17},
    {"kitty", kittyOk + "\x1b[6;20;10t\x1b[?62;c", {}, true, false, true, 10, 20},
    {"kitty refusing the query", kittyRefused + "\x1b[?62;c", {}, true, false, false, 0, 0},
    {"tmux", tmuxAttributes, {}, true, false, false, 0, 0},
    {"no answer", "", {}, false, false, false, 0, 0},
    {"keys before, between and after",
     "a" + kittyOk + "\x1b[A" + xtermAttributes + "b",
     {Key("a"), keys::up, Key("b")},
     true,
     true,
     true,
     0,
     0},
    {"an F key typed in the middle", "\x1b[6;17;8t\x1bOP" + tmuxAttributes, {keys::f1}, true, false, false, 8, 17},
    {"a graphics reply ended by BEL", "\x1b_Gi=31;OK\x07" + xtermAttributes, {}, true, true, true, 0, 0},
    {"garbage: unknown report and broken sequences",
     "\x1b[?1$y\x1b[99;1;2t\x1b[>41;379;0c",
     {},
     false,
     false,
     false,
     0,
     0},
    {"garbage: a graphics reply never ended", "\x1b_Gi=31;OK", {}, false, false, false, 0, 0},
};

TEST(TerminalReplies, AreRecognisedAndNeverTyped) {
  for (const ReplyCase& c : replyCases) {
    SCOPED_TRACE(c.terminal);
    Decoded d = decodeInReads(c.bytes, {});
    EXPECT_EQ(d.keys, c.keys);
    EXPECT_EQ(d.detection.answered, c.answered);
    EXPECT_EQ(d.detection.sixel, c.sixel);
    EXPECT_EQ(d.detection.kitty, c.kitty);
    EXPECT_EQ(d.detection.cellWidth, c.cellWidth);
    EXPECT_EQ(d.detection.cellHeight, c.cellHeight);
  }
}

// Every way of cutting the replies into two or three reads gives the same.
TEST(TerminalReplies, SplitAcrossReadsAnywhere) {
  for (const ReplyCase& c : replyCases) {
    SCOPED_TRACE(c.terminal);
    for (std::size_t i = 1; i < c.bytes.size(); ++i) {
      // The first cut takes each position inside the bytes; the second starts at the same place
      // and moves on in threes, so for i = 1 it falls at 1, 4, 7 and so on. The row without bytes
      // has nothing to cut and is skipped.
      for (std::size_t j = i; j < c.bytes.size(); j += 3) {
        Decoded d = decodeInReads(c.bytes, {i, j});
        ASSERT_EQ(d.keys, c.keys) << "cut at " << i << " and " << j;
        ASSERT_EQ(d.detection.answered, c.answered) << "cut at " << i << " and " << j;
        ASSERT_EQ(d.detection.sixel, c.sixel) << "cut at " << i << " and " << j;
        ASSERT_EQ(d.detection.kitty, c.kitty) << "cut at " << i << " and " << j;
        ASSERT_EQ(d.detection.cellHeight, c.cellHeight) << "cut at " << i << " and " << j;
      }
    }
  }
}

// ESC [ ? and ESC _ G begin replies, so waiting longer for their rest delays no key. ESC [ 1 ; 5
// may be the start of Ctrl with a cursor key, and a single ESC is what the Esc key itself sends,
// so neither may be held up that long.
TEST(TerminalReplies, TheirStartsWaitLongerThanAKeys) {
  EXPECT_TRUE(rt::terminal::replyMayFollow("\x1b[?63;1"));
  EXPECT_TRUE(rt::terminal::replyMayFollow("\x1b_Gi=31"));
  EXPECT_FALSE(rt::terminal::replyMayFollow("\x1b[1;5"));  // a key too
  EXPECT_FALSE(rt::terminal::replyMayFollow("\x1b"));
  // Esc and then an underscore typed stay two keys.
  EXPECT_EQ(decodeKeys("\x1b_", false).keys, (std::vector<Key>{keys::esc, Key("_")}));
  // Even with more to come there is nothing to wait for: the x after the underscore already rules
  // out a graphics reply, which needs a G there.
  EXPECT_EQ(decodeKeys("\x1b_x", true).keys, (std::vector<Key>{keys::esc, Key("_"), Key("x")}));
}

struct ChoiceCase {
  const char* what;
  GraphicsSetting setting;
  PictureDetection detection;
  int pixelWidth, pixelHeight;  // the kernel's window size
  PictureProtocol protocol;
  int cellWidth, cellHeight;
};

PictureDetection sixelTerminal() {
  PictureDetection d;
  d.answered = d.sixel = true;
  return d;
}
// The cell size is filled in here, so rows using this terminal get a usable size even when the
// window size is 0 by 0.
PictureDetection kittyTerminal(bool sixel) {
  PictureDetection d;
  d.answered = d.kitty = true;
  d.sixel = sixel;
  d.cellWidth = 10;
  d.cellHeight = 20;
  return d;
}
PictureDetection withCells(PictureDetection d, int w, int h) {
  d.cellWidth = w;
  d.cellHeight = h;
  return d;
}
PictureDetection withArea(PictureDetection d, int w, int h) {
  d.areaWidth = w;
  d.areaHeight = h;
  return d;
}

// The cell size comes from a report or from dividing pixels by the 25 rows and 80 columns,
// rounding down: 644 / 80 = 8 and 429 / 25 = 17, or 800 / 80 = 10 and 500 / 25 = 20 from the text
// area. Auto falls back to braille when no plausible size is left: 1 by 900 is refused, and so is
// the 1 by 1 that an 80 by 25 pixel window gives. Forced sixel takes 8 by 16 instead. Braille
// carries no cell size, even where one is known.
const std::vector<ChoiceCase> choiceCases = {
    {"sixel, window size known", GraphicsSetting::Auto, sixelTerminal(), 644, 429, PictureProtocol::Sixel, 8, 17},
    {"sixel, cell size report", GraphicsSetting::Auto, withCells(sixelTerminal(), 9, 18), 0, 0, PictureProtocol::Sixel,
     9, 18},
    {"sixel, text area report", GraphicsSetting::Auto, withArea(sixelTerminal(), 800, 500), 0, 0,
     PictureProtocol::Sixel, 10, 20},
    {"sixel, no size known", GraphicsSetting::Auto, sixelTerminal(), 0, 0, PictureProtocol::Braille, 0, 0},
    {"kitty", GraphicsSetting::Auto, kittyTerminal(false), 0, 0, PictureProtocol::Kitty, 10, 20},
    {"both: sixel", GraphicsSetting::Auto, kittyTerminal(true), 0, 0, PictureProtocol::Sixel, 10, 20},
    {"neither", GraphicsSetting::Auto, withCells(PictureDetection{true, false, false, 8, 16, 0, 0}, 8, 16), 640, 400,
     PictureProtocol::Braille, 0, 0},
    {"no answer within the limit", GraphicsSetting::Auto, PictureDetection{}, 640, 400, PictureProtocol::Braille, 0, 0},
    {"a cell size no terminal has", GraphicsSetting::Auto, withCells(sixelTerminal(), 1, 900), 80, 25,
     PictureProtocol::Braille, 0, 0},
    {"braille forced", GraphicsSetting::Braille, kittyTerminal(true), 644, 429, PictureProtocol::Braille, 0, 0},
    {"sixel forced without an answer", GraphicsSetting::Sixel, PictureDetection{}, 0, 0, PictureProtocol::Sixel, 8, 16},
    {"kitty forced on a sixel terminal", GraphicsSetting::Kitty, sixelTerminal(), 644, 429, PictureProtocol::Kitty, 8,
     17},
};

TEST(PictureChoice, FromTheSettingAndTheAnswers) {
  for (const ChoiceCase& c : choiceCases) {
    SCOPED_TRACE(c.what);
    // The last two arguments are rows and then columns, the reverse of the width and height order
    // of the pixel arguments before them.
    auto choice = rt::terminal::choosePictures(c.setting, c.detection, c.pixelWidth, c.pixelHeight, 25, 80);
    EXPECT_EQ(choice.protocol, c.protocol);
    EXPECT_EQ(choice.cellWidth, c.cellWidth);
    EXPECT_EQ(choice.cellHeight, c.cellHeight);
  }
}

TEST(PictureChoice, SettingAndQuestions) {
  struct Setting {
    const char* value;
    bool valid;
    GraphicsSetting setting;
  };
  // A null pointer stands for an unset variable and means the same as an empty one. Values are
  // matched with their case, so "Sixel" is refused although "sixel" is valid.
  for (const Setting& s :
       {Setting{nullptr, true, GraphicsSetting::Auto}, Setting{"", true, GraphicsSetting::Auto},
        Setting{"auto", true, GraphicsSetting::Auto}, Setting{"sixel", true, GraphicsSetting::Sixel},
        Setting{"kitty", true, GraphicsSetting::Kitty}, Setting{"braille", true, GraphicsSetting::Braille},
        Setting{"Sixel", false, {}}, Setting{"iterm", false, {}}}) {
    SCOPED_TRACE(s.value ? s.value : "(unset)");
    // Starting from Braille shows that the default is really written: a parser that left `got`
    // alone for a null or empty value would fail the comparison with Auto.
    GraphicsSetting got = GraphicsSetting::Braille;
    std::string problem;
    EXPECT_EQ(rt::terminal::parseGraphicsSetting(s.value, got, problem), s.valid);
    if (s.valid) {
      EXPECT_EQ(got, s.setting);
    } else {
      // The message has to quote the variable with the refused value. Adding `s.value` to a string
      // needs a non-null pointer, which holds because the null row is a valid one.
      EXPECT_NE(problem.find("QC_GRAPHICS=\""s + s.value + "\""), std::string::npos) << problem;
    }
  }
  // The device attributes are asked last: their answer means all have come.
  const std::string q = rt::terminal::detectionQueries(GraphicsSetting::Auto, "xterm-256color");
  EXPECT_EQ(q.substr(q.size() - 3), "\x1b[c");
  EXPECT_NE(q.find("\x1b_G"), std::string::npos);
  // Forced braille depends on no answer, so nothing is asked.
  EXPECT_EQ(rt::terminal::detectionQueries(GraphicsSetting::Braille, "xterm"), "");
  EXPECT_EQ(rt::terminal::detectionQueries(GraphicsSetting::Auto, "linux"), "");  // would print the query
}

}  // namespace
