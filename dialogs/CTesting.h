// Watching the offset that the device removes from the EMG inputs: while
// the dialog is open the inputs run with automatic zeroing and their
// present offsets are shown eight times a second.
#pragma once

#include "dialogs/CDeviceInputsDialog.h"

class CTesting : public CDeviceInputsDialog {
 public:
  enum { IDD = 3104 };
  static constexpr int kListId = 4295;
  static constexpr UINT_PTR kRefreshTimer = 1;
  static constexpr UINT kRefreshPeriodMs = 125;

  explicit CTesting(CWnd* parent);

 protected:
  BOOL OnInitDialog() override;
  void OnCancel() override;
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM request);
  DECLARE_MESSAGE_MAP()
};
