// The P-chart's statistics and control limits.
#include "defchart/charts/pchart_calc.h"

#include <cmath>

namespace defchart {

namespace {

// Turns sample sizes and counts into the fractions, centre line and control limits that the chart
// draws. One pass checks the samples, so the next can divide by each size without testing it
// again. That second pass also gathers the sums, the largest fraction and the smallest size, from
// which the limits and the scale top follow. Samples are indexed from 1.
constexpr float sigmaFactor = 3.0f;

// A size of 0 or below divides by zero; a negative count or one above its
// size makes (1 - p) * p negative under the square root.
bool badSample(const SampleSeries& s, int i) {
  const float size = s.size[static_cast<std::size_t>(i)];
  const float count = s.count[static_cast<std::size_t>(i)];
  // The negated comparisons also reject NaN, which size <= 0 or count < 0 would let through.
  return !(size > 0) || !(count >= 0) || count > size;
}

float spread(float p, float n) { return std::sqrt((1.0f - p) * p / n); }

}  // namespace

float upperControlLimit(float p, float n) { return p + sigmaFactor * spread(p, n); }

float lowerControlLimit(float p, float n) { return p - sigmaFactor * spread(p, n); }

PChartStats computePChartStats(const SampleSeries& series, int limitSelection, float specifiedPercent) {
  PChartStats r;
  r.limitSelection = limitSelection;
  const int n = series.n;
  for (int i = 1; i <= n; ++i) {
    if (badSample(series, i)) {
      r.status = chartStatus::badData;
      r.badSample = i;
      return r;
    }
  }
  const float specified = specifiedPercent / 100.0f;
  float sumP = 0, sumN = 0;
  r.pmax = 0;
  r.nmin = series.size[1];
  for (int i = 1; i <= n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const float p = series.count[k] / series.size[k];
    r.p[k] = p;
    sumP = sumP + p;
    sumN = sumN + series.size[k];
    if (p > r.pmax) r.pmax = p;
    if (series.size[k] < r.nmin) r.nmin = series.size[k];
  }
  const auto count = static_cast<float>(n);
  // Each sample weighs the same whatever its size: 1 of 10 and 0 of 90 give 0.05, not the pooled
  // 0.01.
  r.pb = sumP / count;
  r.nbar = sumN / count;
  if (r.pb == 0) {
    r.status = chartStatus::failed;
    return r;
  }
  const bool specifiedLimits = limitSelection >= 3;
  const bool individualSizes = limitSelection == 2 || limitSelection == 4;
  r.pbSpec = specifiedLimits ? specified : r.pb;
  if (individualSizes) {
    for (int i = 1; i <= n; ++i) {
      const auto k = static_cast<std::size_t>(i);
      r.ucli[k] = upperControlLimit(r.pbSpec, series.size[k]);
      r.lcli[k] = lowerControlLimit(r.pbSpec, series.size[k]);
    }
    // The smallest sample has the widest limits, so this is the highest of the individual upper
    // limits: at 0.1, size 100 gives 0.19 and size 25 gives 0.28.
    r.top = upperControlLimit(r.pbSpec, r.nmin);
  } else {
    r.ucl = upperControlLimit(r.pbSpec, r.nbar);
    r.lcl = lowerControlLimit(r.pbSpec, r.nbar);
    // Only this common limit is raised to 0; the individual ones may stay negative, and the plot
    // skips those.
    if (r.lcl < 0) r.lcl = 0;
    r.sigma = spread(r.pbSpec, r.nbar);
    r.top = r.ucl;
  }
  if (r.pmax > r.top) r.top = r.pmax;
  return r;
}

}  // namespace defchart
