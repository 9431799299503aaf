// The designer's settings of the spectrum instrument (dialog 180): the
// amplitude scale, the full and visible frequency range on the channel's
// frequency grid, outlines, orientation, the frequency bands and their
// cut-offs, the two-input mode, the peak and median markers and the line
// templates; while a screen template is edited also the time window, which
// no channel tells. Nothing reaches the values, not even the cut-offs of
// the band dialog or the template choice, before every check of OK has
// passed: Cancel leaves the instrument as it was.
#pragma once

#include <array>
#include <functional>

#include "datafiles/CNumEdit.h"
#include "designer/settings/FFTValues.h"
#include "mfc/CBrush.h"
#include "mfc/CComboBox.h"
#include "mfc/CDialog.h"
#include "mfc/CSpinButtonCtrl.h"

class C2DFFTSettings : public CDialog {
 public:
  enum { IDD = 180 };
  enum : int {
    kInstrumentId = 8485, kWindow = 1816, kWindowLabel = 1132, kAmplitude = 1042, kAmplitudeLabel = 1043,
    kOutlines = 1458, kMaximum = 1046, kMaximumLabel = 1047, kMinimum = 1044, kMinimumLabel = 1045,
    kMaximumVisible = 1048, kMaximumVisibleLabel = 1049, kMinimumVisible = 1050, kMinimumVisibleLabel = 1051,
    kRepresentationGroup = 1119, kOrientationGroup = 1124, kHorizontal = 1125, kVertical = 1126, kBands = 1121,
    kBandsSpin = 1122, kBandsLabel = 1123, kCutoffs = 1127, kModeGroup = 8364, kIndividual = 1129,
    kDifference = 1130, kDifferenceLabel = 1445, kPeakChange = 1490, kPeakButton = 1424, kPeakSwatch = 1417,
    kMedianChange = 1271, kMedianButton = 1425, kMedianSwatch = 1418, kTemplateGroup = 1108, kTemplate = 1105,
    kPositive = 1358, kPositiveLabel = 1117, kSymmetrical = 1112, kNegative = 1359, kNegativeLabel = 1118,
    kTemplateEditor = 1410, kTemplateColorButton = 1060, kTemplateSwatch = 1061, kWidth = 8109,
    kWidthSpin = 8110, kWidthLabel = 8111,
  };
  static constexpr DWORD kHelpContext = 15;

  C2DFFTSettings(CWnd* owner, FFTValues& values);

  // Set by the opener while a screen template is being applied: the time
  // window then comes from the channels the template found.
  bool m_bTemplateApplied = false;
  // The owner's check of a template colour against its background.
  std::function<bool(COLORREF)> m_confirmColor;
  // The line template editor behind "Line Template Editor"; the designer's
  // own by default.
  std::function<void(CWnd&)> m_editTemplates;

  BOOL OnInitDialog() override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind);
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  bool TemplateEditing() const;
  void ApplyTexts();
  void ShowValues();
  void ShowTemplates();
  void ShowMarkers();
  void FillTemplateLists();
  void OnTemplate();
  void OnSymmetrical();
  void OnDesignTemplate();
  void OnMarkerChange(int check, int button, COLORREF& color);
  void OnModeIndividual();
  void OnModeDifference();
  void OnSetCutoffs();
  // The time window's grid while a template is edited.
  void TakeWindowChoice();
  bool Checked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }
  void ShowNumber(CNumEdit& edit, double value) { edit.SetValue(value); }
  void Warn(int text, UINT icon);
  // The values of OK moved onto the grid and into the channel's range,
  // each correction told.
  void CorrectFrequencies(double& minimum, double& maximum, double& minimumVisible, double& maximumVisible);
  bool CheckRanges(double minimum, double maximum, double minimumVisible, double maximumVisible, double amplitude);
  bool TakeTemplates(FFTValues& taken);

  FFTValues& m_values;
  double m_FrequencyLimit = 0.0;
  double m_Resolution = 1.0;
  int m_option = 0;
  // The band dialog's cut-offs, kept here until OK.
  std::array<double, FFTValues::kMaxBands> m_bandTop{};
  COLORREF m_PeakColor = 0;
  COLORREF m_MedianColor = 0;
  COLORREF m_TemplateColor = 0;
  CBrush m_swatch;
  CNumEdit m_amplitudeEdit;
  CNumEdit m_minimumEdit;
  CNumEdit m_maximumEdit;
  CNumEdit m_minimumVisibleEdit;
  CNumEdit m_maximumVisibleEdit;
  CSpinButtonCtrl m_bandsSpin;
  CSpinButtonCtrl m_widthSpin;
  CComboBox m_window;
  CComboBox m_positive;
  CComboBox m_negative;
};
