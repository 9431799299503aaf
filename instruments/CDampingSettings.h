// The damping periods of an instrument's inputs (both axes of a multi-line
// graph that has a second axis; and, for a numeric read-out, its
// decimals): edited in place on the instrument on OK. For a z-score table
// it edits the threshold range instead: an upper threshold in (0, 20] and
// a lower one in [-20, 0), written into the instrument's two thresholds.
#pragma once

#include <cstdint>

#include "datafiles/CNumEdit.h"
#include "mfc/CDialog.h"
#include "mfc/CSpinButtonCtrl.h"

class CInstrument;

class CDampingSettings : public CDialog {
 public:
  enum { IDD = 7060 };
  // The help file's topic of the dialog.
  static constexpr DWORD kHelpContext = 203;
  enum : int {
    kPrecisionId = 8476,
    kPrecisionLabelId = 8477,
    kSpinId = 8478,
    kPeriod1Id = 8481,
    kPeriod2Id = 8482,
    kPeriod1LabelId = 8483,
    kPeriod2LabelId = 8484,
    kInstrumentLabelId = 8485,
    kGroupLabelId = 8673,
  };
  static constexpr double kShortestPeriod = 0.1;
  static constexpr double kLongestPeriod = 300.0;
  static constexpr double kZScoreLimit = 20.0;

  explicit CDampingSettings(CInstrument* instrument);

  BOOL OnInitDialog() override;
  void OnOK() override;

  std::uint8_t Precision = 2;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg LRESULT OnHelpRequest(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // Damping of the input on with the entered period, or off for 0; false
  // (after telling the user) for a period out of range.
  bool ApplyPeriod(CNumEdit& edit, int input);
  void InitZScoreRange();
  // The range when both thresholds lie on their sides of 0 within the
  // limit; false (after telling the user) otherwise.
  bool ApplyZScoreRange();

  CInstrument* m_instrument;
  CSpinButtonCtrl m_spin;
  CNumEdit m_period1;
  CNumEdit m_period2;
};
