#include "datafiles/FileLog.h"

#include <chrono>
#include <ctime>

#include "datafiles/Folders.h"
#include "win32/KnownFolders.h"
#include "win32/Path.h"
#include "win32/Utf.h"

namespace {

std::string TimeOfDay() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", local.tm_hour, local.tm_min, local.tm_sec,
                static_cast<int>(millis));
  return text;
}

}  // namespace

FILELog::FILELog(TLogLevel level) {
  m_line << "- " << TimeOfDay() << ' ' << LevelName(level) << ": ";
  for (int tab = logDEBUG; tab < level; ++tab) m_line << '\t';
}

FILELog::~FILELog() {
  m_line << '\n';
  FILE* out = Stream() != nullptr ? Stream() : stderr;
  std::fprintf(out, "%s", m_line.str().c_str());
  std::fflush(out);
}

FILELog& FILELog::operator<<(const char* text) {
  m_line << text;
  return *this;
}

FILELog& FILELog::operator<<(const std::string& text) {
  m_line << text;
  return *this;
}

FILELog& FILELog::operator<<(const CString& text) {
  m_line << win32::ToUtf8(text.GetString());
  return *this;
}

FILELog& FILELog::operator<<(long long number) {
  m_line << number;
  return *this;
}

FILE*& FILELog::Stream() {
  static FILE* stream = nullptr;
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

void SetUpFileLog() {
  TCHAR appData[MAX_PATH] = {};
  if (SUCCEEDED(SHGetFolderPath(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, appData))) {
    const CString logPath = CString(appData) + _T("\\Veltrane\\log.txt");
    if (FileExists(logPath)) {
      FILELog::Stream() = std::fopen(win32::NativePath(logPath.GetString()).c_str(), "a");
      if (FILELog::Stream() != nullptr) FILE_LOG(logINFO) << "\n\nStart logging...";
    }
  }
  FILELog::ReportingLevel() = logDEBUG3;
}
