// Code page 437: the character set of screens, records and reports.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rt {

// The Unicode character shown for a code page 437 byte (0 shows as blank).
char32_t unicodeFromCp437(std::uint8_t ch);
// A Unicode character onto UTF-8 text.
void appendUtf8(std::string& out, char32_t c);
// Text of code page 437 bytes as UTF-8.
std::string utf8FromCp437(std::string_view text);
// UTF-8 text as code page 437 bytes; characters outside the code page become '?'.
std::string cp437FromUtf8(std::string_view utf8);
// One code page 437 character as a text of length 1.
inline std::string chr(int code) { return std::string(1, static_cast<char>(static_cast<std::uint8_t>(code))); }

}  // namespace rt
