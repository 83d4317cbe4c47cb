/*
 * Chooses a level for each significant factor and predicts the response of that combination, with
 * an interval at two significance levels. The choice is kept as one character per factor and the
 * prediction reads that string back, so the level loop must run before the summing loop. Averages,
 * significance indexes and error terms must already be in the results.
 */
#include "doeview/analysis/optimum.h"

#include <cmath>
#include <cstddef>

namespace doeview {

namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// The half-width of the interval at significance level k; nothing when the
// critical value cannot be read.
std::optional<float> halfWidth(const FTable& table, int k, const AnalysisResults& r, float effectiveReplication) {
  // Without degrees of freedom the error mean square is 0: the interval
  // closes on the prediction.
  if (r.errorDF == 0 || !(effectiveReplication > 0)) return 0.0f;
  auto f = lookupFValue(table, k, 1, r.errorDF);
  if (!f) return std::nullopt;
  float v = *f * r.errorMS / effectiveReplication;
  return v > 0 ? std::sqrt(v) : 0.0f;
}

}  // namespace

OptimalCombination optimalCombination(const ExperimentBlock& block, int criterion, const FTable& table,
                                      const AnalysisResults& r) {
  OptimalCombination o;
  // The count is limited while still a float, so the cast stays in range. A count that is not
  // finite or is below 1 gives 0 factors, and the prediction stays at the grand mean.
  const int factors = std::isfinite(block.factorCount) && block.factorCount >= 1
                          ? static_cast<int>(std::fmin(block.factorCount, static_cast<float>(maxAverageFactors)))
                          : 0;
  o.optimalLevels = std::string(at(factors), '0');
  for (int f = 1; f <= factors; ++f) {
    if (r.pooledFlag == 1 && at(f) <= r.poolFlags.size() && r.poolFlags[at(f - 1)] == '1') {
      o.optimalLevels[at(f - 1)] = 'P';
      continue;
    }
    if (f >= itemSlots || r.itemSignificance[at(f)] < 3) continue;
    const auto& average = r.levelAverage[at(f)];
    int best = 1;
    float bestValue = average[1];
    const int levels = factorLevels(block, f);
    // Only a strictly better average replaces the current one, so a tie keeps the lower level.
    for (int l = 2; l <= levels; ++l) {
      bool better = criterion == 2 ? average[at(l)] < bestValue : average[at(l)] > bestValue;
      if (better) {
        best = l;
        bestValue = average[at(l)];
      }
    }
    o.optimalLevels[at(f - 1)] = static_cast<char>('0' + best);
  }

  o.predictedOptimum = r.grandMean;
  float d = 1;
  for (int f = 1; f <= factors; ++f) {
    char c = o.optimalLevels[at(f - 1)];
    // Skips '0' (not significant) and 'P' (pooled), which name no level.
    if (c < '1' || c > '4') continue;
    o.predictedOptimum += r.levelAverage[at(f)][at(c - '0')] - r.grandMean;
    d += r.itemDF[at(f)];
  }
  // With 8 trials, 2 replications and two chosen factors of 1 degree of freedom each, d is 3 and
  // this gives 16 / 3, about 5.33.
  o.effectiveReplication = block.trialCount * r.analysisReplications / d;

  auto h95 = halfWidth(table, 3, r, o.effectiveReplication);
  auto h99 = halfWidth(table, 4, r, o.effectiveReplication);
  o.boundsKnown = h95.has_value() && h99.has_value();
  o.lower95 = o.predictedOptimum - h95.value_or(0.0f);
  o.upper95 = o.predictedOptimum + h95.value_or(0.0f);
  o.lower99 = o.predictedOptimum - h99.value_or(0.0f);
  o.upper99 = o.predictedOptimum + h99.value_or(0.0f);
  return o;
}

}  // namespace doeview
