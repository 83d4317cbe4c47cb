// Long seeded runs of random keys through whole programs on the headless
// console: keys drawn from a weighted alphabet, program starts fed one after
// another until the keys are used up, each seeded run in a child process so
// that a crash or a hang is told with its seed, and a failing run cut down
// to a short key script that still fails the same way.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "runtime/headless.h"
#include "runtime/keys.h"
#include "runtime/runtime.h"

namespace qc::testing {

// One piece of the alphabet: a key script (a few keys of a selection, a
// field's text) chosen with the given weight.
struct KeyChoice {
  int weight;
  std::function<std::string(std::mt19937&)> notation;
};
inline KeyChoice keyChoice(int weight, std::string notation) {
  return {weight, [n = std::move(notation)](std::mt19937&) { return n; }};
}

// Pieces drawn until the script holds at least `count` keys.
inline rt::KeyScript randomKeys(const std::vector<KeyChoice>& alphabet, unsigned seed, std::size_t count) {
  std::mt19937 gen(seed);
  std::vector<int> weights;
  for (const auto& c : alphabet) weights.push_back(c.weight);
  std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
  rt::KeyScript script;
  std::size_t keys = 0;
  while (keys < count) {
    for (auto& group : rt::parseKeyScript(alphabet[pick(gen)].notation(gen))) {
      keys += group.size();
      script.push_back(std::move(group));
    }
  }
  return script;
}

inline std::size_t keyCount(const rt::KeyScript& script) {
  std::size_t n = 0;
  for (const auto& g : script) n += g.size();
  return n;
}

// The script in the notation of useHeadlessConsole, to paste into a test.
inline std::string scriptNotation(const rt::KeyScript& script) {
  std::string s;
  for (const auto& g : script) {
    if (g.size() > 1) s += "[[";
    for (const auto& k : g) s += k == "{" ? "{LBRACE}" : k == "[" ? "{LBRACKET}" : rt::keyName(k);
    if (g.size() > 1) s += "]]";
  }
  return s;
}

// One start of a program: sets up a fresh runtime on the console's keys
// and runs the program to its end.
using ProgramStart = std::function<rt::RunOutcome(const std::shared_ptr<rt::HeadlessState>& keys)>;
// What is wrong after a start (empty when nothing is).
using StartCheck = std::function<std::string(const rt::RunOutcome&)>;

// Where the runs of this process are, for the report of a hang.
struct RunProgress {
  std::mutex lock;
  int start = 0;
  std::size_t takenBefore = 0;  // keys taken by the starts before
  std::shared_ptr<rt::HeadlessState> keys;
};
inline RunProgress runProgress;

// The start a hang is in and the last keys it took (read while the program
// loops without a key wait).
inline std::string hangReport() {
  std::lock_guard<std::mutex> hold(runProgress.lock);
  if (!runProgress.keys) return "before the first start";
  const rt::HeadlessState& s = *runProgress.keys;
  std::vector<rt::Key> taken;
  for (std::size_t g = 0; g < s.nextGroup && g < s.script.size(); ++g)
    taken.insert(taken.end(), s.script[g].begin(), s.script[g].end());
  taken.resize(taken.size() - std::min(taken.size(), s.waiting.size()));
  std::string last;
  const std::size_t shown = std::min<std::size_t>(taken.size(), 60);
  for (std::size_t i = taken.size() - shown; i < taken.size(); ++i) last += rt::keyName(taken[i]);
  return "in start " + std::to_string(runProgress.start) + " after its key " + std::to_string(taken.size()) + " (" +
         std::to_string(runProgress.takenBefore + taken.size()) + " in all); its last keys: " + last;
}

// Feeds the keys to one program start after another, as a user starts the
// program again after it ended or handed over, until they are used up;
// checks after each start. Returns the first fault, naming the start.
inline std::string runProgramStarts(rt::KeyScript keys, const ProgramStart& start, const StartCheck& check) {
  std::size_t taken = 0;
  for (int n = 1;; ++n) {
    auto state = std::make_shared<rt::HeadlessState>();
    state->script = std::move(keys);
    const std::size_t before = keyCount(state->script);
    rt::RunOutcome out;
    const std::string where = "start " + std::to_string(n) + " (after " + std::to_string(taken) + " keys): ";
    {
      std::lock_guard<std::mutex> hold(runProgress.lock);
      runProgress.start = n;
      runProgress.takenBefore = taken;
      runProgress.keys = state;
    }
    try {
      out = start(state);
    } catch (const std::exception& e) {
      return where + "exception: " + e.what();
    } catch (...) {
      return where + "unknown exception";
    }
    keys.clear();
    if (!state->waiting.empty()) keys.push_back(state->waiting);
    for (std::size_t g = state->nextGroup; g < state->script.size(); ++g) keys.push_back(state->script[g]);
    const std::size_t left = keyCount(keys);
    taken += before - left;
    std::string how = out.scriptEnded ? "keys used up"
                      : out.ended     ? "ended with status " + std::to_string(out.endStatus)
                                      : "handed over to " + out.handedOverTo;
    if (std::string fault = check(out); !fault.empty()) return where + how + ": " + fault;
    if (out.scriptEnded) return {};
    if (left == before) return where + how + " without taking a key";
  }
}

// How a trial in a child process came out.
struct TrialResult {
  enum Kind { passed, failed, crashed, hung } kind = passed;
  std::string text;  // the fault, or how the child ended and its first error lines
};

inline const char* kindName(TrialResult::Kind k) {
  switch (k) {
    case TrialResult::passed: return "passed";
    case TrialResult::failed: return "failed";
    case TrialResult::crashed: return "crashed";
    case TrialResult::hung: return "hung";
  }
  return "?";
}

// Sends a message to the parent, whole.
inline void sendToParent(int fd, const std::string& message) {
  for (std::size_t off = 0; off < message.size();) {
    ssize_t n = ::write(fd, message.data() + off, message.size() - off);
    if (n <= 0) break;
    off += static_cast<std::size_t>(n);
  }
}

// Runs `trial` (returning a fault, empty when none) in a child process. A
// trial still running after `limitSeconds` (far beyond any run) is taken
// for hung: the child tells where (hangReport) and ends; its standard
// error is kept in `errorFile`. With QC_RANDOM_IN_PROCESS set the trial
// runs in this process instead (for a debugger or a coverage build).
inline TrialResult runInChild(const std::function<std::string()>& trial, int limitSeconds,
                              const std::string& errorFile) {
  if (std::getenv("QC_RANDOM_IN_PROCESS")) {
    std::string fault = trial();
    return {fault.empty() ? TrialResult::passed : TrialResult::failed, fault};
  }
  int fds[2];
  if (::pipe(fds) != 0) return {TrialResult::crashed, "pipe failed"};
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) return {TrialResult::crashed, "fork failed"};
  if (pid == 0) {
    ::close(fds[0]);
    int err = ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (err >= 0) ::dup2(err, STDERR_FILENO);
    const int out = fds[1];
    std::thread([out, limitSeconds] {
      std::this_thread::sleep_for(std::chrono::seconds(limitSeconds));
      sendToParent(out, "H" + hangReport());
      ::_exit(0);
    }).detach();
    std::string fault;
    try {
      fault = trial();
    } catch (const std::exception& e) {
      fault = std::string("exception: ") + e.what();
    }
    sendToParent(out, (fault.empty() ? "P" : "F") + fault);
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string message;
  bool hung = false;
  // The child's own report of a hang comes first; this is for a child that
  // cannot even give it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds + 30);
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      hung = true;
      break;
    }
    pollfd p{fds[0], POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) == 0) continue;
    char buf[4096];
    ssize_t n = ::read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    message.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fds[0]);
  if (hung) ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (hung) return {TrialResult::hung, "no end, and no word from the child"};
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && !message.empty()) {
    if (message[0] == 'P') return {};
    if (message[0] == 'H')
      return {TrialResult::hung, "no end after " + std::to_string(limitSeconds) + " s, " + message.substr(1)};
    return {TrialResult::failed, message.substr(1)};
  }
  std::string text = WIFSIGNALED(status) ? "killed by signal " + std::to_string(WTERMSIG(status))
                                         : "exit status " + std::to_string(WEXITSTATUS(status));
  // The sanitizer's or the library's first words on it, without the
  // sanitizer's "==pid==" marks.
  std::ifstream in(errorFile);
  std::string line, lines;
  for (int kept = 0; kept < 12 && std::getline(in, line);) {
    if (line.rfind("==", 0) == 0) line.erase(0, line.find("==", 2) + 2);
    if (line.find_first_not_of(' ') == std::string::npos) continue;
    lines += "\n    " + line;
    ++kept;
  }
  return {TrialResult::crashed, text + lines};
}

