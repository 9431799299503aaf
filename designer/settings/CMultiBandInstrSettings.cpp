/*
 * Runs the modal editor for a multi-band instrument, holding edits in controls and members until
 * the last step of OK writes them to the caller's MultiBandValues. The constructor registers the
 * dialog template, OnInitDialog fills the controls and copies the subset arrays, and OnSetSubsets
 * lends those copies to a nested CSubsetSettings. OnOK checks the entries in order and returns at
 * the first failure, which leaves the dialog open and the values as they were. The subset count
 * lives in the spin control, apart from the arrays, so OnOK also checks that the two agree.
 */
#include "designer/settings/CMultiBandInstrSettings.h"

#include <cmath>
#include <utility>

#include "datafiles/ProgramTexts.h"
#include "designer/PanelsmithTexts.h"
#include "designer/settings/CSubsetSettings.h"
#include "designer/settings/RadioGroup.h"
#include "dialogs/DialogItems.h"
#include "win32/DialogTemplate.h"

namespace {

using BandsDialog = CMultiBandInstrSettings;

// Inclusive limit on the amplitude's magnitude: 100000 is accepted, 100000.5 is refused.
constexpr double kBandAmplitudeLimit = 100000.0;

void RegisterMultiBandInstrTemplate() {
  using namespace item_style;
  win32::DialogTemplate dialog;
  dialog.cx = 260;
  dialog.cy = 170;
  const TemplateItems add{dialog};
  constexpr DWORD kSpin = WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS;
  add(BandsDialog::kInstrumentId, u"Static", kLabel, 7, 7, 200, 8);
  add(BandsDialog::kAmplitudeLabel, u"Static", kLabel, 7, 22, 170, 8);
  add(BandsDialog::kAmplitude, u"Edit", kEdit, 185, 20, 60, 13);
  add(BandsDialog::kMaximumVisibleLabel, u"Static", kLabel, 7, 38, 170, 8);
  add(BandsDialog::kMaximumVisible, u"Edit", kEdit, 185, 36, 60, 13);
  add(BandsDialog::kMinimumVisibleLabel, u"Static", kLabel, 7, 54, 170, 8);
  add(BandsDialog::kMinimumVisible, u"Edit", kEdit, 185, 52, 60, 13);
  add(BandsDialog::kOutlines, u"Button", kCheckBox, 7, 70, 110, 10);
  add(BandsDialog::kHideNumbers, u"Button", kCheckBox, 125, 70, 120, 10);
  add(BandsDialog::kOrientationGroup, u"Button", kGroupBox, 7, 84, 246, 24);
  add(BandsDialog::kHorizontal, u"Button", kFirstRadio, 14, 94, 100, 10);
  add(BandsDialog::kVertical, u"Button", kRadio, 125, 94, 100, 10);
  add(BandsDialog::kSubsetsLabel, u"Static", kLabel, 7, 116, 140, 8);
  // The spin finds its edit through UDS_AUTOBUDDY, which takes the control created just before it,
  // so these two items must stay adjacent and in this order. The edit is read-only, which leaves
  // the spin and its range in charge of the number.
  add(BandsDialog::kSubsets, u"Edit", kEdit | ES_READONLY, 150, 114, 30, 13);
  add(BandsDialog::kSubsetsSpin, UPDOWN_CLASS, kSpin, 180, 114, 10, 13);
  add(BandsDialog::kSetSubsets, u"Button", kButton, 7, 132, 160, 14);
  add(IDOK, u"Button", kButton | BS_DEFPUSHBUTTON, 142, 150, 54, 14);
  add(IDCANCEL, u"Button", kButton, 199, 150, 54, 14);
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(BandsDialog::IDD), std::move(dialog));
}

}  // namespace

BEGIN_MESSAGE_MAP(CMultiBandInstrSettings, CDialog)
END_MESSAGE_MAP()

CMultiBandInstrSettings::CMultiBandInstrSettings(CWnd* owner, MultiBandValues& values)
    : CDialog(IDD, owner), m_values(values) {
  // The static's initializer runs the registration once, on the first construction, so the
  // template is in place before a dialog is shown.
  static const bool registered = (RegisterMultiBandInstrTemplate(), true);
  (void)registered;
}

