// Reading the record files for the command line, through the file layer the
// screens use. Nothing here creates a file: a file that is not there is
// looked for first, never opened (opening creates it).
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "defchart/cli/session.h"
#include "defchart/data/record_files.h"

namespace defchart::cli {

struct PartListEntry {
  int part = 0;  // record number in PA-LIB
  PartDirectoryEntry entry;
};

struct StudyListEntry {
  int study = 0;
  StudyDirectoryEntry entry;
  bool hasStudyFile = false;
  long samples = 0;
};

struct StoredSample {
  long number = 0;
  SampleRecord record;
  bool hasAmounts = false;           // the category-amount file holds record `number`
  std::vector<std::string> amounts;  // its R fields of 6 bytes, as stored
};

// Every entry of the part directory (none when PA-LIB is not there).
std::vector<PartListEntry> readPartList(Session& s);

// Makes part `part` the part in memory, as the screens retrieve it: its
// records 1 to 5 and category names, currentPart, studyDirectoryBase and
// studyCount. A Failure when the entry is missing, deleted or its part file
// is not there.
void loadStoredPart(Session& s, int part);

// The study directory of the part in memory, with each study's sample count.
std::vector<StudyListEntry> readStudyList(Session& s);

// The study's two comments (30 bytes each, as stored); the study file must be there.
std::array<std::string, 2> readStoredComments(Session& s, int study);

// Calls `each` for every sample of the study in order, with its category
// amounts when the part has categories. The study file must be there.
void forEachStoredSample(Session& s, int study, const std::function<void(const StoredSample&)>& each);

}  // namespace defchart::cli
