/*
 * Plays one tone on the left and one on the right, the right one higher by the beat frequency, and
 * shows the progress in two text lines and a chart. Without a channel the beat follows the timed
 * programme in Phases; with one it climbs or falls toward TargetFreq and is pulled away by the
 * channel's value. StartDisplay sets the timers for the mode, and OnPacerTimer hands each tick to
 * the method that works out the beat and sets the oscillator's rate. StopPacing ends timers and
 * sound channels but keeps the oscillators until the destructor. PhaseCount and TotalDuration are
 * derived from Phases, so ApplyPhases must follow a change to it.
 */
#include "instruments/CBBPacerInstrument.h"

#include <algorithm>

#include "acquisition/AcquisitionConstants.h"
#include "datafiles/Formatting.h"
#include "db/ScreenRecords.h"
#include "instruments/AudioFeedback.h"
#include "instruments/BBPacerLimits.h"
#include "instruments/CScreen.h"
#include "instruments/InstrumentRows.h"
#include "instruments/PacerCurve.h"
#include "instruments/ReviewState.h"
#include "mfc/CDataExchange.h"
#include "sound/Fmod.h"
#include "win32/Time.h"

namespace {

// The chart's series: the track, the phase boundaries and the guide dot,
// all on the line y = 50.
enum Series : int { kTrack = 1, kBoundaries = 2, kGuide = 3 };

}  // namespace

CBBPacerInstrument::CBBPacerInstrument(CScreen* host)
    : CInstrument(kTemplateId, host), FrequencyText(false, false), PhaseText(false, false) {
  static const bool registered =
      (pacer_curve::RegisterTemplate(kTemplateId, kPhaseTextId, kFrequencyTextId, kChartId), true);
  (void)registered;
  m_sizeClass = 1;
  m_backgroundColor = RGB(255, 255, 255);
  m_threshold1Source = &m_fixedThreshold;
}

// The channels are stopped before the oscillators they play are released.
CBBPacerInstrument::~CBBPacerInstrument() {
  for (FMOD::Channel* channel : {BaseChannel, BeatChannel})
    if (channel) channel->stop();
  for (FMOD::DSP* oscillator : {BaseOscillator, BeatOscillator})
    if (oscillator) oscillator->release();
}

void CBBPacerInstrument::DoDataExchange(CDataExchange* pDX) {
  CInstrument::DoDataExchange(pDX);
  DDX_Control(pDX, kPhaseTextId, PhaseText);
  DDX_Control(pDX, kFrequencyTextId, FrequencyText);
}

BOOL CBBPacerInstrument::OnInitDialog() {
  CInstrument::OnInitDialog();
  m_chart.SubclassDlgItem(kChartId, this);
  // A control made from the template keeps its clicks to itself; the
  // chart is to tell the instrument about them.
  m_chart.ModifyStyleEx(WS_EX_NOPARENTNOTIFY, 0);
  if (!InReviewSession()) m_chart.keyTarget = this;
  if (charts::Chart2D* chart = Chart()) {
    charts::ChartData& data = chart->Data(1);
    // Each series needs its own x values here, since the track, the boundaries and the guide have
    // points at different places.
    data.SetLayout(charts::DataLayout::XPerSeries);
    data.SetSeriesCount(3);
    chart->EditAxis(charts::AxisId::Y).minimum = -20;
    chart->EditAxis(charts::AxisId::Y).maximum = 110;
    // The track runs from 0 to 100, so these limits leave space for the symbols at both ends.
    chart->EditAxis(charts::AxisId::X).minimum = -7;
    chart->EditAxis(charts::AxisId::X).maximum = 110;
  }
  PhaseText.SetTransparent(false);
  FrequencyText.SetTransparent(false);
  // Set last, because WM_SIZE lays out the controls as soon as this is true.
  m_initialised = true;
  return TRUE;
}

