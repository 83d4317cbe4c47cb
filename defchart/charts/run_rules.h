// Out-of-control run rules for the P-chart: the Western Electric rules 1 to 4
// and the Nelson rules 1 to 8, over the standardised sample fractions. Pure
// double-precision arithmetic.
//
// Zones: a point is beyond k sigma when |z| > k (strictly), on the side of
// its sign; within 1 sigma when |z| <= 1; on a side of the centre when
// z > 0 (above) or z < 0 (below), so a z of exactly 0 breaks a run on one
// side. A trend or an alternation needs each point to differ from the one
// before it; equal neighbours break it. A NaN meets no condition.
//
// A rule is evaluated on every window of its length ending at point i (a
// series shorter than the window never fires it). The samples of a firing
// window are the points that meet its condition: for rule 1 the point; for
// the k-of-m rules the points of the window beyond the zone on the firing
// side; for the run, trend, alternation, within and outside rules every
// point of the window. Firing windows of the same rule and side merge into
// one signal, with the union of their samples, when the window's first
// sample is not after the last sample of the signal so far (their samples
// overlap). So 12 points in a row above the centre give one WE4 signal of
// samples 1 to 12; two points beyond 3 sigma give two WE1 signals, also
// next to each other; a rising trend of 6 right after another one (a fall
// between them) is a second rising signal.
#pragma once

#include <string>
#include <vector>

namespace defchart {

enum class RuleSet { WesternElectric, Nelson };

enum class SignalSide { Above, Below, Rising, Falling, Alternating, Within, Outside };

struct RunSignal {
  RuleSet set;
  int rule;  // 1..4 (WesternElectric) or 1..8 (Nelson)
  SignalSide side;
  std::vector<int> samples;  // positions 1..n, ascending
};

// The standardised value of each sample, (p - centre) / sqrt(centre *
// (1 - centre) / size), computed in double from the float inputs. A sigma
// of 0 (centre 0 or 1) gives +inf, -inf or 0 by the sign of p - centre.
// sizes holds one positive size per fraction.
std::vector<double> standardise(const std::vector<float>& fractions, const std::vector<float>& sizes, float centre);

// Every signal of the rule set over z[0..n-1] (sample position i is
// z[i-1]), ordered by rule, then by first sample.
std::vector<RunSignal> findSignals(RuleSet set, const std::vector<double>& z);

// Number of rules of the set: 4 or 8.
int ruleCount(RuleSet set);

// "WE1".."WE4", "N1".."N8"; "" for a rule number outside the set.
std::string ruleName(RuleSet set, int rule);

// The rule's one-line definition, e.g. "1 point beyond 3 sigma"; "" for a
// rule number outside the set.
std::string ruleText(RuleSet set, int rule);

// "above", "below", "rising", "falling", "alternating", "within", "outside".
std::string sideName(SignalSide side);

}  // namespace defchart
