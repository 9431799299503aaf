/*
 * Runs the dialog that edits a pacer's target rate and breath cycle, previews the cycle and writes
 * the result into the pacer on OK. Spin notifications reach WindowProc, which hands them to
 * StepSpin; that clamps the value and passes on to OnTargetRateChanged or RecalculateDurations,
 * and both paths end in DrawPreview. The durations are held twice, as integer tenths for the spins
 * and as percent shares of the cycle, and the two must be kept in step. The exhale has no spin: it
 * is whatever the inhale and the two holds leave. The pacer itself is not written until OnOK has
 * accepted the entries.
 */
#include "instruments/CPacerSettings.h"

#include <algorithm>
#include <cstdlib>

#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "dialogs/DialogItems.h"
#include "dialogs/DialogParts.h"
#include "instruments/CPacerInstrument.h"
#include "instruments/PacerCurve.h"
#include "instruments/PacerStyle.h"
#include "mfc/CDataExchange.h"
#include "win32/DialogTemplate.h"
#include "win32/Utf.h"

namespace {

using P = CPacerSettings;

// Builds the dialog in memory and files it under IDD, the id the constructor passes to CDialog.
// Nearly all captions are empty here because InitCaptions fills them in the program's language.
void RegisterPacerSettingsTemplate() {
  using win32::DialogItemTemplate;
  using namespace item_style;
  // The preview item names the chart's window class, so that class has to be registered before the
  // dialog is created; a dialog with an unknown control class normally fails to open.
  charts::RegisterChartClasses();
  constexpr DWORD kReadOnly = kEdit | ES_READONLY;
  // These spins have no buddy style, since the control would write its raw integer into the edit:
  // 40 where the dialog must show 4.0. ShowTenths writes their text instead.
  constexpr DWORD kSpin = WS_VISIBLE | UDS_ALIGNRIGHT | UDS_ARROWKEYS;
  // UDS_AUTOBUDDY attaches a spin to the window just before it in z-order, so a number spin must
  // stay directly behind its edit in the item list. UDS_SETBUDDYINT then keeps the edit's text
  // equal to the position.
  constexpr DWORD kNumberSpin = kSpin | UDS_SETBUDDYINT | UDS_AUTOBUDDY;
  win32::DialogTemplate dialog;
  dialog.cx = 350;
  dialog.cy = 365;
  dialog.items = {
      {P::kChannelNoteId, u"Static", u"", kLabel, 0, 7, 5, 336, 18},
      {P::kInstrumentId, u"Static", u"", kLabel, 0, 7, 26, 160, 10},
      {P::kNameLabelId, u"Static", u"", kLabel, 0, 7, 40, 100, 10},
      {P::kNameId, u"Edit", u"", kEdit | WS_DISABLED, 0, 110, 38, 160, 13},
      // Two lines: the target's name and its unit.
      {P::kTargetLabelId, u"Static", u"", kLabel, 0, 7, 56, 100, 16},
      {P::kTargetId, u"Edit", u"", kReadOnly, 0, 110, 56, 50, 13},
      {P::kTargetSpinId, UPDOWN_CLASS, u"", kSpin, 0, 160, 56, 10, 13},
      {P::kLineWidthLabelId, u"Static", u"", kLabel, 0, 7, 76, 100, 10},
      {P::kLineWidthId, u"Edit", u"", kEdit, 0, 110, 74, 40, 13},
      {P::kLineWidthSpinId, UPDOWN_CLASS, u"", kNumberSpin, 0, 150, 74, 10, 13},
      {P::kMarkerSizeLabelId, u"Static", u"", kLabel, 0, 180, 76, 80, 10},
      {P::kMarkerSizeId, u"Edit", u"", kEdit, 0, 260, 74, 40, 13},
      {P::kMarkerSizeSpinId, UPDOWN_CLASS, u"", kNumberSpin, 0, 300, 74, 10, 13},
      {P::kCycleLabelId, u"Static", u"", kLabel, 0, 7, 94, 100, 10},
      {P::kCycleId, u"Static", u"", kLabel, 0, 110, 94, 50, 10},
      {P::kCycleGroupId, u"Button", u"", kGroupBox, 0, 4, 108, 342, 74},
      {P::kInLabelId, u"Static", u"", kLabel, 0, 10, 122, 100, 10},
      {P::kInId, u"Edit", u"", kReadOnly, 0, 110, 120, 50, 13},
      {P::kInSpinId, UPDOWN_CLASS, u"", kSpin, 0, 160, 120, 10, 13},
      {P::kHoldInLabelId, u"Static", u"", kLabel, 0, 10, 136, 100, 10},
      {P::kHoldInId, u"Edit", u"", kReadOnly, 0, 110, 134, 50, 13},
      {P::kHoldInSpinId, UPDOWN_CLASS, u"", kSpin, 0, 160, 134, 10, 13},
      {P::kOutLabelId, u"Static", u"", kLabel, 0, 10, 150, 100, 10},
      {P::kOutId, u"Static", u"", kLabel, 0, 110, 150, 50, 10},
      {P::kHoldOutLabelId, u"Static", u"", kLabel, 0, 10, 164, 100, 10},
      {P::kHoldOutId, u"Edit", u"", kReadOnly, 0, 110, 162, 50, 13},
      {P::kHoldOutSpinId, UPDOWN_CLASS, u"", kSpin, 0, 160, 162, 10, 13},
      {P::kPreviewId, charts::kChart2DClass, u"", WS_VISIBLE, 0, 180, 118, 160, 60},
      {P::kStableId, u"Button", u"Stable Breathing", kCheckBox, 0, 7, 188, 200, 10},
      {P::kShowRatesId, u"Button", u"Show Rate Value(s)", kCheckBox, 0, 7, 202, 200, 10},
      {P::kDynamicGroupId, u"Button", u"", kGroupBox, 0, 4, 216, 342, 64},
      {P::kStepRateLabelId, u"Static", u"", kLabel, 0, 10, 230, 150, 10},
      {P::kStepRateId, u"Edit", u"", kEdit, 0, 170, 228, 50, 13},
      {P::kStepDurationLabelId, u"Static", u"", kLabel, 0, 10, 246, 150, 10},
      {P::kStepDurationId, u"Edit", u"", kEdit, 0, 170, 244, 50, 13},
      {P::kStartRateLabelId, u"Static", u"", kLabel, 0, 10, 262, 150, 10},
      {P::kStartRateId, u"Edit", u"", kEdit, 0, 170, 260, 50, 13},
      {P::kDampingGroupId, u"Button", u"", kGroupBox, 0, 4, 286, 342, 36},
      {P::kDampingLabelId, u"Static", u"", kLabel, 0, 10, 302, 150, 10},
      {P::kDampingId, u"Edit", u"", kEdit, 0, 170, 300, 50, 13},
      {IDOK, u"Button", u"", kButton | WS_GROUP | BS_DEFPUSHBUTTON, 0, 230, 344, 55, 14},
      {IDCANCEL, u"Button", u"", kButton | WS_GROUP, 0, 290, 344, 55, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CPacerSettings::IDD), std::move(dialog));
}

// Turns the integer tenths into text with one decimal: 85 becomes "8.5".
CString Tenths(int tenths) {
  CString text;
  text.Format(u"%.1f", tenths / 10.0);
  return text;
}

// %G drops trailing zeros, so 2.0 shows as "2" and 0.5 as "0.5".
CString Number(double value) {
  CString text;
  text.Format(u"%G", value);
  return text;
}

}  // namespace

