#include "win32/MultimediaTimer.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace {

struct TimerEvent {
  UINT id = 0;
  std::chrono::nanoseconds period{};
  bool periodic = false;
  LPTIMECALLBACK callback = nullptr;
  DWORD_PTR user = 0;
  std::mutex lock;
  std::condition_variable killed;
  bool stop = false;
  std::thread thread;

  // The first period counts from the call that set the timer, on the clock
  // of that moment.
  void Run(const win32::Clock* clock, std::chrono::nanoseconds due) {
    for (;;) {
      {
        std::unique_lock guard(lock);
        if (clock->WaitFor(guard, killed, due - clock->Steady(), [this] { return stop; })) return;
      }
      // A test may have put another clock in place meanwhile: the period
      // starts again on that one.
      if (&win32::CurrentClock() != clock) {
        clock = &win32::CurrentClock();
        due = clock->Steady() + period;
        continue;
      }
      callback(id, 0, user, 0, 0);
      if (!periodic) return;
      const auto now = clock->Steady();
      while (due <= now) due += period;
    }
  }
};

struct TimerTable {
  std::mutex lock;
  UINT last = 0;
  std::map<UINT, std::shared_ptr<TimerEvent>> events;
};

TimerTable& Table() {
  static TimerTable* const table = new TimerTable;
  return *table;
}

}  // namespace

MMRESULT timeSetEvent(UINT delay, UINT, LPTIMECALLBACK callback, DWORD_PTR user, UINT flags) {
  if (delay == 0 || !callback) return 0;
  auto event = std::make_shared<TimerEvent>();
  event->period = std::chrono::milliseconds(delay);
  event->periodic = (flags & TIME_PERIODIC) != 0;
  event->callback = callback;
  event->user = user;
  TimerTable& table = Table();
  std::lock_guard guard(table.lock);
  event->id = ++table.last;
  if (event->id == 0) event->id = ++table.last;
  table.events[event->id] = event;
  // The thread holds the event, so a one-shot timer's end leaves nothing
  // dangling; its entry goes at the kill.
  const win32::Clock* clock = &win32::CurrentClock();
  const auto due = clock->Steady() + event->period;
  event->thread = std::thread([event, clock, due] { event->Run(clock, due); });
  return event->id;
}

MMRESULT timeKillEvent(UINT timerId) {
  std::shared_ptr<TimerEvent> event;
  {
    TimerTable& table = Table();
    std::lock_guard guard(table.lock);
    const auto found = table.events.find(timerId);
    if (found == table.events.end()) return TIMERR_NOCANDO;
    event = found->second;
    table.events.erase(found);
  }
  {
    std::lock_guard guard(event->lock);
    event->stop = true;
  }
  event->killed.notify_all();
  if (event->thread.get_id() == std::this_thread::get_id())
    event->thread.detach();
  else
    event->thread.join();
  return TIMERR_NOERROR;
}
