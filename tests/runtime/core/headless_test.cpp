/*
 * Drives programs from a script of keys in place of a keyboard and checks what they see and how
 * they end. parseKeyScript turns the text into steps, and useHeadlessConsole feeds them to inkey,
 * pause and waitForKey, a step arriving only once the program waits. runHeadless turns the
 * exceptions that stop a program into an outcome. The error tests follow raiseError and attempt
 * through the handler.
 */
#include "runtime/headless.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "runtime/keys.h"
#include "runtime/runtime.h"

namespace {

TEST(KeyScript, ParsesNamesPlainCharactersAndGroups) {
  // A [[ ]] group is one step whose keys arrive together, so the seven steps are F1, a, b, ENTER,
  // the group of two keys, ESC and the brace.
  rt::KeyScript s = rt::parseKeyScript("{F1}ab{ENTER}[[x{CTRL+RIGHT}]]{ESC}{LBRACE}");
  ASSERT_EQ(s.size(), 7u);
  EXPECT_EQ(s[0], std::vector<rt::Key>{rt::keys::f1});
  EXPECT_EQ(s[1], std::vector<rt::Key>{"a"});
  EXPECT_EQ(s[3], std::vector<rt::Key>{rt::keys::enter});
  EXPECT_EQ(s[4], (std::vector<rt::Key>{"x", rt::keys::ctrlRight}));
  EXPECT_EQ(s[5], std::vector<rt::Key>{rt::keys::esc});
  EXPECT_EQ(s[6], std::vector<rt::Key>{"{"});
  EXPECT_THROW(rt::parseKeyScript("{F11}"), std::invalid_argument);
  EXPECT_THROW(rt::parseKeyScript("[[ab"), std::invalid_argument);
  EXPECT_EQ(rt::keyName(rt::keys::ctrlLeft), "{CTRL+LEFT}");
}

TEST(HeadlessConsole, AKeyArrivesOnlyWhenTheProgramWaits) {
  rt::Runtime rt;
  rt::useHeadlessConsole(rt, "ab[[cd]]");
  EXPECT_EQ(rt::inkey(rt), "");  // nothing typed yet
  EXPECT_EQ(rt::waitForKey(rt), "a");
  EXPECT_EQ(rt::inkey(rt), "");     // "b" comes after a wait
  EXPECT_FALSE(rt::pause(rt, 30));  // one short pause: still nothing
  EXPECT_TRUE(rt::pause(rt, 30));   // a second one: the next key has come
  EXPECT_EQ(rt::inkey(rt), "b");
  EXPECT_EQ(rt::waitForKey(rt), "c");
  EXPECT_EQ(rt::inkey(rt), "d");  // typed ahead with "c"
  EXPECT_THROW(rt::waitForKey(rt), rt::ScriptEnded);
}

TEST(HeadlessConsole, RunReportsHowTheProgramEnded) {
  rt::Runtime rt;
  rt::useHeadlessConsole(rt, "x");
  // The second wait finds the script used up, and runHeadless reports this as scriptEnded.
  auto used = rt::runHeadless(rt, [&] {
    rt::waitForKey(rt);
    rt::waitForKey(rt);
  });
  EXPECT_TRUE(used.scriptEnded);

  auto ended = rt::runHeadless(rt, [] { throw rt::EndProgram{3}; });
  EXPECT_TRUE(ended.ended);
  EXPECT_EQ(ended.endStatus, 3);
}

TEST(Errors, TheHandlerDecidesBetweenRetryAndResume) {
  rt::Runtime rt;
  std::vector<std::pair<int, int>> seen;
  rt::installErrorHandler(rt, [&](rt::Runtime&, int number, int location) {
    seen.emplace_back(number, location);
    // The number is stored before the size is tested: the first call sees 1 and retries, the
    // second sees 2 and resumes, so attempt runs its operation twice and returns false.
    return seen.size() < 2 ? rt::ErrorAction::Retry : rt::ErrorAction::Resume;
  });
  rt.location = 42;
  int calls = 0;
  bool done = rt::attempt(rt, [&] {
    ++calls;
    return rt::err::diskNotReady;
  });
  EXPECT_FALSE(done);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{71, 42}, {71, 42}}));
}

TEST(Errors, WithoutAHandlerAnErrorEndsTheProgram) {
  rt::Runtime rt;
  EXPECT_THROW(rt::raiseError(rt, 57), rt::EndProgram);
}

TEST(Date, TodayIsMonthDayYear) {
  rt::Runtime rt;
  std::string d = rt::today(rt);
  ASSERT_EQ(d.size(), 10u);
  EXPECT_EQ(d[2], '-');
  EXPECT_EQ(d[5], '-');
  rt.fixedDate = "01-02-2027";
  EXPECT_EQ(rt::today(rt), "01-02-2027");
}

}  // namespace
