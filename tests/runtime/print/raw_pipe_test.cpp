// The raw printer on a FIFO, as a printer program reading it would be: a
// reader that goes away part-way is a device error, not the end of the
// program, and the retry sends what did not get out. A FIFO nobody reads, or
// a reader that stops taking bytes, is a device timeout at the printer's
// time limit instead of a wait for good.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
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
  rt::endPrintJob(rt);  // the device is closed: the second reader has the end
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

// A printer program that reads the FIFO until its writer closes it (as
// `cat FIFO > out` does) gets a job of many output steps whole, and the next
// job from a new open.
TEST(RawPrinterOnAPipe, AReaderUntilTheEndGetsEachJobWhole) {
  TempDir tmp;
  const std::string fifo = tmp / "lpt1";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  rt::Runtime rt;
  rt.printer.setting = {rt::PrinterKind::Raw, fifo};
  ErrorLog log;
  recordErrors(rt, log);

  for (const std::string name : {"FIRST", "SECOND"}) {
    std::string got;
    std::thread reader([&] { got = readFifo(fifo, std::string::npos); });
    std::string expected;
    for (int i = 1; i <= 40; ++i) {
      rt::lprint(rt, name + " JOB LINE");
      rt::lprintTab(rt, 20);
      rt::lprintNumber(rt, i);
      rt::lprintLine(rt);
      expected += name + " JOB LINE" + std::string(20 - 1 - (name.size() + 9), ' ') + " " + std::to_string(i) + " \r\n";
    }
    rt::endPrintJob(rt);
    reader.join();
    EXPECT_EQ(got, expected) << name;
  }
  EXPECT_TRUE(log.numbers.empty());
}

// A printer program that has the FIFO open for reading but reads only when
// the test says so: opened without waiting for a writer.
struct IdleReader {
  int fd = -1;
  explicit IdleReader(const std::string& path) : fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {}
  ~IdleReader() {
    if (fd >= 0) ::close(fd);
  }
  IdleReader(const IdleReader&) = delete;
  IdleReader& operator=(const IdleReader&) = delete;

  // Reads until `size` bytes have come (writers may come and go meanwhile)
  // or ten seconds have passed, then whatever else is there already.
  std::string take(std::size_t size) const {
    std::string got;
    char buf[4096];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      ssize_t n = ::read(fd, buf, sizeof buf);
      if (n > 0) {
        got.append(buf, static_cast<std::size_t>(n));
        continue;
      }
      if (got.size() >= size || std::chrono::steady_clock::now() > deadline) return got;
      if (n == 0) {
        ::usleep(2000);  // no writer just now, and poll would not wait
      } else {
        pollfd p{fd, POLLIN, 0};
        ::poll(&p, 1, 10);
      }
    }
  }
};

struct RawPrinterWithoutReader : ::testing::Test {
  TempDir tmp;
  const std::string fifo = tmp / "lpt1";
  rt::Runtime rt;
  ErrorLog log;
  std::unique_ptr<IdleReader> reader;

  RawPrinterWithoutReader() {
    EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    rt.printer.setting = {rt::PrinterKind::Raw, fifo};
    rt.printer.deviceTimeLimit = std::chrono::milliseconds(100);
    recordErrors(rt, log);
  }
  void readerComes() {
    reader = std::make_unique<IdleReader>(fifo);
    ASSERT_GE(reader->fd, 0);
  }
};

TEST_F(RawPrinterWithoutReader, NobodyReadingIsADeviceTimeoutEscGivesUpAndF10PrintsTheStep) {
  log.answer = [&](int, std::size_t before) {
    if (before == 0) return ErrorAction::Resume;  // Esc
    readerComes();                                // the printer is switched on; F10
    return ErrorAction::Retry;
  };
  rt::lprintLine(rt, "GIVEN UP");
  rt::lprintLine(rt, "PRINTED");
  EXPECT_EQ(log.numbers, (std::vector<int>{rt::err::deviceTimeout, rt::err::deviceTimeout}));
  ASSERT_TRUE(reader);
  EXPECT_EQ(reader->take(9), "PRINTED\r\n");
  EXPECT_EQ(rt.printer.bytes, "GIVEN UP\r\nPRINTED\r\n");
}

TEST_F(RawPrinterWithoutReader, AReaderThatComesWithinTheLimitGetsTheJob) {
  rt.printer.deviceTimeLimit = std::chrono::seconds(10);
  std::string got;
  std::thread lateReader([&] {
    ::usleep(100000);
    IdleReader late(fifo);
    got = late.take(13);
  });
  rt::lprintLine(rt, "PART NO.: 7");
  lateReader.join();
  EXPECT_TRUE(log.numbers.empty());
  EXPECT_EQ(got, "PART NO.: 7\r\n");
}

TEST_F(RawPrinterWithoutReader, AReaderThatStopsTakingBytesIsADeviceTimeoutAndF10SendsTheRest) {
  readerComes();
  const std::string text(300000, 'x');  // far more than the pipe holds
  std::string got;
  std::thread drain;
  log.answer = [&](int, std::size_t) {
    // The printer takes bytes again; F10. (The longer limit only keeps a
    // slow start of the drain on a busy machine from failing the retry.)
    if (!drain.joinable()) drain = std::thread([&] { got = reader->take(text.size()); });
    rt.printer.deviceTimeLimit = std::chrono::seconds(10);
    return ErrorAction::Retry;
  };
  rt::lprint(rt, text);
  if (drain.joinable()) drain.join();
  EXPECT_EQ(log.numbers, std::vector<int>{rt::err::deviceTimeout});
  EXPECT_EQ(got.size(), text.size());
  EXPECT_TRUE(got == text);
}

}  // namespace
