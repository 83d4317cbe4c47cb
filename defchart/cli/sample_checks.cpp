// The checks of an imported sample.
#include "defchart/cli/sample_checks.h"

#include <cstdio>
#include <cstdlib>

#include "runtime/cp437.h"

namespace defchart::cli {

namespace {

constexpr std::size_t numberWidth = 6;  // sample size, defective count and each amount
constexpr std::size_t dateWidth = 10;

// Compares characters directly, as the texts are code page 437 and may hold bytes above 127, which
// as a negative char must not be given to std::isdigit.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Digits with at most one decimal point among them, at least one digit.
bool isDecimal(std::string_view text) {
  // "5." and ".5" pass, while "", "." and "1.2.3" do not. Signs and exponents are refused as well,
  // so an accepted value is never negative.
  bool digit = false, point = false;
  for (char c : text) {
    if (isDigit(c)) {
      digit = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digit;
}

double valueOf(std::string_view text) { return std::strtod(std::string(text).c_str(), nullptr); }

// A value in a message: the message is UTF-8, the value code page 437.
std::string quoted(std::string_view text) { return "\"" + rt::utf8FromCp437(text) + "\""; }

// Ten significant digits without trailing zeros: a sum of 12 prints as "12" and 12.5 as "12.5".
std::string numberText(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.10g", v);
  return buffer;
}

}  // namespace

// Zero and leading zeros pass, so a caller that needs at least 1 must test the value too. The
// width limit also bounds the value: 6 digits give at most 999999.
bool isWholeNumber(std::string_view text, std::size_t width) {
  if (text.empty() || text.size() > width) return false;
  for (char c : text)
    if (!isDigit(c)) return false;
  return true;
}

// The length is tested first because the fixed positions are read without further checks, and the
// digits before any arithmetic is done on them.
bool isScreenDate(std::string_view t) {
  if (t.size() != dateWidth || t[2] != '-' || t[5] != '-') return false;
  for (std::size_t i : {0u, 1u, 3u, 4u, 6u, 7u, 8u, 9u})
    if (!isDigit(t[i])) return false;
  const int month = (t[0] - '0') * 10 + (t[1] - '0');
  const int day = (t[3] - '0') * 10 + (t[4] - '0');
  const int year = std::atoi(std::string(t.substr(6)).c_str());
  if (month < 1 || month > 12 || day < 1 || year < 1) return false;
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // A year divisible by 100 is a leap year only when 400 divides it too: 02-29-2000 passes and
  // 02-29-1900 is refused.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= days[month - 1] + (month == 2 && leap ? 1 : 0);
}

// Goes on after each call of `refuse` that returns, so one sample can yield several messages. The
// Ok flags keep a field already refused out of the comparisons that need its value.
void checkSample(const SampleValues& s, int categoriesUsed, int categoriesReserved, const RefuseSample& refuse) {
  using Kind = SampleField::Kind;
  if (s.deleted != "Y" && s.deleted != "N" && !s.deleted.empty())
    refuse({Kind::Deleted}, quoted(s.deleted) + " is not Y or N");
  if (!isScreenDate(s.date)) refuse({Kind::Date}, quoted(s.date) + " is not a date mm-dd-yyyy");
  const bool sizeOk = isWholeNumber(s.size, numberWidth) && valueOf(s.size) >= 1;
  if (!sizeOk) refuse({Kind::Size}, quoted(s.size) + " is not a whole number from 1 to 999999");
  bool defectiveOk = isWholeNumber(s.defective, numberWidth);
  if (!defectiveOk) {
    refuse({Kind::Defective}, quoted(s.defective) + " is not a whole number from 0 to 999999");
  } else if (sizeOk && valueOf(s.defective) > valueOf(s.size)) {
    refuse({Kind::Defective}, quoted(s.defective) + " is above the sample size " + s.size);
    defectiveOk = false;
  }
  // Surplus categories get a single message, at the first one beyond the reserved count; the loop
  // below stops at that count.
  if (static_cast<int>(s.amounts.size()) > categoriesReserved) {
    refuse({Kind::Amount, categoriesReserved + 1},
           "more categories than the part's " + std::to_string(categoriesReserved) + " reserved");
  }
  bool anyUsed = false;
  double sum = 0;
  bool amountsOk = true;
  for (std::size_t i = 0; i < s.amounts.size() && static_cast<int>(i) < categoriesReserved; ++i) {
    const std::string& a = s.amounts[i];
    const int category = static_cast<int>(i) + 1;
    if (a.size() > numberWidth) {
      refuse({Kind::Amount, category}, quoted(a) + " is longer than 6 characters");
      amountsOk = false;
      continue;
    }
    // The length limit above holds for every reserved category, but the content is checked only
    // for those in use. With 3 used of 5 reserved, "abc" in category 4 passes.
    if (category > categoriesUsed) continue;  // kept as it is, as the screens keep it
    if (a.empty()) continue;
    anyUsed = true;
    if (!isDecimal(a)) {
      refuse({Kind::Amount, category}, quoted(a) + " is not a number of 0 or more");
      amountsOk = false;
      continue;
    }
    sum += valueOf(a);
  }
  // Amounts "2", "" and "2.5" add up to 4.5 and are refused for a defective count of 5; a sum
  // equal to or above the count passes. When all used amounts are blank there is nothing to
  // compare. Category 0 stands for the amounts as a whole.
  if (anyUsed && amountsOk && defectiveOk && sum < valueOf(s.defective)) {
    refuse({Kind::Amount, 0}, "add up to " + numberText(sum) + ", below the defective count " + s.defective);
  }
}

}  // namespace defchart::cli
