/*
 * Runs a breath cycle on a millisecond clock and turns each timer tick into a cycle time and a
 * value from 0 to 100, which move the marker, feed the sound feedback and are handed to polling
 * instruments. ApplyPacerSettings must run before the display starts, since it derives the phase
 * fractions, the period and its millisecond parts that the tick relies on. At the end of a breath
 * a pacer that is not stable may change CurrentRate, after which period, durations, curve and
 * breaths per step are derived again in that order. With a channel connected, its blocks supply
 * ChannelRate, and the marker rests until a usable rate has arrived.
 */
#include "instruments/CPacerInstrument.h"

#include <cmath>

#include "acquisition/AcquisitionConstants.h"
#include "datafiles/ChannelLabels.h"
#include "datafiles/Formatting.h"
#include "db/ScreenRecords.h"
#include "instruments/CPacerSettings.h"
#include "instruments/CScreen.h"
#include "instruments/InstrumentMenus.h"
#include "instruments/InstrumentRows.h"
#include "instruments/PacerCurve.h"
#include "instruments/ReviewState.h"
#include "instruments/ValueBlocks.h"
#include "mfc/CDC.h"
#include "mfc/CDataExchange.h"
#include "mfc/CMenu.h"
#include "win32/Time.h"

namespace {
// The chart's mark of a missing point stands for "no current rate".
constexpr double kNoRate = charts::ChartData::kDefaultHole;
}  // namespace

CPacerInstrument::CPacerInstrument(CScreen* host) : CInstrument(kTemplateId, host), RateLabel(false, false),
                                                    TargetLabel(false, false) {
  static const bool registered = (pacer_curve::RegisterTemplate(kTemplateId, kRateLabelId, kTargetLabelId), true);
  (void)registered;
  m_backgroundColor = RGB(255, 255, 255);
  // The threshold source points into this very object, so a copied or moved pacer would leave it
  // pointing at the old one.
  m_threshold1Source = &m_fixedThreshold;
}

void CPacerInstrument::DoDataExchange(CDataExchange* pDX) {
  CInstrument::DoDataExchange(pDX);
  DDX_Control(pDX, kRateLabelId, RateLabel);
  DDX_Control(pDX, kTargetLabelId, TargetLabel);
}

BOOL CPacerInstrument::OnInitDialog() {
  CInstrument::OnInitDialog();
  m_chart.SubclassDlgItem(pacer_curve::kChartId, this);
  if (charts::Chart2D* chart = Chart()) pacer_curve::SetUpOnScreen(*chart);
  RateLabel.SetTransparent(false);
  TargetLabel.SetTransparent(false);
  m_initialised = true;
  return TRUE;
}

int CPacerInstrument::LoadFromDatabase(int controlId) {
  CRecPacer row(&m_screen->ScreenDatabase());
  const int found = OpenInstrumentRow(row, controlId);
  if (found != kLoaded) return found;
  ChannelNumber = row.ChannelNumber;
  ChannelDescription = row.ChannelDescription;
  ChannelConnection = row.ChannelConnection != 0;
  TargetRate = row.TargetRate;
  StartRate = row.StartRate;
  // Without its channel the pacer falls back to pacing by itself. Setting StartRate to TargetRate
  // makes it begin on the target, so it has nothing to step towards. Only the members change here,
  // not the row.
  if (ChannelConnection &&
      m_screen->CheckInstrumentChannel(ChannelNumber, 0, ChannelDescription) == CScreen::kChannelMissing) {
    ChannelNumber = 0;
    StartRate = TargetRate;
    ChannelConnection = false;
  }
  if (m_screen->m_checkMode) return kLoaded;
  if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
  m_backgroundColor = static_cast<COLORREF>(row.BackgroundColor);
  LineColor = static_cast<COLORREF>(row.LineColor);
  SymbolColor = static_cast<COLORREF>(row.SymbolColor);
  LineWidth = row.LineWidth;
  m_audioFeedback = row.AudioFeedback;
  m_muted = row.MuteSound ? 1 : 0;
  StableBreathing = row.StableBreathing != 0;
  SymbolSize = row.SymbolSize;
  ShowRateValues = row.ShowRateValues != 0;
  StepRate = row.StepRate;
  StepDuration = row.StepDuration;
  HoldInDuration = row.HoldInDuration;
  HoldOutDuration = row.HoldOutDuration;
  InDuration = row.InDuration;
  m_name = row.Name;
  // TimePeriod carries both the switch and the period: 0 or less means no damping, and WriteRow
  // stores 0 when damping is off.
  const double damping = row.TimePeriod;
  SetDampingEnabled(1, damping > 0);
  SetDampingPeriod(1, damping > 0 ? damping : 0.0);
  // Closed here because SaveSoundSwitches below opens the same row through a record of its own.
  row.Close();
  if (charts::Chart2D* chart = Chart()) {
    chart->SetBackground(m_backgroundColor);
    chart->EditArea().plotBackground = m_backgroundColor;
  }
  TimeLoadedPacer();
  // A mute switch without any sound to mute is a stale setting; the running
  // program clears it in the row, the designer writes the screen only when
  // the user saves it (and its save keeps the stored mute).
  if (!IsDesignMode() && !m_audioFeedback && m_muted) SaveSoundSwitches();
  return kLoaded;
}

