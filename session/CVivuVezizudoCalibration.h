// Calibrating the balance platform from a live session: the platform's own
// calibration is started (unless it is calibrated already) and polled every
// 100 ms, with its progress and its end shown in a coloured status text.
#pragma once

#include <functional>

#include "instruments/CTextControl.h"
#include "mfc/CDialog.h"

class CVivuVezizudoCalibration : public CDialog {
 public:
  enum { IDD = 3252 };
  static constexpr int kInstructionId = 1132;
  static constexpr int kStartId = 4588;
  static constexpr int kStatusId = 4657;
  static constexpr UINT_PTR kPollTimer = 1;
  static constexpr int kNotCalibrated = 0, kCalibrating = 1, kCalibrated = 2, kCalibrationFailed = 3;

  explicit CVivuVezizudoCalibration(CWnd* parent);

  // The platform's state at the last poll, for the caller.
  int m_nLastState = kNotCalibrated;
  // The pause after each poll while the platform calibrates; tests step it.
  std::function<void(DWORD)> m_wait;
  CTextControl m_status{false, false};

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnStart();
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind);
  DECLARE_MESSAGE_MAP()

 private:
  void ShowStatus(COLORREF colour, const CString& text);
  void EndPolling();

  UINT_PTR m_timer = 0;
  int m_ticks = 0;
};
