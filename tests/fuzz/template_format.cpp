// The output templates (rt::formatUsing) and the other number and text
// formatting of runtime/format.h. The input is a template, a 0 byte, then
// the items one after the other, each starting with its tag:
//   't' a text item up to the next 0 byte (or the end);
//   'n' a number written as text up to the next 0 byte, read with strtod;
//   'N' a number as the 8 bytes of a little-endian double (any bits: NaN,
//       infinities, subnormals);
// any other byte is skipped. The template is also broken into lines by
// rt::wrapWords, whose width (1 to 80) and line count (1 to 25) come from
// the last and first bytes of the input; the lines must keep to both.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t end = input.find('\0');
  const std::string_view tmpl = input.substr(0, end);
  std::vector<rt::Item> items;
  std::vector<double> numbers;
  for (std::size_t i = end == std::string_view::npos ? input.size() : end + 1; i < input.size() && items.size() < 64;) {
    const char tag = input[i++];
    if (tag == 'N') {
      if (input.size() - i < 8) break;
      std::uint64_t bits = 0;
      for (int b = 7; b >= 0; --b)
        bits = (bits << 8) | static_cast<std::uint8_t>(input[i + static_cast<std::size_t>(b)]);
      i += 8;
      numbers.push_back(std::bit_cast<double>(bits));
      items.emplace_back(numbers.back());
    } else if (tag == 't' || tag == 'n') {
      std::size_t stop = input.find('\0', i);
      if (stop == std::string_view::npos) stop = input.size();
      const std::string text(input.substr(i, stop - i));
      i = stop + 1;
      if (tag == 't') {
        items.emplace_back(text);
      } else {
        numbers.push_back(std::strtod(text.c_str(), nullptr));
        items.emplace_back(numbers.back());
      }
    }
  }

  (void)rt::formatUsing(tmpl, items);
  for (double v : numbers) {
    (void)rt::str(v);
    (void)rt::numberItem(v);
    (void)rt::roundHalfEven(v);
  }
  if (size > 0) {
    const int width = 1 + data[size - 1] % 80;
    const int maxLines = 1 + data[0] % 25;
    const std::vector<std::string> lines = rt::wrapWords(tmpl, width, maxLines);
    if (lines.size() > static_cast<std::size_t>(maxLines)) __builtin_trap();
    for (const std::string& line : lines)
      if (line.size() > static_cast<std::size_t>(width)) __builtin_trap();
  }
  return 0;
}
