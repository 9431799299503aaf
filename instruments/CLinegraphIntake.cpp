// The line graph's sample intake: data inputs, gap filling, array items,
// damping, decimation into the chart series, colour change, the time axis
// that scrolls or pages with the session, and the automatic scaling.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "acquisition/AcquisitionConstants.h"
#include "instruments/CLinegraphInstrument.h"
#include "instruments/CScreen.h"
#include "instruments/Hundredths.h"
#include "instruments/InstrumentNumbers.h"
#include "instruments/ReviewState.h"
#include "instruments/ValueBlocks.h"

namespace {

// Live blocks before this are the start-up's and say nothing of the range.
constexpr double kFirstRangeBlock = 0.0625;

// Appends points to a series whose allocation grows by doubling; the drawn
// run ends at the last point appended.
class SeriesAppender {
 public:
  SeriesAppender(charts::ChartData& data, int series) : data_(data), series_(series), count_(data.LastPoint(series)) {}
  void Add(double x, double y) {
    if (count_ + 1 > data_.Points(series_)) {
      data_.SetPoints(series_, std::max(64, data_.Points(series_) * 2));
      data_.SetLastPoint(series_, count_);
    }
    ++count_;
    data_.SetX(series_, count_, x);
    data_.SetY(series_, count_, y);
  }
  ~SeriesAppender() { data_.SetLastPoint(series_, count_); }
  int Series() const { return series_; }

 private:
  charts::ChartData& data_;
  int series_;
  int count_;
};

}  // namespace

// ---- Data inputs ----

bool CLinegraphInstrument::GetDataInput(int index, InputDescriptor& input) {
  input.context = reinterpret_cast<intptr_t>(this);
  input.channel = 0;
  input.callback = nullptr;
  if (IsSingle() && m_inhibitByChannel) {
    if (index == 0) {
      input.channel = m_inhibitId;
      input.callback = &CLinegraphInstrument::OnInhibitBlock;
      return true;
    }
    --index;
  }
  if (index == 0) {
    input.callback = &CLinegraphInstrument::OnWindowSync;
    return true;
  }
  const int inputs = IsSingle() ? 1 : kInputs;
  if (index <= inputs) {
    static constexpr InputCallback kCallbacks[kInputs] = {
        &OnInputBlock<0>, &OnInputBlock<1>, &OnInputBlock<2>, &OnInputBlock<3>,
        &OnInputBlock<4>, &OnInputBlock<5>, &OnInputBlock<6>, &OnInputBlock<7>,
    };
    input.channel = m_inputs[index - 1].channel;
    if (input.channel != 0) input.callback = kCallbacks[index - 1];
    return true;
  }
  if (index == inputs + 1) {
    input.callback = &CLinegraphInstrument::OnScroll;
    return true;
  }
  if (index == inputs + 2 && LinksGuideToParent()) {
    input.callback = &CLinegraphInstrument::OnGuideClock;
    return true;
  }
  return false;
}

bool CLinegraphInstrument::LinksGuideToParent() const {
  if (IsSingle()) return false;
  return std::any_of(std::begin(m_guides), std::end(m_guides),
                     [](const Guide& guide) { return guide.type != 0 && guide.parentId > 0; });
}

bool CLinegraphInstrument::IsLiveDrawing() const { return InReviewSession() || (m_running && !m_paused); }

void CLinegraphInstrument::OnChannelBlock(int input, float* samples, ConsumerBlockInfo* info, int count,
                                          intptr_t context) {
  auto* self = reinterpret_cast<CLinegraphInstrument*>(context);
  if (input == 0 || self->IsLiveDrawing()) self->ProcessInputBlock(input, samples, count, *info);
}

void CLinegraphInstrument::OnWindowSync(float*, ConsumerBlockInfo*, int, intptr_t context) {
  auto* self = reinterpret_cast<CLinegraphInstrument*>(context);
  if (!InReviewSession()) return;
  // Each review delivery redraws the displayed window from its start.
  self->BeginUpdate();
  self->m_windowStart = self->m_screen->m_reviewWindowStart;
  self->RefreshFromSettings();
}

void CLinegraphInstrument::OnScroll(float*, ConsumerBlockInfo* info, int, intptr_t context) {
  auto* self = reinterpret_cast<CLinegraphInstrument*>(context);
  if (!self->IsLiveDrawing()) return;
  if (InReviewSession()) {
    self->EndUpdate();
    return;
  }
  self->ScrollTo(info->time + info->period);
}

