// Numbers as text and text as numbers, and output templates, shared by the
// screen and the printer.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rt {

// One item written through a template: a number or a text.
struct Item {
  std::variant<double, std::string> value;
  Item(double v) : value(v) {}
  Item(float v) : value(static_cast<double>(v)) {}
  Item(int v) : value(static_cast<double>(v)) {}
  Item(long v) : value(static_cast<double>(v)) {}
  Item(std::string v) : value(std::move(v)) {}
  Item(std::string_view v) : value(std::string(v)) {}
  Item(const char* v) : value(std::string(v)) {}
};

// Text to number: leading blanks skipped, reads as far as a number can go on
// (sign, digits, point, exponent E or D); empty or no number gives 0.
double val(std::string_view text);

// Number to text as the console writes it: a leading blank when not negative,
// whole numbers as plain digits, other values as single precision with at
// most seven significant digits.
std::string str(double value);

// Number written by the console: str(value) and one trailing blank.
std::string numberItem(double value);

// Real to integer, to nearest, halves to even.
long roundHalfEven(double value);

// The text broken into lines of at most `width` characters at blanks (a
// word longer than a line is cut, blanks around the lines dropped), at most
// `maxLines` lines; what does not fit is dropped.
std::vector<std::string> wrapWords(std::string_view text, int width, int maxLines);

// Formats the items through the template (see format.cpp for the rules).
std::string formatUsing(std::string_view tmpl, const std::vector<Item>& items);
inline std::string formatUsing(std::string_view tmpl, std::initializer_list<Item> items) {
  return formatUsing(tmpl, std::vector<Item>(items));
}

}  // namespace rt
