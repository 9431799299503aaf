#include "devices/live/CLogHex.h"

#include <string>

#include "win32/Path.h"
#include "win32/Time.h"

namespace {

// Holds the log's critical section for one operation.
class Locked {
 public:
  explicit Locked(CRITICAL_SECTION& lock) : m_Lock(lock) { EnterCriticalSection(&m_Lock); }
  ~Locked() { LeaveCriticalSection(&m_Lock); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;

 private:
  CRITICAL_SECTION& m_Lock;
};

void WriteStamp(FILE* file, int style) {
  if (style == CLogHex::kStampTick) {
    std::fprintf(file, "(%08d): ", static_cast<int>(GetTickCount()));
  } else if (style == CLogHex::kStampDateTime) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    std::fprintf(file, "%04d-%02d-%02d %02d.%02d:%02d (%d): ", now.wYear, now.wMonth, now.wDay, now.wHour,
                 now.wMinute, now.wSecond, static_cast<int>(GetTickCount()));
  }
}

}  // namespace

CLogHex::CLogHex() { InitializeCriticalSection(&m_Lock); }

CLogHex::~CLogHex() {
  Close();
  DeleteCriticalSection(&m_Lock);
}

BOOL CLogHex::Open(LPCTSTR path) {
  Locked guard(m_Lock);
  CloseLocked();
  m_pFile = std::fopen(win32::NativePath(path).c_str(), "a");
  return m_pFile != nullptr;
}

void CLogHex::SetStampStyle(int style) {
  Locked guard(m_Lock);
  m_iStampStyle = style;
}

void CLogHex::SetCloseStyle(int style) {
  Locked guard(m_Lock);
  m_iCloseStyle = style;
}

void CLogHex::WriteLine(const char* format, ...) {
  Locked guard(m_Lock);
  va_list args;
  va_start(args, format);
  WriteLocked(m_iStampStyle, format, args);
  va_end(args);
}

void CLogHex::WriteLineStamped(int style, const char* format, ...) {
  Locked guard(m_Lock);
  va_list args;
  va_start(args, format);
  WriteLocked(style, format, args);
  va_end(args);
}

void CLogHex::NewLine() {
  Locked guard(m_Lock);
  if (m_pFile) std::fputc('\n', m_pFile);
}

void CLogHex::Close() {
  Locked guard(m_Lock);
  CloseLocked();
}

void CLogHex::WriteLocked(int style, const char* format, va_list args) {
  if (!m_pFile) return;
  WriteStamp(m_pFile, style);
  std::vfprintf(m_pFile, format, args);
  std::fputc('\n', m_pFile);
}

void CLogHex::CloseLocked() {
  if (!m_pFile) return;
  if (m_iCloseStyle == kCloseBrace) {
    std::fputs("};\n", m_pFile);
  } else {
    WriteStamp(m_pFile, kStampDateTime);
    std::fputs("Log File Closed\n", m_pFile);
  }
  std::fclose(m_pFile);
  m_pFile = nullptr;
}