int CBBPacerInstrument::LoadFromDatabase(int controlId) {
  CRecBBPacer row(&m_screen->ScreenDatabase());
  const int found = OpenInstrumentRow(row, controlId);
  if (found != kLoaded) return found;
  ChannelNumber = row.ChannelNumber;
  ChannelDescription = row.ChannelDescription;
  ChannelConnection = row.ChannelConnection != 0;
  // The channel is checked before a window exists, so a missing one leaves nothing to take down.
  if (ChannelConnection &&
      m_screen->CheckInstrumentChannel(ChannelNumber, 0, ChannelDescription) == CScreen::kChannelMissing) {
    ChannelNumber = 0;
    return kLoadMissingRow;
  }
  // In check mode the answer is known once row and channel are found; no window is made and the
  // display settings are not read.
  if (m_screen->m_checkMode) return kLoaded;
  // The window must exist before ApplyPhases and RecalcLayout, which work on the chart and texts
  // that OnInitDialog attaches.
  if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
  m_backgroundColor = static_cast<COLORREF>(row.BackgroundColor);
  LineColor = static_cast<COLORREF>(row.LineColor);
  SymbolColor = static_cast<COLORREF>(row.SymbolColor);
  LineWidth = row.LineWidth;
  SymbolSize = row.SymbolSize;
  ShowRateValues = row.ShowRateValues != 0;
  LowerVolume = row.LowerVolume != 0;
  BaseFrequency = row.BaseFrequency;
  LowerVolumeDuration = row.LowerVolumeDuration;
  SyncPeriod = row.SyncPeriod;
  TargetFreq = row.TargetFreq;
  SpeedOfChange = row.SpeedOfChange;
  m_muted = row.MuteSound ? 1 : 0;
  // Copied out before the row is closed, and parsed afterwards.
  const CString phases = row.AllPhasesData;
  row.Close();
  Phases = bbeat::ReadPhases(phases);
  // Goes before RecalcLayout, whose texts show phase 0 and need PhaseCount.
  ApplyPhases();
  RecalcLayout();
  return kLoaded;
}

// Brings the values derived from Phases up to date and redraws. An empty programme gives a count
// of 0 and a beat of 0.
void CBBPacerInstrument::ApplyPhases() {
  PhaseCount = static_cast<std::int32_t>(Phases.size());
  TotalDuration = bbeat::TotalDuration(Phases);
  CurrentBeat = Phases.empty() ? 0.0 : Phases.front().StartBeat;
  BuildChart();
}

void CBBPacerInstrument::BuildChart() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  charts::ChartData& data = chart->Data(1);
  data.SetBatched(true);
  if (ChannelConnection) {
    for (int series : {kTrack, kBoundaries, kGuide}) data.SetPoints(series, 0);
  } else {
    // Turns seconds into percent of the programme. Phases of 60, 120 and 60 s total 240 s, which
    // puts the boundaries at 25 and 75. A total of 0 gives a scale of 0 instead of a division by
    // zero.
    const double scale = TotalDuration != 0 ? 100.0 / TotalDuration : 0.0;
    data.SetPoints(kTrack, 3);
    data.SetPoints(kBoundaries, PhaseCount);
    data.SetPoints(kGuide, 2);
    // Only the points given values are drawn; the rest stay holes.
    for (int series : {kTrack, kBoundaries, kGuide})
      for (int point = 1; point <= data.Points(series); ++point) {
        // Holes clear what an earlier drawing left in the points, such as boundaries of a
        // programme edited since.
        data.SetX(series, point, data.HoleValue());
        data.SetY(series, point, data.HoleValue());
      }
    data.SetX(kTrack, 1, 0);
    data.SetY(kTrack, 1, bbeat::kLineY);
    data.SetX(kTrack, 2, 100);
    data.SetY(kTrack, 2, bbeat::kLineY);
    // Only the guide's first point gets a value; it is the one MoveGuide shifts.
    data.SetX(kGuide, 1, 0);
    data.SetY(kGuide, 1, bbeat::kLineY);
    std::int32_t cumulative = 0;
    // Stops one short of PhaseCount, because the end of the last phase is the end of the track and
    // not a boundary; that last point stays a hole.
    for (int i = 0; i + 1 < PhaseCount; ++i) {
      cumulative += Phases[static_cast<size_t>(i)].Duration;
      data.SetX(kBoundaries, i + 1, cumulative * scale);
      data.SetY(kBoundaries, i + 1, bbeat::kLineY);
    }
    charts::SeriesStyle& track = chart->EditStyle(1, kTrack);
    track.color = LineColor;
    track.lineWidth = LineWidth;
    track.symbol = charts::SymbolShape::None;
    charts::SeriesStyle& marks = chart->EditStyle(1, kBoundaries);
    marks.symbolColor = bbeat::kBoundaryColor;
    marks.symbolSize = bbeat::kBoundarySize;
    marks.symbol = charts::SymbolShape::VerticalLine;
    marks.color = LineColor;
    marks.lineWidth = LineWidth;
    charts::SeriesStyle& guide = chart->EditStyle(1, kGuide);
    guide.symbolColor = SymbolColor;
    guide.symbolSize = SymbolSize;
    guide.symbol = charts::SymbolShape::Dot;
  }
  chart->SetBackground(m_backgroundColor);
  chart->EditArea().plotBackground = m_backgroundColor;
  data.SetBatched(false);
}

