// Keys on the chart program's screens, the whole program running in-process
// on a temporary data directory (bench/key_driver.h times each key from the
// moment the program takes it to its next wait for a key).
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "bench/defchart_data.h"
#include "bench/key_driver.h"

namespace {

// Goal: one key on the samples screen costs under 1 ms. Study 1 holds a
// page of ten samples, retrieved with F4 from sample 1 (edit mode), the
// cursor in the sample size field. Arg 0 times a digit typed into the field
// (line after line), Arg 1 the Down that takes the cursor to the next line;
// the Ups back to line 1 are not timed.
void samplesScreenKey(benchmark::State& state) {
  const bool down = state.range(0) != 0;
  bench::DefchartWorkDir dir;
  dir.addPart("WIDGET", 20);
  dir.fillFirstStudy(10, {{1, 10}});
  std::vector<bench::Step> cycle;
  for (int line = 1; line <= 10; ++line) {
    cycle.push_back(down ? bench::untimed("1") : bench::timed("1"));
    if (line < 10) cycle.push_back(down ? bench::timed("{DOWN}") : bench::untimed("{DOWN}"));
  }
  for (int line = 10; line > 1; --line) cycle.push_back(bench::untimed("{UP}"));
  rt::Runtime rt;
  bench::KeyDriver keys(state, "{F4}1{ENTER}{F3}{F4}{ENTER}{CTRL+RIGHT}", cycle);
  dir.runProgram(rt, [&](const std::function<void()>& program) { keys.run(rt, program); });
  keys.expectScreen(rt, 2, 65, "EDIT");
  keys.expectScreen(rt, 5, 2, "   1:");
}
BENCHMARK(samplesScreenKey)->ArgName("down")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
