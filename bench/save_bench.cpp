// Saving: a page of ten samples with their category-amount records, as one
// all-or-nothing save (journal, writes, syncs, commit), appended to a study
// or written over ten stored samples of a study of 1,000,000 samples.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/files.h"
#include "runtime/runtime.h"
#include "runtime/save_journal.h"

namespace {

namespace fs = std::filesystem;

constexpr int studyHandle = 3, amountHandle = 4;
constexpr int amountRecordLength = 120;  // 20 categories

void savePage(rt::Runtime& rt, const fs::path& dir, long first) {
  rt::SaveScope save(rt, (dir / ".qc-undo").string());
  rt::openRecordFile(rt, studyHandle, (dir / "PAP-1.1").string(), 30);
  for (long k = first; k < first + 10; ++k) rt::writeRecord(rt, studyHandle, k + 2, "N12-24-2026   100     3");
  rt::openRecordFile(rt, amountHandle, (dir / "PAC-1.1").string(), amountRecordLength);
  for (long k = first; k < first + 10; ++k) rt::writeRecord(rt, amountHandle, k, "1     2     ");
  rt::closeFile(rt, studyHandle);
  rt::closeFile(rt, amountHandle);
  save.commit();
}

void samplesPageSave(benchmark::State& state) {
  const bool editLarge = state.range(0) != 0;
  const fs::path dir = fs::temp_directory_path() / ("qc-save-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const long stored = editLarge ? 1000000 : 0;
  std::ofstream(dir / "PAP-1.1").flush();
  std::ofstream(dir / "PAC-1.1").flush();
  fs::resize_file(dir / "PAP-1.1", static_cast<std::uintmax_t>(stored + 2) * 30);
  fs::resize_file(dir / "PAC-1.1", static_cast<std::uintmax_t>(stored) * amountRecordLength);
  rt::Runtime rt;
  long first = editLarge ? 999991 : 1;
  for (auto _ : state) {
    savePage(rt, dir, first);
    if (!editLarge) first += 10;
  }
  fs::remove_all(dir);
}
BENCHMARK(samplesPageSave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
