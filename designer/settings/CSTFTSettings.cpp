/*
 * Lets the user edit one STFTValues in a dialog: amplitude, frequency, visible and signal ranges,
 * the bipolar flag and the grid. The constructor registers the template, OnInitDialog fills the
 * controls and derives m_frequencyLimit, and OnCommand follows the grid's check box and colour
 * button. OnOK gathers the entries in a copy and hands it to Refusal, which runs its checks in a
 * fixed order and warns about the first that fails. Only a copy that passes is written back
 * through the m_values reference, after which the dialog ends.
 */
#include "designer/settings/CSTFTSettings.h"

#include <cmath>
#include <utility>

#include "datafiles/ProgramTexts.h"
#include "designer/DesignerHelp.h"
#include "designer/PanelsmithTexts.h"
#include "designer/settings/ColorChoice.h"
#include "dialogs/DialogItems.h"
#include "gdi/Gdi.h"
#include "win32/DialogTemplate.h"

namespace {

using StftDialog = CSTFTSettings;

// Fewer rows than this between the visible limits leave nothing to draw.
constexpr int kFewestSpectrogramRows = 2;

// Builds the layout in dialog units. The item order is the tab order, so each edit follows its
// label and the minimum comes before the maximum.
void RegisterSTFTSettingsTemplate() {
  using namespace item_style;
  win32::DialogTemplate dialog;
  dialog.cx = 300;
  dialog.cy = 250;
  const TemplateItems add{dialog};
  add(StftDialog::kInstrumentId, u"Static", kLabel, 7, 7, 200, 8);
  // The connection label reads the template's own text; no language text
  // is set on it.
  dialog.items.push_back(
      win32::DialogItemTemplate{StftDialog::kConnectedLabel, u"Static", u"Connected to:", kLabel, 0, 7, 18, 90, 8});
  add(StftDialog::kConnectedTo, u"Static", kLabel, 100, 18, 190, 8);
  add(StftDialog::kAmplitudeMinLabel, u"Static", kLabel, 7, 34, 170, 8);
  add(StftDialog::kAmplitudeMin, u"Edit", kEdit, 180, 32, 60, 13);
  add(StftDialog::kAmplitudeMaxLabel, u"Static", kLabel, 7, 50, 170, 8);
  add(StftDialog::kAmplitudeMax, u"Edit", kEdit, 180, 48, 60, 13);
  add(StftDialog::kFrequencyGroup, u"Button", kGroupBox, 7, 64, 286, 78);
  add(StftDialog::kFrequencyMinLabel, u"Static", kLabel, 14, 78, 160, 8);
  add(StftDialog::kFrequencyMin, u"Edit", kEdit, 180, 76, 60, 13);
  add(StftDialog::kFrequencyMaxLabel, u"Static", kLabel, 14, 94, 160, 8);
  add(StftDialog::kFrequencyMax, u"Edit", kEdit, 180, 92, 60, 13);
  add(StftDialog::kVisibleMinLabel, u"Static", kLabel, 14, 110, 160, 8);
  add(StftDialog::kVisibleMin, u"Edit", kEdit, 180, 108, 60, 13);
  add(StftDialog::kVisibleMaxLabel, u"Static", kLabel, 14, 126, 160, 8);
  add(StftDialog::kVisibleMax, u"Edit", kEdit, 180, 124, 60, 13);
  add(StftDialog::kSignalGroup, u"Button", kGroupBox, 7, 146, 286, 56);
  add(StftDialog::kSignalMinLabel, u"Static", kLabel, 14, 160, 160, 8);
  add(StftDialog::kSignalMin, u"Edit", kEdit, 180, 158, 60, 13);
  add(StftDialog::kSignalMaxLabel, u"Static", kLabel, 14, 176, 160, 8);
  add(StftDialog::kSignalMax, u"Edit", kEdit, 180, 174, 60, 13);
  add(StftDialog::kBipolar, u"Button", kCheckBox, 14, 190, 120, 10);
  add(StftDialog::kGridGroup, u"Button", kGroupBox, 7, 206, 200, 26);
  add(StftDialog::kGrid, u"Button", kCheckBox, 14, 216, 50, 10);
  add(StftDialog::kGridButton, u"Button", kButton, 70, 214, 70, 14);
  add(StftDialog::kGridSwatch, u"Static", WS_VISIBLE | SS_LEFT | WS_BORDER, 146, 214, 20, 14);
  add(IDOK, u"Button", kButton | BS_DEFPUSHBUTTON, 182, 235, 54, 14);
  add(IDCANCEL, u"Button", kButton, 239, 235, 54, 14);
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(StftDialog::IDD), std::move(dialog));
}

