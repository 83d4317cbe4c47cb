// Location numbers of the steps of the experiment report program: the error
// handler shows the number of the step that was running after " AT LINE # ".
// Each step sets rt.location before it calls the run-time services; a
// report screen may set finer numbers inside its own range.
#pragma once

namespace doeview {

inline constexpr int locationStartUp = 10;          // EXPT.CNF, colours, keys, cell size
inline constexpr int locationBlockRead = 20;        // reading EXPT.BLK
inline constexpr int locationCriteria = 30;         // the criteria screen
inline constexpr int locationCalculation = 40;      // the calculation of the results
inline constexpr int locationFTable = 45;           // reading F-TABLE
inline constexpr int locationReportSelection = 50;  // the report selection screen
inline constexpr int locationAverages = 60;         // the table of averages (60 to 69)
inline constexpr int locationResponsePlots = 70;    // the response plots (70 to 79)
inline constexpr int locationAnovaResults = 80;     // ANOVA, pooling, optimum (80 to 89)
inline constexpr int locationReturn = 90;           // writing EXPT.BLK back, starting anova

}  // namespace doeview
