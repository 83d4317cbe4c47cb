// Printing: a print job of a full text page and one with a chart's screen
// copy, each laid out and made into a finished PDF document in memory (the
// print queue's path, without the client) and into a PDF folder.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "runtime/graphics.h"
#include "runtime/printer.h"
#include "runtime/runtime.h"

namespace {

namespace fs = std::filesystem;

void printOnePage(rt::Runtime& rt, bool withScreenCopy) {
  if (withScreenCopy) {
    rt::screenMode(rt, 3);
    rt::line(rt, 0, 0, 719, 347, 1, rt::LineKind::Box);
    rt::line(rt, 0, 0, 719, 347);
    rt::printScreen(rt);
    rt::lprint(rt, "\x0c");
  }
  for (int line = 1; line <= 60; ++line)
    rt::lprintUsing(rt, "  ###  \\              \\  ###.#####  ####.##\r",
                    {double(line), "CATEGORY NAME", line * 0.731, line * 3.3});
  rt::lprint(rt, "\x0c");
  rt::endPrintJob(rt);
}

void printJobToPdfFolder(benchmark::State& state) {
  const fs::path folder = fs::temp_directory_path() / ("qc-print-bench-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  rt::Runtime rt;
  rt.printer.setting = {rt::PrinterKind::Pdf, folder.string()};
  for (auto _ : state) {
    printOnePage(rt, state.range(0) != 0);
    state.PauseTiming();
    for (const std::string& f : rt.printer.printedFiles) fs::remove(f);
    rt.printer.printedFiles.clear();
    rt.printer.bytes.clear();
    state.ResumeTiming();
  }
  fs::remove_all(folder);
}
BENCHMARK(printJobToPdfFolder)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
