// Experiment files: the plain-text description of an experiment (header
// texts, factors, design type, trial layout and responses) that the
// experiment program reads and checks before it hands the experiment to the
// report program. The format is described in README.md, "Experiment files".
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace anova {

inline constexpr int maxFactors = 21;
inline constexpr int maxTrials = 99;
inline constexpr int maxReplications = 4;
// Every text of the experiment together, as the block's 16-bit text
// offsets allow.
inline constexpr std::size_t maxTextCharacters = 65535;

// The characters the report program's screens and printed reports give each
// header text, by its number in the block's headerTexts (1, k): the
// experiment ID, the response and the units fit the panel of the response
// plots (column 64 to 80); the department, set up by and recorded by fit the
// printed header before the label at column 40, with a blank between; the
// sampling method fits from column 60 to 80 and the fixed setup and the
// special instructions from column 26 to 80.
inline constexpr std::array<std::size_t, 12> headerWidths = {0, 0, 0, 17, 19, 19, 19, 17, 17, 21, 55, 55};
// A factor name in the name column of the reports (20 dashes), a setup text
// in a level column of the response plots' table (10 dashes).
inline constexpr std::size_t factorNameWidth = 20;
inline constexpr std::size_t setupWidth = 10;

struct Factor {
  std::string name;
  int levels = 0;                   // 2 to 4
  std::vector<std::string> setups;  // one per level
  int line = 0;
};

struct Trial {
  std::string layout;                  // one level digit per factor
  std::vector<std::string> responses;  // as written, one per replication
  int line = 0;
};

struct ExperimentFile {
  // Header texts by their number in the block's headerTexts (1, k), k = 3
  // (experiment ID) to 11 (special instructions); 0 to 2 are not used.
  std::array<std::string, 12> headers{};
  int designType = 0;
  int replications = 0;
  std::vector<Factor> factors;
  std::vector<Trial> trials;
};

// Reads and checks an experiment file's text: the fields, the limits, the
// widths above, and that the layout is balanced for the analysis of its
// design (every level of a factor, and every pair of levels of two factors,
// in equally many trials; a three-level factor on an idle column with levels
// 1 and 2 in the first half of the trials and 2 and 3 in the second, each in
// a quarter of them; under DESIGN TYPE 2 every combination of all the
// factors' levels in equally many trials). On the first thing wrong,
// `problem` names the file, the line and the field and says what is wrong
// ("L8-SEVEN.EXP line 14: trial 3, factor 5: level 3 but the factor has 2
// levels"), and nothing is returned. Texts in UTF-8 are converted to code
// page 437; a file that is not valid UTF-8 is taken as code page 437.
std::optional<ExperimentFile> parseExperimentFile(std::string_view fileName, std::string_view text,
                                                  std::string& problem);

// The first thing wrong with an experiment file: its line (0 for the file as
// a whole) and what is wrong, without the file's name.
struct ExperimentProblem {
  int line = 0;
  std::string what;
};

// The same reading and checks, with the problem as its line and its text.
std::optional<ExperimentFile> readExperimentFile(std::string_view text, ExperimentProblem& problem);

}  // namespace anova
