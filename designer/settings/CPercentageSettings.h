// The designer's settings of the percentage instrument (dialog 380): scale,
// sliding window, orientation, calculation type and the moving threshold,
// feedback colour, name, output side, inhibiting source, colour change,
// damping and text alignment. It writes the values back only once every
// check of OK has passed.
#pragma once

#include <functional>

#include "datafiles/CNumEdit.h"
#include "designer/settings/PercentageValues.h"
#include "mfc/CBrush.h"
#include "mfc/CComboBox.h"
#include "mfc/CDialog.h"
#include "mfc/CSpinButtonCtrl.h"

class SettingsCanvas;

class CPercentageSettings : public CDialog {
 public:
  enum { IDD = 380 };
  enum : int {
    kInstrumentId = 8485, kConnectedLabel = 8394, kConnectedTo = 8395, kScaleGroup = 1039, kMinimum = 1040,
    kMinimumLabel = 1041, kMaximum = 1042, kMaximumLabel = 1043, kInvert = 1453, kShowScale = 1413,
    kBipolar = 1451, kWindowGroup = 1507, kShortWindow = 1508, kLongWindow = 1054, kOrientationGroup = 1525,
    kVertical = 1126, kHorizontal = 1125, kCalculationGroup = 1496, kPercentage = 1497, kThreshold = 1498,
    kThresholdValue = 1045, kThresholdLabel = 8430, kTarget = 1047, kTargetLabel = 1049, kLevelsGroup = 1501,
    kDelta = 1052, kDeltaLabel = 1053, kLevels = 1505, kLevelsSpin = 1506, kLevelsLabel = 1060,
    kJumpGroup = 1500, kManualJump = 1499, kAutomaticJump = 1050, kPeriod = 8418, kPeriodSpin = 1503,
    kPeriodLabel = 8419, kFeedbackButton = 8486, kFeedbackSwatch = 8444, kNameLabel = 8332, kName = 8333,
    kOutputGroup = 8436, kAbove = 8351, kBelow = 8354, kInhibitLabel = 8228, kInhibit = 8200,
    kColorGroup = 8487, kColorNone = 8488, kColorInhibit = 8489, kColorThreshold = 8490, kDamperGroup = 8416,
    kDamping = 1756, kDampingLabel = 1757, kAlignGroup = 1987, kLeft = 1983, kCentre = 1984, kRight = 1985,
  };
  static constexpr DWORD kHelpContext = 46;
  static constexpr DWORD_PTR kChannelSource = 0x10000;

  CPercentageSettings(CWnd* owner, PercentageValues& values, SettingsCanvas* canvas);

  // "* " and the description for a virtual channel, else the description.
  CString m_connectedTo;
  // The owner's check of a new colour against its background.
  std::function<bool(COLORREF)> m_confirmColor;

  BOOL OnInitDialog() override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM);
  // The swatches in their colours.
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind);
  DECLARE_MESSAGE_MAP()

 private:
  void ApplyTexts();
  void ShowValues();
  void OnCalculationPercentage();
  void OnCalculationThreshold();
  void OnInhibitChanged();
  bool Checked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }
  double Value(const CNumEdit& edit) const { return edit.GetValue(); }
  void SetValue(int id, double value);
  bool Refuse(int text);
  bool CheckEntries();
  void WriteBack();

  PercentageValues& m_values;
  SettingsCanvas* m_canvas;
  COLORREF m_feedbackColor = 0;
  CComboBox m_sources;
  CBrush m_swatch;
  CNumEdit m_minimumEdit;
  CNumEdit m_maximumEdit;
  CNumEdit m_thresholdEdit;
  CNumEdit m_targetEdit;
  CNumEdit m_deltaEdit;
  CNumEdit m_dampingEdit;
  CSpinButtonCtrl m_periodSpin;
  CSpinButtonCtrl m_levelsSpin;
};
