// What must hold of a data directory of the chart program whatever was done
// to it through the program: the record files' lengths and layouts, the part
// and study directories against the files there, and nothing else left.
// Worked out from the layouts alone, without the program's own file code.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qc::testing {

// Every fault found in the directory, one line each, naming the file; empty
// when there is none.
//
// - PA-LIB: whole 40-byte records, each "Y" (in use) or "D" (deleted).
// - PAP-p for each "Y" entry p, none for a "D" entry or past the directory:
//   whole 30-byte records; record 1 holds categories used and reserved
//   (16-bit little-endian), reserved 0, 20, 40 or 80, 0 <= used <= reserved;
//   at least 10 + reserved / 2 records, the study directory after them,
//   each entry "Y" or "D".
// - PAP-p.s for each "Y" study s: whole 30-byte records, the two comment
//   records at least; none for a "D" study.
// - PAC-p.s: with reserved > 0, 6 x reserved bytes for each sample of the
//   study (none at all when it has no sample); with reserved 0, no file.
// - No other file (no temporary, no journal).
std::vector<std::string> defchartDataViolations(const std::filesystem::path& dataDirectory);

}  // namespace qc::testing
