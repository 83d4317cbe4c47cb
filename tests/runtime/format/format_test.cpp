/*
 * Checks number parsing, number writing, rounding and template formatting through exact expected
 * results. Most tests walk a local table of cases with EXPECT, so one failing row doesn't hide the
 * rows after it. The tests share no state and can run in any order. Parsing and writing meet in
 * the read-back test, and the template tests rely on both, since numbers can go into text fields
 * and text into number fields.
 */
#include "runtime/format.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Leading blanks are skipped, then the longest prefix that forms a number counts. An exponent
// without digits is dropped, so "1E+" is 1, and D works like E. Results beyond single range clamp
// to FLT_MAX, yet 999999999999999 must keep its double precision. The range applies to the
// finished value only: a mantissa of 1E-43 with exponent 43 has to give 1, not an early zero.
TEST(Val, ReadsAsFarAsANumberGoesOn) {
  struct Case {
    const char* text;
    double want;
  } cases[] = {
      {"", 0},
      {"   ", 0},
      {"ABC", 0},
      {"42", 42},
      {"  42", 42},
      {"42   ", 42},
      {"+7", 7},
      {"-7", -7},
      {".5", 0.5},
      {"-.25", -0.25},
      {"3.", 3},
      {"1E3", 1000},
      {"1e3", 1000},
      {"1D2", 100},
      {"2.5E-2", 0.025},
      {"1E+2", 100},
      {"12AB", 12},
      {"  -3.5xyz", -3.5},
      {"1E", 1},
      {"1E+", 1},
      {"1E-", 1},
      {"1.2.3", 1.2},
      {"- 5", 0},
      {"-", 0},
      {".", 0},
      {"E5", 0},
      {"1 000", 1},
      {"000123", 123},
      {"0.000", 0},
      {"1E-400", 0},
      {"1E400", FLT_MAX},
      {"-1E400", -FLT_MAX},
      {"1E99999999999999999999", FLT_MAX},
      {"1E-99999999999999999999", 0},
      {"0.0000000000000000000000000000000000000000001E43", 1},
      {"12345678901234567890123456789012345678901234567890", FLT_MAX},
      {"inf", 0},
      {"nan", 0},
      {"0x10", 0},
      {"999999999999999", 999999999999999.0},
      {"-1234567890123456 ", -1234567890123456.0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(rt::val(c.text), c.want) << '"' << c.text << '"';
}

// Needs its own test because -0.0 compares equal to 0, so the table above would accept either
// sign.
TEST(Val, ZeroIsNeverNegative) { EXPECT_FALSE(std::signbit(rt::val("-0"))); }

// The first character is the sign place, blank unless the value is negative. 1234567.8 is rounded
// to seven digits, while the whole number 16777216 keeps all eight. Small values switch to an
// exponent (0.0001 stays plain, 0.00005 becomes 5E-05), but large ones are written out in full.
// Infinity and 1e300 both come out as the largest single value.
TEST(Str, WritesAsTheConsoleDoes) {
  struct Case {
    double value;
    const char* want;
  } cases[] = {
      {0, " 0"},
      {-0.0, " 0"},
      {1, " 1"},
      {-1, "-1"},
      {0.5, " 0.5"},
      {-0.25, "-0.25"},
      {1.0 / 3, " 0.3333333"},
      {2.0 / 3, " 0.6666667"},
      {0.1, " 0.1"},
      {0.13, " 0.13"},  // shortest single form, not 0.1300000x
      {123456.7, " 123456.7"},
      {1234567.8, " 1234568"},
      {16777216, " 16777216"},
      {100000, " 100000"},
      {2.5e12, " 2500000000000"},
      {-1e20, "-100000000000000000000"},
      {0.0001, " 0.0001"},
      {0.00012345678, " 0.0001234568"},
      {0.00005, " 5E-05"},
      {1e-8, " 1E-08"},
      {1.5e-8, " 1.5E-08"},
      {-1.234567e-20, "-1.234567E-20"},
      {1e300, " 340282350000000000000000000000000000000"},
      {std::numeric_limits<double>::infinity(), " 340282350000000000000000000000000000000"},
      {std::numeric_limits<double>::quiet_NaN(), " NAN"},
  };
  // The failure label streams the value with six significant digits, so 1234567.8 shows as
  // 1.23457e+06; the expected string identifies the row better.
  for (const auto& c : cases) EXPECT_EQ(rt::str(c.value), c.want) << c.value;
}

TEST(Str, NumberItemHasOneTrailingBlank) {
  EXPECT_EQ(rt::numberItem(3), " 3 ");
  EXPECT_EQ(rt::numberItem(-2.5), "-2.5 ");
}

// The samples are positive and carry their leading zero, because only the sign blank is added
// before comparing. A text such as ".5" would come back as " 0.5" and fail.
TEST(Str, TextOfATypedNumberReadsBack) {
  for (const char* text : {"0.13", "2.675", "99.99", "0.04167", "1234.5", "0.0001"})
    EXPECT_EQ(rt::str(rt::val(text)), std::string(" ") + text);
}

TEST(RoundHalfEven, RoundsToNearestHalvesToEven) {
  struct Case {
    double value;
    long want;
  } cases[] = {
      {0, 0},     {0.4, 0},  {0.5, 0},         {1.5, 2},          {2.5, 2},
      {3.5, 4},   {2.51, 3}, {-0.5, 0},        {-1.5, -2},        {-2.5, -2},
      {-2.6, -3}, {7, 7},    {1e30, LONG_MAX}, {-1e30, LONG_MIN}, {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(rt::roundHalfEven(c.value), c.want) << c.value;
}

// The decisions of the template formatter, one row each:
//  - a minus sign takes a digit position;
//  - halves round away from zero on the single-precision shortest form;
//  - a fraction's leading zero is shown when a digit position is left for it;
//  - a value that does not fit is written in full after "%";
//  - a comma after a "#" and before a "#" or the point asks for separators
//    and widens the field by one; other commas, and a point without "#"
//    after it, are text;
//  - exponent fields keep their first position for the sign;
//  - a text item in a number field is read with val, a number in a text field
//    is written as str writes it.
TEST(FormatUsing, NumberFields) {
  // Fit is judged after rounding: 9.999 in "#.##" becomes 10.00 and overflows. In "####,.##" the
  // comma makes five places before the point, which 1,234 fills exactly, so -1,234 overflows. With
  // "##.##^^^^", 9.999 rounds up and is rescaled to 1.00E+01. A lone "#^^^^" still shows a digit,
  // 4E+01 for 40.
  struct Case {
    const char* tmpl;
    double value;
    const char* want;
  } cases[] = {
      {"##: ", 7, " 7: "},
      {"##: ", 21, "21: "},
      {"####:", 23, "  23:"},
      {"####:", 12345, "%12345:"},
      {"Title Field #:", 1, "Title Field 1:"},
      {"Comment #:", 2, "Comment 2:"},
      {"Enter at Least ### Defects", 120, "Enter at Least 120 Defects"},
      {"Enter at Least # Defects", 3, "Enter at Least 3 Defects"},
      {"##", -5, "-5"},
      {"#", -5, "%-5"},
      {"###", 2.5, "  3"},
      {"###", -2.5, " -3"},
      {"###", 0, "  0"},
      {"###", 0.4, "  0"},
      {"#.##", 2.675, "2.68"},
      {"#.##", 0.125, "0.13"},
      {"#.##", 0.5, "0.50"},
      {".##", 0.5, ".50"},
      {"##.##", 0.5, " 0.50"},
      {"#.##", -0.5, "-.50"},
      {"##.##", -0.5, "-0.50"},
      {".##", -0.5, "%-.50"},
      {"##.##", -0.001, " 0.00"},  // no "-0.00"
      {"#.##", 0.005, "0.01"},
      {"###.##", -0.005, " -0.01"},
      {"##.##", 99.995, "%100.00"},
      {"#.##", 9.999, "%10.00"},
      {"#.####", 1.0 / 24, "0.0417"},
      {"#.####", 0.04167, "0.0417"},
      {"UCL=##.##", 12.3456, "UCL=12.35"},
      {"##.##", 100, "%100.00"},
      {"##.##%", 5.5, " 5.50%"},
      {"SIGMA=##.###", 1.5, "SIGMA= 1.500"},
      {"Item ##.", 4, "Item  4."},
      {"#,###.##", 1234.5, "1,234.50"},
      {"#,###.##", 12.5, "   12.50"},
      {"#,###.##", 1234567.891, "%1,234,567.90"},  // single precision: 1234567.875
      {"##,###,###", 12345678, "12,345,678"},
      {"TOTAL SAMPLED: ##,###,###", 1500, "TOTAL SAMPLED:      1,500"},
      {"####,###", 999999, " 999,999"},
      {"0,##", 5, "0, 5"},
      {"####,.##", 1234.5, "1,234.50"},
      {"####,.##", 12.5, "   12.50"},
      {"####,.##", 0.5, "    0.50"},
      {"####,.##", -1234.5, "%-1,234.50"},
      {"####,.##", 123456, "%123,456.00"},
      {"$####,.## ", 1234.5, "$1,234.50 "},
      {"##,###,###", 250, "       250"},
      {"##,###,###", 1234567, " 1,234,567"},
      {"##,###,###", 100000000, "%100,000,000"},
      {"####,###", 12000, "  12,000"},
      {"####,###", 1200000, "%1,200,000"},
      {"####,", 1234, "1234,"},
      {"##.##^^^^", 12345.678, " 1.23E+04"},
      {"##.##^^^^", -12345.678, "-1.23E+04"},
      {"##.##^^^^", 0, " 0.00E+00"},
      {"##.##^^^^", 9.999, " 1.00E+01"},
      {"##.####^^^^", 0.00005, " 5.0000E-05"},
      {"##.####^^^^", 12345678, " 1.2346E+07"},
      {"###.#^^^^", 0.0123, " 12.3E-03"},
      {"#.##^^^^", 123, " .12E+03"},
      {".##^^^^", -123, "%-.12E+03"},
      {"#^^^^", 40, "4E+01"},
      {"##.######", 3.5, " 3.500000"},
      {"########", 1234567, " 1234567"},
      {"##^^^", 5, " 5^^^"},
      {"###", 1e300, "%340282350000000000000000000000000000000"},
      {"###", std::numeric_limits<double>::quiet_NaN(), "%NAN"},
  };
  for (const auto& c : cases) EXPECT_EQ(rt::formatUsing(c.tmpl, {c.value}), c.want) << c.tmpl << " with " << c.value;
}

// A backslash pair is as wide as both backslashes plus the blanks between them, so two blanks make
// four places; each backslash is doubled in the C++ literals. Longer text is cut and shorter text
// padded on the right. Since -3 is turned into text first, "!" shows only its minus sign.
TEST(FormatUsing, TextFields) {
  struct Case {
    const char* tmpl;
    rt::Item item;
    const char* want;
  } cases[] = {
      {"&", "DEFECTS  ", "DEFECTS  "},
      {"& TYPE", "DEFECT", "DEFECT TYPE"},
      {" % OF TOTAL &S", "DEFECT", " % OF TOTAL DEFECTS"},
      {"!", "XYZ", "X"},
      {"[!]", "", "[]"},
      {"\\  \\", "ABCDEF", "ABCD"},
      {"\\  \\", "AB", "AB  "},
      {"\\\\", "ABC", "AB"},
      {"    \\   \\", "03-15-1990", "    03-15"},
      {"a\\b", "X", "a\\b"},  // no closing backslash: text
      {"&", 12, " 12"},       // a number in a text field
      {"!", -3, "-"},
      {"\\   \\", 2.5, " 2.5 "},
      {"###", "42  ", " 42"},  // a text in a number field
      {"###", "ABC", "  0"},
  };
  for (const auto& c : cases) EXPECT_EQ(rt::formatUsing(c.tmpl, {c.item}), c.want) << c.tmpl;
}

// The template restarts while items remain, and output stops at the first field that has no item
// left: "(#) [&]" with 1, "A" and 2 ends in "(2) [". Literal text after the last filled field is
// still written, as in "3: ". A template without fields uses up no items, so it must be written
// once rather than repeated until the list is empty.
TEST(FormatUsing, OneTemplateServesAllItems) {
  struct Case {
    const char* tmpl;
    std::vector<rt::Item> items;
    const char* want;
  } cases[] = {
      {"##: ", {1, 2, 3}, " 1:  2:  3: "},
      {"(#) [&]", {1, "A", 2}, "(1) [A](2) ["},
      {"##)  &", {7, "NAME"}, " 7)  NAME"},
      {"###  \\        \\ ######      ######", {1, "01-02-1990", 50, 3}, "  1  01-02-1990     50           3"},
      {"  ##  ITEM !  X  ITEM !", {4, "12", "34"}, "   4  ITEM 1  X  ITEM 3"},
      {"MS: #####.###", {}, "MS: "},
      {"no fields", {1, 2}, "no fields"},
      {"no fields", {}, "no fields"},
      {"", {1}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(rt::formatUsing(c.tmpl, c.items), c.want) << c.tmpl;
}

}  // namespace
