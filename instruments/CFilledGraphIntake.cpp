// The filled graph's sample intake: data inputs, gap filling, array items,
// damping, decimation into the two filled series with the threshold's exact
// crossing points, and the time window that scrolls or pages with the
// session.
#include <algorithm>
#include <cmath>

#include "acquisition/AcquisitionConstants.h"
#include "instruments/AudioFeedback.h"
#include "instruments/CFilledGraphInstrument.h"
#include "instruments/CScreen.h"
#include "instruments/InstrumentNumbers.h"
#include "instruments/ReviewState.h"
#include "instruments/ValueBlocks.h"

namespace {

// A window of up to this many samples is drawn sample by sample.
constexpr int kPointsPerWindow = 640;
// Floor for a fresh series: AppendBlock adds a tenth, giving room for 1408 points, so a short
// window does not reallocate after a few blocks.
constexpr int kMinimumAllocation = 1280;

}  // namespace

// ---- Data inputs ----

bool CFilledGraphInstrument::GetDataInput(int index, InputDescriptor& input) {
  // The static callbacks cast this context back to the instrument, so the object must stay alive
  // while its inputs are connected. Index 3 exists only while inhibiting by channel; false means
  // there is no such input.
  input.context = reinterpret_cast<intptr_t>(this);
  input.channel = 0;
  input.callback = nullptr;
  switch (index) {
    case 0:
      input.callback = &CFilledGraphInstrument::OnTimeBlock;
      return true;
    case 1:
      input.channel = m_channel;
      input.callback = &CFilledGraphInstrument::OnChannelBlock;
      return true;
    case 2:
      input.callback = &CFilledGraphInstrument::OnScrollInput;
      return true;
    case 3:
      if (!m_inhibitByChannel) return false;
      input.channel = m_inhibitId;
      input.callback = &CFilledGraphInstrument::OnInhibitBlock;
      return true;
    default:
      return false;
  }
}

// Review draws regardless of the running and paused flags; a live graph draws only while running
// and not paused.
bool CFilledGraphInstrument::IsDrawing() const { return InReviewSession() || (m_running && !m_paused); }

// Live time blocks are ignored, because there OnScrollInput moves the window.
void CFilledGraphInstrument::OnTimeBlock(float*, ConsumerBlockInfo*, int, intptr_t context) {
  auto* self = reinterpret_cast<CFilledGraphInstrument*>(context);
  if (InReviewSession()) self->ApplyReviewTime();
}

void CFilledGraphInstrument::OnChannelBlock(float* samples, ConsumerBlockInfo* info, int count, intptr_t context) {
  reinterpret_cast<CFilledGraphInstrument*>(context)->OnBlock(samples, count, *info);
}

void CFilledGraphInstrument::OnScrollInput(float*, ConsumerBlockInfo* info, int, intptr_t context) {
  reinterpret_cast<CFilledGraphInstrument*>(context)->OnScrollBlock(*info);
}

// Scans backwards so the newest valid sample decides. A block without a valid sample leaves the
// inhibit state as it was, and a sample equal to the level does not inhibit.
void CFilledGraphInstrument::OnInhibitBlock(float* samples, ConsumerBlockInfo*, int count, intptr_t context) {
  auto* self = reinterpret_cast<CFilledGraphInstrument*>(context);
  if (InReviewSession() || !self->m_running) return;
  for (int i = count - 1; i >= 0; --i)
    if (acq::IsValid(samples[i])) {
      self->m_inhibitState = samples[i] > kInhibitLevel;
      return;
    }
}

// ---- Blocks ----

