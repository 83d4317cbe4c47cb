// The terminal front end in a real pseudo-terminal: the package menu and the
// helper modes of this test program (terminal_helper.cpp) run in tmux.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "runtime/errors.h"
#include "tests/support/terminal_checks.h"
#include "tests/support/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using qc::testing::cookedMode;
using qc::testing::Rendition;
using qc::testing::renditionWhere;
using qc::testing::TmuxOptions;
using qc::testing::TmuxSession;
using namespace std::chrono_literals;

const fs::path packageMenu = fs::path(QC_PACKAGE_DIR) / "PKGMENU";

fs::path thisProgram() { return fs::read_symlink("/proc/self/exe"); }

// A directory holding a copy of the menu and a stand-in "defchart" that
// leaves a marker file and says it runs.
class MenuDirectory {
 public:
  MenuDirectory() {
    dir_ = fs::temp_directory_path() / ("qc-menu-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
    fs::create_directories(dir_);
    fs::copy_file(packageMenu, dir_ / "PKGMENU");
    std::ofstream(dir_ / "defchart") << "#!/bin/sh\necho \"$0\" > '" << marker().string() << "'\nstty -a > '"
                                     << (dir_ / "stty").string() << "'\necho DEFCHART RUNNING\nexec sleep 30\n";
    fs::permissions(dir_ / "defchart", fs::perms::owner_all);
  }
  ~MenuDirectory() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path menu() const { return dir_ / "PKGMENU"; }
  fs::path marker() const { return dir_ / "started"; }
  const fs::path& dir() const { return dir_; }

 private:
  static int& counter() {
    static int n = 0;
    return n;
  }
  fs::path dir_;
};

std::string fileText(const fs::path& p) {
  std::ifstream in(p);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The program started gets the terminal's settings back; the menu stays on
// the screen until that program draws its own.
TEST(RealTerminal, TheMenuStartsTheChosenProgramWithTheTerminalGivenBack) {
  for (const char* term : {"xterm-256color", "screen", "linux"}) {
    SCOPED_TRACE(term);
    MenuDirectory d;
    TmuxSession tmux({.argv = {d.menu().string()}, .term = term, .workdir = d.dir()});
    ASSERT_TRUE(tmux.waitForText("MAIN MENU")) << tmux.capture();
    EXPECT_NE(tmux.row(8).find("<F1> Attribute Charts/Pareto Analysis  (defchart)"), std::string::npos);
    EXPECT_NE(tmux.capture().find("╔═══"), std::string::npos);  // code page 437 shown as Unicode
    tmux.sendKeys({"F1"});
    ASSERT_TRUE(tmux.waitForText("DEFCHART RUNNING")) << tmux.capture();
    EXPECT_TRUE(fs::exists(d.marker()));
    EXPECT_TRUE(cookedMode(fileText(d.dir() / "stty")));
    EXPECT_NE(tmux.capture().find("Select a Program"), std::string::npos) << tmux.capture();
    EXPECT_EQ(tmux.display("#{cursor_flag}"), "1");
  }
}

// The menu run by a shell that says how it ended and stays: the pane shows
// the terminal as the menu left it.
std::vector<std::string> menuInShell(const MenuDirectory& d) {
  return {"sh", "-c", "\"$0\"; echo \"ENDED $?\"; exec sleep 60", d.menu().string()};
}

// The program the pane's shell runs.
pid_t childOf(pid_t parent) {
  std::ifstream in("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children");
  pid_t child = 0;
  in >> child;
  return child;
}

TEST(RealTerminal, EscEndsTheMenuAndRestoresTheTerminal) {
  MenuDirectory d;
  TmuxSession tmux({.argv = menuInShell(d), .term = "xterm-256color", .workdir = d.dir()});
  ASSERT_TRUE(tmux.waitForText("MAIN MENU"));
  EXPECT_TRUE(tmux.alternateScreenOn());
  tmux.sendKeys({"F2"});  // no "anova" anywhere
  ASSERT_TRUE(tmux.waitForText("Program Not Available")) << tmux.capture();
  tmux.sendKeys({"Escape"});
  ASSERT_TRUE(tmux.waitForTextGone("Program Not Available"));
  tmux.sendKeys({"Escape"});
  ASSERT_TRUE(tmux.waitForText("ENDED 0")) << tmux.capture();
  EXPECT_FALSE(tmux.alternateScreenOn());
  EXPECT_EQ(tmux.display("#{cursor_flag}"), "1");
  EXPECT_EQ(tmux.capture().find("MAIN MENU"), std::string::npos);
}

TEST(RealTerminal, AFailedHandOverTakesTheTerminalBack) {
  MenuDirectory d;
  // Executable, but no program: the hand-over fails after the terminal was
  // given back, and the menu takes it again.
  std::ofstream(d.dir() / "defchart", std::ios::trunc) << "not a program\n";
  TmuxSession tmux({.argv = menuInShell(d), .term = "screen", .workdir = d.dir()});
  ASSERT_TRUE(tmux.waitForText("MAIN MENU"));
  tmux.sendKeys({"F1"});
  ASSERT_TRUE(tmux.waitForText("Program Not Available")) << tmux.capture();
  EXPECT_TRUE(tmux.alternateScreenOn());
  EXPECT_NE(tmux.row(1).find("MAIN MENU"), std::string::npos);
  tmux.sendKeys({"F10"});  // tries again, fails again
  tmux.sendKeys({"Escape"});
  ASSERT_TRUE(tmux.waitForTextGone("Program Not Available")) << tmux.capture();
  EXPECT_NE(tmux.row(8).find("<F1>"), std::string::npos);
  tmux.sendKeys({"Escape"});
  ASSERT_TRUE(tmux.waitForText("ENDED 0")) << tmux.capture();
  EXPECT_FALSE(tmux.alternateScreenOn());
}

TEST(RealTerminal, EverySignalThatEndsTheProgramGivesTheTerminalBack) {
  struct Case {
    int sig;
    const char* ignoredAtStart;  // the shell's trap before it starts the menu
    bool ends;
  };
  std::vector<Case> cases;
  for (int sig : {SIGHUP, SIGINT, SIGQUIT,   SIGTERM, SIGALRM, SIGUSR1, SIGUSR2, SIGPIPE, SIGXCPU, SIGVTALRM, SIGPROF,
                  SIGIO,  SIGPWR, SIGSTKFLT, SIGSEGV, SIGBUS,  SIGFPE,  SIGILL,  SIGABRT, SIGTRAP, SIGSYS})
    cases.push_back({sig, "", true});
  // Past the file size limit a write fails instead; requests the program was
  // started to ignore stay ignored.
  cases.push_back({SIGXFSZ, "", false});
  cases.push_back({SIGUSR1, "USR1", false});
  cases.push_back({SIGPIPE, "PIPE", false});

  // Each in a pane of its own, all at once: the shell says how the menu
  // ended and shows the terminal settings it left behind.
  std::vector<std::unique_ptr<MenuDirectory>> dirs;
  std::vector<std::unique_ptr<TmuxSession>> panes;
  for (const Case& c : cases) {
    dirs.push_back(std::make_unique<MenuDirectory>());
    const std::string script = std::string("ulimit -c 0; trap '' ") + c.ignoredAtStart +
                               "; \"$0\"; echo \"ENDED $?.\"; stty -a; echo SETTINGS SHOWN; exec sleep 600";
    panes.push_back(
        std::make_unique<TmuxSession>(TmuxOptions{.argv = {"sh", "-c", script, dirs.back()->menu().string()},
                                                  .term = "xterm-256color",
                                                  .workdir = dirs.back()->dir()}));
  }
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    TmuxSession& tmux = *panes[i];
    SCOPED_TRACE("signal " + std::to_string(c.sig) + (*c.ignoredAtStart ? " ignored at start" : ""));
    ASSERT_TRUE(tmux.waitForText("MAIN MENU")) << tmux.capture();
    ASSERT_TRUE(tmux.alternateScreenOn());
    pid_t menu = childOf(tmux.pid());
    ASSERT_GT(menu, 0);
    ASSERT_EQ(::kill(menu, c.sig), 0);
    // The menu still answers a key when the signal did not end it.
    if (!c.ends) tmux.sendKeys({"Escape"});
  }
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    TmuxSession& tmux = *panes[i];
    SCOPED_TRACE("signal " + std::to_string(c.sig) + (*c.ignoredAtStart ? " ignored at start" : ""));
    // Ended by the signal itself, so the shell sees 128 + its number.
    const int status = c.ends ? 128 + c.sig : 0;
    const bool ended = tmux.waitForText("ENDED " + std::to_string(status) + ".") && tmux.waitForText("SETTINGS SHOWN");
    EXPECT_TRUE(ended) << tmux.capture();
    if (!ended) continue;
    std::string shown = tmux.capture();
    EXPECT_TRUE(cookedMode(shown.substr(shown.find("ENDED")))) << shown;
    EXPECT_FALSE(tmux.alternateScreenOn());
    EXPECT_EQ(tmux.display("#{cursor_flag}"), "1");
  }
}

