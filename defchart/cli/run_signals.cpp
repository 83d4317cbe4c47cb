// Run rules over a command-line P-chart.
#include "defchart/cli/run_signals.h"

#include "runtime/ui/text.h"

namespace defchart::cli {

namespace {

// "3", "3-10" or "1, 4-6" for ascending sample positions.
std::string positionsText(const std::vector<int>& samples) {
  // Each pass takes one stretch of consecutive numbers: for 1, 4, 5, 6 the first has j = i and
  // gives "1", the second runs from index 1 to 3 and gives "4-6". The input must be ascending,
  // without duplicates, for stretches to be joined.
  std::string text;
  for (std::size_t i = 0; i < samples.size();) {
    std::size_t j = i;
    while (j + 1 < samples.size() && samples[j + 1] == samples[j] + 1) ++j;
    if (!text.empty()) text += ", ";
    text += std::to_string(samples[i]);
    if (j > i) text += "-" + std::to_string(samples[j]);
    i = j + 1;
  }
  return text;
}

std::string setName(RuleSet set) { return set == RuleSet::Nelson ? "Nelson" : "Western Electric"; }

}  // namespace

// `asked` separates "no rules wanted" from "no signals found", which both leave `found` empty. Any
// non-empty text other than "nelson" selects the Western Electric set, so the option's values must
// be checked earlier.
ChartSignals findChartSignals(const std::string& rules, const PChartStats& stats, const SampleSeries& samples) {
  ChartSignals s;
  if (rules.empty()) return s;
  s.asked = true;
  s.set = rules == "nelson" ? RuleSet::Nelson : RuleSet::WesternElectric;
  std::vector<float> fractions, sizes;
  // The chart arrays count samples from 1 while the two vectors start at 0, so sample i goes to
  // element i - 1.
  for (int i = 1; i <= samples.n; ++i) {
    fractions.push_back(stats.p[static_cast<std::size_t>(i)]);
    sizes.push_back(samples.size[static_cast<std::size_t>(i)]);
  }
  s.found = findSignals(s.set, standardise(fractions, sizes, stats.pbSpec));
  return s;
}

// Returns an empty text when no rules were asked for, but a "none" line when they were and nothing
// was found.
std::string signalsText(const ChartSignals& signals) {
  if (!signals.asked) return {};
  const std::size_t count = signals.found.size();
  std::string text = "SIGNALS (" + setName(signals.set) +
                     " rules): " + (count == 0 ? std::string("none") : std::to_string(count)) + "\n";
  for (const RunSignal& s : signals.found) {
    const std::string which = s.samples.size() == 1 ? "sample " : "samples ";
    text += rt::ui::padded(ruleName(s.set, s.rule), 5) + rt::ui::padded(sideName(s.side), 12) +
            rt::ui::padded(which + positionsText(s.samples), 24) + ruleText(s.set, s.rule) + "\n";
  }
  return text;
}

// "samples" holds positions on the chart and "records" the stored record numbers. They differ when
// the range does not start at record 1: position 1 of a range from 11 can be record 11.
Json signalsJson(const ChartSignals& signals, const SampleSeries& samples) {
  Json list = Json::array();
  for (const RunSignal& s : signals.found) {
    Json item;
    item["rule"] = ruleName(s.set, s.rule);
    item["definition"] = ruleText(s.set, s.rule);
    item["side"] = sideName(s.side);
    item["samples"] = s.samples;
    Json records = Json::array();
    for (int i : s.samples) records.push_back(samples.record[static_cast<std::size_t>(i)]);
    item["records"] = records;
    list.push_back(item);
  }
  return list;
}

}  // namespace defchart::cli