CPacerSettings::CPacerSettings(CPacerInstrument* pacer) : CDialog(IDD, pacer), m_pacer(pacer) {
  // The static makes the registration run once, at the first construction; later dialogs reuse the
  // registered template.
  static const bool registered = (RegisterPacerSettingsTemplate(), true);
  (void)registered;
}

// Binds the spin members to their controls. MFC runs this from CDialog::OnInitDialog, so the
// members can't be used before that base call.
void CPacerSettings::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kTargetSpinId, m_targetSpin);
  DDX_Control(pDX, kInSpinId, m_inSpin);
  DDX_Control(pDX, kHoldInSpinId, m_holdInSpin);
  DDX_Control(pDX, kHoldOutSpinId, m_holdOutSpin);
  DDX_Control(pDX, kLineWidthSpinId, m_lineWidthSpin);
  DDX_Control(pDX, kMarkerSizeSpinId, m_markerSizeSpin);
}

// Decides what a tenth means in InTenths and the hold fields: a tenth of a percent of the cycle if
// true, a tenth of a second if not. The target rate and CycleSeconds don't depend on it.
bool CPacerSettings::Percent() const { return g_AcquisitionConfig.PacerUnits == 1; }

void CPacerSettings::InitCaptions() {
  const CString unit = LoadLangString(Percent() ? 1177 : 1134);
  const auto withUnit = [&unit](int text) { return LoadLangString(text) + u" (" + unit + u")"; };
  SetWindowText(LoadLangString(1128));
  SetDlgItemText(kInstrumentId, m_pacer->IdText());
  SetDlgItemText(kNameLabelId, LoadLangString(1383));
  SetDlgItemText(kTargetLabelId, LoadLangString(1125) + u" " + LoadLangString(1130));
  SetDlgItemText(kLineWidthLabelId, LoadLangString(1131));
  SetDlgItemText(kMarkerSizeLabelId, LoadLangString(1132));
  // The cycle length is shown in seconds in both unit modes, so it takes text 1134 directly and
  // not the unit chosen above.
  SetDlgItemText(kCycleLabelId, LoadLangString(1133) + u" (" + LoadLangString(1134) + u")");
  SetDlgItemText(kCycleGroupId, LoadLangString(1136));
  SetDlgItemText(kHoldInLabelId, withUnit(1138));
  SetDlgItemText(kHoldOutLabelId, withUnit(1139));
  SetDlgItemText(kInLabelId, withUnit(1140));
  SetDlgItemText(kOutLabelId, withUnit(1141));
  SetDlgItemText(kStableId, LoadLangString(1142));
  SetDlgItemText(kShowRatesId, LoadLangString(1137));
  SetDlgItemText(kDynamicGroupId, LoadLangString(1143));
  SetDlgItemText(kStepRateLabelId, LoadLangString(1144) + u" " + LoadLangString(1130));
  SetDlgItemText(kStepDurationLabelId, LoadLangString(1146));
  SetDlgItemText(kStartRateLabelId, LoadLangString(1145) + u" " + LoadLangString(1130));
  SetDlgItemText(kDampingGroupId, LoadLangString(1084));
  SetDlgItemText(kDampingLabelId, LoadLangString(1081));
  SetDlgItemText(IDOK, LoadLangString(1002));
  SetDlgItemText(IDCANCEL, LoadLangString(1003));
  const bool channel = m_pacer->ChannelConnection;
  SetDlgItemText(kChannelNoteId, channel ? LoadLangString(1129) : CString());
  // Damping applies only to a pacer with a channel connection and the start rate only to one
  // without, so exactly one of the two groups is visible.
  ShowDlgItems(*this, {kChannelNoteId, kDampingGroupId, kDampingId, kDampingLabelId}, channel);
  ShowDlgItems(*this, {kStartRateId, kStartRateLabelId}, !channel);
}

