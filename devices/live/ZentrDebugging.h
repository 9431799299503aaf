// The trace channel every Zentr parser object carries: printf-style messages
// above a level, stamped with the milliseconds since the channel was made,
// written to the debugger output. Level 0 (what the protocols use) is silent
// and costs one comparison.
#pragma once

#include <cstdint>

namespace com_veltrane {

// A millisecond clock over the system tick count.
class QZRTime {
 public:
  QZRTime();
  double Now() const;
  double Start() const { return m_lfStart; }

 private:
  double m_lfDivisor = 1000.0;
  double m_lfStart = 0;
};

}  // namespace com_veltrane

namespace com_veltrane_zentr_parser {

class ZentrDebugging {
 public:
  void SetTraceLevel(int32_t level) { m_liTraceLevel = level; }
  int32_t GetTraceLevel() const { return m_liTraceLevel; }
  bool IsTracing(int32_t level) const { return level > 0 && level <= m_liTraceLevel; }
  void Trace(int32_t level, const char* format, ...) const __attribute__((format(printf, 3, 4)));
  // Writes text as it is (no stamp), for multi-line dumps.
  void Write(int32_t level, const char* format, ...) const __attribute__((format(printf, 3, 4)));

 private:
  int32_t m_liTraceLevel = 0;
  com_veltrane::QZRTime m_Time;
};

}  // namespace com_veltrane_zentr_parser