void CFilledGraphInstrument::OnBlock(const float* samples, int count, const BlockHeader& header) {
  // First m_displayedValue is seeded, as the value that fills gaps ahead of the block's first
  // valid sample. Then the samples are copied to m_values, and damping, scaling, feedback and
  // drawing work on that copy.
  const bool review = InReviewSession();
  if (review) {
    if (m_arrayItemSelectable) {
      if (m_screen->m_reviewWindowStart == header.time) return;
      const double period = m_screen->GetSamplePeriod();
      int found = 0;
      BlockHeader foundHeader;
      float first = acq::kNoData;
      // The time is rounded down to a sample boundary before the lookup: with a period of 0.5,
      // time 2.7 becomes 2.5.
      const float* block = period > 0 ? m_screen->GetChannelBlock(m_channel, std::floor(header.time / period) * period,
                                                                  period, found, foundHeader, m_arrayItem, first)
                                      : nullptr;
      m_displayedValue = block ? block[0] : acq::kNoData;
    } else {
      m_displayedValue = static_cast<float>(m_screen->GetChannelValue(m_channel, header.time));
    }
  } else if (BlockPrecedesData(header)) {
    m_displayedValue = acq::kNoData;
  }
  const int items = m_arrayItemSelectable ? std::max(1, m_itemsPerSample) : 1;
  // Array samples arrive interleaved. With 12 floats, 4 items per sample and item 1 selected, n is
  // 3 and the values come from indexes 1, 5 and 9. An incomplete last sample is dropped.
  const int n = m_arrayItemSelectable ? count / items : count;
  if (n <= 0) return;
  m_values.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const float value = m_arrayItemSelectable ? samples[items * i + m_arrayItem] : samples[i];
    if (acq::IsValid(value)) {
      m_displayedValue = value;
      m_hasData = true;
      m_values[i] = value;
    } else {
      // A gap repeats the last valid value: after a 3, the samples gap, 5, gap, 7 become 3, 5, 5,
      // 7. Without an earlier value the entry stays invalid, so AppendBlock still tests validity.
      m_values[i] = m_displayedValue;
    }
  }
  // Until a first valid sample has arrived nothing is drawn or fed back; later a block made up of
  // gaps passes with the held value.
  if (!m_hasData) return;
  // Damping works in place after the gaps are filled, so feedback and curve see the same damped
  // values, while m_displayedValue keeps the undamped one.
  if (!review && m_dampingPeriod[0] > 0) SmoothBlock(m_values.data(), header.effectiveRate, n, 1);
  if (m_paused) {
    // A paused graph still updates its threshold decision; the sound is held back inside
    // ProcessBlockFeedback and no points are added.
    ProcessBlockFeedback(m_values.data(), n, header);
    return;
  }
  if (m_autoScaling) {
    AutoScaleBlock(m_values.data(), n, header);
    // One early rescale for long windows, so a poor starting scale need not last a whole page.
    // With a window of 20 starting at 0, it comes with the first block later than 5.
    if (TheReviewState().timeWindow >= 10.0 && header.time > m_currentTime + 5.0 && !m_autoscaledOnce) {
      m_autoscaledOnce = true;
      AutoScaleNow();
    }
  }
  // Must precede AppendBlock, which inserts the block's threshold crossings between the samples.
  if (!review) ProcessBlockFeedback(m_values.data(), n, header);
  AppendBlock(m_values.data(), n, header);
}

void CFilledGraphInstrument::ProcessBlockFeedback(const float* values, int count, const BlockHeader& header) {
  // The newest value alone decides output and sound, while the crossing search gets the whole
  // block. Count must be at least 1.
  const float v = values[count - 1];
  if (m_thresholdOn) {
    m_outputActive = IsOutputCondition(v);
    CheckThresholdMoved();
    FindThresholdCrossings(values, count, header);
  }
  const auto& sides = m_feedback.sides;
  if (!m_paused && !InReviewSession() && TheProgramFeedback().soundOn &&
      (sides[0].kind != kNoFeedback || sides[1].kind != kNoFeedback))
    UpdateFeedback(v);
}

int CFilledGraphInstrument::DecimationFor(const BlockHeader& header) const {
  if (header.period <= 0.0) return 1;
  // The result is never below 1: AppendBlock divides by it and advances its loop by it.
  return std::max(1, DecimationStep(TheReviewState().timeWindow, header.period, header.effectiveRate));
}

