// ChansetMender: brings the channel sets (".chs") of the data root's
// Channels and QZTemplates folders, and of each subfolder of UserTemplates,
// up to the current channel-set layout, and stamps each upgraded set with
// the channel-set trailer. The unit database "QZRUnit.dat" of the program
// folder is open for the whole run, read only: the steps that need a
// protocol's rates or an algorithm's setting groups read it.
//
// Log lines of the steps name the file by its full path: the display name
// becomes the path once the set's database is open.
#pragma once

#include <vector>

#include "../frame/CUpgradeDlg.h"

class CChansetMenderDlg : public CUpgradeDlg {
 public:
  static const UpgradeValues kValues;

  explicit CChansetMenderDlg(const CString& commandLine, CWnd* owner = nullptr);

  // The per-file upgrade.
  void UpgradeChannelSet(const CString& path);

  // The set's connection and state, public for the tests that run a step
  // on an open set.
  bool OpenChannelSet(const CString& path);
  void CloseChannelSet() { m_database.Close(); }
  void SetCurrentFileName(const CString& fileName) { m_strCurrentFileName = fileName; }
  bool FileFailed() const { return m_bFileFailed; }

  // Set-level steps.
  void UpgradeSetInfo();
  void RelabelEegInputs();
  void FillSetDescription();
  void AddGeneralConstantsTable();
  // True when the table was missing and its making was tried.
  bool AddArrayItemColorsTable();
  void DropOldIndexes();
  void AddPrimaryKeys();

 protected:
  bool AcceptsFile(const CString& path) const override { return HasEnding(path, _T(".chs"), 5); }
  std::vector<UpgradeWalkFile> WalkFiles() override;
  void UpgradeFile(const UpgradeWalkFile& file) override;

 private:
  void RunSteps();
};
