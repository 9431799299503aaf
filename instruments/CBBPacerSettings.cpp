/*
 * Builds and runs the modal editor for a three-phase beat programme, with a small chart preview
 * and test tones. The constructor copies the owner's programme into the dialog's own members. The
 * spins then change the phase minutes at once, while the typed frequencies are read only when a
 * tone is played or OK is pressed. Nothing goes back to the owner before OnOK has passed
 * ValidateInput, so Cancel leaves the pacer as it was. Start-up order matters: controls are
 * attached first, then InitSpins sets the guide colour that InitPreviewChart draws with.
 */
#include "instruments/CBBPacerSettings.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "charts/ChartWindow.h"
#include "datafiles/LanguageTexts.h"
#include "dialogs/DialogItems.h"
#include "dialogs/DialogParts.h"
#include "instruments/BBPacerLimits.h"
#include "instruments/CBBPacerInstrument.h"
#include "instruments/PacerStyle.h"
#include "mfc/CDataExchange.h"
#include "win32/DialogTemplate.h"

namespace {

using Ph = CBBPacerSettings;

// Builds the dialog template in memory; positions and sizes are in dialog units. It has to run
// before the dialog is created from IDD.
void RegisterPhaseTemplate() {
  using namespace item_style;
  // The template holds a chart control, and Windows refuses to create a dialog that contains an
  // unregistered window class.
  charts::RegisterChartClasses();
  // Read-only edits change only through their spins, so these numbers need no check in
  // ValidateInput.
  constexpr DWORD kReadOnly = kEdit | ES_READONLY;
  // Phase spins have no buddy edit: StepPhase writes their number, because a step must also update
  // the total and the preview.
  constexpr DWORD kSpin = WS_VISIBLE | UDS_ALIGNRIGHT | UDS_ARROWKEYS;
  // UDS_AUTOBUDDY pairs a spin with the control just before it in the list, and UDS_SETBUDDYINT
  // makes the spin write its position there. Keep each of these edits directly ahead of its spin.
  constexpr DWORD kNumberSpin = kSpin | UDS_SETBUDDYINT | UDS_AUTOBUDDY;
  win32::DialogTemplate dialog;
  dialog.cx = 330;
  dialog.cy = 300;
  // The list order is also the tab order, so moving an entry changes keyboard navigation as well
  // as the buddy pairing.
  dialog.items = {
      {Ph::kInstrumentId, u"Static", u"", kLabel, 0, 7, 5, 240, 10},
      {Ph::kChannelId, u"Static", u"", kLabel, 0, 7, 17, 316, 10},
      {Ph::kFrequencyGroupId, u"Button", u"", kGroupBox, 0, 4, 30, 160, 100},
      {Ph::kBaseLabelId, u"Static", u"", kLabel, 0, 10, 44, 90, 10},
      {Ph::kBaseId, u"Edit", u"", kEdit, 0, 105, 42, 50, 13},
      {Ph::kBeatGroupId, u"Button", u"", kGroupBox, 0, 8, 60, 152, 66},
      {Ph::kStartLabelId, u"Static", u"", kLabel, 0, 12, 74, 90, 10},
      {Ph::kStartId, u"Edit", u"", kEdit, 0, 105, 72, 50, 13},
      {Ph::kTargetLabelId, u"Static", u"", kLabel, 0, 12, 90, 90, 10},
      {Ph::kTargetId, u"Edit", u"", kEdit, 0, 105, 88, 50, 13},
      {Ph::kEndLabelId, u"Static", u"", kLabel, 0, 12, 106, 90, 10},
      {Ph::kEndId, u"Edit", u"", kEdit, 0, 105, 104, 50, 13},
      {Ph::kDurationGroupId, u"Button", u"", kGroupBox, 0, 168, 30, 158, 100},
      {Ph::kPhase1LabelId, u"Static", u"", kLabel, 0, 174, 44, 90, 10},
      {Ph::kPhase1MinutesId, u"Edit", u"", kReadOnly, 0, 268, 42, 36, 13},
      {Ph::kPhase1SpinId, UPDOWN_CLASS, u"", kSpin, 0, 304, 42, 10, 13},
      {Ph::kPhase2LabelId, u"Static", u"", kLabel, 0, 174, 62, 90, 10},
      {Ph::kPhase2MinutesId, u"Edit", u"", kReadOnly, 0, 268, 60, 36, 13},
      {Ph::kPhase2SpinId, UPDOWN_CLASS, u"", kSpin, 0, 304, 60, 10, 13},
      {Ph::kPhase3LabelId, u"Static", u"", kLabel, 0, 174, 80, 90, 10},
      {Ph::kPhase3MinutesId, u"Edit", u"", kReadOnly, 0, 268, 78, 36, 13},
      {Ph::kPhase3SpinId, UPDOWN_CLASS, u"", kSpin, 0, 304, 78, 10, 13},
      {Ph::kTotalLabelId, u"Static", u"", kLabel, 0, 174, 98, 90, 10},
      {Ph::kTotalId, u"Static", u"", kLabel, 0, 268, 98, 40, 10},
      {Ph::kLowerVolumeId, u"Button", u"", kCheckBox, 0, 7, 136, 220, 10},
      {Ph::kFadeSecondsId, u"Edit", u"", kEdit, 0, 230, 134, 40, 13},
      {Ph::kSecondsLabelId, u"Static", u"", kLabel, 0, 275, 136, 50, 10},
      {Ph::kAppearanceGroupId, u"Button", u"", kGroupBox, 0, 4, 152, 322, 60},
      {Ph::kLineWidthLabelId, u"Static", u"", kLabel, 0, 10, 166, 80, 10},
      {Ph::kLineWidthId, u"Edit", u"", kReadOnly, 0, 95, 164, 30, 13},
      {Ph::kLineWidthSpinId, UPDOWN_CLASS, u"", kNumberSpin, 0, 125, 164, 10, 13},
      {Ph::kGuideSizeLabelId, u"Static", u"", kLabel, 0, 150, 166, 80, 10},
      {Ph::kGuideSizeId, u"Edit", u"", kReadOnly, 0, 235, 164, 30, 13},
      {Ph::kGuideSizeSpinId, UPDOWN_CLASS, u"", kNumberSpin, 0, 265, 164, 10, 13},
      {Ph::kGuideColorId, u"Button", u"", kButton | WS_DISABLED, 0, 10, 184, 80, 14},
      {Ph::kSwatchId, u"Static", u"", kLabel | WS_DISABLED | SS_NOTIFY, 0, 95, 184, 30, 14},
      {Ph::kShowValuesId, u"Button", u"", kCheckBox, 0, 150, 186, 170, 10},
      {Ph::kPreviewChartId, charts::kChart2DClass, u"", WS_VISIBLE, 0, 4, 216, 322, 40},
      {Ph::kPlay1Id, u"Button", u"", kButton | WS_GROUP, 0, 7, 262, 55, 14},
      {Ph::kPlay2Id, u"Button", u"", kButton, 0, 66, 262, 55, 14},
      {Ph::kPlay3Id, u"Button", u"", kButton, 0, 125, 262, 55, 14},
      {IDOK, u"Button", u"", kButton | WS_GROUP | BS_DEFPUSHBUTTON, 0, 210, 280, 55, 14},
      {IDCANCEL, u"Button", u"", kButton, 0, 270, 280, 55, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(Ph::IDD), std::move(dialog));
}

CString Whole(int value) {
  CString text;
  text.Format(u"%d", value);
  return text;
}

}  // namespace

// WM_HELP gets here because WindowProc passes what it does not handle on to CDialog::WindowProc.
BEGIN_MESSAGE_MAP(CBBPacerSettings, CDialog)
  ON_MESSAGE(WM_HELP, &CBBPacerSettings::OnHelpRequest)
END_MESSAGE_MAP()

CBBPacerSettings::CBBPacerSettings(CBBPacerInstrument* owner)
    : CDialog(IDD, owner), Owner(owner), BaseFrequency(owner->BaseFrequency) {
  // A function-local static runs the registration once, on the first construction, however often
  // the dialog is opened.
  static const bool registered = (RegisterPhaseTemplate(), true);
  (void)registered;
  // A channel-driven pacer has no programme to edit here, so the members keep their defaults.
  if (owner->ChannelConnection) return;
  // A hand-edited row may hold fewer than three phases: the missing ones
  // show one minute and no beat.
  const std::vector<TBBeatInfo>& phases = owner->Phases;
  // Durations are stored in seconds and edited in whole minutes, rounded down: 150 s shows as 2,
  // and 30 s gives 0, which is raised to kLowestMinutes.
  for (size_t k = 0; k < PhaseMinutes.size() && k < phases.size(); ++k)
    PhaseMinutes[k] = std::max(phases[k].Duration / 60, kLowestMinutes);
  // The three beats come from the ends of the programme: phase 1 gives start and target, phase 3
  // gives the end. The beats of phase 2 are not read, since OnOK writes it as a constant stretch
  // at the target.
  if (!phases.empty()) {
    StartBeat = phases.front().StartBeat;
    TargetBeat = phases.front().EndBeat;
  }
  if (phases.size() >= 3) EndBeat = phases[2].EndBeat;
  LowerVolumeSeconds = owner->LowerVolumeDuration;
}

// Only attaches control objects to their windows and transfers no values. The spins and edits
// can't be used before CDialog::OnInitDialog has run this.
void CBBPacerSettings::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kGuideSizeSpinId, GuideSizeSpin);
  DDX_Control(pDX, kLineWidthSpinId, LineWidthSpin);
  DDX_Control(pDX, kPhase1SpinId, PhaseSpins[0]);
  DDX_Control(pDX, kPhase2SpinId, PhaseSpins[1]);
  DDX_Control(pDX, kPhase3SpinId, PhaseSpins[2]);
  DDX_Control(pDX, kBaseId, BaseEdit);
  DDX_Control(pDX, kStartId, StartEdit);
  DDX_Control(pDX, kTargetId, TargetEdit);
  DDX_Control(pDX, kEndId, EndEdit);
  DDX_Control(pDX, kFadeSecondsId, FadeEdit);
}

