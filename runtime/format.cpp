// Numbers as text and text as numbers, and output templates.
//
// Numbers are single precision: before they are written, values are turned
// into float and written from the float's shortest decimal form, so a value
// typed as 2.675 is shown as 2.675 and rounds to 2.68 in a "#.##" field.
// Finite values beyond single precision are written as the largest single
// value; infinities likewise; a NaN is written as "NAN".
//
// Template fields:
//   "#" digit position; "." followed by "#" the decimal point (a point with
//   no "#" after it is ordinary text); "," after a "#" and before another "#"
//   or the decimal point asks for thousands separators and is a digit
//   position (so "####,.##" is eight characters wide); "^^^^" after the
//   digits asks for an exponent. The value is rounded to the decimals shown,
//   halves away from zero, and right-aligned. A minus sign takes a digit
//   position; a fraction gets a leading zero when a digit position is left
//   for it. A value that does not fit is written in full after a "%".
//   In exponent fields the first digit position holds the sign (a blank or
//   "-") and the others the digits before the point.
//   "&" whole text, "!" first character, "\" n blanks "\" n + 2 characters.
// A text item in a number field is converted with val; a number item in a
// text field is written as str writes it.
#include "runtime/format.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstddef>
#include <limits>
#include <system_error>

namespace rt {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A single-precision value as decimal digits: value = 0.digits * 10^exp.
// digits has no leading or trailing zeros; it is empty for zero.
struct Decimal {
  bool negative = false;
  bool nan = false;
  std::string digits;
  int exp = 0;
};

float toSingle(double value) {
  if (std::isnan(value)) return std::numeric_limits<float>::quiet_NaN();
  if (value > FLT_MAX) return FLT_MAX;
  if (value < -FLT_MAX) return -FLT_MAX;
  return static_cast<float>(value);
}

Decimal fromChars(const char* first, const char* last) {
  // first..last holds "d[.ddd]e<sign>xx".
  Decimal d;
  const char* p = first;
  if (*p == '-') {
    d.negative = true;
    ++p;
  }
  for (; p != last && *p != 'e'; ++p)
    if (isDigit(*p)) d.digits += *p;
  int e = 0;
  if (p != last) std::from_chars(p[1] == '+' ? p + 2 : p + 1, last, e);
  d.exp = e + 1;
  std::size_t lead = d.digits.find_first_not_of('0');
  if (lead == std::string::npos) return Decimal{};  // zero, sign dropped
  d.digits.erase(0, lead);
  d.exp -= static_cast<int>(lead);
  d.digits.erase(d.digits.find_last_not_of('0') + 1);
  return d;
}

// The shortest decimal form of the value as single precision.
Decimal shortest(double value) {
  float f = toSingle(value);
  if (std::isnan(f)) {
    Decimal d;
    d.nan = true;
    return d;
  }
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::scientific);
  return fromChars(buf, r.ptr);
}

// The value rounded to n significant digits of its exact binary value.
Decimal significant(double value, int n) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, toSingle(value), std::chars_format::scientific, n - 1);
  return fromChars(buf, r.ptr);
}

// Adds one to the last digit of a digit string; returns true on a carry
// out of the first digit (the string then reads "1000...", one longer).
bool increment(std::string& s) {
  for (std::size_t i = s.size(); i-- > 0;) {
    if (s[i] != '9') {
      ++s[i];
      return false;
    }
    s[i] = '0';
  }
  s.insert(s.begin(), '1');
  return true;
}

// The first n digits of d (padded with zeros), rounded half away from zero
// on the digit after them.
std::string leadingDigits(const Decimal& d, std::size_t n, bool& carried) {
  std::string s = d.digits.substr(0, n);
  s.resize(n, '0');
  carried = n < d.digits.size() && d.digits[n] >= '5' && increment(s);
  return s;
}

// |d| * 10^decimals rounded to a whole number, as digits (at least
// decimals + 1 of them, leading zeros added).
std::string scaled(const Decimal& d, int decimals) {
  int k = d.exp + decimals;  // digits before the point after scaling
  std::string s;
  if (k < 0 || d.digits.empty()) {
    s = "0";
  } else if (k == 0) {
    s = d.digits[0] >= '5' ? "1" : "0";
  } else {
    bool carried = false;
    s = leadingDigits(d, static_cast<std::size_t>(k), carried);
  }
  std::size_t want = static_cast<std::size_t>(decimals) + 1;
  if (s.size() < want) s.insert(0, want - s.size(), '0');
  return s;
}

