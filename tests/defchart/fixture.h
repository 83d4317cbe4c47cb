// A chart program in a temporary working directory, driven by key scripts.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "defchart/state.h"
#include "runtime/cp437.h"
#include "runtime/headless.h"
#include "runtime/runtime.h"
#include "support/key_script_runner.h"

namespace defchart::testing {

// A key script typed n times over.
inline std::string repeat(const std::string& keys, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += keys;
  return s;
}

class DefchartTest : public ::testing::Test, public qc::testing::KeyScriptRunner {
 protected:
  std::filesystem::path work;  // the current directory while the test runs
  std::filesystem::path data;  // work/DATA, the data path of SP.DAT
  std::filesystem::path bin;   // where PKGMENU is looked for
  rt::Runtime rt;
  Defchart st{rt};

  void SetUp() override {
    char tmpl[] = "/tmp/defchart-test-XXXXXX";
    work = mkdtemp(tmpl);
    data = work / "DATA";
    bin = work / "bin";
    std::filesystem::create_directories(data);
    std::filesystem::create_directories(bin);
    std::filesystem::current_path(work);
    rt.programDirectory = bin.string();
    rt.fixedDate = "12-22-2026";
    rt.printer.setting = {};  // printed output stays in memory, whatever QC_PRINTER says
    writeText("SP.DAT", data.string() + "/\r\nC\r\nX\r\nACME QUALITY REPORT\r\n");
  }
  void TearDown() override {
    std::filesystem::current_path("/");
    std::error_code ec;
    std::filesystem::permissions(data, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(work, ec);
  }

  // A file of the working directory, written byte for byte.
  void writeText(const std::filesystem::path& name, const std::string& bytes) {
    std::ofstream(work / name, std::ios::binary) << bytes;
  }
  static std::string readBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::string dataFile(const std::string& name) const { return readBytes(data / name); }
  bool dataFileExists(const std::string& name) const { return std::filesystem::exists(data / name); }
  // An executable stand-in for another program of the package.
  void installProgram(const std::string& name) {
    auto p = bin / name;
    std::ofstream(p) << "#!/bin/sh\n";
    std::filesystem::permissions(p, std::filesystem::perms::owner_all);
  }

  // Runs body with the key script; the script's end ends the run.
  rt::RunOutcome run(std::string_view script, const std::function<void()>& body) { return runScript(rt, script, body); }

 protected:
  // Screen text of row r from column c (width cells, to the end by default), as UTF-8.
  std::string row(int r, int c = 1, int width = -1) const { return rt::utf8FromCp437(rt.screen.text(r, c, width)); }
  const rt::Cell& cell(int r, int c) const { return rt.screen.at(r, c); }
  // Code page 437 bytes of a UTF-8 literal.
  static std::string cp(std::string_view utf8) { return rt::cp437FromUtf8(utf8); }
};

}  // namespace defchart::testing
