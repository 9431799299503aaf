/*
 * Keeps one text file behind a mutex: opening, testing, closing and writing all take the same
 * lock, so controls on different threads can share the log. A line written while no file is open
 * is dropped.
 */
#include "controls/Stimulux/StimLog.h"

#include <cstdio>
#include <mutex>

#include "win32/Path.h"
#include "win32/Utf.h"

namespace stim {

namespace {

std::mutex& Lock() {
  static std::mutex lock;
  return lock;
}
FILE* file = nullptr;

}  // namespace

bool StimLog::Open(const std::u16string& fileName) {
  std::lock_guard lock(Lock());
  if (file != nullptr) return true;
  file = std::fopen(win32::NativePath(fileName).c_str(), "w");
  if (file == nullptr) return false;
  std::fputs("***  This log file shows the important values that correspond to displaying a stim or a focus ***\n\n",
             file);
  std::fflush(file);
  return true;
}

bool StimLog::IsOpen() {
  std::lock_guard lock(Lock());
  return file != nullptr;
}

void StimLog::Close() {
  std::lock_guard lock(Lock());
  if (file != nullptr) std::fclose(file);
  file = nullptr;
}

void StimLog::WriteV(const char* format, va_list args) {
  char line[260];
  // Formatted before the lock is taken; vsnprintf cuts a longer line to 259 characters and the
  // terminator.
  std::vsnprintf(line, sizeof line, format, args);
  std::lock_guard lock(Lock());
  if (file == nullptr) return;
  std::fputs(line, file);
  std::fflush(file);
}

}  // namespace stim