// A shorter script that still fails the same way: the shortest failing
// run of keys from the start, then pieces taken out while it still fails,
// within `maxTrials` trials.
inline rt::KeyScript shortestFailing(rt::KeyScript script, TrialResult::Kind kind,
                                     const std::function<TrialResult(const rt::KeyScript&)>& trial,
                                     int maxTrials = 120) {
  int trials = 0;
  auto fails = [&](const rt::KeyScript& s) { return ++trials, trial(s).kind == kind; };
  // The keys after the fault do not matter to it (mostly): the shortest
  // failing prefix, by halving.
  std::size_t lo = 0, hi = script.size();
  while (lo + 1 < hi && trials < maxTrials / 3) {
    std::size_t mid = (lo + hi) / 2;
    if (fails(rt::KeyScript(script.begin(), script.begin() + static_cast<long>(mid))))
      hi = mid;
    else
      lo = mid;
  }
  script.resize(hi);
  for (std::size_t chunk = std::max<std::size_t>(script.size() / 2, 1); trials < maxTrials; chunk /= 2) {
    for (std::size_t at = 0; at + chunk <= script.size() && trials < maxTrials;) {
      rt::KeyScript shorter(script.begin(), script.begin() + static_cast<long>(at));
      shorter.insert(shorter.end(), script.begin() + static_cast<long>(at + chunk), script.end());
      if (!shorter.empty() && fails(shorter))
        script = std::move(shorter);
      else
        at += chunk;
    }
    if (chunk == 1) break;
  }
  return script;
}

