#include "devices/wearable/link/DetachedThreads.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace QZR::Orvo {

namespace {

struct Counter {
  std::mutex lock;
  std::condition_variable done;
  int running = 0;
};

// Built when the library loads, so that it outlives every object that
// waits for it when the library goes.
Counter g_threads;

Counter& Threads() { return g_threads; }

}  // namespace

void StartDetached(std::function<void()> work) {
  Counter& counter = Threads();
  {
    std::lock_guard guard(counter.lock);
    ++counter.running;
  }
  std::thread(
      [&counter](std::function<void()> job) {
        job();
        job = nullptr;  // what the work holds (a Host) goes before the count does
        std::lock_guard guard(counter.lock);
        if (--counter.running == 0) counter.done.notify_all();
      },
      std::move(work))
      .detach();
}

void WaitForDetached() {
  Counter& counter = Threads();
  std::unique_lock lock(counter.lock);
  counter.done.wait(lock, [&] { return counter.running == 0; });
}

}  // namespace QZR::Orvo