void CPacerSettings::InitSpins() {
  pacer_style::InitSpins(m_lineWidthSpin, m_markerSizeSpin, m_pacer->LineWidth, m_pacer->SymbolSize);
  // The limit is in tenths: 100.0 percent or 60.0 seconds. The target spin shares it.
  UpperLimit = Percent() ? 1000 : 600;
  // The target and the inhale start at 1 because neither may be zero; the target is a divisor in
  // OnTargetRateChanged. The holds may be 0.
  m_targetSpin.SetRange32(1, UpperLimit);
  m_inSpin.SetRange32(1, UpperLimit);
  m_holdInSpin.SetRange32(0, UpperLimit);
  m_holdOutSpin.SetRange32(0, UpperLimit);
  // Each pair is seconds held and step size: a click moves by 0.1, after 2 seconds the step is
  // 0.5, after 4 seconds 1.0 and after 6 seconds 5.0. The step arrives in StepSpin as the delta.
  UDACCEL steps[4] = {{0, 1}, {2, 5}, {4, 10}, {6, 50}};
  for (CSpinButtonCtrl* spin : {&m_targetSpin, &m_inSpin, &m_holdInSpin, &m_holdOutSpin}) spin->SetAccel(4, steps);
}

void CPacerSettings::ShowTenths(int edit, int tenths) { SetDlgItemText(edit, Tenths(tenths)); }