void CBBPacerSettings::SetTexts() {
  SetWindowText(LoadLangString(6102));
  SetDlgItemText(kInstrumentId, Owner->IdText());
  SetDlgItemText(kChannelId, LoadLangString(1160));
  // Both captions are kept as members because StopPreview and OnPlayStop swap them on the buttons
  // later.
  PlayText = LoadLangString(1366);
  StopText = LoadLangString(1367);
  for (int button : {kPlay1Id, kPlay2Id, kPlay3Id}) SetDlgItemText(button, PlayText);
  const CString hz = LoadLangString(1287);
  const CString minutes = LoadLangString(455);
  SetDlgItemText(kFrequencyGroupId, LoadLangString(6113));
  SetDlgItemText(kBeatGroupId, LoadLangString(6112) + hz);
  SetDlgItemText(kStartLabelId, LoadLangString(6111));
  SetDlgItemText(kTargetLabelId, LoadLangString(6110));
  SetDlgItemText(kEndLabelId, LoadLangString(6109));
  SetDlgItemText(kLowerVolumeId, LoadLangString(6108));
  SetDlgItemText(kAppearanceGroupId, LoadLangString(6107));
  SetDlgItemText(kSecondsLabelId, LoadLangString(746));
  SetDlgItemText(kBaseLabelId, LoadLangString(1285) + hz);
  SetDlgItemText(kLineWidthLabelId, LoadLangString(1131));
  SetDlgItemText(kGuideSizeLabelId, LoadLangString(1132));
  SetDlgItemText(kTotalLabelId, LoadLangString(1415) + u" (" + minutes + u")");
  SetDlgItemText(kGuideColorId, LoadLangString(1135));
  SetDlgItemText(kDurationGroupId, LoadLangString(6103));
  const CString phase = LoadLangString(6115);
  SetDlgItemText(kPhase1LabelId, phase + u" 1 (" + minutes + u")");
  SetDlgItemText(kPhase2LabelId, phase + u" 2 (" + minutes + u")");
  SetDlgItemText(kPhase3LabelId, phase + u" 3 (" + minutes + u")");
  SetDlgItemText(kShowValuesId, LoadLangString(6116));
  SetDlgItemText(IDOK, LoadLangString(1002));
  SetDlgItemText(IDCANCEL, LoadLangString(1003));
}

