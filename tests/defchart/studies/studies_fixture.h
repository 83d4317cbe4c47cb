// Part 1 in memory as if retrieved, with its part file, study files and
// category-amount files written byte for byte into the data directory.
#pragma once

#include <string>
#include <vector>

#include "tests/defchart/data/records.h"

namespace defchart::testing {

// The date of the test runs (the fixture fixes it).
inline const std::string today = "12-22-2026";

// Two digits of n % 100.
inline std::string twoDigits(int n) {
  n %= 100;
  return (n < 10 ? "0" : "") + std::to_string(n);
}

// The start date of entry n of a generated study directory.
inline std::string entryDate(int n) { return "11-" + twoDigits(n) + "-2026"; }

// Study directory entries 1 to count, those in `deleted` marked "D".
inline std::vector<std::string> studyEntries(int count, const std::set<int>& deleted = {}) {
  std::vector<std::string> entries;
  for (int n = 1; n <= count; ++n)
    entries.push_back(deleted.count(n) ? studyEntryRecord("D", "") : studyEntryRecord("Y", entryDate(n)));
  return entries;
}

// Sample k of a generated study: size 100 + k, k % 7 defective, mark "N".
inline std::string generatedSample(int k) {
  return sampleRecord("N", "10-" + twoDigits(k) + "-2026", std::to_string(100 + k), std::to_string(k % 7));
}
inline std::string generatedSamples(int first, int last) {
  std::string s;
  for (int k = first; k <= last; ++k) s += generatedSample(k);
  return s;
}

class StudiesTest : public DataFilesTest {
 protected:
  PartFileContent part;

  // Part 1 with `reserved` categories of which `used` are in use, named
  // CAT 1, CAT 2, ..., and the given study directory.
  void partOnDisk(int reserved, int used, std::vector<std::string> studies) {
    part = {};
    part.used = used;
    part.reserved = reserved;
    for (int c = 1; c <= reserved; ++c) part.names.push_back("CAT " + std::to_string(c));
    part.studies = std::move(studies);
    writeData("PA-LIB", directoryRecord("Y", "WIDGET", "GREEN WIDGET"));
    writeData("PAP-1", partFileBytes(part));
    st.currentPart = 1;
    st.partInMemory = 1;
    st.partFromEmptyEntry = 0;
    st.partDetail[1] = text("WIDGET", 15);
    st.partDetail[2] = text("GREEN WIDGET", 15);
    st.partDetail[10] = std::to_string(reserved);
    st.categoryNames[0] = std::to_string(used);
    for (int c = 1; c <= reserved; ++c)
      st.categoryNames[static_cast<std::size_t>(c)] = text("CAT " + std::to_string(c), 15);
  }
  std::string partFile() const { return partFileBytes(part); }

  // Study s of part 1: two comments and the sample records.
  void studyFile(int s, const std::string& comment1, const std::string& samples = "") {
    writeData("PAP-1." + std::to_string(s), commentRecord(comment1) + commentRecord("") + samples);
  }
  // Study s current, as loaded: comments full width.
  void current(int s, const std::string& comment1 = "") {
    st.currentStudy = s;
    st.studyInMemory = 1;
    st.studyNumberText = std::to_string(s);
    st.studyComments[1] = text(comment1, 30);
    st.studyComments[2] = blanks(30);
  }
  // Rows as the screen holds them (code page 437), from column c.
  std::string screenText(int r, int c, int width) const { return rt.screen.text(r, c, width); }
  std::string modeWord(int width = 13) const { return screenText(2, 65, width); }
};

}  // namespace defchart::testing