// Derives tenths, shares and texts from the pacer's rate and the dialog's own duration fields.
// Those fields are not read from the pacer here, so whoever opens the dialog must set them first
// or the header's defaults apply.
void CPacerSettings::InitValues() {
  const double rate = m_pacer->TargetRate;
  // The cast truncates, so 0.1 is added to lift a product such as 59.9999 back to 60. The same
  // addition is made wherever tenths are computed here.
  TargetRateTenths = static_cast<int>(rate * 10 + 0.1);
  // Without a rate there is no cycle length, and the divisions below would have a zero divisor.
  // The shares become half in, half out, and the edits are left unfilled.
  if (rate == 0) {
    InPercent = OutPercent = 50;
    HoldInPercent = HoldOutPercent = 0;
    return;
  }
  // 600 is a minute in tenths of a second. A rate of 6 gives 100 tenths, or 10.0 s; a rate of 7
  // gives 85.7, cut to 85, or 8.5 s.
  CycleTenths = static_cast<int>(600 / rate + 0.1);
  CycleSeconds = CycleTenths / 10.0;
  const double t = 100 / CycleSeconds;
  // t is percent per second. With a 10 s cycle t is 10, so an inhale of 4 s becomes 400 tenths of
  // a percent, or 40 tenths of a second in the other mode.
  const double scale = Percent() ? 10 * t : 10;
  InTenths = static_cast<int>(InDuration * scale + 0.1);
  HoldInTenths = static_cast<int>(HoldInDuration * scale + 0.1);
  HoldOutTenths = static_cast<int>(HoldOutDuration * scale + 0.1);
  // From here on CycleTenths is the whole cycle in the unit of the spins, which is 1000 (100.0
  // percent) in percent mode, so that the subtractions from it stay valid.
  CycleTenths = Percent() ? 1000 : static_cast<int>(CycleSeconds * 10 + 0.1);
  CString cycle;
  cycle.Format(u"%.1f", CycleSeconds);
  SetDlgItemText(kCycleId, cycle);
  ShowTenths(kOutId, CycleTenths - InTenths - HoldInTenths - HoldOutTenths);
  ShowTenths(kTargetId, TargetRateTenths);
  ShowTenths(kInId, InTenths);
  ShowTenths(kHoldInId, HoldInTenths);
  ShowTenths(kHoldOutId, HoldOutTenths);
  m_targetSpin.SetPos32(TargetRateTenths);
  m_inSpin.SetPos32(InTenths);
  m_holdInSpin.SetPos32(HoldInTenths);
  m_holdOutSpin.SetPos32(HoldOutTenths);
  InPercent = InDuration * t;
  HoldInPercent = HoldInDuration * t;
  HoldOutPercent = HoldOutDuration * t;
  OutPercent = 100 - InPercent - HoldInPercent - HoldOutPercent;
}

void CPacerSettings::InitDynamicEdits() {
  const bool stable = m_pacer->StableBreathing;
  SetDlgItemText(kStepRateId, stable ? CString() : Number(m_pacer->StepRate));
  SetDlgItemText(kStepDurationId, stable ? CString() : Number(m_pacer->StepDuration));
  SetDlgItemText(kStartRateId, stable || m_pacer->ChannelConnection ? CString() : Number(m_pacer->StartRate));
  EnableDlgItems(*this, {kStepRateId, kStepDurationId, kStartRateId, kDampingId}, !stable);
  // A period of 0 in the edit stands for damping switched off; OnOK reads it the same way.
  const double damping = m_pacer->m_dampingOn[0] ? m_pacer->m_dampingPeriod[0] : 0.0;
  SetDlgItemText(kDampingId, stable ? CString() : Number(damping));
}

