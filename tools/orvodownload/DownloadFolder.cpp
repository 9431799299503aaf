#include "DownloadFolder.h"

#include "mfc/CWinApp.h"
#include "win32/KnownFolders.h"

namespace {

constexpr char16_t kSection[] = u"Storage";
constexpr char16_t kEntry[] = u"Folder";

// Windows keeps a user's temporary folder in the user's own profile; here
// it is the machine's /tmp, emptied at a restart, which would take the
// downloaded recordings with it. The user's documents keep them.
CString DocumentsFolder() {
  char16_t folder[MAX_PATH + 1] = {};
  if (FAILED(SHGetFolderPath(nullptr, CSIDL_PERSONAL, nullptr, 0, folder))) return CString();
  return CString(folder);
}

}  // namespace

CString GetDownloadFolder(CWinApp& app) {
  const CString folder = app.GetProfileString(kSection, kEntry);
  return folder.IsEmpty() ? DocumentsFolder() : folder;
}

void SetDownloadFolder(CWinApp& app, const CString& folder) { app.WriteProfileString(kSection, kEntry, folder); }
