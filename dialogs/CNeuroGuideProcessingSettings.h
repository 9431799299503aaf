// Which normative-database Z-score measures a Z-score processing channel
// uses. The measures are grouped by location: each of four EEG sites has
// absolute and relative power in eight bands and ten power ratios, each of
// the six site pairs amplitude asymmetry, coherence and phase difference in
// eight bands (248 in all). A set whose Z-score channel works on two sites
// has only sites 1 and 2 and their pair (76 measures). One location's
// check boxes are shown at a time; the caller hands in the 248 flags and
// reads them back after OK.
#pragma once

#include <array>

#include "mfc/CDialog.h"

class CNeuroGuideProcessingSettings : public CDialog {
 public:
  enum { IDD = 3159 };
  enum : int {
    kFirstSiteHeader = 4503, kLocationGroup = 4460, kFirstLocation = 4450,
    kFirstRowLabel = 4472, kSelectAll = 4470, kClearAll = 4471,
  };
  static constexpr int kMeasures = 248;
  static constexpr int kTwoSiteMeasures = 76;
  static constexpr int kLocations = 10;  // four sites, then the pairs 1-2 ... 3-4
  // The first check box of each of the six rows: absolute power, relative
  // power, power ratios (single sites); asymmetry, coherence, phase (pairs).
  static constexpr int kRowFirstBox[6] = {4434, 4442, 4525, 4514, 4540, 4548};
  static constexpr int kRowBoxes[6] = {8, 8, 10, 8, 8, 8};

  CNeuroGuideProcessingSettings(CWnd* parent, int channelNumber);

  // Set before DoModal, read after IDOK: 1 for each measure used.
  std::array<int, kMeasures> m_zscoreSelected{};
  bool m_bReadOnly = false;

  // Where the flags of a location's row start; -1 when the location has no
  // such row (a pair's power rows, a site's pair rows, or a location the
  // two-site layout does not have).
  static int RowStart(int location, int row, bool twoSites);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnLocation(UINT id);
  afx_msg void OnSelectAll();
  afx_msg void OnClearAll();
  afx_msg LRESULT OnHelpRequest(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void SetTexts();
  void ShowSiteHeaders();
  void ShowRowsOf(int location);
  void StoreLocation();
  void ShowLocation();
  void SetLocationFlags(int value);

  int m_nChannelNumber;
  int m_nLocation = 0;
  bool m_bTwoSites = false;
};
