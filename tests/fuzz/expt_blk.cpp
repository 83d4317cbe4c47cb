// The block file EXPT.BLK handed over by the experiment program, as the
// report program decodes and checks it at start-up. The input is the whole
// file. A block that is refused is shown and handed back; an accepted one
// is calculated and its reports shown under criteria 1 and 3 (3 only with
// four replications): the table of averages and the response plots paged
// and printed, the ANOVA table with its rest, the optimal combination, an
// item pooled and the table printed; then the experiment is handed back.
// Before the run, a block that decodes must encode to a file that decodes
// to the same block.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "tests/fuzz/doeview_support.h"

namespace {

constexpr const char* keyScript =
    "1{ENTER}"                                       // maximize the response
    "1{ENTER}{PGDN}{PGUP}{F10}{ESC}"                 // table of averages
    "2{ENTER}{PGDN}{F10}{ESC}"                       // response plots
    "3{ENTER}{PGDN}{F1}{ESC}{F9}1{ENTER}{F10}{ESC}"  // ANOVA, optimum, pooling
    "{ESC}3{ENTER}"                                  // minimize the variability
    "3{ENTER}{PGDN}{F1}{ESC}{ESC}2{ENTER}{ESC}"      // ANOVA, optimum, plots
    "{ESC}{ESC}";                                    // back to the experiment program

bool same(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

bool sameBlock(const doeview::ExperimentBlock& a, const doeview::ExperimentBlock& b) {
  return same(a.factorCount, b.factorCount) && a.reserved1 == b.reserved1 && same(a.designType, b.designType) &&
         a.factorTable == b.factorTable && same(a.trialCount, b.trialCount) && same(a.layoutRecalc, b.layoutRecalc) &&
         a.trialLayout == b.trialLayout && same(a.replicationCount, b.replicationCount) &&
         same(a.responseRecalc, b.responseRecalc) && a.responses == b.responses && a.reserved2 == b.reserved2 &&
         a.headerTexts == b.headerTexts && same(a.reportVisited, b.reportVisited) && a.reserved3 == b.reserved3 &&
         a.charWidth == b.charWidth && a.charHeight == b.charHeight;
}

// Decoding, encoding and decoding again give the same block.
void checkRoundTrip(std::string_view bytes) {
  std::string problem;
  const auto block = doeview::decodeBlock(bytes, problem);
  if (!block) return;
  (void)doeview::checkBlock(*block);
  if (doeview::withReturnFields(std::string(bytes), *block).size() != bytes.size()) __builtin_trap();
  std::string encoded;
  try {
    encoded = doeview::encodeBlock(*block);
  } catch (const std::length_error&) {
    return;  // slots that share text can add up to more than a file can address
  }
  const auto again = doeview::decodeBlock(encoded, problem);
  if (!again || !sameBlock(*block, *again)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const qc::fuzz::WorkDirectory work("expt-blk");
  static const rt::KeyScript script = rt::parseKeyScript(keyScript);
  static const std::string fTable = qc::fuzz::flatFTable();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  checkRoundTrip(bytes);
  work.clear();
  qc::fuzz::writeFile(work.path() / "EXPT.BLK", bytes);
  qc::fuzz::writeFile(work.path() / "EXPT.CNF", "FUZZ EXPERIMENT REPORT\r\nC\r\n");
  qc::fuzz::writeFile(work.path() / "F-TABLE", fTable);
  qc::fuzz::runDoeview(work.path(), script);
  return 0;
}