void CLinegraphInstrument::OnInhibitBlock(float* samples, ConsumerBlockInfo* info, int count, intptr_t context) {
  auto* self = reinterpret_cast<CLinegraphInstrument*>(context);
  if (!InReviewSession() && self->m_running) self->TrackInhibitState(samples, count, *info);
}

void CLinegraphInstrument::OnGuideClock(float*, ConsumerBlockInfo*, int, intptr_t context) {
  auto* self = reinterpret_cast<CLinegraphInstrument*>(context);
  if (self->m_running) self->UpdateLinkedGuideLines();
}

// ---- Blocks ----

void CLinegraphInstrument::ProcessInputBlock(int p, const float* samples, int n, const BlockHeader& header) {
  GraphInput& input = m_inputs[p];
  const int group = GroupOfInput(p);
  const ArrayGroup& array = m_arrayGroups[group - 1];
  const bool review = InReviewSession();
  if (review && p == 0 && m_firstBlock[0] && !IsSingle()) ApplyGuideLines();
  float last = acq::kNoData;
  if (array.isArray) {
    if (header.time == m_screen->GetCurrentSessionTime()) return;
    const double period = m_screen->GetSamplePeriod();
    int count = 0;
    BlockHeader found;
    float first = acq::kNoData;
    const float* block = m_screen->GetChannelBlock(input.channel, std::floor(header.time / period) * period, period,
                                                   count, found, input.arrayItem, first);
    if (block && count > 0 && acq::IsValid(block[0])) last = block[0];
  } else {
    last = static_cast<float>(m_screen->GetChannelValue(input.channel, header.time));
  }
  // A block that follows a restart of the data forgets the old level.
  if (!review && BlockPrecedesData(header)) last = acq::kNoData;
  input.lastValue = last;
  m_lastBlockTime = header.time;

  const int items = array.isArray ? array.itemCount : 1;
  const int m = n / items;
  // The block's values are kept between blocks: a review seek hands over a
  // whole window at once, and a fresh buffer each time costs more than the
  // gap filling itself. The damping and the feedback run on through a gap
  // at the last valid level; the drawn values keep the gap, so that the
  // trace never shows a level the encoder did not send.
  std::vector<float>& values = m_blockValues;
  std::vector<float>& drawn = m_drawnValues;
  if (values.size() < static_cast<size_t>(std::max(m, 0))) {
    values.resize(static_cast<size_t>(m));
    drawn.resize(static_cast<size_t>(m));
  }
  float fill = last;
  for (int i = 0; i < m; ++i) {
    const float value = samples[i * items + (array.isArray ? input.arrayItem : 0)];
    const bool valid = acq::IsValid(value);
    if (valid) {
      fill = value;
      input.hasData = true;
    }
    values[i] = fill;
    drawn[i] = valid ? value : acq::kNoData;
  }
  if (!input.hasData || m == 0) return;
  input.lastValue = fill;
  if (!review && m_dampingOn[group - 1] && m_dampingPeriod[group - 1] > 0) {
    if (!IsSingle() && acq::IsValid(input.lastDamped)) {
      m_smoothState = input.lastDamped;
      m_smoothStarted = true;
      m_restart = false;
    }
    SmoothBlock(values.data(), header.effectiveRate, m, group);
    if (!IsSingle()) input.lastDamped = values[m - 1];
  }
  for (int i = 0; i < m; ++i)
    if (acq::IsValid(drawn[i])) drawn[i] = values[i];
  auto rescaleEarly = [&] {
    if (!m_autoScaling) return;
    ExpandRangeToBlock(group, drawn.data(), m, header);
    if (TheReviewState().timeWindow >= 10.0 && header.time > m_windowStart + 5.0 && !input.earlyRescaled) {
      input.earlyRescaled = true;
      AutoScale();
    }
  };
  if (p > 0) {
    rescaleEarly();
    AppendBlockToSeries(p, drawn.data(), m, header);
    return;
  }
  if (m_thresholdDisabled) {
    RedrawValue();
    return;
  }
  if (!IsLiveDrawing()) {
    if (IsSingle() && m_paused) ProcessFeedbackBlock(values.data(), m, header);
    return;
  }
  rescaleEarly();
  if (!review && IsSingle()) ProcessFeedbackBlock(values.data(), m, header);
  AppendBlockToSeries(0, drawn.data(), m, header);
  if (m_thresholdEnabled) ForwardOutputBlock(values.data(), header, m);
}

