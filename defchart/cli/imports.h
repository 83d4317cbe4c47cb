// Import of samples into a study (CSV) and of a whole part (JSON). Every
// value is checked before the save commits; a refused value is named by its
// line and column or its JSON path, all of them in one run, and then
// nothing is written: the save is one save of the screens' kind (journal,
// then commit), so a failure or a kill part-way leaves the files as before.
#pragma once

#include <istream>
#include <string>
#include <vector>

#include "defchart/cli/session.h"

namespace defchart::cli {

struct ImportReport {
  std::vector<std::string> refusals;  // "LINE: column \"size\": ..." or "/part/...: ..."
  int part = 0;
  int study = 0;
  long samples = 0;  // samples written
  int studies = 0;
};

// Appends the samples of the CSV to study `study` of the part in memory
// (loadStoredPart), or to a new study of it when `study` is 0.
ImportReport importStudyCsv(Session& s, int study, std::istream& in);

// Creates a part from the JSON of exportPartJson: under a new number, or
// under `part` when that entry of the directory is a deleted one.
ImportReport importPartJson(Session& s, int part, std::istream& in);

}  // namespace defchart::cli
