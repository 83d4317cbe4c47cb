// Code page 437 and UTF-8, for the exchange files.
#include "defchart/cli/exchange_text.h"

#include <array>
#include <cstdint>
#include <map>

#include "runtime/cp437.h"

namespace defchart::cli {

namespace {

// Decodes one UTF-8 character at `i`; -1 for a malformed one.
long decodeOne(std::string_view s, std::size_t& i) {
  // The first byte gives the number of bytes that follow and the top bits of the value. For C3 A9:
  // c starts as 3, and (3 << 6) | 0x29 gives E9.
  const auto b0 = static_cast<std::uint8_t>(s[i]);
  int extra = 0;
  char32_t c = 0;
  if (b0 < 0x80) {
    ++i;
    return b0;
  } else if (b0 >= 0xC2 && b0 <= 0xDF) {
    extra = 1;
    c = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    extra = 2;
    c = b0 & 0x0F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    extra = 3;
    c = b0 & 0x07;
  } else {
    return -1;
  }
  if (i + static_cast<std::size_t>(extra) >= s.size()) return -1;  // cut short
  for (int k = 1; k <= extra; ++k) {
    const auto b = static_cast<std::uint8_t>(s[i + static_cast<std::size_t>(k)]);
    if ((b & 0xC0) != 0x80) return -1;
    c = (c << 6) | (b & 0x3F);
  }
  // Overlong forms, surrogates and values beyond Unicode.
  if ((extra == 2 && c < 0x800) || (extra == 3 && (c < 0x10000 || c > 0x10FFFF)) || (c >= 0xD800 && c <= 0xDFFF))
    return -1;
  // `i` moves only on success, so a caller must stop at -1 or it would loop on the same byte.
  i += static_cast<std::size_t>(extra) + 1;
  return static_cast<long>(c);
}

const std::map<char32_t, char>& codePageOf() {
  static const std::map<char32_t, char> table = [] {
    std::map<char32_t, char> t;
    // Runs downwards so that, if several bytes share a character, the lowest byte is kept. Byte 0
    // is left out, so storedText never produces it.
    for (int b = 255; b >= 1; --b) t[rt::unicodeFromCp437(static_cast<std::uint8_t>(b))] = static_cast<char>(b);
    t[U' '] = ' ';
    return t;
  }();
  return table;
}

}  // namespace

std::string exchangedText(std::string_view stored) { return rt::utf8FromCp437(rt::ui::withoutTrailingBlanks(stored)); }

bool validUtf8(std::string_view bytes) {
  // decodeOne advances the index itself.
  for (std::size_t i = 0; i < bytes.size();)
    if (decodeOne(bytes, i) < 0) return false;
  return true;
}

std::optional<std::string> storedText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  const auto& table = codePageOf();
  for (std::size_t i = 0; i < utf8.size();) {
    const long c = decodeOne(utf8, i);
    if (c < 0) return std::nullopt;
    // Printable ASCII is the same in both encodings and skips the lookup; control characters go
    // through the table.
    if (c < 0x80 && c >= 0x20) {
      out += static_cast<char>(c);
      continue;
    }
    auto it = table.find(static_cast<char32_t>(c));
    // One character without a code page byte fails the whole text; nothing is replaced or dropped.
    if (it == table.end()) return std::nullopt;
    out += it->second;
  }
  return out;
}

}  // namespace defchart::cli
