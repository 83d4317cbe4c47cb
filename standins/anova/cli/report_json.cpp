// The reports' numbers as JSON.
#include "standins/anova/cli/report_json.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "doeview/analysis/significance.h"
#include "doeview/reports/anova_rows.h"
#include "doeview/reports/report_common.h"
#include "runtime/cp437.h"

namespace anova::cli {

namespace {

using Json = nlohmann::ordered_json;

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// A single-precision value in its shortest decimal form; null when it is
// not finite.
Json number(float v) {
  if (!std::isfinite(v)) return nullptr;
  char buffer[32];
  // The digits are the fewest that identify the float, and they are parsed back as a double, so
  // 0.1f is written as 0.1. Storing the float directly would widen it to 0.10000000149011612.
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
  *end = '\0';
  return std::strtod(buffer, nullptr);
}

// Degrees of freedom and counts, which are whole numbers.
Json whole(float v) {
  if (!std::isfinite(v)) return nullptr;
  // Rounds to the nearest whole number instead of cutting off the fraction, so a count held as
  // 2.9999998 is written as 3, not 2.
  return static_cast<long long>(std::lround(v));
}

Json text(const std::string& cp437) { return rt::utf8FromCp437(cp437); }

Json averagesJson(const doeview::Doeview& st) {
  Json factors = Json::array();
  const int count = doeview::reportFactorCount(st);
  for (int f = 1; f <= count; ++f) {
    Json levels = Json::array();
    const int n = doeview::levelsOf(st, f);
    // Text row 2 of a factor is its name and the setup of level l is in row l + 2, so level 1
    // reads row 3. The averages are indexed by factor and level, both from 1.
    for (int l = 1; l <= n; ++l)
      levels.push_back({{"level", l},
                        {"setup", text(st.block.factorText(l + 2, f))},
                        {"average", number(st.results.levelAverage[at(f)][at(l)])}});
    factors.push_back({{"factor", f}, {"name", text(st.block.factorText(2, f))}, {"levels", levels}});
  }
  return factors;
}

// The factors of interaction item `item` from its pair code.
Json pairFactors(const doeview::AnalysisResults& r, const doeview::AnovaItems& items, int item) {
  Json factors = Json::array();
  // Pair codes are indexed by the distance from the last factor: with 3 factors, item 4 reads
  // entry 1. Each character of a code is one factor digit, so "13" becomes [1, 3].
  const std::string& code = r.pairCodes[at(item - items.factors)];
  for (char c : code) factors.push_back(c - '0');
  return factors;
}

Json itemJson(const doeview::Doeview& st, const doeview::AnovaItems& items, int item) {
  const doeview::AnalysisResults& r = st.results;
  const std::size_t i = at(item);
  Json row;
  row["item"] = item;
  // The item number alone decides the kind: factors come first, then the interactions up to
  // pagedItems(), and a number beyond those is the higher-order row, which names no single
  // factors.
  if (item <= items.factors) {
    row["kind"] = "factor";
    row["factors"] = Json::array({item});
  } else if (item <= items.pagedItems()) {
    row["kind"] = "interaction";
    row["factors"] = pairFactors(r, items, item);
  } else {
    row["kind"] = "higherOrder";
    row["factors"] = Json::array();
  }
  row["source"] = text(doeview::itemName(st, items, item));
  row["dof"] = whole(r.itemDF[i]);
  row["sumOfSquares"] = number(r.itemSS[i]);
  row["variance"] = number(r.itemMS[i]);
  row["pooled"] = doeview::itemPooled(r, item);
  const bool computed = doeview::fValuesComputable(r);
  const int k = r.itemSignificance[i];
  // The label is looked up only for an index from 0 to 5. An index outside that range, or F values
  // that cannot be computed, gives null for both the index and the label.
  const bool known = computed && k >= 0 && k <= 5;
  row["f"] = computed ? number(r.itemF[i]) : Json(nullptr);
  row["significanceIndex"] = known ? Json(k) : Json(nullptr);
  row["significance"] = known ? Json(doeview::printedSignificanceLabel(k)) : Json(nullptr);
  row["pureSumOfSquares"] = computed ? number(r.itemPureSS[i]) : Json(nullptr);
  row["percentContribution"] = computed ? number(doeview::itemContribution(r, item)) : Json(nullptr);
  return row;
}

Json anovaJson(const doeview::Doeview& st) {
  const doeview::AnalysisResults& r = st.results;
  const doeview::AnovaItems items = doeview::anovaItems(st);
  const bool computed = doeview::fValuesComputable(r);
  Json rows = Json::array();
  for (int item = 1; item <= items.pagedItems(); ++item) rows.push_back(itemJson(st, items, item));
  if (items.higherOrder) rows.push_back(itemJson(st, items, items.higherOrderItem));
  // Null means that no pooling was applied; an empty array means that a pooling was applied and
  // took no item. A reader of the JSON can tell the two apart only if this difference is kept.
  Json pooledItems = nullptr;
  if (r.pooledFlag == 1) {
    pooledItems = Json::array();
    // There is one flag character for each item, so the length of the string is the highest item
    // number to ask about.
    for (int item = 1; item <= static_cast<int>(r.poolFlags.size()); ++item)
      if (doeview::itemPooled(r, item)) pooledItems.push_back(item);
  }
  Json a;
  a["correctionFactor"] = number(r.correctionFactor);
  a["grandMean"] = number(r.grandMean);
  a["fValuesComputed"] = computed;
  a["pooledItems"] = pooledItems;
  a["items"] = rows;
  // Items are numbered from 1, and entry 0 of the same arrays holds the sums of the idle columns.
  a["idleColumns"] = {{"dof", whole(r.itemDF[0])}, {"sumOfSquares", number(r.itemSS[0])}};
  a["error"] = {{"dof", whole(r.errorDF)},
                {"sumOfSquares", number(r.errorSS)},
                {"variance", number(r.errorMS)},
                {"pooled", r.pooledFlag == 1},
                {"pureSumOfSquares", computed ? number(r.errorPureSS) : Json(nullptr)},
                {"percentContribution", computed ? number(doeview::errorContribution(r)) : Json(nullptr)}};
  a["total"] = {{"dof", whole(r.totalDF)}, {"sumOfSquares", number(r.totalSS)}};
  return a;
}

Json bounds(const doeview::OptimalCombination& o, float lower, float upper) {
  // Unknown bounds make the whole interval null, so a reader never meets an object with only one
  // usable limit.
  if (!o.boundsKnown) return nullptr;
  return {{"lower", number(lower)}, {"upper", number(upper)}};
}

Json optimumJson(const doeview::Doeview& st) {
  const doeview::OptimalCombination& o = st.optimum;
  Json factors = Json::array();
  const int count = doeview::reportFactorCount(st);
  for (int f = 1; f <= count; ++f) {
    // The string holds one character a factor, factor 1 at position 0. If it is shorter than the
    // factor count, the missing places read as '0' and come out as "notCritical".
    const char c = at(f - 1) < o.optimalLevels.size() ? o.optimalLevels[at(f - 1)] : '0';
    Json row{{"factor", f}, {"name", text(st.block.factorText(2, f))}};
    // A digit from 1 to 4 is the chosen level, 'P' a pooled factor, and any other character a
    // factor that is not critical. For '2' the setup is read from text row 4.
    if (c >= '1' && c <= '4') {
      row["choice"] = "level";
      row["level"] = c - '0';
      row["setup"] = text(st.block.factorText(c - '0' + 2, f));
    } else {
      row["choice"] = c == 'P' ? "pooled" : "notCritical";
      // Level and setup are written as null rather than left out, so every factor row has the same
      // keys.
      row["level"] = nullptr;
      row["setup"] = nullptr;
    }
    factors.push_back(row);
  }
  return {{"factors", factors},
          {"predicted", number(o.predictedOptimum)},
          {"effectiveReplication", number(o.effectiveReplication)},
          {"confidence95", bounds(o, o.lower95, o.upper95)},
          {"confidence99", bounds(o, o.lower99, o.upper99)}};
}

}  // namespace

// The results must already be in the session, since nothing is calculated here. The ordered JSON
// type keeps the keys in the order of these assignments, so moving one moves its field in the
// output.
Json reportJson(const Session& s, const std::string& fileName, const ReportChoice& choice) {
  const doeview::Doeview& st = s.st;
  const doeview::ExperimentBlock& b = st.block;
  Json doc;
  doc["file"] = fileName;
  doc["experimentId"] = text(b.header(doeview::headerText::experimentId));
  doc["response"] = text(b.header(doeview::headerText::response));
  doc["units"] = text(doeview::unitsText(st));
  doc["criterion"] = st.criterion;
  doc["criterionName"] = doeview::criterionName(st.criterion);
  doc["designType"] = whole(b.designType);
  doc["factors"] = doeview::reportFactorCount(st);
  doc["trials"] = whole(b.trialCount);
  doc["replications"] = whole(b.replicationCount);
  doc["analysisReplications"] = whole(st.results.analysisReplications);
  if (choice.averages) doc["averages"] = averagesJson(st);
  if (choice.anova) doc["anova"] = anovaJson(st);
  if (choice.optimum) doc["optimum"] = optimumJson(st);
  return doc;
}

}  // namespace anova::cli
