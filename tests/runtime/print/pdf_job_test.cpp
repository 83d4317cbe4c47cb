// Print jobs as PDF files of a folder, read back with the poppler tools.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "runtime/files/support.h"
#include "runtime/graphics.h"
#include "runtime/headless.h"
#include "runtime/print/page_layout.h"
#include "runtime/printer.h"
#include "runtime/runtime.h"
#include "support/pdf_probe.h"

namespace {

using namespace qc::testing;
using rt::ErrorAction;
namespace fs = std::filesystem;
namespace pr = rt::printing;

std::vector<std::string> folderFiles(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

struct PdfPrinter : ::testing::Test {
  TempDir tmp;
  fs::path folder = tmp.path() / "prints";
  rt::Runtime rt;
  ErrorLog log;
  PdfPrinter() {
    fs::create_directory(folder);
    rt.printer.setting = {rt::PrinterKind::Pdf, folder.string()};
    recordErrors(rt, log);
  }
};

TEST_F(PdfPrinter, AJobEndsAtTheNextKeyWaitAsOneDocument) {
  rt::useHeadlessConsole(rt, "A");
  rt::lprintLine(rt, "PART NO.: 4711");
  rt::lprintTab(rt, 11);
  rt::lprintUsing(rt, "##.##", {3.14159});
  rt::lprint(rt, "\r\x0c");
  rt::screenMode(rt, 2);
  rt::line(rt, 0, 0, 639, 199, 1, rt::LineKind::Box);  // the outline of the screen
  rt::line(rt, 100, 50, 199, 149, 1, rt::LineKind::FilledBox);
  rt::printScreen(rt);
  rt::lprint(rt, "AFTER THE PICTURE");
  EXPECT_TRUE(folderFiles(folder).size() <= 1u);  // at most the unfinished job's hidden file
  EXPECT_TRUE(rt.printer.printedFiles.empty());
  rt::waitForKey(rt);

  ASSERT_EQ(folderFiles(folder), std::vector<std::string>{"print-000001.pdf"});
  ASSERT_EQ(rt.printer.printedFiles, std::vector<std::string>{(folder / "print-000001.pdf").string()});
  const std::string pdf = rt.printer.printedFiles[0];
  EXPECT_EQ(pdfPageCount(pdf), 2);
  auto pages = pdfPageLines(pdf);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0][0], "PART NO.: 4711");
  EXPECT_EQ(pages[0][1], "           3.14");
  EXPECT_EQ(pages[1][36], "AFTER THE PICTURE");  // under the 36 lines of the picture
  for (int line = 0; line < 36; ++line) EXPECT_EQ(pages[1][static_cast<std::size_t>(line)], "") << line;

  // The picture: black where the framebuffer is set, white where it is clear.
  const int dpi = 144;
  PageImage page = renderPdfPage(pdf, 2, dpi);
  ASSERT_GT(page.width, 0);
  auto at = [&](int x, int y) {
    return page.atPoint(pr::marginLeft + (x + 0.5) * pr::imageWidth / 640,
                        pr::marginTop + (y + 0.5) * pr::imageHeight / 200, dpi);
  };
  EXPECT_LT(at(150, 100), 64);  // inside the filled box
  EXPECT_LT(at(320, 0), 64);    // the top of the outline
  EXPECT_LT(at(639, 100), 64);  // its right side
  EXPECT_GT(at(320, 100), 192);
  EXPECT_GT(at(50, 50), 192);
  EXPECT_GT(page.atPoint(pr::marginLeft + pr::imageWidth + 10, 100, dpi), 192);  // beside the picture
}

