// The experiment handed over by the experiment program, field by field, and
// the file EXPT.BLK it travels in.
//
// The file begins with the 3644 bytes of the block; numbers are 32-bit
// little-endian IEEE reals except charWidth and charHeight (16-bit
// little-endian integers). Each text slot is 4 bytes: a 16-bit length and a
// 16-bit offset into the text area that follows the block (offset 0 is its
// first byte; an empty text is length 0, offset 0). Tables run with the
// first index fastest.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace doeview {

inline constexpr int blockSize = 3644;
inline constexpr const char* blockFileName = "EXPT.BLK";

// Byte offsets of the fields.
namespace blockOffset {
inline constexpr int factorCount = 0;
inline constexpr int reserved1 = 4;
inline constexpr int designType = 8;
inline constexpr int factorTable = 12;
inline constexpr int trialCount = 1020;
inline constexpr int layoutRecalc = 1024;
inline constexpr int trialLayout = 1028;
inline constexpr int replicationCount = 1428;
inline constexpr int responseRecalc = 1432;
inline constexpr int responses = 1436;
inline constexpr int reserved2 = 3436;
inline constexpr int headerTexts = 3440;
inline constexpr int reportVisited = 3632;
inline constexpr int reserved3 = 3636;
inline constexpr int charWidth = 3640;
inline constexpr int charHeight = 3642;
}  // namespace blockOffset

struct ExperimentBlock {
  float factorCount = 0;
  std::array<std::uint8_t, 4> reserved1{};
  float designType = 0;
  std::array<std::string, 7 * 36> factorTable{};  // (k, factor)
  float trialCount = 0;
  float layoutRecalc = 0;
  std::array<std::string, 100> trialLayout{};  // by trial
  float replicationCount = 0;
  float responseRecalc = 0;
  std::array<std::string, 100 * 5> responses{};  // (trial, replication)
  std::array<std::uint8_t, 4> reserved2{};
  std::array<std::string, 3 * 16> headerTexts{};  // (i, k)
  float reportVisited = 0;
  std::array<std::uint8_t, 4> reserved3{};
  std::int16_t charWidth = 0;
  std::int16_t charHeight = 0;

  // factorTable (k, f): k = 1 levels, 2 name, 3 .. 6 setup of level 1 .. 4.
  std::string& factorText(int k, int f) { return factorTable[static_cast<std::size_t>(k + 7 * f)]; }
  const std::string& factorText(int k, int f) const { return factorTable[static_cast<std::size_t>(k + 7 * f)]; }
  std::string& response(int t, int r) { return responses[static_cast<std::size_t>(t + 100 * r)]; }
  const std::string& response(int t, int r) const { return responses[static_cast<std::size_t>(t + 100 * r)]; }
  // headerTexts (1, k): 3 experiment ID, 4 department, 5 set up by, 6 recorded
  // by, 7 response, 8 units, 9 sampling method, 10 fixed setup, 11 special
  // instructions.
  std::string& header(int k) { return headerTexts[static_cast<std::size_t>(1 + 3 * k)]; }
  const std::string& header(int k) const { return headerTexts[static_cast<std::size_t>(1 + 3 * k)]; }
};

// Header text numbers.
namespace headerText {
inline constexpr int experimentId = 3;
inline constexpr int department = 4;
inline constexpr int setUpBy = 5;
inline constexpr int recordedBy = 6;
inline constexpr int response = 7;
inline constexpr int units = 8;
inline constexpr int samplingMethod = 9;
inline constexpr int fixedSetup = 10;
inline constexpr int specialInstructions = 11;
}  // namespace headerText

// The block of a file's bytes; on failure `problem` says why (too short, a
// text slot outside the file) and nothing is returned.
std::optional<ExperimentBlock> decodeBlock(std::string_view bytes, std::string& problem);
// The file for a block: the block, then its texts in slot order. Throws
// std::length_error when the texts together pass 65535 bytes.
std::string encodeBlock(const ExperimentBlock& block);
// The file's bytes with reportVisited, charWidth and charHeight of `block`
// written in; every other byte stays as it was.
std::string withReturnFields(std::string bytes, const ExperimentBlock& block);

// What the report program cannot work on in a decoded block, as one line
// for the user; empty when the block is fit for every report.
std::string checkBlock(const ExperimentBlock& block);

// Levels of factor f (the digits of factorTable (1, f)), 0 when not 2 to 4.
int factorLevels(const ExperimentBlock& block, int f);
// The ANOVA items a block yields with `replications` observations per trial.
int anovaItemCount(const ExperimentBlock& block, int replications);
inline constexpr int maxAnovaItems = 21;

}  // namespace doeview
