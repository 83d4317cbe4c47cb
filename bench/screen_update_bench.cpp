// What one screen update costs the program on the terminal side: the
// terminal's picture made from the screen model and the bytes that bring the
// terminal to it, for one typed character and for a screen the program
// draws anew (cleared, every label written again), of which only the cells
// that differ go out.
#include <benchmark/benchmark.h>

#include <string>

#include "runtime/runtime.h"
#include "runtime/screen.h"
#include "runtime/terminal/screen_layout.h"
#include "runtime/terminal/screen_writer.h"

namespace {

rt::terminal::TerminalCaps xtermCaps() {
  rt::terminal::TerminalCaps c;
  c.cup = "\x1b[%i%p1%d;%p2%dH";
  c.clear = "\x1b[H\x1b[2J";
  c.sgr0 = "\x1b(B\x1b[m";
  c.bold = "\x1b[1m";
  c.blink = "\x1b[5m";
  c.rev = "\x1b[7m";
  c.setaf = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
  c.setab = "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
  c.civis = "\x1b[?25l";
  c.cnorm = "\x1b[?12l\x1b[?25h";
  c.cvvis = "\x1b[?12;25h";
  c.colours = 256;
  c.autoMargins = c.newlineGlitch = c.backColourErase = true;
  return c;
}

// A full entry screen: a frame, labels and fields.
void drawEntryScreen(rt::Runtime& rt, int variant) {
  rt::color(rt, 15, 9);
  rt::cls(rt);
  for (int r = 3; r <= 22; ++r) {
    rt::locate(rt, r, 3);
    rt::print(rt, "Field " + std::to_string(r + variant) + " . . . . . . . . . . . . .");
  }
  rt::locate(rt, 10, 42);
}

// Goal: well under the 1 ms of a key, so the terminal adds nothing a person notices.
void screenUpdateTypedCharacter(benchmark::State& state) {
  rt::Runtime rt;
  const auto caps = xtermCaps();
  rt::terminal::TerminalShows shows;
  drawEntryScreen(rt, 0);
  rt::terminal::updateTerminal(caps, shows, rt::terminal::composeFrame(rt, 25, 80));
  int col = 42;
  std::size_t bytes = 0;
  unsigned typed = 0;
  for (auto _ : state) {
    // A field of 29 characters typed over and over, each time other letters.
    rt::locate(rt, 10, col);
    rt::print(rt, std::string(1, static_cast<char>('A' + typed++ % 26)));
    col = col < 70 ? col + 1 : 42;
    std::string out = rt::terminal::updateTerminal(caps, shows, rt::terminal::composeFrame(rt, 25, 80));
    bytes += out.size();
    benchmark::DoNotOptimize(out);
  }
  state.counters["bytes"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(screenUpdateTypedCharacter);

void screenUpdateWholeScreen(benchmark::State& state) {
  rt::Runtime rt;
  const auto caps = xtermCaps();
  rt::terminal::TerminalShows shows;
  int variant = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    drawEntryScreen(rt, variant++ % 2);
    std::string out = rt::terminal::updateTerminal(caps, shows, rt::terminal::composeFrame(rt, 25, 80));
    bytes += out.size();
    benchmark::DoNotOptimize(out);
  }
  state.counters["bytes"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(screenUpdateWholeScreen);

}  // namespace
