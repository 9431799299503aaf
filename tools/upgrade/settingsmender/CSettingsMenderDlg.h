// SettingsMender: brings the client database up to date, the backup
// "Clients\BackupMain.qzr" first, then the main "csdb.qzr" of the data root.
// Its command line names no file: whatever it holds, both files are
// upgraded with the dialog shown; a first character "1" or "2" asks for an
// installation run, which restores a missing main database (from the
// backup, else from the template "Main.emp") and stamps the unit
// preference into the Settings row. The steps add the Settings, Clients
// and Sessions columns an older database lacks and retype an old Status
// and BirthDate column, every row keeping its value; each file is
// compacted once it could be opened.
#pragma once

#include "../frame/CUpgradeDlg.h"

class CSettingsMenderDlg : public CUpgradeDlg {
 public:
  static const UpgradeValues kValues;

  explicit CSettingsMenderDlg(const CString& commandLine, CWnd* owner = nullptr);

  // 0 a normal run; 1 or 2 an installation run with its unit preference.
  int InstallMode() const { return m_nInstallMode; }

  // The two passes over the backup and the main database.
  void UpgradeMainDatabases();
  // The steps of one file, on the open connection, in their order.
  void AddSettingsColumns();
  void AddArchivePathColumn();
  void ConvertBirthDateColumn();
  void AddSessionsColumns();

 protected:
  UpgradeRun Run() const override { return UpgradeRun::Fixed; }
  bool AcceptsFile(const CString&) const override { return false; }
  std::vector<UpgradeWalkFile> WalkFiles() override { return {}; }
  void UpgradeFile(const UpgradeWalkFile&) override { UpgradeMainDatabases(); }

 private:
  void UpgradeMainDatabase(const CString& path);
  // Whether a column is there with another type than `type`: -1 after
  // logging `checkFailure` when the table cannot be examined.
  int RetypeDue(LPCTSTR table, LPCTSTR column, SHORT type, LPCTSTR checkFailure);
  // Runs body in a transaction: all of it is kept when it answers true,
  // else nothing.
  template <typename Body>
  bool InOneTransaction(Body body) {
    if (!Guarded([&] { m_database.BeginTrans(); })) return false;
    bool done = false;
    if (Guarded([&] { done = body(); }) && done && Guarded([&] { m_database.CommitTrans(); })) return true;
    Guarded([&] { m_database.RollbackTrans(); });
    return false;
  }
  void ConvertStatusColumn();

  int m_nInstallMode = 0;
};
