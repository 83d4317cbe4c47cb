// The end of a program's life: the print job it leaves open, the exit status,
// and the order in which the console is given back and the user told.
// Printouts go to a PDF folder that the tests take away to make the last job
// fail.
#include "runtime/program_life.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/files/support.h"
#include "runtime/headless.h"
#include "runtime/printer.h"
#include "runtime/runtime.h"

namespace {

using namespace qc::testing;
namespace fs = std::filesystem;

const std::string undelivered = "the last printout could not be delivered (printer error 25)";

struct ProgramLifeTest : ::testing::Test {
  TempDir tmp;
  fs::path folder = tmp.path() / "prints";
  rt::Runtime rt;
  ErrorLog log;

  ProgramLifeTest() {
    fs::create_directory(folder);
    rt.printer.setting = {rt::PrinterKind::Pdf, folder.string()};
    recordErrors(rt, log);
    rt::useHeadlessConsole(rt, "");
  }

  // Prints a line after the last key wait, so that the job is still open at
  // the end; with `failing` the folder goes away first.
  void printLast(bool failing) {
    rt::lprintLine(rt, "THE LAST LINE");
    if (failing) fs::remove_all(folder);
  }
};

TEST_F(ProgramLifeTest, AHeadlessEndFinishesTheLastPrintJobAndALostOneEndsWithStatusOne) {
  struct Case {
    const char* name;
    bool failing;
    std::function<void()> end;
    int status;
  };
  const Case cases[] = {
      {"ends as the user chose, delivered", false, [] { throw rt::EndProgram{0}; }, 0},
      {"ends with 3, delivered", false, [] { throw rt::EndProgram{3}; }, 3},
      {"ends as the user chose", true, [] { throw rt::EndProgram{0}; }, 1},
      {"ends on a failure", true, [] { throw rt::EndProgram{1}; }, 1},
      {"ends on an error without a handler", true, [] { throw rt::EndProgram{2}; }, 2},
      {"hands over", true,
       [] {
         throw rt::ProgramHandedOver{"PKGMENU", "/bin/PKGMENU"};
       },
       1},
  };
  for (const Case& c : cases) {
    fs::create_directories(folder);
    rt.printer.printedFiles.clear();
    const rt::RunOutcome out = rt::runHeadless(rt, [&] {
      printLast(c.failing);
      c.end();
    });
    EXPECT_EQ(out.lastPrintoutUndelivered, c.failing) << c.name;
    EXPECT_EQ(out.lastPrintoutError, c.failing ? rt::err::deviceFault : 0) << c.name;
    EXPECT_EQ(out.exitStatus, c.status) << c.name;
    EXPECT_EQ(rt.printer.job, nullptr) << c.name;
    EXPECT_EQ(rt.printer.printedFiles.size(), c.failing ? 0u : 1u) << c.name;
    // The program's handler, which could no longer be shown, was not asked.
    EXPECT_TRUE(log.numbers.empty()) << c.name;
  }
  // ...and it is the one in place after the run.
  rt::raiseError(rt, rt::err::diskNotReady);
  EXPECT_EQ(log.numbers, std::vector<int>{rt::err::diskNotReady});
}

TEST_F(ProgramLifeTest, AHeadlessRunThatIsNoEndLeavesTheJobOpen) {
  // One screen of a program returns to a caller that goes on printing.
  const rt::RunOutcome returned = rt::runHeadless(rt, [&] { printLast(false); });
  EXPECT_EQ(returned.exitStatus, 0);
  EXPECT_NE(rt.printer.job, nullptr);
  EXPECT_TRUE(rt.printer.printedFiles.empty());
  rt::endPrintJob(rt);
  EXPECT_EQ(rt.printer.printedFiles.size(), 1u);

  // The script ends while the handler waits for a key: nothing is retried
  // behind the test's back.
  log.answer = [&](int, std::size_t) {
    rt::waitForKey(rt);
    return rt::ErrorAction::Retry;
  };
  const rt::RunOutcome stopped = rt::runHeadless(rt, [&] {
    printLast(true);
    rt::raiseError(rt, rt::err::deviceFault);
  });
  EXPECT_TRUE(stopped.scriptEnded);
  EXPECT_FALSE(stopped.lastPrintoutUndelivered);
  EXPECT_EQ(stopped.exitStatus, 0);
  EXPECT_NE(rt.printer.job, nullptr);
  EXPECT_EQ(log.numbers, std::vector<int>{rt::err::deviceFault});
}

// The terminal's way: the printer from QC_PRINTER, failures caught, and each
// message told only once the console is back.
struct TerminalLikeHost : ProgramLifeTest {
  std::vector<std::string> events;
  rt::ProgramHost host;
  std::string savedPrinter = std::getenv("QC_PRINTER") ? std::getenv("QC_PRINTER") : "";
  bool hadPrinter = std::getenv("QC_PRINTER") != nullptr;

  TerminalLikeHost() {
    host.printerFromEnvironment = true;
    host.returnEndsProgram = true;
    host.catchFailures = true;
    host.takeConsole = [this] { events.push_back("take"); };
    host.giveConsoleBack = [this] { events.push_back("back"); };
    host.tell = [this](const std::string& m) { events.push_back("tell " + m); };
    rt.printer.setting = {};
  }
  ~TerminalLikeHost() override {
    if (hadPrinter)
      ::setenv("QC_PRINTER", savedPrinter.c_str(), 1);
    else
      ::unsetenv("QC_PRINTER");
  }
};

TEST_F(TerminalLikeHost, MessagesFollowTheConsoleBackAndTheWorstEndDecidesTheStatus) {
  ::setenv("QC_PRINTER", ("pdf:" + folder.string()).c_str(), 1);
  const rt::ProgramLife failed = rt::runProgramLife(rt, host, [&] {
    printLast(true);
    throw std::runtime_error("something went wrong");
  });
  EXPECT_EQ(failed.end, rt::ProgramEnd::Failed);
  EXPECT_EQ(failed.failure, "something went wrong");
  EXPECT_EQ(failed.lastPrintoutError, rt::err::deviceFault);
  EXPECT_EQ(failed.exitStatus, 1);
  EXPECT_EQ(events,
            (std::vector<std::string>{"take", "back", "tell something went wrong", "back", "tell " + undelivered}));

  events.clear();
  fs::create_directories(folder);
  const rt::ProgramLife delivered = rt::runProgramLife(rt, host, [&] { printLast(false); });
  EXPECT_EQ(delivered.end, rt::ProgramEnd::Returned);
  EXPECT_EQ(delivered.exitStatus, 0);
  EXPECT_EQ(rt.printer.printedFiles.size(), 1u);
  EXPECT_EQ(events, (std::vector<std::string>{"take", "back"}));
}

TEST_F(TerminalLikeHost, APrinterSettingThatCannotBeUsedKeepsTheProgramFromStarting) {
  ::setenv("QC_PRINTER", "fax:42", 1);
  bool started = false;
  const rt::ProgramLife life = rt::runProgramLife(rt, host, [&] { started = true; });
  EXPECT_FALSE(started);
  EXPECT_EQ(life.end, rt::ProgramEnd::NotStarted);
  EXPECT_EQ(life.exitStatus, 1);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], "tell " + life.failure);
  EXPECT_FALSE(life.failure.empty());
  EXPECT_EQ(rt.printer.setting.kind, rt::PrinterKind::Memory);  // left as it was
}

}  // namespace
