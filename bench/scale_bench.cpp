// The chart program on a large data directory against a small one: what a
// key on the samples screen or the part list costs must not grow with the
// samples of the study or the entries of the part directory. Every
// benchmark runs on both (Arg 0 small, Arg 1 large):
//   small: a part directory of 19 entries; part 1's study 1 holds 30 samples;
//   large: a part directory of 9,999 entries, the files of every part in
//          the data directory; part 1's study 1 holds 1,000,000 samples (a
//          sparse file: only the samples read here are written).
// Part 1 (20 categories) is retrieved with F4 from the option menu first.
#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/defchart_data.h"
#include "bench/key_driver.h"
#include "defchart/data/part_directory.h"
#include "defchart/data/samples_screen.h"
#include "defchart/data/study_directory.h"
#include "runtime/runtime.h"

namespace {

struct Scale {
  long samples;
  int entries;
  long retrieveFrom;       // the page F4 retrieves (the field takes four digits)
  std::string startTyped;  // what is typed into the field
};

Scale scaleOf(const benchmark::State& state) {
  if (state.range(0) == 0) return {30, 19, 11, "11"};
  if (state.range(0) == 2) return {3000, 19, 1991, "1991"};
  return {1000000, 9999, 9991, "9991"};
}

// The data directory of the scale, made once and shared by the benchmarks
// (the paging writes back the records it shows, unchanged), removed at the
// end of the program. The samples that the benchmarks read are written:
// the first page, the pages around the F4 start and the last twenty. On the
// large scale every part of the directory has its files, as a data
// directory that has grown to 9,999 parts holds them: some 20,000 files.
const bench::DefchartWorkDir& scaleData(const Scale& s) {
  static std::map<long, std::unique_ptr<bench::DefchartWorkDir>> made;
  auto& dir = made[s.samples];
  if (!dir) {
    dir = std::make_unique<bench::DefchartWorkDir>();
    dir->addPart("WIDGET", 20);
    dir->fillFirstStudy(s.samples, {{1, 10}, {s.retrieveFrom - 10, s.retrieveFrom + 19}, {s.samples - 19, s.samples}});
    dir->extendDirectory(s.entries);
    if (s.entries > 1000) dir->addPartFiles(s.entries);
  }
  return *dir;
}

// Runs the program with part 1 retrieved, then the keys of `setup` and the
// cycle; checks that the screen shows `expected` at (row, column) at the end.
void runScale(benchmark::State& state, const std::string& setup, const std::vector<bench::Step>& cycle, int row,
              int column, const std::string& expected) {
  const bench::DefchartWorkDir& dir = scaleData(scaleOf(state));
  rt::Runtime rt;
  bench::KeyDriver keys(state, "{F4}1{ENTER}" + setup, cycle);
  dir.runProgram(rt, [&](const std::function<void()>& program) { keys.run(rt, program); });
  keys.expectScreen(rt, row, column, expected);
}

// Goal: F3 at the option menu, which finds the latest study of the part,
// counts its samples and shows the add page after the last sample, costs
// the same on the large study as on the small one. Esc back is not timed.
void samplesScreenOpen(benchmark::State& state) {
  runScale(state, "", {bench::timed("{F3}"), bench::untimed("{ESC}")}, 2, 51, "OPTION MENU");
}
BENCHMARK(samplesScreenOpen)->ArgName("large")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Goal: retrieving stored samples (F4, the start number, Enter: the total
// counted, the page read and drawn in edit mode) costs the same on the
// large study as on the small one. The start field takes four digits, so the
// large study's page is retrieved from 9,991 (samplePageLoad below reads
// the page at 999,991); the typed digits are not timed.
void samplesRetrieve(benchmark::State& state) {
  const Scale s = scaleOf(state);
  runScale(state, "{F3}", {bench::timedPart("{F4}"), bench::untimed(s.startTyped), bench::timed("{ENTER}")}, 5, 2,
           (s.retrieveFrom < 1000 ? "  " : "") + std::to_string(s.retrieveFrom) + ":");
}
BENCHMARK(samplesRetrieve)->ArgName("large")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Goal: paging on the samples screen in edit mode costs the same on the
// large study as on the small one. Each PgDn and PgUp saves the page shown
// (journal, writes, syncs, commit), then reads and draws the next; the
// keys go back and forth between the retrieved page and the one after it.
// Arg 2: 0 times PgDn, 1 times PgUp. Size 2 is a study of 3,000 samples
// (a study file just over 64 KiB), between the two.
void samplesPaging(benchmark::State& state) {
  const Scale s = scaleOf(state);
  const bool up = state.range(1) != 0;
  runScale(
      state, "{F3}{F4}" + s.startTyped + "{ENTER}",
      {up ? bench::untimed("{PGDN}") : bench::timed("{PGDN}"), up ? bench::timed("{PGUP}") : bench::untimed("{PGUP}")},
      2, 65, "EDIT");
}
BENCHMARK(samplesPaging)
    ->ArgNames({"large", "up"})
    ->ArgsProduct({{0, 2, 1}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Goal: the page at sample 999,991 of the large study (the samples screen's
// own page load and drawing, which Enter after F4 and the paging keys call)
// costs the same as a page of the small study (from 21).
void samplePageLoad(benchmark::State& state) {
  const Scale s = scaleOf(state);
  const bench::DefchartWorkDir& dir = scaleData(s);
  rt::Runtime rt;
  defchart::Defchart st(rt);
  st.config.dataPath = dir.data.string();
  st.pathSeparator = "\\";
  defchart::loadPart(st, 1);
  defchart::countSamples(st);
  const double first = static_cast<double>(s.samples - 9);
  for (auto _ : state) {
    st.firstSampleOnPage = first;
    defchart::loadSamplePage(st);
    defchart::drawSamplePage(st);
  }
  if (st.samplePage[1].size != std::to_string(100 + static_cast<long>(first) % 50) + "   ")
    state.SkipWithError("the page does not hold the stored samples");
}
BENCHMARK(samplePageLoad)->ArgName("large")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Goal: F4 at the option menu, which counts the part directory and lists
// its first page, costs the same on 9,999 entries as on 19. Esc back is
// not timed.
void partListOpen(benchmark::State& state) {
  runScale(state, "", {bench::timed("{F4}"), bench::untimed("{ESC}")}, 2, 51, "OPTION MENU");
}
BENCHMARK(partListOpen)->ArgName("large")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Goal: the PgDn that lists the last page of the part directory (entries
// 9,991 to 9,999; on the small directory 11 to 19) costs the same on both.
// The list has no other way to its end than a page at a time, so each
// iteration opens the list and pages through it; only the last PgDn is
// timed. The iterations are fixed: one pass through 9,999 entries takes
// about a thousand keys.
void partListLastPage(benchmark::State& state) {
  const Scale s = scaleOf(state);
  const int pages = (s.entries + 9) / 10;
  std::vector<bench::Step> cycle{bench::untimed("{F4}")};
  for (int p = 2; p < pages; ++p) cycle.push_back(bench::untimed("{PGDN}"));
  cycle.push_back(bench::timed("{PGDN}"));
  cycle.push_back(bench::untimed("{ESC}"));
  // The run ends as the timed PgDn is typed: the page before the last is shown.
  runScale(state, "", cycle, 5, 2, " " + std::to_string((pages - 2) * 10 + 1) + " ");
}
BENCHMARK(partListLastPage)
    ->ArgName("large")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
