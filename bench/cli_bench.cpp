// The command line's data in and out, whole process: `defchart import` of a
// CSV of samples with 20 category amounts each into an empty study, and
// `defchart export` of that study as CSV and of its part as JSON (and that
// JSON imported into an empty data path), for 10,000 and 100,000 samples.
// Each run is the real program started through qc_peak_probe, which times
// it from fork to exit and reports its own peak resident size
// ("peak_kb").
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "bench/defchart_data.h"
#include "bench/process_probe.h"

namespace {

namespace fs = std::filesystem;

constexpr int categories = 20;

using bench::ProbeResult;

ProbeResult probe(const fs::path& work, const std::vector<std::string>& args) {
  return bench::probeChecked(work, bench::packageProgram("defchart"), args);
}

using Files = std::map<std::string, std::string>;

Files filesOf(const fs::path& dir) {
  Files files;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::ifstream in(e.path(), std::ios::binary);
    files[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

void restore(const fs::path& dir, const Files& files) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const auto& [name, bytes] : files) std::ofstream(dir / name, std::ios::binary) << bytes;
}

// Sample k: size 100 + k % 50, k % 7 defective, all of them in category 1
// and (k + c) % 3 more in each category c after it.
void writeSamplesCsv(const fs::path& file, long samples) {
  std::ofstream out(file, std::ios::binary);
  out << "date,size,defective";
  for (int c = 1; c <= categories; ++c) out << ",CAT " << c;
  out << "\r\n";
  for (long k = 1; k <= samples; ++k) {
    const defchart::SampleRecord s = bench::benchSample(k);
    out << s.sampleDate << ',' << s.sampleSize << ',' << s.defectiveCount << ',' << s.defectiveCount;
    for (int c = 2; c <= categories; ++c) out << ',' << (k + c) % 3;
    out << "\r\n";
  }
}

// A part of 20 categories with an empty first study, the CSV of `samples`
// samples, and the files as they were before any import.
struct ImportFixture {
  bench::DefchartWorkDir dir;
  fs::path csv;
  Files empty;
  explicit ImportFixture(long samples) : csv(dir.work / "samples.csv") {
    dir.addPart("BENCH-1", categories);
    dir.releaseDataPath();
    empty = filesOf(dir.data);
    writeSamplesCsv(csv, samples);
  }
  ProbeResult importCsv() {
    return probe(dir.work, {"import", "--data-path", dir.data.string(), "--part", "1", "--study", "1", csv.string()});
  }
};

void cliImportCsv(benchmark::State& state) {
  ImportFixture f(state.range(0));
  long peak = 0;
  for (auto _ : state) {
    restore(f.dir.data, f.empty);
    bench::reportRun(state, f.importCsv(), peak);
  }
  state.counters["peak_kb"] = static_cast<double>(peak);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(cliImportCsv)->ArgName("samples")->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

void cliExport(benchmark::State& state) {
  const bool json = state.range(1) != 0;
  ImportFixture f(state.range(0));
  f.importCsv();
  const fs::path out = f.dir.work / (json ? "part.json" : "study.csv");
  std::vector<std::string> args{"export", "--data-path", f.dir.data.string(), "--part", "1"};
  if (!json) args.insert(args.end(), {"--study", "1"});
  args.insert(args.end(), {"--format", json ? "json" : "csv", "--output", out.string()});
  long peak = 0;
  for (auto _ : state) bench::reportRun(state, probe(f.dir.work, args), peak);
  state.counters["peak_kb"] = static_cast<double>(peak);
  state.counters["bytes"] = static_cast<double>(fs::file_size(out));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(cliExport)
    ->ArgNames({"samples", "json"})
    ->ArgsProduct({{10000, 100000}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void cliImportJson(benchmark::State& state) {
  ImportFixture f(state.range(0));
  f.importCsv();
  const fs::path json = f.dir.work / "part.json";
  probe(f.dir.work,
        {"export", "--data-path", f.dir.data.string(), "--part", "1", "--format", "json", "--output", json.string()});
  const fs::path target = f.dir.work / "EMPTY";
  long peak = 0;
  for (auto _ : state) {
    restore(target, {});
    bench::reportRun(state, probe(f.dir.work, {"import", "--data-path", target.string(), json.string()}), peak);
  }
  state.counters["peak_kb"] = static_cast<double>(peak);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(cliImportJson)->ArgName("samples")->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

// The floor under all of these: the program started for `--version`.
void cliStart(benchmark::State& state) {
  bench::DefchartWorkDir dir;
  long peak = 0;
  for (auto _ : state) bench::reportRun(state, probe(dir.work, {"--version"}), peak);
  state.counters["peak_kb"] = static_cast<double>(peak);
}
BENCHMARK(cliStart)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