double CFilledGraphInstrument::LastPointX() const {
  const charts::Chart2D* chart = Chart();
  // Chart points count from 1, so a last point of 0 means an empty series.
  if (!chart || m_lastPoint <= 0) return 0.0;
  return chart->Data(1).X(kValueArea, m_lastPoint);
}

void CFilledGraphInstrument::AllocateSeries(int points, int lastDrawn) {
  charts::ChartData& data = Chart()->Data(1);
  for (int series : {int(kValueArea), int(kCutArea)}) {
    // The cut area has points only with a threshold on, so each write to it elsewhere is guarded
    // by the same flag.
    if (series == kCutArea && !m_thresholdOn) break;
    data.SetPoints(series, points);
    data.SetFirstPoint(series, 1);
    data.SetLastPoint(series, lastDrawn);
  }
}

void CFilledGraphInstrument::AppendBlock(const float* values, int count, const BlockHeader& header) {
  charts::Chart2D* chart = Chart();
  if (!chart || count <= 0 || header.period <= 0.0) return;
  charts::ChartData& data = chart->Data(1);
  // The block's points go in as one change: the chart repaints once, for
  // what the drawn runs gained.
  data.SetBatched(true);
  const bool review = InReviewSession();
  const double window = TheReviewState().timeWindow;
  m_lastValue = values[count - 1];

  const int step = DecimationFor(header);
  const int perWindow = static_cast<int>(window / header.period);
  if (m_allocatedPoints == 0) {
    // With 1000 samples per window and a step of 2, 500 points fit the limit and 1408 are
    // allocated. With a step of 1, 1000 exceed it, giving 4000 plus a tenth, 4400.
    const int points = perWindow / step <= kPointsPerWindow ? kMinimumAllocation : 4 * (perWindow / step);
    m_allocatedPoints = points + points / 10;
    m_restart = false;
    if (review) count = std::min(count, m_allocatedPoints * step);
    // A fresh series keeps a drawn run of one point until the block's own
    // points are shown.
    AllocateSeries(m_allocatedPoints, std::max(m_lastPoint, 1));
  }
  // A held level runs on to the window's left edge.
  if (m_lastPoint > 0 && data.X(kValueArea, m_lastPoint) < m_currentTime) {
    // Repeats the last point at the window's start. Without it the area would slope from the old
    // point straight to the new block's first value.
    const double y1 = data.Y(kValueArea, m_lastPoint);
    const double y2 = m_thresholdOn ? data.Y(kCutArea, m_lastPoint) : 0.0;
    ++m_lastPoint;
    data.SetX(kValueArea, m_lastPoint, m_currentTime);
    data.SetY(kValueArea, m_lastPoint, y1);
    if (m_thresholdOn) {
      data.SetX(kCutArea, m_lastPoint, m_currentTime);
      data.SetY(kCutArea, m_lastPoint, y2);
    }
  }
  // Each pass of the sample loop adds at most two points, a crossing and a sample, so room for
  // three per step is asked for. With 50 steps, last point 1300 and 1408 allocated, 1450 are
  // needed and the series grows to 1500.
  if (m_allocatedPoints < (count / step) * 3 + m_lastPoint) {
    chart->SetBatched(true);
    m_allocatedPoints = m_lastPoint + (count / step) * 4;
    AllocateSeries(m_allocatedPoints, m_lastPoint);
    chart->SetBatched(false);
  }
  // From here m_lastPoint is the first free slot and k counts the points written from it. Starting
  // at 10, five points fill 11 to 15, and adding k - 1 at the end gives 15; with k at 0 it returns
  // to 10.
  ++m_lastPoint;
  int k = 0;
  auto add = [&](int series, double x, double y) {
    data.SetX(series, m_lastPoint + k, x);
    data.SetY(series, m_lastPoint + k, y);
  };
  auto grow = [&] {
    // Points beyond the allocation would be lost: the series grows.
    if (m_lastPoint + k > m_allocatedPoints) {
      m_allocatedPoints = m_lastPoint + k + (count / step) * 4;
      for (int series : {int(kValueArea), int(kCutArea)})
        if (series == kValueArea || m_thresholdOn) data.SetPoints(series, m_allocatedPoints);
    }
  };
  if (m_template && m_cycleTemplate) LayTemplateOverWindow(false);
  double t = header.time;
  const double dt = step * header.period;
  const float first = values[0];
  if (review) {
    // When the block's span reaches back to the window's start, its first value is also put there,
    // so the area begins at the left edge.
    if (m_currentTime >= header.startSpan && acq::IsValid(first)) {
      add(kValueArea, m_currentTime, first);
      ++k;
    }
  } else if (m_lastPoint == 1 && !header.startMark && header.time == m_currentTime + header.period) {
    // The first live block starts one period after the window does; this extra point closes that
    // gap at the left edge.
    add(kValueArea, m_currentTime, first);
    if (m_thresholdOn) add(kCutArea, m_currentTime, std::min<double>(first, m_threshold1));
    ++k;
  }
  const double windowEnd = m_currentTime + window;
  int crossing = 0;
  for (int i = 0; i < count; i += step) {
    if (m_thresholdOn) {
      // A crossing goes in ahead of the first drawn sample at or past its index: with a step of 4
      // and a crossing at 6, it precedes sample 8. Both areas get a point exactly on the
      // threshold, so the colours part there and not at a decimated sample.
      if (crossing < m_crossingCount && i >= m_crossings[crossing].sampleIndex) {
        const ThresholdCrossing& entry = m_crossings[crossing++];
        grow();
        add(kValueArea, entry.time, entry.threshold);
        add(kCutArea, entry.time, entry.threshold);
        ++k;
      }
      // An invalid sample is drawn as 0 rather than skipped, which keeps both areas at the same
      // point index; m_currentValue keeps its last valid value.
      float v = values[i];
      if (!acq::IsValid(v))
        v = 0.0f;
      else
        m_currentValue = v;
      grow();
      add(kValueArea, t, v);
      // The cut area is capped at the threshold: at threshold 50, a value of 70 gives 70 and 50,
      // while 30 gives 30 in both.
      add(kCutArea, t, v <= m_threshold1 ? v : m_threshold1);
      ++k;
      t += dt;
      if (review && t > windowEnd) break;
    } else {
      if (acq::IsValid(values[i])) {
        m_currentValue = values[i];
        grow();
        add(kValueArea, t, values[i]);
        ++k;
      }
      // The first point past the window's end and one step is the last:
      // the line to it crosses the right edge.
      if (review && t > windowEnd + dt) break;
      // Time moves on past an invalid sample too, so later points keep their own times.
      t += dt;
    }
  }
  m_lastPoint += k - 1;
  m_pointsAdded = k;
  if (review && m_lastPoint == 0) data.SetPoints(kValueArea, 1);
  // The block's points are shown at once unless the block lies past the
  // moving window, which shows them when it moves.
  if (TheReviewState().displayMode == 1 || header.time < windowEnd) {
    data.SetLastPoint(kValueArea, m_lastPoint);
    if (m_thresholdOn) data.SetLastPoint(kCutArea, m_lastPoint);
  }
  data.SetBatched(false);
}

