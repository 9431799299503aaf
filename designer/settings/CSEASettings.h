// The designer's settings of the event average (dialog 361): the ranges
// and bipolar flags of the Y1 axis and, while it has channels, the Y2
// axis; the grid and its colour; with one channel on Y1 and none on Y2 the
// shadow of earlier waveforms. Values reach the opener only after OK.
#pragma once

#include <functional>

#include "datafiles/CNumEdit.h"
#include "designer/settings/SEAValues.h"
#include "mfc/CBrush.h"
#include "mfc/CDialog.h"

class CSEASettings : public CDialog {
 public:
  enum { IDD = 361 };
  enum : int {
    kInstrumentId = 8485, kScaleGroup = 1039, kYMin = 1040, kYMax = 1042, kYMinLabel = 1041, kYMaxLabel = 1043,
    kY2Min = 1044, kY2Max = 1046, kY2MinLabel = 1045, kY2MaxLabel = 1047, kBipolar = 1451, kBipolar2 = 1480,
    kGridGroup = 1059, kGrid = 1056, kGridButton = 1057, kGridSwatch = 1058, kShadowGroup = 1470,
    kNoShadow = 1471, kLastLine = 1472, kAllLines = 1473, kShadowButton = 1469, kShadowSwatch = 8444,
  };
  static constexpr DWORD kHelpContext = 41;

  CSEASettings(CWnd* owner, SEAValues& values);

  // The owner's check of a grid or shadow colour against its background.
  std::function<bool(COLORREF)> m_confirmColor;

  BOOL OnInitDialog() override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind);
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void ApplyTexts();
  int ShadowMode() const;
  void OnGrid();
  void OnShadowMode();
  // The text that refuses an axis's range; 0 when it is taken.
  static int RefusalOf(double minimum, double maximum, bool bipolar);
  void Warn(int text);

  SEAValues& m_values;
  COLORREF m_gridColor = 0;
  COLORREF m_shadowColor = 0;
  CBrush m_swatch;
  CNumEdit m_yMin, m_yMax, m_y2Min, m_y2Max;
};