PacerState CPacerInstrument::CurrentState() const {
  PacerState state;
  state.backgroundColor = m_backgroundColor;
  state.lineColor = LineColor;
  state.symbolColor = SymbolColor;
  state.lineWidth = LineWidth;
  state.symbolSize = SymbolSize;
  state.inDuration = InDuration;
  state.holdInDuration = HoldInDuration;
  state.holdOutDuration = HoldOutDuration;
  state.cyclePeriod = CyclePeriod;
  return state;
}

void CPacerInstrument::GetPacerState(PacerState& state) { state = CurrentState(); }

void CPacerInstrument::GetPacerTiming(PacerTiming& timing) {
  timing.cycleTime = CycleTime;
  timing.pacerValue = PacerValue;
}

// The exact comparison works because ClearRate assigns this same constant; the value is never the
// result of a calculation.
bool CPacerInstrument::HasRate() const { return CurrentRate != kNoRate; }

CString CPacerInstrument::RateText(int text, double rate) const {
  CString shown;
  shown.Format(u"%s: %.3f", LoadLangString(text).GetString(), rate);
  return shown;
}

// Keeps the shape of the breath while its length changes. An inhale of 4 s at a target of 6
// breaths a minute is a fraction of 0.4; at 12 a minute the period is 5 s and the inhale becomes 2
// s.
void CPacerInstrument::ScaleDurations() {
  InDuration = CyclePeriod * InFraction;
  HoldInDuration = CyclePeriod * HoldInFraction;
  HoldOutDuration = CyclePeriod * HoldOutFraction;
}

void CPacerInstrument::ComputeMilliseconds() {
  PeriodMs = static_cast<std::int32_t>(CyclePeriod * 1000);
  HoldInMs = static_cast<std::int32_t>(HoldInDuration * 1000);
  HoldOutMs = static_cast<std::int32_t>(HoldOutDuration * 1000);
  InMs = static_cast<std::int32_t>(InDuration * 1000);
  // The exhale takes whatever is left, so the four parts add up to PeriodMs exactly even though
  // the others were truncated. With the default settings this gives 10000 - 1000 - 1000 - 4000 =
  // 4000.
  OutMs = PeriodMs - HoldInMs - HoldOutMs - InMs;
}

// Turns StepDuration, in minutes, into the nearest whole number of breaths, at least 1. One minute
// at a 7 s period gives 8 breaths with 4 s left over; that is more than half a period, so the
// result is 9. An exact half rounds down: a period of 8 s gives 7.
void CPacerInstrument::ComputeBreathsPerStep() {
  const double step = StepDuration * 60;
  auto n = static_cast<std::uint32_t>(step / CyclePeriod);
  if (step - n * CyclePeriod > 0.5 * CyclePeriod) ++n;
  BreathsPerStep = n == 0 ? 1 : n;
}

void CPacerInstrument::BuildBreathCurve() {
  if (charts::Chart2D* chart = Chart()) pacer_curve::BuildCurve(*chart, CurrentState());
  if (RateLabel.m_hWnd) RateLabel.SetText(RateText(1126, CurrentRate), false);
}

// With no rate, OnPacerTimer returns at once, so the marker stands still until TakeChannelBlock
// supplies one.
void CPacerInstrument::ClearRate() {
  CurrentRate = kNoRate;
  if (RateLabel.m_hWnd) RateLabel.SetText(u"", false);
}

