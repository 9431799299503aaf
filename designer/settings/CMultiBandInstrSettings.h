// The designer's settings of the multi-band instrument (dialog 556): the
// amplitude scale, the visible band range, outlines, band numbering,
// orientation and the number of subsets, whose bands and colours the subset
// dialog sets. Nothing reaches the values, the subsets' bands and colours
// included, before every check of OK has passed.
#pragma once

#include <array>
#include <functional>

#include "datafiles/CNumEdit.h"
#include "designer/settings/MultiBandValues.h"
#include "mfc/CDialog.h"
#include "mfc/CSpinButtonCtrl.h"

class CMultiBandInstrSettings : public CDialog {
 public:
  enum { IDD = 556 };
  enum : int {
    kInstrumentId = 8485, kAmplitude = 1042, kAmplitudeLabel = 1043, kOutlines = 1458, kMaximumVisible = 1048,
    kMaximumVisibleLabel = 1049, kMinimumVisible = 1050, kMinimumVisibleLabel = 1051, kHideNumbers = 1919,
    kOrientationGroup = 1124, kHorizontal = 1125, kVertical = 1126, kSubsets = 1121, kSubsetsSpin = 1122,
    kSubsetsLabel = 1123, kSetSubsets = 1870,
  };

  CMultiBandInstrSettings(CWnd* owner, MultiBandValues& values);

  // The owner's check of a subset colour against its background.
  std::function<bool(COLORREF)> m_confirmColor;

  BOOL OnInitDialog() override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  DECLARE_MESSAGE_MAP()

 private:
  void OnSetSubsets();
  void Warn(const CString& text, UINT icon);

  MultiBandValues& m_values;
  // The subset dialog's bands and colours, kept here until OK.
  std::array<int, MultiBandValues::kSlots> m_subsetTop{};
  std::array<COLORREF, MultiBandValues::kSlots> m_subsetColor{};
  CNumEdit m_amplitude;
  CNumEdit m_minimumVisible;
  CNumEdit m_maximumVisible;
  CSpinButtonCtrl m_subsetsSpin;
};
