// Records of the chart program's data files, built by hand from their
// layouts, and a test fixture whose data path points at the test's data
// directory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/defchart/fixture.h"

namespace defchart::testing {

// The text padded with blanks or cut to `width` bytes.
inline std::string text(const std::string& s, std::size_t width) {
  std::string r = s.substr(0, std::min(s.size(), width));
  r.resize(width, ' ');
  return r;
}
inline std::string blanks(std::size_t n) { return std::string(n, ' '); }

// PA-LIB, 40 bytes: status, part number (15), description (15), 9 blanks.
inline std::string directoryRecord(const std::string& status, const std::string& number, const std::string& desc) {
  return status + text(number, 15) + text(desc, 15) + blanks(9);
}

// Part file record 1: two 16-bit little-endian signed integers, 22 blanks
// and 4 bytes that are never read (given here as `tail`).
inline std::string headerRecord(int used, int reserved, const std::string& tail = "    ") {
  auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(used));
  auto r = static_cast<std::uint16_t>(static_cast<std::int16_t>(reserved));
  std::string rec;
  rec += static_cast<char>(u & 0xFF);
  rec += static_cast<char>(u >> 8);
  rec += static_cast<char>(r & 0xFF);
  rec += static_cast<char>(r >> 8);
  return rec + blanks(22) + tail;
}
inline std::string pairRecord(const std::string& a, const std::string& b) { return text(a, 15) + text(b, 15); }
inline std::string commentRecord(const std::string& c) { return text(c, 30); }
// Study directory entry, 30 bytes: status, start date (10), 19 blanks.
inline std::string studyEntryRecord(const std::string& status, const std::string& date) {
  return status + text(date, 10) + blanks(19);
}
// Sample record, 30 bytes: delete mark, date (10), size (6), defective (6), 7 blanks.
inline std::string sampleRecord(const std::string& mark, const std::string& date, const std::string& size,
                                const std::string& defective) {
  return mark + text(date, 10) + text(size, 6) + text(defective, 6) + blanks(7);
}

struct PartFileContent {
  int used = 0;
  int reserved = 0;
  std::string titles[3][2];
  std::string comment;
  std::vector<std::string> names;    // names 1, 2, ... (the rest of R blank)
  std::vector<std::string> studies;  // whole study directory entries
  std::string tail = "    ";         // bytes 27 to 30 of record 1
};

inline PartFileContent partWith(int used, int reserved, std::vector<std::string> names = {},
                                std::vector<std::string> studies = {}) {
  PartFileContent p;
  p.used = used;
  p.reserved = reserved;
  p.names = std::move(names);
  p.studies = std::move(studies);
  return p;
}

// The whole part file: header, titles, comment, five blank records, R / 2
// category name records, the study directory.
inline std::string partFileBytes(const PartFileContent& p) {
  std::string f = headerRecord(p.used, p.reserved, p.tail);
  for (const auto& t : p.titles) f += pairRecord(t[0], t[1]);
  f += commentRecord(p.comment);
  f += blanks(5 * 30);
  auto name = [&](std::size_t i) { return i < p.names.size() ? p.names[i] : std::string(); };
  for (int c = 0; c < p.reserved; c += 2)
    f += pairRecord(name(static_cast<std::size_t>(c)), name(static_cast<std::size_t>(c + 1)));
  for (const auto& s : p.studies) f += s;
  return f;
}

class DataFilesTest : public DefchartTest {
 protected:
  void SetUp() override {
    DefchartTest::SetUp();
    useDataPath();
  }
  // The data path as the program's settings give it: a path and a backslash.
  void useDataPath() {
    st.config.dataPath = data.string();
    st.pathSeparator = "\\";
  }
  void writeData(const std::string& name, const std::string& bytes) {
    std::ofstream(data / name, std::ios::binary) << bytes;
  }
  std::set<std::string> dataFiles() const {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(data)) names.insert(e.path().filename().string());
    return names;
  }
  // A directory of `count` parts "P<k>" / "DESC <k>", the entries in `deleted` marked "D".
  static std::string directoryOf(int count, const std::set<int>& deleted = {}) {
    std::string bytes;
    for (int k = 1; k <= count; ++k)
      bytes += deleted.count(k) ? directoryRecord("D", "", "")
                                : directoryRecord("Y", "P" + std::to_string(k), "DESC " + std::to_string(k));
    return bytes;
  }
};

}  // namespace defchart::testing
