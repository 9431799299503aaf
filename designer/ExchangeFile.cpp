#include "designer/ExchangeFile.h"

#include <array>

#include "win32/FileApi.h"

bool WriteExchangeFile(const CString& path, const CString& screenFileName) {
  std::array<char16_t, kExchangeFileBytes / sizeof(char16_t)> units{};
  // A longer name would lose its terminator or be cut to another name.
  if (screenFileName.GetLength() >= static_cast<int>(units.size())) {
    DeleteFile(path);
    return false;
  }
  std::copy_n(screenFileName.GetString(), screenFileName.GetLength(), units.begin());
  // Written beside the file and moved over it, so a reader never finds half
  // a name.
  const CString written = path + u".new";
  const HANDLE file = CreateFile(written, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD count = 0;
  const bool whole = WriteFile(file, units.data(), kExchangeFileBytes, &count, nullptr) && count == kExchangeFileBytes;
  CloseHandle(file);
  if (!whole || !MoveFileEx(written, path, MOVEFILE_REPLACE_EXISTING)) {
    DeleteFile(written);
    DeleteFile(path);
    return false;
  }
  return true;
}
