/*
 * Formats trace messages and sends them to the debugger output. Trace puts the elapsed time in
 * front and Write does not; both check the level first and then share Emit.
 */
#include "devices/live/ZentrDebugging.h"

#include <cstdarg>
#include <cstdio>

#include "win32/DebugOutput.h"
#include "win32/Time.h"

namespace com_veltrane {

QZRTime::QZRTime() : m_lfStart(Now()) {}

// With the divisor at 1000 this is the tick count in milliseconds.
double QZRTime::Now() const { return static_cast<double>(GetTickCount()) * 1000.0 / m_lfDivisor; }

}  // namespace com_veltrane

namespace com_veltrane_zentr_parser {

namespace {

void Emit(const char* stamp, const char* format, va_list args) {
  char message[4096];
  std::vsnprintf(message, sizeof message, format, args);
  char line[4200];
  // Longer messages were already cut to 4095 characters, which leaves room for the stamp here.
  std::snprintf(line, sizeof line, "%s%s", stamp, message);
  OutputDebugStringA(line);
}

}  // namespace

void ZentrDebugging::Trace(int32_t level, const char* format, ...) const {
  if (!IsTracing(level)) return;
  char stamp[32];
  // 1234 ms after construction gives "001234ms --- ".
  std::snprintf(stamp, sizeof stamp, "%06dms --- ", static_cast<int>(m_Time.Now() - m_Time.Start()));
  va_list args;
  va_start(args, format);
  Emit(stamp, format, args);
  va_end(args);
}

void ZentrDebugging::Write(int32_t level, const char* format, ...) const {
  if (!IsTracing(level)) return;
  va_list args;
  va_start(args, format);
  Emit("", format, args);
  va_end(args);
}

}  // namespace com_veltrane_zentr_parser