// The order matters: the base call binds the spins, the preview must be subclassed before its
// chart is asked for, and InitSpins must set the ranges before InitValues sets positions, because
// a spin limits a position to its current range.
BOOL CPacerSettings::OnInitDialog() {
  CDialog::OnInitDialog();
  InitCaptions();
  m_preview.SubclassDlgItem(kPreviewId, this);
  if (charts::Chart2D* chart = m_preview.GetChart()) {
    pacer_curve::SetUp(*chart);
    chart->SetBackground(m_pacer->m_backgroundColor);
    chart->EditArea().plotBackground = m_pacer->m_backgroundColor;
  }
  InitSpins();
  CheckDlgButton(kStableId, m_pacer->StableBreathing ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kShowRatesId, m_pacer->ShowRateValues ? BST_CHECKED : BST_UNCHECKED);
  InitValues();
  InitDynamicEdits();
  SetDlgItemText(kNameId, m_pacer->m_name.Left(50));
  // StepSpin recalculates nothing until this is set, so it comes after all values are in place.
  m_ready = true;
  DrawPreview();
  return TRUE;
}

// Keeps the integer field, the spin's position and the edit's text equal after a step. An id it
// doesn't know, such as that of a number spin, changes nothing.
void CPacerSettings::StepSpin(int spin, int delta) {
  int* value = nullptr;
  int low = 1, high = UpperLimit, edit = 0;
  switch (spin) {
    case kTargetSpinId: value = &TargetRateTenths; edit = kTargetId; break;
    case kInSpinId:
      value = &InTenths;
      // The other parts and one more tenth are held back so that the exhale never reaches zero.
      // With a cycle of 100 and two holds of 10, the inhale stops at 79 and leaves an exhale of 1.
      high = CycleTenths - HoldInTenths - HoldOutTenths - 1;
      edit = kInId;
      break;
    case kHoldInSpinId:
      value = &HoldInTenths;
      low = 0;
      high = CycleTenths - InTenths - HoldOutTenths - 1;
      edit = kHoldInId;
      break;
    case kHoldOutSpinId:
      value = &HoldOutTenths;
      low = 0;
      high = CycleTenths - InTenths - HoldInTenths - 1;
      edit = kHoldOutId;
      break;
    default: return;
  }
  // A large step can jump past the limit: 3 with a delta of -5 gives -2, which becomes 1 for the
  // target or inhale and 0 for a hold.
  const int v = *value + delta;
  *value = v < low || (low == 1 && v <= 0) ? low : std::min(v, high);
  static_cast<CSpinButtonCtrl*>(GetDlgItem(spin))->SetPos32(*value);
  ShowTenths(edit, *value);
  if (!m_ready || m_recalculating) return;
  if (spin == kTargetSpinId)
    OnTargetRateChanged();
  else
    RecalculateDurations(true);
}

// A new rate changes the cycle length but not the shares, hence the false passed on. StepSpin
// keeps the rate at 1 tenth or more, so the division is defined.
void CPacerSettings::OnTargetRateChanged() {
  const double rate = TargetRateTenths / 10.0;
  const int a = static_cast<int>(600 / rate + 0.1);
  CycleSeconds = a / 10.0;
  CycleTenths = Percent() ? 1000 : a;
  CString cycle;
  cycle.Format(u"%.1f", CycleSeconds);
  SetDlgItemText(kCycleId, cycle);
  ShowTenths(kTargetId, TargetRateTenths);
  RecalculateDurations(false);
}

