/*
 * Edits a percentage instrument's settings in a modal dialog and copies them to the caller's
 * PercentageValues once the entries are accepted. OnInitDialog fills the source list, then the
 * texts, then the values, and finally adjusts the controls that depend on the chosen source.
 * OnCommand keeps dependent controls in step with the calculation type, jump mode and inhibiting
 * source. On OK, CheckEntries comes first, WriteBack second and the rename broadcast through the
 * canvas last. The feedback colour is held in a member between those steps, as it has no control
 * that stores it.
 */
#include "designer/settings/CPercentageSettings.h"

#include <utility>

#include "datafiles/ProgramTexts.h"
#include "designer/DesignerHelp.h"
#include "designer/PanelsmithTexts.h"
#include "designer/settings/ColorChoice.h"
#include "designer/settings/DampingPeriod.h"
#include "designer/settings/RadioGroup.h"
#include "designer/settings/SettingsCanvas.h"
#include "dialogs/DialogItems.h"
#include "win32/DialogTemplate.h"

namespace {

using P = CPercentageSettings;
using PV = PercentageValues;

// Shared by the scale ends, the threshold and the delta; a value of exactly 100000 or -100000 is
// accepted.
constexpr double kPercentageScaleLimit = 100000.0;
constexpr int kPercentageNameLength = 50;
constexpr int kHighestJumpPeriod = 60;
constexpr int kMostLevels = 5;

void RegisterPercentageTemplate() {
  using namespace item_style;
  win32::DialogTemplate dialog;
  dialog.cx = 400;
  dialog.cy = 260;
  const TemplateItems add{dialog};
  constexpr DWORD kSpin = WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS;
  // Used for the two edits paired with spins, so that their numbers come from the spin and stay in
  // its range.
  constexpr DWORD kReadOnly = kEdit | ES_READONLY;
  add(P::kInstrumentId, u"Static", kLabel, 7, 7, 190, 8);
  add(P::kConnectedLabel, u"Static", kLabel, 7, 18, 90, 8);
  add(P::kConnectedTo, u"Static", kLabel, 100, 18, 97, 8);
  add(P::kScaleGroup, u"Button", kGroupBox, 7, 30, 190, 56);
  add(P::kMinimumLabel, u"Static", kLabel, 14, 42, 40, 8);
  add(P::kMinimum, u"Edit", kEdit, 56, 40, 45, 13);
  add(P::kMaximumLabel, u"Static", kLabel, 105, 42, 40, 8);
  add(P::kMaximum, u"Edit", kEdit, 145, 40, 45, 13);
  add(P::kInvert, u"Button", kCheckBox, 14, 58, 80, 10);
  add(P::kShowScale, u"Button", kCheckBox, 105, 58, 80, 10);
  add(P::kBipolar, u"Button", kCheckBox, 14, 70, 80, 10);
  add(P::kWindowGroup, u"Button", kGroupBox, 7, 90, 190, 24);
  add(P::kShortWindow, u"Button", kFirstRadio, 14, 100, 80, 10);
  add(P::kLongWindow, u"Button", kRadio, 105, 100, 80, 10);
  add(P::kOrientationGroup, u"Button", kGroupBox, 7, 118, 190, 24);
  add(P::kVertical, u"Button", kFirstRadio, 14, 128, 80, 10);
  add(P::kHorizontal, u"Button", kRadio, 105, 128, 80, 10);
  add(P::kCalculationGroup, u"Button", kGroupBox, 7, 146, 190, 24);
  add(P::kPercentage, u"Button", kFirstRadio, 14, 156, 85, 10);
  add(P::kThreshold, u"Button", kRadio, 105, 156, 85, 10);
  add(P::kThresholdLabel, u"Static", kLabel, 7, 176, 90, 8);
  add(P::kThresholdValue, u"Edit", kEdit, 100, 174, 60, 13);
  add(P::kTargetLabel, u"Static", kLabel, 7, 192, 90, 8);
  add(P::kTarget, u"Edit", kEdit, 100, 190, 60, 13);
  add(P::kLevelsGroup, u"Button", kGroupBox, 204, 7, 189, 96);
  add(P::kDeltaLabel, u"Static", kLabel, 210, 19, 100, 8);
  add(P::kDelta, u"Edit", kEdit, 312, 17, 60, 13);
  add(P::kLevelsLabel, u"Static", kLabel, 210, 35, 100, 8);
  // As an auto-buddy spin attaches to the control created just before it, kLevels and kLevelsSpin
  // must stay adjacent, and likewise kPeriod and kPeriodSpin below.
  add(P::kLevels, u"Edit", kReadOnly, 312, 33, 30, 13);
  add(P::kLevelsSpin, UPDOWN_CLASS, kSpin, 342, 33, 10, 13);
  add(P::kJumpGroup, u"Button", kGroupBox, 210, 50, 176, 48);
  add(P::kManualJump, u"Button", kFirstRadio, 216, 60, 80, 10);
  add(P::kAutomaticJump, u"Button", kRadio, 300, 60, 80, 10);
  add(P::kPeriodLabel, u"Static", kLabel, 216, 78, 90, 8);
  add(P::kPeriod, u"Edit", kReadOnly, 312, 76, 30, 13);
  add(P::kPeriodSpin, UPDOWN_CLASS, kSpin, 342, 76, 10, 13);
  add(P::kFeedbackButton, u"Button", kButton, 204, 108, 80, 14);
  add(P::kFeedbackSwatch, u"Static", WS_VISIBLE | SS_LEFT | WS_BORDER, 288, 108, 20, 14);
  add(P::kNameLabel, u"Static", kLabel, 204, 128, 80, 8);
  add(P::kName, u"Edit", kEdit, 288, 126, 105, 13);
  add(P::kOutputGroup, u"Button", kGroupBox, 204, 142, 189, 24);
  add(P::kAbove, u"Button", kFirstRadio, 210, 152, 85, 10);
  add(P::kBelow, u"Button", kRadio, 300, 152, 85, 10);
  add(P::kInhibitLabel, u"Static", kLabel, 204, 172, 80, 8);
  add(P::kInhibit, u"ComboBox", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 288, 170, 105, 80);
  add(P::kColorGroup, u"Button", kGroupBox, 204, 186, 189, 24);
  add(P::kColorNone, u"Button", kFirstRadio, 210, 196, 55, 10);
  add(P::kColorInhibit, u"Button", kRadio, 268, 196, 55, 10);
  add(P::kColorThreshold, u"Button", kRadio, 326, 196, 60, 10);
  add(P::kDamperGroup, u"Button", kGroupBox, 7, 208, 190, 26);
  add(P::kDampingLabel, u"Static", kLabel, 14, 220, 90, 8);
  add(P::kDamping, u"Edit", kEdit, 105, 218, 60, 13);
  add(P::kAlignGroup, u"Button", kGroupBox, 204, 214, 189, 24);
  add(P::kLeft, u"Button", kFirstRadio, 210, 224, 55, 10);
  add(P::kCentre, u"Button", kRadio, 268, 224, 55, 10);
  add(P::kRight, u"Button", kRadio, 326, 224, 55, 10);
  add(IDOK, u"Button", kButton | BS_DEFPUSHBUTTON, 282, 242, 54, 14);
  add(IDCANCEL, u"Button", kButton, 339, 242, 54, 14);
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(P::IDD), std::move(dialog));
}

