// An experiment file (*.EXP) as the experiment program reads and checks it.
// The input is the whole file. A file that is refused must be named in the
// problem with a line the file has (or none); an accepted one must hold no
// more than the limits and the texts' widths allow, build a block that the
// report program takes and that encodes and decodes to the same texts, and
// have a layout the report program's calculation carries out. Then the
// program is run on the file: the problem shown and a key taken, or
// EXPT.BLK written and the report program, which is not there, given up.
#include "standins/anova/experiment_file.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "doeview/analysis/anova_calc.h"
#include "doeview/block/experiment_block.h"
#include "runtime/headless.h"
#include "standins/anova/anova.h"
#include "standins/anova/block_builder.h"
#include "standins/anova/errors.h"
#include "standins/anova/state.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr const char* fileName = "FUZZ.EXP";

void require(bool holds) {
  if (!holds) __builtin_trap();
}

// "FUZZ.EXP: ..." or "FUZZ.EXP line N: ..." with N a line of the text.
void checkProblem(std::string_view text, std::string_view problem) {
  const std::string_view name(fileName);
  require(problem.starts_with(name));
  problem.remove_prefix(name.size());
  if (problem.starts_with(": ")) return;
  require(problem.starts_with(" line "));
  problem.remove_prefix(6);
  std::size_t digits = 0;
  long line = 0;
  while (digits < problem.size() && digits < 9 && problem[digits] >= '0' && problem[digits] <= '9')
    line = line * 10 + (problem[digits++] - '0');
  require(digits > 0 && problem.substr(digits).starts_with(": "));
  long lines = 1;
  for (char c : text) lines += c == '\n';
  require(line >= 1 && line <= lines);
}

void checkAccepted(const anova::ExperimentFile& x) {
  require(x.designType >= 0 && x.designType <= 99);
  require(x.replications >= 1 && x.replications <= anova::maxReplications);
  require(!x.factors.empty() && x.factors.size() <= static_cast<std::size_t>(anova::maxFactors));
  for (const anova::Factor& f : x.factors) {
    require(!f.name.empty() && f.levels >= 2 && f.levels <= 4 && f.setups.size() == static_cast<std::size_t>(f.levels));
    require(f.name.size() <= anova::factorNameWidth);
    for (const std::string& setup : f.setups) require(setup.size() <= anova::setupWidth);
  }
  for (std::size_t k = 0; k < x.headers.size(); ++k) require(x.headers[k].size() <= anova::headerWidths[k]);
  require(!x.trials.empty() && x.trials.size() <= static_cast<std::size_t>(anova::maxTrials));
  for (const anova::Trial& t : x.trials) {
    require(t.layout.size() == x.factors.size());
    for (std::size_t f = 0; f < x.factors.size(); ++f)
      require(t.layout[f] >= '1' && t.layout[f] - '0' <= x.factors[f].levels);
    require(t.responses.size() == static_cast<std::size_t>(x.replications));
  }

  // What the experiment program hands over is taken by the report program.
  const doeview::ExperimentBlock block = anova::buildBlock(x);
  require(doeview::checkBlock(block).empty());
  const std::string bytes = doeview::encodeBlock(block);  // the texts fit the block's offsets
  std::string problem;
  const auto again = doeview::decodeBlock(bytes, problem);
  require(again.has_value());
  require(again->factorTable == block.factorTable && again->trialLayout == block.trialLayout &&
          again->responses == block.responses && again->headerTexts == block.headerTexts);

  // Its layout is balanced, so the report program's calculation finds no sum
  // of squares below zero and no degrees of freedom missing: it is carried
  // out, unless the responses are too large for single precision or, under
  // criterion 3, a trial's spread cannot be formed.
  for (int criterion : {1, 3}) {
    if (criterion == 3 && x.replications < 2) continue;
    doeview::AnalysisResults results;
    const std::string refusal = doeview::runCalculation(block, criterion, doeview::FTable{}, results);
    require(refusal.empty() || refusal.ends_with("TOO LARGE TO ANALYSE") ||
            refusal.ends_with("THE DECIBEL VALUE CANNOT BE FORMED"));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const qc::fuzz::WorkDirectory work("experiment-file");
  static const rt::KeyScript script = rt::parseKeyScript("{ESC}{ESC}");
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  std::string problem;
  const auto experiment = anova::parseExperimentFile(fileName, text, problem);
  if (experiment)
    checkAccepted(*experiment);
  else
    checkProblem(text, problem);

  work.clear();
  qc::fuzz::writeFile(work.path() / fileName, text);
  qc::fuzz::InDirectory in(work.path());
  rt::Runtime rt;
  anova::Anova st(rt);
  rt.programDirectory = work.path().string();
  rt.printer.setting = {};
  qc::fuzz::runWithKeys(rt, script, [&] {
    anova::installHandler(st);
    anova::reportOn(st, fileName);
  });
  return 0;
}
