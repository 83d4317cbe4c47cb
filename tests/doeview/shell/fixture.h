// The experiment report program in a temporary working directory with
// EXPT.CNF and the handed-over EXPT.BLK, driven by key scripts.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "doeview/block/experiment_block.h"
#include "doeview/state.h"
#include "runtime/cp437.h"
#include "runtime/headless.h"
#include "runtime/runtime.h"
#include "support/key_script_runner.h"

namespace doeview::testing {

// Other programs are looked for only in the test's bin directory.
class ScopedPath {
 public:
  explicit ScopedPath(const std::filesystem::path& dir) {
    const char* p = std::getenv("PATH");
    saved_ = p ? p : "";
    ::setenv("PATH", dir.c_str(), 1);
  }
  ~ScopedPath() { ::setenv("PATH", saved_.c_str(), 1); }
  ScopedPath(const ScopedPath&) = delete;
  ScopedPath& operator=(const ScopedPath&) = delete;

 private:
  std::string saved_;
};

// Two two-level factors in four trials (a full layout), `replications`
// responses per trial; reserved slots and return fields hold marks that
// must travel unchanged or be replaced.
inline ExperimentBlock smallExperiment(int replications = 2) {
  ExperimentBlock b;
  b.factorCount = 2;
  b.reserved1 = {0x11, 0x22, 0x33, 0x44};
  b.designType = 2;
  b.factorText(1, 1) = "2";
  b.factorText(2, 1) = "TEMPERATURE";
  b.factorText(3, 1) = "LOW";
  b.factorText(4, 1) = "HIGH";
  b.factorText(1, 2) = "2";
  b.factorText(2, 2) = "PRESSURE";
  b.factorText(3, 2) = "1 BAR";
  b.factorText(4, 2) = "2 BAR";
  b.trialCount = 4;
  b.layoutRecalc = 0;
  b.trialLayout[1] = "11";
  b.trialLayout[2] = "12";
  b.trialLayout[3] = "21";
  b.trialLayout[4] = "22";
  b.replicationCount = static_cast<float>(replications);
  b.responseRecalc = 0;
  const char* values[4][4] = {
      {"10.5", "11", "10", "12.25"}, {"14", "15.5", "13", "16"}, {"9", "8.5", "10", "7"}, {"20", "21", "18.5", "22"}};
  for (int t = 1; t <= 4; ++t)
    for (int r = 1; r <= replications; ++r) b.response(t, r) = values[t - 1][r - 1];
  b.reserved2 = {0xA5, 0x5A, 0xFF, 0x01};
  b.header(headerText::experimentId) = "EXP-7";
  b.header(headerText::response) = "YIELD";
  b.header(headerText::units) = "GRAMS";
  b.reportVisited = 5;
  b.reserved3 = {0xDE, 0xAD, 0xBE, 0xEF};
  b.charWidth = 9;
  b.charHeight = 14;
  return b;
}

// Little-endian bytes of a single-precision real and a 16-bit integer.
inline std::string realBytes(float f) {
  auto v = std::bit_cast<std::uint32_t>(f);
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}
inline std::string int16Bytes(int v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }

class DoeviewTest : public ::testing::Test, public qc::testing::KeyScriptRunner {
 protected:
  std::filesystem::path work;  // the current directory while the test runs
  std::filesystem::path bin;   // the program directory, where anova is looked for
  rt::Runtime rt;
  Doeview st{rt};
  ScopedPath pathOnlyBin{"/nonexistent-qc-bin"};

  void SetUp() override {
    char tmpl[] = "/tmp/doeview-test-XXXXXX";
    work = mkdtemp(tmpl);
    bin = work / "bin";
    std::filesystem::create_directories(bin);
    std::filesystem::current_path(work);
    rt.programDirectory = bin.string();
    rt.fixedDate = "12-22-2026";
    rt.printer.setting = {};
    writeText("EXPT.CNF", "ACME EXPERIMENT REPORT\r\nH\r\n");
  }
  void TearDown() override {
    std::filesystem::current_path("/");
    std::error_code ec;
    std::filesystem::permissions(work, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(work, ec);
  }

  void writeText(const std::filesystem::path& name, const std::string& bytes) {
    std::ofstream(work / name, std::ios::binary) << bytes;
  }
  static std::string readBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // EXPT.BLK as the experiment program leaves it; returns the bytes.
  std::string writeBlock(const ExperimentBlock& b, const std::string& trailer = "") {
    std::string bytes = encodeBlock(b) + trailer;
    writeText(blockFileName, bytes);
    return bytes;
  }
  std::string blockFile() const { return readBytes(work / blockFileName); }

  // An executable stand-in for another program of the package.
  void installProgram(const std::string& name) {
    auto p = bin / name;
    std::ofstream(p) << "#!/bin/sh\n";
    std::filesystem::permissions(p, std::filesystem::perms::owner_all);
  }
  // An F-TABLE of `records` records, value n of record r being r + n / 100.
  static std::string fTableBytes(int records) {
    std::string bytes;
    for (int r = 1; r <= records; ++r)
      for (int n = 1; n <= 16; ++n) bytes += realBytes(static_cast<float>(r) + static_cast<float>(n) / 100.0f);
    return bytes;
  }

  rt::RunOutcome run(std::string_view script, const std::function<void()>& body) { return runScript(rt, script, body); }

  std::string row(int r, int c = 1, int width = -1) const { return rt::utf8FromCp437(rt.screen.text(r, c, width)); }
  std::string trimmedRow(int r) const {
    std::string s = row(r);
    auto end = s.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : s.substr(0, end + 1);
  }
  // Every row of the screen, joined by line ends (to look for a message).
  std::string screenText() const {
    std::string s;
    for (int r = 1; r <= 25; ++r) s += trimmedRow(r) + "\n";
    return s;
  }
};

}  // namespace doeview::testing