SettingsCanvas& NoPercentageCanvas() {
  static SettingsCanvas canvas;
  return canvas;
}

}  // namespace

BEGIN_MESSAGE_MAP(CPercentageSettings, CDialog)
  ON_MESSAGE(WM_HELP, &CPercentageSettings::OnHelpRequest)
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CPercentageSettings::CPercentageSettings(CWnd* owner, PercentageValues& values, SettingsCanvas* canvas)
    : CDialog(IDD, owner), m_values(values), m_canvas(canvas ? canvas : &NoPercentageCanvas()) {
  // Registers the template on the first construction; later dialogs reuse it.
  static const bool registered = (RegisterPercentageTemplate(), true);
  (void)registered;
}

BOOL CPercentageSettings::OnInitDialog() {
  CDialog::OnInitDialog();
  // The controls are attached first, since the list filling and the spin settings further down
  // work through these members.
  m_sources.SubclassDlgItem(kInhibit, this);
  m_minimumEdit.SubclassDlgItem(kMinimum, this);
  m_maximumEdit.SubclassDlgItem(kMaximum, this);
  m_thresholdEdit.SubclassDlgItem(kThresholdValue, this);
  m_targetEdit.SubclassDlgItem(kTarget, this);
  m_deltaEdit.SubclassDlgItem(kDelta, this);
  m_dampingEdit.SubclassDlgItem(kDamping, this);
  m_periodSpin.SubclassDlgItem(kPeriodSpin, this);
  m_levelsSpin.SubclassDlgItem(kLevelsSpin, this);
  // EM_LIMITTEXT restricts what the user types, not text set by the program, so a longer stored
  // name would still be displayed whole.
  SendDlgItemMessage(kName, EM_LIMITTEXT, kPercentageNameLength, 0);
  m_canvas->FillSourceCombo(m_sources, m_values.controlId, true, true);
  // Entry 0 means "no source" in the rest of the class, so a list left empty gets such an entry
  // with data 0.
  if (m_sources.GetCount() == 0) m_sources.SetItemData(m_sources.AddString(PanelsmithText(1224)), 0);
  ApplyTexts();
  // Needs the source list filled, because it selects the inhibiting source by name.
  ShowValues();
  // Selecting an entry from code sends no CBN_SELCHANGE, so the dependent colour choice has to be
  // updated by hand here. It comes after ShowValues because it reads the selection and the radio
  // button set there.
  OnInhibitChanged();
  return TRUE;
}