// percent is a place on the x axis, where 0 is the start of the programme and 100 its end.
void CBBPacerInstrument::MoveGuide(double percent) {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  charts::ChartData& data = chart->Data(1);
  data.SetBatched(true);
  data.SetX(kGuide, 1, percent);
  data.SetY(kGuide, 1, bbeat::kLineY);
  data.SetBatched(false);
}

void CBBPacerInstrument::RecalcLayout() {
  if (!m_hWnd) return;
  CRect client, line;
  GetClientRect(&client);
  PhaseText.GetWindowRect(&line);
  // Only the height is used, so it does not matter that the rectangle is in screen coordinates.
  const int h = line.Height();
  int top = 0;
  // The two lines stand above the chart, which starts below them at twice the line height. When
  // they are hidden, top stays 0 and the chart gets the whole window.
  if (ChannelConnection || ShowRateValues) {
    PhaseText.MoveWindow(0, 0, client.Width(), h, TRUE);
    FrequencyText.MoveWindow(0, h, client.Width(), h, TRUE);
    top = 2 * h;
  }
  if (m_chart.m_hWnd) pacer_curve::FitChart(m_chart, Chart(), top, client.Width(), client.Height());
  UpdateTexts();
}

// The format must take a string, a number and a string, in that order: label, beat and unit.
void CBBPacerInstrument::ShowFrequency(const char16_t* format, double beat) {
  CString text;
  text.Format(format, LoadLangString(6114).GetString(), beat, LoadLangString(1287).GetString());
  if (FrequencyText.m_hWnd) FrequencyText.SetText(text, false);
}

void CBBPacerInstrument::ShowPhase(int index) {
  // GetPhaseAt answers -1 outside the programme; the line then keeps its last text. A valid index
  // is shown counted from 1, so index 0 of three phases reads 1/3.
  if (index < 0 || index >= PhaseCount) return;
  const TBBeatInfo& phase = Phases[static_cast<size_t>(index)];
  const CString hz = LoadLangString(1287);
  CString text;
  text.Format(u"%s %d/%d: %.1f%s --> %.1f%s", LoadLangString(6115).GetString(), index + 1, PhaseCount,
              phase.StartBeat, hz.GetString(), phase.EndBeat, hz.GetString());
  if (PhaseText.m_hWnd) PhaseText.SetText(text, false);
}

