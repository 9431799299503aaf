// The link instrument's settings: its delays, duration and non-responsive
// time, and which of its five inputs take part. The name, mode, operand and
// Not flags are shown read-only, with the link drawn as a small diagram
// (five input rows joined at the operand, and the output beside it).
// The screen designer lends the dialog its sources: there everything is
// editable, and a source combo sets the selected input's instrument or,
// with its "None" entry, frees the input.
#pragma once

#include <array>

#include "datafiles/CNumEdit.h"
#include "mfc/CButton.h"
#include "mfc/CComboBox.h"
#include "mfc/CDialog.h"
#include "mfc/CFont.h"

class ActionConnections;
class CInstrument;

class CLinkSettings : public CDialog {
 public:
  enum { IDD = 7049 };
  static constexpr int kInputCount = 5;
  static constexpr double kLongestTime = 100.0;
  enum : int {
    kInstrumentLabelId = 8485,
    kModeGroupId = 8311,
    kUnlimitedId = 8312,
    kImpulseId = 8313,
    kLimitedId = 8314,
    kStartDelayLabelId = 8315,
    kStartDelayId = 8316,
    kDurationLabelId = 8172,
    kDurationId = 8173,
    kStopDelayLabelId = 8319,
    kStopDelayId = 8320,
    kNotResponsiveLabelId = 8322,
    kNotResponsiveId = 8323,
    kIgnoreLabelId = 8325,
    kIgnoreComboId = 8200,
    kFirstInputRadioId = 8340,
    kNotLabelId = 8335,
    kFirstInputNameId = 8326,
    kOperandId = 8345,
    kOutputLabelId = 8331,
    kNameLabelId = 8332,
    kNameId = 8333,
    kSourceComboId = 8346,
    kSourceLabelId = 8347,
  };
  // The Not boxes of inputs 1 to 5.
  static constexpr std::array<int, kInputCount> kNotIds = {8334, 8336, 8337, 8338, 8339};
  static constexpr int kUnitLabelIds[4] = {8317, 8318, 8321, 8324};
  enum ComboItem : int { kIgnored = 0, kEnabled = 1 };

  explicit CLinkSettings(CInstrument* link, ActionConnections* sources = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

  // Filled by the link before the dialog runs, read back after OK.
  double StartDelay = 0.0;
  double StopDelay = 0.0;
  double Duration = 0.0;
  double NotResponsive = 0.0;
  int Mode = 0;
  bool OperandAnd = true;
  CString LinkName;
  std::array<int, kInputCount> InputIds{};
  std::array<CString, kInputCount> InputNames;
  std::array<int, kInputCount> InputNot{};
  std::array<int, kInputCount> InputIgnored{};

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnPaint();
  afx_msg void OnDestroy();
  afx_msg void OnSelectInput(UINT id);
  afx_msg void OnIgnoreChange();
  afx_msg void OnSourceChange();
  afx_msg void OnUnlimited();
  afx_msg void OnImpulse();
  afx_msg void OnLimited();
  afx_msg void OnNameLeft();
  afx_msg void OnOperand();
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void SetTexts();
  void ShowOperandText();
  // Enables an edit and shows the value, or disables and empties it.
  static void ShowTime(CNumEdit& edit, bool enabled, double value);
  RECT ItemRect(int id);
  // The designer's source combo and its label, worded by the designer.
  void ShowSources();
  // The designer's source combo shows the selected input's instrument.
  void ShowSource(int input);

  std::array<CString, kInputCount> m_labels;
  CInstrument* m_link;
  ActionConnections* m_sources;
  int m_selectedInput = 0;  // 1 to 5, 0 for none
  bool m_initialised = false;
  CFont m_operandFont;
  CButton m_operand;
  CNumEdit m_startDelay;
  CNumEdit m_stopDelay;
  CNumEdit m_notResponsive;
  CNumEdit m_duration;
  CComboBox m_ignoreCombo;
  CComboBox m_sourceCombo;
};