// Expects the three durations at the target rate, as the row holds them, because the fractions are
// taken from them here. Durations already scaled to another rate would give wrong fractions.
void CPacerInstrument::ApplyPacerSettings() {
  // A rate of 0 or less has no period: such a row paces at the default
  // rate and is kept as it is.
  if (!(TargetRate > 0)) TargetRate = kDefaultRate;
  if (!StableBreathing && !ChannelConnection && !(StartRate > 0)) StartRate = kDefaultRate;
  CyclePeriod = 60 / TargetRate;
  InFraction = InDuration * TargetRate / 60;
  HoldInFraction = HoldInDuration * TargetRate / 60;
  HoldOutFraction = HoldOutDuration * TargetRate / 60;
  CurrentRate = ChannelConnection || StableBreathing ? TargetRate : StartRate;
  if (ChannelConnection) ChannelRate = TargetRate;
  CyclePeriod = 60 / CurrentRate;
  // At the target rate the durations already fit. Starting at 12 towards a target of 6, the period
  // is 5 s, so a 4 s inhale has to shrink to 2 s.
  if (CurrentRate == StartRate) ScaleDurations();
  if (charts::Chart2D* chart = Chart()) pacer_curve::ApplyStyle(*chart, CurrentState());
  BuildBreathCurve();
  // Comes after BuildBreathCurve, which writes the rate label: the curve is drawn at the target
  // rate, but the label stays blank until the channel delivers.
  if (ChannelConnection && !StableBreathing) ClearRate();
  ComputeMilliseconds();
  if (StableBreathing) return;
  BreathCount = 0;
  ComputeBreathsPerStep();
}

void CPacerInstrument::StartTimer() { TimerId = m_hWnd ? SetTimer(kTimerId, kTimerPeriod, nullptr) : kTimerId; }

// Clearing TimerId also matters for a tick that is still queued, since KillTimer does not remove
// it: its id no longer matches and it is ignored.
void CPacerInstrument::KillPacerTimer() {
  if (TimerId != 0 && m_hWnd) KillTimer(TimerId);
  TimerId = 0;
}

void CPacerInstrument::StartDisplay() {
  StartTimer();
  CycleStartTime = ::timeGetTime();
  CycleElapsed = 0;
  BreathCount = 0;
  m_running = true;
}

void CPacerInstrument::StopDisplay() {
  if (!m_running) return;
  KillPacerTimer();
  ResetDisplay();
  CInstrument::StopDisplay();
}

// Unlike ResetDisplay, a pause keeps the rate reached so far; only the breath and the count
// towards the next step start again.
void CPacerInstrument::PauseDisplay() {
  if (!m_running || m_paused) return;
  KillPacerTimer();
  CycleTime = PacerValue = 0;
  CycleElapsed = 0;
  BreathCount = 0;
  if (charts::Chart2D* chart = Chart()) pacer_curve::MoveMarker(*chart, 0, 0);
  m_restart = true;
  m_paused = true;
}

void CPacerInstrument::ResumeDisplay() {
  if (!m_paused) return;
  StartTimer();
  CycleStartTime = ::timeGetTime();
  CycleElapsed = 0;
  BreathCount = 0;
  m_paused = false;
}

void CPacerInstrument::StopSoundFeedback() {
  const bool sounding = m_feedback.sides[0].kind != kNoFeedback || m_feedback.sides[1].kind != kNoFeedback;
  if (TheProgramFeedback().soundOn && sounding) StopFeedback();
}

// A pacer that steps by itself returns to its start rate, using the fractions ApplyPacerSettings
// left. One that follows a channel forgets its rate and waits for new data. A stable one keeps its
// curve and only restarts the breath.
void CPacerInstrument::ResetDisplay() {
  if (charts::Chart2D* chart = Chart()) pacer_curve::MoveMarker(*chart, 0, 0);
  StopSoundFeedback();
  if (!ChannelConnection && !StableBreathing) {
    CurrentRate = StartRate;
    CyclePeriod = 60 / CurrentRate;
    ScaleDurations();
    BuildBreathCurve();
    ComputeMilliseconds();
    BreathCount = 0;
    ComputeBreathsPerStep();
  } else if (ChannelConnection && !StableBreathing) {
    ClearRate();
  }
  CycleStartTime = ::timeGetTime();
  CycleElapsed = 0;
  BreathCount = 0;
  CycleTime = PacerValue = 0;
}

