// ScriptMender: brings the scripts (".prt") of the data root's Scripts
// folder up to the current script layout and stamps each upgraded file
// with the current script trailer. Its twelve table steps run in a fixed
// order on the shared connection; a step marked silent below logs nothing
// and never keeps the trailer from being written.
#pragma once

#include "../frame/CUpgradeDlg.h"

class CScriptMenderDlg : public CUpgradeDlg {
 public:
  static const UpgradeValues kValues;

  explicit CScriptMenderDlg(const CString& commandLine, CWnd* owner = nullptr);

  // The per-file upgrade.
  void UpgradeScriptFile(const CString& path);

 protected:
  bool AcceptsFile(const CString& path) const override;
  std::vector<UpgradeWalkFile> WalkFiles() override;
  void UpgradeFile(const UpgradeWalkFile& file) override { UpgradeScriptFile(file.path); }

 private:
  bool OpenScriptDatabase(const CString& path) { return OpenUpgradeDatabase(m_database, path); }
  void UpgradeProtocolColumns();
  void FillProtocolDescription();
  void UpgradeStepColumns();
  void UpgradeActivityTable();
  void WidenComponentsFileName();
  void CreateInterStepStatistics();  // silent
  void UpgradeTrendsColumns();
  void WidenChannelDescriptions();
  void UpgradeStatisticColumns();
  void DropScriptPrimaryKeys();   // silent
  void AlterScriptTypeColumns();  // silent
  void AddScriptPrimaryKeys();    // silent
};
