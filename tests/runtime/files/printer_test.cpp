/*
 * Checks what the print calls send to the printer and what happens when the device fails. Text
 * goes through lprint and its relatives into rt.printer.bytes, which keeps the stream, while
 * rt.printer.column holds the next print position, counted from 1. With a raw setting the same
 * bytes are also appended to a file. Failures reach the handler set by recordErrors, whose answer
 * decides between trying again and going on. printScreen feeds the same stream, either with the
 * rows of a text screen or with a mark that names a picture file.
 */
#include "runtime/printer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>

#include "runtime/graphics.h"
#include "runtime/runtime.h"
#include "support.h"

namespace {

using qc::testing::ErrorLog;
using qc::testing::readBytes;
using qc::testing::TempDir;
using qc::testing::writeBytes;
using rt::ErrorAction;
namespace fs = std::filesystem;

// A printer with no destination, whatever the environment of the test says.
struct MemoryPrinter {
  rt::Runtime rt;
  // The setting is emptied after rt is built, so the printed text is kept in printer.bytes alone.
  MemoryPrinter() { rt.printer.setting = {}; }
};

TEST(Printer, CarriageReturnControlCharactersAndColumns) {
  MemoryPrinter m;
  rt::Runtime& rt = m.rt;
  rt::lprint(rt, "AB\rCD");  // CR ends the line
  EXPECT_EQ(rt.printer.column, 3);
  // CD after the line end leaves column 3, so reaching column 10 takes seven blanks; X then leaves
  // column 11.
  rt::lprintTab(rt, 10);
  rt::lprint(rt, "X");
  rt::lprintTab(rt, 5);        // behind the column: a new line first
  rt::lprint(rt, "\x12\x0c");  // pass through without taking a column
  EXPECT_EQ(rt.printer.column, 5);
  rt::lprintTab(rt, 5);  // already there
  rt::lprintSpaces(rt, 2);
  // A negative count acts as zero: only the two blanks of the call before stand in front of the E.
  rt::lprintSpaces(rt, -1);
  // The CR in the text ends the line and lprintLine ends another. The two calls after it add one
  // line end each, which makes four after the E.
  rt::lprintLine(rt, "E\r");
  rt::lprintLine(rt);
  rt::lprint(rt, "\r");
  EXPECT_EQ(rt.printer.bytes, "AB\r\nCD       X\r\n    \x12\x0c  E\r\n\r\n\r\n\r\n");
  EXPECT_EQ(rt.printer.column, 1);
}

TEST(Printer, NumbersAndTemplatesAsOnTheScreen) {
  MemoryPrinter m;
  rt::lprintNumber(m.rt, 5);
  rt::lprintNumber(m.rt, -2.5);
  // The template is a three-digit field, two blanks, a string field four wide counting both
  // backslashes, and a literal bar, so ABCDEFG is cut to ABCD. Its 10 characters follow 3 for the
  // 5 and 5 for -2.5: 18 in all, hence column 19.
  rt::lprintUsing(m.rt, "###  \\  \\|", {7, "ABCDEFG"});
  EXPECT_EQ(m.rt.printer.bytes, " 5 -2.5   7  ABCD|");
  EXPECT_EQ(m.rt.printer.column, 19);
}

TEST(Printer, RawDestinationGetsTheSameBytesAppended) {
  TempDir tmp;
  const std::string raw = tmp / "lpt1.raw";
  writeBytes(raw, "EARLIER\r\n");
  rt::Runtime rt;
  rt.printer.setting = {rt::PrinterKind::Raw, raw};
  rt::lprint(rt, "PART NO.: 7");
  // The 11 characters before leave column 12, so 18 blanks lead to column 30.
  rt::lprintTab(rt, 30);
  rt::lprint(rt, "\x12\r\x0c");
  EXPECT_EQ(readBytes(raw), "EARLIER\r\n" + rt.printer.bytes);
  EXPECT_EQ(rt.printer.bytes, "PART NO.: 7" + std::string(18, ' ') + "\x12\r\n\x0c");
}

TEST(Printer, SettingForms) {
  struct Case {
    const char* value;
    bool accepted;
    rt::PrinterKind kind;
    const char* target;
  };
  using K = rt::PrinterKind;
  // A relative pdf directory is joined to the default directory, but a raw path is kept as given.
  // The bare word lp is complete, while a prefix with its colon needs a target after it. Prefixes
  // are matched by case, so PDF:x is refused.
  const Case cases[] = {
      {nullptr, true, K::Pdf, "/work"},
      {"", true, K::Pdf, "/work"},
      {"pdf:out", true, K::Pdf, "/work/out"},
      {"pdf:/srv/prints", true, K::Pdf, "/srv/prints"},
      {"lp", true, K::PrintQueue, ""},
      {"lp:office-2", true, K::PrintQueue, "office-2"},
      {"raw:/dev/lp0", true, K::Raw, "/dev/lp0"},
      {"raw:lpt1", true, K::Raw, "lpt1"},
      {"pdf:", false, K::Memory, ""},
      {"raw:", false, K::Memory, ""},
      {"lp:", false, K::Memory, ""},
      {"lp:-o", false, K::Memory, ""},
      {"lp:a b", false, K::Memory, ""},
      {"lp:a/b", false, K::Memory, ""},
      {"lpr:x", false, K::Memory, ""},
      {"PDF:x", false, K::Memory, ""},
      {"memory", false, K::Memory, ""},
  };
  for (const Case& c : cases) {
    rt::PrinterSetting setting;
    std::string problem;
    const bool accepted = rt::parsePrinterSetting(c.value, "/work", setting, problem);
    // A std::string cannot be built from a null pointer, so the unset value is shown in words.
    const std::string shown = c.value ? c.value : "(not set)";
    EXPECT_EQ(accepted, c.accepted) << shown;
    // Kind and target are compared for accepted values only; a refused one is judged by its
    // message, which must name the variable and the accepted forms on a single line.
    if (accepted) {
      EXPECT_EQ(setting.kind, c.kind) << shown;
      EXPECT_EQ(setting.target, c.target) << shown;
    } else {
      EXPECT_NE(problem.find("QC_PRINTER"), std::string::npos) << problem;
      EXPECT_NE(problem.find("pdf:DIR"), std::string::npos) << problem;
      EXPECT_NE(problem.find("lp:PRINTER"), std::string::npos) << problem;
      EXPECT_NE(problem.find("raw:PATH"), std::string::npos) << problem;
      EXPECT_EQ(problem.find('\n'), std::string::npos) << problem;
    }
  }
  // Control characters of a bad value are not written out as they are.
  rt::PrinterSetting setting;
  std::string problem;
  EXPECT_FALSE(rt::parsePrinterSetting("x\x1b[2J", "/work", setting, problem));
  EXPECT_EQ(problem.find('\x1b'), std::string::npos);
}

TEST(Printer, MissingDirectoryIsReportedAndTheRetrySendsOnce) {
  TempDir tmp;
  rt::Runtime rt;
  rt.printer.setting = {rt::PrinterKind::Raw, tmp / "spool/lpt1"};
  ErrorLog log;
  // The handler removes the cause before it answers Retry, so the second attempt succeeds and the
  // error is logged just once.
  log.answer = [&](int, std::size_t) {
    fs::create_directory(tmp.path() / "spool");
    return ErrorAction::Retry;
  };
  qc::testing::recordErrors(rt, log);
  rt::lprintLine(rt, "DATA TABLE");
  rt::lprint(rt, "\x0c");
  EXPECT_EQ(log.numbers, std::vector<int>{rt::err::deviceFault});
  EXPECT_EQ(readBytes(tmp / "spool/lpt1"), "DATA TABLE\r\n\x0c");
  // The retry must not record the text a second time either.
  EXPECT_EQ(rt.printer.bytes, "DATA TABLE\r\n\x0c");
}

TEST(Printer, FullDeviceIsReportedAndGivingUpGoesOn) {
  if (!qc::testing::fullDeviceAvailable()) GTEST_SKIP() << "/dev/full is not the full device here";
  rt::Runtime rt;
  rt.printer.setting = {rt::PrinterKind::Raw, "/dev/full"};
  ErrorLog log;
  qc::testing::recordErrors(rt, log);
  rt::lprint(rt, "A");
  rt::lprint(rt, "B");
  // The default answer gives the step up, and the printer is tried afresh on the next call: one
  // error for each of the two prints. The text still counts as printed in printer.bytes.
  EXPECT_EQ(log.numbers, (std::vector<int>{rt::err::outOfPaper, rt::err::outOfPaper}));
  EXPECT_EQ(rt.printer.bytes, "AB");
}

TEST(Printer, RetryAfterAShortWriteSendsOnlyTheRest) {
  TempDir tmp;
  const std::string raw = tmp / "lpt1";
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  // Going over the file size limit raises SIGXFSZ, which by default ends the process. Ignored, it
  // lets the write fail with an error that the runtime can report.
  auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  rt::Runtime rt;
  rt.printer.setting = {rt::PrinterKind::Raw, raw};
  ErrorLog log;
  log.answer = [&](int, std::size_t) {
    ::setrlimit(RLIMIT_FSIZE, &saved);  // paper put in
    return ErrorAction::Retry;
  };
  qc::testing::recordErrors(rt, log);
  rlimit small = saved;
  // Only the soft limit is lowered, so the handler may raise it again. Four of the 12 bytes fit
  // before the write fails.
  small.rlim_cur = 4;
  ::setrlimit(RLIMIT_FSIZE, &small);
  rt::lprintLine(rt, "0123456789");
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(log.numbers, std::vector<int>{rt::err::outOfPaper});
  // Sending everything again would have left 0123 in the file twice.
  EXPECT_EQ(readBytes(raw), "0123456789\r\n");
}

TEST(PrintScreen, TextScreenRowsWithoutTrailingBlanks) {
  MemoryPrinter m;
  rt::Runtime& rt = m.rt;
  const std::string hello = "HELLO  X";
  for (std::size_t i = 0; i < hello.size(); ++i)
    rt.screen.at(1, 1 + static_cast<int>(i)).ch = static_cast<std::uint8_t>(hello[i]);
  // The last column of row 3 is set, so the 79 blanks before it are not trailing and must be
  // printed.
  rt.screen.at(3, 80).ch = 205;
  rt.screen.at(4, 2).ch = 13;  // a control character on the screen is no printer command
  rt.screen.at(4, 3).ch = 'Z';
  rt::lprint(rt, "AB");
  rt::printScreen(rt);
  // The unfinished line AB is ended before the copy starts. Row 2 is empty and gives a bare line
  // end, and the character 13 in row 4 comes out as a blank.
  std::string expected = "AB\r\nHELLO  X\r\n\r\n" + std::string(79, ' ') + "\xCD\r\n  Z\r\n";
  // Rows 5 to 25 are blank, yet each still sends its line end, so a copy is always 25 lines long.
  for (int r = 5; r <= 25; ++r) expected += "\r\n";
  EXPECT_EQ(rt.printer.bytes, expected);
  EXPECT_EQ(rt.printer.column, 1);
}

TEST(PrintScreen, GraphicsScreenGoesToANumberedPictureBesideTheStream) {
  TempDir tmp;
  const std::string raw = tmp / "lpt1";
  // Number 002 is taken beforehand, so the second picture has to skip to 003 instead of
  // overwriting it.
  writeBytes(tmp / "lpt1-002.png", "from an earlier run");
  rt::Runtime rt;
  rt.printer.setting = {rt::PrinterKind::Raw, raw};
  ErrorLog log;
  qc::testing::recordErrors(rt, log);
  rt::screenMode(rt, 2);
  rt::pset(rt, 3, 4);
  rt::printScreen(rt);
  rt::lprint(rt, "\x0c");
  rt::printScreen(rt);
  EXPECT_TRUE(log.numbers.empty());
  const std::string first = raw + "-001.png";
  const std::string second = raw + "-003.png";
  // The form feed takes no column, so the second mark follows it directly without an extra line
  // end.
  EXPECT_EQ(readBytes(raw), "[screen copy " + first + "]\r\n\x0c[screen copy " + second + "]\r\n");
  // These eight bytes are the signature that opens every PNG file.
  EXPECT_EQ(readBytes(first).substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(readBytes(second).substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(readBytes(tmp / "lpt1-002.png"), "from an earlier run");
}

TEST(PrintScreen, GraphicsScreenWithMemoryOnlyPrintingWritesTheMarkOnly) {
  MemoryPrinter m;
  rt::screenMode(m.rt, 3);
  rt::printScreen(m.rt);
  // With no destination there is no path to put a picture beside, so the mark carries an empty
  // name.
  EXPECT_EQ(m.rt.printer.bytes, "[screen copy ]\r\n");
}

TEST(PrintScreen, PictureThatCannotBeWrittenIsReportedAndRetried) {
  TempDir tmp;
  rt::Runtime rt;
  rt.printer.setting = {rt::PrinterKind::Raw, tmp / "spool/lpt1"};
  ErrorLog log;
  log.answer = [&](int, std::size_t) {
    fs::create_directory(tmp.path() / "spool");
    return ErrorAction::Retry;
  };
  qc::testing::recordErrors(rt, log);
  rt::screenMode(rt, 2);
  rt::printScreen(rt);
  // One error covers the whole copy: once the directory exists, both the picture and the stream
  // can be written, and the picture still gets number 001.
  EXPECT_EQ(log.numbers, std::vector<int>{rt::err::deviceFault});
  EXPECT_TRUE(fs::exists(tmp / "spool/lpt1-001.png"));
  EXPECT_EQ(readBytes(tmp / "spool/lpt1"), "[screen copy " + (tmp / "spool/lpt1-001.png") + "]\r\n");
}

}  // namespace