void CPacerInstrument::RefreshFromSettings() {
  if (charts::Chart2D* chart = Chart()) pacer_curve::MoveMarker(*chart, 0, 0);
  m_restart = true;
  StopSoundFeedback();
}

ScaleInfo CPacerInstrument::GetScaleInfo(ScaleInfo& info) {
  info = ScaleInfo{};
  info.minimum[0] = 0.0f;
  info.maximum[0] = 100.0f;
  info.thresholdPresent[0][0] = true;
  // The same 50 that m_fixedThreshold holds: FeedbackPhase is at or above it while inhaling and
  // holding.
  info.thresholds[0][0] = 50.0f;
  return info;
}

void CPacerInstrument::StepRateAtNewBreath() {
  ++BreathCount;
  // A break with nothing since leaves the channel rate at the no-data value:
  // there is no client rate to lead from, so the pacer keeps its own pace
  // until the channel delivers again rather than taking 1e38 as a rate.
  if (ChannelConnection && !acq::IsValid(static_cast<float>(ChannelRate))) return;
  int direction = 0;
  if (ChannelConnection) {
    // A client already nearer the target than the pacer is led on at once; otherwise the step
    // waits for BreathsPerStep. With a target of 6, a pacer at 10 and a client at 9, the step
    // comes at this breath.
    if ((TargetRate > ChannelRate && ChannelRate > CurrentRate) ||
        (ChannelRate > TargetRate && CurrentRate > ChannelRate) || BreathCount >= BreathsPerStep) {
      // In the channel case 2 only means that a step is due; the way to go follows from comparing
      // ChannelRate with TargetRate below.
      direction = 2;
      BreathCount = 0;
    }
  } else if (BreathCount >= BreathsPerStep) {
    BreathCount = 0;
    direction = TargetRate > CurrentRate ? 1 : TargetRate < CurrentRate ? -1 : 0;
  }
  if (direction == 0) return;
  const double old = CurrentRate;
  // A pacer without a channel steps from its own rate, one with a channel from the client's, and
  // neither passes the target. With a target of 6 and a step of 1, a client at 12 is led at 11,
  // and one at 6.5 at 6 rather than 5.5.
  if (!ChannelConnection) {
    CurrentRate += direction * StepRate;
    if ((direction == 1 && CurrentRate > TargetRate) || (direction == -1 && CurrentRate < TargetRate))
      CurrentRate = TargetRate;
  } else if (ChannelRate > TargetRate) {
    CurrentRate = TargetRate > ChannelRate - StepRate ? TargetRate : ChannelRate - StepRate;
  } else if (ChannelRate < TargetRate) {
    CurrentRate = ChannelRate + StepRate > TargetRate ? TargetRate : ChannelRate + StepRate;
  }
  if (CurrentRate == old) return;
  // The period comes first because all that follows is derived from it. The breaths per step
  // change too, as the step lasts a fixed time: 2 minutes are 24 breaths at 12 a minute but 12 at
  // 6.
  CyclePeriod = 60 / CurrentRate;
  ScaleDurations();
  ComputeMilliseconds();
  BuildBreathCurve();
  ComputeBreathsPerStep();
}

// With an inhale of 4000 ms, a hold of 1000 and a period of 10000, the phase is 50 at 0 ms, 75 at
// 2500 and 100 at 5000. It then drops to near 0 and climbs again, reaching 25 at 7500.
double CPacerInstrument::FeedbackPhase() const {
  const double inhale = InMs + HoldInMs;
  if (CycleElapsed <= inhale) return CycleElapsed * 50.0 / inhale + 50;
  return (CycleElapsed - inhale) * 50.0 / (PeriodMs - inhale);
}

