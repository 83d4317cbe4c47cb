// The analysis of variance of the analysed trial values, in single
// precision and in the order the sums are formed by hand: totals, factors
// (level averages in the same pass; three-level factors on an idle column
// of a two-level layout by the idle-column method), then either the
// two-factor interactions, the error from the replications and the
// higher-order row, or the error by difference; then the F values.
#include "doeview/analysis/anova_calc.h"

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "doeview/analysis/significance.h"
#include "doeview/analysis/transform.h"
#include "runtime/format.h"
#include "runtime/ui/text.h"

namespace doeview {

namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

int wholeIn(float v, int lo, int hi) {
  if (!(v >= static_cast<float>(lo) && v <= static_cast<float>(hi)) || v != std::floor(v)) return -1;
  return static_cast<int>(v);
}

std::string number(float v) {
  std::string s = rt::str(v);
  return s[0] == ' ' ? s.substr(1) : s;
}

struct Work {
  const ExperimentBlock& block;
  AnalysisResults& res;
  int factors = 0;
  int trials = 0;
  float N = 0;  // trialCount as a real
  float R = 0;  // analysisReplications
  int level(int t, int f) const { return block.trialLayout[at(t)][at(f - 1)] - '0'; }
  float T(int t) const { return res.trialValue[at(t)]; }
};

// The layout and the factors' levels as the calculation needs them.
std::string checkLayout(const Work& w) {
  for (int f = 1; f <= w.factors; ++f) {
    int levels = factorLevels(w.block, f);
    if (levels == 0) {
      std::string text = w.block.factorText(1, f);
      if (!rt::ui::allBlank(text) && rt::val(text) == 1)
        return "FACTOR " + std::to_string(f) + " HAS ONE LEVEL, ITS SUM OF SQUARES HAS NO DEGREES OF FREEDOM";
      return "FACTOR " + std::to_string(f) + " HAS \"" + text + "\" LEVELS; IT MUST HAVE 2, 3 OR 4";
    }
    for (int t = 1; t <= w.trials; ++t) {
      const std::string& layout = w.block.trialLayout[at(t)];
      if (layout.size() < at(f) || w.level(t, f) < 1 || w.level(t, f) > levels)
        return "TRIAL " + std::to_string(t) + " HAS NO LEVEL FROM 1 TO " + std::to_string(levels) + " FOR FACTOR " +
               std::to_string(f);
    }
  }
  return {};
}

void totals(Work& w, int criterion) {
  AnalysisResults& r = w.res;
  float G = 0;
  for (int t = 1; t <= w.trials; ++t) G += w.T(t);
  float Q = 0;
  if (criterion == 3) {
    for (int t = 1; t <= w.trials; ++t) Q += w.T(t) * w.T(t);
  } else {
    const int replications = static_cast<int>(w.R);
    for (int t = 1; t <= w.trials; ++t)
      for (int k = 1; k <= replications; ++k) {
        double y = static_cast<float>(rt::val(w.block.response(t, k)));
        Q = static_cast<float>(static_cast<double>(Q) + y * y);
      }
  }
  r.correctionFactor = G * G / (w.R * w.N);
  r.grandMean = G / (w.R * w.N);
  r.totalSS = Q - r.correctionFactor;
  r.totalDF = w.N * w.R - 1;
}

// A three-level factor on an idle column of a two-level layout.
void idleColumnFactor(Work& w, int f) {
  AnalysisResults& r = w.res;
  const bool odd = w.trials == 32 && w.level(7, f) != 1;
  const std::string code = odd ? "16" : "01";
  auto inFirstHalf = [&](int t) { return odd ? t % 2 == 1 : t <= w.trials / 2; };
  const float NR = w.N * w.R;
  if (r.idleColumnCodes.find(code) == std::string::npos) {
    r.idleColumnCodes += code;
    float h1 = 0;
    float h2 = 0;
    for (int t = 1; t <= w.trials; ++t) (inFirstHalf(t) ? h1 : h2) += w.T(t);
    r.itemSS[0] += (h1 - h2) * (h1 - h2) / NR;
    r.itemDF[0] += 1;
  }
  float a1 = 0, a2 = 0, a3 = 0, a4 = 0;
  for (int t = 1; t <= w.trials; ++t) {
    int l = w.level(t, f);
    if (inFirstHalf(t)) {
      if (l == 1) a1 += w.T(t);
      if (l == 2) a2 += w.T(t);
    } else {
      if (l == 2) a3 += w.T(t);
      if (l == 3) a4 += w.T(t);
    }
  }
  float p1 = (a1 - a2) * (a1 - a2) / NR * 2;
  float p2 = (a3 - a4) * (a3 - a4) / NR * 2;
  r.itemSS[at(f)] = p1 + p2;
  r.itemMS[at(f)] = r.itemSS[at(f)] / 2;
  const float toAverage = 4 / NR;
  a1 *= toAverage;
  a2 *= toAverage;
  a3 *= toAverage;
  a4 *= toAverage;
  auto& average = r.levelAverage[at(f)];
  average[1] = a1 + (a3 - a2) / 2;
  average[2] = (a2 + a3) / 2;
  average[3] = a4 - (a3 - a2) / 2;
}

std::string factorItems(Work& w) {
  AnalysisResults& r = w.res;
  r.itemSS[0] = 0;
  r.itemDF[0] = 0;
  r.idleColumnCodes.clear();
  for (int f = 1; f <= w.factors; ++f) {
    const int levels = factorLevels(w.block, f);
    r.itemDF[at(f)] = static_cast<float>(levels - 1);
    if (levels == 3 && w.block.designType == 4) {
      int atLevel2 = 0;
      for (int t = 1; t <= w.trials; ++t) atLevel2 += w.level(t, f) == 2 ? 1 : 0;
      if (static_cast<float>(atLevel2) != w.N / 3) {
        idleColumnFactor(w, f);
        continue;
      }
    }
    int count[5] = {};
    float sum[5] = {};
    for (int t = 1; t <= w.trials; ++t) {
      int l = w.level(t, f);
      count[l] += 1;
      sum[l] += w.T(t);
    }
    float squares = 0;
    for (int l = 1; l <= levels; ++l) {
      if (count[l] == 0) return "FACTOR " + std::to_string(f) + " LEVEL " + std::to_string(l) + " IS USED BY NO TRIAL";
      const float n = static_cast<float>(count[l]);
      r.levelAverage[at(f)][at(l)] = sum[l] / (n * w.R);
      squares += sum[l] * sum[l] / n;
    }
    r.itemSS[at(f)] = squares / w.R - r.correctionFactor;
    r.itemMS[at(f)] = r.itemSS[at(f)] / r.itemDF[at(f)];
  }
  return {};
}

void interactionItems(Work& w) {
  AnalysisResults& r = w.res;
  int p = 0;
  for (int i = 1; i < w.factors; ++i)
    for (int j = i + 1; j <= w.factors; ++j) {
      ++p;
      r.pairCodes[at(p)] = std::to_string(i) + std::to_string(j);
      const int li = factorLevels(w.block, i);
      const int lj = factorLevels(w.block, j);
      float cells[17] = {};
      for (int t = 1; t <= w.trials; ++t) cells[(w.level(t, i) - 1) * lj + w.level(t, j)] += w.T(t);
      float squares = 0;
      for (int c = 1; c <= li * lj; ++c) squares += cells[c] * cells[c];
      const std::size_t item = at(w.factors + p);
      r.itemSS[item] = squares / (w.R * w.N) * static_cast<float>(li) * static_cast<float>(lj) - r.correctionFactor -
                       r.itemSS[at(i)] - r.itemSS[at(j)];
      r.itemDF[item] = static_cast<float>((li - 1) * (lj - 1));
      r.itemMS[item] = r.itemSS[item] / r.itemDF[item];
    }
  r.pairCount = p;
}

// The sums of squares and degrees of freedom of the factors, added in
// factor order.
std::pair<float, float> factorSums(const Work& w) {
  float ss = 0;
  float df = 0;
  for (int f = 1; f <= w.factors; ++f) {
    ss += w.res.itemSS[at(f)];
    df += w.res.itemDF[at(f)];
  }
  return {ss, df};
}

void errorFromReplications(Work& w) {
  AnalysisResults& r = w.res;
  float squares = 0;
  for (int t = 1; t <= w.trials; ++t) squares += w.T(t) * w.T(t);
  r.errorSS = r.totalSS - (squares / w.R - r.correctionFactor);
  r.errorDF = (w.R - 1) * w.N;
  r.errorMS = r.errorSS / r.errorDF;
}

std::string higherOrderItem(Work& w) {
  AnalysisResults& r = w.res;
  const auto [ss, df] = factorSums(w);
  float pairSS = 0;
  float pairDF = 0;
  for (int p = 1; p <= r.pairCount; ++p) {
    pairSS += r.itemSS[at(w.factors + p)];
    pairDF += r.itemDF[at(w.factors + p)];
  }
  const std::size_t item = at(w.factors + r.pairCount + 1);
  r.itemSS[item] = r.totalSS - r.errorSS - ss - pairSS;
  r.itemDF[item] = r.totalDF - r.errorDF - df - pairDF;
  if (!(r.itemDF[item] >= 1))
    return "THE LAYOUT LEAVES THE HIGHER-ORDER INTERACTIONS " + number(r.itemDF[item]) +
           " DEGREES OF FREEDOM, THEIR MEAN SQUARE CANNOT BE FORMED";
  r.itemMS[item] = r.itemSS[item] / r.itemDF[item];
  r.itemCount = static_cast<std::int16_t>(item);
  return {};
}

std::string errorByDifference(Work& w) {
  AnalysisResults& r = w.res;
  const auto [ss, df] = factorSums(w);
  r.errorSS = r.totalSS - ss - r.itemSS[0];
  r.errorDF = r.totalDF - df - r.itemDF[0];
  if (r.errorDF < 0)
    return "THE FACTORS NEED " + number(df + r.itemDF[0]) + " DEGREES OF FREEDOM, THE TRIALS GIVE ONLY " +
           number(r.totalDF);
  if (r.errorDF != 0) {
    r.errorMS = r.errorSS / r.errorDF;
  } else {
    r.errorSS = 0;
    r.errorMS = 0;
  }
  return {};
}

// The name of item i in a refusal.
std::string itemName(const Work& w, int i) {
  const AnalysisResults& r = w.res;
  if (i == 0) return "THE IDLE COLUMNS";
  if (i <= w.factors) return "FACTOR " + std::to_string(i);
  if (i <= w.factors + r.pairCount) {
    const std::string& code = r.pairCodes[at(i - w.factors)];
    return "THE INTERACTION " + code.substr(0, 1) + " X " + code.substr(1);
  }
  return "THE HIGHER-ORDER INTERACTIONS";
}

// Every sum of squares is a sum of squared deviations, so none is below
// zero beyond the rounding of the sums it is formed from. The tolerance is
// 1/1000 of the total plus the worst rounding of single-precision sums
// (each step off by at most one unit in the last place of the sum of the
// squares, totalSS + correctionFactor): the N x R squares, and for each item
// and the error its level or cell sums of N trial values, squared, less the
// correction factor and, for an interaction, its two factors (12 N steps at
// most). An unbalanced layout (a level, or a pair of levels of two factors,
// in more trials than another) makes the items overlap and can leave the
// error or an interaction below that.
std::string checkSumsOfSquares(const Work& w) {
  const AnalysisResults& r = w.res;
  const float squares = r.totalSS + r.correctionFactor;
  const float terms = w.N * w.R + 12 * w.N * static_cast<float>(r.itemCount + 1);
  const float tolerance = 1e-3f * std::fabs(r.totalSS) + terms * std::numeric_limits<float>::epsilon() * squares;
  auto belowZero = [](const std::string& name, float ss) {
    return "THE SUM OF SQUARES OF " + name + " COMES OUT " + number(ss) +
           ", BELOW ZERO: THE LAYOUT IS NOT BALANCED (EVERY LEVEL OF A FACTOR, AND EVERY PAIR OF LEVELS OF TWO "
           "FACTORS, IN EQUALLY MANY TRIALS) AND CANNOT BE ANALYSED";
  };
  for (int i = 0; i <= r.itemCount; ++i)
    if (r.itemSS[at(i)] < -tolerance) return belowZero(itemName(w, i), r.itemSS[at(i)]);
  if (r.errorSS < -tolerance) return belowZero("THE ERROR", r.errorSS);
  return {};
}

bool allFinite(const AnalysisResults& r) {
  auto finite = [](float v) { return std::isfinite(v); };
  bool ok = finite(r.correctionFactor) && finite(r.totalSS) && finite(r.errorSS) && finite(r.errorMS);
  for (int i = 0; i <= r.itemCount; ++i) ok = ok && finite(r.itemSS[at(i)]) && finite(r.itemMS[at(i)]);
  return ok;
}

std::string calculate(const ExperimentBlock& block, int criterion, AnalysisResults& r) {
  const int factors = wholeIn(block.factorCount, 1, itemSlots - 1);
  if (factors < 0) return "THE NUMBER OF FACTORS MUST BE A WHOLE NUMBER FROM 1 TO " + std::to_string(itemSlots - 1);
  std::string problem = transformResponses(block, criterion, r);
  if (!problem.empty()) return problem;
  Work w{block, r};
  w.factors = factors;
  w.trials = static_cast<int>(block.trialCount);
  w.N = block.trialCount;
  w.R = r.analysisReplications;
  problem = checkLayout(w);
  if (!problem.empty()) return problem;
  const int items = anovaItemCount(block, static_cast<int>(w.R));
  if (items > itemSlots - 1)
    return "THE EXPERIMENT HAS " + std::to_string(items) + " ANOVA ITEMS; AT MOST " + std::to_string(itemSlots - 1) +
           " CAN BE ANALYSED";

  totals(w, criterion);
  if (!std::isfinite(r.totalSS) || !std::isfinite(r.correctionFactor)) return "THE RESPONSES ARE TOO LARGE TO ANALYSE";
  problem = factorItems(w);
  if (!problem.empty()) return problem;
  r.itemCount = static_cast<std::int16_t>(factors);
  if (block.designType == 2 && w.R != 1) {
    interactionItems(w);
    r.itemCount = static_cast<std::int16_t>(factors + r.pairCount);
    errorFromReplications(w);
    if (factors > 2) problem = higherOrderItem(w);
  } else {
    problem = errorByDifference(w);
  }
  if (!problem.empty()) return problem;
  if (!allFinite(r)) return "THE RESPONSES ARE TOO LARGE TO ANALYSE";
  return checkSumsOfSquares(w);
}

}  // namespace

std::string runCalculation(const ExperimentBlock& block, int criterion, const FTable& table, AnalysisResults& results) {
  AnalysisResults fresh;
  std::string problem = calculate(block, criterion, fresh);
  if (!problem.empty()) {
    results = AnalysisResults{};
    return problem;
  }
  fresh.unpooledError = {fresh.errorSS, fresh.errorDF, fresh.errorMS};
  fresh.pooledFlag = 0;
  fresh.poolFlags = std::string(at(fresh.itemCount), '0');
  if (!fValuesComputable(fresh)) {
    // Without an error to test against, the F side keeps what the last
    // F-value computation left (all zero before the first).
    fresh.itemF = results.itemF;
    fresh.itemSignificance = results.itemSignificance;
    fresh.itemPureSS = results.itemPureSS;
    fresh.errorPureSS = results.errorPureSS;
  }
  computeFValues(block, table, fresh);
  results = std::move(fresh);
  return {};
}

}  // namespace doeview
