// SessionScriptMender: brings the script copies that recorded sessions keep
// ("Protocol.dat" in each session folder below the data root's Clients
// folder) up to the current layout, taking what only the script itself can
// give from that script in the Scripts folder, which it opens read-only on
// a second connection, and stamps each upgraded copy with the current
// session trailer.
#pragma once

#include "../frame/CUpgradeDlg.h"

class CSessionScriptMenderDlg : public CUpgradeDlg {
 public:
  static const UpgradeValues kValues;

  explicit CSessionScriptMenderDlg(const CString& commandLine, CWnd* owner = nullptr);

  void UpgradeSessionScriptFile(const CString& path);

 protected:
  bool AcceptsFile(const CString& path) const override;
  void BeforeWalk() override;
  std::vector<UpgradeWalkFile> WalkFiles() override;
  void UpgradeFile(const UpgradeWalkFile& file) override { UpgradeSessionScriptFile(file.path); }

 private:
  // The script file the copy's ProtocolInfo row names (empty without a
  // row); false when the table cannot be read.
  bool ReadScriptName(CString& fileName);
  // Opens that script of the Scripts folder; false when the name is none
  // or the file is not there (no failure), or it cannot be opened.
  bool OpenOriginalScript(const CString& fileName);
  void UpgradeStepDurations(bool scriptOpen);
  void UpgradePromptDurations(bool scriptOpen);
  void DropScreenSeeds();

  // The script the current copy was made from, and its connection.
  CString m_strScriptPath;
  CADODatabase m_script;
};
