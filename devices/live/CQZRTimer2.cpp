#include "devices/live/CQZRTimer2.h"

#include "win32/Time.h"

namespace {

int64_t TimerNow() {
  LARGE_INTEGER count{};
  QueryPerformanceCounter(&count);
  return count.QuadPart;
}

}  // namespace

void CQZRTimer2::Start(int32_t milliseconds) {
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  m_i64Frequency = frequency.QuadPart;
  m_lfFrequency = static_cast<double>(m_i64Frequency);
  m_i64Period = static_cast<int64_t>(m_lfFrequency / 1000.0 * milliseconds);
  m_i64Start = TimerNow();
}

void CQZRTimer2::Restart() { m_i64Start = TimerNow(); }

bool CQZRTimer2::Expired() const {
  if (!IsRunning()) return false;
  return TimerNow() - m_i64Start >= m_i64Period;
}

int32_t CQZRTimer2::RemainingUs() const {
  if (!IsRunning()) return 0;
  return static_cast<int32_t>(static_cast<double>(m_i64Period - (TimerNow() - m_i64Start)) / m_lfFrequency * 1000000.0);
}
