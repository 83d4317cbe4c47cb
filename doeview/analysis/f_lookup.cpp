/*
 * Turns the raw bytes of the critical-value table into optional records and grades an F ratio
 * against them. A degrees-of-freedom value first becomes a signed position, whose sign chooses
 * between a direct read and linear interpolation over numerator, denominator or both. An absent
 * record travels up as an empty optional, which the grading turns into -1.
 */
#include "doeview/analysis/f_lookup.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace doeview {

namespace {

// The position of a degrees-of-freedom value among dfSteps: p when it is the
// tabulated value of position p, -p when it lies between positions p - 1
// and p, 16 above 120; 0 when it is below 1 or not a number (no position).
int dfPosition(float df) {
  // Negated so that NaN, which fails every comparison, is refused too.
  if (!(df >= 1.0f)) return 0;
  for (int p = 1; p <= 15; ++p) {
    float step = static_cast<float>(dfSteps[static_cast<std::size_t>(p - 1)]);
    if (df == step) return p;
    if (df < step) return -p;
  }
  return 16;
}

float stepValue(int position) { return static_cast<float>(dfSteps[static_cast<std::size_t>(position - 1)]); }

std::optional<float> cell(const FTable& table, int k, int n, int d) {
  // Each level k owns 16 consecutive records, one per denominator position: k = 3, d = 10 is
  // record 42, at index 41.
  std::size_t record = static_cast<std::size_t>((k - 1) * 16 + d);  // numbered from 1
  if (record < 1 || record > table.records.size()) return std::nullopt;
  const auto& values = table.records[record - 1];
  if (!values) return std::nullopt;
  return (*values)[static_cast<std::size_t>(n - 1)];
}

float interpolate(float x1, float y1, float x2, float y2, float x) { return y1 + (y2 - y1) * (x - x1) / (x2 - x1); }

// The value at row d interpolated over the numerator between positions
// n - 1 and n at df1.
std::optional<float> overNumerator(const FTable& table, int k, int n, int d, float df1) {
  auto low = cell(table, k, n - 1, d);
  auto high = cell(table, k, n, d);
  if (!low || !high) return std::nullopt;
  return interpolate(stepValue(n - 1), *low, stepValue(n), *high, df1);
}

}  // namespace

std::optional<float> lookupFValue(const FTable& table, int k, float df1, float df2) {
  if (k < 1 || k > 5) return std::nullopt;
  int n = dfPosition(df1);
  int d = dfPosition(df2);
  if (n == 0 || d == 0) return std::nullopt;
  if (n > 0 && d > 0) return cell(table, k, n, d);
  if (n > 0) {
    // An in-between position is at least 2 in size, so row d - 1 exists: df2 = 12 gives -11 and
    // lies 2/5 of the way from 10 to 15.
    d = -d;
    auto low = cell(table, k, n, d - 1);
    auto high = cell(table, k, n, d);
    if (!low || !high) return std::nullopt;
    return interpolate(stepValue(d - 1), *low, stepValue(d), *high, df2);
  }
  n = -n;
  if (d > 0) return overNumerator(table, k, n, d, df1);
  d = -d;
  auto low = overNumerator(table, k, n, d - 1, df1);
  auto high = overNumerator(table, k, n, d, df1);
  if (!low || !high) return std::nullopt;
  return interpolate(stepValue(d - 1), *low, stepValue(d), *high, df2);
}

int significanceIndex(const FTable& table, float x, float df1, float df2) {
  int k = 5;
  float c = 5e10f;
  // Tries level 5 first and stops at the first critical value that x exceeds; a tie moves on down.
  // With 10 at k = 3 and 5 at k = 2, x = 7 gives 2.
  while (x <= c && k > 0) {
    auto v = lookupFValue(table, k, df1, df2);
    if (!v) return -1;
    c = *v;
    if (x <= c) --k;
  }
  return k;
}

FTable decodeFTable(std::string_view bytes) {
  FTable table;
  table.records.resize(fTableRecords);
  for (std::size_t r = 0; r < static_cast<std::size_t>(fTableRecords); ++r) {
    std::size_t start = r * fTableRecordLength;
    // A partial last record is dropped: 100 bytes yield one record and 79 stay empty.
    if (start + fTableRecordLength > bytes.size()) break;
    std::array<float, 16> values{};
    for (std::size_t n = 0; n < 16; ++n) {
      std::uint32_t u = 0;
      // Shifting the bytes together makes the result independent of the host's byte order.
      for (std::size_t b = 0; b < 4; ++b)
        u |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[start + 4 * n + b])) << (8 * b);
      std::memcpy(&values[n], &u, sizeof u);
    }
    table.records[r] = values;
  }
  if (bytes.size() < static_cast<std::size_t>(fTableRecords * fTableRecordLength))
    table.problem = std::string(fTableFileName) + " HOLDS " + std::to_string(bytes.size() / fTableRecordLength) +
                    " OF ITS " + std::to_string(fTableRecords) + " RECORDS";
  return table;
}

}  // namespace doeview
