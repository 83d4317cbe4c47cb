#include "doeview/analysis/value_template.h"

#include <cmath>

namespace doeview {

std::string valueTemplate(float v) {
  float a = std::fabs(v);
  if (std::isnan(a)) return "##.####^^^^";
  if (a < 1e-31f) return "##.######";  // as small as zero
  if (a < 0.0001f || a > 9999999.0f) return "##.####^^^^";
  if (a < 1.0f) return "##.######";
  // Digits of the integer part (1 to 7), counted on the whole number itself
  // so that a logarithm rounded up at a power of ten cannot add one.
  double whole = std::floor(static_cast<double>(a));
  int n = 1;
  for (double limit = 10; whole >= limit && n < 7; limit *= 10) ++n;
  std::string t(static_cast<std::size_t>(n + 1), '#');
  if (7 - n > 0) t += "." + std::string(static_cast<std::size_t>(7 - n), '#');
  return t;
}

}  // namespace doeview
