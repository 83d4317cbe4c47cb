/*
 * Turns the one-character codes in st.optimum.optimalLevels into the texts that the screen and the
 * printed report share. The digits 1 to 4 name a level, P means pooled, and other characters read
 * as not critical.
 */
#include "doeview/reports/optimum_common.h"

#include "doeview/reports/report_common.h"

namespace doeview {

namespace {

// Character f of optimalLevels; "0" (not critical) beyond its end.
char levelCode(const Doeview& st, int f) {
  const std::string& levels = st.optimum.optimalLevels;
  const auto i = static_cast<std::size_t>(f - 1);
  return i < levels.size() ? levels[i] : '0';
}

bool isLevel(char c) { return c >= '1' && c <= '4'; }

}  // namespace

std::string optimumLevelText(const Doeview& st, int f) {
  const char c = levelCode(st, f);
  return isLevel(c) ? std::string(1, c) : "-";
}

std::string optimumSetupText(const Doeview& st, int f) {
  const char c = levelCode(st, f);
  // Level texts start at index 3, after the name at 2, so '3' gives 5.
  if (isLevel(c)) return st.block.factorText(c - '0' + 2, f);
  if (c == 'P') return "POOLED";
  return "NOT CRITICAL";
}

std::string optimumBounds(const Doeview& st, float lower, float upper) {
  if (!st.optimum.boundsKnown) return "--- TO ---";
  return formattedValue(lower) + " TO " + formattedValue(upper);
}

}  // namespace doeview
