/*
 * Builds changed copies of a text; the results own their characters and may outlive the view
 * passed in.
 */
#include "runtime/ui/text.h"

namespace rt::ui {

std::string upperCased(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = upperCase(c);
  return out;
}

bool allBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

std::string withoutLeadingBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  // For a blank text `first` is npos, and substr would throw on it.
  return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::string withoutTrailingBlanks(std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::string trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  // For "  ab " the first non-blank is at 2 and the last at 3, so 3 - 2 + 1 = 2 characters are
  // kept.
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::string padded(std::string_view text, std::size_t width, char fill) {
  std::string out(text);
  if (out.size() < width) out.append(width - out.size(), fill);
  return out;
}

std::string fitted(std::string_view text, std::size_t width, char fill) {
  // substr stops at the text's end, so a short text is fine: "abc" becomes "ab" at width 2 and
  // gets two fills at width 5.
  std::string out(text.substr(0, width));
  out.resize(width, fill);
  return out;
}

}  // namespace rt::ui
