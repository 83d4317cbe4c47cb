// The summary of a checked experiment file.
#include "standins/anova/cli/check.h"

#include "doeview/analysis/transform.h"

namespace anova::cli {

namespace {

std::string counted(std::size_t n, const char* one, const char* many) {
  // Only exactly 1 takes the singular, so 0 reads as "0 factors".
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string checkSummary(const std::string& fileName, const ExperimentInput& input) {
  const ExperimentFile& x = input.experiment;
  doeview::AnalysisResults decibels;
  // The replication count is tested first, so with 3 or fewer the transformation is not run. An
  // empty text from it counts as success, and the decibels themselves are dropped.
  const bool variability = x.replications >= 4 && doeview::transformResponses(input.block, 3, decibels).empty();
  // "balanced" is fixed text here, so the input must have passed its checks before this call.
  return fileName + ": " + counted(x.factors.size(), "factor", "factors") + ", " +
         counted(x.trials.size(), "trial", "trials") + ", " +
         counted(static_cast<std::size_t>(x.replications), "replication", "replications") + ", design type " +
         std::to_string(x.designType) + " (" + designName(x.designType) + "): balanced; criteria " +
         (variability ? "1, 2 and 3" : "1 and 2");
}

}  // namespace anova::cli
