#include "devices/live/CQZRStopWatch.h"

#include <cstdio>

#include "win32/Time.h"

namespace {

int64_t StopWatchNow() {
  LARGE_INTEGER count{};
  QueryPerformanceCounter(&count);
  return count.QuadPart;
}

}  // namespace

CQZRStopWatch::CQZRStopWatch() {
  SetClassName(u"CQZRStopWatch");
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  m_i64PerformanceFrequency = frequency.QuadPart;
}

void CQZRStopWatch::Start() {
  m_i64Start = StopWatchNow();
  m_bRunning = true;
}

void CQZRStopWatch::Stop() {
  m_i64Stop = StopWatchNow();
  m_bRunning = false;
}

double CQZRStopWatch::GetElapsed() const {
  const int64_t end = m_bRunning ? StopWatchNow() : m_i64Stop;
  return static_cast<double>(end - m_i64Start) / static_cast<double>(m_i64PerformanceFrequency);
}

void CQZRStopWatch::Advance(double seconds) {
  m_i64Start += static_cast<int64_t>(seconds * static_cast<double>(m_i64PerformanceFrequency));
}

std::ostream& CQZRStopWatch::Dump(std::ostream& out) const {
  DumpHeader(out);
  std::string columns = "Address      Type   ";
  std::string title = "  Class members";
  title.resize(45, ' ');
  out << columns << title << "Value\n";
  auto line = [&](const void* address, const char* type, const char* name, const std::string& value) {
    std::string label(name);
    label.resize(44, '.');
    out << "(" << AddressOf(address) << ") " << type << label << value << "\n";
  };
  line(&m_i64Start, "T_INT64 ", "m_i64Start", std::to_string(m_i64Start));
  line(&m_i64Stop, "T_INT64 ", "m_i64Stop", std::to_string(m_i64Stop));
  line(&m_i64PerformanceFrequency, "T_INT64 ", "m_i64PerformanceFrequency", std::to_string(m_i64PerformanceFrequency));
  line(&m_bRunning, "T_BOOL  ", "m_bRunning", m_bRunning ? "1" : "0");
  std::string last = ") T_FLT64  GetElapsed()";
  last.resize(54, '.');
  out << "(" << Hex8(0) << last << GetElapsed() << "\n";
  DumpFooter(out);
  return out;
}
