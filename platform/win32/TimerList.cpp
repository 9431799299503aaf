#include "win32/TimerList.h"

#include <algorithm>
#include <atomic>

#include "win32/UserConstants.h"

namespace win32 {
namespace {

// Thread timer ids are unique in the process, so a stale id can't kill
// another thread's timer.
UINT_PTR NewThreadTimerId() {
  static std::atomic<UINT_PTR> next{0x7000};
  return ++next;
}

bool IsDue(DWORD due, DWORD now) { return static_cast<int32_t>(now - due) >= 0; }

UINT ClampElapse(UINT elapse) {
  return std::clamp<UINT>(elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
}

}  // namespace

UINT_PTR TimerList::Set(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc, DWORD now) {
  auto existing = std::find_if(timers_.begin(), timers_.end(),
                               [&](const Timer& timer) { return timer.hwnd == hwnd && timer.id == id; });
  if (!hwnd && existing == timers_.end()) id = NewThreadTimerId();
  if (existing != timers_.end()) timers_.erase(existing);
  elapse = ClampElapse(elapse);
  timers_.push_back(Timer{hwnd, id, elapse, now + elapse, proc, nextOrder_++});
  return id;
}

bool TimerList::Kill(HWND hwnd, UINT_PTR id) {
  const auto before = timers_.size();
  std::erase_if(timers_, [&](const Timer& timer) { return timer.hwnd == hwnd && timer.id == id; });
  return timers_.size() != before;
}

void TimerList::KillAllOf(HWND hwnd) {
  std::erase_if(timers_, [&](const Timer& timer) { return timer.hwnd == hwnd; });
}

std::optional<MSG> TimerList::TakeDue(DWORD now, const std::function<bool(HWND)>& accept, bool remove) {
  Timer* first = nullptr;
  for (auto& timer : timers_) {
    if (!IsDue(timer.due, now) || !accept(timer.hwnd)) continue;
    const auto lateness = static_cast<int32_t>(now - timer.due);
    const auto firstLateness = first ? static_cast<int32_t>(now - first->due) : 0;
    if (!first || lateness > firstLateness || (lateness == firstLateness && timer.order < first->order))
      first = &timer;
  }
  if (!first) return std::nullopt;
  MSG msg{first->hwnd, WM_TIMER, first->id, reinterpret_cast<LPARAM>(first->proc), now, {}};
  if (remove) {
    first->due = now + first->elapse;
    first->dueReported = false;
  }
  return msg;
}

bool TimerList::AnyDue(DWORD now) const {
  return std::any_of(timers_.begin(), timers_.end(), [&](const Timer& timer) { return IsDue(timer.due, now); });
}

bool TimerList::TakeNewlyDue(DWORD now) {
  bool any = false;
  for (auto& timer : timers_) {
    if (timer.dueReported || !IsDue(timer.due, now)) continue;
    timer.dueReported = true;
    any = true;
  }
  return any;
}

std::optional<DWORD> TimerList::TimeToNext(DWORD now) const {
  std::optional<DWORD> nearest;
  for (const auto& timer : timers_) {
    const DWORD wait = IsDue(timer.due, now) ? 0 : timer.due - now;
    if (!nearest || wait < *nearest) nearest = wait;
  }
  return nearest;
}

}  // namespace win32
