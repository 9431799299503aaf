#include "session/DesignerHandOver.h"

#include "datafiles/ContentCopySupport.h"
#include "win32/FileApi.h"

std::optional<CString> ReadDesignerHandOver(const CString& path) {
  const HANDLE file = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  char16_t units[kHandOverUnits] = {};
  DWORD read = 0;
  const BOOL ok = ReadFile(file, units, sizeof units, &read, nullptr);
  CloseHandle(file);
  if (!ok || read != sizeof units) return std::nullopt;
  int length = 0;
  while (length < kHandOverUnits && units[length] != u'\0') ++length;
  const CString name(units, length);
  // The name goes into the screens folder: nothing may lead out of it.
  if (name.IsEmpty() || !contentcopy::IsPlainName(name) || name.Find(u"..") >= 0) return std::nullopt;
  return name;
}