int CLinegraphInstrument::WorkOutDecimation(const BlockHeader& header) const {
  if (header.period <= 0.0) return 1;
  return std::max(1, DecimationStep(WindowLength(), header.period, header.effectiveRate));
}

void CLinegraphInstrument::AppendBlockToSeries(int p, const float* values, int count, const BlockHeader& header) {
  charts::Chart2D* chart = Chart();
  if (!chart || count <= 0) return;
  const int group = GroupOfInput(p);
  const int series = p % 4 + 1;
  charts::ChartData& data = chart->Data(group);
  const double hole = data.HoleValue();
  const int step = WorkOutDecimation(header);
  m_decimation = step;
  // The single line graph's trace is split between its own colour and the
  // condition colour at the switch points of the colour-change list.
  const bool split = p == 0 && IsSingle() && m_colorChange != 0;
  const ThresholdCrossing* switches = m_colorChange == 2 ? m_crossings : m_colorChanges.data();
  const int switchCount = split ? (m_colorChange == 2 ? m_crossingCount : m_colorChangeCount) : 0;
  bool state = split && (m_colorChange == 2 ? m_blockStartState : m_colorStateAtStart) != 0;
  int nextSwitch = 0;
  // Without switch points the whole block goes to one trace.
  const bool toCondition = split && switchCount == 0 && state;
  data.SetBatched(true);
  {
    SeriesAppender main(data, toCondition ? kConditionTrace : series);
    std::optional<SeriesAppender> other;
    if (split && switchCount > 0) other.emplace(data, kConditionTrace);
    auto add = [&](double x, double y) {
      if (!other) {
        main.Add(x, y);
        return;
      }
      main.Add(x, state ? hole : y);
      other->Add(x, state ? y : hole);
    };
    const bool nothingDrawn = data.LastPoint(main.Series()) == 0 && (!other || data.LastPoint(kConditionTrace) == 0);
    if (StartsAfterLeftEdge(header, nothingDrawn) && acq::IsValid(values[0])) add(m_windowStart, values[0]);
    // A review block that runs on past the window is drawn only as far as
    // one step beyond its right edge.
    const double drawnEnd = WindowEnd() + step * header.period;
    // A missing sample adds no point: the line goes straight on to the next
    // sample the encoder sent.
    for (int r = 0; r < count; r += step) {
      const double t = header.time + r * header.period;
      if (InReviewSession() && t > drawnEnd) break;
      const int end = std::min(count, r + step);
      const bool valid = acq::IsValid(values[r]);
      if (other) {
        // Crossings within one step cancel out in pairs; an odd run
        // switches at its last one.
        const ThresholdCrossing* crossing = nullptr;
        while (nextSwitch < switchCount && switches[nextSwitch].sampleIndex <= r) {
          crossing = crossing ? nullptr : &switches[nextSwitch];
          ++nextSwitch;
        }
        if (crossing) {
          // The switch point, where the line meets the threshold, belongs to
          // both traces, so each line is whole and takes its colour from the
          // crossing on rather than from the next sample.
          if (acq::IsValid(static_cast<float>(crossing->threshold))) {
            main.Add(crossing->time, crossing->threshold);
            other->Add(crossing->time, crossing->threshold);
          }
          state = !state;
        }
      }
      if (!valid) continue;
      if (m_inputs[p].highFrequency && step > 1) {
        // The step's extremes among the samples it has.
        float low = values[r], high = values[r];
        for (int i = r; i < end; ++i) {
          if (!acq::IsValid(values[i])) continue;
          low = std::min(low, values[i]);
          high = std::max(high, values[i]);
        }
        if (low != high) add(t, low);
        add(t, high);
        continue;
      }
      add(t, values[r]);
    }
  }
  data.SetBatched(false);
  if (m_firstBlock[group - 1]) m_firstBlock[group - 1] = false;
}

