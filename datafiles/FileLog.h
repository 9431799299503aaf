// The suite's file log: lines of a level, written to one process-wide C
// stream (standard error until the program sets a log file).
//
//   FILE_LOG(logINFO) << "text " << 42;
//
// writes "- 14:03:07.512 INFO: text 42" and a line break, but only when the
// reporting level is at least the line's level.
#pragma once

#include <cstdio>
#include <sstream>
#include <string>

#include "mfc/CString.h"

enum TLogLevel { logERROR, logWARNING, logINFO, logDEBUG, logDEBUG1, logDEBUG2, logDEBUG3, logDEBUG4 };

class FILELog {
 public:
  explicit FILELog(TLogLevel level);
  ~FILELog();
  FILELog(const FILELog&) = delete;
  FILELog& operator=(const FILELog&) = delete;

  FILELog& operator<<(const char* text);
  FILELog& operator<<(const std::string& text);
  FILELog& operator<<(const CString& text);
  FILELog& operator<<(long long number);
  FILELog& operator<<(int number) { return *this << static_cast<long long>(number); }

  // The output stream; null means standard error.
  static FILE*& Stream();
  // Lines above this level are not produced; 7 at start.
  static int& ReportingLevel();
  static const char* LevelName(TLogLevel level);

 private:
  std::ostringstream m_line;
};

#define FILE_LOG(level) \
  if ((level) > FILELog::ReportingLevel()) \
    ; \
  else \
    FILELog(level)

// Opens the file log at start: only when "log.txt" already lies in the maker
// folder of the common application-data folder does it become the log's
// stream (appended to); the reporting level becomes 6 in any case.
void SetUpFileLog();