// Series 1 is the track, 2 the guide dot and 3 the marks between phases; UpdatePreview fills in
// their points. Without a chart object the dialog still works, just without a preview.
void CBBPacerSettings::InitPreviewChart() {
  Chart.SubclassDlgItem(kPreviewChartId, this);
  charts::Chart2D* chart = Chart.GetChart();
  if (!chart) return;
  charts::ChartData& data = chart->Data(1);
  // Each series needs its own x values, since the three have different point counts and positions.
  data.SetLayout(charts::DataLayout::XPerSeries);
  data.SetSeriesCount(3);
  chart->SetBackground(Owner->m_backgroundColor);
  chart->EditArea().plotBackground = Owner->m_backgroundColor;
  CRect client;
  Chart.GetClientRect(&client);
  chart->EditArea().location = RECT{0, 0, client.Width(), client.Height()};
  // The programme spans 0 to 100 on the x axis; the wider ranges leave a margin so symbols at the
  // ends are not cut off.
  chart->EditAxis(charts::AxisId::Y).minimum = -20;
  chart->EditAxis(charts::AxisId::Y).maximum = 110;
  chart->EditAxis(charts::AxisId::X).minimum = -7;
  chart->EditAxis(charts::AxisId::X).maximum = 110;
  charts::SeriesStyle& track = chart->EditStyle(1, 1);
  track.lineWidth = Owner->LineWidth;
  track.color = Owner->LineColor;
  track.symbol = charts::SymbolShape::None;
  charts::SeriesStyle& guide = chart->EditStyle(1, 2);
  guide.symbolColor = GuideColor;
  guide.symbolSize = Owner->SymbolSize;
  guide.symbol = charts::SymbolShape::Dot;
  charts::SeriesStyle& marks = chart->EditStyle(1, 3);
  marks.symbolColor = bbeat::kBoundaryColor;
  marks.symbolSize = bbeat::kBoundarySize;
  marks.symbol = charts::SymbolShape::VerticalLine;
  marks.color = Owner->LineColor;
  marks.lineWidth = Owner->LineWidth;
}

