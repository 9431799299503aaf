/*
 * Finds the data files to convert and gives each its kind number, which selects template,
 * temporary file and trailer in ConvertDatabase. For a whole data root, BeforeWalk clears leftover
 * temporaries and WalkFiles lists the files with their kinds. A single path has its kind worked
 * out by KindOfPath, from its ending or its file name. Both ways share kFixedDatabases, and their
 * numbers have to agree with the conversion's own table of kinds.
 */
#include "CEngineMenderDlg.h"

#include <algorithm>

#include "datafiles/Folders.h"
#include "mfc/CFileFind.h"
#include "win32/FileApi.h"

const UpgradeValues CEngineMenderDlg::kValues = {
    _T("versions.log"), 10040, 10038, 32787, _T("Checking version. Please wait..."), 1002, 1000, 1001,
    10029, nullptr, UpgradeValues::kSpacedThreadFailureLine, true, false,
};

namespace {

struct FixedDatabase {
  int kind;
  const TCHAR* path;  // below the data root
};

const FixedDatabase kFixedDatabases[] = {
    {8, _T("\\Labels.dat")},
    {9, _T("\\csdb.qzr")},
    {10, _T("\\Clients\\BackupMain.qzr")},
    {11, _T("\\HRVModule.qzr")},
};

// Holds the temporary file of every kind in the conversion's table; a new kind needs its temporary
// added here as well.
const TCHAR* const kLeftoverTemporaries[] = {
    _T("\\Channels\\TempChSet.mdb"), _T("\\Scripts\\TempScript.mdb"),         _T("\\Presets\\TempPreset.mdb"),
    _T("\\Screens\\TempScreen.mdb"), _T("\\Clients\\TempSessionSettings.mdb"), _T("\\Clients\\TempSessionProtocol.mdb"),
    _T("\\Clients\\TempClSn.mdb"),   _T("\\TempLabels.mdb"),                   _T("\\TempMain.mdb"),
    _T("\\Clients\\TempBackup.mdb"), _T("\\TempHRVModule.mdb"),
};

bool EndsWith(const CString& text, LPCTSTR end) {
  const CString tail(end);
  return text.GetLength() >= tail.GetLength() && text.Right(tail.GetLength()).CompareNoCase(tail) == 0;
}

std::vector<CString> Entries(const CString& pattern, bool folders) {
  std::vector<CString> names;
  CFileFind finder;
  for (BOOL more = finder.FindFile(pattern); more;) {
    // FindNextFile makes the next match current and tells whether another follows, so the last
    // match is still handled after it returns FALSE.
    more = finder.FindNextFile();
    if (finder.IsDots() || (folders && !finder.IsDirectory())) continue;
    names.push_back(finder.GetFileName());
  }
  return names;
}

}  // namespace

CEngineMenderDlg::CEngineMenderDlg(const CString& commandLine, CWnd* owner)
    : CUpgradeDlg(kValues, commandLine, owner) {}

int CEngineMenderDlg::KindOfPath(const CString& path) {
  if (EndsWith(path, _T(".chs"))) return 1;
  if (EndsWith(path, _T(".prt"))) return 2;
  if (EndsWith(path, _T(".fvr"))) return 3;
  if (EndsWith(path, _T(".scr"))) return 4;
  if (EndsWith(path, _T("Settings.dat"))) return 5;
  if (EndsWith(path, _T("Protocol.dat"))) return 6;
  // The program's own databases go by their names, wherever they lie: the
  // main program hands over the client database or its backup after
  // SettingsMender has upgraded it.
  const auto nameOf = [](const CString& full) {
    // ReverseFind gives -1 for a separator that is absent, so a bare name starts at 0. In
    // "D:\Data\csdb.qzr" the last backslash is at 7 and the name starts at 8.
    return full.Mid(std::max(full.ReverseFind(_T('\\')), full.ReverseFind(_T('/'))) + 1);
  };
  for (const FixedDatabase& fixed : kFixedDatabases)
    if (nameOf(path).CompareNoCase(nameOf(fixed.path)) == 0) return fixed.kind;
  return 0;
}

void CEngineMenderDlg::BeforeWalk() {
  // The result of DeleteFile is ignored, as a temporary that is not there is the usual case.
  for (const TCHAR* name : kLeftoverTemporaries) DeleteFile(m_strDataRoot + name);
}

// The list is complete before it is returned, so converting a file cannot disturb the searches
// that find the others.
std::vector<UpgradeWalkFile> CEngineMenderDlg::WalkFiles() {
  std::vector<UpgradeWalkFile> files;
  const auto add = [&](const CString& folder, const CString& name, int kind) {
    files.push_back({name, folder + _T("\\") + name, kind});
  };
  const struct {
    const TCHAR* folder;
    const TCHAR* pattern;
    int kind;
  } plain[] = {{_T("\\Channels"), _T("\\*.chs"), 1}, {_T("\\Scripts"), _T("\\*.prt"), 2}, {_T("\\Presets"), _T("\\*.fvr"), 3}};
  for (const auto& kind : plain) {
    const CString folder = m_strDataRoot + kind.folder;
    for (const CString& name : Entries(folder + kind.pattern, false)) add(folder, name, kind.kind);
  }
  const CString screens = m_strDataRoot + _T("\\Screens");
  CFileFind finder;
  // One search serves both the screens in the folder itself and its subfolders, which are searched
  // one level deep.
  for (BOOL more = finder.FindFile(screens + _T("\\*.*")); more;) {
    more = finder.FindNextFile();
    if (finder.IsDots()) continue;
    if (!finder.IsDirectory()) {
      if (EndsWith(finder.GetFileName(), _T("scr"))) add(screens, finder.GetFileName(), 4);
      continue;
    }
    const CString sub = screens + _T("\\") + finder.GetFileName();
    for (const CString& name : Entries(sub + _T("\\*.scr"), false)) add(sub, name, 4);
  }
  const CString clients = m_strDataRoot + _T("\\Clients");
  // Session copies lie two folders down, below client and session. Plain files in Clients, such as
  // the backup database, are passed over here and come from kFixedDatabases.
  for (const CString& client : Entries(clients + _T("\\*.*"), true)) {
    for (const CString& session : Entries(clients + _T("\\") + client + _T("\\*.*"), true)) {
      const CString folder = clients + _T("\\") + client + _T("\\") + session;
      for (const CString& name : Entries(folder + _T("\\*.*"), false)) {
        // The whole name has to match, case ignored, whereas KindOfPath looks at the ending only.
        if (name.CompareNoCase(_T("Settings.dat")) == 0) add(folder, name, 5);
        if (name.CompareNoCase(_T("Protocol.dat")) == 0) add(folder, name, 6);
      }
    }
  }
  // Only the fixed databases that are there are counted as well as
  // visited: a total that counted the missing ones would leave the
  // progress short of its end in every run without them.
  for (const FixedDatabase& fixed : kFixedDatabases) {
    const CString path = m_strDataRoot + fixed.path;
    // Each fixed path begins with a backslash, so one is always found: "\Clients\BackupMain.qzr"
    // gives the name "BackupMain.qzr".
    if (FileExists(path)) files.push_back({path.Mid(path.ReverseFind(_T('\\')) + 1), path, fixed.kind});
  }
  return files;
}

// The source, the temporary copy and the file whose info table is read for its trailer are all
// opened through here.
bool CEngineMenderDlg::OpenDatabase(CADODatabase& database, const CString& path) {
  return OpenUpgradeDatabase(database, path);
}
