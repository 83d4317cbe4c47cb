// Long runs of random keys through the whole chart program over a data
// directory with parts, studies, samples and category amounts: no crash, no
// hang, and the data files as their layouts require after every program
// start. A failing seed is cut down to a short key script that fails the
// same way.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "defchart/shell/startup.h"
#include "support/defchart_invariants.h"
#include "support/random_key_runs.h"
#include "tests/defchart/data/records.h"

namespace defchart::testing {
namespace {

namespace fs = std::filesystem;
using qc::testing::defchartDataViolations;
using qc::testing::KeyChoice;
using qc::testing::keyChoice;
using qc::testing::TrialResult;
using ::testing::Contains;
using ::testing::IsEmpty;

std::string twoDigit(unsigned long n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// ---- The data directory the runs start from ----

struct StudyOnDisk {
  char status;
  int samples;
};

struct PartOnDisk {
  std::string number, description;
  int reserved, used;
  std::vector<StudyOnDisk> studies;
};

// Sample k: size 50 + k, k % 5 defective, each of the first k % 5
// categories one of them, the other used categories 0.
std::string sampleOf(int k) {
  return sampleRecord("N", "10-" + twoDigit(static_cast<unsigned>(k % 28 + 1)) + "-2026", std::to_string(50 + k),
                      std::to_string(k % 5));
}
std::string amountsOf(int k, const PartOnDisk& p) {
  std::string r;
  for (int c = 1; c <= p.reserved; ++c) r += text(c > p.used ? "" : c <= k % 5 ? "1" : "0", 6);
  return r;
}

void writeBytes(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// Parts 1, 3 and 4 in use (20, 0 and 40 categories reserved), part 2
// deleted; studies in use with 0 to 30 samples and deleted ones.
void writeDataDirectory(const fs::path& dir) {
  const std::vector<PartOnDisk> parts = {
      {"BRACKET-100", "STEEL BRACKET", 20, 6, {{'Y', 12}, {'Y', 3}, {'D', 0}}},
      {"", "", 0, 0, {}},
      {"GASKET", "CORK GASKET", 0, 0, {{'Y', 5}}},
      {"HOUSING", "PUMP HOUSING", 40, 25, {{'D', 0}, {'Y', 30}, {'Y', 0}}},
  };
  std::string lib;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const PartOnDisk& p = parts[i];
    const std::string n = std::to_string(i + 1);
    if (p.number.empty()) {
      lib += directoryRecord("D", "", "");
      continue;
    }
    lib += directoryRecord("Y", p.number, p.description);
    PartFileContent c = partWith(p.used, p.reserved);
    c.titles[0][0] = "LINE";
    c.titles[0][1] = "A" + n;
    c.titles[1][0] = "SHIFT";
    c.titles[1][1] = "NIGHT";
    c.comment = "RANDOM KEYS " + n;
    for (int k = 1; k <= p.used; ++k) c.names.push_back("DEFECT " + std::to_string(k));
    for (std::size_t s = 0; s < p.studies.size(); ++s) {
      const StudyOnDisk& study = p.studies[s];
      const std::string sn = std::to_string(s + 1);
      c.studies.push_back(
          studyEntryRecord(std::string(1, study.status),
                           study.status == 'Y' ? "09-" + twoDigit(static_cast<unsigned>(s + 1)) + "-2026" : ""));
      if (study.status != 'Y') continue;
      std::string samples, amounts;
      for (int k = 1; k <= study.samples; ++k) {
        samples += sampleOf(k);
        amounts += amountsOf(k, p);
      }
      writeBytes(dir / ("PAP-" + n + "." + sn), commentRecord("STUDY " + sn) + commentRecord("") + samples);
      if (p.reserved > 0 && study.samples > 0) writeBytes(dir / ("PAC-" + n + "." + sn), amounts);
    }
    writeBytes(dir / ("PAP-" + n), partFileBytes(c));
  }
  writeBytes(dir / "PA-LIB", lib);
}

void freshDataDirectory(const fs::path& dir) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  writeDataDirectory(dir);
}

std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += "\n    " + l;
  return s;
}

// ---- The checker catches each kind of fault ----

class DataDirectoryChecker : public DefchartTest {
 protected:
  void SetUp() override {
    DefchartTest::SetUp();
    writeDataDirectory(data);
  }
};

TEST_F(DataDirectoryChecker, FindsNothingWrongWithSoundDirectories) {
  EXPECT_THAT(defchartDataViolations(data), IsEmpty());
  EXPECT_THAT(defchartDataViolations(fs::path(QC_SOURCE_DIR) / "demo" / "DATA"), IsEmpty());
  fs::create_directories(work / "EMPTY");
  EXPECT_THAT(defchartDataViolations(work / "EMPTY"), IsEmpty());
}

TEST_F(DataDirectoryChecker, TellsEachKindOfDamage) {
  auto file = [&](const std::string& name) { return data / name; };
  auto append = [&](const std::string& name, const std::string& bytes) {
    std::ofstream(file(name), std::ios::binary | std::ios::app) << bytes;
  };
  auto cut = [&](const std::string& name, std::uintmax_t size) { fs::resize_file(file(name), size); };
  auto put = [&](const std::string& name, std::streamoff at, std::string bytes) {
    std::fstream f(file(name), std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(at);
    f << bytes;
  };
  auto add = [&](const std::string& name) { writeBytes(file(name), commentRecord("") + commentRecord("")); };
  struct Damage {
    const char* what;
    std::function<void()> damage;
    std::string told;
  };
  // PAP-1: 10 + 20 / 2 records before its 3 study entries, 690 bytes.
  const std::vector<Damage> damages = {
      {"part directory cut in a record", [&] { append("PA-LIB", "Y"); },
       "PA-LIB: 161 bytes, not whole 40-byte records"},
      {"part entry neither Y nor D", [&] { put("PA-LIB", 80, "X"); }, "PA-LIB: entry 3 has status 'X', not Y or D"},
      {"part in use without its file", [&] { fs::remove(file("PAP-3")); }, "PAP-3: missing, PA-LIB entry 3 is in use"},
      {"deleted part's file left", [&] { add("PAP-2"); }, "PAP-2: left behind, part 2 is deleted"},
      {"deleted part's study left", [&] { add("PAP-2.1"); }, "PAP-2.1: left behind, part 2 is deleted"},
      {"deleted part's amounts left", [&] { add("PAC-2.1"); }, "PAC-2.1: left behind, part 2 is deleted"},
      {"part file cut in a record", [&] { append("PAP-1", "1234567"); }, "PAP-1: 697 bytes, not whole 30-byte records"},
      {"reserved count of no kind", [&] { put("PAP-1", 2, std::string("\x1e\x00", 2)); },
       "PAP-1: 30 categories reserved, not 0, 20, 40 or 80"},
      {"more used than reserved", [&] { put("PAP-1", 0, std::string("\x15\x00", 2)); },
       "PAP-1: 21 categories used of 20 reserved"},
      {"negative used count", [&] { put("PAP-1", 0, "\xff\xff"); }, "PAP-1: -1 categories used of 20 reserved"},
      {"part file short of its names", [&] { cut("PAP-4", 25 * 30); },
       "PAP-4: 25 records, fewer than the 30 of its header, titles and category names"},
      {"study entry neither Y nor D", [&] { put("PAP-1", 20 * 30, "X"); },
       "PAP-1: study entry 1 has status 'X', not Y or D"},
      {"study in use without its file", [&] { fs::remove(file("PAP-1.2")); }, "PAP-1.2: missing, study 2 is in use"},
      {"study file without its comments", [&] { cut("PAP-4.3", 30); },
       "PAP-4.3: 30 bytes, shorter than its two comment records"},
      {"study file cut in a record", [&] { append("PAP-1.2", "12345"); },
       "PAP-1.2: 155 bytes, not whole 30-byte records"},
      {"deleted study's file left", [&] { add("PAP-1.3"); }, "PAP-1.3: left behind, study 3 is deleted"},
      {"deleted study's amounts left", [&] { add("PAC-4.1"); }, "PAC-4.1: left behind, study 1 is deleted"},
      {"amounts short of a sample", [&] { cut("PAC-1.1", 11 * 120); },
       "PAC-1.1: 1320 bytes, 12 samples of 20 categories need 1440"},
      {"amounts cut in a record", [&] { append("PAC-1.2", "1"); },
       "PAC-1.2: 361 bytes, 3 samples of 20 categories need 360"},
      {"amounts of samples missing", [&] { fs::remove(file("PAC-4.2")); },
       "PAC-4.2: missing, 30 samples of 40 categories need 7200"},
      {"amounts for a part without categories", [&] { add("PAC-3.1"); },
       "PAC-3.1: there, but the part reserves no categories"},
      {"study beyond the study directory", [&] { add("PAP-1.7"); },
       "PAP-1.7: left behind, not in the study directory of part 1"},
      {"part beyond the part directory", [&] { add("PAP-5"); }, "PAP-5: left behind, PA-LIB has no entry 5"},
      {"journal of a save left", [&] { writeBytes(file(".qc-undo"), "x"); },
       ".qc-undo: not a file of the chart program"},
      {"temporary file left", [&] { add("PAP-1.tmp"); }, "PAP-1.tmp: not a file of the chart program"},
      {"directory in the data directory", [&] { fs::create_directory(file("OLD")); }, "OLD: not a plain file"},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    freshDataDirectory(data);
    d.damage();
    EXPECT_THAT(defchartDataViolations(data), Contains(d.told));
  }
}

// ---- Random keys through the whole program ----

// Keys that move through the program: the option menu's function keys and
// what its screens take (numbers, dates, texts, Y and N, paging, field
// moves), and a few whole selections so that the runs get deep enough.
std::vector<KeyChoice> chartKeys() {
  std::vector<KeyChoice> a;
  for (char d = '0'; d <= '9'; ++d) a.push_back(keyChoice(3, std::string(1, d)));
  // F6 deletes a part: rarer, so that the parts last.
  for (int f = 1; f <= 10; ++f) a.push_back(keyChoice(f == 6 ? 2 : 5, "{F" + std::to_string(f) + "}"));
  a.push_back(keyChoice(24, "{ENTER}"));
  a.push_back(keyChoice(5, "{ESC}"));
  for (const char* k : {"{PGUP}", "{PGDN}", "{UP}", "{DOWN}", "{CTRL+LEFT}", "{CTRL+RIGHT}"})
    a.push_back(keyChoice(4, k));
  for (const char* k : {"{LEFT}", "{RIGHT}", "{HOME}", "{END}", "{INS}", "{DEL}", "{BS}", "{TAB}"})
    a.push_back(keyChoice(1, k));
  a.push_back(keyChoice(6, "Y"));
  a.push_back(keyChoice(4, "N"));
  a.push_back(keyChoice(3, " "));
  a.push_back(keyChoice(3, "P"));  // prints a chart
  for (const char* k : {"A", "B", "C", "D", "X", "-", "."}) a.push_back(keyChoice(1, k));
  // A report chosen and drawn: the P-chart or Pareto analysis selection,
  // then the sample range or WITH/WITHOUT.
  a.push_back(keyChoice(4, "{F8}{F1}"));
  a.push_back(keyChoice(3, "{F8}{F2}"));
  a.push_back(keyChoice(2, "{F8}{F3}"));
  a.push_back(keyChoice(1, "{F8}{F4}"));
  a.push_back({3, [](std::mt19937& g) {
                 const char* bases[] = {"A", "1", "2", "3", "7", "B1{ENTER}2{ENTER}0"};
                 return std::string(bases[g() % 6]) + "{ENTER}" + std::to_string(1 + g() % 4) + "{ENTER}{F5}";
               }});
  // A part chosen from the part list (to retrieve; rarely to delete).
  a.push_back({5, [](std::mt19937& g) { return "{F4}" + std::to_string(g() % 6) + "{ENTER}"; }});
  a.push_back({1, [](std::mt19937& g) { return "{F6}" + std::to_string(g() % 6) + "{ENTER}"; }});
  // A number: a size, a count, an amount, a sample or study number.
  a.push_back({8, [](std::mt19937& g) { return std::to_string(g() % (g() % 2 ? 12 : 300)) + "{ENTER}"; }});
  // A date.
  a.push_back({3, [](std::mt19937& g) { return twoDigit(g() % 13) + "-" + twoDigit(g() % 32) + "-2026"; }});
  // A reserved count, a part number or description.
  a.push_back({2, [](std::mt19937& g) {
                 const char* counts[] = {"0", "20", "40", "80", "30"};
                 return std::string(counts[g() % 5]) + "{ENTER}";
               }});
  a.push_back({2, [](std::mt19937& g) { return "PART " + std::to_string(g() % 50) + "{ENTER}"; }});
  // Keys typed ahead together.
  a.push_back({2, [](std::mt19937& g) {
                 const char* keys[] = {"1", "2", "{ENTER}", "{F5}", "{ESC}", "{F3}", "{PGDN}", "Y", "{F1}"};
                 std::string s = "[[";
                 for (auto n = 2 + g() % 3; n > 0; --n) s += keys[g() % 9];
                 return s + "]]";
               }});
  return a;
}

class DefchartRandomKeys : public DefchartTest {
 protected:
  void SetUp() override {
    DefchartTest::SetUp();
    installProgram("PKGMENU");
  }

  // Steps of the file services that fail: one in `faultEvery` on average
  // (none when 0), with a full disk, a device error or a write-protected
  // disk, drawn from `faults`.
  int faultEvery = 0;
  std::mt19937 faults;

  // One start of the program, as from the shell: nothing in memory.
  rt::RunOutcome startOnce(const std::shared_ptr<rt::HeadlessState>& keys) {
    rt::Runtime r;
    r.programDirectory = bin.string();
    r.fixedDate = "12-22-2026";
    r.printer.setting = {};
    if (faultEvery > 0)
      r.faults.before = [this](long) {
        const int errors[] = {ENOSPC, EIO, EACCES};
        return faults() % static_cast<unsigned>(faultEvery) == 0 ? errors[faults() % 3] : 0;
      };
    Defchart s(r);
    rt::useHeadlessConsole(r, keys);
    return rt::runHeadless(r, [&] { startProgram(s); });
  }

  std::string checkAfterStart(const rt::RunOutcome& out) {
    std::string fault;
    if (out.handedOver && out.handedOverTo != "PKGMENU") fault = "handed over to " + out.handedOverTo + "; ";
    std::vector<std::string> v = defchartDataViolations(data);
    if (!v.empty()) fault += "data files:" + joined(v);
    return fault;
  }

  // The keys through as many starts as they last, from the fresh data
  // directory (every third seed from the demo data instead); odd seeds on
  // the 640 by 200 chart screen, even ones on the 720 by 348 one.
  std::string runKeys(const rt::KeyScript& keys, unsigned seed) {
    if (seed % 3 == 0) {
      fs::remove_all(data);
      fs::copy(fs::path(QC_SOURCE_DIR) / "demo" / "DATA", data);
    } else {
      freshDataDirectory(data);
    }
    writeText("SP.DAT", data.string() + "/\r\n" + (seed % 2 ? "C" : "H") + "\r\nX\r\nACME QUALITY REPORT\r\n");
    faults.seed(seed);
    return qc::testing::runProgramStarts(
        keys, [&](const auto& k) { return startOnce(k); }, [&](const auto& out) { return checkAfterStart(out); });
  }
  TrialResult inChild(const rt::KeyScript& keys, unsigned seed) {
    return qc::testing::runInChild([&] { return runKeys(keys, seed); }, 60, (work / "child-stderr.txt").string());
  }

  void runSeeds(unsigned count) {
    freshDataDirectory(data);
    ASSERT_THAT(defchartDataViolations(data), IsEmpty());
    const std::vector<KeyChoice> alphabet = chartKeys();
    bool cutDown = false;
    for (unsigned seed : qc::testing::seedsToRun(count)) {
      const rt::KeyScript keys = qc::testing::randomKeys(alphabet, seed, 3000);
      const TrialResult r = inChild(keys, seed);
      if (r.kind == TrialResult::passed) continue;
      ADD_FAILURE() << "seed " << seed << ": "
                    << qc::testing::failureReport(r, keys, cutDown,
                                                  [&](const rt::KeyScript& s) { return inChild(s, seed); });
    }
  }
};

TEST_F(DefchartRandomKeys, SeededRunsNeitherCrashNorHangAndLeaveSoundDataFiles) { runSeeds(24); }

// The disk fails now and then under the same keys (F10 tries again, Esc
// gives up, a full disk starts the program over): the files stay sound.
TEST_F(DefchartRandomKeys, SeededRunsOnAFailingDiskLeaveSoundDataFiles) {
  faultEvery = 15;
  runSeeds(12);
}

}  // namespace
}  // namespace defchart::testing
