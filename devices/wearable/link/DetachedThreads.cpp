#include "devices/wearable/link/DetachedThreads.h"

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace QZR::Orvo {

namespace {

// The threads are joined rather than detached: a thread that has only said
// it is done still runs the library's code on its way out, so the library
// may go only once each has been joined.
struct Running {
  std::thread thread;
  std::shared_ptr<std::atomic<bool>> done;
};

struct Threads {
  std::mutex lock;
  std::list<Running> running;

  // Joins the threads that have finished (under the lock).
  void Reap() {
    for (auto it = running.begin(); it != running.end();) {
      if (*it->done) {
        it->thread.join();
        it = running.erase(it);
      } else {
        ++it;
      }
    }
  }
};

// Built when the library loads, so that it outlives every object that waits
// for it when the library goes.
Threads g_threads;

}  // namespace

void StartDetached(std::function<void()> work) {
  auto done = std::make_shared<std::atomic<bool>>(false);
  std::lock_guard guard(g_threads.lock);
  g_threads.Reap();
  g_threads.running.push_back({std::thread(
                                   [done](std::function<void()> job) {
                                     job();
                                     job = nullptr;  // what the work holds (a Host) goes first
                                     *done = true;
                                   },
                                   std::move(work)),
                               done});
}

void WaitForDetached() {
  const auto self = std::this_thread::get_id();
  for (;;) {
    std::list<Running> taken;
    {
      std::lock_guard guard(g_threads.lock);
      for (auto it = g_threads.running.begin(); it != g_threads.running.end();) {
        // A callback that ends the library cannot wait for itself.
        if (it->thread.get_id() == self) {
          ++it;
          continue;
        }
        auto next = std::next(it);
        taken.splice(taken.end(), g_threads.running, it);
        it = next;
      }
    }
    if (taken.empty()) return;
    for (auto& entry : taken) entry.thread.join();
  }
}

}  // namespace QZR::Orvo
