// Texts between the record files (code page 437, padded with blanks) and the
// exchange files (UTF-8, without the padding).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/ui/text.h"

namespace defchart::cli {

// A stored field as exchanged: the trailing blanks dropped, the code page
// 437 bytes as UTF-8.
std::string exchangedText(std::string_view stored);

// The code page 437 bytes of a UTF-8 text; nothing when the text is not
// valid UTF-8 or holds a character the code page does not have.
std::optional<std::string> storedText(std::string_view utf8);

// Whether the bytes are valid UTF-8 (no overlong forms, no surrogates).
bool validUtf8(std::string_view bytes);

// The text without blanks at either end.
using rt::ui::trimmed;

}  // namespace defchart::cli