// Also copies the guide colour, which the preview chart and the swatch both read.
void CBBPacerSettings::InitSpins() {
  pacer_style::InitSpins(LineWidthSpin, GuideSizeSpin, Owner->LineWidth, Owner->SymbolSize);
  GuideColor = Owner->SymbolColor;
  // All four entries step by 1, so holding an arrow down never jumps by more than one minute at a
  // time.
  UDACCEL steps[4] = {{0, 1}, {2, 1}, {4, 1}, {6, 1}};
  for (size_t k = 0; k < PhaseSpins.size(); ++k) {
    // The range goes first because an up-down control limits SetPos to its current range.
    PhaseSpins[k].SetRange(kLowestMinutes, kHighestMinutes);
    PhaseSpins[k].SetAccel(4, steps);
    PhaseSpins[k].SetPos(PhaseMinutes[k]);
    // Relies on the three minute edits having consecutive ids, as StepPhase does.
    SetDlgItemText(kPhase1MinutesId + static_cast<int>(k), Whole(PhaseMinutes[k]));
  }
}

BOOL CBBPacerSettings::OnInitDialog() {
  CDialog::OnInitDialog();
  SetTexts();
  InitSpins();
  InitPreviewChart();
  CheckDlgButton(kShowValuesId, Owner->ShowRateValues ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kLowerVolumeId, Owner->LowerVolume ? BST_CHECKED : BST_UNCHECKED);
  // CheckDlgButton sends no click notification, so the fade fields must be enabled or disabled by
  // hand here.
  OnLowerVolumeCheck();
  BaseEdit.SetValue(BaseFrequency);
  StartEdit.SetValue(StartBeat);
  TargetEdit.SetValue(TargetBeat);
  EndEdit.SetValue(EndBeat);
  FadeEdit.SetValue(LowerVolumeSeconds);
  UpdatePreview();
  return TRUE;
}

