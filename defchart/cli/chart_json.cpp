// The chart results as JSON.
#include "defchart/cli/chart_json.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "defchart/charts/pareto_calc.h"
#include "defchart/cli/exchange_text.h"
#include "runtime/format.h"

namespace defchart::cli {

namespace {

// Turns finished chart results into JSON objects, one builder for the P-chart and one for the
// Pareto analysis. Both start from the same part and study fields, add the chart's own values and
// end with a list, by sample position or by rank. Numbers held as float go through singleNumber
// and texts from the part, request or samples through exchangedText. The results are taken as
// calculated, except that the Pareto shares are worked out here with paretoShare.
Json partJson(const Session& s) {
  const Defchart& st = s.st;
  Json part;
  part["part"] = st.currentPart;
  part["study"] = st.currentStudy;
  part["partNumber"] = exchangedText(st.partDetail[partEntry::number]);
  part["description"] = exchangedText(st.partDetail[partEntry::description]);
  return part;
}

Json rangeJson(const SampleRange& r) {
  Json range;
  range["from"] = r.first;
  range["to"] = r.last;
  return range;
}

// Limit selections 2 and 4 carry control limits per sample (ucli, lcli) instead of one pair for
// the chart.
bool individualSizes(int limitSelection) { return limitSelection == 2 || limitSelection == 4; }

}  // namespace

Json singleNumber(float value) {
  // Whole numbers (sizes, counts, totals) as JSON integers.
  constexpr float exactWhole = 16777216.0f;  // 2^24: every whole float below it is exact
  // 12.0 becomes the integer 12. The magnitude test also keeps infinities away from the cast to
  // long, and a NaN fails the equality.
  if (value == std::trunc(value) && std::fabs(value) < exactWhole) return static_cast<long>(value);
  // The shortest form of a float is well under 32 characters, which leaves room for the terminator
  // that strtod needs.
  char text[32];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  if (ec != std::errc{}) return static_cast<double>(value);
  *end = '\0';
  // Parsing the short text as a double gives the double nearest to those decimals; widening the
  // float directly would bring its binary rounding error into the output.
  return std::strtod(text, nullptr);
}

Json pchartJson(const Session& s, const ChartRequest& request, const PChartAsked& asked, const PChartStats& stats,
                const SampleSeries& samples, const ChartSignals& signals) {
  Json j = partJson(s);
  j["chart"] = "p";
  j["range"] = rangeJson(asked.range);
  j["basis"] = asked.basis;
  j["categories"] = asked.categories;
  j["title"] = exchangedText(request.entry[chartEntry::analysisTitle]);
  j["limitSelection"] = stats.limitSelection;
  j["n"] = samples.n;
  j["pb"] = singleNumber(stats.pb);
  j["pbSpec"] = singleNumber(stats.pbSpec);
  j["nbar"] = singleNumber(stats.nbar);
  j["nmin"] = singleNumber(stats.nmin);
  j["top"] = singleNumber(stats.top);
  // Decides which limits are filled: the chart's sigma, ucl and lcl, or the ucl and lcl of each
  // sample. The other set is written as null, so the keys are present in both cases.
  const bool common = !individualSizes(stats.limitSelection);
  j["sigma"] = common ? singleNumber(stats.sigma) : Json(nullptr);
  j["ucl"] = common ? singleNumber(stats.ucl) : Json(nullptr);
  j["lcl"] = common ? singleNumber(stats.lcl) : Json(nullptr);
  if (asked.baseline) {
    Json b = rangeJson(asked.baselineRange);
    b["n"] = asked.baselineSamples;
    b["pb"] = singleNumber(asked.baselinePb);
    j["baseline"] = b;
  } else {
    j["baseline"] = nullptr;
  }
  Json list = Json::array();
  for (int i = 1; i <= samples.n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    Json item;
    item["position"] = i;
    item["record"] = samples.record[k];
    item["date"] = exchangedText(samples.date[k]);
    item["size"] = singleNumber(samples.size[k]);
    item["count"] = singleNumber(samples.count[k]);
    item["fraction"] = singleNumber(stats.p[k]);
    item["ucl"] = common ? Json(nullptr) : singleNumber(stats.ucli[k]);
    item["lcl"] = common ? Json(nullptr) : singleNumber(stats.lcli[k]);
    list.push_back(item);
  }
  j["samples"] = list;
  // Null tells a reader that no rules were asked for, as distinct from rules that found nothing.
  j["runRules"] = signals.asked ? Json(signals.set == RuleSet::Nelson ? "nelson" : "we") : Json(nullptr);
  j["signals"] = signalsJson(signals, samples);
  return j;
}

Json paretoJson(const Session& s, const ChartRequest& request, const SampleRange& range, bool allSamples,
                const ParetoResult& r, const SampleSeries& series, const std::array<std::string, 81>& names) {
  Json j = partJson(s);
  j["chart"] = "pareto";
  j["range"] = rangeJson(range);
  j["allSamples"] = allSamples;
  j["n"] = series.n;
  j["title"] = exchangedText(request.entry[chartEntry::categoryTitle]);
  j["reportType"] = r.reportType;
  j["unit"] = r.reportType <= 2 ? "percent" : "ppm";
  j["categoriesUsed"] = r.categories;
  j["sumOfTotals"] = singleNumber(r.sumOfTotals);
  j["totalSampled"] = singleNumber(r.totalSampled);
  j["base"] = singleNumber(r.base);
  j["sumShare"] = singleNumber(paretoShare(r, r.sumOfTotals));
  Json list = Json::array();
  for (int k = 1; k <= r.categories; ++k) {
    // order maps a rank to a category number: if order[1] is 7, rank 1 takes its name and total
    // from entry 7.
    const auto c = static_cast<std::size_t>(r.order[static_cast<std::size_t>(k)]);
    Json item;
    item["rank"] = k;
    item["category"] = static_cast<int>(c);
    item["name"] = exchangedText(names[c]);
    item["total"] = singleNumber(r.total[c]);
    item["share"] = singleNumber(paretoShare(r, r.total[c]));
    // Categories ranked after r.shown are still listed, with shown false.
    item["shown"] = k <= r.shown;
    list.push_back(item);
  }
  j["categories"] = list;
  return j;
}

}  // namespace defchart::cli