// Puts the lines back to their idle content: the target in channel mode, otherwise the first
// phase, and a frequency of 0. StopPacing uses it to clear the last values.
void CBBPacerInstrument::UpdateTexts() {
  if (!PhaseText.m_hWnd) return;
  const bool shown = ChannelConnection || ShowRateValues;
  for (CTextControl* line : {&PhaseText, &FrequencyText}) {
    line->ShowWindow(shown ? SW_SHOW : SW_HIDE);
    if (!shown) continue;
    line->SetBkColor(m_backgroundColor);
    line->SetTextColor(ContrastColor(m_backgroundColor));
  }
  if (!shown) return;
  if (ChannelConnection) {
    CString target;
    target.Format(u"%s: %.1f %s", LoadLangString(6110).GetString(), TargetFreq, LoadLangString(1287).GetString());
    PhaseText.SetText(target, false);
  } else {
    ShowPhase(0);
  }
  ShowFrequency(u"%s %.1f%s", 0.0);
}

UINT_PTR CBBPacerInstrument::StartTimer(UINT_PTR id, UINT period) {
  // Without a window the id is returned as if the timer had started, so the member is set although
  // no tick will come.
  return m_hWnd ? SetTimer(id, period, nullptr) : id;
}

void CBBPacerInstrument::KillPacerTimer(UINT_PTR& timer) {
  if (timer != 0 && m_hWnd) KillTimer(timer);
  // Zeroing the member also disarms a WM_TIMER still in the queue, which WindowProc then no longer
  // matches.
  timer = 0;
}

// A muted pacer is only marked as running; its timers start when ToggleMute calls this again. In
// phase mode each start begins at the first phase with no paused time.
void CBBPacerInstrument::StartDisplay() {
  if (!m_muted) {
    if (ChannelConnection) {
      RampTimer = StartTimer(kRampTimer, 1000);
      // SyncPeriod is in seconds, the timer's period in milliseconds.
      SyncTimer = StartTimer(kSyncTimer, static_cast<UINT>(SyncPeriod) * 1000);
    } else {
      PausedTotal = PauseStart = Elapsed = 0;
      // No phase has index -1, so the first tick inside a phase counts as a change and writes the
      // phase line.
      CurrentPhase = -1;
      CurrentBeat = Phases.empty() ? 0.0 : Phases.front().StartBeat;
      PacingTimer = StartTimer(kPacingTimer, kPacingPeriod);
      StartTime = ::timeGetTime();
    }
  }
  m_running = true;
}

// Ends timers and sound and puts guide and texts back to the start, but leaves m_running alone.
// OnPacingTick relies on this at the end of the programme, after which the pacer still counts as
// running and can be restarted.
void CBBPacerInstrument::StopPacing() {
  KillPacerTimer(PacingTimer);
  KillPacerTimer(RampTimer);
  KillPacerTimer(SyncTimer);
  // The oscillators stay for the next start; the channels end here.
  for (FMOD::Channel** channel : {&BaseChannel, &BeatChannel}) {
    if (*channel) (*channel)->stop();
    *channel = nullptr;
  }
  CurrentBeat = 0;
  PausedTotal = PauseStart = 0;
  RefreshFromSettings();
  UpdateTexts();
}

void CBBPacerInstrument::StopDisplay() {
  if (!m_running) return;
  StopPacing();
  m_running = false;
  m_aboveSequenceFinished = true;
}

// The timers go on ticking during a pause; OnPacerTimer drops their ticks while m_paused is set.
void CBBPacerInstrument::PauseDisplay() {
  if (!m_running || m_paused) return;
  PauseStart = ::timeGetTime();
  m_paused = true;
}

void CBBPacerInstrument::ResumeDisplay() {
  if (!m_paused) return;
  // Pauses add up, so that OnPacingTick can take them off the elapsed time. With a start at 1000,
  // a pause at 5000 and a resume at 8000, the total is 3000, and a tick at 9000 finds 5000 ms
  // elapsed.
  PausedTotal += ::timeGetTime() - PauseStart;
  m_paused = false;
}

