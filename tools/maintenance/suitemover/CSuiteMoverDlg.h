// SuiteMover: moves the content folders of an earlier installation, which
// kept its data in its own folder, into the data root. The earlier folder
// comes from the product key of the registry ("AurelonDir"); the files of
// sixteen known folders, down to three folder levels, move to folders of
// the same names under the data root, the old pure-tone folder is deleted,
// and the old folders left empty are removed. A file never replaces one in
// the data root. An installation of version 500 or later ("VersionNum")
// already keeps its client database and its third-level files in the data
// root: those old copies are deleted where the data root holds its own;
// one it does not hold is kept and logged. Without the product key,
// or without a whole data root, a message box says so and nothing moves.
#pragma once

#include "tools/upgrade/frame/CUpgradeDlg.h"

class CSuiteMoverDlg : public CUpgradeDlg {
 public:
  static const UpgradeValues kValues;
  // Message box texts: no product key, no folder in it.
  static constexpr int kNoKeyText = 10030;
  static constexpr int kNoFolderText = 10032;
  // Message box texts for a data root that cannot be had, by the status of
  // GetCommonDataFolder: 3 no application-data folder, 4 the maker folder's
  // rights, 5 the product folder's rights.
  static constexpr int kDataRootTexts[] = {10055, 10056, 10057};

  explicit CSuiteMoverDlg(const CString& commandLine, CWnd* owner = nullptr);

  // The worker: the frame's walk over the folders that move.
  static void RelocationThread(CUpgradeDlg& dialog);

  // Whether a folder of the earlier installation moves (case ignored);
  // the pure-tone folder does not, it is deleted.
  static bool IsRelocatedFolder(const CString& name);

 protected:
  UpgradeRun Run() const override { return UpgradeRun::AllOutdated; }
  bool AcceptsFile(const CString&) const override { return false; }
  bool BeforeDataRoot() override;
  bool AcceptsDataRoot(int status) override;
  void BeforeWalk() override;
  std::vector<UpgradeWalkFile> WalkFiles() override;
  void UpgradeFile(const UpgradeWalkFile& step) override;

 private:
  // Reads the earlier folder and the version from the product key; false
  // after telling the user why not.
  bool ReadProductKey();
  void DeleteOldPureTones();
  // One known folder (levels 1 to 3) and what lies in it, in order.
  void WalkFolder(const CString& relative, int level, std::vector<UpgradeWalkFile>& steps) const;
  void MoveOrDelete(const UpgradeWalkFile& file, const CString& target);
  void GrantFolder(const CString& path);
  // Deletes an old copy where the data root holds one; else keeps it and
  // logs so.
  void DeleteOldCopy(const CString& oldPath, const CString& newPath);

  CString m_strOldFolder;
  bool m_bVersion500 = false;
};
