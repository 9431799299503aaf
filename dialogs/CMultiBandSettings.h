// The band table of a multi-band processing channel: a lower and an upper
// cut-off frequency and a gain for each band, one band shown at a time and
// a spin control stepping through them. The caller hands in the band count
// and the three arrays and reads them back after OK; a band is stored only
// when its values pass the check, as the user leaves it.
#pragma once

#include <array>

#include "datafiles/CNumEdit.h"
#include "mfc/CDialog.h"
#include "mfc/CSpinButtonCtrl.h"

struct NMHDR;

class CMultiBandSettings : public CDialog {
 public:
  enum { IDD = 3157 };
  enum : int {
    kCountGroup = 4424, kBandLabel = 4429, kSpin = 4431,
    kLowLabel = 4229, kLow = 4432, kHighLabel = 4228, kHigh = 4433, kGainLabel = 4231, kGain = 4234,
  };
  static constexpr int kMaxBands = 32;

  explicit CMultiBandSettings(CWnd* parent);

  // Set before DoModal; the arrays are read back after IDOK (index 0 is
  // band 1). Read-only use lets the user browse the bands and store nothing.
  int m_nBandCount = 1;
  std::array<double, kMaxBands> m_bandLow{};
  std::array<double, kMaxBands> m_bandHigh{};
  std::array<double, kMaxBands> m_bandGain{};
  bool m_bReadOnly = false;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnSpinDelta(NMHDR* notice, LRESULT* result);
  afx_msg LRESULT OnHelpRequest(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // True when the shown band may be left; its values are then stored.
  bool CheckBand();
  void ShowBand(int band);
  void PlaceSpinBesideLabel();

  int m_nCurrentBand = 1;
  CSpinButtonCtrl m_spin;
  CNumEdit m_low;
  CNumEdit m_high;
  CNumEdit m_gain;
};
