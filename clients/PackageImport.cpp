#include "clients/PackageImport.h"

#include <functional>

#include "datafiles/Folders.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "win32/FileApi.h"
#include "win32/FileFind.h"
#include "win32/WinError.h"

namespace {

// Calls visit(name, isFolder) for the entries of the folder but "." and "..".
void ForEachEntry(const CString& folder, const std::function<void(const CString&, bool)>& visit) {
  WIN32_FIND_DATA found{};
  const HANDLE search = FindFirstFile(folder + _T("\\*.*"), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const CString name(found.cFileName);
    if (name != _T(".") && name != _T("..")) visit(name, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
  } while (FindNextFile(search, &found));
  FindClose(search);
}

}  // namespace

bool IsContentFolderName(const CString& name) {
  static const TCHAR* const kFolders[] = {
      _T("AVI"),      _T("Channels"), _T("ExcelReports"), _T("Externals"), _T("Flash"),   _T("hrv_report_classics"),
      _T("MIDI"),     _T("Palette"),  _T("Pictures"),     _T("Presets"),   _T("Prompts"), _T("Screens"),
      _T("ScreenTemplates"), _T("Scripts"), _T("Sounds"), _T("Stims"),     _T("Templates"), _T("QZTemplates"),
      _T("UserTemplates"), _T("Waves")};
  for (const TCHAR* folder : kFolders)
    if (name.CompareNoCase(folder) == 0) return true;
  return false;
}

bool ImportPackage(const CString& package, const CString& dataRoot) {
  bool copiedAll = true;
  bool folderMissing = false;
  auto copy = [&copiedAll](const CString& from, const CString& to) {
    if (CopyFile(from, to, FALSE)) return;
    ReportFileCopyError(GetLastError(), from);
    copiedAll = false;
  };
  ForEachEntry(package, [&](const CString& content, bool isFolder) {
    if (folderMissing || !isFolder || !IsContentFolderName(content)) return;
    const CString source = package + _T("\\") + content;
    const CString target = dataRoot + _T("\\") + content;
    ForEachEntry(source, [&](const CString& entry, bool entryIsFolder) {
      if (folderMissing) return;
      if (!EnsureFolderExists(target)) {
        folderMissing = true;
        return;
      }
      if (!entryIsFolder) {
        copy(source + _T("\\") + entry, target + _T("\\") + entry);
        return;
      }
      ForEachEntry(source + _T("\\") + entry, [&](const CString& file, bool fileIsFolder) {
        if (folderMissing || fileIsFolder) return;
        if (!EnsureFolderExists(target + _T("\\") + entry)) {
          folderMissing = true;
          return;
        }
        copy(source + _T("\\") + entry + _T("\\") + file, target + _T("\\") + entry + _T("\\") + file);
      });
    });
  });
  if (folderMissing) return false;
  ShowWarningMessageId(nullptr, copiedAll ? 2625 : 2626);
  return true;
}
