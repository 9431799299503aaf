// Sizewatch: sweeps the data root's Channels, Clients, Screens and Scripts
// folders for data files too small to hold a database (no longer than the
// trailer of their kind, or session copies of at most 4 bytes), lists each
// in "size.log" and moves it into the data root's "Obsolete" folder, under
// the path it had below the data root, so that files of the same name
// (every session's "Settings.dat") keep apart and none replaces another.
// On the way it empties the data root's Temp folder and makes the data
// root, Obsolete and the swept folders usable by every user of the suite.
// It reads no command line and is always shown.
#pragma once

#include "tools/upgrade/frame/CUpgradeDlg.h"

class CSizewatchDlg : public CUpgradeDlg {
 public:
  static const UpgradeValues kValues;

  explicit CSizewatchDlg(CWnd* owner = nullptr);

  // The worker: the frame's walk over the swept folders.
  static void SweepThread(CUpgradeDlg& dialog);

  // 0 once the sweep ran (its log lists what it set aside), 1 when it could
  // not start.
  int ExitCode() const override;
  // Whether a folder directly under the data root is swept (case ignored).
  static bool IsSweptFolder(const CString& name);

 protected:
  bool AcceptsFile(const CString&) const override { return false; }
  // Every file of levels 1 to 3 below the swept folders; its kind is the
  // size limit it is tested against, 0 when it is counted but not tested.
  std::vector<UpgradeWalkFile> WalkFiles() override;
  // Tests one file and sets it aside when it is too small.
  void UpgradeFile(const UpgradeWalkFile& file) override;
  // Empties Temp, on the interface thread.
  void PrepareDataRoot() override;
  // Sets the rights of the folders.
  void BeforeWalk() override;

 private:
  // A folder below the data root, with its missing parents.
  void MakeFolders(const CString& folder) const;
  void Grant(const CString& path, const CString& named);
  void WalkFolder(const CString& folder, int level, int limit, std::vector<UpgradeWalkFile>& files) const;
};
