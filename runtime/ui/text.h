// Small text helpers the screens and files share. Blanks are spaces only;
// letters are the ASCII letters only, so code page 437 characters above 127
// stay as they are.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rt::ui {

// 'a' to 'z' as 'A' to 'Z'; any other character unchanged.
constexpr char upperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
std::string upperCased(std::string_view text);

// Whether the text is empty or only blanks.
bool allBlank(std::string_view text);
// The text without its leading blanks, trailing blanks, or both.
std::string withoutLeadingBlanks(std::string_view text);
std::string withoutTrailingBlanks(std::string_view text);
std::string trimmed(std::string_view text);

// The text followed by `fill` up to `width` characters; a longer text whole.
std::string padded(std::string_view text, std::size_t width, char fill = ' ');
// Exactly `width` characters: the text cut to them or padded with `fill`.
std::string fitted(std::string_view text, std::size_t width, char fill = ' ');

}  // namespace rt::ui