TEST(RealTerminal, WritesPastTheFileSizeLimitAreErrorsNotTheEnd) {
  MenuDirectory d;
  const fs::path printer = d.dir() / "lpt1";
  TmuxSession tmux(
      {.argv = {"sh", "-c", "ulimit -f 2; \"$0\"; echo \"ENDED $?\"; exec sleep 60", thisProgram().string()},
       .term = "xterm-256color",
       .workdir = d.dir(),
       .env = {{"QC_TERMINAL_HELPER", "sizelimit"}, {"QC_PRINTER", "raw:" + printer.string()}}});
  // The printer is out of paper; the record file raises what the files make
  // of EFBIG.
  const std::string errors = "ERRORS " + std::to_string(rt::err::outOfPaper) + " " +
                             std::to_string(rt::errorNumberForErrno(EFBIG)) + " WRITTEN";
  ASSERT_TRUE(tmux.waitForText(errors)) << tmux.capture();
  tmux.sendKeys({"Enter"});
  ASSERT_TRUE(tmux.waitForText("ENDED 0")) << tmux.capture();
  EXPECT_LE(fs::file_size(printer), 2048u);
}

// A job still open at the end that cannot be delivered: told once the
// terminal is back, and the exit status says the program failed.
TEST(RealTerminal, ALastPrintoutThatCannotBeDeliveredEndsWithAFailure) {
  MenuDirectory d;
  const fs::path bin = d.dir() / "bin";
  fs::create_directory(bin);
  std::ofstream(bin / "lp") << "#!/bin/sh\ncat > /dev/null\necho 'lp: no such printer' >&2\nexit 1\n";
  fs::permissions(bin / "lp", fs::perms::owner_all);
  const std::string path = bin.string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");
  TmuxSession tmux(
      {.argv = {"sh", "-c", "\"$0\" 2> err; echo \"ENDED $?\"; cat err; exec sleep 60", thisProgram().string()},
       .term = "xterm-256color",
       .workdir = d.dir(),
       .env = {{"QC_TERMINAL_HELPER", "printlast"}, {"QC_PRINTER", "lp"}, {"PATH", path}}});
  ASSERT_TRUE(tmux.waitForText("WAITING")) << tmux.capture();
  tmux.sendKeys({"Enter"});
  ASSERT_TRUE(tmux.waitForText("ENDED 1")) << tmux.capture();
  EXPECT_TRUE(tmux.waitForText("the last printout could not be delivered (printer error 25)")) << tmux.capture();
}

