// A terminal that answers none of the questions of the start (a bare
// pseudo-terminal): the program starts without waiting, and its first chart
// is braille after the short wait for answers, unless QC_GRAPHICS forces a
// picture; with braille set nothing is asked at all.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The chart program on a terminal of its own in a copy of the demo data.
class SilentTerminal {
 public:
  explicit SilentTerminal(const char* graphics) {
    char tmpl[] = "/tmp/qc-silent-XXXXXX";
    dir_ = ::mkdtemp(tmpl);
    fs::copy(fs::path(QC_SOURCE_DIR) / "demo", dir_, fs::copy_options::recursive);
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    ws.ws_xpixel = 640;
    ws.ws_ypixel = 400;
    pid_ = ::forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ == 0) {
      ::setenv("TERM", "xterm-256color", 1);
      if (graphics) ::setenv("QC_GRAPHICS", graphics, 1);
      ::unsetenv("QC_PRINTER");
      if (::chdir(dir_.c_str()) != 0) ::_exit(127);
      const std::string program = std::string(QC_PACKAGE_DIR) + "/defchart";
      ::execl(program.c_str(), "defchart", static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  ~SilentTerminal() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  bool started() const { return pid_ > 0; }

  // What the program sent until `until` was among it and it had been quiet
  // for 100 ms, or 10 s passed.
  std::string readUntil(const std::string& until) {
    std::string got;
    const auto deadline = Clock::now() + 10s;
    while (Clock::now() < deadline) {
      pollfd p{master_, POLLIN, 0};
      const bool have = got.find(until) != std::string::npos;
      const int n = ::poll(&p, 1, have ? 100 : 50);
      if (n == 0 && have) break;
      if (n <= 0) continue;
      char buf[65536];
      const ssize_t r = ::read(master_, buf, sizeof buf);
      if (r <= 0) break;
      got.append(buf, static_cast<std::size_t>(r));
    }
    return got;
  }
  void type(const std::string& keys) {
    for (char c : keys) {
      if (::write(master_, &c, 1) != 1) return;
    }
  }

 private:
  fs::path dir_;
  int master_ = -1;
  pid_t pid_ = -1;
};

constexpr const char* f4 = "\x1bOS";
constexpr const char* f8 = "\x1b[19~";
constexpr const char* f1 = "\x1bOP";
constexpr const char* f5 = "\x1b[15~";

struct Case {
  const char* graphics;  // QC_GRAPHICS, null: unset
  bool asks;             // the questions go out at the start
  bool picture;          // the chart comes as a sixel picture
};

TEST(SilentTerminal, NoAnswerMeansBrailleAndNothingWaitsForOne) {
  for (const Case& c : {Case{nullptr, true, false}, Case{"sixel", true, true}, Case{"braille", false, false}}) {
    SCOPED_TRACE(c.graphics ? c.graphics : "(unset)");
    SilentTerminal t(c.graphics);
    ASSERT_TRUE(t.started());
    const std::string start = t.readUntil("OPTION MENU");
    ASSERT_NE(start.find("OPTION MENU"), std::string::npos) << "the menu came without an answer";
    EXPECT_EQ(start.find("\x1b[c") != std::string::npos, c.asks);
    t.type(f4);
    t.readUntil("Enter Selection");
    t.type(std::string("1\r") + f8);
    t.readUntil("P-Chart");
    t.type(f1);
    t.readUntil("Display Chart");
    t.type(f5);
    const std::string chart = t.readUntil(c.picture ? "\x1b\\" : "LCL");
    EXPECT_EQ(chart.find("\x1bP") != std::string::npos, c.picture) << "a sixel picture";
    // Braille: the dots of U+2800 .. U+28FF, lead bytes E2 A0 .. E2 A3.
    const bool braille = chart.find("\xe2\xa0") != std::string::npos || chart.find("\xe2\xa1") != std::string::npos ||
                         chart.find("\xe2\xa2") != std::string::npos || chart.find("\xe2\xa3") != std::string::npos;
    EXPECT_EQ(braille, !c.picture) << "braille dots";
  }
}

}  // namespace
