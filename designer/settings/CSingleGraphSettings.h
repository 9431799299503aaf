// The settings of a single-value graph (dialog 162), one dialog for the bar
// graph, the growing shape, the scale and both line graphs: it relabels,
// hides and fills its controls by the owner's type, validates on OK and
// only then writes the values back, so that a refused OK or Cancel leaves
// the owner, and every other instrument, as they were.
#pragma once

#include <functional>

#include "datafiles/CNumEdit.h"
#include "designer/settings/SingleGraphValues.h"
#include "mfc/CBrush.h"
#include "mfc/CComboBox.h"
#include "mfc/CDialog.h"
#include "mfc/CSpinButtonCtrl.h"

class CInstrument;
class SettingsCanvas;

class CSingleGraphSettings : public CDialog {
 public:
  enum { IDD = 162 };
  enum : int {
    kInstrumentId = 8485, kConnectedLabel = 8394, kConnectedTo = 8395, kNameLabel = 8332, kName = 8333,
    kShowName = 8398, kScaleGroup = 1039, kMinimumLabel = 1041, kMaximumLabel = 1040, kMinimum = 1043,
    kMaximum = 1042, kConstantRange = 8470, kBipolar = 1451, kShowScale = 1413, kInvert = 1453,
    kThresholdGroup = 1426, kThresholdType = 1427, kValueLabel = 8430, kValue = 1045, kSecondLabel = 1052,
    kSecond = 1051, kDual = 8428, kReferenceLabel = 1986, kReference = 1430, kFeedbackButton = 8486,
    kFeedbackSwatch = 8444, kOutputGroup = 8436, kAbove = 8351, kBelow = 8354, kInhibitLabel = 8228,
    kInhibit = 8200, kColorGroup = 8487, kColorNone = 8488, kColorInhibit = 8489, kColorThreshold = 8490,
    kGridGroup = 1059, kGrid = 1056, kGridButton = 1057, kGridSwatch = 1058, kBorderLabel = 1341,
    kBorderEdit = 1109, kBorderSpin = 1110, kLineLabel = 8442, kLineEdit = 8440, kLineSpin = 1112,
    kHighFrequency = 1479, kHideUserEvents = 1480, kTemplateGroup = 1108, kTemplate = 1105,
    kTemplateList = 1360, kCycle = 1463, kTwoLines = 8108, kTemplateEditor = 1410, kRelativityGroup = 1565,
    kRelativeToStart = 1564, kRelativeToScale = 1566, kWidthLabel = 8111, kWidthEdit = 8109,
    kWidthSpin = 8110, kTemplateColorButton = 1060, kTemplateSwatch = 1061, kOrientationGroup = 1428,
    kFirstOrientation = 1340, kSecondOrientation = 1339, kSignalGroup = 1429, kProportional = 8370,
    kInverse = 8371, kDamperGroup = 8416, kDamping = 8418, kDampingLabel = 8419,
  };
  static constexpr DWORD kHelpContext = 104;
  // Item data of the inhibit list: a channel's number carries bit 16.
  static constexpr DWORD_PTR kChannelSource = 0x10000;

  // The values are written only by a successful OK; the canvas answers the
  // lists and checks (null: the refusing defaults).
  CSingleGraphSettings(CWnd* owner, SingleGraphValues& values, SettingsCanvas* canvas);

  // Set by the opener: what the input is connected to, and (the bar graph)
  // whether the canvas applies a template to a channel set.
  CString m_connectedTo;
  bool m_applyingTemplate = false;
  // The owner's check of a new colour against its background.
  std::function<bool(COLORREF)> m_confirmColor;
  // The line graph whose constant range the constant-range dialog edits
  // (it names the instrument); without one the button opens nothing.
  CInstrument* m_instrument = nullptr;

  BOOL OnInitDialog() override;

  // The threshold relativity rule of a line template: every amplitude
  // within 0 to 100; false after telling the user why not.
  bool CheckTemplateRelativity(const CString& name);

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM);
  // The swatches in their colours.
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind);
  DECLARE_MESSAGE_MAP()

 private:
  BOOL HandleCommand(WPARAM wParam, LPARAM lParam);
  void ApplyTexts();
  void ShowByOwnerType();
  void FillThresholdTypes();
  void FillReferenceChannels();
  void FillTemplates();
  void ShowValues();
  void OnThresholdTypeChanged(bool keepValues);
  void OnDualThreshold();
  void OnInhibitChanged();
  void OnTemplateCheck();
  void OnCycle();
  // The constant-range dialog on the dialog's copy of the range.
  void OnConstantRange();
  void ShowConstantRange();
  // The border colour is kept only with a border.
  void OnBorderWidthChanged();
  // Two template lines are spaced in scale units, one is as wide as pixels.
  void OnTwoLines();
  void UpdateColorRadios();
  void SetOutputLabels(bool dual);
  void ResetFeedbackColorWithoutOutput();
  void FillEmptyEnabledEdits();
  int SelectedThresholdType() const;
  bool HasInhibitSource() const { return !m_inhibitName.IsEmpty(); }
  bool Checked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }
  double Value(int id) const;
  void SetValue(int id, double value);
  void Refuse(int text, UINT icon);
  // OK's checks in their order; false after the first refusal.
  bool CheckScale();
  bool CheckThresholdValues();
  bool CheckNameAndDependants();
  bool CheckDamping(double& period);
  bool CheckSound();
  void WriteBack(double dampingPeriod);
  void WriteBackLineGraph(SingleGraphValues& out);

  SingleGraphValues& m_values;
  SettingsCanvas* m_canvas;
  int m_previousType = -1;
  bool m_thresholdOnAtOpening = false;
  CString m_inhibitName;
  COLORREF m_feedbackColor = 0;
  COLORREF m_gridColor = 0;
  COLORREF m_borderColor = 0;
  COLORREF m_templateColor = 0;
  bool m_constantRange = false;
  double m_constantSpan = 0.0;
  double m_constantOffset = 0.0;
  CComboBox m_thresholdTypes;
  CComboBox m_references;
  CComboBox m_sources;
  CComboBox m_templates;
  CNumEdit m_minimumEdit;
  CNumEdit m_maximumEdit;
  CNumEdit m_valueEdit;
  CNumEdit m_secondEdit;
  CNumEdit m_dampingEdit;
  CSpinButtonCtrl m_borderSpin;
  CSpinButtonCtrl m_lineSpin;
  CSpinButtonCtrl m_widthSpin;
  CBrush m_swatch;
};