// A signal mask ("SigIgn:" and the like) of /proc/PID/status as the pane
// shows it.
unsigned long long signalMask(const std::string& shown, const std::string& name) {
  std::size_t at = shown.find(name + ":");
  if (at == std::string::npos) return ~0ull;
  return std::stoull(shown.substr(at + name.size() + 1), nullptr, 16);
}

TEST(RealTerminal, TheHandedOverProgramGetsTheSignalHandlingTheMenuWasStartedWith) {
  MenuDirectory d;
  std::ofstream(d.dir() / "defchart", std::ios::trunc)
      << "#!/bin/sh\n"
         // Read by the shell itself: it holds every signal back while it forks.
         "while read -r k v; do case $k in SigBlk:|SigIgn:) echo \"$k $v\";; esac; done < /proc/$$/status\n"
         "echo DEFCHART RUNNING\nexec sleep 30\n";
  TmuxSession tmux(
      {.argv = {"sh", "-c", "trap '' USR2; exec \"$0\"", d.menu().string()}, .term = "screen", .workdir = d.dir()});
  ASSERT_TRUE(tmux.waitForText("MAIN MENU"));
  tmux.sendKeys({"F1"});
  ASSERT_TRUE(tmux.waitForText("DEFCHART RUNNING")) << tmux.capture();
  const std::string shown = tmux.capture();
  auto bit = [](int sig) { return 1ull << (sig - 1); };
  const unsigned long long ignored = signalMask(shown, "SigIgn");
  EXPECT_EQ(ignored & bit(SIGUSR2), bit(SIGUSR2)) << shown;
  EXPECT_EQ(ignored & (bit(SIGXFSZ) | bit(SIGPIPE) | bit(SIGINT) | bit(SIGTERM)), 0u) << shown;
  EXPECT_EQ(signalMask(shown, "SigBlk"), 0u) << shown;
}

