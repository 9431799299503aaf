/*
 * Builds and runs the settings dialog of a frequency spectrum. OnInitDialog fills the controls
 * from the caller's values, and the click handlers keep dependent controls, colours and band
 * limits in step, holding changes in the dialog's own members. OnOK gathers everything into a
 * copy, corrects the frequencies to the resolution grid, checks the ranges and writes the caller's
 * values as its last step, so a refused entry or Cancel leaves them untouched. The template, the
 * symmetry and the individual or difference mode decide which controls can be used.
 */
#include "designer/settings/C2DFFTSettings.h"

#include <cmath>
#include <utility>

#include "datafiles/ProgramTexts.h"
#include "designer/CTemplateEditor.h"
#include "designer/DesignerHelp.h"
#include "designer/PanelsmithTexts.h"
#include "designer/settings/CFrequencySetting.h"
#include "designer/settings/ColorChoice.h"
#include "designer/settings/RadioGroup.h"
#include "dialogs/DialogItems.h"
#include "gdi/Gdi.h"
#include "instruments/CFFTInstrument.h"
#include "instruments/CInstrument.h"
#include "mfc/CFileFind.h"
#include "win32/DialogTemplate.h"

namespace {

using Fft = C2DFFTSettings;

constexpr double kSpectrumAmplitudeLimit = 100000.0;
constexpr int kMostTemplatePixels = 20;
// Without a channel the time window gives the grid and this limit.
constexpr double kTemplateFrequencyLimit = 512.0;
// The last position in the time window list. The position is itself the option, so this is also
// the highest option ShowValues can select.
constexpr int kLongWindowIndex = 2;

// Builds the dialog template in memory, in dialog units, and registers it under the class's IDD.
void RegisterFFTSettingsTemplate() {
  using namespace item_style;
  win32::DialogTemplate dialog;
  dialog.cx = 260;
  dialog.cy = 325;
  const TemplateItems add{dialog};
  // UDS_AUTOBUDDY ties a spin control to the control just before it, so each spin must be added
  // directly after its edit box. Those edit boxes are read-only, which leaves the spin as the way
  // to change the number.
  constexpr DWORD kSpin = WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS;
  constexpr DWORD kList = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT;
  constexpr DWORD kSwatch = WS_VISIBLE | SS_LEFT | WS_BORDER;
  add(Fft::kInstrumentId, u"Static", kLabel, 7, 7, 150, 8);
  add(Fft::kWindowLabel, u"Static", SS_LEFT, 160, 7, 40, 8);
  // This list has no CBS_SORT, unlike the template lists, because its index is stored as the
  // option: sorting would change what an index means. Like its label it lacks WS_VISIBLE, and
  // ShowValues brings both up during template editing.
  add(Fft::kWindow, u"ComboBox", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 200, 5, 53, 60);
  add(Fft::kRepresentationGroup, u"Button", kGroupBox, 7, 20, 246, 118);
  add(Fft::kAmplitudeLabel, u"Static", kLabel, 14, 32, 160, 8);
  add(Fft::kAmplitude, u"Edit", kEdit, 180, 30, 60, 13);
  add(Fft::kMaximumLabel, u"Static", kLabel, 14, 48, 160, 8);
  add(Fft::kMaximum, u"Edit", kEdit, 180, 46, 60, 13);
  add(Fft::kMinimumLabel, u"Static", kLabel, 14, 64, 160, 8);
  add(Fft::kMinimum, u"Edit", kEdit, 180, 62, 60, 13);
  add(Fft::kMaximumVisibleLabel, u"Static", kLabel, 14, 80, 160, 8);
  add(Fft::kMaximumVisible, u"Edit", kEdit, 180, 78, 60, 13);
  add(Fft::kMinimumVisibleLabel, u"Static", kLabel, 14, 96, 160, 8);
  add(Fft::kMinimumVisible, u"Edit", kEdit, 180, 94, 60, 13);
  add(Fft::kOutlines, u"Button", kCheckBox, 14, 112, 100, 10);
  add(Fft::kBandsLabel, u"Static", kLabel, 14, 126, 120, 8);
  add(Fft::kBands, u"Edit", kEdit | ES_READONLY, 140, 124, 30, 13);
  add(Fft::kBandsSpin, UPDOWN_CLASS, kSpin, 170, 124, 10, 13);
  add(Fft::kCutoffs, u"Button", kButton, 14, 142, 130, 14);
  add(Fft::kOrientationGroup, u"Button", kGroupBox, 150, 138, 103, 36);
  add(Fft::kHorizontal, u"Button", kFirstRadio, 156, 148, 90, 10);
  add(Fft::kVertical, u"Button", kRadio, 156, 160, 90, 10);
  add(Fft::kModeGroup, u"Button", kGroupBox, 7, 176, 246, 36);
  add(Fft::kIndividual, u"Button", kFirstRadio, 14, 186, 100, 10);
  add(Fft::kDifference, u"Button", kRadio, 120, 186, 10, 10);
  add(Fft::kDifferenceLabel, u"Static", kLabel, 132, 186, 116, 20);
  add(Fft::kPeakChange, u"Button", kCheckBox, 7, 216, 90, 10);
  add(Fft::kPeakButton, u"Button", kButton, 100, 214, 90, 14);
  add(Fft::kPeakSwatch, u"Static", kSwatch, 194, 214, 20, 14);
  add(Fft::kMedianChange, u"Button", kCheckBox, 7, 232, 90, 10);
  add(Fft::kMedianButton, u"Button", kButton, 100, 230, 90, 14);
  add(Fft::kMedianSwatch, u"Static", kSwatch, 194, 230, 20, 14);
  add(Fft::kTemplateGroup, u"Button", kGroupBox, 7, 248, 246, 56);
  add(Fft::kTemplate, u"Button", kCheckBox, 14, 258, 70, 10);
  add(Fft::kSymmetrical, u"Button", kCheckBox, 90, 258, 70, 10);
  add(Fft::kPositiveLabel, u"Static", kLabel, 14, 272, 40, 8);
  add(Fft::kPositive, u"ComboBox", kList, 56, 270, 90, 80);
  add(Fft::kNegativeLabel, u"Static", kLabel, 14, 288, 40, 8);
  add(Fft::kNegative, u"ComboBox", kList, 56, 286, 90, 80);
  add(Fft::kTemplateEditor, u"Button", kButton, 160, 256, 86, 14);
  add(Fft::kTemplateColorButton, u"Button", kButton, 160, 272, 62, 14);
  add(Fft::kTemplateSwatch, u"Static", kSwatch, 226, 272, 20, 14);
  add(Fft::kWidthLabel, u"Static", kLabel, 150, 286, 60, 16);
  add(Fft::kWidth, u"Edit", kEdit | ES_READONLY, 212, 288, 24, 13);
  add(Fft::kWidthSpin, UPDOWN_CLASS, kSpin, 236, 288, 10, 13);
  add(IDOK, u"Button", kButton | BS_DEFPUSHBUTTON, 142, 307, 54, 14);
  add(IDCANCEL, u"Button", kButton, 199, 307, 54, 14);
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(Fft::IDD), std::move(dialog));
}