bool CLinegraphInstrument::StartsAfterLeftEdge(const BlockHeader& header, bool nothingDrawn) const {
  if (!nothingDrawn || header.period <= 0.0 || header.time <= m_windowStart) return false;
  // In review the window's first block starts at the first sample after the
  // window's start, once the recording has data there.
  if (InReviewSession()) return m_windowStart >= header.startSpan;
  // Live the first block of a start starts one sample in.
  return std::fabs(header.time - (m_windowStart + header.period)) < header.period / 1000.0;
}

void CLinegraphInstrument::ProcessFeedbackBlock(const float* values, int count, const BlockHeader& header) {
  if (HasThreshold()) {
    NoteThresholdChange();
    FindThresholdCrossings(values, count, header);
    m_outputActive = m_crossingTest && m_crossingTest(this, values[count - 1]);
  }
  float fed = values[count - 1];
  if (m_colorChange == 1) {
    BuildInhibitColorSegments(values, count, header);
    // Without a threshold the sound follows the trace as drawn: the sample
    // where the block's last decimation step begins.
    if (!HasThreshold()) {
      const int step = WorkOutDecimation(header);
      fed = values[(count - 1) / step * step];
    }
  }
  const auto& sides = m_feedback.sides;
  // An inhibited graph goes through the feedback too: that is where a
  // sound that was playing when the inhibition began is paused. A graph
  // without a threshold still sounds: its feedback follows the value.
  if (TheProgramFeedback().soundOn && (sides[0].kind != kNoFeedback || sides[1].kind != kNoFeedback))
    UpdateFeedback(fed);
}

void CLinegraphInstrument::BuildInhibitColorSegments(const float* values, int count, const BlockHeader& header) {
  const ThresholdCrossing* changes = nullptr;
  int changeCount = 0;
  std::uint8_t startState = 0;
  int currentState = 0;
  if (m_inhibitByChannel) {
    changes = m_inhibitChanges.data();
    changeCount = m_inhibitChangeCount;
    startState = m_inhibitStartState;
    currentState = m_inhibitState;
  } else if (m_inhibitor) {
    changes = m_inhibitor->m_crossings;
    changeCount = m_inhibitor->m_crossingCount;
    startState = m_inhibitor->m_blockStartState;
    currentState = m_inhibitor->m_lastState;
  }
  m_colorStateAtStart = startState;
  m_colorChangeCount = 0;
  const int step = WorkOutDecimation(header);
  if (changes && changeCount > 0 && header.period > 0.0) {
    bool state = startState != 0;
    if (changes[0].sampleIndex == 0) state = !state;
    const int r0 = static_cast<int>((changes[0].time - header.time) / header.period);
    int next = 0;
    int passedSinceRecord = 0;
    for (int r = (std::max(r0, 0) + step - 1) / step * step; r < count && next < changeCount; r += step) {
      const double t = r * header.period + header.time;
      if (changes[next].time > t) continue;
      int passed = 0;
      while (next < changeCount && changes[next].time <= t) {
        ++next;
        ++passed;
      }
      passedSinceRecord += passed;
      if (passedSinceRecord % 2 == 1 && m_colorChangeCount < kMaxChanges) {
        ThresholdCrossing& entry = m_colorChanges[m_colorChangeCount++];
        // The trace switches colour at its own sample there.
        entry = ThresholdCrossing{r, t, values[r]};
        passedSinceRecord = 0;
        if (m_colorChangeCount == 1) m_colorStateAtStart = r == 0 ? state : !state;
      }
      if (passed % 2 == 1) state = !state;
    }
  }
  if (m_colorChangeCount == 0) m_colorStateAtStart = currentState == 1;
}

void CLinegraphInstrument::TrackInhibitState(const float* samples, int count, const BlockHeader& header) {
  for (int i = count - 1; i >= 0; --i)
    if (acq::IsValid(samples[i])) {
      m_inhibited = samples[i] > kInhibitLevel;
      break;
    }
  if (m_colorChange != 1 || count <= 0) return;
  const int step = WorkOutDecimation(header);
  m_inhibitChangeCount = 0;
  // A missing sample counts as inhibiting.
  auto stateOf = [](float value) { return value > kInhibitLevel ? 1 : 0; };
  m_inhibitStartState = static_cast<std::uint8_t>(stateOf(samples[0]));
  int previous = m_inhibitState;
  for (int r = 0; r < count; r += step) {
    const int state = stateOf(samples[r]);
    if (state != previous && previous != 2 && m_inhibitChangeCount < kMaxChanges)
      m_inhibitChanges[m_inhibitChangeCount++] = ThresholdCrossing{r, r * header.period + header.time, 0.0};
    previous = state;
  }
  m_inhibitState = previous;
}