// ---- Time window ----

void CFilledGraphInstrument::ApplyReviewTime() {
  // Batching stays on when this returns; in review AdvanceTime ends it when the scroll input
  // comes, so emptying and refilling the series show as one repaint.
  if (charts::Chart2D* chart = Chart()) chart->SetBatched(true);
  m_currentTime = m_screen->m_reviewWindowStart;
  SetAxesRange();
  RefreshFromSettings();
}

void CFilledGraphInstrument::OnScrollBlock(const BlockHeader& header) {
  // A paused or stopped graph keeps the page it shows.
  if (!IsDrawing()) return;
  const double window = TheReviewState().timeWindow;
  // With nothing drawn there are no points to carry over, so the next page is simply opened;
  // AdvanceTime then steps further if the block lies beyond that page too.
  if (TheReviewState().displayMode == 1 && m_lastPoint == 0 && header.time >= m_currentTime + window)
    StartTracePage(m_currentTime + window);
  AdvanceTime(header.time + header.period);
}

void CFilledGraphInstrument::StartTracePage(double time) {
  m_currentTime = time;
  if (charts::Chart2D* chart = Chart()) {
    charts::ChartAxis& x = chart->EditAxis(charts::AxisId::X);
    x.minimum = time;
    x.maximum = time + TheReviewState().timeWindow;
    x.paper = TheReviewState().displayMode == 0;
  }
}