// What a failed seed's report says: how it failed and, unless a script was
// cut down before in the same test (`cutDown`) or the run hung (a hang
// takes too long to cut down), a short script that fails the same way.
inline std::string failureReport(const TrialResult& r, const rt::KeyScript& keys, bool& cutDown,
                                 const std::function<TrialResult(const rt::KeyScript&)>& trial) {
  std::string report = std::string(kindName(r.kind)) + ": " + r.text;
  if (cutDown || r.kind == TrialResult::hung) return report;
  cutDown = true;
  const rt::KeyScript few = shortestFailing(keys, r.kind, trial);
  return report + "\n  " + std::to_string(keyCount(few)) + " keys that fail the same way: " + scriptNotation(few) +
         "\n  with: " + trial(few).text;
}

// The seeds to run: 1 to `count`; QC_RANDOM_SEEDS=N runs 1 to N (a longer
// soak), QC_RANDOM_SEED=S only seed S (to replay one).
inline std::vector<unsigned> seedsToRun(unsigned count) {
  if (const char* one = std::getenv("QC_RANDOM_SEED"); one && std::atoi(one) > 0)
    return {static_cast<unsigned>(std::atoi(one))};
  if (const char* n = std::getenv("QC_RANDOM_SEEDS"); n && std::atoi(n) > 0)
    count = static_cast<unsigned>(std::atoi(n));
  std::vector<unsigned> seeds;
  for (unsigned s = 1; s <= count; ++s) seeds.push_back(s);
  return seeds;
}

}  // namespace qc::testing
