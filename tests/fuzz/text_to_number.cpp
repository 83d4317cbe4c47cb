// Text to number (rt::val) and the number read on through the other
// conversions of runtime/format.h. The input is the text. Besides running
// cleanly, the value must be a number within single precision (val gives
// the largest single-precision value for anything beyond it), a minus
// sign put before a text that starts with a digit or a point must give the
// negated value, and a whole single-precision value must come back
// unchanged from its text as str writes it.
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const double v = rt::val(text);
  if (!(std::fabs(v) <= static_cast<double>(FLT_MAX))) __builtin_trap();

  if (!text.empty() && ((text[0] >= '0' && text[0] <= '9') || text[0] == '.')) {
    const double negated = rt::val("-" + std::string(text));
    if (negated != -v) __builtin_trap();
  }

  const auto single = static_cast<float>(v);
  const std::string written = rt::str(v);
  if (std::trunc(single) == single && static_cast<float>(rt::val(written)) != single) __builtin_trap();
  (void)rt::numberItem(v);
  (void)rt::roundHalfEven(v);
  (void)rt::formatUsing("##.##^^^^ #,###.# ####", {text, text, text});
  return 0;
}
