/*
 * Lists a folder with one file search and hands each entry's name and kind to the caller's
 * function; an unreadable folder gives no calls.
 */
#include "datafiles/FolderEntries.h"

#include "win32/FileFind.h"

void ForEachFolderEntry(const CString& folder, const std::function<void(const CString&, bool)>& visit) {
  WIN32_FIND_DATA found{};
  const HANDLE search = FindFirstFile(folder + _T("\\*.*"), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const CString name(found.cFileName);
    if (name != _T(".") && name != _T("..")) visit(name, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
  } while (FindNextFile(search, &found));
  FindClose(search);
}
