/*
 * Holds at most one scheduled show and runs it on a background thread once it is due. The mutex
 * guards the slot and stays held while a show runs, so a show must not call scheduleShow,
 * showScheduled or cancelShow itself.
 */
#include "runtime/terminal/deferred_show.h"

#include <pthread.h>
#include <signal.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace rt::terminal {
namespace {

using Clock = std::chrono::steady_clock;

struct Shower {
  std::mutex mutex;  // held while a show runs
  std::condition_variable wake;
  std::function<void()> show;  // scheduled, not yet run
  Clock::time_point due{};
  bool stopping = false;
  std::thread thread;

  ~Shower() { stop(); }

  void run() {
    std::unique_lock lock(mutex);
    while (!stopping) {
      // Each wake-up starts the checks over, so a cancelled or replaced show and a spurious
      // wake-up need no special case.
      if (!show) {
        wake.wait(lock);
        continue;
      }
      if (Clock::now() < due) {
        wake.wait_until(lock, due);
        continue;
      }
      std::function<void()> s = std::move(show);
      show = nullptr;
      s();  // under the lock: cancelShow waits for it
    }
  }

  void start() {
    if (thread.joinable()) return;
    stopping = false;
    // The thread takes no signal: they stay with the program's own thread.
    sigset_t all, before;
    sigfillset(&all);
    // A new thread inherits its creator's signal mask, so the mask is set before the start and
    // restored afterwards.
    pthread_sigmask(SIG_SETMASK, &all, &before);
    thread = std::thread([this] { run(); });
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
  }

  void stop() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
      show = nullptr;
    }
    wake.notify_one();
    // Joined after the lock is released, since run needs the mutex to see stopping and leave.
    if (thread.joinable()) thread.join();
  }
};

Shower& shower() {
  static Shower s;
  return s;
}

}  // namespace

void scheduleShow(std::function<void()> show, std::chrono::milliseconds after, bool replace) {
  Shower& s = shower();
  {
    std::lock_guard lock(s.mutex);
    if (s.show && !replace) return;
    // A replacement keeps the first due time, so repeated calls cannot put the show off forever.
    if (!s.show) s.due = Clock::now() + after;
    s.show = std::move(show);
  }
  s.start();
  s.wake.notify_one();
}

bool showScheduled() {
  Shower& s = shower();
  std::lock_guard lock(s.mutex);
  return static_cast<bool>(s.show);
}

void cancelShow() {
  Shower& s = shower();
  std::lock_guard lock(s.mutex);
  s.show = nullptr;
}

void stopShowing() { shower().stop(); }

}  // namespace rt::terminal