// Redraws the programme from PhaseMinutes alone, so it can run while the frequency edits hold
// unfinished input.
void CBBPacerSettings::UpdatePreview() {
  const int total = std::accumulate(PhaseMinutes.begin(), PhaseMinutes.end(), 0);
  SetDlgItemText(kTotalId, Whole(total));
  charts::Chart2D* chart = Chart.GetChart();
  if (!chart) return;
  charts::ChartData& data = chart->Data(1);
  // Batching holds back chart updates until all points are set.
  data.SetBatched(true);
  data.SetPoints(1, 5);
  data.SetPoints(2, 2);
  data.SetPoints(3, 3);
  // Every point starts as a hole. The track then fills 4 of its 5 points, the guide 1 of 2 and the
  // marks 2 of 3; the rest stay holes and are not drawn.
  for (int series = 1; series <= 3; ++series)
    for (int point = 1; point <= data.Points(series); ++point) {
      data.SetX(series, point, data.HoleValue());
      data.SetY(series, point, data.HoleValue());
    }
  // Percent of the programme per second. Phases of 5, 10 and 5 minutes total 1200 s, so the
  // boundaries fall at 300 s = 25 and 900 s = 75. The total must not be zero.
  const double scale = 100.0 / (total * 60);
  data.SetX(2, 1, 0);
  data.SetY(2, 1, bbeat::kLineY);
  int minutes = 0;
  data.SetX(1, 1, 0);
  data.SetY(1, 1, bbeat::kLineY);
  for (int k = 0; k < 3; ++k) {
    minutes += PhaseMinutes[static_cast<size_t>(k)];
    data.SetX(1, k + 2, minutes * 60 * scale);
    data.SetY(1, k + 2, bbeat::kLineY);
    // The end of phase 3 is the end of the track, not a boundary between phases, so it gets no
    // mark.
    if (k == 2) break;
    data.SetX(3, k + 1, minutes * 60 * scale);
    data.SetY(3, k + 1, bbeat::kLineY);
  }
  data.SetBatched(false);
}

// Takes a zero-based phase and the spin's proposed change. Clamping to the same limits as the
// spin's range keeps the stored minutes and the spin position in step.
void CBBPacerSettings::StepPhase(int phase, int delta) {
  std::int32_t& minutes = PhaseMinutes[static_cast<size_t>(phase)];
  minutes = std::clamp(minutes + delta, kLowestMinutes, kHighestMinutes);
  SetDlgItemText(kPhase1MinutesId + phase, Whole(minutes));
  UpdatePreview();
}

void CBBPacerSettings::OnLowerVolumeCheck() {
  EnableDlgItems(*this, {kFadeSecondsId, kSecondsLabelId}, Checked(kLowerVolumeId));
}

// Reads the edits into the members and stops at the first refused value. Members may therefore
// already hold new input after a failure, but the owner is not touched.
bool CBBPacerSettings::ValidateInput() {
  BaseFrequency = BaseEdit.GetValue();
  if (!bbeat::CheckBase(*this, BaseEdit, BaseFrequency)) return false;
  for (auto [edit, value] : {std::pair{&StartEdit, &StartBeat}, {&TargetEdit, &TargetBeat}, {&EndEdit, &EndBeat}}) {
    *value = edit->GetValue();
    if (!bbeat::CheckBeat(*this, *edit, *value)) return false;
  }
  // With the fade switched off its field is disabled and not checked, and the previous seconds are
  // kept.
  if (!Checked(kLowerVolumeId)) return true;
  // Fractions are cut off: 30.9 becomes 30, and 0.5 becomes 0, which is refused below.
  LowerVolumeSeconds = static_cast<std::int32_t>(std::trunc(FadeEdit.GetValue()));
  // The fade must be shorter than the last phase: with 1 minute there, 1 to 59 seconds pass and 60
  // is refused.
  if (LowerVolumeSeconds >= 1 && LowerVolumeSeconds < PhaseMinutes[2] * 60) return true;
  bbeat::Refuse(*this, FadeEdit, LoadLangString(6117));
  return false;
}

// Resets all three captions, so callers needn't know which tone was playing. PlayingButton 0 means
// none.
void CBBPacerSettings::StopPreview() {
  Preview.Stop();
  for (int button : {kPlay1Id, kPlay2Id, kPlay3Id}) SetDlgItemText(button, PlayText);
  PlayingButton = 0;
}

// Buttons count from 1. Pressing the playing one only stops it; pressing another stops the first
// and starts its own beat, so button 2 plays TargetBeat.
void CBBPacerSettings::OnPlayStop(int button) {
  const bool again = PlayingButton == button;
  StopPreview();
  if (again || !ValidateInput()) return;
  const double beats[] = {StartBeat, TargetBeat, EndBeat};
  // If the tone can't start, the caption stays on play and PlayingButton stays 0, as StopPreview
  // left them.
  if (!Preview.Play(m_hWnd, BaseFrequency, beats[button - 1])) return;
  SetDlgItemText(kPlay1Id + button - 1, StopText);
  PlayingButton = button;
}

