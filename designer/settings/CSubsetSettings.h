// The subsets of a multi-band instrument one at a time (dialog 557): each
// subset's upper band and colour, the subsets covering the bands from 1 to
// the channel's band count without gaps. It works on the caller's arrays
// only after its own checks: the caller hands copies and takes them on OK.
#pragma once

#include <array>
#include <functional>

#include "datafiles/CNumEdit.h"
#include "mfc/CBrush.h"
#include "mfc/CDialog.h"
#include "mfc/CSpinButtonCtrl.h"
#include "win32/WinTypes.h"

class CSubsetSettings : public CDialog {
 public:
  enum { IDD = 557 };
  static constexpr int kSlots = 32;
  enum : int {
    kCountGroup = 1901, kSubsetSpin = 1895, kSubsetLabel = 1123, kLowerHeader = 1897, kUpperHeader = 1898,
    kLower = 1899, kUpper = 1900, kColorButton = 1871, kSwatch = 8444,
  };

  explicit CSubsetSettings(CWnd* parent);

  // Filled by the opener.
  int m_nTotalBands = 1;
  int m_nSubsetCount = 1;
  std::array<int, kSlots> m_SubsetTop{};
  std::array<COLORREF, kSlots> m_SubsetColor{};
  COLORREF m_background = 0xFFFFFF;
  // The owner's check of a subset colour against its background.
  std::function<bool(COLORREF)> m_confirmColor;

  BOOL OnInitDialog() override;
  // Checks the current subset's upper band and colour and stores the band.
  bool ValidateCurrentSubset();
  int CurrentSubset() const { return m_nCurrent; }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  afx_msg void OnDeltaposSubset(NMHDR* notice, LRESULT* result);
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind);
  DECLARE_MESSAGE_MAP()

 private:
  int LowerOf(int subset) const { return subset == 1 ? 1 : m_SubsetTop[size_t(subset - 2)] + 1; }
  void ShowSubset(int subset);
  void Warn(const CString& text);

  int m_nCurrent = 1;
  int m_nLower = 1;
  CBrush m_swatch;
  CNumEdit m_upper;
  CSpinButtonCtrl m_spin;
};
