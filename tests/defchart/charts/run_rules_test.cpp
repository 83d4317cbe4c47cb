// The run rules, as tables of standardised series: for each rule a series
// that fires it where expected and series that just miss it.
#include "defchart/charts/run_rules.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace defchart::testing {
namespace {

// One signal a case must find: its side and the samples that belong to it, numbered from 1 as on
// the chart and not from 0 as in the vector.
struct Expected {
  SignalSide side;
  std::vector<int> samples;
};

// One row of a rule table. The rule is numbered from 1 within the set handed to checkCases, and an
// empty signals list states that this rule must stay silent on z.
struct Case {
  const char* what;
  int rule;
  std::vector<double> z;
  std::vector<Expected> signals;  // of that rule, in order
};

// Runs of equal values: {value, count}, ...
std::vector<double> runs(std::initializer_list<std::pair<double, int>> parts) {
  std::vector<double> z;
  // A count of 0 adds nothing; a negative one would turn into a huge size in the cast, so counts
  // must be 0 or more.
  for (const auto& [v, k] : parts) z.insert(z.end(), static_cast<std::size_t>(k), v);
  return z;
}

// n values from start, each step higher (or lower) than the one before.
std::vector<double> ramp(double start, double step, int n) {
  std::vector<double> z;
  // Each value is worked out from the start, so rounding does not pile up along the ramp: ramp(-1,
  // 0.5, 6) is -1, -0.5, 0, 0.5, 1, 1.5.
  for (int i = 0; i < n; ++i) z.push_back(start + step * i);
  return z;
}

// n values a, -a, a, ... alternating up and down.
std::vector<double> zigzag(double a, int n) {
  std::vector<double> z;
  // Index 0 is sample 1, so odd samples are a and even ones -a; sample 14 of zigzag(0.5, 14) is
  // -0.5.
  for (int i = 0; i < n; ++i) z.push_back(i % 2 == 0 ? a : -a);
  return z;
}

std::vector<double> join(std::initializer_list<std::vector<double>> parts) {
  std::vector<double> z;
  for (const auto& p : parts) z.insert(z.end(), p.begin(), p.end());
  return z;
}

// Works on its own copy of z with one sample replaced. The position counts from 1 and must lie
// within z, as nothing checks it. In with(zigzag(0.5, 14), 8, 0.5) sample 8 changes from -0.5 to
// 0.5 and so equals both its neighbours.
std::vector<double> with(std::vector<double> z, int position, double value) {
  z[static_cast<std::size_t>(position - 1)] = value;
  return z;
}

// Both ends are included, so range(2, 7) has six samples; the result is empty when last is below
// first.
std::vector<int> range(int first, int last) {
  std::vector<int> p;
  for (int i = first; i <= last; ++i) p.push_back(i);
  return p;
}

// Turns a signal into text such as "above{2,4} ", so that a failed comparison prints sides and
// samples in readable form. The blank at the end keeps signals apart when several are strung
// together.
std::string describe(SignalSide side, const std::vector<int>& samples) {
  std::string s = sideName(side) + "{";
  for (std::size_t i = 0; i < samples.size(); ++i) s += (i ? "," : "") + std::to_string(samples[i]);
  return s + "} ";
}

// Runs findSignals on each series and compares the signals of the case's own rule as one string,
// so a missing, extra or misplaced signal fails alike.
void checkCases(RuleSet set, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(ruleName(set, c.rule) + ": " + c.what);
    std::string got, want;
    for (const RunSignal& s : findSignals(set, c.z)) {
      EXPECT_EQ(s.set, set);
      // Other rules may fire on the same series and are left out here: {3.5, 3.1, 0}, a case for
      // rule 1, also has 2 of 3 points beyond 2 sigma.
      if (s.rule == c.rule) got += describe(s.side, s.samples);
    }
    for (const Expected& e : c.signals) want += describe(e.side, e.samples);
    EXPECT_EQ(got, want);
  }
}

constexpr SignalSide above = SignalSide::Above, below = SignalSide::Below;

