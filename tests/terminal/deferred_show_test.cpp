// The deferred show: a picture goes out once the work has lasted its time,
// never when the screen was shown again before, and the latest picture asked
// for with `replace` is the one that goes out.
#include "runtime/terminal/deferred_show.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using rt::terminal::cancelShow;
using rt::terminal::scheduleShow;
using rt::terminal::showScheduled;

// Waits (at most two seconds) until nothing is scheduled any more.
void waitUntilShown() {
  for (int i = 0; i < 400 && showScheduled(); ++i) std::this_thread::sleep_for(5ms);
}

TEST(DeferredShow, GoesOutAfterItsTimeUnlessCancelledAndTheLatestReplacementWins) {
  std::atomic<int> shown{0};
  std::string what;

  // Cancelled before it is due: never shown.
  scheduleShow([&] { ++shown; }, 200ms, false);
  EXPECT_TRUE(showScheduled());
  cancelShow();
  EXPECT_FALSE(showScheduled());
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(shown, 0);

  // Due: shown once, on time, on another thread.
  const auto start = std::chrono::steady_clock::now();
  std::thread::id on;
  scheduleShow(
      [&] {
        on = std::this_thread::get_id();
        ++shown;
      },
      30ms, false);
  waitUntilShown();
  EXPECT_EQ(shown, 1);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 30ms);
  EXPECT_NE(on, std::this_thread::get_id());

  // A second picture while one waits: kept out without `replace`, put in
  // its place with it, at the time the first was due.
  scheduleShow([&] { what = "first"; }, 50ms, false);
  scheduleShow([&] { what = "ignored"; }, 0ms, false);
  scheduleShow([&] { what = "latest"; }, 10s, true);
  waitUntilShown();
  EXPECT_EQ(what, "latest");

  // After cancelShow returns, no show runs (one that had begun is over).
  scheduleShow(
      [&] {
        std::this_thread::sleep_for(50ms);
        ++shown;
      },
      0ms, false);
  std::this_thread::sleep_for(10ms);
  cancelShow();
  const int after = shown;
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(shown, after);
  rt::terminal::stopShowing();
}

}  // namespace
