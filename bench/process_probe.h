// Whole-process runs for the benchmarks: a program started through
// qc_peak_probe (bench/probe/peak_probe.cpp), which times it from fork to
// exit and reports its own peak resident size. The program runs in a given
// working directory, reads nothing from standard input and writes its output
// to a log there, which a failure quotes.
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

namespace fs = std::filesystem;

struct ProbeResult {
  double seconds = 0;
  long peakKb = 0;
  int code = 0;     // the program's exit status, or 128 + the signal that ended it
  std::string log;  // what it wrote on standard output and standard error, when it failed
};

// A program of the package as the build installs it.
inline std::string packageProgram(const std::string& name) { return std::string(QC_PACKAGE_DIR) + "/" + name; }

// Runs `program` (a path: no search of PATH) with `args` in `work`. A run
// that takes longer than `timeoutSeconds` is ended with the probe and reported
// as ended by SIGKILL. Throws only when the probe itself cannot run.
inline ProbeResult probeRun(const fs::path& work, const std::string& program, const std::vector<std::string>& args,
                            int timeoutSeconds = 120) {
  const fs::path result = work / "probe-result";
  const fs::path logFile = work / "probe-log";
  fs::remove(result);
  std::vector<std::string> all{QC_PEAK_PROBE, result.string(), program};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // A group of its own, so that a run past its time is ended whole: the
    // alarm outlives the exec and ends the probe, the group's rest follows.
    ::setpgid(0, 0);
    const int none = ::open("/dev/null", O_RDONLY);
    const int log = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (none < 0 || log < 0 || ::chdir(work.c_str()) != 0) ::_exit(126);
    ::dup2(none, 0);
    ::dup2(log, 1);
    ::dup2(log, 2);
    ::alarm(static_cast<unsigned>(timeoutSeconds));
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::setpgid(pid, pid);
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) throw std::runtime_error("waitpid failed");
  const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM;
  if (killed) ::kill(-pid, SIGKILL);
  auto readLog = [&] {
    std::ifstream in(logFile);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  ProbeResult r;
  if (killed) {
    r.code = 128 + SIGKILL;
    r.log = "no end after " + std::to_string(timeoutSeconds) + " s\n" + readLog();
    return r;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("qc_peak_probe failed");
  std::ifstream in(result);
  long long ns = 0;
  in >> ns >> r.peakKb >> r.code;
  r.seconds = static_cast<double>(ns) / 1e9;
  if (r.code != 0) r.log = readLog();
  return r;
}

// The same run, and an error naming the program and its first argument, with
// what it said, when it does not exit with 0.
inline ProbeResult probeChecked(const fs::path& work, const std::string& program,
                                const std::vector<std::string>& args) {
  ProbeResult r = probeRun(work, program, args);
  if (r.code != 0)
    throw std::runtime_error(fs::path(program).filename().string() + (args.empty() ? "" : " " + args.front()) +
                             " exited with " + std::to_string(r.code) + ": " + r.log);
  return r;
}

// One iteration's time, and the largest peak so far.
inline void reportRun(benchmark::State& state, const ProbeResult& r, long& peak) {
  state.SetIterationTime(r.seconds);
  peak = std::max(peak, r.peakKb);
}

}  // namespace bench
