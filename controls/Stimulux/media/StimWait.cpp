/*
 * Waits in a loop on the injectable clock until a deadline or a wake-up.
 */
#include "controls/Stimulux/media/StimWait.h"

#include "win32/Time.h"

namespace stim {

std::chrono::nanoseconds ClockNow() { return win32::CurrentClock().Steady(); }

bool WaitToDeadline(std::unique_lock<std::mutex>& lock, std::condition_variable& changed,
                    std::chrono::nanoseconds deadline, const std::function<bool()>& woken) {
  win32::Clock& clock = win32::CurrentClock();
  for (;;) {
    const std::chrono::nanoseconds now = clock.Steady();
    // Tested first, so a deadline already past answers true without a wait.
    if (now >= deadline) return true;
    // A false answer is not taken as the deadline; the clock is read again.
    if (clock.WaitFor(lock, changed, deadline - now, woken)) return false;
  }
}

}  // namespace stim
