/*
 * Creates the designer's profile with its default key when there is none. The file is first
 * written by hand with its byte-order mark, because WritePrivateProfileString keeps to UTF-16 only
 * in a file that is already UTF-16.
 */
#include "designer/settings/DesignerSettingsFile.h"

#include "win32/FileApi.h"
#include "win32/Profile.h"

namespace {

constexpr char16_t kSection[] = u"SHOW_ALL_CHANNEL_SETS";

// Creation fails when the file exists, so an existing one is never touched.
bool CreateWithHeader(const CString& path) {
  const HANDLE file = CreateFile(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const CString header = CString(u"\xFEFF[") + kSection + u"]";
  DWORD written = 0;
  WriteFile(file, header.GetString(), static_cast<DWORD>(header.GetLength() * sizeof(char16_t)), &written, nullptr);
  CloseHandle(file);
  return true;
}

}  // namespace

void EnsureDesignerSettingsFile(const CString& dataRoot) {
  const CString path = dataRoot + u"\\Panelsmith.ini";
  // This also returns when creation fails for another reason, such as a missing folder; no key is
  // written then.
  if (!CreateWithHeader(path)) return;
  WritePrivateProfileString(kSection, u"Show_All", u"1", path);
}