COLORREF SpectrumButtonFace() { return static_cast<COLORREF>(GetSysColor(COLOR_BTNFACE)); }

// Tells whether a value is a whole number of steps. With a resolution of 0.5, 3.0 gives 6 steps
// and passes, while 3.25 gives 6.5 and fails. The comparison is exact, without a tolerance, and
// the resolution must be above 0.
bool OnFrequencyGrid(double value, double resolution) {
  const double steps = value / resolution;
  return std::trunc(steps) == steps;
}

// Cuts off the part step: 3.25 at 0.5 becomes 3.0. The cut goes toward zero, so it lowers positive
// values; OnOK turns a negative minimum away before it gets here.
double DownOntoGrid(double value, double resolution) { return std::trunc(value / resolution) * resolution; }

// Gives an empty text when nothing is selected, which OnDesignTemplate uses to tell that there is
// nothing to select again.
CString SelectedText(const CComboBox& list) {
  CString text;
  const int index = list.GetCurSel();
  if (index >= 0) list.GetLBText(index, text);
  return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(C2DFFTSettings, CDialog)
  ON_WM_CTLCOLOR()
  ON_MESSAGE(WM_HELP, &C2DFFTSettings::OnHelpRequest)
END_MESSAGE_MAP()

C2DFFTSettings::C2DFFTSettings(CWnd* owner, FFTValues& values)
    : CDialog(IDD, owner),
      m_editTemplates([](CWnd& parent) { CTemplateEditor(&parent).DoModal(); }),
      m_values(values) {
  // The static initializer registers the template once, when the first of these dialogs is
  // constructed, and so before DoModal needs it.
  static const bool registered = (RegisterFFTSettingsTemplate(), true);
  (void)registered;
}

// ShowValues, TakeWindowChoice and OnOK all ask this. The time window list is shown, read and
// stored under the same condition, and otherwise the option, resolution and limit stay those of
// the caller.
bool C2DFFTSettings::TemplateEditing() const { return ConversionMode == 1 && !m_bTemplateApplied; }

// The base class comes first because the controls must exist before they can be subclassed, and
// they must be subclassed before the Show functions use them. ShowMarkers has to follow
// ShowTemplates: it reads the mode button that ShowTemplates checks.
BOOL C2DFFTSettings::OnInitDialog() {
  CDialog::OnInitDialog();
  m_amplitudeEdit.SubclassDlgItem(kAmplitude, this);
  m_minimumEdit.SubclassDlgItem(kMinimum, this);
  m_maximumEdit.SubclassDlgItem(kMaximum, this);
  m_minimumVisibleEdit.SubclassDlgItem(kMinimumVisible, this);
  m_maximumVisibleEdit.SubclassDlgItem(kMaximumVisible, this);
  m_bandsSpin.SubclassDlgItem(kBandsSpin, this);
  m_widthSpin.SubclassDlgItem(kWidthSpin, this);
  m_window.SubclassDlgItem(kWindow, this);
  m_positive.SubclassDlgItem(kPositive, this);
  m_negative.SubclassDlgItem(kNegative, this);
  ApplyTexts();
  ShowValues();
  ShowTemplates();
  ShowMarkers();
  return TRUE;
}

void C2DFFTSettings::ApplyTexts() {
  SetWindowText(PanelsmithText(393));
  CString id;
  id.Format(u"%s: %d", PanelsmithText(1447).GetString(), m_values.controlId);
  SetDlgItemText(kInstrumentId, id);
  SetPanelsmithTexts(*this, {{kWindowLabel, 637}, {kAmplitudeLabel, 487}, {kOutlines, 491}, {kMaximumLabel, 256},
                             {kMinimumLabel, 255}, {kMaximumVisibleLabel, 562}, {kMinimumVisibleLabel, 561},
                             {kRepresentationGroup, 396}, {kOrientationGroup, 397}, {kHorizontal, 398},
                             {kVertical, 399}, {kBandsLabel, 400}, {kCutoffs, 401}, {kModeGroup, 463},
                             {kIndividual, 464}, {kDifferenceLabel, 465}, {kPeakChange, 466}, {kPeakButton, 467},
                             {kMedianChange, 539}, {kMedianButton, 468}, {kTemplateGroup, 243}, {kTemplate, 243},
                             {kPositiveLabel, 247}, {kSymmetrical, 402}, {kNegativeLabel, 248},
                             {kTemplateEditor, 208}, {kTemplateColorButton, 636}, {kWidthLabel, 6189},
                             {IDOK, 1002}, {IDCANCEL, 1003}});
  // The button's text stands in kDifferenceLabel beside it, a separate label high enough for two
  // lines.
  SetDlgItemText(kDifference, u"");
}

void C2DFFTSettings::ShowValues() {
  const FFTValues& v = m_values;
  if (TemplateEditing()) {
    ShowDlgItems(*this, {kWindowLabel, kWindow}, true);
    for (const char16_t* seconds : {u"1 ", u"2 ", u"64 "}) m_window.AddString(seconds + PanelsmithText(1134));
    // An option outside the list leaves it without a selection, and TakeWindowChoice then keeps
    // the grid as it was.
    if (v.option >= 0 && v.option <= kLongWindowIndex) m_window.SetCurSel(v.option);
  }
  ShowNumber(m_minimumEdit, v.xMin);
  ShowNumber(m_maximumEdit, v.xMax);
  ShowNumber(m_minimumVisibleEdit, v.xMinVisible);
  ShowNumber(m_maximumVisibleEdit, v.xMaxVisible);
  ShowNumber(m_amplitudeEdit, v.yMax);
  // From here on the dialog works on its own copies, so changing the window or the cut-offs and
  // then cancelling does not reach the caller.
  m_FrequencyLimit = v.frequencyLimit;
  m_Resolution = v.resolution;
  m_option = v.option;
  m_bandTop = v.bandTop;
  CheckDlgButton(kOutlines, v.showOutlines);
  CheckRadioOf(*this, {kHorizontal, kVertical}, v.orientation == 0 ? kHorizontal : kVertical);
  // The range is set before the position, since the control limits a position to the range in
  // force. CheckRanges also relies on it: the band count is used there as an index into m_bandTop.
  m_bandsSpin.SetRange32(1, FFTValues::kMaxBands);
  m_bandsSpin.SetPos32(v.bands);
}

void C2DFFTSettings::FillTemplateLists() {
  m_positive.ResetContent();
  m_negative.ResetContent();
  CFileFind finder;
  // FindNextFile has to run before GetFileName is valid, and its result tells whether another file
  // follows. The last file is therefore still added after `more` has become false.
  for (BOOL more = finder.FindFile(g_strDataRoot + u"\\Templates\\*.tlt"); more;) {
    more = finder.FindNextFile();
    m_positive.AddString(finder.GetFileName());
    m_negative.AddString(finder.GetFileName());
  }
}

void C2DFFTSettings::ShowTemplates() {
  const FFTValues& v = m_values;
  CheckDlgButton(kTemplate, v.templateOn);
  FillTemplateLists();
  // An empty name would pick the first file of the list.
  if (!v.positiveTemplate.IsEmpty()) m_positive.SelectString(-1, v.positiveTemplate);
  m_widthSpin.SetRange32(1, kMostTemplatePixels);
  m_widthSpin.SetPos32(v.templateWidth);
  // Without a template the swatch takes the button-face colour and so looks empty. The same colour
  // marks an unused peak or median swatch.
  m_TemplateColor = v.templateOn ? v.templateColor : SpectrumButtonFace();
  EnableDlgItems(*this, {kTemplateColorButton, kWidth, kWidthSpin, kTemplateEditor}, v.templateOn);
  // With two inputs the negative side and the difference mode are available. Symmetry needs a
  // template, so it is unchecked when the template is off; when it is on, the negative list is
  // locked.
  if (v.twoInputs) {
    CheckDlgButton(kSymmetrical, v.symmetrical);
    if (!v.negativeTemplate.IsEmpty()) m_negative.SelectString(-1, v.negativeTemplate);
    if (!v.templateOn) {
      CheckDlgButton(kSymmetrical, BST_UNCHECKED);
      EnableDlgItems(*this, {kPositive, kNegative, kTemplateEditor, kSymmetrical}, false);
    } else if (v.symmetrical) {
      GetDlgItem(kNegative)->EnableWindow(FALSE);
      ShowDlgItems(*this, {kPositiveLabel, kNegativeLabel}, false);
    }
    CheckRadioOf(*this, {kIndividual, kDifference}, v.mode == FFTValues::kDifference ? kDifference : kIndividual);
    return;
  }
  // A single input has no negative side and nothing to form a difference with, so the mode is set
  // to individual and both mode buttons are locked.
  ShowDlgItems(*this, {kSymmetrical, kNegative, kPositiveLabel, kNegativeLabel}, false);
  CheckRadioOf(*this, {kIndividual, kDifference}, kIndividual);
  EnableDlgItems(*this, {kIndividual, kDifference}, false);
  if (!v.templateOn) GetDlgItem(kPositive)->EnableWindow(FALSE);
}

void C2DFFTSettings::ShowMarkers() {
  const FFTValues& v = m_values;
  // Both buttons start disabled, and a marker that is on enables its own below. In difference mode
  // the markers cannot be used at all, so the function ends early with empty swatches.
  EnableDlgItems(*this, {kPeakButton, kMedianButton}, false);
  m_PeakColor = SpectrumButtonFace();
  m_MedianColor = SpectrumButtonFace();
  if (Checked(kDifference)) {
    EnableDlgItems(*this, {kPeakChange, kMedianChange}, false);
    return;
  }
  if (v.peakMarker) {
    CheckDlgButton(kPeakChange, BST_CHECKED);
    GetDlgItem(kPeakButton)->EnableWindow(TRUE);
    m_PeakColor = v.peakColor;
  }
  if (v.medianMarker) {
    CheckDlgButton(kMedianChange, BST_CHECKED);
    GetDlgItem(kMedianButton)->EnableWindow(TRUE);
    m_MedianColor = v.medianColor;
  }
}

BOOL C2DFFTSettings::OnCommand(WPARAM wParam, LPARAM lParam) {
  // BN_CLICKED is 0, so OK and Cancel pass this test too; they reach the base class through the
  // default case.
  if (HIWORD(wParam) != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  switch (LOWORD(wParam)) {
    case kTemplate: OnTemplate(); return TRUE;
    case kSymmetrical: OnSymmetrical(); return TRUE;
    case kCutoffs: OnSetCutoffs(); return TRUE;
    case kTemplateEditor: OnDesignTemplate(); return TRUE;
    // The template colour is put to m_confirmColor, while the two marker colours below are chosen
    // without that check.
    case kTemplateColorButton: PickSettingsColor(*this, m_TemplateColor, m_confirmColor); return TRUE;
    case kPeakButton: PickSettingsColor(*this, m_PeakColor, nullptr); return TRUE;
    case kMedianButton: PickSettingsColor(*this, m_MedianColor, nullptr); return TRUE;
    case kPeakChange: OnMarkerChange(kPeakChange, kPeakButton, m_PeakColor); return TRUE;
    case kMedianChange: OnMarkerChange(kMedianChange, kMedianButton, m_MedianColor); return TRUE;
    case kIndividual: OnModeIndividual(); return TRUE;
    case kDifference: OnModeDifference(); return TRUE;
    default: return CDialog::OnCommand(wParam, lParam);
  }
}

// Switching the template on starts with black, and switching it off brings back the empty swatch
// and a width of 1. With two inputs, switching on hands the negative list and the labels to
// OnSymmetrical. Switching off clears the symmetry and both selections and shows the negative list
// and labels again, in case symmetry had hidden them.
void C2DFFTSettings::OnTemplate() {
  const bool on = Checked(kTemplate);
  EnableDlgItems(*this, {kTemplateEditor, kWidth, kWidthSpin, kTemplateColorButton}, on);
  m_TemplateColor = on ? 0 : SpectrumButtonFace();
  if (!on) m_widthSpin.SetPos32(1);
  Invalidate();
  if (m_values.twoInputs) {
    if (on) {
      EnableDlgItems(*this, {kPositive, kSymmetrical}, true);
      OnSymmetrical();
      return;
    }
    CheckDlgButton(kSymmetrical, BST_UNCHECKED);
    GetDlgItem(kSymmetrical)->EnableWindow(FALSE);
    ShowDlgItems(*this, {kPositiveLabel, kNegativeLabel, kNegative}, true);
    m_positive.SetCurSel(-1);
    m_negative.SetCurSel(-1);
    EnableDlgItems(*this, {kPositive, kNegative}, false);
    return;
  }
  if (!on) m_positive.SetCurSel(-1);
  GetDlgItem(kPositive)->EnableWindow(on);
}

void C2DFFTSettings::OnSymmetrical() {
  const bool mirrored = Checked(kSymmetrical);
  // A mirrored template has no negative file of its own, and TakeTemplates stores an empty name
  // for it.
  if (mirrored) m_negative.SetCurSel(-1);
  GetDlgItem(kNegative)->EnableWindow(!mirrored);
  ShowDlgItems(*this, {kNegative, kPositiveLabel, kNegativeLabel}, !mirrored);
}

// The template editor may change the files, so both lists are read again. Refilling loses the
// selections and may move the entries, which is why they are remembered by name and not by index.
void C2DFFTSettings::OnDesignTemplate() {
  const CString positive = SelectedText(m_positive);
  const CString negative = SelectedText(m_negative);
  m_editTemplates(*this);
  FillTemplateLists();
  if (!positive.IsEmpty()) m_positive.SelectString(-1, positive);
  if (!negative.IsEmpty()) m_negative.SelectString(-1, negative);
}

void C2DFFTSettings::OnMarkerChange(int check, int button, COLORREF& color) {
  const bool on = Checked(check);
  GetDlgItem(button)->EnableWindow(on);
  // Checking a marker starts it with black, even if it had another colour before it was unchecked.
  color = on ? 0 : SpectrumButtonFace();
  Invalidate();
}

// Enables just the check boxes; each colour button follows when its box is checked, in
// OnMarkerChange.
void C2DFFTSettings::OnModeIndividual() { EnableDlgItems(*this, {kPeakChange, kMedianChange}, true); }

// The counterpart of OnModeIndividual also unchecks the markers, so OnOK finds both off and stores
// them with colour 0.
void C2DFFTSettings::OnModeDifference() {
  CheckDlgButton(kPeakChange, BST_UNCHECKED);
  CheckDlgButton(kMedianChange, BST_UNCHECKED);
  EnableDlgItems(*this, {kPeakChange, kMedianChange, kPeakButton, kMedianButton}, false);
  m_PeakColor = SpectrumButtonFace();
  m_MedianColor = SpectrumButtonFace();
  Invalidate();
}

// Moves the resolution and the frequency limit to the chosen window. It has to run before anything
// is compared with the grid, as in OnSetCutoffs and OnOK, or the values would be checked against
// the former window's steps.
void C2DFFTSettings::TakeWindowChoice() {
  if (!TemplateEditing()) return;
  const int index = m_window.GetCurSel();
  // Without a choice the grid stays as it was.
  if (index < 0) return;
  m_option = index;
  m_Resolution = ::CFFTInstrument::FrequencyStepOf(index);
  m_FrequencyLimit = index == kLongWindowIndex ? ::CFFTInstrument::FrequencyLimitOf(index, 0) : kTemplateFrequencyLimit;
}

void C2DFFTSettings::Warn(int text, UINT icon) { MessageBox(PanelsmithText(text), g_strAppTitle, MB_OK | icon); }

void C2DFFTSettings::OnSetCutoffs() {
  double minimum = m_minimumEdit.GetValue();
  double maximum = m_maximumEdit.GetValue();
  TakeWindowChoice();
  // If either value is off the grid, both are cut to it and shown again, with a single warning.
  // The band dialog below then starts from the corrected values.
  if (!OnFrequencyGrid(minimum, m_Resolution) || !OnFrequencyGrid(maximum, m_Resolution)) {
    minimum = DownOntoGrid(minimum, m_Resolution);
    maximum = DownOntoGrid(maximum, m_Resolution);
    ShowNumber(m_minimumEdit, minimum);
    ShowNumber(m_maximumEdit, maximum);
    Warn(1064, MB_ICONWARNING);
  }
  const int bands = m_bandsSpin.GetPos32();
  CFrequencySetting dialog(this, CFrequencySetting::kFrequencyMode);
  dialog.m_nBandCount = bands;
  dialog.m_Resolution = m_Resolution;
  dialog.m_Bounds[0] = minimum;
  // Bound 0 is the minimum and bound k the top of band k. With 4 bands, a maximum of 30 and stored
  // tops 5, 12 and 40, the bounds become 5, 12, 0 and 30: a top not below the maximum is cleared,
  // the last band ends at the maximum, and the bounds beyond it are 0.
  for (int k = 1; k <= FFTValues::kMaxBands; ++k) {
    const double top = m_bandTop[size_t(k - 1)];
    dialog.m_Bounds[size_t(k)] = k < bands ? (top < maximum ? top : 0.0) : k == bands ? maximum : 0.0;
  }
  if (dialog.DoModal() != IDOK) return;
  // The tops go back shifted by one. Bound 0 is left out, as the minimum belongs to its edit box.
  for (int k = 1; k <= FFTValues::kMaxBands; ++k) m_bandTop[size_t(k - 1)] = dialog.m_Bounds[size_t(k)];
}

// Returns false after a warning when a needed file is not selected. What has been filled in by
// then does not matter, because OnOK passes a copy and drops it.
bool C2DFFTSettings::TakeTemplates(FFTValues& taken) {
  if (!Checked(kTemplate)) {
    taken.positiveTemplate.Empty();
    taken.negativeTemplate.Empty();
    taken.templateOn = false;
    taken.templateWidth = 1;
    taken.templateColor = 0;
    return true;
  }
  if (m_positive.GetCurSel() < 0) return Warn(261, MB_ICONINFORMATION), false;
  taken.positiveTemplate = SelectedText(m_positive);
  if (m_values.twoInputs) {
    if (Checked(kSymmetrical)) {
      taken.negativeTemplate.Empty();
    } else {
      if (m_negative.GetCurSel() < 0) return Warn(262, MB_ICONINFORMATION), false;
      taken.negativeTemplate = SelectedText(m_negative);
    }
  }
  taken.templateOn = true;
  taken.templateWidth = m_widthSpin.GetPos32();
  taken.templateColor = m_TemplateColor;
  return true;
}

// Changes the four values and their edit boxes together, so the user sees what will be checked.
// One value off the grid is enough to cut all four, with one warning.
void C2DFFTSettings::CorrectFrequencies(double& minimum, double& maximum, double& minimumVisible,
                                        double& maximumVisible) {
  const double r = m_Resolution;
  if (!OnFrequencyGrid(minimum, r) || !OnFrequencyGrid(maximum, r) || !OnFrequencyGrid(minimumVisible, r) ||
      !OnFrequencyGrid(maximumVisible, r)) {
    minimum = DownOntoGrid(minimum, r);
    maximum = DownOntoGrid(maximum, r);
    minimumVisible = DownOntoGrid(minimumVisible, r);
    maximumVisible = DownOntoGrid(maximumVisible, r);
    ShowNumber(m_minimumEdit, minimum);
    ShowNumber(m_maximumEdit, maximum);
    ShowNumber(m_minimumVisibleEdit, minimumVisible);
    ShowNumber(m_maximumVisibleEdit, maximumVisible);
    Warn(1064, MB_ICONWARNING);
  }
  CString text;
  // The lowest frequency allowed is one step. At a resolution of 0.5, an entry of 0.3 is first cut
  // to 0 and then raised to 0.5, so two messages appear.
  if (r > minimum) {
    minimum = r;
    ShowNumber(m_minimumEdit, minimum);
    text.Format(PanelsmithText(492), r);
    MessageBox(text, g_strAppTitle, MB_OK | MB_ICONWARNING);
  }
  // The visible maximum is not lowered along with this one. With a limit of 512 and 600 in both
  // boxes, the maximum becomes 512 and CheckRanges then refuses the visible 600.
  if (m_FrequencyLimit < maximum) {
    maximum = m_FrequencyLimit;
    ShowNumber(m_maximumEdit, maximum);
    text.Format(PanelsmithText(469), m_FrequencyLimit);
    MessageBox(text, g_strAppTitle, MB_OK | MB_ICONWARNING);
  }
}

// The visible range must lie within the whole range, and both must have a width above 0. The
// amplitude may be negative here, because its size is what counts and OnOK stores it without the
// sign; 0 is refused.
bool C2DFFTSettings::CheckRanges(double minimum, double maximum, double minimumVisible, double maximumVisible,
                                 double amplitude) {
  if (minimum > minimumVisible || maximum < maximumVisible) return Warn(527, MB_ICONWARNING), false;
  if (std::fabs(amplitude) > kSpectrumAmplitudeLimit) return Warn(470, MB_ICONWARNING), false;
  if (maximum <= minimum || amplitude == 0.0) return Warn(244, MB_ICONWARNING), false;
  if (maximumVisible <= minimumVisible) return Warn(481, MB_ICONWARNING), false;
  const int bands = m_bandsSpin.GetPos32();
  // The last band must end exactly at the maximum, and the minimum may not lie above the first
  // band's top. If 4 bands reach to 30 and the maximum is then changed to 40, OK is refused until
  // the cut-offs are set again.
  if (m_bandTop[size_t(bands - 1)] != maximum || minimum > m_bandTop[0]) return Warn(260, MB_ICONINFORMATION), false;
  return true;
}

// The order matters: the window choice fixes the grid, the corrections use that grid, and the
// checks need the corrected values. Any return before EndDialog keeps the dialog open with the
// entries as shown.
void C2DFFTSettings::OnOK() {
  FFTValues taken = m_values;
  if (!TakeTemplates(taken)) return;
  if (m_minimumEdit.GetValue() < 0.0) {
    // A negative minimum is replaced by 0 in the box, but the user has to press OK again.
    ShowNumber(m_minimumEdit, 0.0);
    return Warn(392, MB_ICONINFORMATION);
  }
  double minimum = m_minimumEdit.GetValue();
  double maximum = m_maximumEdit.GetValue();
  double minimumVisible = m_minimumVisibleEdit.GetValue();
  double maximumVisible = m_maximumVisibleEdit.GetValue();
  const double amplitude = m_amplitudeEdit.GetValue();
  TakeWindowChoice();
  CorrectFrequencies(minimum, maximum, minimumVisible, maximumVisible);
  if (!CheckRanges(minimum, maximum, minimumVisible, maximumVisible, amplitude)) return;
  if (TemplateEditing()) {
    taken.option = m_option;
    taken.resolution = m_Resolution;
    taken.frequencyLimit = m_FrequencyLimit;
  }
  taken.xMin = minimum;
  taken.xMax = maximum;
  taken.xMinVisible = minimumVisible;
  taken.xMaxVisible = maximumVisible;
  taken.yMax = std::fabs(amplitude);
  taken.showOutlines = Checked(kOutlines);
  taken.orientation = Checked(kHorizontal) ? 0 : 1;
  taken.bands = m_bandsSpin.GetPos32();
  taken.bandTop = m_bandTop;
  taken.symmetrical = Checked(kSymmetrical);
  // Difference is stored just for two inputs.
  taken.mode = m_values.twoInputs && Checked(kDifference) ? FFTValues::kDifference : FFTValues::kIndividual;
  taken.peakMarker = Checked(kPeakChange);
  taken.medianMarker = Checked(kMedianChange);
  // A marker that is off stores 0, which keeps the button-face colour of its empty swatch out of
  // the settings.
  taken.peakColor = taken.peakMarker ? m_PeakColor : 0;
  taken.medianColor = taken.medianMarker ? m_MedianColor : 0;
  m_values = taken;
  EndDialog(IDOK);
}

// Gives the three swatches their colours at each repaint; other controls go to the base class.
// Handlers that set a colour member themselves therefore call Invalidate, or the old colour would
// stay on screen.
HBRUSH C2DFFTSettings::OnCtlColor(CDC* dc, CWnd* window, UINT kind) {
  if (const HBRUSH brush = SwatchBrush(
          m_swatch, window,
          {{kPeakSwatch, m_PeakColor}, {kMedianSwatch, m_MedianColor}, {kTemplateSwatch, m_TemplateColor}}))
    return brush;
  return CDialog::OnCtlColor(dc, window, kind);
}

LRESULT C2DFFTSettings::OnHelpRequest(WPARAM, LPARAM request) {
  return OpenDesignerHelpTopic(m_hWnd, request, kHelpContext);
}
