// The battery charge of each encoder of the running session as a coloured
// bar with its percentage, read from the device bridge eight times a
// second while the dialog is open.
#pragma once

#include <array>

#include "mfc/CDialog.h"
#include "mfc/CProgressCtrl.h"
#include "mfc/CString.h"

class CBatteryLevel : public CDialog {
 public:
  enum { IDD = 3004 };
  enum : int { kAdviceId = 8248 };
  static constexpr int kBarIds[4] = {4010, 4012, 4014, 4016};
  static constexpr int kNameIds[4] = {4011, 4013, 4015, 4017};
  static constexpr int kPercentIds[4] = {4211, 4212, 4213, 4214};
  static constexpr UINT_PTR kRefreshTimer = 1;

  explicit CBatteryLevel(CWnd* pParent);

  // The colour of a level: green above 25, red below 10, amber between.
  static COLORREF LevelColour(int level);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnCancel() override;
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg LRESULT OnHelpRequest(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void Refresh();

  std::array<CProgressCtrl, 4> bars_;
  std::array<CString, 4> percents_;
  std::array<COLORREF, 4> barColours_{};
  UINT_PTR timer_ = 0;
};