void CPercentageSettings::ApplyTexts() {
  SetWindowText(PanelsmithText(530));
  CString id;
  id.Format(u"%s: %d", PanelsmithText(1447).GetString(), m_values.controlId);
  SetDlgItemText(kInstrumentId, id);
  SetDlgItemText(kConnectedTo, m_connectedTo);
  SetPanelsmithTexts(*this, {{kConnectedLabel, 1395}, {kScaleGroup, 178}, {kMinimumLabel, 179}, {kMaximumLabel, 180},
                             {kInvert, 671}, {kShowScale, 1392}, {kBipolar, 1398}, {kWindowGroup, 542},
                             {kShortWindow, 543}, {kLongWindow, 544}, {kOrientationGroup, 397}, {kVertical, 399},
                             {kHorizontal, 398}, {kCalculationGroup, 545}, {kPercentage, 546}, {kThreshold, 547},
                             {kThresholdLabel, 598}, {kLevelsGroup, 547}, {kDeltaLabel, 557}, {kLevelsLabel, 550},
                             {kJumpGroup, 551}, {kManualJump, 552}, {kAutomaticJump, 553}, {kPeriodLabel, 549},
                             {kFeedbackButton, 186}, {kNameLabel, 1383}, {kOutputGroup, 191}, {kAbove, 1320},
                             {kBelow, 1321}, {kInhibitLabel, 1385}, {kColorGroup, 554}, {kColorNone, 1224},
                             {kColorInhibit, 535}, {kColorThreshold, 184}, {kDamperGroup, 1084},
                             {kDampingLabel, 1081}, {kAlignGroup, 368}, {kLeft, 433}, {kCentre, 434},
                             {kRight, 435}, {IDOK, 1002}, {IDCANCEL, 1003}});
  // Set apart from the table above because the unit is appended to the text.
  SetDlgItemText(kTargetLabel, PanelsmithText(521) + u" (%)");
}

// %G gives six significant digits without trailing zeros: 2.50 shows as 2.5 and 12345.67 as
// 12345.7.
void CPercentageSettings::SetValue(int id, double value) {
  CString text;
  text.Format(u"%G", value);
  SetDlgItemText(id, text);
}

