// The settings of the text instrument's counters (dialog 228): the
// counter, the target counter and the time-above counter. The instrument
// copies its values into the members, runs the dialog and takes them back
// after OK; Cancel leaves it as it was.
#pragma once

#include <cstdint>

#include "mfc/CButton.h"
#include "mfc/CComboBox.h"
#include "mfc/CDialog.h"

class CInstrument;
class SettingsCanvas;

class CCounterSettings : public CDialog {
 public:
  enum { IDD = 228 };
  enum : int {
    kInstrumentId = 8485, kNameLabel = 8332, kName = 8333, kInputLabel = 1335, kInputs = 1018,
    kResetLabel = 1336, kResets = 1019, kInversed = 1291, kTargetGroup = 1465, kShowTarget = 1481,
    kTargetValue = 1466, kTargetLabel = 1467,
  };
  enum Mode : int { kCounter = 0, kTarget = 1, kTimeAbove = 2 };
  static constexpr DWORD kHelpContext = 103;
  static constexpr std::uint32_t kLowestTarget = 1;
  static constexpr std::uint32_t kHighestTarget = 10000;

  // The owner is also the dialog's parent window; the canvas gives the
  // lists and the name check.
  CCounterSettings(int mode, CInstrument* owner, SettingsCanvas* canvas);

  CString m_inputName;
  CString m_resetName;
  int m_inputId = 0;
  int m_resetId = 0;
  bool m_inversedReset = false;
  int m_showTarget = 0;
  CString m_counterName;
  std::uint32_t m_targetValue = 0;

  BOOL OnInitDialog() override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void ApplyModeTexts();
  void FillLists();
  void OnInputChanged();
  void OnResetChanged();
  bool IsRenameRefused();
  void Warn(int text);

  int m_mode;
  CInstrument* m_owner;
  SettingsCanvas* m_canvas;
  CComboBox m_inputs;
  CComboBox m_resets;
  CButton m_inversed;
  CButton m_showTargetBox;
};
