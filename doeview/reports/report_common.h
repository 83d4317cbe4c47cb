// Pieces every report screen and printed report shares: text at a screen
// position, the factors and levels of the block, the criterion's name, the
// significance labels, and the printed banner, experiment header and units
// line.
#pragma once

#include <string>
#include <string_view>

#include "doeview/shell/locations.h"
#include "doeview/state.h"

namespace doeview {

// Location numbers of the report steps, shown by the error handler.
namespace reportLocation {
inline constexpr int tableOfAverages = locationAverages;
inline constexpr int printAverages = locationAverages + 1;
inline constexpr int responsePlots = locationResponsePlots;
inline constexpr int printPlots = locationResponsePlots + 1;
inline constexpr int anovaResults = locationAnovaResults;
inline constexpr int printAnova = locationAnovaResults + 1;
inline constexpr int pooling = locationAnovaResults + 2;
inline constexpr int optimalCombination = locationAnovaResults + 3;
inline constexpr int printOptimum = locationAnovaResults + 4;
}  // namespace reportLocation

inline constexpr int factorsPerPage = 10;
inline constexpr char formFeed = 12;

// Writes text at (row, column) and ends the line.
void lineAt(Doeview& st, int row, int column, std::string_view text);

// The number of factors the reports show (the block's count, kept within the
// tables of level averages).
int reportFactorCount(const Doeview& st);
// Levels of factor f (2 to 4; 0 when the block gives none).
int levelsOf(const Doeview& st, int f);
// The number as the console writes it, without its leading blank.
std::string plainNumber(int n);
// The value through its own value template.
std::string formattedValue(float v);

// "MAXIMIZE RESPONSE", "MINIMIZE RESPONSE" or "MINIMIZE VARIABILITY".
std::string criterionName(int criterion);

// The screen's and the printed report's significance labels.
void useScreenLabels(Doeview& st);
void usePrintLabels(Doeview& st);
// The label of a significance index; dashes when the index is none of the
// six levels (the critical values could not be read).
std::string significanceLabel(const Doeview& st, int index);
// The printed report's label of a significance index ("5.0%"), whatever
// labels st uses now; dashes as above.
std::string printedSignificanceLabel(int index);

// Printer: text at a printer column.
void lprintAt(Doeview& st, int column, std::string_view text);
// Printer: `count` characters c from column 3, ending the line.
void lprintRule(Doeview& st, char c, int count = 76);
// The six lines of stars with the report's title, today's date and the
// configured report title.
void printBanner(Doeview& st, std::string_view title);
// The seven lines of the experiment's header texts.
void printExperimentHeader(Doeview& st);
// "UNITS OF AVERAGES: " and the units text.
void printUnitsLine(Doeview& st);
void printFormFeed(Doeview& st);

}  // namespace doeview