// Loads the controls from the values. Checking a radio button from code raises no BN_CLICKED, so
// the enabling and disabling that OnCommand does for a click must be done here explicitly.
void CPercentageSettings::ShowValues() {
  const PV& v = m_values;
  SetValue(kMinimum, v.yMinimum);
  SetValue(kMaximum, v.yMaximum);
  CheckDlgButton(kBipolar, v.twoPolarity);
  CheckDlgButton(kShowScale, v.showScale);
  CheckDlgButton(kInvert, v.invert);
  CheckRadioOf(*this, {kVertical, kHorizontal}, v.horizontal ? kHorizontal : kVertical);
  // Alignments 0, 1 and 2 are offsets from kLeft, which needs the ids of left, centre and right to
  // stay consecutive. Any other value is shown as right.
  CheckRadioButton(kLeft, kRight, kLeft + (v.align >= 0 && v.align <= 2 ? v.align : 2));
  // Any window but the short one is shown, and kept, as the long one.
  CheckRadioOf(*this, {kShortWindow, kLongWindow}, v.slidingWindow == PV::kShortWindow ? kShortWindow : kLongWindow);
  SetValue(kThresholdValue, v.thresholdValue);
  // In threshold mode the stored target, delta, period and levels are shown; in percentage mode
  // they are ignored and their controls blanked or zeroed.
  if (v.calculationType == PV::kThreshold) {
    CheckRadioButton(kPercentage, kThreshold, kThreshold);
    SetValue(kTarget, v.targetValue);
    SetValue(kDelta, v.deltaThreshold);
    CheckRadioOf(*this, {kManualJump, kAutomaticJump}, v.movement == PV::kAutomaticJump ? kAutomaticJump : kManualJump);
    // Both spins get their range before their position, as the control clamps the position to the
    // range: a stored period of 0 would show as 1.
    m_periodSpin.SetRange32(1, kHighestJumpPeriod);
    m_periodSpin.SetPos32(static_cast<int>(v.period));
    m_levelsSpin.SetRange32(1, kMostLevels);
    m_levelsSpin.SetPos32(v.levels);
    // The period matters for automatic jumps, so its spin is disabled for manual ones.
    m_periodSpin.EnableWindow(v.movement == PV::kAutomaticJump);
  } else {
    CheckRadioButton(kPercentage, kThreshold, kPercentage);
    OnCalculationPercentage();
    CheckRadioOf(*this, {kManualJump, kAutomaticJump}, kManualJump);
  }
  m_feedbackColor = v.feedbackColor;
  CheckRadioButton(kAbove, kBelow, v.outputAbove ? kAbove : kBelow);
  // The stored colour change is an offset from kColorNone: 1 gives 8488 + 1 = 8489, kColorInhibit.
  // Reordering these ids would show the wrong choice.
  CheckRadioButton(kColorNone, kColorThreshold, kColorNone + v.colorChange);
  // An empty source name, or one the list does not contain, falls back to entry 0, no source.
  if (v.inhibitName.IsEmpty() || m_sources.SelectString(-1, v.inhibitName) < 0) m_sources.SetCurSel(0);
  SetDlgItemText(kName, v.name);
  // Switched-off damping is shown as 0, matching WriteBack, which reads 0 as off.
  SetValue(kDamping, v.dampingOn ? v.dampingPeriod : 0.0);
}

// Empties and disables what belongs to the moving threshold. The threshold value itself stays
// editable, as it is used in both calculation types. Runs on a click and also from ShowValues.
void CPercentageSettings::OnCalculationPercentage() {
  SetDlgItemText(kTarget, u"");
  SetDlgItemText(kDelta, u"");
  for (CSpinButtonCtrl* spin : {&m_periodSpin, &m_levelsSpin}) {
    // A range of 0 to 0 leaves 0 as the sole position, and the spin writes it into its read-only
    // edit.
    spin->SetRange32(0, 0);
    spin->SetPos32(0);
  }
  EnableDlgItems(*this, {kTarget, kDelta, kPeriodSpin, kLevelsSpin, kManualJump, kAutomaticJump}, false);
}

