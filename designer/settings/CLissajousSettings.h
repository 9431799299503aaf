// The Lissajous instrument's settings (dialog 418): the scale, the line
// width (a Poincare plot's point size), the shadows of a Lissajous plot or
// the newest point of a Poincare plot, the grid and the damping.
#pragma once

#include <functional>

#include "datafiles/CNumEdit.h"
#include "designer/settings/LissajousValues.h"
#include "mfc/CBrush.h"
#include "mfc/CDialog.h"
#include "mfc/CSpinButtonCtrl.h"

class CInstrument;

class CLissajousSettings : public CDialog {
 public:
  enum { IDD = 418 };
  enum : int { kInstrumentId = 8485, kScaleMaxLabel = 1548, kScaleMax = 1547, kScaleMinLabel = 1550, kScaleMin = 1549,
               kWidthLabel = 8442, kWidth = 8440, kWidthSpin = 1112, kShadowGroup = 1470, kShadowColor = 1469,
               kShadowSwatch = 8444, kShadowsLabel = 1184, kShadows = 1183, kPeriodLabel = 1182, kPeriod = 1181,
               kLatestPoint = 1061, kLatestSizeLabel = 1989, kLatestSize = 1988, kLatestSizeSpin = 1113,
               kDamperGroup = 8416, kDampingLabel = 8419, kDamping = 8418, kGridGroup = 1059, kGrid = 1056,
               kGridColor = 1057, kGridSwatch = 1058 };
  static constexpr DWORD kHelpContext = 39;
  static constexpr double kLargestScale = 100000.0;
  static constexpr int kLongestPeriod = 10;
  static constexpr int kMostShadows = 10;
  static constexpr double kShortestDamping = 0.1;
  static constexpr double kLongestDamping = 300.0;

  CLissajousSettings(CInstrument* owner, LissajousValues& values);

  // The owner's check of a colour equal to its background.
  std::function<bool(COLORREF)> m_confirmColor;
  COLORREF m_backgroundColor = 0;

  BOOL OnInitDialog() override;
  // "Not set": the button face the designer took at its start.
  static COLORREF NoColor();

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind);
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  bool Poincare() const { return m_values.plotKind == LissajousValues::kPoincare; }
  void SetUpPoincare();
  void SetUpLissajous();
  void OnGridClicked();
  void OnLatestPointClicked();
  bool Refuse(const CString& text);
  bool CheckLissajousFields();

  CInstrument* m_owner;
  LissajousValues& m_values;
  CNumEdit m_scaleMax, m_scaleMin, m_period, m_shadows, m_damping;
  CSpinButtonCtrl m_widthSpin, m_latestSizeSpin;
  CBrush m_swatch;
};
