// The program-wide variables of the chart program, in one record.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "defchart/chart_tables.h"
#include "runtime/keys.h"
#include "runtime/runtime.h"
#include "runtime/ui/display_type.h"
#include "runtime/ui/palette.h"

namespace defchart {

// The four values of SP.DAT.
struct ChartConfig {
  std::string dataPath;
  std::string displayType;
  std::string unused;  // third value: read and ignored
  std::string reportHeading;
};

using Colours = rt::ui::Colours;

// The parameter block of editField, filled by each screen before the call.
struct EditParams {
  int row = 1;
  int column = 1;
  std::string text;
  int maxLength = 1;
  std::string exitKeys;    // scan-code characters of the extended keys that end the edit
  std::string inputClass;  // "N" numbers, "C" any character, other: nothing can be typed
  rt::Key key;             // the key that ended the edit
};

// File handles of the record files.
inline constexpr int directoryHandle = 1;  // PA-LIB
inline constexpr int partHandle = 2;       // PAP-n
inline constexpr int studyHandle = 3;      // PAP-n.s or PAC-n.s, never both at once
inline constexpr int amountHandle = 4;     // PAC-n.s beside PAP-n.s: the command line's import only

// The entries of Defchart::partDetail, numbered as the fields of the part
// detail page (entry 0 unused).
namespace partEntry {
inline constexpr std::size_t number = 1;
inline constexpr std::size_t description = 2;
// Title field k (1 to 3): its name and its content.
constexpr std::size_t titleName(int k) { return static_cast<std::size_t>(2 * k + 1); }
constexpr std::size_t titleContent(int k) { return static_cast<std::size_t>(2 * k + 2); }
inline constexpr std::size_t comment = 9;
inline constexpr std::size_t reservedCategories = 10;
}  // namespace partEntry

// One line of the sample page: date, sample size, number defective, delete mark.
struct SampleLine {
  std::string date;
  std::string size;
  std::string defective;
  std::string deleteMark;
};

// Everything that a restart clears.
struct DefchartVariables {
  // Start-up (settings read once per start).
  ChartConfig config;
  std::string pathSeparator;
  int cellWidth = rt::ui::monochromeCell.width;
  int cellHeight = rt::ui::monochromeCell.height;
  Colours normalColours = rt::ui::textColours;
  Colours highlightColours = rt::ui::frameColours;  // the frame and row 25
  char fillCharacter = rt::ui::fillCharacter;
  int screenCode = 1;
  int graphicsActive = 0;
  double errorNumber = 0;
  double errorLocation = 0;
  int errorCode = 0;
  // This copy holds the lock of the data path (data_path_lock.h): taken at
  // start-up, or at the first save when the path could not be locked then.
  bool dataPathLocked = false;

  // Screen navigation.
  int page = 1;
  int currentField = 1;
  int currentLine = 1;
  int fieldCount = 1;
  bool leaveMenu = false;
  EditParams edit;

  // The part in memory.
  std::array<std::string, 11> partDetail{};       // entries 1 to 10
  std::array<std::string, 81> categoryNames{};    // 0: number in use; 1 to 80: names
  std::array<std::string, 81> categoryAmounts{};  // amounts of the sample being edited
  int currentPart = 0;
  int partInMemory = 0;
  int partFromEmptyEntry = 0;
  int unsavedChanges = 0;

  // The current study.
  std::array<std::string, 3> studyComments{};  // entries 1 and 2
  int currentStudy = 0;
  int studyInMemory = 0;
  std::string studyNumberText;
  int studyDirectoryBase = 10;
  int studyCount = 0;

  // The sample page.
  std::array<SampleLine, 11> samplePage{};  // lines 1 to 10
  std::string addPageDate;                  // the date the lines of an add page start with
  int sampleMode = 0;
  double firstSampleOnPage = 1;
  double lastSampleOnPage = 10;
  int linesOnPage = 10;
  double sampleCount = 0;

  // Category amounts.
  double currentSampleNumber = 0;
  double sampleDefectives = 0;
  int categoryPage = 1;
  int categoryPageOffset = 0;
  long categoryAmountRecordCount = 0;  // records of the open category-amount file

  // Charts: the request of the chart screens and the working tables the
  // charts are computed from (sizes and counts of positions 0 to 100,
  // amounts of 0 to 101 by categories 0 to 81).
  ChartRequest chartRequest;
  SampleSeries series;
  CategoryAmountTable amountTable;
  BlockList blockList;
  std::array<std::string, 81> analysisNames{};  // the category names copied for a Pareto analysis
};

struct Defchart : DefchartVariables {
  explicit Defchart(rt::Runtime& runtime) : rt(runtime) {}
  rt::Runtime& rt;
  // Back to the values of a fresh start.
  void resetVariables() { static_cast<DefchartVariables&>(*this) = DefchartVariables{}; }
};

// Empties the part in memory, its category names and its current study;
// no file changed.
void clearPartData(Defchart& st);
// No study current; no file changed.
void clearStudy(Defchart& st);

}  // namespace defchart