std::string withSeparators(const std::string& digits) {
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string twoDigitExponent(int e) {
  std::string s = std::to_string(e < 0 ? -e : e);
  if (s.size() < 2) s.insert(0, "0");
  return (e < 0 ? "E-" : "E+") + s;
}

// ---- templates ----

enum class FieldKind { None, Number, WholeText, FirstChar, FixedText };

struct Field {
  FieldKind kind = FieldKind::None;
  std::size_t length = 0;  // characters of the template it takes
  // number fields
  int lead = 0;      // digit positions before the point (commas included)
  int decimals = 0;  // digit positions after the point
  bool point = false;
  bool separators = false;
  bool exponent = false;
};

// The field that starts at position i of the template, if any.
Field fieldAt(std::string_view t, std::size_t i) {
  Field f;
  auto at = [&](std::size_t k) { return k < t.size() ? t[k] : '\0'; };
  char c = t[i];
  if (c == '&' || c == '!') {
    f.kind = c == '&' ? FieldKind::WholeText : FieldKind::FirstChar;
    f.length = 1;
    return f;
  }
  if (c == '\\') {
    std::size_t k = i + 1;
    while (at(k) == ' ') ++k;
    if (at(k) == '\\') {
      f.kind = FieldKind::FixedText;
      f.length = k - i + 1;
    }
    return f;
  }
  if (c != '#' && !(c == '.' && at(i + 1) == '#')) return f;
  std::size_t k = i;
  auto decimalPointAt = [&](std::size_t p) { return at(p) == '.' && at(p + 1) == '#'; };
  while (at(k) == '#' || (at(k) == ',' && k > i && (at(k + 1) == '#' || decimalPointAt(k + 1)))) {
    if (at(k) == ',') f.separators = true;
    ++f.lead;
    ++k;
  }
  if (decimalPointAt(k)) {
    f.point = true;
    ++k;
    while (at(k) == '#') {
      ++f.decimals;
      ++k;
    }
  }
  if (t.substr(k, 4) == "^^^^") {
    f.exponent = true;
    k += 4;
  }
  f.kind = FieldKind::Number;
  f.length = k - i;
  return f;
}

std::string fit(std::string body, std::size_t width) {
  if (body.size() > width) return "%" + body;
  body.insert(0, width - body.size(), ' ');
  return body;
}

std::string fixedNumber(const Field& f, const Decimal& d) {
  std::string s = scaled(d, f.decimals);
  std::size_t intLength = s.size() - static_cast<std::size_t>(f.decimals);
  std::string whole = s.substr(0, intLength);
  std::string fraction = s.substr(intLength);
  bool zero = s.find_first_not_of('0') == std::string::npos;
  std::string sign = d.negative && !zero ? "-" : "";
  if (whole == "0") {
    // The leading zero of a fraction is shown when a digit position is
    // left for it after the sign.
    int free = f.lead - static_cast<int>(sign.size());
    if (f.point && free < 1) whole.clear();
  }
  if (f.separators) whole = withSeparators(whole);
  std::string body = sign + whole;
  if (f.point) body += "." + fraction;
  return fit(body, f.length);
}

std::string exponentNumber(const Field& f, const Decimal& d) {
  int before = std::max(f.lead - 1, 0);  // the first position holds the sign
  if (before == 0 && f.decimals == 0) before = 1;
  std::size_t n = static_cast<std::size_t>(before + f.decimals);
  bool carried = false;
  std::string m = leadingDigits(d, n, carried);
  int e = d.digits.empty() ? 0 : d.exp - before + (carried ? 1 : 0);
  if (carried) m.pop_back();
  std::string body = d.negative ? "-" : "";
  body += m.substr(0, static_cast<std::size_t>(before));
  if (f.point) body += "." + m.substr(static_cast<std::size_t>(before));
  body += twoDigitExponent(e);
  return fit(body, f.length);
}

std::string formatNumber(const Field& f, double value) {
  Decimal d = shortest(value);
  if (d.nan) return "%NAN";
  return f.exponent ? exponentNumber(f, d) : fixedNumber(f, d);
}

std::string formatText(const Field& f, const std::string& text) {
  switch (f.kind) {
    case FieldKind::WholeText: return text;
    case FieldKind::FirstChar: return text.substr(0, 1);
    default: {
      std::string s = text.substr(0, f.length);
      s.resize(f.length, ' ');
      return s;
    }
  }
}

std::string formatItem(const Field& f, const Item& item) {
  if (f.kind == FieldKind::Number) {
    if (auto* text = std::get_if<std::string>(&item.value)) return formatNumber(f, val(*text));
    return formatNumber(f, std::get<double>(item.value));
  }
  if (auto* number = std::get_if<double>(&item.value)) return formatText(f, str(*number));
  return formatText(f, std::get<std::string>(item.value));
}

}  // namespace

