// Times the keys of a program driven in-process: a console that types a
// script to reach a screen, then a cycle of keys over and over, and measures
// the chosen keys of the cycle as the program handles them. A key's time
// runs from the moment the program takes it to the moment the program waits
// for the next one (nothing waits then, as with a person at the keyboard),
// so it holds everything the key makes the program do: file reads and
// writes, the screen model and the framebuffer. The benchmark uses manual
// time: keys not measured (those that only bring the screen back to where
// the cycle starts) cost nothing in the figures.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/headless.h"
#include "runtime/keys.h"
#include "runtime/runtime.h"

namespace bench {

// What a step of the cycle counts for: nothing, a part of the iteration
// being measured, or its last part (the iteration closes after it).
enum class Timing { none, part, last };

struct Step {
  std::string keys;  // in the key script notation of runtime/keys.h
  Timing timing = Timing::none;
};

inline Step untimed(std::string keys) { return {std::move(keys), Timing::none}; }
// A measured key: one iteration of the benchmark.
inline Step timed(std::string keys) { return {std::move(keys), Timing::last}; }
// A measured key whose time adds to the iteration that a later timed() step closes.
inline Step timedPart(std::string keys) { return {std::move(keys), Timing::part}; }

class KeyDriver {
 public:
  KeyDriver(benchmark::State& state, std::string_view setup, const std::vector<Step>& cycle) : state_(state) {
    for (const auto& group : rt::parseKeyScript(setup))
      for (const rt::Key& k : group) setup_.push_back(k);
    for (const Step& s : cycle) {
      std::vector<rt::Key> keys;
      for (const auto& group : rt::parseKeyScript(s.keys))
        for (const rt::Key& k : group) keys.push_back(k);
      // Every key of a timed step is measured; only the last one of a
      // timed() step closes the iteration.
      for (std::size_t i = 0; i < keys.size(); ++i) {
        Timing t = s.timing;
        if (t == Timing::last && i + 1 < keys.size()) t = Timing::part;
        cycle_.push_back({keys[i], t});
      }
    }
  }

  // Puts the driver's console into the runtime.
  void install(rt::Runtime& rt) {
    rt.console = rt::Console{};
    rt.console.present = [](rt::Runtime&) {};
    rt.console.keyWaiting = [this](rt::Runtime&, int timeoutMs) { return keyWaiting(timeoutMs); };
    rt.console.takeKey = [this](rt::Runtime&) { return takeKey(); };
  }

  // Runs the program with the driver's console until the benchmark has its
  // iterations; a run that ends before (the program left the screen, the
  // cycle went wrong) is reported as the benchmark's error.
  void run(rt::Runtime& rt, const std::function<void()>& body) {
    install(rt);
    const rt::RunOutcome out = rt::runHeadless(rt, body);
    if (!finished_) {
      std::string why = out.ended        ? "the program ended"
                        : out.handedOver ? "the program handed over"
                                         : "the keys ran out";
      state_.SkipWithError((why + " before the benchmark had its iterations").c_str());
    }
  }

  // After the run: the screen shows `text` at (row, column), or the
  // benchmark is reported as measuring something else.
  void expectScreen(const rt::Runtime& rt, int row, int column, std::string_view text) {
    if (std::getenv("QC_BENCH_SHOW_SCREEN"))
      for (int r = 1; r <= 25; ++r) std::fprintf(stderr, "%2d|%s|\n", r, rt.screen.text(r).c_str());
    if (state_.error_occurred()) return;
    const std::string shown = rt.screen.text(row, column, static_cast<int>(text.size()));
    if (shown != text)
      state_.SkipWithError(
          ("the screen shows \"" + shown + "\" where \"" + std::string(text) + "\" was expected").c_str());
  }

 private:
  using Clock = std::chrono::steady_clock;

  benchmark::State& state_;
  std::vector<rt::Key> setup_;
  std::vector<std::pair<rt::Key, Timing>> cycle_;
  std::size_t nextSetup_ = 0;
  std::size_t nextCycle_ = 0;
  bool ready_ = false;  // a key is typed and not yet taken
  rt::Key readyKey_;
  Timing readyTiming_ = Timing::none;
  bool measuring_ = false;  // the key the program is on is measured
  Timing measuredTiming_ = Timing::none;
  bool iterationOpen_ = false;  // KeepRunning began an iteration not yet given its time
  double iterationSeconds_ = 0;
  Clock::time_point start_;
  bool finished_ = false;
  int pausesWithoutKey_ = 0;

  // The program waits with nothing to do: the key it was on is done.
  void programIdle() {
    if (!measuring_) return;
    iterationSeconds_ += std::chrono::duration<double>(Clock::now() - start_).count();
    measuring_ = false;
    if (measuredTiming_ == Timing::last) {
      state_.SetIterationTime(iterationSeconds_);
      iterationSeconds_ = 0;
      iterationOpen_ = false;
    }
  }

  // Types the next key of the setup or of the cycle.
  void typeNext() {
    if (nextSetup_ < setup_.size()) {
      readyKey_ = setup_[nextSetup_++];
      readyTiming_ = Timing::none;
    } else {
      if (cycle_.empty()) throw rt::ScriptEnded{};
      const auto& [key, timing] = cycle_[nextCycle_];
      nextCycle_ = (nextCycle_ + 1) % cycle_.size();
      readyKey_ = key;
      readyTiming_ = timing;
      if (timing != Timing::none && !iterationOpen_) {
        if (!state_.KeepRunning()) {
          finished_ = true;
          throw rt::ScriptEnded{};
        }
        iterationOpen_ = true;
      }
    }
    ready_ = true;
  }

  // A look without waiting finds nothing typed ahead. A pause of the
  // program finds nothing either (the person is slower than the program's
  // short pauses), unless it is the second in a row with nothing between
  // (a cursor blinking with pauses alone); a wait as long as it takes gets
  // the next key. The program has finished its key at the first pause.
  bool keyWaiting(int timeoutMs) {
    if (ready_) return true;
    if (timeoutMs == 0) return false;
    programIdle();
    if (timeoutMs > 0 && ++pausesWithoutKey_ < 2) return false;
    pausesWithoutKey_ = 0;
    typeNext();
    return true;
  }

  rt::Key takeKey() {
    if (!ready_) throw rt::ScriptEnded{};
    ready_ = false;
    pausesWithoutKey_ = 0;
    measuring_ = readyTiming_ != Timing::none;
    measuredTiming_ = readyTiming_;
    if (measuring_) start_ = Clock::now();
    return readyKey_;
  }
};

}  // namespace bench