void CFilledGraphInstrument::AdvanceTime(double t) {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  if (InReviewSession()) {
    chart->SetBatched(false);
    return;
  }
  const double window = TheReviewState().timeWindow;
  const double before = m_currentTime;
  if (TheReviewState().displayMode == 0) {
    // The newest block's end becomes the right edge: with a window of 10, time 12.5 moves the
    // start to 2.5. Until the window is full the start stays put.
    if (t > m_currentTime + window) m_currentTime = t - window;
  } else if (window > 0) {
    // Pages turn by whole windows: from start 0 with a window of 10, time 23 leads to start 20.
    // The test for a positive window keeps the loop from running forever.
    const double x = LastPointX();
    while (x >= m_currentTime + window || t >= m_currentTime + window) m_currentTime += window;
  }
  if (m_currentTime == before) return;
  chart->SetBatched(true);
  ApplyXAxisRange();
  charts::ChartData& data = chart->Data(1);
  if (m_allocatedPoints > 0 && m_lastPoint > 0) {
    // Read after ApplyXAxisRange, since that may autoscale.
    const bool thresholdVisible = m_thresholdOn && m_scaleMin < m_threshold1 && m_threshold1 < m_scaleMax;
    if (TheReviewState().displayMode != 0) {
      // Trace: the last point at or before the page's start opens the page.
      int j = m_lastPoint, kept = 1;
      // For points at 8, 9, 11 and 12 and a page start of 10, j stops at the point at 9 and kept
      // is 3. Keeping that one point left of the edge lets the line enter the page from it.
      while (j > 1 && data.X(kValueArea, j) > m_currentTime) {
        --j;
        ++kept;
      }
      // Copying upwards is sound although the ranges overlap, because p never exceeds j and no
      // unread point is overwritten.
      for (int p = 1; p <= kept; ++p, ++j) {
        const double x = data.X(kValueArea, j);
        const double y = data.Y(kValueArea, j);
        data.SetX(kValueArea, p, x);
        if (thresholdVisible || !m_thresholdOn) {
          data.SetY(kValueArea, p, y);
          if (m_thresholdOn) {
            data.SetX(kCutArea, p, x);
            data.SetY(kCutArea, p, std::min(y, m_threshold1));
          }
        } else {
          // With the threshold off the scale one area is flattened to the bottom. On a scale of 0
          // to 100 a value of 60 gives areas 0 and 60 for threshold 120, but 60 and 0 for
          // threshold -5.
          data.SetY(kValueArea, p, y >= m_threshold1 ? y : m_scaleMin);
          data.SetX(kCutArea, p, x);
          data.SetY(kCutArea, p, m_threshold1 >= m_scaleMax ? y : m_scaleMin);
        }
      }
      m_lastPoint = kept;
    } else {
      // Moving paper drops the points left of the new start: for 1, 2, 3, 4 and start 2.5, c is 2
      // and two points move to the front. Both areas shift by the same c, so their indexes stay
      // matched.
      int c = 0;
      while (c < m_lastPoint && data.X(kValueArea, c + 1) < m_currentTime) ++c;
      m_lastPoint -= c;
      if (c > 0 && m_lastPoint > 0) {
        data.MoveToFront(kValueArea, c + 1, m_lastPoint);
        if (m_thresholdOn) data.MoveToFront(kCutArea, c + 1, m_lastPoint);
      }
    }
    // This also reveals points that AppendBlock stored beyond the window without showing them.
    data.SetLastPoint(kValueArea, m_lastPoint);
    if (m_thresholdOn) data.SetLastPoint(kCutArea, m_lastPoint);
    m_pointsAdded = 0;
  }
  chart->SetBatched(false);
}

