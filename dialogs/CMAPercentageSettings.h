// The percentage instrument's threshold-calculation settings: the target
// percentage and, when the threshold moves by itself, the seconds between
// its moves. The instrument presets the values and writes them to its row
// after OK.
#pragma once

#include "datafiles/CNumEdit.h"
#include "mfc/CDialog.h"
#include "mfc/CSpinButtonCtrl.h"

class CMAPercentageSettings : public CDialog {
 public:
  enum { IDD = 7042 };
  enum : int {
    kTargetId = 1047, kTargetLabelId = 1049, kPeriodSpinId = 1503, kPeriodEditId = 8418, kPeriodLabelId = 8419,
    kInstrumentLabelId = 8485,
  };
  static constexpr double kHighestTarget = 100.0;
  static constexpr int kShortestPeriod = 1;
  static constexpr int kLongestPeriod = 60;

  CMAPercentageSettings(CWnd* parent, int controlId);

  // In and out: the target in percent and the period in seconds; the
  // period is taken only while the threshold moves by itself.
  double TargetValue = 0.0;
  double Period = 10.0;
  int AutomaticStep = 0;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  int m_controlId;
  CNumEdit m_target;
  CSpinButtonCtrl m_periodSpin;
};