// ---- Time axis ----

double CLinegraphInstrument::WindowLength() const { return m_zoomed ? m_zoomLength : TheReviewState().timeWindow; }

void CLinegraphInstrument::UpdateTimeAxis() {
  if (charts::Chart2D* chart = Chart()) {
    charts::ChartAxis& x = chart->EditAxis(charts::AxisId::X);
    x.minimum = m_windowStart;
    x.maximum = WindowEnd();
    x.paper = TheReviewState().displayMode == 0;
  }
  if (!m_autoScaling) return;
  if (TheReviewState().displayMode == 1) {
    AutoScale();
    return;
  }
  if (WindowEnd() >= m_nextRescale + TheReviewState().timeWindow) {
    m_nextRescale = WindowEnd();
    AutoScale();
  }
}

void CLinegraphInstrument::MoveTimeWindow(double start) {
  m_windowStart = start;
  if (charts::Chart2D* chart = Chart()) {
    charts::ChartAxis& x = chart->EditAxis(charts::AxisId::X);
    x.minimum = m_windowStart;
    x.maximum = WindowEnd();
    x.paper = TheReviewState().displayMode == 0;
  }
}

void CLinegraphInstrument::ScrollTo(double t) {
  const double length = WindowLength();
  const double before = m_windowStart;
  if (TheReviewState().displayMode == 0) {
    // Moving paper: the newest sample stays at the right edge.
    if (t > WindowEnd()) m_windowStart = t - length;
  } else {
    while (t >= WindowEnd() && length > 0) m_windowStart += length;
  }
  if (m_windowStart == before) return;
  UpdateTimeAxis();
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  // Points left of the window are dropped from every trace, all but the
  // last of them: the segment from it into the window carries the line to
  // the window's left edge.
  auto drop = [&](int group, int series) {
    charts::ChartData& data = chart->Data(group);
    const int last = data.LastPoint(series);
    int first = 1;
    while (first < last && data.X(series, first + 1) < m_windowStart) ++first;
    if (first == 1) return;
    const int kept = last - first + 1;
    if (kept > 0) data.MoveToFront(series, first, kept);
    data.SetLastPoint(series, kept);
  };
  chart->SetBatched(true);
  if (IsSingle()) {
    drop(1, kTrace);
    drop(1, kConditionTrace);
  } else {
    for (int p = 0; p < kInputs; ++p)
      if (m_inputs[p].channel != 0) drop(GroupOfInput(p), p % 4 + 1);
  }
  if (IsSingle() && m_cycleTemplate) LayTemplateCycles();
  chart->SetBatched(false);
}

void CLinegraphInstrument::StartDisplay() {
  if (IsSingle() && !m_running && !m_inhibitByChannel && !m_inhibitor && m_inhibitId > 0)
    m_inhibitor = m_screen->FindInstrument(-1, m_inhibitId, true);
  m_running = true;
}

void CLinegraphInstrument::ResetSeries() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  chart->SetBatched(true);
  const int groups = IsSingle() ? 1 : 2;
  for (int group = 1; group <= groups; ++group)
    for (int series = 1; series <= 4; ++series) {
      if (IsSingle() && series > kConditionTrace) break;
      ClearSeries(group, series);
    }
  // Each axis's first trace starts again from one allocated point, none of
  // it drawn: the hole value the allocation fills it with.
  for (int group = 1; group <= groups; ++group) {
    chart->Data(group).SetPoints(kTrace, 1);
    chart->Data(group).SetLastPoint(kTrace, 0);
  }
  chart->SetBatched(false);
}

