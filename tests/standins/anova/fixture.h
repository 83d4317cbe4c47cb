// The experiment program in a temporary working directory, with a program
// directory of its own and a PATH that finds nothing.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "runtime/headless.h"
#include "runtime/runtime.h"

namespace anova::testing {

// A small experiment that passes every check: two factors (2 and 3
// levels), six trials (each pair of levels once) with two replications each.
inline const std::string smallExperiment =
    "EXPERIMENT ID: T-1\n"
    "DESIGN TYPE: 1\n"
    "REPLICATIONS: 2\n"
    "FACTOR: A | 2 | LOW | HIGH\n"
    "FACTOR: B | 3 | X | Y | Z\n"
    "TRIAL: 11 | 1.5 2.5\n"
    "TRIAL: 12 | 3 4\n"
    "TRIAL: 23 | 5.25 -6\n"
    "TRIAL: 21 | 7 8\n"
    "TRIAL: 13 | 9 10.5\n"
    "TRIAL: 22 | -1 0\n";

class AnovaTest : public ::testing::Test {
 protected:
  std::filesystem::path work;  // the current directory while the test runs
  std::filesystem::path bin;   // the program directory
  rt::Runtime rt;

  void SetUp() override {
    char tmpl[] = "/tmp/anova-test-XXXXXX";
    work = mkdtemp(tmpl);
    bin = work / "bin";
    std::filesystem::create_directories(bin);
    std::filesystem::current_path(work);
    const char* path = std::getenv("PATH");
    savedPath = path ? path : "";
    ::setenv("PATH", (work / "nowhere").c_str(), 1);
    rt.programDirectory = bin.string();
  }
  void TearDown() override {
    ::setenv("PATH", savedPath.c_str(), 1);
    std::filesystem::current_path("/");
    std::error_code ec;
    std::filesystem::remove_all(work, ec);
  }

  void writeText(const std::filesystem::path& name, const std::string& bytes) {
    std::ofstream(work / name, std::ios::binary) << bytes;
  }
  std::string readBytes(const std::filesystem::path& name) const {
    std::ifstream in(work / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // An executable stand-in for another program of the package.
  void installProgram(const std::string& name) {
    auto p = bin / name;
    std::ofstream(p) << "#!/bin/sh\n";
    std::filesystem::permissions(p, std::filesystem::perms::owner_all);
  }
  rt::RunOutcome run(std::string_view script, const std::function<void()>& body) {
    rt::useHeadlessConsole(rt, script);
    return rt::runHeadless(rt, body);
  }
  // The whole screen as text, one row per line.
  std::string screenText() const {
    std::string all;
    for (int r = 1; r <= rt::Screen::rows; ++r) all += rt.screen.text(r) + "\n";
    return all;
  }
  bool shows(const std::string& text) const { return screenText().find(text) != std::string::npos; }

 private:
  std::string savedPath;
};

}  // namespace anova::testing
