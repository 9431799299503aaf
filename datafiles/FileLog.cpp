#include "datafiles/FileLog.h"

#include "datafiles/Folders.h"
#include "win32/KnownFolders.h"
#include "win32/Path.h"
#include "win32/Time.h"
#include "win32/Utf.h"

namespace {

// The tick counter at the first stamp of the run.
DWORD FirstStampTicks() {
  static const DWORD first = GetTickCount();
  return first;
}

}  // namespace

std::string FormatLogStamp(const char* timeOfDay, int32_t elapsedTicks) {
  if (timeOfDay == nullptr) return "Error in NowTime()";
  char stamp[100];
  std::snprintf(stamp, sizeof stamp, "%s.%03ld", timeOfDay, static_cast<long>(elapsedTicks % 1000));
  return stamp;
}

std::string NowTime() {
  const DWORD first = FirstStampTicks();
  SYSTEMTIME local{};
  GetLocalTime(&local);
  char timeOfDay[200];
  const int written = std::snprintf(timeOfDay, sizeof timeOfDay, "%02u:%02u:%02u", local.wHour, local.wMinute,
                                    local.wSecond);
  const bool formatted = written > 0 && local.wHour < 24 && local.wMinute < 60 && local.wSecond < 62;
  return FormatLogStamp(formatted ? timeOfDay : nullptr, static_cast<int32_t>(GetTickCount() - first));
}

std::string FILELog::FormatLine(const std::string& stamp, TLogLevel level, const std::string& message) {
  std::string line = "- " + stamp + ' ' + LevelName(level) + ": ";
  for (int tab = logDEBUG; tab < level; ++tab) line += '\t';
  return line + message + '\n';
}

FILELog::FILELog(TLogLevel level) : m_level(level) {}

FILELog::~FILELog() {
  FILE* out = Stream();
  if (out == nullptr) return;
  // One formatted write and one flush per line: the stream's own locking
  // keeps lines of several threads whole.
  std::fprintf(out, "%s", FormatLine(NowTime(), m_level, m_message.str()).c_str());
  std::fflush(out);
}

FILELog& FILELog::operator<<(const char* text) {
  m_message << text;
  return *this;
}

FILELog& FILELog::operator<<(const std::string& text) {
  m_message << text;
  return *this;
}

FILELog& FILELog::operator<<(const CString& text) {
  m_message << win32::ToUtf8(text.GetString());
  return *this;
}

FILELog& FILELog::operator<<(long long number) {
  m_message << number;
  return *this;
}

FILE*& FILELog::Stream() {
  static FILE* stream = stderr;
  return stream;
}

int& FILELog::ReportingLevel() {
  static int level = logDEBUG4;
  return level;
}

const char* FILELog::LevelName(TLogLevel level) {
  static const char* const names[] = {"ERROR", "WARNING", "INFO", "DEBUG", "DEBUG1", "DEBUG2", "DEBUG3", "DEBUG4"};
  return level >= logERROR && level <= logDEBUG4 ? names[level] : "DEBUG";
}

void StartFileLog() {
  TCHAR appData[MAX_PATH] = {};
  if (SUCCEEDED(SHGetFolderPath(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, appData))) {
    const CString logPath = CString(appData) + _T("\\Veltrane\\log.txt");
    if (FileExists(logPath)) {
      FILELog::Stream() = std::fopen(win32::NativePath(logPath.GetString()).c_str(), "a");
      FILE_LOG(logINFO) << "\n\nStart logging...";
    }
  }
  FILELog::ReportingLevel() = logDEBUG3;
}
