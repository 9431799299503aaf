#include "devices/live/CQZRTimer.h"

#include "win32/Time.h"

namespace {

int64_t LocalMilliseconds(const SYSTEMTIME& time) {
  FILETIME file{};
  SystemTimeToFileTime(&time, &file);
  const uint64_t units = (static_cast<uint64_t>(file.dwHighDateTime) << 32) | file.dwLowDateTime;
  return static_cast<int64_t>(units / 10000);
}

}  // namespace

CQZRTimer::CQZRTimer() { SetClassName(u"CQZRTimer"); }

void CQZRTimer::Start(int32_t milliseconds) {
  GetLocalTime(&m_systemTimeLast);
  m_liMilliseconds = milliseconds;
}

void CQZRTimer::Restart() { GetLocalTime(&m_systemTimeLast); }

bool CQZRTimer::Expired() const {
  if (m_liMilliseconds < 1) return false;
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return LocalMilliseconds(now) - LocalMilliseconds(m_systemTimeLast) >= m_liMilliseconds;
}

std::ostream& CQZRTimer::Dump(std::ostream& out) const {
  DumpHeader(out);
  DumpLine(out, "T_LONG  m_liMilliseconds", std::to_string(m_liMilliseconds));
  DumpLine(out, "T_LONG  m_systemTimeLast.wMilliseconds", std::to_string(m_systemTimeLast.wMilliseconds));
  DumpLine(out, "T_LONG  m_systemTimeLast.wSecond", std::to_string(m_systemTimeLast.wSecond));
  DumpLine(out, "T_LONG  m_systemTimeLast.wMinute", std::to_string(m_systemTimeLast.wMinute));
  DumpLine(out, "T_LONG  m_systemTimeLast.wHour", std::to_string(m_systemTimeLast.wHour));
  DumpLine(out, "T_LONG  m_systemTimeLast.wDay", std::to_string(m_systemTimeLast.wDay));
  DumpLine(out, "T_LONG  m_systemTimeLast.wDayOfWeek", std::to_string(m_systemTimeLast.wDayOfWeek));
  DumpLine(out, "T_LONG  m_systemTimeLast.wMonth", std::to_string(m_systemTimeLast.wMonth));
  DumpLine(out, "T_LONG  m_systemTimeLast.wYear", std::to_string(m_systemTimeLast.wYear));
  DumpFooter(out);
  return out;
}