TEST(RealTerminal, TheProgramsEndStatusAndErrorsReachTheShell) {
  struct Case {
    const char* helper;
    const char* expected;
  };
  for (const Case& c : {Case{"end3", "ENDED 3"}, Case{"fail", "something went wrong\nENDED 1"}}) {
    SCOPED_TRACE(c.helper);
    TmuxSession tmux({.argv = {"sh", "-c", "\"$0\"; echo \"ENDED $?\"; exec sleep 60", thisProgram().string()},
                      .term = "xterm-256color",
                      .env = {{"QC_TERMINAL_HELPER", c.helper}}});
    ASSERT_TRUE(tmux.waitForText("WAITING"));
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText(c.expected)) << tmux.capture();
    EXPECT_FALSE(tmux.alternateScreenOn());
    EXPECT_EQ(tmux.display("#{cursor_flag}"), "1");
  }
}

TEST(RealTerminal, ATerminalHangupEndsTheProgramThatIgnoresSIGHUP) {
  // Started to ignore hangups, the program learns from reading that the
  // terminal is gone: it must end, not spin.
  MenuDirectory d;
  TmuxSession tmux(
      {.argv = {"sh", "-c", "trap '' HUP; exec \"$0\"", d.menu().string()}, .term = "screen", .workdir = d.dir()});
  ASSERT_TRUE(tmux.waitForText("MAIN MENU"));
  pid_t pid = tmux.pid();
  tmux.tmux({"kill-pane", "-t", "=qc:"});
  EXPECT_TRUE(TmuxSession::waitFor([&] { return ::kill(pid, 0) != 0; }));
}

TEST(RealTerminal, TheScreenIsCentredAndATooSmallWindowGetsANotice) {
  MenuDirectory d;
  TmuxSession tmux(
      {.argv = {d.menu().string()}, .term = "xterm-256color", .workdir = d.dir(), .width = 100, .height = 31});
  ASSERT_TRUE(tmux.waitForText("MAIN MENU"));
  EXPECT_EQ(tmux.row(3).find("╔"), 10u) << tmux.capture();
  tmux.resize(80, 23);
  ASSERT_TRUE(tmux.waitForText("too small")) << tmux.capture();
  tmux.sendKeys({"F2"});  // held until the screen can be seen again
  tmux.resize(80, 25);
  ASSERT_TRUE(tmux.waitForText("Program Not Available")) << tmux.capture();
  EXPECT_EQ(tmux.row(0).find("╔"), 0u);
  EXPECT_NE(tmux.row(1).find("MAIN MENU"), std::string::npos);
  tmux.sendKeys({"Escape", "Escape"});
  ASSERT_TRUE(tmux.waitUntilEnded());
  EXPECT_EQ(tmux.exitStatus(), "0");
}

