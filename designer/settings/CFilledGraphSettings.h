// The filled graph's settings (dialog 388): name, scale with its constant
// range, threshold and output side, grid, inhibitor, line template and
// damping. OK checks everything first and only then writes the values back
// (the constant range's with them, and the rename is told to the canvas
// only then), so a refused OK or Cancel leaves the instrument, and every
// other instrument, as they were.
#pragma once

#include <functional>

#include "datafiles/CNumEdit.h"
#include "designer/settings/FilledGraphValues.h"
#include "mfc/CBrush.h"
#include "mfc/CComboBox.h"
#include "mfc/CDialog.h"
#include "mfc/CSpinButtonCtrl.h"

class CInstrument;
class SettingsCanvas;

class CFilledGraphSettings : public CDialog {
 public:
  enum { IDD = 388 };
  enum : int {
    kInstrumentId = 8485, kConnectedLabel = 8394, kConnectedTo = 8395, kNameLabel = 8332, kName = 8333,
    kShowName = 8398, kScaleGroup = 1039, kMinimum = 1040, kMinimumLabel = 1041, kMaximum = 1042,
    kMaximumLabel = 1043, kConstantRange = 8470, kFeedbackGroup = 8427, kThreshold = 8429, kValue = 1045,
    kValueLabel = 8430, kFeedbackButton = 8486, kFeedbackSwatch = 8444, kOutputGroup = 8436, kAbove = 8351,
    kBelow = 8354, kGridGroup = 1059, kGrid = 1056, kGridButton = 1057, kGridSwatch = 1058, kInhibitLabel = 8228,
    kInhibit = 8200, kTemplateGroup = 1108, kTemplate = 1105, kTemplateEditor = 1410, kTemplateList = 1360,
    kTemplateColorButton = 1060, kTemplateSwatch = 1061, kWidthEdit = 8109, kWidthSpin = 8110, kWidthLabel = 8111,
    kCycle = 1463, kTwoLines = 8108, kRelativityGroup = 1565, kRelativeToStart = 1564, kRelativeToScale = 1566,
    kDamperGroup = 8416, kDamping = 8418, kDampingLabel = 8419,
  };
  static constexpr DWORD kHelpContext = 37;
  // Item data of the inhibit list: a channel's number carries bit 16.
  static constexpr DWORD_PTR kChannelSource = 0x10000;
  // The spin's ends: pixels of one line, or scale units between two.
  static constexpr int kWidestLine = 20;
  static constexpr int kWidestSpace = 2000;

  // The owner is the instrument; the values are written only by a
  // successful OK; the canvas answers the lists and checks (null: the
  // refusing defaults).
  CFilledGraphSettings(CInstrument* owner, FilledGraphValues& values, SettingsCanvas* canvas);

  // Set by the opener: what the input is connected to, and the owner's
  // check of a new colour against its background.
  CString m_connectedTo;
  std::function<bool(COLORREF)> m_confirmColor;

  BOOL OnInitDialog() override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM);
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind);
  DECLARE_MESSAGE_MAP()

 private:
  void ApplyTexts();
  void ShowValues();
  void ShowTemplateValues();
  void ShowMaximum();
  void OnThresholdCheck();
  void OnGridCheck();
  void OnTemplateCheck();
  void OnCycle();
  void OnTwoLines();
  void OnConstantRange();
  void OnTemplateEditor();
  void CheckRelativity();
  CString SelectedTemplate() const;
  bool Checked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }
  void Refuse(int text, UINT icon);
  // OK's checks in their order; false after the first refusal.
  bool CheckScale();
  bool CheckName(const CString& name);
  bool CheckThreshold(const CString& name);
  bool CheckDamping(double& period);
  void WriteBack(const CString& name, double dampingPeriod);

  CInstrument* m_owner;
  FilledGraphValues& m_values;
  SettingsCanvas* m_canvas;
  // The constant range as the dialog edits it: it reaches the values with
  // OK, never before.
  bool m_constant = false;
  double m_range = 0.0;
  double m_rangeIncrement = 0.0;
  COLORREF m_feedbackColor = 0;
  COLORREF m_gridColor = 0;
  COLORREF m_templateColor = 0;
  CBrush m_swatch;
  CComboBox m_sources;
  CComboBox m_templates;
  CNumEdit m_minimumEdit;
  CNumEdit m_maximumEdit;
  CNumEdit m_valueEdit;
  CNumEdit m_dampingEdit;
  CSpinButtonCtrl m_widthSpin;
};
