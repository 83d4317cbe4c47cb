// The terminal console on a pseudo-terminal: the processor time a program
// uses while it waits for a key, and the bytes sent to the terminal when one
// character is typed into a field.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/pty_child.h"
#include "runtime/runtime.h"
#include "runtime/screen.h"
#include "runtime/terminal/terminal.h"

namespace {

double cpuSeconds() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return seconds(u.ru_utime) + seconds(u.ru_stime);
}

// A child on a new pseudo-terminal of 80 by 25 running `body` on the
// terminal console; `report` is the write end of a pipe to the parent and
// `go` the read end of one from it.
struct Child {
  pid_t pid = -1;
  int master = -1;
  int fromChild = -1;
  int toChild = -1;
};

template <class Body>
Child startChild(Body body) {
  int up[2], down[2];
  if (::pipe(up) != 0 || ::pipe(down) != 0) throw std::runtime_error("pipe");
  Child c;
  c.pid = bench::forkOnTerminal(c.master, 25, 80);
  if (c.pid == 0) {
    ::close(up[0]);
    ::close(down[1]);
    int status = 0;
    {
      rt::Runtime rt;
      status = rt::terminal::runProgram(rt, [&] { body(rt, up[1], down[0]); });
    }
    ::_exit(status);
  }
  ::close(up[1]);
  ::close(down[0]);
  c.fromChild = up[0];
  c.toChild = down[1];
  return c;
}

using bench::drain;

// Waits for the child's message, reading the terminal meanwhile so that
// the child never blocks on a full terminal.
template <class T>
bool receive(const Child& c, T& value, std::size_t* bytesSeen = nullptr) {
  for (;;) {
    pollfd p[2] = {{c.fromChild, POLLIN, 0}, {c.master, POLLIN, 0}};
    if (::poll(p, 2, 30000) <= 0) return false;
    if (p[1].revents & POLLIN) {
      std::size_t n = drain(c.master, 0);
      if (bytesSeen) *bytesSeen += n;
    }
    if (p[0].revents & (POLLIN | POLLHUP)) return ::read(c.fromChild, &value, sizeof value) == sizeof value;
  }
}

void finish(Child& c) {
  ::close(c.toChild);
  drain(c.master, 100);
  bench::reap(c.pid, 5000);
  ::close(c.fromChild);
  ::close(c.master);
}

// Goal: under 10 ms of processor time for ten seconds of waiting.
void BM_IdleWaitForAKey(benchmark::State& state) {
  for (auto _ : state) {
    Child c = startChild([](rt::Runtime& rt, int report, int) {
      rt::color(rt, 15, 9);
      rt::cls(rt);
      rt.console.present(rt);
      double before = cpuSeconds();
      rt.console.keyWaiting(rt, 10000);
      double used = cpuSeconds() - before;
      [[maybe_unused]] ssize_t n = ::write(report, &used, sizeof used);
    });
    double used = -1;
    if (!receive(c, used)) state.SkipWithError("no report from the child");
    state.counters["cpu_ms"] = used * 1000.0;
    finish(c);
  }
}
BENCHMARK(BM_IdleWaitForAKey)->Iterations(1)->Unit(benchmark::kSecond);

// Goal: under 16 bytes for one character typed into an input field. The
// argument is the field's colours: 0 the ordinary text colours (15 on 9),
// in which the field editor types; 1 black on grey.
void BM_BytesPerTypedCharacter(benchmark::State& state) {
  constexpr int typed = 20;
  const bool otherColours = state.range(0) == 1;
  for (auto _ : state) {
    Child c = startChild([otherColours](rt::Runtime& rt, int report, int go) {
      // A screen of text and a field of fill characters, as on the entry screens.
      rt::color(rt, 15, 9);
      rt::cls(rt);
      for (int r = 5; r <= 15; ++r) {
        rt::locate(rt, r, 3);
        rt::print(rt, "Part Number . . . . . . . . . . . . .");
      }
      if (otherColours) rt::color(rt, 0, 7);
      rt::locate(rt, 10, 42);
      rt::print(rt, std::string(30, static_cast<char>(254)));
      rt::locate(rt, 10, 42, true, 0, 13);
      rt.console.present(rt);
      int ready = 0;
      for (int i = 0; i <= typed; ++i) {
        [[maybe_unused]] ssize_t w = ::write(report, &ready, sizeof ready);
        char token = 0;
        if (::read(go, &token, 1) != 1 || i == typed) break;
        rt::locate(rt, 10, 42 + i);
        rt::print(rt, std::string(1, static_cast<char>('A' + i % 26)));
        rt.console.present(rt);
      }
    });
    std::vector<std::size_t> bytes;
    int ready = 0;
    if (!receive(c, ready)) state.SkipWithError("no report from the child");
    drain(c.master, 100);  // the first screen
    for (int i = 0; i < typed; ++i) {
      char token = 1;
      [[maybe_unused]] ssize_t w = ::write(c.toChild, &token, 1);
      std::size_t seen = 0;
      if (!receive(c, ready, &seen)) {
        state.SkipWithError("no report from the child");
        break;
      }
      bytes.push_back(seen + drain(c.master, 50));
    }
    char token = 1;
    [[maybe_unused]] ssize_t w = ::write(c.toChild, &token, 1);
    finish(c);
    if (!bytes.empty()) {
      std::size_t sum = 0;
      for (auto b : bytes) sum += b;
      state.counters["bytes_mean"] = static_cast<double>(sum) / static_cast<double>(bytes.size());
      state.counters["bytes_max"] = static_cast<double>(*std::max_element(bytes.begin(), bytes.end()));
    }
  }
}
BENCHMARK(BM_BytesPerTypedCharacter)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
