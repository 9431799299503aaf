// The designer's settings of the spectrogram (dialog 433): the amplitude
// range of its colour scale, the full and visible frequency range within
// half the Nyquist frequency, the signal scale with its bipolar flag, and
// the grid. A visible range narrower than the grid can show is refused.
// Values reach the opener only after OK.
#pragma once

#include <functional>

#include "datafiles/CNumEdit.h"
#include "designer/settings/STFTValues.h"
#include "mfc/CBrush.h"
#include "mfc/CDialog.h"

class CSTFTSettings : public CDialog {
 public:
  enum { IDD = 433 };
  enum : int {
    kInstrumentId = 8485, kConnectedLabel = 8394, kConnectedTo = 8395, kAmplitudeMin = 1049,
    kAmplitudeMinLabel = 1050, kAmplitudeMax = 1046, kAmplitudeMaxLabel = 1047, kFrequencyGroup = 1645,
    kFrequencyMin = 1517, kFrequencyMinLabel = 1518, kFrequencyMax = 1519, kFrequencyMaxLabel = 1520,
    kVisibleMin = 1521, kVisibleMinLabel = 1522, kVisibleMax = 1523, kVisibleMaxLabel = 1524, kSignalGroup = 1048,
    kSignalMin = 1647, kSignalMinLabel = 1648, kSignalMax = 1051, kSignalMaxLabel = 1052, kBipolar = 1451,
    kGridGroup = 1059, kGrid = 1056, kGridButton = 1057, kGridSwatch = 1058,
  };
  static constexpr DWORD kHelpContext = 60;
  static constexpr double kLargestMagnitude = 2000.0;

  CSTFTSettings(CWnd* owner, STFTValues& values);

  // The owner's check of a grid colour against its background.
  std::function<bool(COLORREF)> m_confirmColor;

  BOOL OnInitDialog() override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind);
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  // The text of the first refusing check (0: none); the two frequency
  // checks correct their edit first.
  int Refusal(STFTValues& v);
  void Warn(const CString& text);

  STFTValues& m_values;
  COLORREF m_gridColor = 0;
  double m_frequencyLimit = 64.0;
  CBrush m_swatch;
  CNumEdit m_amplitudeMin, m_amplitudeMax, m_frequencyMin, m_frequencyMax, m_visibleMin, m_visibleMax, m_signalMin,
      m_signalMax;
};
