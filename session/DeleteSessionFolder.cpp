#include "session/DeleteSessionFolder.h"

#include "win32/FileApi.h"
#include "win32/FileFind.h"

bool DeleteSessionFolder(const CString& folder) {
  // No folder named: nothing may be searched from the root.
  if (folder.IsEmpty()) return true;
  WIN32_FIND_DATA entry{};
  const HANDLE search = FindFirstFile(folder + _T("\\*.*"), &entry);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const CString name = entry.cFileName;
      if (name != _T(".") && name != _T("..")) DeleteFile(folder + _T("\\") + name);
    } while (FindNextFile(search, &entry));
    FindClose(search);
  }
  RemoveDirectory(folder);
  return true;
}
