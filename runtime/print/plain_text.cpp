// Printed bytes as plain UTF-8 text.
#include "runtime/print/plain_text.h"

#include <cstdint>

#include "runtime/cp437.h"

namespace rt::printing {

namespace {

constexpr char carriageReturn = 13;
constexpr char lineFeed = 10;
constexpr char formFeed = 12;
constexpr char printMode = 18;

}  // namespace

std::string plainText(std::string_view printed) {
  std::string text;
  text.reserve(printed.size());
  for (std::size_t i = 0; i < printed.size(); ++i) {
    const char c = printed[i];
    if (c == carriageReturn) {
      // A carriage return and line feed together are one line end; a carriage return alone counts
      // as one too.
      if (i + 1 < printed.size() && printed[i + 1] == lineFeed) ++i;
      text += '\n';
    } else if (c == lineFeed) {
      text += '\n';
    } else if (c == formFeed) {
      text += "\f\n";
      // The newline after the form feed is already in the text, so a line end that follows is
      // swallowed: 12, 13, 10 gives one newline, not two.
      if (i + 1 < printed.size() && printed[i + 1] == carriageReturn) ++i;
      if (i + 1 < printed.size() && printed[i + 1] == lineFeed) ++i;
    } else if (c != printMode) {
      appendUtf8(text, unicodeFromCp437(static_cast<std::uint8_t>(c)));
    }
  }
  return text;
}

}  // namespace rt::printing
