// Keys from the bytes a terminal sends: the escape sequences of xterm, VTE
// terminals, rxvt, tmux, screen and the Linux console, control characters
// and UTF-8 text, decoded into the keys the programs see.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/keys.h"

namespace rt::terminal {

// A sequence the terminal's own description names (terminfo), tried before
// the built-in ones.
struct KeySequence {
  std::string bytes;
  Key key;
};

// What a terminal answers to the questions it is asked at the start
// (runtime/terminal/picture_detect.h): never keys.
struct TerminalReply {
  enum class Kind {
    DeviceAttributes,  // ESC [ ? a ; b ; ... c
    CellSize,          // ESC [ 6 ; height ; width t
    TextAreaSize,      // ESC [ 4 ; height ; width t
    KittyGraphics,     // ESC _ G ... ESC \ (the answer to a graphics query)
  };
  Kind kind = Kind::DeviceAttributes;
  std::vector<int> attributes;  // DeviceAttributes
  int height = 0, width = 0;    // CellSize, TextAreaSize: pixels
  bool ok = false;              // KittyGraphics: the query's picture was taken
  bool operator==(const TerminalReply&) const = default;
};

struct DecodedKeys {
  std::vector<Key> keys;
  std::vector<TerminalReply> replies;
  std::size_t consumed = 0;  // bytes used up; the rest wait for more input
};

// Decodes as many keys as the bytes hold. When moreMayFollow is true, a
// sequence cut off at the end (a lone ESC included) is left unconsumed so
// that the bytes still to come can complete it; when false (the terminal
// has been quiet for a moment), a lone ESC is the Esc key and a cut-off
// sequence is dropped. An ESC before anything but "[" or "O" is the Esc key,
// and what follows it a key of its own. Unknown sequences and bytes that
// stand for no key are dropped. Everything is consumed when moreMayFollow is false.
// The terminal's replies are recognised among the keys and given apart.
DecodedKeys decodeKeys(std::string_view bytes, bool moreMayFollow, const std::vector<KeySequence>& extra = {});

// Whether bytes cut off at their end can only be the start of a reply, never
// of a key (ESC [ ?, ESC _ G): the rest may take longer to arrive than a
// key's.
bool replyMayFollow(std::string_view bytes);

}  // namespace rt::terminal