// Stopping first matters: it removes the old timers and channels before StartDisplay sets the
// start time anew.
void CBBPacerInstrument::ResetDisplay() {
  if (!m_running || TheReviewState().paused) return;
  StopDisplay();
  StartDisplay();
}

void CBBPacerInstrument::RefreshFromSettings() {
  if (PhaseMode()) MoveGuide(0);
  // Stays set until TakeChannelBlock has a valid value to work with.
  m_restart = true;
}

// The answer does not depend on the settings: no inputs and a scale from 0 to 100 with a threshold
// at 50.
ScaleInfo CBBPacerInstrument::GetScaleInfo(ScaleInfo& info) {
  info.inputs = 0;
  info.minimum[0] = 0.0f;
  info.maximum[0] = 100.0f;
  info.thresholdPresent[0][0] = true;
  info.thresholds[0][0] = 50.0f;
  info.instrumentWords[0] = 0;
  info.scaleLocked = false;
  return info;
}

// Takes milliseconds and gives the phase index, or -1 past the end. A boundary belongs to the
// phase that starts there: with phases of 60 and 120 s, 59999 gives 0, 60000 gives 1 and 180000
// gives -1. A phase of 0 s is never returned.
int CBBPacerInstrument::GetPhaseAt(std::uint32_t elapsed) const {
  if (elapsed > static_cast<std::uint32_t>(TotalDuration) * 1000) return -1;
  std::uint32_t end = 0;
  for (int i = 0; i < PhaseCount; ++i) {
    end += static_cast<std::uint32_t>(Phases[static_cast<size_t>(i)].Duration) * 1000;
    if (elapsed < end) return i;
  }
  return -1;
}

// Moves in a straight line from StartBeat to EndBeat over the phase. If the second phase lasts 60
// s from 10 to 4 and the first took 60 s, then 90000 ms is halfway and gives 10 - 6 * 30000 /
// 60000 = 7. The index must belong to the elapsed time, as GetPhaseAt finds it.
double CBBPacerInstrument::GetBeatAt(std::uint32_t elapsed, int index) const {
  if (index < 0 || index >= PhaseCount) return 0.0;
  const TBBeatInfo& phase = Phases[static_cast<size_t>(index)];
  if (phase.StartBeat == phase.EndBeat) return phase.StartBeat;
  double before = 0;
  for (int i = 0; i < index; ++i) before += Phases[static_cast<size_t>(i)].Duration;
  return phase.StartBeat - (phase.StartBeat - phase.EndBeat) * (elapsed - before * 1000) / (phase.Duration * 1000.0);
}

// Needs the sound system to be there, which StartOscillators checks before calling. Returns null
// when the oscillator cannot be created, and the next tick with sound on tries again.
FMOD::DSP* CBBPacerInstrument::MakeOscillator(double rate) {
  FMOD::DSP* oscillator = nullptr;
  TheProgramFeedback().system->createDSPByType(FMOD_DSP_TYPE_OSCILLATOR, &oscillator);
  if (!oscillator) return nullptr;
  oscillator->setParameter(FMOD_DSP_OSCILLATOR_RATE, static_cast<float>(rate));
  oscillator->setParameter(FMOD_DSP_OSCILLATOR_TYPE, 0.0f);
  return oscillator;
}

