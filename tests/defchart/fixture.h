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

namespace defchart::testing {

// A key script typed n times over.
inline std::string repeat(const std::string& keys, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += keys;
  return s;
}

class DefchartTest : public ::testing::Test {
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
    rt.printer.destination.clear();  // printed output stays in memory, whatever QC_PRINTER says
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
  rt::RunOutcome run(std::string_view script, const std::function<void()>& body) {
    scriptState = rt::useHeadlessConsole(rt, script);
    applyKeyHooks();
    return rt::runHeadless(rt, body);
  }

  // The key script of the last run.
  std::shared_ptr<rt::HeadlessState> scriptState;
  // Keys of the last run's script that the program never took.
  std::size_t keysLeft() const {
    if (!scriptState) return 0;
    std::size_t n = scriptState->waiting.size();
    for (std::size_t g = scriptState->nextGroup; g < scriptState->script.size(); ++g) n += scriptState->script[g].size();
    return n;
  }

  // Runs `action` just before the program takes the `occurrence`-th `key`
  // of the next run (the screen then shows what the user saw on pressing
  // it): to put a file in place, to make a directory writable, or to look at
  // a message that the key takes away. Hooks hold for the next run only.
  void whenKeyTaken(const rt::Key& key, std::function<void()> action, int occurrence = 1) {
    keyHooks.push_back({key, occurrence, std::move(action)});
  }

 private:
  struct KeyHook {
    rt::Key key;
    int occurrence;
    std::function<void()> action;
  };
  std::vector<KeyHook> keyHooks;

  void applyKeyHooks() {
    if (keyHooks.empty()) return;
    auto hooks = std::make_shared<std::vector<KeyHook>>(std::move(keyHooks));
    keyHooks.clear();
    auto seen = std::make_shared<std::vector<int>>(hooks->size(), 0);
    auto take = rt.console.takeKey;
    auto state = scriptState;
    rt.console.takeKey = [hooks, seen, take, state](rt::Runtime& r) {
      if (!state->waiting.empty()) {
        const rt::Key next = state->waiting.front();
        for (std::size_t i = 0; i < hooks->size(); ++i) {
          KeyHook& h = (*hooks)[i];
          if (h.key == next && ++(*seen)[i] == h.occurrence) h.action();
        }
      }
      return take(r);
    };
  }

 protected:

  // Screen text of row r from column c (width cells, to the end by default), as UTF-8.
  std::string row(int r, int c = 1, int width = -1) const { return rt::utf8FromCp437(rt.screen.text(r, c, width)); }
  const rt::Cell& cell(int r, int c) const { return rt.screen.at(r, c); }
  // Code page 437 bytes of a UTF-8 literal.
  static std::string cp(std::string_view utf8) { return rt::cp437FromUtf8(utf8); }
};

}  // namespace defchart::testing
