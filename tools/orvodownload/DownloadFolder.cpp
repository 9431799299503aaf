#include "DownloadFolder.h"

#include "mfc/CWinApp.h"
#include "win32/FileApi.h"

namespace {

constexpr char16_t kSection[] = u"Storage";
constexpr char16_t kEntry[] = u"Folder";

CString TemporaryFolder() {
  char16_t folder[MAX_PATH + 1] = {};
  const DWORD length = GetTempPath(MAX_PATH + 1, folder);
  return CString(folder, static_cast<int>(length));
}

}  // namespace

CString GetDownloadFolder(CWinApp& app) {
  const CString folder = app.GetProfileString(kSection, kEntry);
  return folder.IsEmpty() ? TemporaryFolder() : folder;
}

void SetDownloadFolder(CWinApp& app, const CString& folder) { app.WriteProfileString(kSection, kEntry, folder); }