// The limits are strict, so a value exactly on 1, 2 or 3 sigma does not count. Rule 1 gives a
// signal per point, while windows of the other rules that overlap become one: in 2.5, 0, 2.5, 0,
// 2.5 the windows 1-3 and 3-5 share sample 3 and give {1,3,5}.
TEST(RunRules, WesternElectric) {
  checkCases(
      RuleSet::WesternElectric,
      {
          {"a point beyond 3 sigma on each side", 1, {0, 0, 3.5, 0, -3.2, 0}, {{above, {3}}, {below, {5}}}},
          {"two apart give two signals", 1, {3.5, 0, 3.1}, {{above, {1}}, {above, {3}}}},
          {"two next to each other give two", 1, {3.5, 3.1, 0}, {{above, {1}}, {above, {2}}}},
          {"exactly 3 is not beyond", 1, {3.0, -3.0, 2.9}, {}},
          {"2 of 3 beyond 2", 2, {0, 2.5, 0, 2.1, 0}, {{above, {2, 4}}}},
          {"2 of 3 below", 2, {-2.1, -2.5, 0}, {{below, {1, 2}}}},
          {"overlapping windows merge", 2, {2.5, 0, 2.5, 0, 2.5, 0, 0, 0}, {{above, {1, 3, 5}}}},
          {"two beyond 2 but 3 apart", 2, {2.5, 0, 0, 2.5}, {}},
          {"exactly 2 is not beyond", 2, {2.5, 2.0, 0}, {}},
          {"one on each side", 2, {2.5, -2.5, 0}, {}},
          {"4 of 5 beyond 1", 3, {1.5, 1.5, 0, 1.5, 1.5}, {{above, {1, 2, 4, 5}}}},
          {"4 of 5 below", 3, {-1.5, -1.5, -1.5, -1.5, 0}, {{below, {1, 2, 3, 4}}}},
          {"exactly 1 is not beyond", 3, {1.5, 1.5, 0, 1.5, 1.0}, {}},
          {"3 beyond on a side, 1 on the other", 3, {1.5, 1.5, -1.5, 1.5, 0}, {}},
          {"12 above are one signal", 4, runs({{0.5, 12}}), {{above, range(1, 12)}}},
          {"8 above then 8 below", 4, runs({{0.5, 8}, {-0.5, 8}}), {{above, range(1, 8)}, {below, range(9, 16)}}},
          {"7 above", 4, runs({{0.5, 7}, {-0.5, 1}, {0.5, 7}}), {}},
          {"a zero breaks the run", 4, runs({{0.5, 4}, {0, 1}, {0.5, 4}}), {}},
      });
}

TEST(RunRules, Nelson) {
  // Samples 1 to 6 climb from 0 to 0.5 and samples 7 to 11 fall from 0.4 to 0. The fall has its
  // six points only if the peak, sample 6, counts in both trends.
  const std::vector<double> twoTrends = join({ramp(0, 0.1, 6), ramp(0.4, -0.1, 5)});
  checkCases(
      RuleSet::Nelson,
      {
          {"a point beyond 3 sigma on each side", 1, {-3.01, 0, 4}, {{below, {1}}, {above, {3}}}},
          {"exactly 3 is not beyond", 1, {3.0, -3.0}, {}},
          {"9 below then 9 above", 2, runs({{-0.1, 9}, {0.1, 9}}), {{below, range(1, 9)}, {above, range(10, 18)}}},
          {"8 above", 2, runs({{0.1, 8}, {-0.1, 1}}), {}},
          {"a zero breaks the run", 2, runs({{0.1, 5}, {0, 1}, {0.1, 5}}), {}},
          {"6 increasing", 3, join({{0}, ramp(-1, 0.5, 6)}), {{SignalSide::Rising, range(2, 7)}}},
          {"a rise then a fall, sharing the peak",
           3,
           twoTrends,
           {{SignalSide::Rising, range(1, 6)}, {SignalSide::Falling, range(6, 11)}}},
          {"a fall between two rises gives two",
           3,
           join({ramp(-1, 0.3, 6), ramp(-1, 0.3, 6)}),
           {{SignalSide::Rising, range(1, 6)}, {SignalSide::Rising, range(7, 12)}}},
          {"5 increasing", 3, join({ramp(0, 0.5, 5), {0}}), {}},
          {"equal neighbours break the trend", 3, with(ramp(0, 0.1, 7), 4, 0.2), {}},
          {"14 alternating", 4, zigzag(0.5, 14), {{SignalSide::Alternating, range(1, 14)}}},
          {"16 alternating are one signal", 4, zigzag(2.5, 16), {{SignalSide::Alternating, range(1, 16)}}},
          {"13 alternating, then two rises", 4, join({zigzag(0.5, 13), {1.0}}), {}},
          {"equal neighbours break the alternation", 4, with(zigzag(0.5, 14), 8, 0.5), {}},
          {"2 of 3 beyond 2", 5, {0, -2.5, 0, -2.1}, {{below, {2, 4}}}},
          {"exactly 2 is not beyond", 5, {2.5, 2.0, 0}, {}},
          {"4 of 5 beyond 1", 6, {0, 1.1, 1.1, 1.1, 0, 1.1}, {{above, {2, 3, 4, 6}}}},
          {"exactly 1 is not beyond", 6, {1.1, 1.1, 1.1, 1.0, 0}, {}},
          {"15 within, 1 sigma included",
           7,
           join({{1.5}, with(runs({{0.5, 14}}), 3, -1.0), {1.0}}),
           {{SignalSide::Within, range(2, 16)}}},
          {"14 within", 7, runs({{0.5, 14}, {1.1, 1}, {0.5, 14}}), {}},
          {"8 outside, on both sides", 8, join({{0}, zigzag(1.5, 8)}), {{SignalSide::Outside, range(2, 9)}}},
          {"exactly 1 is within", 8, with(zigzag(1.5, 8), 5, 1.0), {}},
      });
}

