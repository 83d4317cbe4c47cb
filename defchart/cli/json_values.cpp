// Number texts as JSON values and back.
#include "defchart/cli/json_values.h"

#include <cstdint>
#include <string>

namespace defchart::cli {

namespace {

// "0", or up to 18 digits not starting with 0, perhaps after a "-": a whole
// number JSON writes back exactly as it stands.
bool isCanonicalWhole(const std::string& text) {
  const std::size_t from = !text.empty() && text[0] == '-' ? 1 : 0;
  const std::size_t digits = text.size() - from;
  if (digits == 0 || digits > 18) return false;
  for (std::size_t i = from; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return text[from] != '0' || (digits == 1 && from == 0);
}

}  // namespace

Json numberOrText(const std::string& text, const Json& ifBlank) {
  if (text.empty()) return ifBlank;
  if (isCanonicalWhole(text)) {
    if (text[0] == '-') return std::stoll(text);
    return static_cast<std::uint64_t>(std::stoull(text));
  }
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
  } else if (value.is_number_unsigned()) {
    text = std::to_string(value.get<std::uint64_t>());
  } else if (value.is_number_integer()) {
    text = std::to_string(value.get<std::int64_t>());
  } else if (value.is_number()) {
    text = value.dump();
  } else {
    return false;
  }
  return true;
}

}  // namespace defchart::cli