// The tone stops even when validation then fails and the dialog stays open.
void CBBPacerSettings::OnOK() {
  StopPreview();
  if (!ValidateInput()) return;
  CBBPacerInstrument& p = *Owner;
  // The up-down control reports its position in the low word and an error flag in the high word.
  p.LineWidth = static_cast<std::uint8_t>(LOWORD(LineWidthSpin.GetPos()));
  p.SymbolColor = GuideColor;
  p.SymbolSize = static_cast<std::uint8_t>(LOWORD(GuideSizeSpin.GetPos()));
  p.ShowRateValues = Checked(kShowValuesId);
  p.LowerVolume = Checked(kLowerVolumeId);
  p.BaseFrequency = BaseFrequency;
  p.LowerVolumeDuration = LowerVolumeSeconds;
  // Only ever grows the list; entries past the third are left in place.
  if (p.Phases.size() < 3) p.Phases.resize(3);
  // Start 12, target 6 and end 10 become the phases 12 to 6, 6 to 6 and 6 to 10. Each phase begins
  // at the beat where the one before ended, so the tone doesn't jump.
  const double starts[] = {StartBeat, TargetBeat, TargetBeat};
  const double ends[] = {TargetBeat, TargetBeat, EndBeat};
  for (size_t k = 0; k < 3; ++k) p.Phases[k] = TBBeatInfo{CString(), starts[k], ends[k], PhaseMinutes[k] * 60};
  p.TotalDuration = bbeat::TotalDuration(p.Phases);
  EndDialog(IDOK);
}

LRESULT CBBPacerSettings::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      // This notification arrives before the spin moves, so the handlers below work from the
      // proposed change rather than from GetPos.
      if (header->code != UDN_DELTAPOS) break;
      const auto* change = reinterpret_cast<const NMUPDOWN*>(lParam);
      const int id = static_cast<int>(header->idFrom);
      if (id >= kPhase1SpinId && id <= kPhase3SpinId) {
        StepPhase(id - kPhase1SpinId, change->iDelta);
        // Zero lets the spin carry out the move.
        return FALSE;
      }
      if (charts::Chart2D* chart = Chart.GetChart(); chart && (id == kLineWidthSpinId || id == kGuideSizeSpinId)) {
        const bool width = id == kLineWidthSpinId;
        // The proposed position can lie outside the range: at 1 with a change of -1 it is 0, and
        // the clamp brings it back to 1.
        const int position = std::clamp(change->iPos + change->iDelta, 1,
                                        width ? pacer_style::kWidestLine : pacer_style::kLargestMarker);
        // The track and the phase marks share one width. The owner's settings stay unchanged until
        // OK.
        if (width)
          chart->EditStyle(1, 1).lineWidth = chart->EditStyle(1, 3).lineWidth = position;
        else
          chart->EditStyle(1, 2).symbolSize = position;
      }
      // The message still goes to the base class, and the spin updates its own edit.
      break;
    }
    case WM_CTLCOLORSTATIC:
      if (reinterpret_cast<HWND>(lParam) == ::GetDlgItem(m_hWnd, kSwatchId)) {
        // The old brush is freed before a new one is made in the current colour. It is a member
        // because Windows paints with the returned handle after this call ends.
        SwatchBrush.DeleteObject();
        SwatchBrush.CreateSolidBrush(GuideColor);
        return reinterpret_cast<LRESULT>(static_cast<HBRUSH>(SwatchBrush));
      }
      break;
    case WM_COMMAND:
      // Other notifications, and clicks on buttons not listed here such as OK and Cancel, go on to
      // the base class.
      if (HIWORD(wParam) != BN_CLICKED) break;
      if (LOWORD(wParam) == kLowerVolumeId) {
        OnLowerVolumeCheck();
        return 0;
      }
      // The play buttons need consecutive ids, which are turned into the numbers 1 to 3 that
      // OnPlayStop expects.
      if (LOWORD(wParam) >= kPlay1Id && LOWORD(wParam) <= kPlay3Id) {
        OnPlayStop(LOWORD(wParam) - kPlay1Id + 1);
        return 0;
      }
      break;
    default:
      break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

LRESULT CBBPacerSettings::OnHelpRequest(WPARAM, LPARAM request) {
  return OpenHelpTopic(m_hWnd, request, bbeat::kHelpTopic);
}