// On 24 rows the frame's bottom line gives way to the message line.
TEST(RealTerminal, TwentyFourRowsShowTheWholeScreen) {
  MenuDirectory d;
  TmuxSession tmux({.argv = {d.menu().string()}, .term = "screen", .workdir = d.dir(), .width = 80, .height = 24});
  ASSERT_TRUE(tmux.waitForText("MAIN MENU"));
  EXPECT_EQ(tmux.row(0).find("╔"), 0u);
  EXPECT_EQ(tmux.row(22).find("║<Esc>  Exit"), 0u) << tmux.capture();
  EXPECT_EQ(tmux.row(23), std::string(80, ' '));
  tmux.sendKeys({"F2"});
  ASSERT_TRUE(tmux.waitForText("Program Not Available")) << tmux.capture();
  EXPECT_EQ(tmux.row(23).find(" Program Not Available     <F10> Try Again     <Esc> Return to Menu"), 0u);
  tmux.sendKeys({"Escape"});
  ASSERT_TRUE(tmux.waitForTextGone("Program Not Available")) << tmux.capture();
  EXPECT_EQ(tmux.row(23), std::string(80, ' '));
  tmux.resize(80, 25);
  ASSERT_TRUE(TmuxSession::waitFor([&] { return tmux.row(23).find("╚") == 0; })) << tmux.capture();
  tmux.sendKeys({"Escape"});
  ASSERT_TRUE(tmux.waitUntilEnded());
  EXPECT_EQ(tmux.exitStatus(), "0");
}

TEST(RealTerminal, KeysArriveFromEveryKindOfTerminal) {
  // tmux sends its own sequences for named keys; the raw bytes are what
  // the Linux console, rxvt and xterm in application mode send.
  const std::vector<std::string> named = {"F1", "F2",   "F3",   "F4",    "F5",     "F6",      "F7",    "F8",
                                          "F9", "F10",  "Home", "End",   "PPage",  "NPage",   "IC",    "DC",
                                          "Up", "Down", "Left", "Right", "C-Left", "C-Right", "Enter", "BSpace"};
  const std::string namedShown =
      "{F1}{F2}{F3}{F4}{F5}{F6}{F7}{F8}{F9}{F10}{HOME}{END}{PGUP}{PGDN}{INS}{DEL}{UP}{DOWN}{LEFT}{RIGHT}"
      "{CTRL+LEFT}{CTRL+RIGHT}{ENTER}{BS}";
  for (const char* term : {"xterm-256color", "screen", "linux", "rxvt-unicode"}) {
    SCOPED_TRACE(term);
    TmuxSession tmux({.argv = {thisProgram().string()}, .term = term, .env = {{"QC_TERMINAL_HELPER", "keys"}}});
    ASSERT_TRUE(tmux.waitForText("KEYS READY"));
    tmux.sendKeys(named);
    tmux.sendHex("1b5b5b41 1b5b5b45 1b5b317e 1b5b347e");  // Linux: F1 F5 Home End
    tmux.sendHex("1b4f64 1b4f63 1b5b377e 1b5b387e");      // rxvt: Ctrl+Left Ctrl+Right Home End
    tmux.sendHex("1b4f48 1b4f46 1b4f41 0d 0a 08 7f");     // application mode Home End Up, CR, LF, 8, 127
    std::string rawShown = "{F1}{F5}{HOME}{END}{CTRL+LEFT}{CTRL+RIGHT}{HOME}{END}{HOME}{END}{UP}{ENTER}{ENTER}{BS}{BS}";
    // Rows of 80 columns: join them back.
    auto shown = [&] {
      std::string all;
      for (int r = 2; r < 8; ++r) all += tmux.row(r);
      return all;
    };
    ASSERT_TRUE(TmuxSession::waitFor([&] { return shown().find(namedShown + rawShown) != std::string::npos; }))
        << shown();
    // Esc alone arrives without another key behind it.
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(TmuxSession::waitFor([&] { return shown().find(rawShown + "{ESC}") != std::string::npos; })) << shown();
    tmux.sendText("q");
    ASSERT_TRUE(tmux.waitUntilEnded()) << tmux.capture();
    EXPECT_EQ(tmux.exitStatus(), "0");
  }
}

