// The designer's settings of the z-score instrument (dialog 601): its name,
// and either a low and a high threshold with a regular and a feedback
// colour ("Standard") or 2 to 12 colour bands, whose limits the band dialog
// sets in its value mode and whose colours the colours dialog sets. The
// values of the presentation chosen are written back only when OK passes.
#pragma once

#include <array>

#include "datafiles/CNumEdit.h"
#include "designer/settings/ZScoreValues.h"
#include "mfc/CBrush.h"
#include "mfc/CDialog.h"
#include "mfc/CSpinButtonCtrl.h"

class CInstrument;

class CZScoreSettings : public CDialog {
 public:
  enum { IDD = 601 };
  enum : int {
    kNameLabel = 8332, kName = 8588, kOptionGroup = 1976, kStandard = 1975, kColorBands = 1974,
    kStandardGroup = 1977, kHighLabel = 8587, kHigh = 8584, kLowLabel = 8580, kLow = 8581, kFeedbackButton = 8582,
    kFeedbackSwatch = 8583, kColorButton = 8585, kColorSwatch = 8586, kBandsGroup = 1973, kBands = 1978,
    kBandsSpin = 1979, kBandsLabel = 1980, kBandLimits = 1981, kBandColors = 1982,
  };
  static constexpr DWORD kHelpContext = 117;

  // The instrument is the parent and the owner of the band dialogs.
  CZScoreSettings(CInstrument* instrument, ZScoreValues& values);

  // The label of a colour band's row in the colours dialog.
  static CString BandLabel(int band, int count, const std::array<double, ZScoreValues::kMaxBands>& values);

  BOOL OnInitDialog() override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind);
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  bool ColorBands() const { return m_option == ZScoreValues::kColorBands; }
  void ApplyOption();
  void OnOptionChanged();
  void OnBandLimits();
  void OnBandColors();
  void Warn(int text);
  // The spin's count, taken as the dialog's band count.
  int TakeBandCount();

  CInstrument* m_instrument;
  ZScoreValues& m_values;
  int m_option = 0;
  double m_low = 0.0;
  double m_high = 0.0;
  COLORREF m_feedbackColor = 0;
  COLORREF m_color = 0;
  // The count last taken from the spin, which a return to the colour bands
  // shows again, and the count the band values were set for.
  int m_bands = 2;
  int m_confirmedBands = 2;
  std::array<double, ZScoreValues::kMaxBands> m_bandValue{};
  std::array<COLORREF, ZScoreValues::kMaxBands> m_bandColor{};
  CBrush m_swatch;
  CNumEdit m_lowEdit;
  CNumEdit m_highEdit;
  CSpinButtonCtrl m_bandsSpin;
};