// Called on ticks with sound on, and creates only what is still missing. After a stop the
// oscillators are kept and just the channels are made anew.
void CBBPacerInstrument::StartOscillators() {
  if (BaseChannel && BeatChannel) return;
  // Without the session's sound system the pacer paces silently.
  FMOD::System* system = TheProgramFeedback().system;
  if (!system) return;
  if (!BaseOscillator) BaseOscillator = MakeOscillator(BaseFrequency);
  if (!BeatOscillator) {
    const double beat = ChannelConnection ? std::clamp(ChannelValue, 0.0, kMaxBeat)
                                          : (Phases.empty() ? 0.0 : Phases.front().StartBeat);
    BeatOscillator = MakeOscillator(BaseFrequency + beat);
  }
  if (BaseOscillator && !BaseChannel) {
    // The tones start paused so that each is set to its side before it is heard: the base tone
    // left, the beat tone right.
    system->playDSP(FMOD_CHANNEL_FREE, BaseOscillator, true, &BaseChannel);
    if (BaseChannel) BaseChannel->setPan(-1.0f);
  }
  if (BeatOscillator && !BeatChannel) {
    system->playDSP(FMOD_CHANNEL_FREE, BeatOscillator, true, &BeatChannel);
    if (BeatChannel) BeatChannel->setPan(1.0f);
  }
  // Both must exist before either is let go, because one tone alone makes no beat.
  if (BaseChannel && BeatChannel && TheProgramFeedback().soundOn) {
    BeatChannel->setPaused(false);
    BaseChannel->setPaused(false);
  }
}

// The rate is the full frequency, base plus beat, or 0 without an oscillator; callers subtract
// BaseFrequency to get the beat.
float CBBPacerInstrument::BeatRate() const {
  float rate = 0.0f;
  if (BeatOscillator) BeatOscillator->getParameter(FMOD_DSP_OSCILLATOR_RATE, &rate, nullptr, 0);
  return rate;
}

void CBBPacerInstrument::SetBeatRate(float rate) {
  if (BeatOscillator) BeatOscillator->setParameter(FMOD_DSP_OSCILLATOR_RATE, rate);
}

// Gives both tones the same volume, with percent held to 0 to 100, and answers false as long as
// either channel is missing.
bool CBBPacerInstrument::SetBeatVolume(int percent) {
  if (!BaseChannel || !BeatChannel) return false;
  const float volume = static_cast<float>(std::clamp(percent, 0, 100)) / 100.0f;
  BaseChannel->setVolume(volume);
  return BeatChannel->setVolume(volume) == FMOD_OK;
}

void CBBPacerInstrument::OnPacerTimer(UINT_PTR id) {
  // The channel value is only ever a valid sample (see TakeChannelBlock),
  // so no tick has to wait for a missing one.
  if (m_paused) return;
  switch (id) {
    case kRampTimer:
      OnRampTick();
      break;
    case kSyncTimer:
      OnSyncTick();
      break;
    case kPacingTimer:
      OnPacingTick();
      break;
    default:
      break;
  }
}

void CBBPacerInstrument::OnRampTick() {
  // Nothing sounds until the channel has delivered a valid value, since the oscillator starts from
  // that value.
  if (!HaveChannelValue) return;
  if (TheProgramFeedback().soundOn) StartOscillators();
  if (!BeatOscillator) return;
  // Single precision, as the oscillator keeps its rate: one step a second
  // toward base plus target, landing on it within one step.
  const float step = 1.0f / static_cast<float>(SpeedOfChange * 60);
  // The step is 1 / (SpeedOfChange * 60) Hz a second: a SpeedOfChange of 2 takes 120 ticks, or two
  // minutes, for 1 Hz.
  const auto base = static_cast<float>(BaseFrequency);
  const float goal = base + static_cast<float>(TargetFreq);
  float rate = BeatRate();
  // A step down may overshoot the goal, and the next line then lifts the rate back onto it. With a
  // goal of 210 and a step of 0.0167, 210.01 falls to about 209.993 and is set to 210. The cap
  // keeps the beat within kMaxBeat.
  if (rate > goal) rate = std::min(rate - step, base + static_cast<float>(kMaxBeat));
  if (rate < goal) rate = std::max(std::min(rate + step, goal), base);
  SetBeatRate(rate);
  ShowFrequency(u"%s %.2f%s", rate - base);
}

