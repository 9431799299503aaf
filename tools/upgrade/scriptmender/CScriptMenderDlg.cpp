/*
 * Takes a script database from the check of its trailer to the writing of a new one. A file that
 * needs work is opened, sent through the table steps as one group, read once more for its
 * [Protocol] row, closed, then compacted and stamped. The steps share m_database and
 * m_strDisplayName, so both must be set before they run.
 */
#include "CScriptMenderDlg.h"

#include "datafiles/DataFileTrailers.h"
#include "db/CADORecordset.h"
#include "mfc/CFileFind.h"
#include "win32/FileApi.h"

const UpgradeValues CScriptMenderDlg::kValues = {
    _T("scripts.log"), 10004, 10005, 32782, _T("Scripts are being modified. Please wait..."), 1001, 1002,
    1000, 10029, nullptr, UpgradeValues::kFrameThreadFailureLine, true, true, {1, 1, 68, 53}, true,
};

namespace {

// Compaction through "ScriptTemp.mdb" in the data root.
constexpr int kScriptCompaction = 4;

}  // namespace

CScriptMenderDlg::CScriptMenderDlg(const CString& commandLine, CWnd* owner)
    : CUpgradeDlg(kValues, commandLine, owner) {}

bool CScriptMenderDlg::AcceptsFile(const CString& path) const { return HasEnding(path, _T(".prt"), 5); }

std::vector<UpgradeWalkFile> CScriptMenderDlg::WalkFiles() {
  const CString folder = m_strDataRoot + _T("\\Scripts");
  SetCurrentDirectory(folder);
  std::vector<UpgradeWalkFile> files;
  CFileFind finder;
  // FindNextFile has to be called before the name can be read, and its result tells whether
  // another file follows; the last one is therefore still added.
  for (BOOL more = finder.FindFile(folder + _T("\\*.prt")); more;) {
    more = finder.FindNextFile();
    files.push_back({finder.GetFileName(), folder + _T("\\") + finder.GetFileName()});
  }
  return files;
}

void CScriptMenderDlg::UpgradeScriptFile(const CString& path) {
  if (SkipsCurrent(path, CheckScriptTrailer(path))) return;
  // Cleared for each file, so that a failure in one does not count against the next.
  m_bFileFailed = false;
  if (!OpenScriptDatabase(path)) {
    FailWith(_T("Cannot open file %s\n"), path);
    return;
  }
  m_strDisplayName = path;
  // The twelve steps reach the disk once, not once each.
  RunStepsTogether([&] {
    UpgradeProtocolColumns();
    FillProtocolDescription();
    UpgradeStepColumns();
    UpgradeActivityTable();
    WidenComponentsFileName();
    CreateInterStepStatistics();
    UpgradeTrendsColumns();
    WidenChannelDescriptions();
    UpgradeStatisticColumns();
    DropScriptPrimaryKeys();
    AlterScriptTypeColumns();
    AddScriptPrimaryKeys();
  });

  TScriptFileInfo info;
  // A failed read is reported but does not end the upgrade; info then keeps what it held, and
  // closing and stamping still follow.
  try {
    CADORecordset protocol(&m_database);
    protocol.Open(CADORecordset::openTable, _T("[Protocol]"), true);
    if (!protocol.IsEOF()) info.FromRecord(protocol);
    protocol.Close();
  } catch (CADOException* e) {
    e->Delete();
    FailWith(_T("Cannot open protocol recordset in database %s\n"), path);
  } catch (const _com_error&) {
    FailWith(_T("Cannot open protocol recordset in database %s\n"), path);
  }
  // The connection is released first, because compaction works on the file itself.
  m_database.Close();
  CompactAndStamp(
      path, kScriptCompaction, [&](bool currentEngine) { return WriteScriptTrailer(info, path, currentEngine); },
      _T("Cannot write script info chunk into file %s\n"));
}
