#pragma once

#include "datafiles/CNumEdit.h"
#include "dialogs/CSettingsEditor.h"
#include "mfc/CSpinButtonCtrl.h"

struct NMHDR;

// The cut-off frequencies of the channel a settings instrument shows: one
// cut-off (filter type value below 2) or a low and a high one. The values
// are whole positions: thousandths of a hertz for a filter (settings type
// 0), steps of the instrument otherwise; an edit shows position × step.
class CFilterFrequency : public CSettingsEditor {
 public:
  enum { IDD = 7039 };
  enum : int {
    kLowLabelId = 4229, kHighLabelId = 4228, kBothLabelId = 4234,
    kLowEditId = 8269, kLowSpinId = 4233, kHighEditId = 8270, kHighSpinId = 4231, kBothSpinId = 4236,
  };
  CFilterFrequency(ISettingsEditorOwner* owner, int filterKind);

  // Set by the instrument before Open: its maximum frequency (hertz for a
  // filter, steps otherwise), settings type and frequency step.
  int MaxFrequency = 0;
  int SettingsType = 0;
  double Step = 0.001;

  void Apply() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnLowSpin(NMHDR* notice, LRESULT* result);
  afx_msg void OnHighSpin(NMHDR* notice, LRESULT* result);
  afx_msg void OnBothSpin(NMHDR* notice, LRESULT* result);
  afx_msg void OnLowEditLeft();
  afx_msg void OnHighEditLeft();
  DECLARE_MESSAGE_MAP()

 private:
  bool ShowsTwo() const { return m_filterKind >= 2; }
  bool InThousandths() const { return SettingsType == 0; }
  int FillingPosition(float frequency) const;
  int TypedPosition(double value) const;
  int CoarseStep(int delta) const;
  void SetAccelerations();
  void WidenBothSpin();
  void LowRule(int wanted, bool fromSpin);
  void HighRule(int wanted, bool fromSpin);
  void ShowLow();
  void ShowHigh();
  void ClampToBandLimits();
  int SpinDelta(NMHDR* notice, CSpinButtonCtrl& spin);

  int m_filterKind;
  CNumEdit m_lowEdit;
  CNumEdit m_highEdit;
  CSpinButtonCtrl m_bothSpin;
  CSpinButtonCtrl m_lowSpin;
  CSpinButtonCtrl m_highSpin;
  int m_minLowPosition = 1;
  int m_lowPosition = 0;
  int m_highPosition = 0;
  int m_bothPosition = 0;
  int m_maxPosition = 0;
};
