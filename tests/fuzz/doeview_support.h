// The experiment report program in the fuzz targets' working directory:
// an F table, a small experiment, and a whole run with a key script.
#pragma once

#include <bit>
#include <cstdint>
#include <string>

#include "doeview/block/experiment_block.h"
#include "doeview/shell/startup.h"
#include "doeview/state.h"
#include "tests/fuzz/fuzz_support.h"

namespace qc::fuzz {

// F-TABLE with one critical value per significance level, whatever the
// degrees of freedom: 25 % 1.5, 10 % 3, 5 % 5, 1 % 10, 0.1 % 20.
inline std::string flatFTable() {
  const float levels[5] = {1.5f, 3.0f, 5.0f, 10.0f, 20.0f};
  std::string bytes;
  for (float level : levels)
    for (int value = 0; value < 16 * 16; ++value) {
      const auto v = std::bit_cast<std::uint32_t>(level);
      for (int i = 0; i < 4; ++i) bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
  return bytes;
}

// Two two-level factors in four trials with two replications, to be
// calculated afresh: EXPT.BLK as the experiment program writes it.
inline std::string smallExperimentFile() {
  doeview::ExperimentBlock b;
  b.factorCount = 2;
  b.designType = 2;
  const char* names[] = {"TEMPERATURE", "PRESSURE"};
  for (int f = 1; f <= 2; ++f) {
    b.factorText(1, f) = "2";
    b.factorText(2, f) = names[f - 1];
    b.factorText(3, f) = "LOW";
    b.factorText(4, f) = "HIGH";
  }
  b.trialCount = 4;
  b.layoutRecalc = 1;
  const char* layouts[] = {"11", "12", "21", "22"};
  const char* values[4][2] = {{"10.5", "11"}, {"14", "15.5"}, {"9", "8.5"}, {"20", "21"}};
  for (int t = 1; t <= 4; ++t) {
    b.trialLayout[static_cast<std::size_t>(t)] = layouts[t - 1];
    for (int r = 1; r <= 2; ++r) b.response(t, r) = values[t - 1][r - 1];
  }
  b.replicationCount = 2;
  b.responseRecalc = 1;
  b.header(doeview::headerText::experimentId) = "EXP-7";
  b.header(doeview::headerText::response) = "YIELD";
  b.header(doeview::headerText::units) = "GRAMS";
  b.charWidth = 9;
  b.charHeight = 14;
  return doeview::encodeBlock(b);
}

// The whole program in `dir` (EXPT.BLK, EXPT.CNF and F-TABLE in place) with
// the key script; other programs are looked for in `dir` only, where there
// are none.
inline void runDoeview(const fs::path& dir, const rt::KeyScript& script) {
  InDirectory in(dir);
  rt::Runtime rt;
  doeview::Doeview st{rt};
  rt.programDirectory = dir.string();
  rt.fixedDate = "12-22-2026";
  rt.printer.setting = {};
  runWithKeys(rt, script, [&] { doeview::startProgram(st); });
}

}  // namespace qc::fuzz