// With durationChanged the tenths are the truth and the shares follow from them; without it the
// shares are the truth and the tenths are rebuilt for the new cycle length. In percent mode the
// tenths already are shares, so only the exhale needs work.
void CPacerSettings::RecalculateDurations(bool durationChanged) {
  m_recalculating = true;
  if (durationChanged) {
    if (Percent()) {
      OutPercent = (1000 - InTenths - HoldInTenths - HoldOutTenths) / 10.0;
    } else {
      // Turns tenths of a second into percent: with an 8.5 s cycle, 34 tenths times 10 / 8.5 is 40
      // percent.
      const double c = 10 / CycleSeconds;
      InPercent = InTenths * c;
      HoldInPercent = HoldInTenths * c;
      HoldOutPercent = HoldOutTenths * c;
      OutPercent = 100 - InPercent - HoldInPercent - HoldOutPercent;
    }
  }
  if (Percent()) {
    CString out;
    out.Format(u"%.1f", OutPercent);
    SetDlgItemText(kOutId, out);
  } else {
    // The durations keep their share of the cycle.
    const double c = 100 / CycleSeconds;
    // Going from rate 6 to rate 5 stretches the cycle from 10 s to 12 s: a 40 percent inhale grows
    // from 40 to 48 tenths. After a mere duration step this gives back the same tenths.
    InTenths = static_cast<int>(InPercent / c * 10 + 0.1);
    HoldInTenths = static_cast<int>(HoldInPercent / c * 10 + 0.1);
    HoldOutTenths = static_cast<int>(HoldOutPercent / c * 10 + 0.1);
    m_inSpin.SetPos32(InTenths);
    m_holdInSpin.SetPos32(HoldInTenths);
    m_holdOutSpin.SetPos32(HoldOutTenths);
    ShowTenths(kInId, InTenths);
    ShowTenths(kHoldInId, HoldInTenths);
    ShowTenths(kHoldOutId, HoldOutTenths);
    CString out;
    // The exhale is computed from the unrounded shares, so it doesn't collect the truncation of
    // the three values above. With 60 percent taken from 12 s it is 4.8.
    out.Format(u"%.1f", CycleSeconds - (InPercent + HoldInPercent + HoldOutPercent) / c);
    SetDlgItemText(kOutId, out);
  }
  m_recalculating = false;
  DrawPreview();
}

// Empty text or text that doesn't start with a number reads as 0, which OnOK relies on to refuse
// blank fields.
double CPacerSettings::ItemNumber(int id) const {
  CString text;
  GetDlgItemText(id, text);
  return std::strtod(win32::ToUtf8(text.GetString()).c_str(), nullptr);
}

// Draws from what the edits show, using a local state, so the pacer's own settings stay as they
// are until OK.
void CPacerSettings::DrawPreview() {
  charts::Chart2D* chart = m_preview.GetChart();
  if (!chart) return;
  PacerState state = m_pacer->CurrentState();
  // The span must be in the same unit as the durations read below: 100 for percent, the cycle's
  // seconds otherwise. A stored rate of 0 gives 1.0, as there may be no cycle length yet.
  const double span = m_pacer->TargetRate == 0 ? 1.0 : Percent() ? 100.0 : CycleSeconds;
  state.cyclePeriod = span;
  state.inDuration = ItemNumber(kInId);
  state.holdInDuration = HoldInTenths > 0 ? ItemNumber(kHoldInId) : 0.0;
  state.holdOutDuration = HoldOutTenths > 0 ? ItemNumber(kHoldOutId) : 0.0;
  state.lineWidth = static_cast<std::uint8_t>(m_lineWidthSpin.GetPos());
  state.symbolSize = static_cast<std::uint8_t>(m_markerSizeSpin.GetPos());
  pacer_curve::ApplyStyle(*chart, state);
  pacer_curve::BuildCurve(*chart, state);
}

void CPacerSettings::OnStableToggled() {
  const bool stable = IsDlgButtonChecked(kStableId) == BST_CHECKED;
  if (stable) {
    // Emptied fields read as 0 in ItemNumber, which matches the zeros OnOK stores for stable
    // breathing.
    for (int id : {kStepRateId, kStepDurationId, kStartRateId, kDampingId}) SetDlgItemText(id, u"");
    EnableDlgItems(*this, {kStepRateId, kStepDurationId, kStartRateId, kDampingId}, false);
    return;
  }
  EnableDlgItems(*this, {kStepRateId, kStepDurationId, kDampingId}, true);
  EnableDlgItems(*this, {kStartRateId}, !m_pacer->ChannelConnection);
  // Damping starts as off, while the step fields stay blank and must be filled with positive
  // numbers before OnOK accepts them.
  SetDlgItemText(kDampingId, u"0");
}

