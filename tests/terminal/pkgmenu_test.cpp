/*
 * Runs the package menu without a terminal, on scripted keys, and checks what it draws, which
 * program it hands over to and how it ends. Each test installs a headless console with its keys
 * before running the menu, then reads the returned outcome and the screen left in `rt`. When the
 * script runs out while the menu still wants a key, the run stops there, so the screen shows what
 * the user would be looking at.
 */
#include "standins/pkgmenu/pkgmenu.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/cp437.h"
#include "runtime/headless.h"

namespace {

namespace fs = std::filesystem;

void makeProgram(const fs::path& p) {
  std::ofstream(p) << "#!/bin/sh\n";
  fs::permissions(p, fs::perms::owner_all);
}

// A program directory of its own and a PATH that finds nothing.
class Pkgmenu : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // directories.
    dir = fs::temp_directory_path() / ("pkgmenu-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir / "bin");
    const char* path = std::getenv("PATH");
    // The value is copied because the pointer from getenv may no longer be valid once setenv has
    // changed PATH.
    savedPath = path ? path : "";
    ::setenv("PATH", (dir / "bin").c_str(), 1);
    rt.programDirectory = dir.string();
  }
  void TearDown() override {
    ::setenv("PATH", savedPath.c_str(), 1);
    fs::remove_all(dir);
  }

  fs::path dir;
  std::string savedPath;
  rt::Runtime rt;
};

TEST_F(Pkgmenu, DrawsTheFramedMenuInTheScreenColours) {
  rt::useHeadlessConsole(rt, "");
  // With no keys in the script, the menu draws itself and stops at its first wait.
  auto out = rt::runHeadless(rt, [&] { pkgmenu::runMenu(rt); });
  EXPECT_TRUE(out.scriptEnded);
  const rt::Screen& s = rt.screen;
  EXPECT_EQ(
      rt::utf8FromCp437(s.text(1)), "╔" + [] {
        std::string l;
        for (int i = 0; i < 78; ++i) l += "═";
        return l;
      }() + "╗");
  EXPECT_EQ(rt::utf8FromCp437(s.text(3, 1, 1)), "╠");
  EXPECT_EQ(rt::utf8FromCp437(s.text(24, 80, 1)), "╝");
  EXPECT_EQ(rt::utf8FromCp437(s.text(12, 1, 1)), "║");
  EXPECT_EQ(s.text(9, 9, 50), "<F1> Attribute Charts/Pareto Analysis  (defchart) ");
  EXPECT_EQ(s.text(11, 9, 36), "<F2> Design of Experiments  (anova) ");
  EXPECT_EQ(s.text(23, 2, 10), "<Esc>  Exi");
  // Text 15 on 9, frame and row 25 10 on 0, titles 15 on 0.
  EXPECT_EQ(s.at(9, 9), (rt::Cell{'<', 15, 9}));
  EXPECT_EQ(s.at(12, 40), (rt::Cell{' ', 15, 9}));
  // 201 is the code page 437 number of the corner ╔; the colours after it are foreground, then
  // background.
  EXPECT_EQ(s.at(1, 1), (rt::Cell{201, 10, 0}));
  EXPECT_EQ(s.at(25, 40), (rt::Cell{' ', 10, 0}));
  EXPECT_EQ(s.at(2, 9), (rt::Cell{'Q', 15, 0}));
}

TEST_F(Pkgmenu, AFunctionKeyStartsItsProgramFromTheProgramDirectory) {
  makeProgram(dir / "defchart");
  // This one is put only in the PATH directory, so finding it shows that the search goes beyond
  // the program directory.
  makeProgram(dir / "bin" / "anova");
  for (auto [keys, name, path] :
       {std::tuple{"x{F1}", "defchart", dir / "defchart"}, std::tuple{"{F2}", "anova", dir / "bin" / "anova"}}) {
    rt::useHeadlessConsole(rt, keys);
    auto out = rt::runHeadless(rt, [&] { pkgmenu::runMenu(rt); });
    EXPECT_TRUE(out.handedOver) << name;
    EXPECT_EQ(out.handedOverTo, name);
    EXPECT_EQ(out.handedOverPath, path.string());
  }
}

TEST_F(Pkgmenu, EscEndsTheMenu) {
  // Esc must end the menu by itself, before the script runs out; F3 before it must start nothing.
  rt::useHeadlessConsole(rt, "{F3}{ESC}");
  auto out = rt::runHeadless(rt, [&] { pkgmenu::runMenu(rt); });
  EXPECT_FALSE(out.scriptEnded);
  EXPECT_FALSE(out.handedOver);
}

TEST_F(Pkgmenu, AMissingProgramIsReportedOnRow25) {
  // Esc goes back to the menu; the next Esc ends it.
  rt::useHeadlessConsole(rt, "{F1}");
  auto shown = rt::runHeadless(rt, [&] { pkgmenu::runMenu(rt); });
  EXPECT_TRUE(shown.scriptEnded);
  EXPECT_EQ(rt.screen.text(25, 2, 21), "Program Not Available");
  EXPECT_EQ(rt.screen.at(25, 2), (rt::Cell{'P', 10, 0}));

  // The a must not dismiss the message. Esc does, and the menu then waits for another key, which
  // is why the script is what ends here.
  rt::useHeadlessConsole(rt, "{F1}a{ESC}");
  auto back = rt::runHeadless(rt, [&] { pkgmenu::runMenu(rt); });
  EXPECT_TRUE(back.scriptEnded);
  EXPECT_EQ(rt.screen.text(25), std::string(80, ' '));  // the menu again, waiting
  EXPECT_EQ(rt.screen.text(9, 9, 4), "<F1>");
}

TEST_F(Pkgmenu, F10TriesAgainOnceTheProgramIsThere) {
  auto state = rt::useHeadlessConsole(rt, "{F1}{F10}{F10}");
  // The program appears while the message is up, after the first F10.
  auto take = rt.console.takeKey;
  int f10s = 0;
  // The wrapper creates the program after the second F10 is taken but before the menu acts on it.
  // The first F10 therefore searches in vain and must leave the message up, and the second finds
  // the program.
  rt.console.takeKey = [&](rt::Runtime& r) {
    rt::Key k = take(r);
    if (k == rt::keys::f10 && ++f10s == 2) makeProgram(dir / "defchart");
    return k;
  };
  auto out = rt::runHeadless(rt, [&] { pkgmenu::runMenu(rt); });
  EXPECT_TRUE(out.handedOver);
  EXPECT_EQ(out.handedOverTo, "defchart");
  EXPECT_EQ(f10s, 2);
}

}  // namespace
