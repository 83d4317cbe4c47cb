// The record files of the chart program: their names, layouts and the only
// operations that touch them. Every failure goes to the error handler; the
// handler's retry repeats exactly the failed read or write.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "defchart/state.h"
#include "runtime/save_journal.h"

namespace defchart {

// The bounds the layouts give: parts 1 to 9999 in the part directory,
// studies 1 to 999 in a part's study directory, and study files of fewer
// than 16,777,214 records, so that every sample number and count stays
// exact in single precision.
inline constexpr int lastPart = 9999;
inline constexpr int lastStudy = 999;
inline constexpr long mostStudyRecords = 16777213;
inline constexpr long mostSamples = mostStudyRecords - 2;
// A part file's records can be read up to the highest record number there
// is; a longer file (damaged) is not retrieved.
inline constexpr long mostPartRecords = 16777215;

inline constexpr int directoryRecordLength = 40;
inline constexpr int partRecordLength = 30;
inline constexpr int studyRecordLength = 30;

struct PartDirectoryEntry {
  std::string status;           // 1: "Y" in use, "D" deleted
  std::string partNumber;       // 15
  std::string partDescription;  // 15
};

struct PartHeaderRecord {
  std::int16_t categoriesUsed = 0;
  std::int16_t categoriesReserved = 0;
};

struct TitleFieldRecord {
  std::string fieldName;     // 15
  std::string fieldContent;  // 15
};

struct StudyDirectoryEntry {
  std::string status;     // 1: "Y" in use, "D" deleted
  std::string startDate;  // 10: "mm-dd-yyyy"
};

struct SampleRecord {
  std::string deleteMark;      // 1
  std::string sampleDate;      // 10
  std::string sampleSize;      // 6
  std::string defectiveCount;  // 6
};

// The categories reserved for the part in memory (partDetail 10), as a
// whole number.
long reservedCategories(const Defchart& st);
// A count of categories from its text (partDetail 10, categoryNames 0): a
// whole number bounded to the 80 the tables hold.
int categoryCount(std::string_view text);

// dataPath + pathSeparator + name.
std::string dataFileName(const Defchart& st, const std::string& name);
std::string partFileName(const Defchart& st);            // PAP-<currentPart>
std::string studyFileName(const Defchart& st);           // PAP-<currentPart>.<currentStudy>
std::string categoryAmountFileName(const Defchart& st);  // PAC-<currentPart>.<currentStudy>
// The same of any part and study.
std::string studyFileName(const Defchart& st, int part, int study);
std::string categoryAmountFileName(const Defchart& st, int part, int study);

void openPartDirectory(Defchart& st);
void openPartFile(Defchart& st);
void openStudyFile(Defchart& st);
// Record length 6 x reserved (from partDetail 10); sets categoryAmountRecordCount.
// The screens open it on the study handle; the command line's import keeps
// it open on a handle of its own beside the study file.
void openCategoryAmountFile(Defchart& st, int handle = studyHandle);

// Record currentPart of the part directory.
PartDirectoryEntry readDirectoryEntry(Defchart& st);
// Writes record currentPart and closes the part directory.
void writeDirectoryEntry(Defchart& st, const PartDirectoryEntry& entry);
// Number of entries: round(length / 40).
long directoryEntryCount(Defchart& st);
// Length in bytes of the open part directory.
long directoryFileLength(Defchart& st);
// Entry n of the open part directory (for the part list).
PartDirectoryEntry readDirectoryEntryAt(Defchart& st, long n);

PartHeaderRecord readPartHeader(Defchart& st);
void writePartHeader(Defchart& st, const PartHeaderRecord& header);
TitleFieldRecord readTitleField(Defchart& st, int record);  // records 2 to 4
void writeTitleField(Defchart& st, int record, const TitleFieldRecord& field);
std::string readPartComment(Defchart& st);  // record 5
void writePartComment(Defchart& st, const std::string& comment);
void writeBlankPartRecord(Defchart& st, int record);  // records 6 to 10
std::pair<std::string, std::string> readCategoryNamesRecord(Defchart& st, int record);
void writeCategoryNamesRecord(Defchart& st, int record, const std::string& odd, const std::string& even);
StudyDirectoryEntry readStudyEntry(Defchart& st, int record);
void writeStudyEntry(Defchart& st, int record, const StudyDirectoryEntry& entry);

std::string readStudyComment(Defchart& st, int i);  // records 1 and 2
void writeStudyComment(Defchart& st, int i, const std::string& comment);
SampleRecord readSample(Defchart& st, long k);  // record k + 2
void writeSample(Defchart& st, long k, const SampleRecord& sample);
// The record writeSample writes for the sample.
std::string sampleRecordBytes(const SampleRecord& sample);
// Writes samples k, k + 1, ... at once: `records` holds their records (each
// from sampleRecordBytes) one after another.
void writeSampleRun(Defchart& st, long k, const std::string& records);
// Number of samples of the open study file: round(length / 30 - 2).
long studySampleCount(Defchart& st);

// Record k of the category-amount file into categoryAmounts 1 to R, with the
// used categories of value 0 given "0     ".
void readCategoryAmounts(Defchart& st, long k);
// Record k of the category-amount file as its R fields of 6 bytes, exactly
// as stored (no "0     " for the used categories), for the export.
std::vector<std::string> readCategoryAmountFields(Defchart& st, long k, int handle = studyHandle);
// categoryAmounts 1 to R, each padded or cut to 6, as record k.
void writeCategoryAmounts(Defchart& st, long k, int handle = studyHandle);
// The record writeCategoryAmounts writes for categoryAmounts 1 to R.
std::string categoryAmountRecordBytes(const Defchart& st);
// Writes category-amount records k, k + 1, ... at once: `records` holds
// them (each from categoryAmountRecordBytes) one after another.
void writeCategoryAmountRun(Defchart& st, long k, const std::string& records, int handle = studyHandle);
// Writes an all-blank record k.
void writeBlankCategoryAmounts(Defchart& st, long k);

// Length in bytes of the open part file.
long partFileLength(Defchart& st);
// Number of records of the open part file: round(length / 30).
long partRecordCount(Defchart& st);
// Opens the part file and sets studyDirectoryBase and studyCount.
void countStudies(Defchart& st);

// Removes a data file if it is there (closing the study handle first).
void removeDataFile(Defchart& st, const std::string& name);

// The undo journal of the save commands, in the data directory.
std::string journalFileName(const Defchart& st);
// Every save command begins here: the data path is locked for this copy
// first if it is not yet (the path was missing at start-up), with the wait
// while another copy holds it, and then the command's scope opens.
[[nodiscard]] rt::SaveScope openSave(Defchart& st, rt::SaveKind kind = rt::SaveKind::Ordinary);
// The save command is complete: what it wrote is synced and the journal
// removed (see runtime/save_journal.h).
void commitSave(Defchart& st, rt::SaveScope& save);
// At start-up: a save that a program left unfinished is rolled back.
void recoverUnfinishedSave(Defchart& st);

void closePartDirectory(Defchart& st);
void closePartFile(Defchart& st);
void closeStudyHandle(Defchart& st);

// Loads records 1 to 5 and the category names of the open part file into memory.
void loadPartRecords(Defchart& st);
// Writes records 1 to 10 and the category names of the part in memory.
void savePartRecords(Defchart& st);

}  // namespace defchart