void CLinegraphInstrument::RefreshFromSettings() {
  if (IsSingle() && !m_inhibitByChannel && !m_inhibitor && m_inhibitId > 0)
    m_inhibitor = m_screen->FindInstrument(-1, m_inhibitId, true);
  // A mark's tip would name a line that the refresh may move away.
  if (InReviewSession()) HideMarkerTip();
  // A live refresh starts the graph afresh, so its feedback sound ends.
  if (!InReviewSession() && TheProgramFeedback().system && (m_feedback.started || m_outputActive)) StopFeedback();
  // A live graph starts its window afresh: the marks and bands of the one
  // before lie behind it.
  if (InLiveSession()) {
    EndMarkerEdit();
    ClearSegmentSelection();
  }
  ResetSeries();
  m_outputActive = false;
  m_inhibitState = 2;
  m_lastState = 2;
  m_firstBlock[0] = m_firstBlock[1] = true;
  if (!InReviewSession()) m_windowStart = m_screen->GetCurrentSessionTime();
  UpdateTimeAxis();
  // A live start from time 0 lays a relative template afresh, wherever a
  // reset at a later time had laid it.
  if (InLiveSession() && m_windowStart == 0.0) RelayRelativeTemplate();
  for (GraphInput& input : m_inputs) input.lastValue = input.lastDamped = acq::kNoData;
  m_restart = true;
}

void CLinegraphInstrument::RelayRelativeTemplate() {
  if (!IsSingle() || !m_template || !(m_relativity || m_amplitudeRelative)) return;
  ClearTemplate();
  LayTemplateOverWindow(true);
}

void CLinegraphInstrument::ResetDisplay() {
  if (!InReviewSession()) {
    RefreshFromSettings();
    if (m_windowStart != 0.0) RelayRelativeTemplate();
  }
  m_outputActive = false;
  for (GraphInput& input : m_inputs) input.lastValue = acq::kNoData;
}

void CLinegraphInstrument::OnTimeWindowChanged() {
  m_windowStart = m_screen->GetCurrentSessionTime();
  if (InReviewSession()) return;
  BeginUpdate();
  RefreshFromSettings();
  EndUpdate();
  if (IsSingle() && m_cycleTemplate) LayTemplateCycles();
}

void CLinegraphInstrument::ResetTimeAxis() {
  m_zoomed = false;
  m_zoomLength = 0.0;
  ApplyY1Range();
  ApplyY2Range();
  OnTimeWindowChanged();
}

// ---- Scaling ----

void CLinegraphInstrument::RestartObservedRange(int axis) {
  m_observedMin[axis] = m_observedMax[axis] = m_lastAxisValue[axis];
}

bool CLinegraphInstrument::FitToValue(int axis, float, double& minimum, double& maximum) const {
  double low = m_observedMin[axis], high = m_observedMax[axis];
  double margin = low == high ? high / 5.0 : (high - low) / 5.0;
  margin = std::max(margin, 0.1);
  low = Trunc2(low);
  high = Trunc2(high);
  margin = std::max(Trunc2(margin), 0.01);
  minimum = low - margin;
  maximum = high + margin;
  if (minimum > maximum) std::swap(minimum, maximum);
  if (!m_twoPolarity[axis]) {
    if (minimum < 0.0) minimum = 0.0;
    if (maximum <= 0.0) maximum = 1.0;
  }
  return true;
}

void CLinegraphInstrument::StepConstantRange(float value) {
  if (!acq::IsValid(value) || m_rangeStep <= 0.0) return;
  if (value <= m_y1Max && value >= m_y1Min) return;
  const double step = m_rangeStep;
  const int k = value > m_y1Max ? static_cast<int>((value - m_y1Max) / step + 1)
                                : -static_cast<int>((m_y1Min - value) / step + 1);
  double minimum = k * step + m_y1Min;
  if (minimum >= value - step / 10) minimum -= step / 10;
  if (minimum < 0.0 && !m_twoPolarity[0]) minimum = 0.0;
  m_y1Min = minimum;
  m_y1Max = minimum + m_range;
  ApplyY1Range();
}

// The fit of the axis's observed range; the range then becomes the fit,
// both ends. With `widenOnly` a fit within the range leaves it, so that a
// block's step never closes in on a quiet stretch; the refit of a page or
// window closes in too, since it sees all the data since the last refit.
bool CLinegraphInstrument::RefitAxis(int axis, bool widenOnly) {
  double& minimum = axis == 0 ? m_y1Min : m_y2Min;
  double& maximum = axis == 0 ? m_y1Max : m_y2Max;
  double low = 0, high = 0;
  FitToValue(axis, 0, low, high);
  if (low == minimum && high == maximum) return false;
  if (widenOnly && low >= minimum && high <= maximum) return false;
  minimum = low;
  maximum = high;
  return true;
}