TEST_F(PdfPrinter, JobsAreNumberedOnFromTheFolderAndNothingPrintedMakesNoFile) {
  writeBytes(folder / "print-000041.pdf", "an earlier job");
  writeBytes(folder / "print-1.pdf", "not a job name");
  rt::useHeadlessConsole(rt, "ABCD");
  rt::lprintLine(rt, "FIRST");
  rt::waitForKey(rt);
  rt::waitForKey(rt);  // nothing printed in between: no document
  rt::lprintLine(rt, "SECOND");
  rt::pause(rt, 0);            // a timed wait ends a job too
  rt::lprint(rt, "\r\n\r\n");  // only line ends: nothing on paper
  rt::waitForKey(rt);
  EXPECT_EQ(folderFiles(folder),
            (std::vector<std::string>{"print-000041.pdf", "print-000042.pdf", "print-000043.pdf", "print-1.pdf"}));
  EXPECT_EQ(pdfPageLines((folder / "print-000042.pdf").string()).at(0)[0], "FIRST");
  EXPECT_EQ(pdfPageLines((folder / "print-000043.pdf").string()).at(0)[0], "SECOND");
  EXPECT_TRUE(log.numbers.empty());
  // The documents are readable by others as any new file of the user is.
  struct stat sb {};
  ASSERT_EQ(::stat((folder / "print-000042.pdf").c_str(), &sb), 0);
  EXPECT_EQ(
      sb.st_mode & 0777, 0666 & ~[] {
        mode_t m = ::umask(0);
        ::umask(m);
        return m;
      }());
}

TEST_F(PdfPrinter, WaitsInsideTheHandlerDoNotSplitTheJob) {
  // A folder that is missing when the job starts: device error; the handler
  // waits for a key (as the programs' handlers do), the folder is made, and
  // the retry goes on with the same job.
  fs::remove(folder);
  rt::useHeadlessConsole(rt, "xy");
  log.answer = [&](int, std::size_t) {
    rt::waitForKey(rt);
    fs::create_directory(folder);
    return ErrorAction::Retry;
  };
  rt::lprintLine(rt, "PAGE ONE");
  rt::lprint(rt, "\x0c");
  rt::lprintLine(rt, "PAGE TWO");
  EXPECT_EQ(log.numbers, std::vector<int>{rt::err::deviceFault});
  rt::waitForKey(rt);
  ASSERT_EQ(folderFiles(folder), std::vector<std::string>{"print-000001.pdf"});
  auto pages = pdfPageLines((folder / "print-000001.pdf").string());
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0][0], "PAGE ONE");
  EXPECT_EQ(pages[1][0], "PAGE TWO");
}

TEST_F(PdfPrinter, GivingUpTheEndOfAJobDropsItAndTheNextJobStartsClean) {
  rt::useHeadlessConsole(rt, "AB");
  rt::lprintLine(rt, "NEVER FILED");
  fs::remove_all(folder);  // the folder goes away in the middle of the job
  rt::waitForKey(rt);
  EXPECT_EQ(log.numbers, std::vector<int>{rt::err::deviceFault});
  EXPECT_TRUE(rt.printer.printedFiles.empty());
  EXPECT_EQ(rt.printer.job, nullptr);

  fs::create_directory(folder);
  rt::lprintLine(rt, "FILED");
  rt::waitForKey(rt);
  ASSERT_EQ(folderFiles(folder), std::vector<std::string>{"print-000001.pdf"});
  auto pages = pdfPageLines((folder / "print-000001.pdf").string());
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0][0], "FILED");
  EXPECT_EQ(pages[0][1], "");
}

TEST_F(PdfPrinter, TheNextJobRemovesTheTemporaryFilesOfProcessesThatAreGone) {
  const pid_t dead = ::fork();
  if (dead == 0) ::_exit(0);
  ASSERT_GT(dead, 0);
  ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);
  const std::string gone = std::to_string(dead);
  const std::vector<std::string> kept = {
      ".print-" + std::to_string(::getppid()) + "-1.part",   // a process that runs
      ".print-" + std::to_string(::getpid()) + "-999.part",  // this one
      // Other names, whatever their pid.
      ".print-" + gone + "-1.part.old",
      ".print-" + gone + "-.part",
      ".print-0" + gone + "-1.part",
      ".print-" + gone + "-1-2.part",
      "print-" + gone + "-1.part",
  };
  for (const std::string& name : kept) writeBytes(folder / name, "kept");
  writeBytes(folder / (".print-" + gone + "-1.part"), "left by a killed job");
  writeBytes(folder / (".print-" + gone + "-42.part"), "left by a killed job");

  rt::useHeadlessConsole(rt, "A");
  rt::lprintLine(rt, "NEXT JOB");
  rt::waitForKey(rt);
  std::vector<std::string> expected = kept;
  expected.push_back("print-000001.pdf");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folderFiles(folder), expected);
  EXPECT_EQ(pdfPageLines((folder / "print-000001.pdf").string()).at(0)[0], "NEXT JOB");
  EXPECT_TRUE(log.numbers.empty());
}

}  // namespace
