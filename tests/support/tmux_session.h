// Runs a program in a real pseudo-terminal: a detached tmux session on a
// server of its own (a unique socket), so that tests can type keys, read the
// pane (text and colours) and see how the program ended.
//
//   qc::testing::TmuxSession tmux({.argv = {exe}, .term = "screen", .workdir = dir});
//   ASSERT_TRUE(tmux.waitForText("OPTION MENU"));
//   tmux.sendKeys({"F1"});
//   tmux.sendHex("1b5b313b3544");  // raw bytes: ESC [ 1 ; 5 D
//   ASSERT_TRUE(tmux.waitUntilEnded());
//
// The pane stays after its program ends (remain-on-exit), so the exit
// status and the terminal state it left behind can be inspected. The server
// is killed when the session object goes.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/run_command.h"

namespace qc::testing {

struct TmuxOptions {
  std::vector<std::string> argv{};      // the program and its arguments
  std::string term = "xterm-256color";  // TERM inside the pane
  std::filesystem::path workdir{};      // empty: the current directory
  int width = 80;
  int height = 25;
  std::map<std::string, std::string> env{};  // more environment for the program
};

class TmuxSession {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds defaultTimeout{10000};

  explicit TmuxSession(const TmuxOptions& options) {
    static std::atomic<int> counter{0};
    socket_ = "qc-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
              std::to_string(Clock::now().time_since_epoch().count() % 1000000);
    config_ = std::filesystem::temp_directory_path() / (socket_ + ".conf");
    {
      std::ofstream conf(config_);
      conf << "set -g remain-on-exit on\n"
              "set -g status off\n"
              "set -g escape-time 0\n"
              "set -g history-limit 0\n"
              "set -g default-terminal "
           << options.term << "\n";
    }
    std::vector<std::string> cmd = {"tmux",
                                    "-L",
                                    socket_,
                                    "-f",
                                    config_.string(),
                                    "new-session",
                                    "-d",
                                    "-s",
                                    "qc",
                                    "-x",
                                    std::to_string(options.width),
                                    "-y",
                                    std::to_string(options.height)};
    if (!options.workdir.empty()) {
      cmd.push_back("-c");
      cmd.push_back(options.workdir.string());
    }
    // The program runs through env, so TERM and the extra variables are
    // exactly what the test asked for, whatever tmux sets.
    cmd.push_back("--");
    cmd.push_back("env");
    cmd.push_back("-u");
    cmd.push_back("TMUX");
    cmd.push_back("TERM=" + options.term);
    for (const auto& [k, v] : options.env) cmd.push_back(k + "=" + v);
    for (const auto& a : options.argv) cmd.push_back(a);
    auto r = runCommand(cmd);
    if (r.status != 0) {
      std::filesystem::remove(config_);
      throw std::runtime_error("tmux new-session failed: " + r.out);
    }
  }

  ~TmuxSession() {
    try {
      runCommand({"tmux", "-L", socket_, "kill-server"});
    } catch (...) {
    }
    std::error_code ec;
    std::filesystem::remove(config_, ec);
  }

  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Runs a tmux command on this session's server.
  CommandResult tmux(std::vector<std::string> args) const {
    std::vector<std::string> cmd = {"tmux", "-L", socket_};
    cmd.insert(cmd.end(), args.begin(), args.end());
    return runCommand(cmd);
  }

  // Keys by tmux name ("F1", "Escape", "Enter", "Home", "C-Left", "BSpace"),
  // each as the terminal of the pane would send it.
  void sendKeys(const std::vector<std::string>& names) const {
    std::vector<std::string> args = {"send-keys", "-t", target()};
    args.insert(args.end(), names.begin(), names.end());
    check(tmux(args), "send-keys");
  }
  // Text typed as it is.
  void sendText(const std::string& text) const {
    check(tmux({"send-keys", "-t", target(), "-l", text}), "send-keys -l");
  }
  // Raw bytes in hexadecimal, e.g. "1b5b41" (blanks allowed).
  void sendHex(const std::string& hex) const {
    std::vector<std::string> args = {"send-keys", "-t", target(), "-H"};
    std::string digits;
    for (char c : hex)
      if (c != ' ') digits += c;
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2) args.push_back(digits.substr(i, 2));
    check(tmux(args), "send-keys -H");
  }
  // Raw bytes as they are.
  void sendBytes(const std::string& bytes) const {
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes) {
      hex += digits[c >> 4];
      hex += digits[c & 15];
    }
    sendHex(hex);
  }

  // The pane's text, one line per row; with escapes, the colour and
  // attribute sequences too.
  std::string capture(bool escapes = false) const {
    std::vector<std::string> args = {"capture-pane", "-p", "-N", "-t", target()};
    if (escapes) args.push_back("-e");
    return tmux(args).out;
  }
  // One row of the pane (0-based), without the line end.
  std::string row(int r) const {
    std::string all = capture();
    std::size_t start = 0;
    for (int i = 0; i < r; ++i) {
      start = all.find('\n', start);
      if (start == std::string::npos) return {};
      ++start;
    }
    std::size_t end = all.find('\n', start);
    return all.substr(start, end == std::string::npos ? std::string::npos : end - start);
  }

  // A tmux format about the pane, e.g. "#{alternate_on}", "#{pane_dead}".
  std::string display(const std::string& format) const {
    std::string out = tmux({"display-message", "-p", "-t", target(), format}).out;
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
  }
  bool alternateScreenOn() const { return display("#{alternate_on}") == "1"; }
  // Ended and reaped. tmux sees the end of the output before the exit
  // status, and now and then misses the child's SIGCHLD: it gets another.
  bool ended() const {
    std::string dead = display("#{pane_dead}:#{pane_dead_status}#{pane_dead_signal}");
    if (dead.size() > 2) return true;
    if (dead == "1:") {
      pid_t server = static_cast<pid_t>(std::atoi(display("#{pid}").c_str()));
      if (server > 0) ::kill(server, SIGCHLD);
    }
    return false;
  }
  // Exit status and signal of the ended program (empty when none).
  std::string exitStatus() const { return display("#{pane_dead_status}"); }
  std::string exitSignal() const { return display("#{pane_dead_signal}"); }
  pid_t pid() const { return static_cast<pid_t>(std::atoi(display("#{pane_pid}").c_str())); }

  void resize(int width, int height) const {
    check(tmux({"resize-window", "-t", target(), "-x", std::to_string(width), "-y", std::to_string(height)}),
          "resize-window");
  }

  // Polls until the condition holds or the deadline passes.
  static bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout = defaultTimeout) {
    auto deadline = Clock::now() + timeout;
    for (;;) {
      if (condition()) return true;
      if (Clock::now() >= deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  bool waitForText(const std::string& text, std::chrono::milliseconds timeout = defaultTimeout) const {
    return waitFor([&] { return capture().find(text) != std::string::npos; }, timeout);
  }
  bool waitForTextGone(const std::string& text, std::chrono::milliseconds timeout = defaultTimeout) const {
    return waitFor([&] { return capture().find(text) == std::string::npos; }, timeout);
  }
  bool waitUntilEnded(std::chrono::milliseconds timeout = defaultTimeout) const {
    return waitFor([&] { return ended(); }, timeout);
  }

  const std::string& socket() const { return socket_; }

 private:
  static std::string target() { return "=qc:"; }
  static void check(const CommandResult& r, const char* what) {
    if (r.status != 0) throw std::runtime_error(std::string("tmux ") + what + " failed: " + r.out);
  }

  std::string socket_;
  std::filesystem::path config_;
};

}  // namespace qc::testing