void CFilledGraphInstrument::ApplyXAxisRange() {
  const double window = TheReviewState().timeWindow;
  if (charts::Chart2D* chart = Chart()) {
    charts::ChartAxis& x = chart->EditAxis(charts::AxisId::X);
    x.minimum = m_currentTime;
    x.maximum = m_currentTime + window;
    x.paper = TheReviewState().displayMode == 0;
  }
  if (!m_autoScaling) return;
  if (TheReviewState().displayMode == 1) {
    AutoScaleNow();
  } else if (m_currentTime >= m_autoscalePageEnd) {
    // Moving paper shifts the start with nearly each block, so rescaling waits for a full window:
    // after one at 0 with a window of 10, the next comes once the start reaches 10.
    m_autoscalePageEnd = m_currentTime + window;
    AutoScaleNow();
  }
}

// ---- Fresh runs ----

void CFilledGraphInstrument::RefreshFromSettings() {
  ResolveInhibitInstrument();
  // Zeroing both counts makes the next AppendBlock allocate afresh for the current window and
  // step.
  m_lastPoint = 0;
  m_allocatedPoints = 0;
  m_lastState = 2;
  m_restart = true;
  const auto& sides = m_feedback.sides;
  const bool sound = sides[0].kind != kNoFeedback || sides[1].kind != kNoFeedback;
  if (CurrentSessionMode() == kSessionLive && TheProgramFeedback().soundOn && sound) StopFeedback();
  if (charts::Chart2D* chart = Chart()) {
    charts::ChartData& data = chart->Data(1);
    data.SetPoints(kValueArea, 1);
    data.SetPoints(kCutArea, 0);
  }
  m_currentTime = m_screen->m_reviewWindowStart;
  ApplyXAxisRange();
  // Set after ApplyXAxisRange, which may have pushed it a window ahead; the next shift of moving
  // paper then rescales at once.
  m_autoscalePageEnd = m_currentTime;
  // Relative templates are laid again here only for a window starting at 0; ResetDisplay handles
  // later starts, so one reset does not lay them twice.
  if (!InReviewSession() && m_currentTime == 0.0 && m_template && (m_relativity || m_amplitudeRelative)) {
    ClearTemplate();
    m_templateStart = 0.0;
    LayTemplateOverWindow(false);
  }
  m_outputActive = false;
  // Forgetting the value keeps a gap at the start of the new run from being filled with the old
  // run's level.
  m_displayedValue = acq::kNoData;
}

void CFilledGraphInstrument::ResetDisplay() {
  if (!InReviewSession()) {
    const auto& sides = m_feedback.sides;
    if (TheProgramFeedback().soundOn && (sides[0].kind != kNoFeedback || sides[1].kind != kNoFeedback))
      StopFeedback();
    RefreshFromSettings();
    // Later resets lay the curve again from the window's start.
    if (m_template && m_currentTime != 0.0 && (m_relativity || m_amplitudeRelative)) {
      ClearTemplate();
      // The restart flag makes the curve take its start offset again, as the window no longer
      // begins at 0.
      LayTemplateOverWindow(true);
    }
  }
  m_outputActive = false;
  m_displayedValue = acq::kNoData;
}

void CFilledGraphInstrument::OnTimeWindowChanged() {
  m_currentTime = m_screen->m_reviewWindowStart;
  // Review stops here with the series untouched; ApplyReviewTime rebuilds it with the next time
  // block.
  if (InReviewSession()) return;
  charts::Chart2D* chart = Chart();
  if (chart) chart->SetBatched(true);
  RefreshFromSettings();
  if (m_template && m_cycleTemplate) LayTemplateOverWindow(false);
  if (chart) chart->SetBatched(false);
}
