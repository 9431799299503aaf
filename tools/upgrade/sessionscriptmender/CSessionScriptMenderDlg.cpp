/*
 * Finds the script copy in each session folder and upgrades the copies one at a time. For each,
 * the trailer is checked first, then the copy is opened, the script it names is looked up, the
 * table steps run, and the closed file is compacted and stamped. The two connections and the
 * script path are members shared with the table steps, so they must be reset or closed before the
 * next copy. A copy without its script still goes through the steps, which then do only what the
 * copy alone allows.
 */
#include "CSessionScriptMenderDlg.h"

#include "datafiles/DataFileTrailers.h"
#include "datafiles/Folders.h"
#include "db/CADORecordset.h"
#include "mfc/CFileFind.h"
#include "tools/upgrade/frame/ClientSessionFolders.h"
#include "win32/FileApi.h"

// The values are matched to UpgradeValues by position, so a member inserted or moved there shifts
// everything after it here.
const UpgradeValues CSessionScriptMenderDlg::kValues = {
    _T("session_script.log"), 10023, 10024, 32783, _T("Session Scripts are being modified.\nPlease wait..."),
    1001, 1002, 1000, 10029, nullptr, UpgradeValues::kFrameThreadFailureLine, true, true, {0, 0, 63, 54}, true,
};

namespace {

// Compaction through "SessionScriptTemp.mdb" in the data root.
constexpr int kSessionScriptCompaction = 6;

}  // namespace

CSessionScriptMenderDlg::CSessionScriptMenderDlg(const CString& commandLine, CWnd* owner)
    : CUpgradeDlg(kValues, commandLine, owner) {}

// 12 is the length of "Protocol.dat"; the two have to change together.
bool CSessionScriptMenderDlg::AcceptsFile(const CString& path) const {
  return HasEnding(path, _T("Protocol.dat"), 12);
}

void CSessionScriptMenderDlg::BeforeWalk() { DeleteFile(_T("Temp.mdb")); }

std::vector<UpgradeWalkFile> CSessionScriptMenderDlg::WalkFiles() {
  std::vector<UpgradeWalkFile> files;
  for (const CString& folder : ClientSessionFolders(m_strDataRoot)) {
    CFileFind finder;
    for (BOOL more = finder.FindFile(folder + _T("\\*.*")); more;) {
      // FindNextFile must run before the name can be read, and it already returns false for the
      // last match. That is why `more` is tested only after the entry has been handled.
      more = finder.FindNextFile();
      if (finder.GetFileName().CompareNoCase(_T("Protocol.dat")) == 0)
        files.push_back({finder.GetFileName(), folder + _T("\\Protocol.dat")});
    }
  }
  return files;
}

bool CSessionScriptMenderDlg::ReadScriptName(CString& fileName) {
  return Guarded([&] {
    CADORecordset info(&m_database);
    info.Open(CADORecordset::openTable, _T("[ProtocolInfo]"), false);
    if (!info.IsEOF()) info.GetFieldText(_T("ProtocolFileName"), fileName);
    info.Close();
  });
}

bool CSessionScriptMenderDlg::OpenOriginalScript(const CString& fileName) {
  // The name comes from the copy: one holding folders or ".." would lead
  // the upgrade to a database outside the Scripts folder. Such a copy goes
  // on as one whose script is missing.
  if (!IsBareFileName(fileName)) return false;
  // Set only once the name has passed, so the path stays empty for a refused name. The table steps
  // put it in their failure messages.
  m_strScriptPath = m_strDataRoot + _T("\\Scripts\\") + fileName;
  if (!FileExists(m_strScriptPath)) return false;
  return OpenUpgradeDatabase(m_script, m_strScriptPath);
}

void CSessionScriptMenderDlg::UpgradeSessionScriptFile(const CString& path) {
  // Set before anything can fail, since the table steps name the copy by it in their messages.
  m_strDisplayName = path;
  if (SkipsCurrent(path, CheckSessionFileTrailer(path, true))) return;
  m_bFileFailed = false;
  m_strScriptPath.Empty();
  if (!OpenUpgradeDatabase(m_database, path)) {
    FailWith(_T("Cannot open file %s\n"), path);
    return;
  }
  CString scriptName;
  if (!ReadScriptName(scriptName)) {
    FailWith(_T("Cannot open ProtocolInfo recordset in database %s\n"), path);
    // The connection is a member and the next copy is opened on it, so it may not stay open on an
    // early return.
    m_database.Close();
    return;
  }
  const bool scriptOpen = OpenOriginalScript(scriptName);
  UpgradeStepDurations(scriptOpen);
  UpgradePromptDurations(scriptOpen);
  DropScreenSeeds();
  // Compaction and the trailer work on the file by its path, so the copy's connection has to be
  // closed by then.
  m_database.Close();
  CompactAndStamp(
      path, kSessionScriptCompaction,
      [&](bool currentEngine) { return WriteSessionFileTrailer(path, true, currentEngine); },
      _T("Cannot write modify version into file %s\n"));
  if (m_script.IsOpen()) m_script.Close();
}
