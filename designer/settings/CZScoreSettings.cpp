/*
 * Edits a z-score instrument's values in one of two presentations: two thresholds with two
 * colours, or a row of colour bands. OnInitDialog copies the caller's values into members, the
 * handlers and sub-dialogs change those copies, and OnOK writes back the fields of the chosen
 * presentation, so Cancel discards the edits. ApplyOption switches the controls between the
 * presentations. The band limits must be confirmed for the current band count before the band
 * colours or OK accept it; m_confirmedBands keeps the count last confirmed.
 */
#include "designer/settings/CZScoreSettings.h"

#include <utility>

#include "datafiles/ProgramTexts.h"
#include "designer/CLinegraphColors.h"
#include "designer/DesignerHelp.h"
#include "designer/PanelsmithTexts.h"
#include "designer/settings/CFrequencySetting.h"
#include "designer/settings/ColorChoice.h"
#include "designer/settings/RadioGroup.h"
#include "dialogs/DialogItems.h"
#include "gdi/Gdi.h"
#include "instruments/CInstrument.h"
#include "win32/DialogTemplate.h"

namespace {

using ZDialog = CZScoreSettings;

// BandLabel words the first and the last band differently, so the spin stops at two.
constexpr int kFewestColorBands = 2;
constexpr double kThresholdMagnitude = 20.0;

void RegisterZScoreSettingsTemplate() {
  using namespace item_style;
  win32::DialogTemplate dialog;
  dialog.cx = 377;
  dialog.cy = 200;
  const TemplateItems add{dialog};
  constexpr DWORD kSpin = WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS;
  constexpr DWORD kSwatch = WS_VISIBLE | SS_LEFT | WS_BORDER;
  add(ZDialog::kNameLabel, u"Static", kLabel, 7, 9, 80, 8);
  add(ZDialog::kName, u"Edit", kEdit, 90, 7, 150, 13);
  add(ZDialog::kOptionGroup, u"Button", kGroupBox, 7, 26, 363, 26);
  add(ZDialog::kStandard, u"Button", kFirstRadio, 14, 37, 100, 10);
  add(ZDialog::kColorBands, u"Button", kRadio, 190, 37, 100, 10);
  add(ZDialog::kStandardGroup, u"Button", kGroupBox, 7, 58, 178, 112);
  add(ZDialog::kHighLabel, u"Static", kLabel, 14, 72, 80, 8);
  add(ZDialog::kHigh, u"Edit", kEdit, 100, 70, 60, 13);
  add(ZDialog::kLowLabel, u"Static", kLabel, 14, 90, 80, 8);
  add(ZDialog::kLow, u"Edit", kEdit, 100, 88, 60, 13);
  add(ZDialog::kFeedbackButton, u"Button", kButton, 14, 110, 80, 14);
  add(ZDialog::kFeedbackSwatch, u"Static", kSwatch, 100, 110, 20, 14);
  add(ZDialog::kColorButton, u"Button", kButton, 14, 130, 80, 14);
  add(ZDialog::kColorSwatch, u"Static", kSwatch, 100, 130, 20, 14);
  add(ZDialog::kBandsGroup, u"Button", kGroupBox, 192, 58, 178, 112);
  add(ZDialog::kBandsLabel, u"Static", kLabel, 199, 72, 100, 8);
  add(ZDialog::kBands, u"Edit", kEdit | ES_READONLY, 305, 70, 30, 13);
  // UDS_AUTOBUDDY takes the preceding control, kBands, as the one that shows the position; adding
  // a control between them would break the pairing.
  add(ZDialog::kBandsSpin, UPDOWN_CLASS, kSpin, 335, 70, 10, 13);
  add(ZDialog::kBandLimits, u"Button", kButton, 199, 92, 100, 14);
  add(ZDialog::kBandColors, u"Button", kButton, 199, 112, 100, 14);
  add(IDOK, u"Button", kButton | BS_DEFPUSHBUTTON, 259, 179, 54, 14);
  add(IDCANCEL, u"Button", kButton, 316, 179, 54, 14);
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(ZDialog::IDD), std::move(dialog));
}

CString TwoDecimals(double value) {
  CString text;
  text.Format(u"%.2f", value);
  return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CZScoreSettings, CDialog)
  ON_WM_CTLCOLOR()
  ON_MESSAGE(WM_HELP, &CZScoreSettings::OnHelpRequest)
END_MESSAGE_MAP()

CZScoreSettings::CZScoreSettings(CInstrument* instrument, ZScoreValues& values)
    : CDialog(IDD, instrument), m_instrument(instrument), m_values(values) {
  static const bool registered = (RegisterZScoreSettingsTemplate(), true);
  (void)registered;
}

