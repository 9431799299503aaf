#include "UpgradeLog.h"

#include <string>

#include "win32/Path.h"
#include "win32/Utf.h"

bool CUpgradeLog::Open(const CString& path) {
  Close();
  lines_ = 0;
  // Binary: the line ends are written as CR LF here, whatever the system.
  file_ = std::fopen(win32::NativePath(path.GetString()).c_str(), "wb");
  return file_ != nullptr;
}

void CUpgradeLog::Close() {
  if (file_ == nullptr) return;
  std::fclose(file_);
  file_ = nullptr;
}

void CUpgradeLog::Write(const CString& line) {
  ++lines_;
  if (file_ == nullptr) return;
  std::string text;
  for (char c : win32::ToUtf8(std::u16string_view(line.GetString(), line.GetLength()))) {
    if (c == '\n') text += '\r';
    text += c;
  }
  std::fwrite(text.data(), 1, text.size(), file_);
  std::fflush(file_);
}