void CPacerInstrument::OnPacerTimer(UINT_PTR id) {
  if (id != TimerId || !HasRate()) return;
  // Unsigned subtraction gives the right elapsed time even when the millisecond clock wraps around
  // to 0.
  CycleElapsed = ::timeGetTime() - CycleStartTime;
  if (CycleElapsed >= static_cast<std::uint32_t>(PeriodMs)) {
    // One period a tick: a late tick catches up over the next ones.
    CycleElapsed -= PeriodMs;
    // Moving the start by one period, not to the present time, keeps lateness from adding up: a
    // tick at 10030 ms of a 10000 ms breath continues at 30. This must precede
    // StepRateAtNewBreath, which may replace PeriodMs.
    CycleStartTime += PeriodMs;
    if (!StableBreathing) StepRateAtNewBreath();
  }
  CycleTime = CycleElapsed / 1000.0;
  // With 4 s in, 1 s hold, 4 s out and 1 s hold, the value is 25 at 1 s, 100 at 5 s, (10 - (7 +
  // 1)) * 100000 / 4000 = 50 at 7 s, and 0 from 9 s. The order of the branches also guards the
  // divisions: with InMs or OutMs at 0 the matching ramp is never reached.
  if (CycleElapsed < static_cast<std::uint32_t>(InMs))
    PacerValue = CycleTime * 100 / InDuration;
  else if (CycleElapsed <= static_cast<std::uint32_t>(InMs + HoldInMs))
    PacerValue = 100;
  else if (CycleElapsed >= static_cast<std::uint32_t>(InMs + HoldInMs + OutMs))
    PacerValue = 0;
  else
    PacerValue = (CyclePeriod - (CycleTime + HoldOutDuration)) * 100000 / OutMs;
  if (charts::Chart2D* chart = Chart()) pacer_curve::MoveMarker(*chart, CycleTime, PacerValue);
  const bool sounding = m_feedback.sides[0].kind != kNoFeedback || m_feedback.sides[1].kind != kNoFeedback;
  if (TheProgramFeedback().soundOn && sounding) UpdateFeedback(FeedbackPhase());
}

bool CPacerInstrument::GetDataInput(int index, InputDescriptor& input) {
  if (!ChannelConnection || index != 0) return false;
  input.channel = ChannelNumber;
  input.callback = &CPacerInstrument::OnBreathingRateData;
  // The callback is static and gets the pacer back from this context, so the object must outlive
  // its use as an input.
  input.context = reinterpret_cast<intptr_t>(this);
  return true;
}

void CPacerInstrument::OnBreathingRateData(float* samples, ConsumerBlockInfo* info, int count, intptr_t context) {
  auto* self = reinterpret_cast<CPacerInstrument*>(context);
  // Blocks are dropped while the display is stopped, but a paused pacer still takes them because
  // m_running stays set.
  if (self->m_running) self->TakeChannelBlock(samples, info, count);
}

void CPacerInstrument::TakeChannelBlock(float* samples, ConsumerBlockInfo* info, int count) {
  // After a break in the channel's data the client's last rate is no longer
  // known: it must not fill the new run's gaps.
  if (info && BlockPrecedesData(*info)) m_heldSample = acq::kNoData;
  // Gaps are filled in place with the last valid sample, so 12, gap, 13 becomes 12, 12, 13. The
  // held value carries over to the next block.
  for (int i = 0; i < count; ++i) {
    if (acq::IsValid(samples[i])) {
      m_heldSample = samples[i];
      HaveChannelData = true;
    } else {
      samples[i] = m_heldSample;
    }
  }
  if (!HaveChannelData || count <= 0) return;
  if (m_dampingPeriod[0] > 0) SmoothBlock(samples, info ? info->effectiveRate : 1, count, 1);
  // Cleared only after the smoothing, so the flag raised by a pause or a refresh is still set
  // during that call.
  m_restart = false;
  ChannelRate = samples[count - 1];
  // The channel sets CurrentRate directly only while there is none; later changes go through
  // StepRateAtNewBreath. The range also keeps out the no-data value, which would otherwise be
  // taken as a rate.
  if (HasRate() || !(ChannelRate > 0.1 && ChannelRate < 1000)) return;
  CurrentRate = ChannelRate;
  if (RateLabel.m_hWnd) RateLabel.SetText(RateText(1126, CurrentRate), false);
}