double val(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  {
    // The usual case, a whole number of up to 15 digits, is exact as it is.
    std::size_t k = i;
    long long whole = 0;
    while (k < text.size() && k - i < 16 && isDigit(text[k])) whole = whole * 10 + (text[k++] - '0');
    const bool ends = k == text.size() || (!isDigit(text[k]) && text[k] != '.' &&
                                           std::string_view("EeDd").find(text[k]) == std::string_view::npos);
    if (k > i && k - i <= 15 && ends) {
      if (whole == 0) return 0.0;
      return negative ? -static_cast<double>(whole) : static_cast<double>(whole);
    }
  }
  std::string mantissa;
  long long pointAt = -1;  // digits before the point
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (isDigit(c)) {
      mantissa += c;
    } else if (c == '.' && pointAt < 0) {
      pointAt = static_cast<long long>(mantissa.size());
    } else {
      break;
    }
  }
  if (pointAt < 0) pointAt = static_cast<long long>(mantissa.size());
  long long exponent = 0;
  if (!mantissa.empty() && i < text.size() && std::string_view("EeDd").find(text[i]) != std::string_view::npos) {
    std::size_t k = i + 1;
    bool expNegative = false;
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) expNegative = text[k++] == '-';
    for (; k < text.size() && isDigit(text[k]); ++k)
      exponent = std::min(exponent * 10 + (text[k] - '0'), 1000000LL);  // saturates
    if (expNegative) exponent = -exponent;
  }
  std::size_t lead = mantissa.find_first_not_of('0');
  if (lead == std::string::npos) return 0.0;
  // value = 0.<significant digits> * 10^magnitude
  long long magnitude = pointAt - static_cast<long long>(lead) + exponent;
  if (magnitude > 40) return negative ? -FLT_MAX : FLT_MAX;
  if (magnitude < -330) return 0.0;
  std::string normal = "0." + mantissa.substr(lead) + "e" + std::to_string(magnitude);
  double v = 0.0;
  auto r = std::from_chars(normal.data(), normal.data() + normal.size(), v);
  if (r.ec == std::errc::result_out_of_range) v = 0.0;  // below the smallest double
  v = std::min(v, static_cast<double>(FLT_MAX));
  return negative ? -v : v;
}

std::string str(double value) {
  float f = toSingle(value);
  if (std::isnan(f)) return " NAN";
  Decimal d = shortest(f);
  bool whole = std::trunc(f) == f;
  if (!whole && d.digits.size() > 7) d = significant(f, 7);
  std::string out = d.negative ? "-" : " ";
  int n = static_cast<int>(d.digits.size());
  if (d.digits.empty()) {
    out += '0';
  } else if (d.exp >= n) {  // whole number
    out += d.digits + std::string(static_cast<std::size_t>(d.exp - n), '0');
  } else if (d.exp > 0) {
    std::size_t e = static_cast<std::size_t>(d.exp);
    out += d.digits.substr(0, e) + "." + d.digits.substr(e);
  } else if (d.exp > -4) {  // down to 0.0001
    out += "0." + std::string(static_cast<std::size_t>(-d.exp), '0') + d.digits;
  } else {
    out += d.digits.substr(0, 1);
    if (n > 1) out += "." + d.digits.substr(1);
    out += twoDigitExponent(d.exp - 1);
  }
  return out;
}

std::string numberItem(double value) { return str(value) + " "; }

long roundHalfEven(double value) {
  if (std::isnan(value)) return 0;
  double r = std::round(value);  // halves away from zero
  if (std::fabs(value - std::trunc(value)) == 0.5) r = 2.0 * std::round(value / 2.0);
  if (r >= static_cast<double>(LONG_MAX)) return LONG_MAX;
  if (r <= static_cast<double>(LONG_MIN)) return LONG_MIN;
  return static_cast<long>(r);
}

std::string formatUsing(std::string_view tmpl, const std::vector<Item>& items) {
  bool anyField = false;
  for (std::size_t i = 0; i < tmpl.size() && !anyField; ++i) anyField = fieldAt(tmpl, i).kind != FieldKind::None;
  if (!anyField) return std::string(tmpl);

  std::string out;
  std::size_t pos = 0;
  std::size_t next = 0;  // next item
  while (true) {
    if (pos == tmpl.size()) {
      if (next == items.size()) break;
      pos = 0;  // more items: the template starts again
    }
    Field f = fieldAt(tmpl, pos);
    if (f.kind == FieldKind::None) {
      out += tmpl[pos++];
      continue;
    }
    if (next == items.size()) break;  // text after the last field written
    out += formatItem(f, items[next++]);
    pos += f.length;
  }
  return out;
}

std::vector<std::string> wrapWords(std::string_view text, int width, int lines) {
  std::vector<std::string> out;
  const auto w = static_cast<std::size_t>(width);
  std::size_t i = 0;
  while (static_cast<int>(out.size()) < lines) {
    while (i < text.size() && text[i] == ' ') ++i;
    if (i >= text.size()) break;
    std::size_t rest = text.size() - i;
    if (rest <= w) {
      out.emplace_back(text.substr(i));
      break;
    }
    // Break at the last blank that keeps the line within the width.
    std::size_t cut = text.rfind(' ', i + w);
    if (cut == std::string_view::npos || cut <= i) cut = i + w;
    std::string_view piece = text.substr(i, cut - i);
    while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
    out.emplace_back(piece);
    i = cut;
  }
  return out;
}

}  // namespace rt
