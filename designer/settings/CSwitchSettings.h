// The interface switch's settings (dialog 174): what drives it, the
// encoder's switch it drives and whether that switch rests on or off.
#pragma once

#include <functional>

#include "designer/settings/SwitchValues.h"
#include "mfc/CComboBox.h"
#include "mfc/CDialog.h"
#include "mfc/CSpinButtonCtrl.h"

class CInstrument;
class SettingsCanvas;

class CSwitchSettings : public CDialog {
 public:
  enum { IDD = 174 };
  enum : int { kSourceLabel = 1254, kSources = 8200, kNumberLabel = 1253, kNumber = 8308, kNumberSpin = 1256,
               kPositionGroup = 1087, kNormallyOn = 1102, kNormallyOff = 1103, kInstrumentId = 8485 };
  // Item data of a Boolean data channel: this plus its number.
  static constexpr DWORD_PTR kChannelSource = 0x10000;
  static constexpr DWORD kHelpContext = 19;

  // The owner is the switch; the canvas gives the sources.
  CSwitchSettings(CInstrument* owner, SwitchValues& values, SettingsCanvas* canvas);

  // Whether no other switch of the canvas drives that number.
  std::function<bool(int)> m_numberFree;

  BOOL OnInitDialog() override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  CInstrument* m_owner;
  SwitchValues& m_values;
  SettingsCanvas* m_canvas;
  CComboBox m_sources;
  CSpinButtonCtrl m_spin;
};
