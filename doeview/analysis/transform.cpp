/*
 * Reduces the responses of each trial to the one value that is analysed: their sum under criteria
 * 1 and 2, a decibel value of their variance under criterion 3. Counts and criterion are checked
 * before anything is stored. A trial that fails after that ends the run with its message, and the
 * values of earlier trials are already written by then.
 */
#include "doeview/analysis/transform.h"

#include <cmath>

#include "runtime/format.h"

namespace doeview {

namespace {

float responseValue(const ExperimentBlock& block, int t, int r) {
  return static_cast<float>(rt::val(block.response(t, r)));
}

// A count field as a whole number from lo to hi, or -1.
int wholeIn(float v, int lo, int hi) {
  // The negated range test also turns away NaN, for which both comparisons are false.
  if (!(v >= static_cast<float>(lo) && v <= static_cast<float>(hi)) || v != std::floor(v)) return -1;
  return static_cast<int>(v);
}

}  // namespace

std::string transformResponses(const ExperimentBlock& block, int criterion, AnalysisResults& results) {
  const int trials = wholeIn(block.trialCount, 1, maxTrials);
  const int replications = wholeIn(block.replicationCount, 1, 4);
  if (criterion < 1 || criterion > 3) return "CRITERION " + std::to_string(criterion) + " IS NOT 1, 2 OR 3";
  if (trials < 0) return "THE NUMBER OF TRIALS MUST BE A WHOLE NUMBER FROM 1 TO " + std::to_string(maxTrials);
  if (replications < 0) return "THE NUMBER OF SAMPLES TO TEST MUST BE A WHOLE NUMBER FROM 1 TO 4";
  if (criterion == 3 && replications < 2) return "MINIMIZE VARIABILITY NEEDS MORE THAN ONE SAMPLE PER TRIAL";

  results.analysisReplications = block.replicationCount;
  const float R = results.analysisReplications;
  for (int t = 1; t <= trials; ++t) {
    float& value = results.trialValue[static_cast<std::size_t>(t)];
    if (criterion != 3) {
      float sum = 0;
      for (int r = 1; r <= replications; ++r) sum += responseValue(block, t, r);
      if (!std::isfinite(sum))
        return "TRIAL " + std::to_string(t) + ": THE SUM OF THE RESPONSES IS TOO LARGE TO ANALYSE";
      value = sum;
      continue;
    }
    float s1 = 0;
    float s2 = 0;
    bool allEqual = true;
    for (int r = 1; r <= replications; ++r) {
      float y = responseValue(block, t, r);
      s1 += y;
      s2 += y * y;
      allEqual = allEqual && y == responseValue(block, t, 1);
    }
    // Sample variance from the two running sums: responses 2, 4 and 6 give s1 = 12 and s2 = 56, so
    // (56 - 48) / 2 = 4 and a stored value of about -6.02. R is at least 2 here, so the divisor is
    // not 0.
    float variance = (s2 - s1 * s1 / R) / (R - 1);
    if (allEqual)
      return "TRIAL " + std::to_string(t) + ": ALL REPLICATIONS ARE EQUAL, THE DECIBEL VALUE CANNOT BE FORMED";
    if (!(variance > 0) || !std::isfinite(variance))
      return "TRIAL " + std::to_string(t) + ": THE VARIANCE OF THE REPLICATIONS IS LOST IN ROUNDING, " +
             "THE DECIBEL VALUE CANNOT BE FORMED";
    value = -10.0f * std::log(variance) / std::log(10.0f);
  }
  // Each trial now carries a single value, so anovaItems finds fewer than 2 replications and lists
  // no interactions.
  if (criterion == 3) results.analysisReplications = 1;
  return {};
}

}  // namespace doeview
