// The suite's file log: lines of a level, written to one process-wide C
// stream (standard error until the program sets a log file).
//
//   FILE_LOG(logINFO) << "text " << 42;
//
// writes "- 14:03:07.042 INFO: text 42" and a line break, but only when the
// reporting level is at least the line's level and the log has a stream; when
// either fails nothing is formatted at all, not even the time stamp.
//
// The stamp's three digits count milliseconds since the first stamp of the
// run, modulo 1000 (not the millisecond of the clock): lines of one run can
// be timed against each other, which is what the log is read for.
#pragma once

#include <cstdint>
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
  FILELog& operator<<(unsigned number) { return *this << static_cast<long long>(number); }

  // The output stream: standard error at start, the log file once one is
  // set, null when the log file exists but could not be opened (no output).
  static FILE*& Stream();
  // Lines above this level are not produced; 7 at start.
  static int& ReportingLevel();
  static const char* LevelName(TLogLevel level);
  // Whether a line of the level would be written at all.
  static bool Enabled(TLogLevel level) { return level <= ReportingLevel() && Stream() != nullptr; }

  // The whole line as it is written: "- ", the stamp, the level name, ": ",
  // one tab per level above DEBUG, the message and a line feed.
  static std::string FormatLine(const std::string& stamp, TLogLevel level, const std::string& message);

 private:
  TLogLevel m_level;
  std::ostringstream m_message;
};

// The stamp of a line: the local time of day "HH:mm:ss", a dot and the
// milliseconds since the first stamp modulo 1000, at least three digits.
std::string NowTime();
// The same from its parts: a null time text (formatting failed) gives
// "Error in NowTime()"; the elapsed ticks are the signed 32-bit difference
// of the tick counter, so after 24.8 days the field turns negative.
std::string FormatLogStamp(const char* timeOfDay, int32_t elapsedTicks);

#define FILE_LOG(level) \
  if (!FILELog::Enabled(level)) \
    ; \
  else \
    FILELog(level)

// Opens the file log at start: only when "log.txt" already lies in the maker
// folder of the common application-data folder does it become the log's
// stream (appended to); a log file that cannot be opened silences the log.
// The reporting level becomes 6 in any case.
void StartFileLog();
