// Stored number texts in JSON: a number where the text is exactly the number
// as JSON writes it ("12", "0.5"), else the text itself, so that nothing of
// what the record holds is lost.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace defchart::cli {

using Json = nlohmann::ordered_json;

// The exchanged text (UTF-8, no padding) as a JSON value; "" gives
// `ifBlank`.
Json numberOrText(const std::string& text, const Json& ifBlank);

// The text a JSON value stands for: a number as JSON writes it, a string as
// it is, null as "". Other kinds give false.
bool textOfValue(const Json& value, std::string& text);

}  // namespace defchart::cli