COLORREF StftButtonFace() { return static_cast<COLORREF>(GetSysColor(COLOR_BTNFACE)); }

}  // namespace

// Button clicks have no entry here, since OnCommand takes them directly.
BEGIN_MESSAGE_MAP(CSTFTSettings, CDialog)
  ON_WM_CTLCOLOR()
  ON_MESSAGE(WM_HELP, &CSTFTSettings::OnHelpRequest)
END_MESSAGE_MAP()

CSTFTSettings::CSTFTSettings(CWnd* owner, STFTValues& values) : CDialog(IDD, owner), m_values(values) {
  // Runs the registration once per process, at the first construction, so that the template exists
  // when a window is created from IDD.
  static const bool registered = (RegisterSTFTSettingsTemplate(), true);
  (void)registered;
}

BOOL CSTFTSettings::OnInitDialog() {
  CDialog::OnInitDialog();
  // Ties each edit object to its control before any SetValue below. Only the first entry has to
  // name std::pair; the others take its type from it. A new numeric edit needs an entry here, a
  // SetValue below and a GetValue in OnOK.
  for (auto [edit, id] : {std::pair{&m_amplitudeMin, kAmplitudeMin}, {&m_amplitudeMax, kAmplitudeMax},
                          {&m_frequencyMin, kFrequencyMin}, {&m_frequencyMax, kFrequencyMax},
                          {&m_visibleMin, kVisibleMin}, {&m_visibleMax, kVisibleMax}, {&m_signalMin, kSignalMin},
                          {&m_signalMax, kSignalMax}})
    edit->SubclassDlgItem(id, this);
  const STFTValues& v = m_values;
  SetWindowText(PanelsmithText(685));
  CString id;
  id.Format(u"%s: %d", PanelsmithText(1447).GetString(), v.controlId);
  SetDlgItemText(kInstrumentId, id);
  SetDlgItemText(kConnectedTo, v.connectedTo);
  SetPanelsmithTexts(*this, {{kAmplitudeMinLabel, 898}, {kAmplitudeMaxLabel, 674},
                             {kFrequencyGroup, 225}, {kFrequencyMinLabel, 255}, {kFrequencyMaxLabel, 256},
                             {kVisibleMinLabel, 561}, {kVisibleMaxLabel, 562}, {kSignalGroup, 676},
                             {kSignalMinLabel, 364}, {kSignalMaxLabel, 365}, {kBipolar, 1398}, {kGridGroup, 205},
                             {kGrid, 193}, {kGridButton, 194}, {IDOK, 1002}, {IDCANCEL, 1003}});
  CheckDlgButton(kBipolar, v.twoPolarity);
  CheckDlgButton(kGrid, v.grid);
  // m_gridColor holds what the swatch shows, which is the face colour while the grid is off.
  m_gridColor = v.grid ? v.gridColor : StftButtonFace();
  GetDlgItem(kGridButton)->EnableWindow(v.grid);
  m_signalMin.SetValue(v.signalMin);
  m_signalMax.SetValue(v.signalMax);
  m_visibleMin.SetValue(v.visibleMin);
  m_visibleMax.SetValue(v.visibleMax);
  m_frequencyMin.SetValue(v.frequencyMin);
  m_frequencyMax.SetValue(v.frequencyMax);
  m_amplitudeMax.SetValue(v.amplitudeMax);
  m_amplitudeMin.SetValue(v.amplitudeMin);
  // Refusal measures the typed maximum against this limit: a nyquist of 128 allows frequencies up
  // to 64.
  m_frequencyLimit = v.nyquist / 2;
  // Repaints the swatch, whose colour OnCtlColor takes from m_gridColor.
  Invalidate();
  return TRUE;
}

