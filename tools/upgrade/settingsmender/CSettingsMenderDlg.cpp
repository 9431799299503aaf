#include "CSettingsMenderDlg.h"

#include "datafiles/Folders.h"
#include "db/CADORecordset.h"
#include "db/DatabaseMaintenance.h"
#include "win32/FileApi.h"
#include "win32/WinError.h"

const UpgradeValues CSettingsMenderDlg::kValues = {
    _T("settings.log"), 10021, 10022, 32790, _T("Settings are being modified. Please wait..."), 1001, 1002,
};

namespace {

// Compaction through "MainSettingsTemp.mdb" in the data root.
constexpr int kMainCompaction = 0;

CString Formatted(LPCTSTR format, DWORD error) {
  CString line;
  line.Format(format, static_cast<int>(error));
  return line;
}

}  // namespace

CSettingsMenderDlg::CSettingsMenderDlg(const CString& commandLine, CWnd* owner)
    : CUpgradeDlg(kValues, commandLine, owner) {
  if (commandLine.Left(1) == _T("1")) m_nInstallMode = 1;
  if (commandLine.Left(1) == _T("2")) m_nInstallMode = 2;
}

// A missing backup is no failure: the backup is first made when the main
// program ends, so every upgrade before that would otherwise read as failed
// to the main program, which takes any line of the log for a failure.
void CSettingsMenderDlg::UpgradeMainDatabases() {
  const CString backup = m_strDataRoot + _T("\\Clients\\BackupMain.qzr");
  const CString main = m_strDataRoot + _T("\\csdb.qzr");
  const bool backupFound = FileExists(backup);
  if (backupFound) UpgradeMainDatabase(backup);
  m_strDisplayName = main;
  if (FileExists(main)) {
    UpgradeMainDatabase(main);
    return;
  }
  FailWith(_T("Cannot find %s. Probably fresh installation.\n"), main);
  if (m_nInstallMode == 0) return;
  if (backupFound) {
    // The backup was upgraded and compacted above: its copy is current.
    if (!CopyFile(backup, main, TRUE)) Fail(Formatted(_T("Cannot copy Backup file as csdb.qzr. Error %d\n"), GetLastError()));
    return;
  }
  if (!CopyFile(m_strAppFolder + _T("\\Main.emp"), main, TRUE)) {
    Fail(Formatted(_T("Cannot copy empty file as csdb.qzr. Error %d\n"), GetLastError()));
    return;
  }
  UpgradeMainDatabase(main);
}

// A step that fails logs and ends; the next one still runs, and the file
// is compacted in every case once it was opened.
void CSettingsMenderDlg::UpgradeMainDatabase(const CString& path) {
  m_strDisplayName = path;
  if (!OpenUpgradeDatabase(m_database, path)) {
    FailWith(_T("Cannot open file %s\n"), path);
    return;
  }
  AddSettingsColumns();
  AddArchivePathColumn();
  ConvertBirthDateColumn();
  AddSessionsColumns();
  m_database.Close();
  CompactDatabaseFile(path, m_strDataRoot, kMainCompaction);
}

int CSettingsMenderDlg::RetypeDue(LPCTSTR table, LPCTSTR column, SHORT type, LPCTSTR checkFailure) {
  int due = 0;
  const bool checked = Guarded([&] {
    if (!m_database.FieldExists(table, column)) return;
    CADORecordset rows(&m_database);
    rows.Open(CADORecordset::openTable, CString(_T("[")) + table + _T("]"), true);
    TADOFieldInfo info;
    rows.GetFieldInfo(column, &info);
    due = info.m_nType != type ? 1 : 0;
    rows.Close();
  });
  if (checked) return due;
  FailWith(checkFailure, m_strDisplayName);
  return -1;
}
