// Critical values of the F distribution, as the file F-TABLE holds them, and
// the lookup with linear interpolation between tabulated degrees of freedom.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace doeview {

// Tabulated degrees of freedom, positions 1 to 15; position 16 stands for
// every value above 120.
inline constexpr std::array<int, 16> dfSteps{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 20, 30, 60, 120, 0};
inline constexpr int fTableRecordLength = 64;
inline constexpr int fTableRecords = 80;
inline constexpr const char* fTableFileName = "F-TABLE";

// The 80 records of F-TABLE as read, record r (1 .. 80) at r - 1; a record
// that could not be read is absent (the table was missing or short).
struct FTable {
  std::vector<std::optional<std::array<float, 16>>> records;
  std::string problem;  // why it could not be read whole; empty when it was
};

// The critical value at significance level k (1 = 25 %, 2 = 10 %, 3 = 5 %,
// 4 = 1 %, 5 = 0.1 %) for df1 and df2 degrees of freedom; nothing when a
// record it needs is absent or a degrees of freedom value is below 1.
std::optional<float> lookupFValue(const FTable& table, int k, float df1, float df2);

// The significance index of F ratio x (0 .. 5); -1 when a lookup it needs
// gives nothing.
int significanceIndex(const FTable& table, float x, float df1, float df2);

// The table of F-TABLE's bytes: 64-byte records of 16 little-endian reals;
// records past the end of the bytes are absent and `problem` says so.
FTable decodeFTable(std::string_view bytes);

}  // namespace doeview
