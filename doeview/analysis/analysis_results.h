// The results of one calculation that every report of the experiment
// program reads. All reals are single precision.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace doeview {

inline constexpr int maxTrials = 99;
inline constexpr int maxAverageFactors = 31;
inline constexpr int itemSlots = 22;  // items 0 .. 21

struct ErrorTerm {
  float ss = 0;
  float df = 0;
  float ms = 0;
};

struct AnalysisResults {
  // Transformation and level averages.
  float analysisReplications = 0;
  std::array<float, maxTrials + 1> trialValue{};                           // trials 1 .. 99
  std::array<std::array<float, 5>, maxAverageFactors + 1> levelAverage{};  // (factor, level)

  // The analysis of variance.
  float correctionFactor = 0;
  float grandMean = 0;
  float totalSS = 0;
  float totalDF = 0;
  std::array<float, itemSlots> itemSS{};
  std::array<float, itemSlots> itemDF{};
  std::array<float, itemSlots> itemMS{};
  std::array<std::string, 16> pairCodes{};  // interaction p: "ij"
  int pairCount = 0;
  std::int16_t itemCount = 0;
  float errorSS = 0;
  float errorDF = 0;
  float errorMS = 0;
  std::string idleColumnCodes;

  // Significance and pooling.
  std::array<float, itemSlots> itemF{};
  // 0 .. 5; -1 when the critical values could not be read (no F-TABLE).
  std::array<std::int16_t, itemSlots> itemSignificance{};
  std::array<float, itemSlots> itemPureSS{};
  float errorPureSS = 0;
  ErrorTerm unpooledError;
  int pooledFlag = 0;
  std::string poolFlags;
};

// The optimal combination and its confidence intervals.
struct OptimalCombination {
  std::string optimalLevels;  // per factor: "1" .. "4", "0" not critical, "P" pooled
  float predictedOptimum = 0;
  float effectiveReplication = 0;
  bool boundsKnown = true;  // false when the critical values could not be read
  float lower95 = 0;
  float upper95 = 0;
  float lower99 = 0;
  float upper99 = 0;
};

}  // namespace doeview
