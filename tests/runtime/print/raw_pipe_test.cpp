// The raw printer on a FIFO, as a printer program reading it would be: a
// reader that goes away part-way is a device error, not the end of the
// program, and the retry sends what did not get out.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "runtime/files/support.h"
#include "runtime/printer.h"
#include "runtime/runtime.h"

namespace {

using namespace qc::testing;
using rt::ErrorAction;

// Opens the FIFO for reading (waiting for the printer to open it), reads
// at most `limit` bytes and closes it.
std::string readFifo(const std::string& path, std::size_t limit) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "(cannot open)";
  std::string got;
  char buf[4096];
  while (got.size() < limit) {
    ssize_t n = ::read(fd, buf, std::min(sizeof buf, limit - got.size()));
    if (n <= 0) break;
    got.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return got;
}

TEST(RawPrinterOnAPipe, AReaderThatGoesAwayIsADeviceErrorAndTheRetryPrintsTheRest) {
  TempDir tmp;
  const std::string fifo = tmp / "lpt1";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Far more than a pipe holds, so the printer is still writing when the
  // first reader leaves.
  std::string text, report;  // as printed, and as it reaches the printer
  for (int i = 0; i < 20000; ++i) {
    text += "LINE " + std::to_string(i) + " OF A LONG PRINTOUT\r";
    report += "LINE " + std::to_string(i) + " OF A LONG PRINTOUT\r\n";
  }
  const std::size_t firstPart = 1000;

  rt::Runtime rt;
  rt.printer.setting = {rt::PrinterKind::Raw, fifo};
  ErrorLog log;
  std::string second;
  std::thread secondReader;
  log.answer = [&](int, std::size_t) {
    // A reader is back; F10.
    secondReader = std::thread([&] { second = readFifo(fifo, std::string::npos); });
    return ErrorAction::Retry;
  };
  recordErrors(rt, log);

  std::string first;
  std::thread firstReader([&] { first = readFifo(fifo, firstPart); });
  rt::lprint(rt, text);
  firstReader.join();
  if (secondReader.joinable()) secondReader.join();

  EXPECT_EQ(log.numbers, std::vector<int>{rt::err::deviceFault});
  EXPECT_EQ(first, report.substr(0, firstPart));
  // What the pipe held when the first reader left is lost with it; the
  // retry goes on after it, up to the end.
  ASSERT_FALSE(second.empty());
  EXPECT_LT(second.size(), report.size() - firstPart);
  EXPECT_EQ(report.substr(report.size() - second.size()), second);
  EXPECT_EQ(rt.printer.bytes, report);
}

}  // namespace
