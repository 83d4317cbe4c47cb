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

struct DecodedKeys {
  std::vector<Key> keys;
  std::size_t consumed = 0;  // bytes used up; the rest wait for more input
};

// Decodes as many keys as the bytes hold. When moreMayFollow is true, a
// sequence cut off at the end (a lone ESC included) is left unconsumed so
// that the bytes still to come can complete it; when false (the terminal
// has been quiet for a moment), a lone ESC is the Esc key and a cut-off
// sequence is dropped. An ESC before anything but "[" or "O" is the Esc key,
// and what follows it a key of its own. Unknown sequences and bytes that
// stand for no key are dropped. Everything is consumed when moreMayFollow is false.
DecodedKeys decodeKeys(std::string_view bytes, bool moreMayFollow, const std::vector<KeySequence>& extra = {});

}  // namespace rt::terminal