void CLinegraphInstrument::AutoScale() {
  const bool mayApply = InReviewSession() || m_lastBlockTime >= 1.0;
  if (IsSingle() && m_constantRange) {
    const float value = m_inputs[0].lastValue;
    if (!acq::IsValid(value)) return;
    StepConstantRange(value);
  } else {
    if (RefitAxis(0, false) && mayApply) ApplyY1Range();
    RestartObservedRange(0);
    if (HasY2() && !IsSingle()) {
      if (RefitAxis(1, false) && mayApply) ApplyY2Range();
      RestartObservedRange(1);
    }
  }
  NormalizeRanges();
  if (TheReviewState().currentInstrument == this) SyncScaleInfo();
}

void CLinegraphInstrument::ExpandRangeToBlock(int group, const float* values, int count, const BlockHeader& header) {
  if (!InReviewSession() && header.time < kFirstRangeBlock) return;
  // In review the scale fits what one window shows.
  if (InReviewSession() && header.effectiveRate > 0)
    count = std::min(count, static_cast<int>(header.effectiveRate * WindowLength()));
  const int axis = group - 1;
  // A block without a valid sample says nothing of the range.
  int last = count - 1;
  while (last >= 0 && !acq::IsValid(values[last])) --last;
  if (last < 0) return;
  if (m_firstBlock[axis]) m_observedMin[axis] = m_observedMax[axis] = values[last];
  m_lastAxisValue[axis] = values[last];
  if (IsSingle() && m_constantRange) {
    StepConstantRange(values[last]);
    return;
  }
  // The axes' limits are kept to hundredths, as the scale shows them.
  m_y1Min = Trunc2(m_y1Min);
  m_y1Max = Trunc2(m_y1Max);
  m_y2Min = Trunc2(m_y2Min);
  m_y2Max = Trunc2(m_y2Max);
  for (int i = 0; i <= last; ++i) {
    if (!acq::IsValid(values[i])) continue;
    m_observedMin[axis] = std::min<double>(m_observedMin[axis], values[i]);
    m_observedMax[axis] = std::max<double>(m_observedMax[axis], values[i]);
  }
  if (!InReviewSession() && m_lastBlockTime < 1.0) return;
  if (!RefitAxis(axis, !BlockRefitMayNarrow())) return;
  if (axis == 0) ApplyY1Range();
  else ApplyY2Range();
  NormalizeRanges();
  if (TheReviewState().currentInstrument == this) SyncScaleInfo();
}

void CLinegraphInstrument::ScaleToGuideLines() {
  bool changed = false;
  auto lower = [&](double& limit, double to) {
    if (limit != to) changed = true;
    limit = to;
  };
  const double values[4] = {m_guides[0].value, m_guides[1].value, m_guides[2].value, m_guides[3].value};
  if (m_equalScales && HasY2()) {
    for (double v : values) {
      if (v <= m_y1Min || v <= m_y2Min) {
        double to = v - m_offset[0];
        if (to < 0 && (!m_twoPolarity[0] || !m_twoPolarity[1])) to = 0;
        lower(m_y1Min, to);
        lower(m_y2Min, to);
      }
      if (v >= m_y1Max || v >= m_y2Max) {
        lower(m_y1Max, v + m_offset[0]);
        lower(m_y2Max, v + m_offset[0]);
      }
    }
  } else {
    auto fit = [&](int axis, double& minimum, double& maximum) {
      for (int t = 0; t < 2; ++t) {
        const double v = values[axis * 2 + t];
        if (v <= minimum) {
          double to = v - m_offset[axis];
          if (to < 0 && !m_twoPolarity[axis]) to = 0;
          lower(minimum, to);
        }
        if (v >= maximum) lower(maximum, v + m_offset[axis]);
      }
    };
    fit(0, m_y1Min, m_y1Max);
    if (HasY2()) fit(1, m_y2Min, m_y2Max);
  }
  if (!changed) return;
  NormalizeRanges();
  ApplyY1Range();
  if (HasY2()) ApplyY2Range();
  if (TheReviewState().currentInstrument == this) SyncScaleInfo();
}

void CLinegraphInstrument::ToggleDisplayOption() {
  m_autoScaling = !m_autoScaling;
  if (m_autoScaling) {
    if (!IsSingle()) m_scalesToGuides = false;
    RestartObservedRange(0);
    RestartObservedRange(1);
  }
  if (TheReviewState().currentInstrument == this) SyncScaleInfo();
  MarkModified();
}