BOOL CSTFTSettings::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The control id alone is not enough: other notifications of the same control carry it too.
  if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kGrid) {
    const bool on = IsDlgButtonChecked(kGrid) == BST_CHECKED;
    // Switching the grid on starts with black; the colour it had before is not kept.
    m_gridColor = on ? 0 : StftButtonFace();
    GetDlgItem(kGridButton)->EnableWindow(on);
    Invalidate();
    return TRUE;
  }
  if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kGridButton) {
    // The owner's m_confirmColor goes along, so that it can have its say on the chosen colour.
    PickSettingsColor(*this, m_gridColor, m_confirmColor);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CSTFTSettings::Warn(const CString& text) { MessageBox(text, g_strAppTitle, MB_OK | MB_ICONWARNING); }

// The order of the checks decides which message appears when several entries are wrong. Each
// failure warns first and then returns its text number through the comma operator; OnOK only asks
// whether that number is 0.
int CSTFTSettings::Refusal(STFTValues& v) {
  CString text;
  if (v.frequencyMin < 0) {
    v.frequencyMin = 0;
    // The edit is corrected as well as v, because OnOK drops v after a refusal and reads the edits
    // again at the next press of OK.
    m_frequencyMin.SetValue(0);
    text.Format(PanelsmithText(492), 0.0);
    return Warn(text), 492;
  }
  // With a limit of 64, a typed 80 becomes 64 in the edit and the user has to confirm it with
  // another OK.
  if (v.frequencyMax > m_frequencyLimit) {
    v.frequencyMax = m_frequencyLimit;
    m_frequencyMax.SetValue(m_frequencyLimit);
    text.Format(PanelsmithText(469), m_frequencyLimit);
    return Warn(text), 469;
  }
  // Both ranges must be in order before they are compared with each other below. Equal ends are
  // refused too.
  if (v.frequencyMax <= v.frequencyMin || v.visibleMin >= v.visibleMax) return Warn(PanelsmithText(244)), 244;
  // The visible range may touch the ends of the full range but not pass them: 5 to 40 within 0 to
  // 30 is refused.
  if (v.visibleMin < v.frequencyMin || v.frequencyMax < v.visibleMax) return Warn(PanelsmithText(527)), 527;
  if (v.amplitudeMax <= v.amplitudeMin || v.signalMax <= v.signalMin) return Warn(PanelsmithText(244)), 244;
  // The ranges are known to be in order here, so testing each maximum from above and each minimum
  // from below covers all four values.
  if (v.amplitudeMax > kLargestMagnitude || v.signalMax > kLargestMagnitude || v.amplitudeMin < -kLargestMagnitude ||
      v.signalMin < -kLargestMagnitude) {
    // This text gets its limit as an int, while the frequency texts get a double; the argument
    // type has to match the placeholder in the text.
    text.Format(PanelsmithText(690), static_cast<int>(kLargestMagnitude));
    return Warn(text), 690;
  }
  // Only the signal scale depends on the bipolar flag; the amplitude range may start below 0
  // without it.
  if (v.signalMin < 0 && !v.twoPolarity) return Warn(PanelsmithText(518)), 518;
  // Turns the visible frequencies into row numbers by cutting off the fraction, with the upper end
  // moved one row up while it is below half of bins. With binsPerHz 1 and bins 128, 5 to 7 Hz
  // gives rows 5 and 8, a difference of 3, which passes; 5 to 6 Hz gives 5 and 7, which is
  // refused.
  const int low = static_cast<int>(std::trunc(v.binsPerHz * v.visibleMin));
  int high = static_cast<int>(std::trunc(v.binsPerHz * v.visibleMax));
  if (high < v.bins / 2) ++high;
  if (high - low <= kFewestSpectrogramRows) return Warn(PanelsmithText(1157)), 1157;
  return 0;
}

void CSTFTSettings::OnOK() {
  // Starting from m_values carries along what has no control here, such as nyquist, bins and
  // binsPerHz, which Refusal and the opener still need.
  STFTValues taken = m_values;
  taken.amplitudeMin = m_amplitudeMin.GetValue();
  taken.amplitudeMax = m_amplitudeMax.GetValue();
  taken.frequencyMin = m_frequencyMin.GetValue();
  taken.frequencyMax = m_frequencyMax.GetValue();
  taken.visibleMin = m_visibleMin.GetValue();
  taken.visibleMax = m_visibleMax.GetValue();
  taken.signalMin = m_signalMin.GetValue();
  taken.signalMax = m_signalMax.GetValue();
  taken.twoPolarity = IsDlgButtonChecked(kBipolar) == BST_CHECKED;
  taken.grid = IsDlgButtonChecked(kGrid) == BST_CHECKED;
  if (Refusal(taken) != 0) return;
  // With the grid off this stores the face colour, since m_gridColor follows the swatch.
  taken.gridColor = m_gridColor;
  m_values = taken;
  EndDialog(IDOK);
}

HBRUSH CSTFTSettings::OnCtlColor(CDC* dc, CWnd* window, UINT kind) {
  // m_swatch owns the brush, which must stay valid after the return because Windows paints with
  // it. Windows other than the swatch get no brush here and fall through to the defaults.
  if (const HBRUSH brush = SwatchBrush(m_swatch, window, {{kGridSwatch, m_gridColor}})) return brush;
  return CDialog::OnCtlColor(dc, window, kind);
}

// The lParam of WM_HELP points to a HELPINFO; it is passed on unread, together with this dialog's
// help context.
LRESULT CSTFTSettings::OnHelpRequest(WPARAM, LPARAM request) {
  return OpenDesignerHelpTopic(m_hWnd, request, kHelpContext);
}