// Pulls the beat to the channel's value when that lies below both target and current beat, or
// above both. With a target of 10 and a beat of 8, a value of 6 sets the beat to 6 and the ramp
// climbs from there, while a value of 9 changes nothing. The new beat stays between 0 and
// kMaxBeat.
void CBBPacerInstrument::OnSyncTick() {
  if (!HaveChannelValue || !BeatOscillator) return;
  const double current = BeatRate() - BaseFrequency;
  double beat;
  if (ChannelValue < TargetFreq && ChannelValue < current)
    beat = std::max(ChannelValue, 0.0);
  else if (ChannelValue > TargetFreq && ChannelValue > current)
    beat = std::min(ChannelValue, kMaxBeat);
  else
    return;
  SetBeatRate(static_cast<float>(BaseFrequency + beat));
  ShowFrequency(u"%s %.2f%s", beat);
}

void CBBPacerInstrument::OnPacingTick() {
  Elapsed = ::timeGetTime() - StartTime - PausedTotal;
  // A total of 0 or less becomes 0, so such a programme ends on its first tick and the division by
  // TotalDuration below is not reached.
  const std::uint32_t total = static_cast<std::uint32_t>(std::max(TotalDuration, 0)) * 1000;
  if (Elapsed >= total) {
    StopPacing();
    return;
  }
  const int phase = GetPhaseAt(Elapsed);
  const bool changed = phase != CurrentPhase;
  CurrentPhase = phase;
  CurrentBeat = GetBeatAt(Elapsed, phase);
  if (TheProgramFeedback().soundOn) {
    // Comes before SetBeatRate, which does nothing without an oscillator. A new one starts with
    // the first phase's beat and is put right by the next line.
    StartOscillators();
    SetBeatRate(static_cast<float>(BaseFrequency + CurrentBeat));
    // Over the last LowerVolumeDuration seconds the volume falls in step with the time left. For
    // 30 s the divisor is 300, so 30000 ms left gives 100 percent, 15000 gives 50 and 3000 gives
    // 10.
    const std::uint32_t remaining = total - Elapsed;
    if (LowerVolume && LowerVolumeDuration > 0 && remaining <= static_cast<std::uint32_t>(LowerVolumeDuration) * 1000)
      SetBeatVolume(static_cast<int>(remaining / (static_cast<std::uint32_t>(LowerVolumeDuration) * 10)));
  }
  MoveGuide(Elapsed / 1000.0 * 100.0 / TotalDuration);
  // The phase line is written only when the phase changes, the frequency line on each tick.
  if (changed) ShowPhase(phase);
  ShowFrequency(u"%s %.1f%s", CurrentBeat);
}

// Only a pacer in channel mode has an input, and just the one at index 0. The context carries this
// object to the static callback, so the instrument must outlive the use of the descriptor.
bool CBBPacerInstrument::GetDataInput(int index, InputDescriptor& input) {
  if (!ChannelConnection || index != 0) return false;
  input.channel = ChannelNumber;
  input.callback = &CBBPacerInstrument::OnChannelData;
  input.context = reinterpret_cast<intptr_t>(this);
  return true;
}

void CBBPacerInstrument::OnChannelData(float* samples, ConsumerBlockInfo* info, int count, intptr_t context) {
  auto* self = reinterpret_cast<CBBPacerInstrument*>(context);
  // Blocks that arrive while the pacer is not running are dropped.
  if (self->m_running) self->TakeChannelBlock(samples, info, count);
}

void CBBPacerInstrument::TakeChannelBlock(const float* samples, const ConsumerBlockInfo*, int count) {
  // Only valid samples count: after a gap the pacer keeps the last valid
  // value rather than taking the no-data value for a beat.
  for (int i = 0; i < count; ++i) {
    // The last valid sample of the block wins: 5, invalid, 7, invalid leaves 7. A block without
    // one leaves the value from before.
    if (!acq::IsValid(samples[i])) continue;
    m_currentValue = samples[i];
    HaveChannelValue = true;
  }
  if (!HaveChannelValue) return;
  m_restart = false;
  ChannelValue = m_currentValue;
}
