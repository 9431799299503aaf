// The options of an animation driven by the value itself: proportionally
// or in reverse. The frame-or-speed choice and cycling are shown but pass
// through unchanged.
#pragma once

#include "mfc/CDialog.h"

class CThreshIndependantAnimation : public CDialog {
 public:
  enum { IDD = 7051 };
  enum : int {
    kModeGroupId = 8407, kSignalGroupId = 8420, kProportionalId = 8370, kReverseId = 8371, kTargetGroupId = 8421,
    kFrameId = 8422, kSpeedId = 8423, kCycleId = 8424,
  };
  static constexpr DWORD kHelpContext = 130;

  explicit CThreshIndependantAnimation(CWnd* parent);

  BOOL OnInitDialog() override;
  void OnOK() override;

  int InstrumentType = 0;
  int Target = 0;  // 0 the frame (palette step), 1 the speed
  int Signal = 0;  // 0 proportional, 1 reverse proportional
  int Cycle = 0;

 protected:
  afx_msg void OnTargetClicked(UINT id);
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void ReadControls();
};