// Undoes OnCalculationPercentage after a click on the threshold type. Period and levels start
// again at 1, the lowest position of the restored ranges, while target and delta keep their
// present text.
void CPercentageSettings::OnCalculationThreshold() {
  m_periodSpin.SetRange32(1, kHighestJumpPeriod);
  m_levelsSpin.SetRange32(1, kMostLevels);
  m_periodSpin.SetPos32(1);
  m_levelsSpin.SetPos32(1);
  EnableDlgItems(*this, {kTarget, kDelta, kLevelsSpin, kManualJump, kAutomaticJump}, true);
  // Left out of the list above because this spin also depends on the jump mode.
  m_periodSpin.EnableWindow(Checked(kAutomaticJump));
}

// Allows the "colour by inhibit" choice while a source is selected. Without one the choice is
// disabled, and if it was active the selection moves to no colour change, so that WriteBack cannot
// store it without a source.
void CPercentageSettings::OnInhibitChanged() {
  if (m_sources.GetCurSel() < 0) m_sources.SetCurSel(0);
  const bool source = m_sources.GetCurSel() > 0;
  EnableDlgItems(*this, {kColorInhibit}, source);
  if (!source && Checked(kColorInhibit)) CheckRadioButton(kColorNone, kColorThreshold, kColorNone);
}

