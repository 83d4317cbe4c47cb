/*
 * Copies a parsed experiment into the report program's block, shifting the experiment's zero-based
 * lists to the block's one-based factor, trial and replication numbers.
 */
#include "standins/anova/block_builder.h"

namespace anova {

doeview::ExperimentBlock buildBlock(const ExperimentFile& x) {
  doeview::ExperimentBlock b;
  b.factorCount = static_cast<float>(x.factors.size());
  b.designType = static_cast<float>(x.designType);
  for (std::size_t i = 0; i < x.factors.size(); ++i) {
    const Factor& factor = x.factors[i];
    // The first factor in the list becomes factor 1: text row 1 holds its level count, row 2 its
    // name, and setups start at row 3, so a third setup lands in row 5.
    int f = static_cast<int>(i) + 1;
    b.factorText(1, f) = std::to_string(factor.levels);
    b.factorText(2, f) = factor.name;
    for (std::size_t l = 0; l < factor.setups.size(); ++l) b.factorText(3 + static_cast<int>(l), f) = factor.setups[l];
  }
  b.trialCount = static_cast<float>(x.trials.size());
  b.replicationCount = static_cast<float>(x.replications);
  for (std::size_t i = 0; i < x.trials.size(); ++i) {
    const Trial& trial = x.trials[i];
    int t = static_cast<int>(i) + 1;
    b.trialLayout[static_cast<std::size_t>(t)] = trial.layout;
    for (std::size_t r = 0; r < trial.responses.size(); ++r)
      b.response(t, static_cast<int>(r) + 1) = trial.responses[r];
  }
  // Both ends belong to the range, and a header keeps the same index on both sides.
  for (int k = doeview::headerText::experimentId; k <= doeview::headerText::specialInstructions; ++k)
    b.header(k) = x.headers[static_cast<std::size_t>(k)];
  b.layoutRecalc = 1;
  b.responseRecalc = 1;
  b.charWidth = defaultCharWidth;
  b.charHeight = defaultCharHeight;
  return b;
}

}  // namespace anova
