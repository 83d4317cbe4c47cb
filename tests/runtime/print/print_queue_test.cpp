// Jobs for the system print queue, handed to a stand-in "lp" placed first on
// PATH that records its arguments and what it read.
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "runtime/files/support.h"
#include "runtime/headless.h"
#include "runtime/print/print_client.h"
#include "runtime/printer.h"
#include "runtime/runtime.h"
#include "support/pdf_probe.h"

namespace {

using namespace qc::testing;
using rt::ErrorAction;
namespace fs = std::filesystem;

// The client's behaviour is read from files of its folder each time it runs:
// "status" (exit status, 0 when missing) and "read" (absent: it reads nothing).
// It notes its signal handling as it starts (before the shell forks, which
// holds every signal back for a moment) in "signals".
const char* const fakeClient = R"(#!/bin/sh
while read -r k v; do case $k in Sig*) echo "$k $v";; esac; done < /proc/$$/status > "${0%/*}/signals"
dir=$(dirname "$0")
for a in "$@"; do printf '%s\n' "$a"; done > "$dir/args"
echo run >> "$dir/runs"
if [ -f "$dir/read" ]; then cat > "$dir/input"; fi
exit $(cat "$dir/status" 2>/dev/null || echo 0)
)";

struct PrintQueue : ::testing::Test {
  TempDir tmp;
  fs::path bin = tmp.path() / "bin";
  std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  rt::Runtime rt;
  ErrorLog log;

  PrintQueue() {
    fs::create_directory(bin);
    writeBytes(bin / "lp", fakeClient);
    ::chmod((bin / "lp").c_str(), 0755);
    writeBytes(bin / "read", "");
    ::setenv("PATH", (bin.string() + ":" + savedPath).c_str(), 1);
    recordErrors(rt, log);
    rt::useHeadlessConsole(rt, "ABCDEF");
  }
  ~PrintQueue() override { ::setenv("PATH", savedPath.c_str(), 1); }

  int runs() {
    std::string r = readBytes(bin / "runs");
    return static_cast<int>(std::count(r.begin(), r.end(), '\n'));
  }
};

TEST_F(PrintQueue, TheDocumentGoesToTheClientWithFixedArguments) {
  struct Case {
    const char* printer;
    const char* args;
  };
  for (const Case c : {Case{"", ""}, Case{"office-2", "-d\noffice-2\n"}, Case{"a;rm", "-d\na;rm\n"}}) {
    rt.printer.setting = {rt::PrinterKind::PrintQueue, c.printer};
    rt::lprintLine(rt, "TO THE QUEUE");
    rt::lprint(rt, "\x0c");
    rt::lprintLine(rt, "SECOND PAGE");
    rt::waitForKey(rt);
    EXPECT_EQ(readBytes(bin / "args"), c.args) << c.printer;
    const std::string input = (bin / "input").string();
    EXPECT_EQ(readBytes(input).substr(0, 5), "%PDF-");
    EXPECT_EQ(pdfPageCount(input), 2);
    EXPECT_EQ(pdfPageLines(input).at(1)[0], "SECOND PAGE");
  }
  EXPECT_EQ(rt.printer.jobsQueued, 3);
  EXPECT_EQ(runs(), 3);
  EXPECT_TRUE(log.numbers.empty());
}