BOOL CMultiBandInstrSettings::OnInitDialog() {
  CDialog::OnInitDialog();
  // The members must be attached to their controls before the SetValue and SetRange32 calls below
  // can reach them.
  m_amplitude.SubclassDlgItem(kAmplitude, this);
  m_minimumVisible.SubclassDlgItem(kMinimumVisible, this);
  m_maximumVisible.SubclassDlgItem(kMaximumVisible, this);
  m_subsetsSpin.SubclassDlgItem(kSubsetsSpin, this);
  const MultiBandValues& v = m_values;
  SetWindowText(PanelsmithText(146));
  CString id;
  id.Format(u"%s: %d", PanelsmithText(1447).GetString(), v.controlId);
  SetDlgItemText(kInstrumentId, id);
  SetPanelsmithTexts(*this, {{kAmplitudeLabel, 487}, {kOutlines, 491}, {kMaximumVisibleLabel, 1237},
                             {kMinimumVisibleLabel, 1236}, {kHideNumbers, 6179}, {kOrientationGroup, 397},
                             {kHorizontal, 398}, {kVertical, 399}, {kSubsetsLabel, 277}, {kSetSubsets, 278},
                             {IDOK, 1002}, {IDCANCEL, 1003}});
  // The range goes in before the position, because an up-down control clamps a new position to its
  // current range.
  m_subsetsSpin.SetRange32(1, v.bands);
  m_subsetsSpin.SetPos32(v.subsets);
  m_minimumVisible.SetValue(v.xMinVisible);
  m_maximumVisible.SetValue(v.xMaxVisible);
  m_amplitude.SetValue(v.yMax);
  CheckDlgButton(kOutlines, v.showOutlines);
  CheckDlgButton(kHideNumbers, v.hideBandNumbers);
  // Orientation 0 is horizontal and any other value shows as vertical; OK then stores 0 or 1.
  CheckRadioOf(*this, {kHorizontal, kVertical}, v.orientation == 0 ? kHorizontal : kVertical);
  m_subsetTop = v.subsetTop;
  m_subsetColor = v.subsetColor;
  return TRUE;
}

BOOL CMultiBandInstrSettings::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kSetSubsets) {
    OnSetSubsets();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

// Opens the subset dialog with the count now in the spin, which may differ from the stored one,
// and the working arrays cut to fit that count.
void CMultiBandInstrSettings::OnSetSubsets() {
  CSubsetSettings dialog(this);
  const int count = m_subsetsSpin.GetPos32();
  const int bands = m_values.bands;
  dialog.m_nSubsetCount = count;
  dialog.m_nTotalBands = bands;
  dialog.m_background = m_values.background;
  dialog.m_confirmColor = m_confirmColor;
  for (int k = 1; k <= MultiBandValues::kSlots; ++k) {
    const size_t i = size_t(k - 1);
    // Slots past the count are cleared, the last used slot is forced to the top band, and an
    // earlier slot whose top is not below the top band becomes 0. With 20 bands, 3 subsets and
    // tops 5, 25, 9 the dialog receives 5, 0, 20 and zeros after that.
    dialog.m_SubsetColor[i] = k <= count ? m_subsetColor[i] : 0;
    dialog.m_SubsetTop[i] = k < count ? (m_subsetTop[i] < bands ? m_subsetTop[i] : 0) : k == count ? bands : 0;
  }
  // Cancelling also drops the adjustments made in the loop, since they went into the nested
  // dialog's arrays and not into the members.
  if (dialog.DoModal() != IDOK) return;
  m_subsetTop = dialog.m_SubsetTop;
  m_subsetColor = dialog.m_SubsetColor;
}

void CMultiBandInstrSettings::Warn(const CString& text, UINT icon) {
  MessageBox(text, g_strAppTitle, MB_OK | icon);
}

void CMultiBandInstrSettings::OnOK() {
  // Band numbers are whole, so fractions are cut toward zero and the result is shown even if a
  // later check refuses it: 3.9 becomes 3.
  const int minimum = static_cast<int>(std::trunc(m_minimumVisible.GetValue()));
  const int maximum = static_cast<int>(std::trunc(m_maximumVisible.GetValue()));
  m_minimumVisible.SetValue(minimum);
  m_maximumVisible.SetValue(maximum);
  const int bands = m_values.bands;
  if (minimum >= maximum) return Warn(PanelsmithText(244), MB_ICONWARNING);
  // With minimum below maximum already established, these two comparisons are enough to keep both
  // ends within 1 to the band count.
  if (minimum < 1 || maximum > bands) {
    CString text;
    text.Format(PanelsmithText(1235), bands);
    return Warn(text, MB_ICONWARNING);
  }
  // The sign is dropped, so an entry of -50 is stored as 50.
  const double amplitude = std::fabs(m_amplitude.GetValue());
  if (amplitude > kBandAmplitudeLimit) return Warn(PanelsmithText(470), MB_ICONWARNING);
  const int subsets = m_subsetsSpin.GetPos32();
  // Catches a count changed without revisiting the subset dialog. With 20 bands and tops 5, 12,
  // 20, lowering the count to 2 makes 12 the last top, which is not 20, so OK is refused.
  if (m_subsetTop[size_t(subsets - 1)] != bands || m_subsetTop[0] < 1)
    return Warn(PanelsmithText(287), MB_ICONINFORMATION);
  MultiBandValues& v = m_values;
  v.xMinVisible = minimum;
  v.xMaxVisible = maximum;
  v.yMax = amplitude;
  v.showOutlines = IsDlgButtonChecked(kOutlines) == BST_CHECKED;
  v.hideBandNumbers = IsDlgButtonChecked(kHideNumbers) == BST_CHECKED;
  v.orientation = IsDlgButtonChecked(kHorizontal) == BST_CHECKED ? 0 : 1;
  v.subsets = subsets;
  v.subsetTop = m_subsetTop;
  v.subsetColor = m_subsetColor;
  EndDialog(IDOK);
}
