// The one line editor all typing goes through.
#pragma once

#include <string>
#include <string_view>

#include "defchart/state.h"

namespace defchart {

// Edits st.edit.text at (st.edit.row, st.edit.column); returns with the text
// upper-cased and st.edit.key set to the key that ended the edit.
void editField(Defchart& st);
// Whether a field text is empty or only blanks.
inline bool allBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }
// A field text without its leading or trailing blanks.
inline std::string withoutLeadingBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}
inline std::string withoutTrailingBlanks(std::string_view text) {
  const auto last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}
// The text followed by (width - length) fill characters.
std::string padField(const Defchart& st, std::string_view text, int width);

}  // namespace defchart
