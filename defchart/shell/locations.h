// Location numbers of the steps of the chart program: the error handler
// names the number of the step that was running in its "SYSTEM ERROR"
// message. Each step sets rt.location before it calls the run-time
// services; a screen may set finer numbers inside its command's range.
#pragma once

namespace defchart {

inline constexpr int locationStartUp = 10;
inline constexpr int locationHandOver = 100;
// The option menu and the commands it starts.
inline constexpr int locationOptionMenu = 20;
inline constexpr int locationPartScreens = 30;
inline constexpr int locationSamples = 40;
inline constexpr int locationFileRetrieve = 50;
inline constexpr int locationFileSave = 60;
inline constexpr int locationFileDelete = 70;
inline constexpr int locationStudies = 80;
inline constexpr int locationReports = 90;
inline constexpr int locationClearMemory = 95;

// The steps of the record files (data/record_files.cpp), so that a retry
// repeats exactly the read or write that failed.
namespace fileLocation {
inline constexpr int openDirectory = 310;
inline constexpr int readDirectory = 311;
inline constexpr int writeDirectory = 312;
inline constexpr int directoryLength = 313;
inline constexpr int closeDirectory = 314;
inline constexpr int openPart = 320;
inline constexpr int readHeader = 321;
inline constexpr int writeHeader = 322;
inline constexpr int readTitle = 323;
inline constexpr int writeTitle = 324;
inline constexpr int readComment = 325;
inline constexpr int writeComment = 326;
inline constexpr int writeBlank = 327;
inline constexpr int readNames = 328;
inline constexpr int writeNames = 329;
inline constexpr int readStudy = 330;
inline constexpr int writeStudy = 331;
inline constexpr int partLength = 332;
inline constexpr int closePart = 333;
inline constexpr int openStudy = 340;
inline constexpr int readStudyComment = 341;
inline constexpr int writeStudyComment = 342;
inline constexpr int readSample = 343;
inline constexpr int writeSample = 344;
inline constexpr int studyLength = 345;
inline constexpr int openAmounts = 350;
inline constexpr int readAmounts = 351;
inline constexpr int writeAmounts = 352;
inline constexpr int amountsLength = 353;
inline constexpr int closeStudy = 360;
inline constexpr int removeFile = 372;
inline constexpr int commitSave = 380;
inline constexpr int recoverSave = 381;
}  // namespace fileLocation

}  // namespace defchart
