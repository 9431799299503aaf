// The timers of one thread (internal to the user half).
//
// A timer does not queue anything: when the thread's queue is otherwise empty
// and a timer is due, WM_TIMER is made for it on the spot, so a killed timer
// can never fire afterwards. Several due timers come out in the order they
// fell due (the one set first when they are equal). Once taken, a timer is
// due again a whole period after the time it was taken, so a late thread gets
// one WM_TIMER, not a burst. Times are GetTickCount() milliseconds, which
// follow the replaceable clock.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "win32/UserTypes.h"

namespace win32 {

class TimerList {
 public:
  // Answers the timer's id: the given one for a window timer, a new one for a
  // thread timer unless `id` names one of the thread's timers already (that
  // one is replaced, as is a window timer with the same window and id).
  UINT_PTR Set(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc, DWORD now);
  bool Kill(HWND hwnd, UINT_PTR id);
  void KillAllOf(HWND hwnd);

  // The WM_TIMER of the first due timer whose window passes `accept`; with
  // `remove` the timer starts its next period.
  std::optional<MSG> TakeDue(DWORD now, const std::function<bool(HWND)>& accept, bool remove);
  bool AnyDue(DWORD now) const;
  // Whether a timer fell due that nobody was told of yet; marks every due
  // timer as told. A timer is news again once taken and due anew, so a
  // waiter that wants only new input wakes once per period, not once per
  // look.
  bool TakeNewlyDue(DWORD now);
  // Milliseconds until the next timer falls due (0 when one is due), or
  // nothing without timers.
  std::optional<DWORD> TimeToNext(DWORD now) const;

 private:
  struct Timer {
    HWND hwnd;
    UINT_PTR id;
    UINT elapse;
    DWORD due;
    TIMERPROC proc;
    uint64_t order;  // ties between equally due timers go to the older one
    bool dueReported = false;
  };
  std::vector<Timer> timers_;
  uint64_t nextOrder_ = 0;
};

}  // namespace win32
