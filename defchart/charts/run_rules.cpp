// The run rules over standardised fractions: each rule a kind of condition
// over a window of points, the firing windows merged into signals.
#include "defchart/charts/run_rules.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>
#include <optional>
#include <span>

namespace defchart {

namespace {

enum class Kind {
  beyond,       // count of length points beyond zone on one side (k of m)
  sameSide,     // every point above, or every point below, the centre
  trend,        // every point higher, or every point lower, than the one before
  alternation,  // the steps between the points change direction every time
  within,       // every point within zone
  outside,      // no point within zone
};

struct Rule {
  Kind kind;
  int length;   // points in the window
  int count;    // points beyond the zone needed (Kind::beyond)
  double zone;  // in sigma
  const char* text;
};

constexpr Rule westernElectric[] = {
    {Kind::beyond, 1, 1, 3, "1 point beyond 3 sigma"},
    {Kind::beyond, 3, 2, 2, "2 of 3 consecutive points beyond 2 sigma on the same side"},
    {Kind::beyond, 5, 4, 1, "4 of 5 consecutive points beyond 1 sigma on the same side"},
    {Kind::sameSide, 8, 0, 0, "8 consecutive points on the same side of the centre"},
};

constexpr Rule nelson[] = {
    {Kind::beyond, 1, 1, 3, "1 point beyond 3 sigma"},
    {Kind::sameSide, 9, 0, 0, "9 points in a row on the same side of the centre"},
    {Kind::trend, 6, 0, 0, "6 points in a row all increasing or all decreasing"},
    {Kind::alternation, 14, 0, 0, "14 points in a row alternating up and down"},
    {Kind::beyond, 3, 2, 2, "2 of 3 points in a row beyond 2 sigma on the same side"},
    {Kind::beyond, 5, 4, 1, "4 of 5 points in a row beyond 1 sigma on the same side"},
    {Kind::within, 15, 0, 1, "15 points in a row within 1 sigma"},
    {Kind::outside, 8, 0, 1, "8 points in a row none within 1 sigma, on either side"},
};

std::span<const Rule> rulesOf(RuleSet set) {
  if (set == RuleSet::WesternElectric) return westernElectric;
  return nelson;
}

const Rule* ruleOf(RuleSet set, int rule) {
  const std::span<const Rule> rules = rulesOf(set);
  if (rule < 1 || rule > static_cast<int>(rules.size())) return nullptr;
  return &rules[static_cast<std::size_t>(rule - 1)];
}

struct Window {
  SignalSide side;
  std::vector<int> samples;
};

// Positions first..last (1-based), all of them.
std::vector<int> positions(int first, int last) {
  std::vector<int> p;
  for (int i = first; i <= last; ++i) p.push_back(i);
  return p;
}

// -1, 0 or +1: the direction of the step from a to b (0 for equal or NaN).
int step(double a, double b) { return b > a ? 1 : (b < a ? -1 : 0); }

// The sides on which the window of the rule's length ending at 0-based
// index end fires, each with the samples that meet the condition.
std::vector<Window> firingWindows(const Rule& r, const std::vector<double>& z, int end) {
  const int first = end - r.length + 1;  // 0-based
  auto at = [&](int i) { return z[static_cast<std::size_t>(i)]; };
  auto all = [&](auto condition) {
    for (int i = first; i <= end; ++i)
      if (!condition(at(i))) return false;
    return true;
  };
  const std::vector<int> whole = positions(first + 1, end + 1);
  std::vector<Window> fired;
  switch (r.kind) {
    case Kind::beyond: {
      std::vector<int> above, below;
      for (int i = first; i <= end; ++i) {
        if (at(i) > r.zone) above.push_back(i + 1);
        if (at(i) < -r.zone) below.push_back(i + 1);
      }
      if (static_cast<int>(above.size()) >= r.count) fired.push_back({SignalSide::Above, above});
      if (static_cast<int>(below.size()) >= r.count) fired.push_back({SignalSide::Below, below});
      break;
    }
    case Kind::sameSide:
      if (all([](double v) { return v > 0; })) fired.push_back({SignalSide::Above, whole});
      if (all([](double v) { return v < 0; })) fired.push_back({SignalSide::Below, whole});
      break;
    case Kind::trend: {
      int up = 0, down = 0;
      for (int i = first + 1; i <= end; ++i) {
        const int s = step(at(i - 1), at(i));
        up += s > 0;
        down += s < 0;
      }
      if (up == r.length - 1) fired.push_back({SignalSide::Rising, whole});
      if (down == r.length - 1) fired.push_back({SignalSide::Falling, whole});
      break;
    }
    case Kind::alternation: {
      bool alternating = true;
      for (int i = first + 1; i <= end && alternating; ++i) {
        const int s = step(at(i - 1), at(i));
        alternating = s != 0 && (i == first + 1 || s == -step(at(i - 2), at(i - 1)));
      }
      if (alternating) fired.push_back({SignalSide::Alternating, whole});
      break;
    }
    case Kind::within:
      if (all([&](double v) { return std::fabs(v) <= r.zone; })) fired.push_back({SignalSide::Within, whole});
      break;
    case Kind::outside:
      if (all([&](double v) { return std::fabs(v) > r.zone; })) fired.push_back({SignalSide::Outside, whole});
      break;
  }
  return fired;
}

// The signals of one rule: each firing window joins the last signal of its
// side when their samples overlap, else begins a new one.
std::vector<RunSignal> signalsOfRule(RuleSet set, int rule, const std::vector<double>& z) {
  const Rule& r = *ruleOf(set, rule);
  std::vector<RunSignal> signals;
  std::vector<std::optional<std::size_t>> open(static_cast<std::size_t>(SignalSide::Outside) + 1);
  const int n = static_cast<int>(z.size());
  for (int end = r.length - 1; end < n; ++end) {
    for (Window& w : firingWindows(r, z, end)) {
      std::optional<std::size_t>& last = open[static_cast<std::size_t>(w.side)];
      if (last && w.samples.front() <= signals[*last].samples.back()) {
        std::vector<int>& s = signals[*last].samples;
        std::vector<int> merged;
        std::set_union(s.begin(), s.end(), w.samples.begin(), w.samples.end(), std::back_inserter(merged));
        s = std::move(merged);
      } else {
        last = signals.size();
        signals.push_back({set, rule, w.side, std::move(w.samples)});
      }
    }
  }
  // Signals begin in the order of their first windows, which for these
  // rules is already the order of their first samples; kept as the contract.
  std::stable_sort(signals.begin(), signals.end(),
                   [](const RunSignal& a, const RunSignal& b) { return a.samples.front() < b.samples.front(); });
  return signals;
}

}  // namespace

std::vector<double> standardise(const std::vector<float>& fractions, const std::vector<float>& sizes, float centre) {
  const double c = centre;
  std::vector<double> z;
  z.reserve(fractions.size());
  for (std::size_t i = 0; i < fractions.size(); ++i) {
    const double d = static_cast<double>(fractions[i]) - c;
    const double sigma = std::sqrt(c * (1.0 - c) / static_cast<double>(sizes[i]));
    if (sigma == 0) {
      const double inf = std::numeric_limits<double>::infinity();
      z.push_back(d > 0 ? inf : (d < 0 ? -inf : 0.0));
    } else {
      z.push_back(d / sigma);
    }
  }
  return z;
}

std::vector<RunSignal> findSignals(RuleSet set, const std::vector<double>& z) {
  std::vector<RunSignal> all;
  for (int rule = 1; rule <= ruleCount(set); ++rule) {
    std::vector<RunSignal> s = signalsOfRule(set, rule, z);
    all.insert(all.end(), std::make_move_iterator(s.begin()), std::make_move_iterator(s.end()));
  }
  return all;
}

int ruleCount(RuleSet set) { return static_cast<int>(rulesOf(set).size()); }

std::string ruleName(RuleSet set, int rule) {
  if (!ruleOf(set, rule)) return "";
  return (set == RuleSet::WesternElectric ? "WE" : "N") + std::to_string(rule);
}

std::string ruleText(RuleSet set, int rule) {
  const Rule* r = ruleOf(set, rule);
  return r ? r->text : "";
}

std::string sideName(SignalSide side) {
  switch (side) {
    case SignalSide::Above: return "above";
    case SignalSide::Below: return "below";
    case SignalSide::Rising: return "rising";
    case SignalSide::Falling: return "falling";
    case SignalSide::Alternating: return "alternating";
    case SignalSide::Within: return "within";
    case SignalSide::Outside: return "outside";
  }
  return "";
}

}  // namespace defchart
