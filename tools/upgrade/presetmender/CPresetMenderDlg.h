// PresetMender: brings the favourites (".fvr") of the data root's Presets
// folder up to the current layout (the Rejection table's old per-row
// Enabled flag becomes Scope and Bipolar, and newer columns are added) and
// stamps each upgraded favourite with the current favourite trailer.
#pragma once

#include "../frame/CUpgradeDlg.h"

class CPresetMenderDlg : public CUpgradeDlg {
 public:
  static const UpgradeValues kValues;

  explicit CPresetMenderDlg(const CString& commandLine, CWnd* owner = nullptr);

  void UpgradeFavourite(const CString& path);

 protected:
  bool AcceptsFile(const CString& path) const override { return HasEnding(path, _T(".fvr"), 5); }
  std::vector<UpgradeWalkFile> WalkFiles() override;
  void UpgradeFile(const UpgradeWalkFile& file) override { UpgradeFavourite(file.path); }

 private:
  void WidenChannelDescription();
  void ConvertRejectionTable();
  void AddPresetInfoColumns();
  void AddODStatisticsColumns();
  void DropOldConstraints();  // silent
  void AddPrimaryKeys();      // silent

  // The old Rejection layout with a row was found in this file, and the
  // first row's Enabled value.
  bool m_bConverted = false;
  bool m_bOldEnabled = false;
};
