// The protocol's timed wait: to an absolute time of the injectable clock,
// given up early when `woken` answers true.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace stim {

// The injectable clock's time now.
std::chrono::nanoseconds ClockNow();
// Answers whether the deadline was reached (false: woken first).
bool WaitToDeadline(std::unique_lock<std::mutex>& lock, std::condition_variable& changed,
                    std::chrono::nanoseconds deadline, const std::function<bool()>& woken);

}  // namespace stim