TEST(RealTerminal, GraphicsShowTextAndBrailleDots) {
  TmuxSession tmux({.argv = {thisProgram().string()}, .term = "screen", .env = {{"QC_TERMINAL_HELPER", "graphics"}}});
  ASSERT_TRUE(tmux.waitForText("CHART"));
  EXPECT_EQ(tmux.row(0).substr(0, 5), "CHART");
  // The vertical line at x = 320 is the left dots of column 41; the
  // horizontal one at y = 100 the third dot row of row 13.
  EXPECT_EQ(tmux.row(5).substr(0, 43), std::string(40, ' ') + "⡇");
  std::string crossing;
  for (int i = 0; i < 40; ++i) crossing += "⠤";
  crossing += "⡧";
  EXPECT_EQ(tmux.row(12).substr(0, crossing.size()), crossing);
  EXPECT_EQ(tmux.display("#{cursor_flag}"), "0");
}

TEST(RealTerminal, ColoursOnSixteenAndEightColourTerminals) {
  struct Case {
    const char* term;
    Rendition text, frame, title;  // 15 on 9, 10 on 0, 15 on 0
  };
  const std::vector<Case> cases = {
      {"xterm-256color", {15, 12, false, false}, {10, 0, false, false}, {15, 0, false, false}},
      // Eight colours: bright foregrounds bold; the bright background blinks
      // only on the Linux console, where that shows it bright.
      {"linux", {7, 4, true, true}, {2, 0, true, false}, {7, 0, true, false}},
      {"screen", {7, 4, true, false}, {2, 0, true, false}, {7, 0, true, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.term);
    TmuxSession tmux({.argv = {thisProgram().string()}, .term = c.term, .env = {{"QC_TERMINAL_HELPER", "colours"}}});
    ASSERT_TRUE(tmux.waitForText("TITLE"));
    std::string first = tmux.capture(true);
    first = first.substr(0, first.find('\n'));
    EXPECT_EQ(renditionWhere(first, "TEXT"), c.text);
    EXPECT_EQ(renditionWhere(first, "FRAME"), c.frame);
    EXPECT_EQ(renditionWhere(first, "TITLE"), c.title);
  }
}

}  // namespace

namespace {

TEST(RealTerminal, ATerminalThatCannotShowTheScreensIsRefusedClearly) {
  struct Case {
    const char* term;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"dumb", "cannot use the terminal (TERM=dumb): it cannot place the cursor"},
      {"no-such-terminal", "cannot use the terminal (TERM=no-such-terminal): no description of it"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.term);
    MenuDirectory d;
    TmuxSession tmux({.argv = menuInShell(d), .term = c.term, .workdir = d.dir()});
    ASSERT_TRUE(tmux.waitForText("ENDED 1")) << tmux.capture();
    EXPECT_NE(tmux.capture().find(c.message), std::string::npos) << tmux.capture();
  }
  // Not a terminal at all.
  MenuDirectory d;
  auto r = qc::testing::runCommand({d.menu().string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("input and output must be a terminal"), std::string::npos) << r.out;
}

TEST(RealTerminal, APrinterSettingThatCannotBeHonouredStopsTheProgramAtStart) {
  MenuDirectory d;
  TmuxSession tmux(
      {.argv = menuInShell(d), .term = "xterm-256color", .workdir = d.dir(), .env = {{"QC_PRINTER", "lpr:office"}}});
  ASSERT_TRUE(tmux.waitForText("ENDED 1")) << tmux.capture();
  const std::string shown = tmux.capture();
  EXPECT_NE(shown.find("QC_PRINTER=\"lpr:office\" is not a printer setting: use pdf:DIR"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("MAIN MENU"), std::string::npos) << shown;
  EXPECT_FALSE(tmux.alternateScreenOn());
}

}  // namespace