// Bands count from 1, the array from 0. The first band names its own value and so does the last; a
// band between them runs from the value before it to its own. With four bands and values -2, 0, 1
// and 2, band 2 reads from -2.00 to 0.00 and band 3 from 0.00 to 1.00.
CString CZScoreSettings::BandLabel(int band, int count, const std::array<double, ZScoreValues::kMaxBands>& values) {
  CString label;
  if (band == 1) {
    label.Format(u"%2d: %s %.2f", band, PanelsmithText(678).GetString(), values[0]);
  } else if (band == count) {
    label.Format(u"%2d: %s %.2f", band, PanelsmithText(677).GetString(), values[size_t(count - 1)]);
  } else {
    const CString range =
        FormatInserts(PanelsmithText(679), {TwoDecimals(values[size_t(band - 2)]), TwoDecimals(values[size_t(band - 1)])});
    label.Format(u"%2d: %s", band, range.GetString());
  }
  return label;
}

BOOL CZScoreSettings::OnInitDialog() {
  CDialog::OnInitDialog();
  m_lowEdit.SubclassDlgItem(kLow, this);
  m_highEdit.SubclassDlgItem(kHigh, this);
  m_bandsSpin.SubclassDlgItem(kBandsSpin, this);
  SetWindowText(PanelsmithText(733));
  SetPanelsmithTexts(*this, {{kNameLabel, 1383}, {kOptionGroup, 648}, {kStandard, 649}, {kColorBands, 650},
                             {kStandardGroup, 649}, {kHighLabel, 735}, {kLowLabel, 734}, {kFeedbackButton, 186},
                             {kColorButton, 155}, {kBandsGroup, 650}, {kBandsLabel, 651}, {kBandLimits, 652},
                             {kBandColors, 653}, {IDOK, 1002}, {IDCANCEL, 1003}});
  const ZScoreValues& v = m_values;
  SetDlgItemText(kName, v.name);
  // An option other than the two known ones opens as the standard presentation, and OK then stores
  // it as that.
  m_option = v.option == ZScoreValues::kColorBands ? ZScoreValues::kColorBands : ZScoreValues::kStandard;
  m_low = v.lowThreshold;
  m_high = v.highThreshold;
  m_feedbackColor = v.feedbackColor;
  m_color = v.color;
  // The stored count starts out confirmed, so the colours can be edited without visiting the
  // limits first.
  m_bands = m_confirmedBands = v.bands;
  m_bandValue = v.bandValue;
  m_bandColor = v.bandColor;
  m_bandsSpin.SetRange32(kFewestColorBands, ZScoreValues::kMaxBands);
  // Comes after the subclassing, the copies and the spin range, because it fills the controls from
  // the members.
  ApplyOption();
  CheckRadioOf(*this, {kStandard, kColorBands}, ColorBands() ? kColorBands : kStandard);
  return TRUE;
}

// Fills the chosen presentation's fields from the members and blanks the other's. Typed thresholds
// are not read back here, so switching away and back shows m_low and m_high as loaded. The band
// count returns to the one TakeBandCount last read. The repaint at the end lets OnCtlColor
// recolour the swatches.
void CZScoreSettings::ApplyOption() {
  const bool bands = ColorBands();
  EnableDlgItems(*this, {kLow, kHigh, kFeedbackButton, kColorButton}, !bands);
  EnableDlgItems(*this, {kBandsSpin, kBandLimits, kBandColors}, bands);
  if (bands) {
    SetDlgItemText(kLow, u"");
    SetDlgItemText(kHigh, u"");
    m_bandsSpin.SetPos32(m_bands);
  } else {
    m_lowEdit.SetValue(m_low);
    m_highEdit.SetValue(m_high);
    SetDlgItemText(kBands, u"");
  }
  Invalidate();
}

void CZScoreSettings::OnOptionChanged() {
  const int option = IsDlgButtonChecked(kColorBands) == BST_CHECKED ? ZScoreValues::kColorBands : ZScoreValues::kStandard;
  // A click on the radio button already chosen must not reach ApplyOption, which would overwrite
  // thresholds being typed.
  if (option == m_option) return;
  m_option = option;
  ApplyOption();
}

BOOL CZScoreSettings::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  switch (LOWORD(wParam)) {
    case kStandard:
    case kColorBands: OnOptionChanged(); return TRUE;
    case kFeedbackButton: PickSettingsColor(*this, m_feedbackColor, nullptr); return TRUE;
    case kColorButton: PickSettingsColor(*this, m_color, nullptr); return TRUE;
    case kBandLimits: OnBandLimits(); return TRUE;
    case kBandColors: OnBandColors(); return TRUE;
    default: return CDialog::OnCommand(wParam, lParam);
  }
}

