// Two reports of the command line beside peers that do the same job, each
// side a whole process started through qc_peak_probe (wall time from fork to
// exit, the process's own peak resident size as "peak_kb"):
//
// - peersPChart: the P-chart of a study of 100 samples drawn to PNG by
//   `defchart pchart` and by base R (bench/peers/pchart.R reading the study
//   as `defchart export` writes it), and `defchart pchart` to SVG and PDF;
// - peersAnova: the analysis of variance of the demo's eight-trial array of
//   seven factors with two replications, `anova report` as JSON and
//   statsmodels (bench/peers/anova_ols.py reading the same numbers as CSV).
//
// A peer's case, run after ours in the same run, also reports time_ratio
// (peer time / ours) and peak_ratio (peer peak / ours). A case whose program
// is missing or fails is skipped with the reason. The peers come with
// bench/peers/install.sh (see bench/peers/README.md).
#include <benchmark/benchmark.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/defchart_data.h"
#include "bench/process_probe.h"

namespace {

namespace fs = std::filesystem;

// Debian's, which python3-statsmodels installs for.
const std::string rscript = "/usr/bin/Rscript";
const std::string python = "/usr/bin/python3";
const std::string installHint = "run bench/peers/install.sh";

std::string peerScript(const std::string& name) { return std::string(QC_SOURCE_DIR) + "/bench/peers/" + name; }

// Our side of a case, by the case's name, for the ratios of the peer's side.
struct Measured {
  double seconds = 0;  // mean of the timed runs
  long peakKb = 0;     // largest peak of the runs
};
std::map<std::string, Measured> oursMeasured;

// What a failed run said, short: its first line and, when there are more,
// its last (where a traceback ends with the error).
std::string said(const std::string& log) {
  std::vector<std::string> lines;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);)
    if (line.find_first_not_of(" \t\r") != std::string::npos) lines.push_back(line.substr(0, 200));
  if (lines.empty()) return "(nothing said)";
  return lines.size() == 1 ? lines.front() : lines.front() + " ... " + lines.back();
}

// Runs `program args` in `work`: once to check that it works and makes
// `output`, then timed for every iteration. Sets peak_kb and bytes (the
// size of `output`). Returns false, the case skipped with the reason, when
// the program is missing or a run fails.
bool timeRuns(benchmark::State& state, const fs::path& work, const std::string& program,
              const std::vector<std::string>& args, const fs::path& output, const std::string& missingHint,
              Measured& measured) {
  const std::string what = fs::path(program).filename().string() + (args.empty() ? "" : " " + args.front());
  if (::access(program.c_str(), X_OK) != 0) {
    state.SkipWithError((program + " is not there: " + missingHint).c_str());
    return false;
  }
  auto failed = [&](const bench::ProbeResult& r) {
    state.SkipWithError((what + " exited with " + std::to_string(r.code) + ": " + said(r.log)).c_str());
  };
  fs::remove(output);
  const bench::ProbeResult check = bench::probeRun(work, program, args);
  if (check.code != 0) {
    failed(check);
    return false;
  }
  if (!fs::exists(output) || fs::file_size(output) == 0) {
    state.SkipWithError((what + " made no " + output.filename().string()).c_str());
    return false;
  }
  long peak = 0;
  double total = 0;
  for (auto _ : state) {
    const bench::ProbeResult r = bench::probeRun(work, program, args);
    if (r.code != 0) {
      failed(r);
      return false;
    }
    bench::reportRun(state, r, peak);
    total += r.seconds;
  }
  measured = {total / static_cast<double>(state.iterations()), peak};
  state.counters["peak_kb"] = static_cast<double>(peak);
  state.counters["bytes"] = static_cast<double>(fs::file_size(output));
  return true;
}

void timeOurs(benchmark::State& state, const std::string& name, const fs::path& work, const std::string& program,
              const std::vector<std::string>& args, const fs::path& output) {
  Measured m;
  if (timeRuns(state, work, program, args, output, "build the release preset", m)) oursMeasured[name] = m;
}

void timePeer(benchmark::State& state, const std::string& name, const fs::path& work, const std::string& program,
              const std::vector<std::string>& args, const fs::path& output) {
  Measured m;
  if (!timeRuns(state, work, program, args, output, installHint, m)) return;
  const auto ours = oursMeasured.find(name);
  if (ours == oursMeasured.end()) return;
  state.counters["time_ratio"] = m.seconds / ours->second.seconds;
  state.counters["peak_ratio"] = static_cast<double>(m.peakKb) / static_cast<double>(ours->second.peakKb);
}

