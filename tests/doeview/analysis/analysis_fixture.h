// Small builders for the calculation tests: an experiment block from levels,
// layout and responses, and F tables of known values.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "doeview/analysis/f_lookup.h"
#include "doeview/block/experiment_block.h"

namespace doeview::fixture {

// levels[f - 1] levels for factor f; layout[t - 1] the level digits of trial
// t; responses[t - 1] its replications.
inline ExperimentBlock makeBlock(const std::vector<int>& levels, const std::vector<std::string>& layout,
                                 const std::vector<std::vector<double>>& responses, float designType = 0) {
  ExperimentBlock b;
  b.factorCount = static_cast<float>(levels.size());
  b.designType = designType;
  for (std::size_t f = 1; f <= levels.size(); ++f) {
    b.factorText(1, static_cast<int>(f)) = std::to_string(levels[f - 1]);
    b.factorText(2, static_cast<int>(f)) = "FACTOR " + std::to_string(f);
  }
  b.trialCount = static_cast<float>(layout.size());
  b.replicationCount = responses.empty() ? 0 : static_cast<float>(responses[0].size());
  b.layoutRecalc = 1;
  b.responseRecalc = 1;
  for (std::size_t t = 1; t <= layout.size(); ++t) {
    b.trialLayout[t] = layout[t - 1];
    for (std::size_t r = 1; r <= responses[t - 1].size(); ++r) {
      char text[32];
      std::snprintf(text, sizeof text, "%g", responses[t - 1][r - 1]);
      b.response(static_cast<int>(t), static_cast<int>(r)) = text;
    }
  }
  return b;
}

// A table whose value at level k, numerator position n and denominator
// position d is value(k, n, d); levels for which present(k) is false are
// left out, as a short file would leave them.
inline FTable makeTable(
    const std::function<float(int, int, int)>& value,
    const std::function<bool(int)>& present = [](int) { return true; }) {
  FTable t;
  t.records.resize(fTableRecords);
  for (int k = 1; k <= 5; ++k) {
    if (!present(k)) continue;
    for (int d = 1; d <= 16; ++d) {
      std::array<float, 16> row{};
      for (int n = 1; n <= 16; ++n) row[static_cast<std::size_t>(n - 1)] = value(k, n, d);
      t.records[static_cast<std::size_t>((k - 1) * 16 + d - 1)] = row;
    }
  }
  return t;
}

// Critical values that depend only on the level: 25 % 1.5, 10 % 3, 5 % 5,
// 1 % 10, 0.1 % 20.
inline FTable levelTable(const std::function<bool(int)>& present = [](int) { return true; }) {
  static const float values[] = {0, 1.5f, 3, 5, 10, 20};
  return makeTable([](int k, int, int) { return values[k]; }, present);
}

// The F-TABLE the build generates, as read from the package.
inline FTable generatedFTable() {
  std::ifstream in(QC_PACKAGE_DIR "/F-TABLE", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return decodeFTable(bytes);
}

// Near to the precision of single-precision sums of a few dozen terms.
inline ::testing::AssertionResult close(float actual, double expected, double relative = 2e-5) {
  double tolerance = relative * std::fmax(1.0, std::fabs(expected));
  if (std::fabs(static_cast<double>(actual) - expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " is not " << expected << " within " << tolerance;
}

}  // namespace doeview::fixture