TEST_F(PrintQueue, AClientThatFailsIsADeviceErrorAndTheRetrySendsTheJobOnce) {
  rt.printer.setting = {rt::PrinterKind::PrintQueue, ""};
  struct Case {
    const char* name;
    std::function<void()> breakIt, mendIt;
    int lines;
  };
  const Case cases[] = {
      {"refuses the job", [&] { writeBytes(bin / "status", "1"); }, [&] { fs::remove(bin / "status"); }, 70},
      // Exits at once without reading a large document: no signal ends the
      // program, and the job is not taken as printed.
      {"goes away unread",
       [&] {
         fs::remove(bin / "read");
         writeBytes(bin / "status", "3");
       },
       [&] {
         writeBytes(bin / "read", "");
         fs::remove(bin / "status");
       },
       6000},
      {"is missing", [&] { fs::rename(bin / "lp", bin / "lp.away"); }, [&] { fs::rename(bin / "lp.away", bin / "lp"); },
       70},
  };
  for (const Case& c : cases) {
    fs::remove(bin / "runs");
    fs::remove(bin / "input");
    log.numbers.clear();
    log.answer = [&](int, std::size_t) {
      c.mendIt();
      return ErrorAction::Retry;
    };
    c.breakIt();
    for (int i = 0; i < c.lines; ++i) rt::lprintLine(rt, "A LINE OF A LONG REPORT " + std::to_string(i));
    const int queuedBefore = rt.printer.jobsQueued;
    rt::waitForKey(rt);
    EXPECT_EQ(log.numbers, std::vector<int>{rt::err::deviceFault}) << c.name;
    EXPECT_EQ(rt.printer.jobsQueued, queuedBefore + 1) << c.name;
    const std::string input = (bin / "input").string();
    if (c.lines > 1000) {
      EXPECT_GT(fs::file_size(input), 65536u) << c.name;  // more than a pipe holds
    }
    auto pages = pdfPageLines(input);
    const int last = c.lines - 1;
    ASSERT_EQ(pages.size(), static_cast<std::size_t>(last / 66 + 1)) << c.name;
    EXPECT_EQ(pages.back()[static_cast<std::size_t>(last % 66)], "A LINE OF A LONG REPORT " + std::to_string(last))
        << c.name;
  }
}

// A mask ("SigIgn", "SigBlk") of the client's /proc/PID/status.
unsigned long long signalMask(const std::string& status, const std::string& name) {
  std::size_t at = status.find(name + ":");
  if (at == std::string::npos) return ~0ull;
  return std::stoull(status.substr(at + name.size() + 1), nullptr, 16);
}

TEST_F(PrintQueue, TheClientStartsWithTheDefaultSignalHandling) {
  // The program ignores SIGPIPE and SIGXFSZ and holds SIGUSR1 back; the
  // client must get none of that, or it could not be stopped or would run
  // on past the file size limit.
  struct sigaction ignore {
  }, oldPipe{}, oldSize{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, &oldPipe);
  ::sigaction(SIGXFSZ, &ignore, &oldSize);
  sigset_t held, oldMask;
  sigemptyset(&held);
  sigaddset(&held, SIGUSR1);
  ::pthread_sigmask(SIG_BLOCK, &held, &oldMask);

  rt.printer.setting = {rt::PrinterKind::PrintQueue, ""};
  rt::lprintLine(rt, "TO THE QUEUE");
  rt::waitForKey(rt);

  ::pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);
  ::sigaction(SIGXFSZ, &oldSize, nullptr);
  ::sigaction(SIGPIPE, &oldPipe, nullptr);
  EXPECT_EQ(runs(), 1);
  const std::string status = readBytes(bin / "signals");
  auto bit = [](int sig) { return 1ull << (sig - 1); };
  EXPECT_EQ(signalMask(status, "SigIgn") & (bit(SIGPIPE) | bit(SIGXFSZ)), 0u) << status;
  EXPECT_EQ(signalMask(status, "SigBlk"), 0u) << status;
}

}  // namespace

namespace {

// A client that hangs, reading or not, is stopped at the time limit, so the
// program's next key wait is not held up by the print system.
TEST_F(PrintQueue, AClientThatHangsIsStoppedAtTheTimeLimit) {
  struct Case {
    const char* name;
    const char* script;
  };
  const Case cases[] = {
      {"never reads", "#!/bin/sh\necho $$ > \"${0%/*}/pid\"\nexec sleep 60\n"},
      {"reads, never ends", "#!/bin/sh\necho $$ > \"${0%/*}/pid\"\ncat > /dev/null\nexec sleep 60\n"},
  };
  const std::string document(200000, 'x');  // more than a pipe holds
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeBytes(bin / "lp", c.script);
    fs::remove(bin / "pid");
    EXPECT_EQ(rt::printing::sendToPrintClient("", document, std::chrono::milliseconds(200)), ETIMEDOUT);
    const pid_t client = std::stoi(readBytes(bin / "pid"));
    EXPECT_NE(::kill(client, 0), 0) << "the client is still there";
  }
}

}  // namespace