// A data path with one part of 20 categories whose first study has 100
// samples with their amounts, and that study exported as CSV for the peer.
struct PChartFixture {
  bench::DefchartWorkDir dir;
  fs::path csv;
  bench::ProbeResult exported;
  PChartFixture() : csv(dir.work / "study.csv") {
    dir.addPart("BENCH-1", 20);
    dir.fillFirstStudy(100, {{1, 100}});
    dir.releaseDataPath();
    exported = bench::probeRun(dir.work, bench::packageProgram("defchart"),
                               {"export", "--data-path", dir.data.string(), "--part", "1", "--study", "1", "--format",
                                "csv", "--output", csv.string()});
  }
};

enum class Side { ours, peer };

void peersPChart(benchmark::State& state, Side side, const std::string& format) {
  PChartFixture f;
  const fs::path out = f.dir.work / ("chart." + format);
  if (side == Side::ours) {
    timeOurs(state, "pchart_" + format, f.dir.work, bench::packageProgram("defchart"),
             {"pchart", "--data-path", f.dir.data.string(), "--part", "1", "--study", "1", "--last", "100", "--format",
              format, "--output", out.string()},
             out);
    return;
  }
  if (f.exported.code != 0) {
    state.SkipWithError(
        ("defchart export of the study exited with " + std::to_string(f.exported.code) + ": " + said(f.exported.log))
            .c_str());
    return;
  }
  timePeer(state, "pchart_" + format, f.dir.work, rscript,
           {"--vanilla", "--default-packages=utils,grDevices,graphics", peerScript("pchart.R"), f.csv.string(), "100",
            out.string()},
           out);
}
BENCHMARK_CAPTURE(peersPChart, defchart_png, Side::ours, "png")
    ->UseManualTime()
    ->MinTime(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(peersPChart, R_png, Side::peer, "png")->UseManualTime()->MinTime(2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(peersPChart, defchart_svg, Side::ours, "svg")
    ->UseManualTime()
    ->MinTime(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(peersPChart, defchart_pdf, Side::ours, "pdf")
    ->UseManualTime()
    ->MinTime(2)
    ->Unit(benchmark::kMillisecond);

// The observations of an experiment file as CSV: a column per factor, named
// A, B, ... and holding its level, and the response y, a row per response.
// Reads the TRIAL lines only (a demo file, checked by `anova` itself).
void writeObservationsCsv(const fs::path& experiment, const fs::path& csv) {
  std::ifstream in(experiment);
  std::ostringstream rows;
  std::size_t factors = 0;
  std::string line;
  while (std::getline(in, line)) {
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string key = line.substr(0, colon);
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (key != "TRIAL") continue;
    const auto bar = line.find('|', colon);
    std::string levels;
    for (char c : line.substr(colon + 1, bar - colon - 1))
      if (std::isdigit(static_cast<unsigned char>(c))) levels += c;
    factors = levels.size();
    std::istringstream responses(line.substr(bar + 1));
    std::string y;
    while (responses >> y) {
      for (char c : levels) rows << c << ',';
      rows << y << "\r\n";
    }
  }
  std::ofstream out(csv, std::ios::binary);
  for (std::size_t k = 0; k < factors; ++k) out << static_cast<char>('A' + k) << ',';
  out << "y\r\n" << rows.str();
}

void peersAnova(benchmark::State& state, Side side) {
  bench::DefchartWorkDir dir;  // for its working directory
  const fs::path experiment = dir.work / "L8-SEVEN.EXP";
  fs::copy_file(fs::path(QC_SOURCE_DIR) / "demo" / "L8-SEVEN.EXP", experiment);
  // Both sides write the table on standard output, which the probe's log takes.
  const fs::path out = dir.work / "probe-log";
  if (side == Side::ours) {
    timeOurs(state, "anova", dir.work, bench::packageProgram("anova"),
             {"report", experiment.string(), "--criterion", "1", "--report", "anova", "--format", "json"}, out);
    return;
  }
  const fs::path csv = dir.work / "observations.csv";
  writeObservationsCsv(experiment, csv);
  timePeer(state, "anova", dir.work, python, {"-I", peerScript("anova_ols.py"), csv.string()}, out);
}
BENCHMARK_CAPTURE(peersAnova, anova_json, Side::ours)->UseManualTime()->MinTime(2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(peersAnova, statsmodels, Side::peer)->UseManualTime()->MinTime(2)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The floor under every whole-process case: starting and ending a program
// that does nothing, through the same probe. A ratio of 100 to a peer cannot
// go beyond the peer's time divided by this.
void peersFloor(benchmark::State& state) {
  const fs::path work = fs::temp_directory_path();
  long peak = 0;
  for (auto _ : state) {
    const bench::ProbeResult r = bench::probeRun(work, "/bin/true", {});
    if (r.code != 0) {
      state.SkipWithError("/bin/true failed");
      return;
    }
    bench::reportRun(state, r, peak);
  }
}
BENCHMARK(peersFloor)->UseManualTime()->MinTime(2)->Unit(benchmark::kMillisecond);

}  // namespace
