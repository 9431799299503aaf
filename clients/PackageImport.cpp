#include "clients/PackageImport.h"

#include "datafiles/FolderEntries.h"
#include "datafiles/Folders.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "win32/FileApi.h"
#include "win32/FileFind.h"
#include "win32/WinError.h"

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
  // The data root's folders are made only for a file that goes into them.
  auto copy = [&](std::initializer_list<CString> folders, const CString& from, const CString& to) {
    for (const CString& folder : folders)
      if (!EnsureFolderExists(folder)) {
        folderMissing = true;
        return;
      }
    if (CopyFile(from, to, FALSE)) return;
    ReportFileCopyError(GetLastError(), from);
    copiedAll = false;
  };
  ForEachFolderEntry(package, [&](const CString& content, bool isFolder) {
    if (folderMissing || !isFolder || !IsContentFolderName(content)) return;
    const CString source = package + _T("\\") + content;
    const CString target = dataRoot + _T("\\") + content;
    ForEachFolderEntry(source, [&](const CString& entry, bool entryIsFolder) {
      if (folderMissing) return;
      if (!entryIsFolder) {
        copy({target}, source + _T("\\") + entry, target + _T("\\") + entry);
        return;
      }
      ForEachFolderEntry(source + _T("\\") + entry, [&](const CString& file, bool fileIsFolder) {
        if (folderMissing || fileIsFolder) return;
        copy({target, target + _T("\\") + entry}, source + _T("\\") + entry + _T("\\") + file,
             target + _T("\\") + entry + _T("\\") + file);
      });
    });
  });
  if (folderMissing) return false;
  ShowWarningMessageId(nullptr, copiedAll ? 2625 : 2626);
  return true;
}
