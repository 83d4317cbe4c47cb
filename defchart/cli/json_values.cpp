// Number texts as JSON values and back.
#include "defchart/cli/json_values.h"

namespace defchart::cli {

Json numberOrText(const std::string& text, const Json& ifBlank) {
  if (text.empty()) return ifBlank;
  if (text.find_first_not_of("0123456789.-+eE") == std::string::npos) {
    Json number = Json::parse(text, nullptr, false);
    if (number.is_number() && number.dump() == text) return number;
  }
  return text;
}

bool textOfValue(const Json& value, std::string& text) {
  if (value.is_null()) {
    text.clear();
  } else if (value.is_string()) {
    text = value.get<std::string>();
  } else if (value.is_number()) {
    text = value.dump();
  } else {
    return false;
  }
  return true;
}

}  // namespace defchart::cli
