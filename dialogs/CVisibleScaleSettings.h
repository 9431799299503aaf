// The visible part of an instrument's scale: a modal box with a minimum
// and, for the frequency kinds, a maximum. The caller fills the members
// before it runs and reads them back after OK; OK keeps the box open with
// a message while the values do not fit the instrument's total range.
#pragma once

#include "datafiles/CNumEdit.h"
#include "mfc/CDialog.h"
#include "mfc/CStatic.h"

class CInstrument;

class CVisibleScaleSettings : public CDialog {
 public:
  enum { IDD = 7040 };
  enum : int { kMinimumId = 4260, kMaximumId = 4261, kRangeId = 4262 };
  enum Mode : int {
    kPoints = 0,          // one value within 0 .. the total maximum
    kVisiblePoints = 1,   // one whole number
    kFrequencyRange = 2,  // a frequency range within the total range
    kTimeFrequency = 4,   // a frequency range on a spectrogram's bins
    kBandRange = 5,       // band numbers
  };

  CVisibleScaleSettings(CWnd* parent, CInstrument* owner, int mode);

  double m_minimum = 0.0;
  double m_maximum = 0.0;
  double m_step = 0.0;
  // The instrument's total range.
  double m_totalMinimum = 0.0;
  double m_totalMaximum = 0.0;
  // Of a spectrogram (kTimeFrequency): its resolution and bin count.
  double m_binsPerHz = 0.0;
  int m_binCount = 0;

  // The language text that refuses the values, 0 when they are taken. A
  // frequency range off the step is lowered onto it (and still refused).
  int Check(double& minimum, double& maximum) const;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  int CheckTimeFrequency(double& minimum, double& maximum) const;

  CInstrument* m_owner;
  int m_mode;
  CNumEdit m_minimumEdit;
  CNumEdit m_maximumEdit;
};