TEST(RunRules, SignalsAreOrderedByRuleThenFirstSample) {
  // Sample 9 (3.5) is beyond 3 sigma and also lengthens the run above the centre; the 0 at sample
  // 10 ends that run, and sample 11 is -3.5.
  std::vector<double> z = join({runs({{0.5, 8}}), {3.5, 0, -3.5}});
  std::vector<std::string> got;
  for (const RunSignal& s : findSignals(RuleSet::WesternElectric, z))
    got.push_back(ruleName(s.set, s.rule) + " " + describe(s.side, s.samples));
  // WE4 starts at sample 1 yet comes last, since the rule number sorts before the first sample.
  // The parentheses keep the macro from splitting the braces at their commas.
  EXPECT_EQ(got, (std::vector<std::string>{"WE1 above{9} ", "WE1 below{11} ", "WE4 above{1,2,3,4,5,6,7,8,9} "}));
}

TEST(RunRules, StandardisedOnEachSampleSize) {
  // Centre 0.1: sigma 0.03 at size 100, 0.0424 at size 50; the same fraction
  // 0.2 is 3.33 sigma out in the large sample and 2.36 in the small one.
  const std::vector<double> z = standardise({0.2f, 0.2f, 0.1f}, {100, 50, 50}, 0.1f);
  ASSERT_EQ(z.size(), 3u);
  // The inputs are floats, hence the tolerance: (0.2 - 0.1) / sqrt(0.1 * 0.9 / 100) = 0.1 / 0.03 =
  // 3.3333.
  EXPECT_NEAR(z[0], 3.3333, 1e-4);
  EXPECT_NEAR(z[1], 2.3570, 1e-4);
  // Exact equality holds because the fraction and the centre are the same float, so their
  // difference is exactly 0.
  EXPECT_EQ(z[2], 0.0);
  std::vector<std::vector<int>> beyond3;
  for (const RunSignal& s : findSignals(RuleSet::Nelson, z))
    if (s.rule == 1) beyond3.push_back(s.samples);
  // Sample 2 has the same fraction as sample 1 but is only 2.36 sigma out, so it gives no signal.
  EXPECT_EQ(beyond3, (std::vector<std::vector<int>>{{1}}));
}

// With a centre of 0 or 1 sigma is 0. A fraction on the centre must then give 0, not the NaN of
// 0/0, and one off it an infinity with the sign of its deviation.
TEST(RunRules, ZeroSigmaGivesInfinityBySign) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(standardise({0.0f, 0.1f}, {10, 10}, 0.0f), (std::vector<double>{0, inf}));
  EXPECT_EQ(standardise({1.0f, 0.9f}, {10, 10}, 1.0f), (std::vector<double>{0, -inf}));
  // The infinity must still count as beyond 3 sigma. The size covers all rules, so this single
  // point may fire nothing but rule 1.
  const std::vector<RunSignal> s = findSignals(RuleSet::WesternElectric, {0, inf});
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].side, SignalSide::Above);
}

TEST(RunRules, NamesAndTexts) {
  EXPECT_EQ(ruleName(RuleSet::WesternElectric, 4), "WE4");
  EXPECT_EQ(ruleName(RuleSet::Nelson, 8), "N8");
  // Numbers outside a set's rules, below 1 or past its last, give an empty text and no error.
  EXPECT_EQ(ruleName(RuleSet::WesternElectric, 5), "");
  EXPECT_EQ(ruleName(RuleSet::Nelson, 0), "");
  EXPECT_EQ(ruleText(RuleSet::Nelson, 1), "1 point beyond 3 sigma");
  EXPECT_EQ(ruleText(RuleSet::Nelson, 9), "");
  EXPECT_EQ(sideName(SignalSide::Alternating), "alternating");
}

}  // namespace
}  // namespace defchart::testing