void CPacerInstrument::LayoutPacer() {
  CRect client, label;
  GetClientRect(&client);
  RateLabel.GetWindowRect(&label);
  // Both labels use the rate label's height. At a height of 20 the chart starts at 0 with the
  // values hidden, at 20 for a stable pacer and at 40 when the target is shown as well.
  const int h = label.Height();
  int y = 0;
  if (ShowRateValues) {
    RateLabel.MoveWindow(0, 0, client.Width(), h, TRUE);
    y = h;
    if (!StableBreathing) {
      TargetLabel.MoveWindow(0, h, client.Width(), h, TRUE);
      y += h;
    }
  }
  if (m_chart.m_hWnd) pacer_curve::FitChart(m_chart, Chart(), y, client.Width(), client.Height());
  UpdateRateLabels();
}

void CPacerInstrument::UpdateRateLabels() {
  if (!ShowRateValues) {
    RateLabel.ShowWindow(SW_HIDE);
    TargetLabel.ShowWindow(SW_HIDE);
    return;
  }
  const COLORREF contrast = ContrastColor(m_backgroundColor);
  RateLabel.ShowWindow(SW_SHOW);
  RateLabel.SetBkColor(m_backgroundColor);
  RateLabel.SetTextColor(contrast);
  RateLabel.SetText(HasRate() ? RateText(1126, CurrentRate) : CString(), false);
  if (StableBreathing) {
    TargetLabel.ShowWindow(SW_HIDE);
    return;
  }
  TargetLabel.ShowWindow(SW_SHOW);
  TargetLabel.SetBkColor(m_backgroundColor);
  TargetLabel.SetTextColor(contrast);
  TargetLabel.SetText(RateText(1125, TargetRate), false);
}

// Writes the durations as they stand in the members, so they must be at the target rate when this
// is called, not scaled to a current rate.
void CPacerInstrument::WriteRow(CRecPacer& row) const {
  row.ChannelNumber = static_cast<short>(ChannelNumber);
  row.ChannelDescription = ChannelDescription;
  row.BackgroundColor = static_cast<int>(m_backgroundColor);
  row.LineColor = static_cast<int>(LineColor);
  row.SymbolColor = static_cast<int>(SymbolColor);
  row.LineWidth = LineWidth;
  row.StartRate = StartRate;
  row.TargetRate = TargetRate;
  row.StepRate = StepRate;
  row.StepDuration = StepDuration;
  row.ChannelConnection = ChannelConnection;
  row.StableBreathing = StableBreathing;
  row.HoldInDuration = HoldInDuration;
  row.HoldOutDuration = HoldOutDuration;
  row.InDuration = InDuration;
  row.AudioFeedback = m_audioFeedback;
  row.TimePeriod = m_dampingOn[0] && m_dampingPeriod[0] > 0 ? static_cast<float>(m_dampingPeriod[0]) : 0.0f;
  row.SymbolSize = SymbolSize;
  row.ShowRateValues = ShowRateValues;
  row.Name = m_name;
}

void CPacerInstrument::SaveSoundSwitches() {
  CRecPacer row(&m_screen->ScreenDatabase());
  if (OpenOwnRowForWriting(row, *this) != kLoaded) return;
  // Without sound feedback there is nothing to mute, so the switch is dropped before both columns
  // are written.
  if (!m_audioFeedback) m_muted = 0;
  row.Edit();
  row.AudioFeedback = m_audioFeedback;
  row.MuteSound = m_muted != 0;
  row.Update();
  row.Close();
}

void CPacerInstrument::EditPacerSettings() {
  CPacerSettings dialog(this);
  {
    CRecPacer row(&m_screen->ScreenDatabase());
    if (OpenOwnRow(row, *this, true) != kLoaded) return;
    dialog.InDuration = row.InDuration;
    dialog.HoldInDuration = row.HoldInDuration;
    dialog.HoldOutDuration = row.HoldOutDuration;
    row.Close();
  }
  if (dialog.DoModal() != IDOK) return;
  CyclePeriod = 60 / (TargetRate > 0 ? TargetRate : kDefaultRate);
  CurrentRate = StableBreathing ? TargetRate : StartRate;
  LayoutPacer();
  CRecPacer row(&m_screen->ScreenDatabase());
  if (OpenOwnRowForWriting(row, *this) != kLoaded) return;
  row.Edit();
  row.LineWidth = LineWidth;
  row.StableBreathing = StableBreathing;
  row.StartRate = StartRate;
  row.TargetRate = TargetRate;
  row.StepRate = StepRate;
  row.StepDuration = StepDuration;
  row.SymbolSize = SymbolSize;
  row.ShowRateValues = ShowRateValues;
  row.HoldInDuration = HoldInDuration;
  row.HoldOutDuration = HoldOutDuration;
  row.InDuration = InDuration;
  row.TimePeriod = m_dampingOn[0] && m_dampingPeriod[0] > 0 ? static_cast<float>(m_dampingPeriod[0]) : 0.0f;
  row.Update();
  row.Close();
  // Must follow the writing of the row: it scales the durations to the current rate and may
  // replace a rate of 0, and the row should hold the settings as entered.
  ApplyPacerSettings();
}