// All checks come before the first write, so a refused entry leaves the pacer unchanged and the
// dialog open.
void CPacerSettings::OnOK() {
  const bool stable = IsDlgButtonChecked(kStableId) == BST_CHECKED;
  const bool channel = m_pacer->ChannelConnection;
  const double damping = ItemNumber(kDampingId);
  if (!stable) {
    // Written as a negated comparison so that a value that is not a number is refused along with
    // zero and negative ones.
    if (!(ItemNumber(kStepDurationId) > 0) || !(ItemNumber(kStepRateId) > 0) ||
        (!channel && !(ItemNumber(kStartRateId) > 0))) {
      ::MessageBox(m_hWnd, LoadLangString(1242), g_strAppTitle, MB_OK | MB_ICONINFORMATION);
      return;
    }
    // 0 passes as "off"; otherwise both ends are included, so 0.1 and 300 are accepted and 0.05 is
    // not.
    if (channel && damping != 0 && (damping < 0.1 || damping > 300)) {
      ::MessageBox(m_hWnd, FormatInserts(LoadLangString(1082), {u"0.1", u"300.0"}), g_strAppTitle,
                   MB_OK | MB_ICONINFORMATION);
      return;
    }
  }
  CPacerInstrument& p = *m_pacer;
  p.LineWidth = static_cast<std::uint8_t>(m_lineWidthSpin.GetPos());
  p.SymbolSize = static_cast<std::uint8_t>(m_markerSizeSpin.GetPos());
  p.StableBreathing = stable;
  p.ShowRateValues = IsDlgButtonChecked(kShowRatesId) == BST_CHECKED;
  p.TargetRate = ItemNumber(kTargetId);
  // The pacer stores seconds. In percent mode an inhale of 40 with a 10 s cycle is stored as 40 *
  // 0.1 = 4 s.
  const double toSeconds = Percent() ? CycleSeconds / 100 : 1.0;
  p.InDuration = ItemNumber(kInId) * toSeconds;
  p.HoldInDuration = ItemNumber(kHoldInId) * toSeconds;
  p.HoldOutDuration = ItemNumber(kHoldOutId) * toSeconds;
  // Damping is cleared first and set again only for stepping breathing with a channel and a period
  // other than 0, so no old damping survives the other cases.
  p.SetDampingEnabled(1, false);
  p.SetDampingPeriod(1, 0.0);
  if (stable) {
    p.StepRate = p.StepDuration = p.StartRate = 0;
  } else {
    p.StepRate = ItemNumber(kStepRateId);
    p.StepDuration = ItemNumber(kStepDurationId);
    if (channel && damping != 0) {
      p.SetDampingEnabled(1, true);
      p.SetDampingPeriod(1, damping);
    }
    // With a channel the start rate was hidden, so the pacer keeps the value it had.
    if (!channel) p.StartRate = ItemNumber(kStartRateId);
  }
  EndDialog(IDOK);
}

LRESULT CPacerSettings::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  constexpr DWORD kHelpContext = 111;
  if (message == WM_HELP) return OpenHelpTopic(m_hWnd, lParam, kHelpContext);
  if (message == WM_NOTIFY) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->code == UDN_DELTAPOS) {
      const auto* change = reinterpret_cast<const NMUPDOWN*>(lParam);
      const int id = static_cast<int>(header->idFrom);
      if (id == kLineWidthSpinId || id == kMarkerSizeSpinId) {
        // The spin moves on its own; the preview follows once it has.
        const LRESULT result = CDialog::WindowProc(message, wParam, lParam);
        // Posted, not sent, so that DrawPreview runs after the notification has returned and
        // GetPos gives the new position.
        PostMessage(WM_COMMAND, MAKEWPARAM(kPreviewId, 0), 0);
        return result;
      }
      StepSpin(id, change->iDelta);
      return TRUE;  // the step is taken here
    }
  }
  if (message == WM_COMMAND) {
    if (LOWORD(wParam) == kStableId && HIWORD(wParam) == BN_CLICKED) {
      OnStableToggled();
      return 0;
    }
    // The preview's id doubles as the redraw command posted above.
    if (LOWORD(wParam) == kPreviewId) {
      DrawPreview();
      return 0;
    }
  }
  return CDialog::WindowProc(message, wParam, lParam);
}
