// Output templates of values and the scale of the response plots.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "doeview/analysis/nice_scale.h"
#include "doeview/analysis/value_template.h"
#include "runtime/format.h"

namespace doeview {
namespace {

// The fixed templates hold eight digit places, with one more before the point than the value has
// digits, which leaves room for a minus sign: 123.4 gets four and four. Eight digits before the
// point, or a value as small as 0.00005, switch to the exponent form, but 1e-35 is treated like
// zero.
TEST(ValueTemplate, ChosenByMagnitude) {
  struct Case {
    float v;
    const char* expected;
  };
  const Case cases[] = {
      {3.5f, "##.######"},      {-3.5f, "##.######"},      {123.4f, "####.####"},        {1234567.0f, "########"},
      {9.99f, "##.######"},     {10.0f, "###.#####"},      {0.5f, "##.######"},          {0.0f, "##.######"},
      {1e-35f, "##.######"},    {0.00005f, "##.####^^^^"}, {12345678.0f, "##.####^^^^"}, {-0.00005f, "##.####^^^^"},
      {9999999.0f, "########"}, {1000.0f, "#####.###"},
  };
  for (const Case& c : cases) EXPECT_EQ(valueTemplate(c.v), c.expected) << c.v;
}

// The leading blank is the spare place for the sign. The exponent form keeps four decimals, so
// 12345678 is rounded to 1.2346E+07.
TEST(ValueTemplate, TemplatesFormatTheirValues) {
  EXPECT_EQ(rt::formatUsing(valueTemplate(0.00005f), {0.00005f}), " 5.0000E-05");
  EXPECT_EQ(rt::formatUsing(valueTemplate(12345678.0f), {12345678.0f}), " 1.2346E+07");
  EXPECT_EQ(rt::formatUsing(valueTemplate(3.5f), {3.5f}), " 3.500000");
  EXPECT_EQ(rt::formatUsing(valueTemplate(1234567.0f), {1234567.0f}), " 1234567");
}

// The third argument of niceScale is the number of steps, so in each case top = bottom + 5 * step.
// For 8..55, five steps of 10 from 0 end at 50, too low; starting at 5 they reach 55 without a
// larger step.
TEST(NiceScale, RoundStepsAroundTheRange) {
  struct Case {
    float m, M, bottom, top, step;
    const char* labels;
    bool shifted;
  };
  const Case cases[] = {
      {12.3f, 47.9f, 10, 60, 10, "###", false},     // step 10 from candidate 10
      {0.12f, 0.9f, 0, 1.0f, 0.2f, "##.#", false},  // a zero bottom has no digits
      {-20.4f, -12.1f, -22, -12, 2, "###", false},  // bottom taken downwards
      {1, 11, 0, 12.5f, 2.5f, "###.#", false},      // step 2 falls short, 2.5 reaches
      {8, 55, 5, 55, 10, "###", true},              // shifted by half a step of 10
      {0, 5.25f, 0, 5.5f, 1.1f, "##.#", false},     // no candidate close: step 11 tenths
  };
  for (const Case& c : cases) {
    Scale s = niceScale(c.m, c.M, 5);
    EXPECT_FLOAT_EQ(s.bottom, c.bottom) << c.m << ".." << c.M;
    EXPECT_FLOAT_EQ(s.top, c.top) << c.m << ".." << c.M;
    EXPECT_FLOAT_EQ(s.step, c.step) << c.m << ".." << c.M;
    EXPECT_EQ(s.labelTemplate, c.labels) << c.m << ".." << c.M;
    EXPECT_EQ(s.halfStepShifted, c.shifted) << c.m << ".." << c.M;
  }
}

// A range of zero gives no step to derive, so the scale is opened around the value, which here
// lies two steps above the bottom.
TEST(NiceScale, EqualValuesGetAScaleAroundThem) {
  Scale twenty = niceScale(20, 20, 5);
  EXPECT_FLOAT_EQ(twenty.bottom, 18);
  EXPECT_FLOAT_EQ(twenty.top, 23);
  EXPECT_FLOAT_EQ(twenty.step, 1);
  EXPECT_EQ(twenty.labelTemplate, "###");
  Scale zero = niceScale(0, 0, 5);
  EXPECT_FLOAT_EQ(zero.bottom, -1);
  EXPECT_FLOAT_EQ(zero.top, 1.5f);
  EXPECT_FLOAT_EQ(zero.step, 0.5f);
  EXPECT_EQ(zero.labelTemplate, "##.#");
}

TEST(NiceScale, EndsOnValuesOutsideTheNumbers) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const float big = std::numeric_limits<float>::max();
  // Besides NaN and infinities, these pairs cover a difference that overflows float (-big..big), a
  // value with no room above it (big, big) and subnormal values, where a computed step can round
  // to zero.
  const float pairs[][2] = {{nan, 1}, {0, nan}, {-inf, inf}, {0, inf}, {-big, big}, {big, big}, {1e-44f, 2e-44f}};
  for (const auto& p : pairs) {
    Scale s = niceScale(p[0], p[1], 5);
    // Only a usable scale is asked for, not particular numbers: finite ends, a positive step and
    // bottom below top.
    EXPECT_TRUE(std::isfinite(s.bottom) && std::isfinite(s.top) && std::isfinite(s.step)) << p[0] << ".." << p[1];
    EXPECT_GT(s.step, 0);
    EXPECT_LT(s.bottom, s.top);
  }
}

}  // namespace
}  // namespace doeview