BOOL CPercentageSettings::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (code == CBN_SELCHANGE && id == kInhibit) {
    OnInhibitChanged();
    return TRUE;
  }
  if (code == BN_CLICKED) {
    switch (id) {
      case kPercentage: OnCalculationPercentage(); return TRUE;
      case kThreshold: OnCalculationThreshold(); return TRUE;
      // The jump buttons toggle the period spin directly; its position is kept, so switching to
      // manual and back loses nothing.
      case kManualJump: m_periodSpin.EnableWindow(FALSE); return TRUE;
      case kAutomaticJump: m_periodSpin.EnableWindow(TRUE); return TRUE;
      // The picker is given the member and not m_values, so a colour picked before Cancel does not
      // reach the caller.
      case kFeedbackButton: PickSettingsColor(*this, m_feedbackColor, m_confirmColor); return TRUE;
      default: break;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

// Returns false so that a check can show its message and fail in one statement.
bool CPercentageSettings::Refuse(int text) {
  MessageBox(PanelsmithText(text), g_strAppTitle, MB_OK | MB_ICONWARNING);
  return false;
}

// Tests the entries without changing m_values and stops at the first one refused, so the user sees
// one message at a time.
bool CPercentageSettings::CheckEntries() {
  const double minimum = Value(m_minimumEdit);
  const double maximum = Value(m_maximumEdit);
  auto beyond = [](double value) { return value > kPercentageScaleLimit || value < -kPercentageScaleLimit; };
  // One bound per end is enough, because the next check requires minimum below maximum: a maximum
  // of -200000 needs a still lower minimum, which is refused here.
  if (maximum > kPercentageScaleLimit || minimum < -kPercentageScaleLimit) return Refuse(470);
  if (minimum >= maximum) return Refuse(244);
  // A scale reaching below zero needs the bipolar option: -10 to 10 passes with it checked and is
  // refused without it.
  if (minimum < 0.0 && !Checked(kBipolar)) return Refuse(518);
  if (beyond(Value(m_thresholdEdit))) return Refuse(483);
  if (beyond(Value(m_deltaEdit))) return Refuse(555);
  const double target = Value(m_targetEdit);
  // The target is a percentage, with 0 and 100 both allowed.
  if (target < 0.0 || target > 100.0) return Refuse(556);
  CString name;
  GetDlgItemText(kName, name);
  if (name.IsEmpty()) return Refuse(294);
  // The instrument's own name, even with different letter case, skips the uniqueness lookup, so
  // "Pump" can become "PUMP".
  if (name.CompareNoCase(m_values.name) != 0 && !m_canvas->IsInstrumentNameUnique(m_values.controlId, name))
    return Refuse(684);
  const double damping = Value(m_dampingEdit);
  return design::AcceptDampingPeriod(*this, damping);
}

void CPercentageSettings::OnOK() {
  if (!CheckEntries()) return;
  // Copied before WriteBack overwrites the name, as the comparison below needs the old one. A
  // change of letter case alone is stored but not broadcast.
  const CString oldName = m_values.name;
  WriteBack();
  // Told only now, with the write-back: a refused OK leaves every other
  // instrument with the name it knew.
  if (m_values.name.CompareNoCase(oldName) != 0) m_canvas->BroadcastSourceRenamed(m_values.controlId, m_values.name);
  EndDialog(IDOK);
}

// Copies the controls into the caller's values. It does no checking of its own and relies on
// CheckEntries having passed.
void CPercentageSettings::WriteBack() {
  PV& v = m_values;
  v.yMinimum = Value(m_minimumEdit);
  v.yMaximum = Value(m_maximumEdit);
  v.twoPolarity = Checked(kBipolar);
  v.showScale = Checked(kShowScale);
  v.slidingWindow = Checked(kShortWindow) ? PV::kShortWindow : PV::kLongWindow;
  v.invert = Checked(kInvert);
  v.horizontal = Checked(kHorizontal);
  v.align = Checked(kLeft) ? 0 : Checked(kCentre) ? 1 : 2;
  v.thresholdValue = Value(m_thresholdEdit);
  v.calculationType = Checked(kThreshold) ? PV::kThreshold : PV::kPercentage;
  v.targetValue = Value(m_targetEdit);
  v.movement = Checked(kAutomaticJump) ? PV::kAutomaticJump : PV::kManualJump;
  if (v.calculationType == PV::kThreshold) {
    v.period = m_periodSpin.GetPos32();
    v.levels = m_levelsSpin.GetPos32();
    v.deltaThreshold = Value(m_deltaEdit);
  } else {
    // In percentage mode the moving-threshold values are reset, including the target and movement
    // read just above. Going from threshold with 3 levels and period 10 to percentage stores 0 for
    // both.
    v.targetValue = 0.0;
    v.movement = PV::kManualJump;
    v.period = 0.0;
    v.levels = 0;
    v.deltaThreshold = 0.0;
  }
  v.feedbackColor = m_feedbackColor;
  v.colorChange = Checked(kColorThreshold) ? PV::kColorThreshold : Checked(kColorInhibit) ? PV::kColorInhibit
                                                                                         : PV::kColorNone;
  GetDlgItemText(kName, v.name);
  v.outputAbove = Checked(kAbove);
  const int source = m_sources.GetCurSel();
  // The item data carries the source's id in its low 16 bits and, above them, kChannelSource for a
  // channel. Data 0x10005 gives id 5 with inhibitByChannel true, 0x00005 gives id 5 with it false.
  // Entry 0 yields id 0 and an empty name.
  const DWORD_PTR data = source > 0 ? m_sources.GetItemData(source) : 0;
  if (source > 0) m_sources.GetLBText(source, v.inhibitName);
  else v.inhibitName.Empty();
  v.inhibitId = static_cast<int>(data & 0xFFFF);
  v.inhibitByChannel = (data & ~DWORD_PTR{0xFFFF}) == kChannelSource;
  const double damping = Value(m_dampingEdit);
  // A period of 0 stands for no damping, so the switch is derived from the number and has no
  // control of its own.
  v.dampingOn = damping != 0.0;
  v.dampingPeriod = damping;
}

// Paints the feedback swatch in the current colour and leaves other controls to the base class.
// The brush is kept in m_swatch because Windows uses the returned handle after this handler has
// ended, so a local brush would be gone too early.
HBRUSH CPercentageSettings::OnCtlColor(CDC* dc, CWnd* window, UINT kind) {
  if (const HBRUSH brush = SwatchBrush(m_swatch, window, {{kFeedbackSwatch, m_feedbackColor}}))
    return brush;
  return CDialog::OnCtlColor(dc, window, kind);
}

// Handles WM_HELP, whose lParam describes the item asked about; it is passed on together with this
// dialog's help context.
LRESULT CPercentageSettings::OnHelpRequest(WPARAM, LPARAM request) {
  return OpenDesignerHelpTopic(m_hWnd, request, kHelpContext);
}
