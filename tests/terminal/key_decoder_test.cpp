#include "runtime/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/keys.h"

namespace {

using namespace std::literals;
using rt::Key;
using rt::terminal::decodeKeys;
namespace keys = rt::keys;

struct Case {
  const char* terminal;
  std::string bytes;
  Key key;
};

// What each kind of terminal sends for the keys the programs use, in
// normal and application cursor mode.
const std::vector<Case> sequences = {
    // xterm and VTE terminals (GNOME Terminal, Tilix, ...) send the same.
    {"xterm", "\x1bOP", keys::f1},
    {"xterm", "\x1bOQ", keys::f2},
    {"xterm", "\x1bOR", keys::f3},
    {"xterm", "\x1bOS", keys::f4},
    {"xterm", "\x1b[15~", keys::f5},
    {"xterm", "\x1b[17~", keys::f6},
    {"xterm", "\x1b[18~", keys::f7},
    {"xterm", "\x1b[19~", keys::f8},
    {"xterm", "\x1b[20~", keys::f9},
    {"xterm", "\x1b[21~", keys::f10},
    {"xterm", "\x1b[H", keys::home},
    {"xterm", "\x1b[F", keys::end},
    {"xterm", "\x1bOH", keys::home},
    {"xterm", "\x1bOF", keys::end},
    {"xterm", "\x1b[5~", keys::pgUp},
    {"xterm", "\x1b[6~", keys::pgDn},
    {"xterm", "\x1b[2~", keys::ins},
    {"xterm", "\x1b[3~", keys::del},
    {"xterm", "\x1b[A", keys::up},
    {"xterm", "\x1b[B", keys::down},
    {"xterm", "\x1b[C", keys::right},
    {"xterm", "\x1b[D", keys::left},
    {"xterm", "\x1bOA", keys::up},
    {"xterm", "\x1bOB", keys::down},
    {"xterm", "\x1bOC", keys::right},
    {"xterm", "\x1bOD", keys::left},
    {"xterm", "\x1b[1;5D", keys::ctrlLeft},
    {"xterm", "\x1b[1;5C", keys::ctrlRight},
    {"xterm", "\x1bOM", keys::enter},
    // Shift with a cursor key still moves the cursor.
    {"xterm", "\x1b[1;2D", keys::left},
    {"xterm", "\x1b[1;2C", keys::right},
    {"xterm", "\x1b[1;2A", keys::up},
    {"xterm", "\x1b[3;2~", keys::del},
    // Older xterm: the modifier alone.
    {"xterm-r6", "\x1b[5D", keys::ctrlLeft},
    {"xterm-r6", "\x1bO5C", keys::ctrlRight},
    // tmux and screen: Home and End as ESC [ 1 ~ and ESC [ 4 ~.
    {"screen", "\x1b[1~", keys::home},
    {"screen", "\x1b[4~", keys::end},
    {"tmux", "\x1b[1;5D", keys::ctrlLeft},
    {"tmux", "\x1b[1;5C", keys::ctrlRight},
    // rxvt.
    {"rxvt", "\x1b[11~", keys::f1},
    {"rxvt", "\x1b[12~", keys::f2},
    {"rxvt", "\x1b[13~", keys::f3},
    {"rxvt", "\x1b[14~", keys::f4},
    {"rxvt", "\x1b[7~", keys::home},
    {"rxvt", "\x1b[8~", keys::end},
    {"rxvt", "\x1bOd", keys::ctrlLeft},
    {"rxvt", "\x1bOc", keys::ctrlRight},
    {"rxvt", "\x1b[d", keys::left},
    {"rxvt", "\x1b[2$", keys::ins},
    // The Linux console.
    {"linux", "\x1b[[A", keys::f1},
    {"linux", "\x1b[[B", keys::f2},
    {"linux", "\x1b[[C", keys::f3},
    {"linux", "\x1b[[D", keys::f4},
    {"linux", "\x1b[[E", keys::f5},
    {"linux", "\x1b[1~", keys::home},
    {"linux", "\x1b[4~", keys::end},
    // Plain keys.
    {"any", "\r", keys::enter},
    {"any", "\n", keys::enter},
    {"any", "\x08", keys::backspace},
    {"any", "\x7f", keys::backspace},
    {"any", "\t", keys::tab},
    {"any", "a", "a"},
    {"any", "\x1b", keys::esc},
};

TEST(KeyDecoder, DecodesTheSequencesOfEveryTerminal) {
  for (const auto& c : sequences) {
    auto d = decodeKeys(c.bytes, false);
    EXPECT_EQ(d.keys, std::vector<Key>{c.key}) << c.terminal << " " << rt::keyName(c.key);
    EXPECT_EQ(d.consumed, c.bytes.size()) << c.terminal << " " << rt::keyName(c.key);
    // Arriving in one read with more to come, a sequence is complete.
    if (c.bytes != "\x1b") {
      auto more = decodeKeys(c.bytes + "x", true);
      EXPECT_EQ(more.keys, (std::vector<Key>{c.key, "x"})) << c.terminal << " " << rt::keyName(c.key);
    }
  }
}

TEST(KeyDecoder, ModifiedFunctionAndCursorKeysGetTheirOwnCodes) {
  // Shift+F1 and Ctrl+F10 are not F1 and F10; Ctrl+Home is not Home.
  EXPECT_EQ(decodeKeys("\x1b[1;2P", false).keys, std::vector<Key>{rt::extendedKey('T')});
  EXPECT_EQ(decodeKeys("\x1b[21;5~", false).keys, std::vector<Key>{rt::extendedKey('g')});
  EXPECT_EQ(decodeKeys("\x1b[1;5H", false).keys, std::vector<Key>{rt::extendedKey('w')});
  EXPECT_EQ(decodeKeys("\x1b[11^", false).keys, std::vector<Key>{rt::extendedKey('^')});  // rxvt Ctrl+F1
}

TEST(KeyDecoder, EscFollowedByAnotherKeyIsEscThenThatKey) {
  // Esc and the next key typed quickly arrive together: Esc then Y at a
  // question, Esc pressed twice, Esc before a function key.
  struct EscCase {
    std::string bytes;
    std::vector<Key> keys;
  };
  const std::vector<EscCase> cases = {
      {"\x1bY", {keys::esc, "Y"}},
      {"\x1by", {keys::esc, "y"}},
      {"\x1bx", {keys::esc, "x"}},
      {"\x1b"
       "5",
       {keys::esc, "5"}},
      {"\x1b"
       "0",
       {keys::esc, "0"}},
      {"\x1b ", {keys::esc, " "}},
      {"\x1b\r", {keys::esc, keys::enter}},
      {"\x1b\xc3\xa9", {keys::esc, "\x82"}},
      {"\x1b\x1b", {keys::esc, keys::esc}},
      {"\x1b\x1b\x1b", {keys::esc, keys::esc, keys::esc}},
      {"\x1b\x1b[A", {keys::esc, keys::up}},
      {"\x1b\x1bOP", {keys::esc, keys::f1}},
      {"\x1b\x1b[21~", {keys::esc, keys::f10}},
      {"\x1bN\x1bOQ", {keys::esc, "N", keys::f2}},
  };
  // Esc, then the "O" or "[" that would start a sequence, and nothing more.
  for (std::string c : {"O", "["}) EXPECT_EQ(decodeKeys("\x1b" + c, false).keys, (std::vector<Key>{keys::esc, c}));
  for (const auto& c : cases) {
    auto quiet = decodeKeys(c.bytes, false);
    EXPECT_EQ(quiet.keys, c.keys) << rt::keyName(c.bytes);
    EXPECT_EQ(quiet.consumed, c.bytes.size()) << rt::keyName(c.bytes);
    // The same in one read with more to come.
    auto wanted = c.keys;
    wanted.push_back("z");
    EXPECT_EQ(decodeKeys(c.bytes + "z", true).keys, wanted) << rt::keyName(c.bytes);
  }
}

TEST(KeyDecoder, AnEscapeSequenceSplitOverReadsWaitsForItsRest) {
  for (std::string partial : {"\x1b", "\x1b[", "\x1b[1", "\x1b[1;", "\x1b[1;5", "\x1bO", "\x1b[[", "\xc3"}) {
    auto d = decodeKeys("a" + partial, true);
    EXPECT_EQ(d.keys, std::vector<Key>{"a"}) << rt::keyName(partial);
    EXPECT_EQ(d.consumed, 1u) << rt::keyName(partial);
  }
  // The rest arrives: the whole sequence is one key.
  auto d = decodeKeys(std::string("\x1b[1;5") + "C", true);
  EXPECT_EQ(d.keys, std::vector<Key>{keys::ctrlRight});
}

TEST(KeyDecoder, WhenTheTerminalFallsQuietALoneEscIsTheEscKey) {
  auto d = decodeKeys("\x1b", false);
  EXPECT_EQ(d.keys, std::vector<Key>{keys::esc});
  // A sequence cut off for good gives no key and is used up.
  auto cut = decodeKeys("\x1b[1;5", false);
  EXPECT_TRUE(cut.keys.empty());
  EXPECT_EQ(cut.consumed, 5u);
}

TEST(KeyDecoder, DropsWhatStandsForNoKey) {
  // Unknown sequences, mouse and focus reports, NUL, stray UTF-8 bytes.
  EXPECT_EQ(decodeKeys("\x1b[99~a\x1b[<0;1;1Mb\x1b[Ic\x00"
                       "d\x80"
                       "e"sv,
                       false)
                .keys,
            (std::vector<Key>{"a", "b", "c", "d", "e"}));
  // A sequence broken off by a new one: the new one counts.
  EXPECT_EQ(decodeKeys("\x1b[1\x1b[A", false).keys, std::vector<Key>{keys::up});
}

TEST(KeyDecoder, TypedTextComesAsCodePage437) {
  // "é" and "Ä" are in the character set; "€" is not.
  EXPECT_EQ(decodeKeys("\xc3\xa9\xc3\x84\xe2\x82\xac"
                       "1",
                       false)
                .keys,
            (std::vector<Key>{"\x82", "\x8e", "1"}));
}

TEST(KeyDecoder, TheTerminalsOwnSequencesComeFirst) {
  std::vector<rt::terminal::KeySequence> extra = {{"\x1b[25~", keys::f1}, {"\x1bZZ", keys::f10}};
  EXPECT_EQ(decodeKeys("\x1b[25~\x1bZZ\x1b[A", false, extra).keys, (std::vector<Key>{keys::f1, keys::f10, keys::up}));
  // A prefix of one of them waits for the rest.
  EXPECT_EQ(decodeKeys("\x1bZ", true, extra).consumed, 0u);
}

}  // namespace
