// The visible part of an instrument's scale: a modal box with a minimum
// and, for the frequency and band kinds, a maximum. The caller fills the
// members before it runs and reads them back after OK; OK keeps the box
// open with a warning while the values do not fit the instrument's total
// range.
#pragma once

#include "datafiles/CNumEdit.h"
#include "mfc/CDialog.h"

class CVisibleScaleSettings : public CDialog {
 public:
  enum { IDD = 7040 };
  enum : int {
    kMinimumLabelId = 4258, kMaximumLabelId = 4259, kMinimumId = 4260, kMaximumId = 4261, kRangeId = 8248,
    kInstrumentLineId = 8485,
  };
  enum Mode : int {
    kPoints = 0,            // a periodic graph's visible point count
    kVisiblePoints = 1,     // a histogram's visible point count
    kFrequencyRange = 2,    // a spectrum's visible frequencies
    kFrequencyRange3D = 3,  // a 3D spectrum's visible frequencies
    kTimeFrequency = 4,     // a spectrogram's visible frequencies, on its bins
    kBandRange = 5,         // band numbers
  };
  static constexpr DWORD kHelpContext = 202;

  // controlId: the instrument's, shown on the instrument line.
  CVisibleScaleSettings(CWnd* parent, int controlId, int mode);

  double m_minimum = 0.0;
  double m_maximum = 0.0;
  double m_step = 0.0;
  // The instrument's total range: its point count, its lowest and highest
  // frequency, or its band count (the band kind counts from 1).
  double m_totalMinimum = 0.0;
  double m_totalMaximum = 0.0;
  // Of a spectrogram (kTimeFrequency): its resolution and bin count.
  double m_binsPerHz = 0.0;
  int m_binCount = 0;

  // The message that refuses the values, empty when they are taken. A
  // frequency range off the step is lowered onto it (and still refused).
  CString Check(double& minimum, double& maximum) const;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  bool PointKind() const { return m_mode == kPoints || m_mode == kVisiblePoints; }
  bool FrequencyKind() const { return m_mode >= kFrequencyRange && m_mode <= kTimeFrequency; }
  CString TotalRangeLine() const;
  void ShowTexts();
  int CheckFrequencies(double& minimum, double& maximum) const;
  bool PutOnStep(double& minimum, double& maximum) const;

  int m_controlId;
  int m_mode;
  CNumEdit m_minimumEdit;
  CNumEdit m_maximumEdit;
};