// The spin holds the live count; m_bands is the copy ApplyOption restores after a switch of
// presentation, so the two are brought together whenever the count is used.
int CZScoreSettings::TakeBandCount() {
  m_bands = m_bandsSpin.GetPos32();
  return m_bands;
}

void CZScoreSettings::OnBandLimits() {
  const int count = TakeBandCount();
  CFrequencySetting dialog(m_instrument, CFrequencySetting::kValueMode);
  dialog.m_nBandCount = count;
  // The dialog's bounds are used from slot 1, so band k goes to slot k and comes from
  // m_bandValue[k - 1]. Slots past the count are cleared.
  for (int k = 1; k <= ZScoreValues::kMaxBands; ++k) dialog.m_Bounds[size_t(k)] = k <= count ? m_bandValue[size_t(k - 1)] : 0.0;
  if (dialog.DoModal() != IDOK) return;
  // The count becomes confirmed just on OK. After a cancel the old limits and the old confirmed
  // count still belong together.
  m_confirmedBands = count;
  for (int k = 1; k <= count; ++k) m_bandValue[size_t(k - 1)] = dialog.m_Bounds[size_t(k)];
}

void CZScoreSettings::Warn(int text) { MessageBox(PanelsmithText(text), g_strAppTitle, MB_OK | MB_ICONWARNING); }

void CZScoreSettings::OnBandColors() {
  const int count = TakeBandCount();
  // The labels are built from the limits, which must have been entered for this very count. With 4
  // confirmed and the spin at 5, the user is sent back until the limits dialog is closed with OK.
  if (count != m_confirmedBands) return Warn(683);
  CLinegraphColors dialog(m_instrument);
  dialog.RowCount = static_cast<uint8_t>(count);
  for (int band = 1; band <= count; ++band) {
    dialog.Colors[size_t(band - 1)] = m_bandColor[size_t(band - 1)];
    dialog.Labels[size_t(band - 1)] = BandLabel(band, count, m_bandValue);
  }
  if (dialog.DoModal() != IDOK) return;
  for (int band = 0; band < count; ++band) m_bandColor[size_t(band)] = dialog.Colors[size_t(band)];
}

void CZScoreSettings::OnOK() {
  ZScoreValues& v = m_values;
  if (ColorBands()) {
    const int count = TakeBandCount();
    if (count != m_confirmedBands) return Warn(683);
    v.bands = count;
    for (int k = 1; k <= ZScoreValues::kMaxBands; ++k) {
      const size_t i = size_t(k - 1);
      // Slots past the count repeat the last limit and get colour 0. Three bands with limits -1, 0
      // and 2 leave 2 in the fourth slot and beyond.
      v.bandValue[i] = k <= count ? m_bandValue[i] : m_bandValue[size_t(count - 1)];
      v.bandColor[i] = k <= count ? m_bandColor[i] : 0;
    }
  } else {
    const double low = m_lowEdit.GetValue();
    const double high = m_highEdit.GetValue();
    // The low threshold may run from -20 up to but not including 0, the high one from just above 0
    // to 20. The test precedes the writes, so a refusal leaves the caller's values unchanged.
    if (low < -kThresholdMagnitude || low >= 0.0 || high <= 0.0 || high > kThresholdMagnitude) return Warn(6182);
    v.lowThreshold = low;
    v.highThreshold = high;
    v.feedbackColor = m_feedbackColor;
    v.color = m_color;
  }
  // Reached after the checks of either presentation; the fields of the one not chosen keep what
  // the caller passed in.
  v.option = m_option;
  GetDlgItemText(kName, v.name);
  EndDialog(IDOK);
}

HBRUSH CZScoreSettings::OnCtlColor(CDC* dc, CWnd* window, UINT kind) {
  // The colour fields of the other presentation show the dialog's face.
  const COLORREF face = static_cast<COLORREF>(GetSysColor(COLOR_BTNFACE));
  const bool bands = ColorBands();
  if (const HBRUSH brush = SwatchBrush(m_swatch, window,
                                       {{kFeedbackSwatch, bands ? face : m_feedbackColor},
                                        {kColorSwatch, bands ? face : m_color}}))
    return brush;
  return CDialog::OnCtlColor(dc, window, kind);
}

LRESULT CZScoreSettings::OnHelpRequest(WPARAM, LPARAM request) {
  return OpenDesignerHelpTopic(m_hWnd, request, kHelpContext);
}