HMENU CPacerInstrument::BuildContextMenu(CMenu& loaded) {
  const ReviewState& state = TheReviewState();
  const bool review = InReviewSession();
  // A paused session does not count as running unless it is frozen. Sound can therefore be edited
  // during a pause, while the settings entry stays grey as long as the session runs, paused or
  // not.
  const bool running = !review && state.running && (!state.paused || state.frozen);
  if (!loaded.CreatePopupMenu()) return nullptr;
  loaded.AppendMenu(MF_STRING, kShowConnections, LoadLangString(1053));
  loaded.AppendMenu(MF_STRING | Greyed(!m_editableVirtualChannel || running), kEditVirtualSettings,
                    LoadLangString(1054));
  loaded.AppendMenu(MF_STRING | Greyed(state.splitterPresent || review || state.running), kSettings,
                    LoadLangString(1127));
  loaded.AppendMenu(MF_STRING | Greyed(review || running), kEditSound, LoadLangString(1282));
  loaded.AppendMenu(MF_SEPARATOR, 0, u"");
  loaded.AppendMenu(MF_STRING, kHide, LoadLangString(2307));
  if (!review)
    loaded.AppendMenu(MF_STRING | Greyed(!m_audioFeedback) | (m_muted ? MF_CHECKED : 0), kMuteSound,
                      LoadLangString(2212));
  return loaded.m_hMenu;
}

bool CPacerInstrument::OnCommand(int command) {
  switch (command) {
    case kShowConnections:
    case 6004: {
      CString text;
      if (!ChannelConnection)
        text = LoadLangString(1067);
      else if (ChannelNumber != 0)
        text = LoadLangString(1055) + FormatChannelLabel(ChannelNumber) + ChannelDescription;
      else
        text = LoadLangString(1160);
      ShowConnectedChannels(text + u"\n", 0);
      return true;
    }
    case kEditVirtualSettings:
      m_screen->EditVirtChannelSettings(-1);
      return true;
    case kHide:
      HideFromScreen();
      return true;
    case kSettings:
      EditPacerSettings();
      return true;
    case kMuteSound:
      m_muted = m_muted ? 0 : 1;
      SaveSoundSwitches();
      return true;
    case kEditSound:
    case 6006:
      // Inhaling and holding count as above the fixed threshold.
      if (EditSoundFeedback(1, 0)) SaveSoundSwitches();
      return true;
    // Reported as handled without doing anything, which keeps them from the base class.
    case 6000:
    case 6001:
    case 6002:
    case 6003:
    case 6007:
    case 6020:
      return true;
    default:
      return false;
  }
}

LRESULT CPacerInstrument::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CONTEXTMENU:
      OpenContextMenu(*this, m_chart, lParam);
      return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
      if (const auto brush = CTextControl::AnswerCtlColor({&RateLabel, &TargetLabel}, wParam, lParam)) return *brush;
      break;
    case WM_TIMER:
      // Ticks that arrive while there is no rate, or under another id, go on to the base class.
      if (wParam == TimerId && HasRate()) {
        OnPacerTimer(wParam);
        return 0;
      }
      break;
    case WM_SIZE: {
      const LRESULT result = CInstrument::WindowProc(message, wParam, lParam);
      // The labels and chart are attached only once OnInitDialog has finished, so earlier size
      // messages must not lay them out.
      if (m_initialised) LayoutPacer();
      return result;
    }
    case WM_COMMAND:
      if (HIWORD(wParam) == 0 && OnCommand(LOWORD(wParam))) return 0;
      break;
    default:
      break;
  }
  return CInstrument::WindowProc(message, wParam, lParam);
}
