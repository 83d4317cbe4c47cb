// The program-wide variables of the experiment report program, in one record.
#pragma once

#include <array>
#include <string>

#include "doeview/analysis/analysis_results.h"
#include "doeview/analysis/f_lookup.h"
#include "doeview/block/experiment_block.h"
#include "runtime/keys.h"
#include "runtime/runtime.h"
#include "runtime/ui/palette.h"

namespace doeview {

// The two values of EXPT.CNF.
struct ReportConfig {
  std::string reportTitle;
  std::string displayType;
};

// The single-line field editor's state.
struct FieldState {
  int row = 1;
  int column = 1;
  int width = 1;
  std::string text;
  int position = 1;
  char filter = 'N';  // 'N' numeric, 'C' printable
  rt::Key lastKey;
  char lastScan = 0;
};

// Screen numbers of the frame.
namespace screen {
inline constexpr int criteria = 1;
inline constexpr int reportSelection = 2;
inline constexpr int tableOfAverages = 3;
inline constexpr int anovaResults = 4;
inline constexpr int optimalCombination = 5;
}  // namespace screen

// The colours of ordinary text and the fill character, of the package's palette.
inline constexpr int normalFg = rt::ui::textColours.fg, normalBg = rt::ui::textColours.bg;

inline constexpr char fillCharacter = rt::ui::fillCharacter;

struct DoeviewVariables {
  ReportConfig config;
  ExperimentBlock block;
  std::string blockBytes;  // EXPT.BLK as handed over
  AnalysisResults results;
  OptimalCombination optimum;
  FTable fTable;  // read for each calculation; pooling and the optimum use it too
  // Graphics mode of the response plots: 2 (640 by 200, 8 by 8 cell) or 3
  // (720 by 348, 9 by 14 cell); chosen at start-up from displayType, or from
  // the handed-over cell size when displayType is neither "C" nor "H".
  int graphicsMode = 3;
  // Why the handed-over block cannot be worked on (one line for the user);
  // empty when it can.
  std::string blockProblem;
  // True while start-up steps 1 to 4 run: an error there skips to the next
  // step instead of reaching the user.
  bool startUpStepsRunning = false;
  int criterion = 0;
  int reportType = 0;
  int screenId = screen::criteria;
  FieldState field;
  std::array<std::string, 6> significanceLabels{"> 25", "25", "10", "5.0", "1.0", "0.1"};
};

struct Doeview : DoeviewVariables {
  explicit Doeview(rt::Runtime& runtime) : rt(runtime) {}
  rt::Runtime& rt;
};

// The units text of the reports: "DECIBEL" under criterion 3, otherwise the
// units of measure.
inline std::string unitsText(const Doeview& st) {
  return st.criterion == 3 ? std::string("DECIBEL") : st.block.header(headerText::units);
}

}  // namespace doeview
