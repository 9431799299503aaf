// A trace log: stamped text lines appended to a file, one writer at a time.
// While no file is open every write does nothing, so engine code can trace
// unconditionally.
#pragma once

#include <cstdarg>
#include <cstdio>

#include "win32/Sync.h"
#include "win32/WinTypes.h"

class CLogHex {
 public:
  // Line prefixes: none, "(tick): ", or local date and time plus tick.
  enum StampStyle { kStampNone = 0, kStampTick = 1, kStampDateTime = 2 };
  // How Close ends the file: a "};" line, or a stamped "Log File Closed".
  enum CloseStyle { kCloseBrace = 0, kCloseStamped = 1 };

  CLogHex();
  ~CLogHex();
  CLogHex(const CLogHex&) = delete;
  CLogHex& operator=(const CLogHex&) = delete;

  // Appends to `path` (created when missing), closing any file open before.
  BOOL Open(LPCTSTR path);
  void SetStampStyle(int style);
  void SetCloseStyle(int style);

  void WriteLine(const char* format, ...);
  // One line with `style`; the log's own stamp style is kept.
  void WriteLineStamped(int style, const char* format, ...);
  void NewLine();
  void Close();

 private:
  void WriteLocked(int style, const char* format, va_list args);
  void CloseLocked();

  CRITICAL_SECTION m_Lock;
  FILE* m_pFile = nullptr;
  int m_iCloseStyle = kCloseStamped;
  int m_iStampStyle = kStampNone;
};
