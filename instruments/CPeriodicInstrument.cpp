/*
 * Loads a periodic instrument from its row, takes its sample blocks and keeps the chart's series
 * and axes in step with them. GetDataInput hands out static callbacks that find the instrument
 * through the context pointer and lead to ProcessSamples and ScrollTimeWindow. ProcessSamples
 * passes each valid value to AddCycleValue or AppendTimePoint, and the running extremes gathered
 * on the way become the Y scale in ApplyYRange. Points are numbered from 1, m_pointCount is the
 * last one shown, and m_cycleCounter is a cycle number or a capacity depending on the graph type.
 * RefreshFromSettings returns this shared state to its start, and in review a time line takes
 * samples only after such a reset.
 */
#include "instruments/CPeriodicInstrument.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "acquisition/AcquisitionConstants.h"
#include "datafiles/Formatting.h"
#include "db/ScreenRecords.h"
#include "instruments/CScreen.h"
#include "instruments/InstrumentChart.h"
#include "instruments/InstrumentRows.h"
#include "instruments/ReviewState.h"

namespace {

// Margins put on a new extreme, so that the scale need not move for each slightly larger or
// smaller value: a new maximum of 110 gives 115.5, a new minimum of 90 gives 85.5.
constexpr double kGrowth = 1.05;
constexpr double kShrink = 0.95;
constexpr double kAxisLimit = 2000.0;
// Seconds of time line per allocated point, and the points added when full.
constexpr double kSecondsPerPoint = 0.3;
constexpr int kTimeLineGrowth = 10;

// Values from the threshold upwards mean no data. NaN fails the comparison too and so counts as
// invalid.
bool IsValid(double value) { return value < acq::kNoDataThreshold; }

// The context is the this pointer that GetDataInput stored, so the instrument must outlive its
// registered inputs.
CPeriodicInstrument* PeriodicOwner(intptr_t context) { return reinterpret_cast<CPeriodicInstrument*>(context); }

// A starting size, not a limit: a 30 s window gives 100 points, and AppendTimePoint enlarges the
// series when they run out.
int TimeLineCapacity() { return static_cast<int>(TheReviewState().timeWindow / kSecondsPerPoint); }

}  // namespace

CPeriodicInstrument::CPeriodicInstrument(CScreen* host) : CChartInstrument(kTemplateId, kChartId, host, true) {
  // The static initialiser runs once per process, with the first instance, so the template is
  // registered before any window is created from it.
  static const bool registered =
      (instrument_chart::RegisterTemplate(kTemplateId, kChartId, 162, 78, 7, 162, 70), true);
  (void)registered;
  m_backgroundColor = 0;
  m_sizeClass = 1;
}

BOOL CPeriodicInstrument::OnInitDialog() {
  CChartInstrument::OnInitDialog();
  if (charts::Chart2D* chart = Chart()) {
    charts::ChartData& data = chart->Data(1);
    // The series carries its own X values, cycle numbers or seconds, which SetX writes point by
    // point.
    data.SetLayout(charts::DataLayout::XPerSeries);
    data.SetSeriesCount(1);
    data.SetPoints(1, 1);
    charts::ChartArea& area = chart->EditArea();
    area.clusterWidth = 100;
    area.barOutline = m_showOutlines;
    area.depth = area.elevation = area.rotation = 0;
  }
  m_initialised = true;
  return TRUE;
}

// A failed row lookup is passed on as it came, and a missing channel is reported as a missing row.
// Without a chart the load still counts as done, but the look and scale settings stay unread.
int CPeriodicInstrument::LoadFromDatabase(int controlId) {
  CRecPeriodicInstrument row(&m_screen->ScreenDatabase());
  const int found = OpenInstrumentRow(row, controlId);
  if (found != kLoaded) return found;
  m_channel = row.ChannelNumber;
  m_description = row.ChannelDescription;
  // Keeps an unknown stored type inside the enum: 7 becomes 2, the time line.
  m_graphType = std::clamp<int>(row.GraphType, kCycleBars, kTimeLine);
  if (m_screen->CheckInstrumentChannel(m_channel, kCycleKind, m_description) == CScreen::kChannelMissing) {
    m_channel = 0;
    return kLoadMissingRow;
  }
  // Check mode ends here: the row and channel have been tested and no window is needed.
  if (m_screen->m_checkMode) return kLoaded;
  if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
  charts::Chart2D* chart = Chart();
  if (!chart) return kLoaded;

  m_backgroundColor = static_cast<COLORREF>(row.BackgroundColor);
  m_color = static_cast<COLORREF>(row.Color);
  // Must come before the grid settings, because it overwrites m_gridColor with the colour
  // contrasting with the background. The stored grid colour then replaces it if the grid is on.
  ApplyBackground();
  m_grid = row.Grid != 0;
  if (m_grid) m_gridColor = static_cast<COLORREF>(row.GridColor);
  ApplyGrid();
  m_lineWidth = row.LineWidth;
  m_xMax = row.XMax;
  m_visibleRange = static_cast<int>(m_xMax);
  m_yMin = row.YMin;
  m_yMax = row.YMax;
  m_showOutlines = row.ShowOutlines != 0;
  m_showAs3D = row.ShowAs3D != 0;
  m_autoScaling = row.AutoScaling != 0;

  ApplyBarStyle();
  m_largeFont = row.LargeFont != 0;
  ApplyFontAndMargins();
  row.Close();

  m_runningMin = m_yMin;
  m_runningMax = m_yMax;
  if (IsTimeLine()) {
    m_lastValue = static_cast<float>(m_yMin);
  } else {
    m_firstVisible = 0.0;
    m_lastVisible = m_xMax;
  }
  charts::ChartData& data = Series();
  data.SetBatched(true);
  data.SetSeriesCount(1);
  // The time line keeps its capacity in the counter; the cycle graphs count
  // cycles in it from 0, so that a session's first cycle is number 1.
  const int capacity = IsTimeLine() ? TimeLineCapacity() : static_cast<int>(m_xMax) + 2;
  m_cycleCounter = IsTimeLine() ? capacity : 0;
  // With 10 visible cycles this allocates 12 points, and AddCycleValue reaches that size live: it
  // writes up to index 11 and sets the last point to 12.
  data.SetPoints(1, capacity);
  // The points are allocated but hold no values yet, so none is shown.
  data.SetLastPoint(1, 0);
  data.SetBatched(false);
  ApplySeriesStyle();
  ApplyAxes();
  if (IsDesignMode()) DrawPreview();
  return kLoaded;
}

// Fills the fields and leaves opening and updating the record to the caller. The casts cut without
// a check: a line width of 256 would be stored as 0.
void CPeriodicInstrument::WriteRow(CRecPeriodicInstrument& row) const {
  row.ChannelNumber = static_cast<short>(m_channel);
  row.ChannelDescription = m_description;
  row.BackgroundColor = static_cast<int>(m_backgroundColor);
  row.Color = static_cast<int>(m_color);
  row.GridColor = static_cast<int>(m_gridColor);
  row.LineWidth = static_cast<BYTE>(m_lineWidth);
  row.GraphType = static_cast<BYTE>(m_graphType);
  row.YMin = m_yMin;
  row.YMax = m_yMax;
  row.XMax = m_xMax;
  row.ShowOutlines = m_showOutlines;
  row.ShowAs3D = m_showAs3D;
  row.AutoScaling = m_autoScaling;
  row.Grid = m_grid;
  row.LargeFont = m_largeFont;
}

void CPeriodicInstrument::ApplyBackground() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  chart->EditArea().plotBackground = m_backgroundColor;
  chart->SetBackground(m_backgroundColor);
  // The grid itself takes this colour in ApplyGrid, which therefore has to follow a change of
  // background.
  m_gridColor = ContrastColor(m_backgroundColor);
  chart->EditAxis(charts::AxisId::X).lineColor = m_gridColor;
  chart->EditAxis(charts::AxisId::Y).lineColor = m_gridColor;
}

void CPeriodicInstrument::ApplyGrid() {
  if (charts::Chart2D* chart = Chart()) instrument_chart::SetGrid(*chart, m_grid, m_gridColor);
}

void CPeriodicInstrument::ApplySeriesStyle() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  charts::SeriesStyle& style = chart->EditStyle(1, 1);
  style.color = m_color;
  style.pattern = charts::LinePattern::Solid;
  style.symbol = charts::SymbolShape::None;
  // Bars have no line width to set; for the lines a stored 0 is raised to 1.
  if (m_graphType != kCycleBars) style.lineWidth = std::max(1, m_lineWidth);
}

void CPeriodicInstrument::ApplyBarStyle() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  charts::ChartArea& area = chart->EditArea();
  // The flat look is set first for every graph type, so that no depth or rotation is left over
  // from a 3D bar graph.
  area.clusterWidth = 100;
  area.depth = area.elevation = area.rotation = 0;
  chart->EditAxis(charts::AxisId::X).annotation = IsTimeLine() ? charts::Annotation::TimeLabels
                                                               : charts::Annotation::Values;
  chart->EditGroup(1).type = m_graphType == kCycleBars ? charts::ChartType::Bar : charts::ChartType::Plot;
  if (m_graphType != kCycleBars) return;
  area.barOutline = m_showOutlines;
  // In review the bars stay flat even when the 3D setting is on.
  if (m_showAs3D && !Reviewing()) {
    area.clusterWidth = 80;
    area.depth = 10;
    area.elevation = 10;
    area.rotation = 25;
  }
}

void CPeriodicInstrument::DrawPreview() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  // The lower limit of 1 gives a point to draw even when m_xMax is below 1.
  const int points = IsTimeLine() ? kMostPreviewPoints : std::clamp(static_cast<int>(m_xMax), 1, kMostPreviewPoints);
  const double span = m_yMax - m_yMin;
  charts::ChartData& data = Series();
  data.SetBatched(true);
  data.SetPoints(1, points);
  for (int i = 1; i <= points; ++i) {
    const double x = IsTimeLine() ? TheReviewState().timeWindow * (i - 1) / (points - 1 > 0 ? points - 1 : 1) : i;
    data.SetX(1, i, x);
    // The wave stays between 0.2 and 0.8 of the span, so a scale of 0 to 100 shows values from 20
    // to 80.
    data.SetY(1, i, m_yMin + span * (0.5 + 0.3 * std::sin(i * 0.9)));
  }
  data.SetFirstPoint(1, 1);
  data.SetLastPoint(1, points);
  data.SetBatched(false);
}

void CPeriodicInstrument::ApplyFontAndMargins() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  chart->EditAxis(charts::AxisId::X).fontSize = m_largeFont ? 14.0 : 8.25;
  charts::PlotMargins& margins = chart->EditArea().margins;
  margins.top = m_largeFont ? 10 : 4;
  margins.bottom = m_largeFont ? 35 : 21;
  margins.left = m_largeFont ? 72 : 36;
  margins.right = m_largeFont ? 40 : 25;
}

// Uses the chart without a test, so callers check Chart() first; they also do the batching.
void CPeriodicInstrument::SetYAxis() {
  charts::ChartAxis& y = Chart()->EditAxis(charts::AxisId::Y);
  y.maximum = m_yMax;
  y.minimum = m_yMin;
  y.origin = instrument_chart::OriginFor(m_yMin, m_yMax);
}

void CPeriodicInstrument::ApplyAxes() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  chart->SetBatched(true);
  charts::ChartAxis& x = chart->EditAxis(charts::AxisId::X);
  x.minimum = 0.0;
  x.maximum = IsTimeLine() ? TheReviewState().timeWindow : m_xMax + 0.5;
  // The axis holds what the chart can draw.
  if (m_yMax > kAxisLimit || m_yMin < -kAxisLimit) m_yMax = kAxisLimit;
  if (m_yMin < -kAxisLimit) m_yMin = -kAxisLimit;
  SetYAxis();
  chart->SetBatched(false);
}

ScaleInfo CPeriodicInstrument::GetScaleInfo(ScaleInfo& info) {
  info.inputs = 1;
  info.minimum[0] = static_cast<float>(m_yMin);
  info.maximum[0] = static_cast<float>(m_yMax);
  info.scaleLocked = m_autoScaling;
  return info;
}

bool CPeriodicInstrument::SetScaleInfo(ScaleInfo info) {
  // Compared as floats because GetScaleInfo gave them out as floats: 0.1 held as a double differs
  // from 0.1f and would look like a change.
  if (info.minimum[0] != static_cast<float>(m_yMin) || info.maximum[0] != static_cast<float>(m_yMax)) {
    // The running extremes follow the new scale, or the next ApplyYRange would bring back the old
    // one.
    m_yMin = m_runningMin = info.minimum[0];
    m_yMax = m_runningMax = info.maximum[0];
    if (Chart()) {
      Chart()->SetBatched(true);
      SetYAxis();
      Chart()->SetBatched(false);
    }
  }
  MarkModified();
  return true;
}

bool CPeriodicInstrument::SaveToDatabase() {
  return SaveScaleToOwnRow<CRecPeriodicInstrument>(*this, m_yMin, m_yMax, m_autoScaling);
}

void CPeriodicInstrument::StopDisplay() {
  if (!m_running) return;
  // The next block accepted by ProcessSamples then resets the shown range before it adds values.
  m_clearPending = true;
  CloseStepControl();
  CInstrument::StopDisplay();
}

void CPeriodicInstrument::OnSamples(float* samples, ConsumerBlockInfo* info, int count, intptr_t context) {
  CPeriodicInstrument* self = PeriodicOwner(context);
  if (info && self->TakesBlocks()) self->ProcessSamples(samples, count, *info);
}

void CPeriodicInstrument::OnTick(float*, ConsumerBlockInfo* info, int, intptr_t context) {
  CPeriodicInstrument* self = PeriodicOwner(context);
  if (info && self->TakesBlocks()) self->ScrollTimeWindow(info->time + info->period);
}

// FollowReviewWindow reads the window start from the screen, so this callback serves as a signal
// and its time is not used.
void CPeriodicInstrument::OnWindow(float*, ConsumerBlockInfo* info, int, intptr_t context) {
  CPeriodicInstrument* self = PeriodicOwner(context);
  if (info && self->TakesBlocks() && self->IsTimeLine()) self->FollowReviewWindow(info->time + info->period);
}

// Cycle graphs have two inputs, samples and tick; the time line has three: window, samples, tick.
// The tick must come after the samples, because in review it clears m_windowReset, which
// ProcessSamples needs set to accept the block. False ends the list.
bool CPeriodicInstrument::GetDataInput(int index, InputDescriptor& input) {
  input.context = reinterpret_cast<intptr_t>(this);
  // The time line follows the review window before it takes its samples.
  const int offset = IsTimeLine() ? 1 : 0;
  if (IsTimeLine() && index == 0) {
    input.channel = 0;
    input.callback = &OnWindow;
    return true;
  }
  if (index == offset) {
    input.channel = m_channel;
    input.callback = &OnSamples;
    return true;
  }
  if (index == offset + 1) {
    input.channel = 0;
    input.callback = &OnTick;
    return true;
  }
  return false;
}

void CPeriodicInstrument::ProcessSamples(const float* samples, int count, const BlockHeader& header) {
  const bool review = Reviewing();
  const bool atStart = m_screen->m_reviewWindowStart == 0.0;
  // Cycles are numbered from the start of the session, so blocks from a later window are refused.
  // After a change of time window they are refused too, until RefreshFromSettings clears the flag.
  if (!IsTimeLine() && (!atStart || m_timeWindowChanged)) return;
  if (IsTimeLine() && review && !m_windowReset) return;
  charts::Chart2D* chart = Chart();
  if (!chart || !samples) return;
  charts::ChartData& data = Series();
  if (review || m_clearPending) {
    data.SetBatched(true);
    data.SetFirstPoint(1, 1);
    // Shrinks just the shown range, to one point or to none if the series is empty. m_pointCount
    // and the stored values stay, and the next value added raises the last point again.
    data.SetLastPoint(1, std::min(1, m_pointCount));
    m_clearPending = false;
    data.SetBatched(false);
  }
  m_sampleRate = header.effectiveRate;
  if (review && atStart && TheReviewState().reviewOption) m_pendingReviewOption = true;
  bool anyValid = false;
  data.SetBatched(true);
  double t = header.time;
  for (int i = 0; i < count; ++i, t += header.period) {
    const float v = samples[i];
    // The loop still advances t and i past an invalid sample, so the values after it keep their
    // own times.
    if (!IsValid(v)) continue;
    anyValid = true;
    if (!IsTimeLine()) {
      AddCycleValue(v, i);
      continue;
    }
    AppendTimePoint(v, t);
    m_lastValue = v;
    // The first value sets both extremes without a margin. They are then equal, and ApplyYRange
    // leaves the axis alone until a second value separates them.
    if (std::exchange(m_firstValue, false)) {
      m_runningMax = m_runningMin = v;
    } else {
      if (v > m_runningMax) m_runningMax = kGrowth * v;
      if (v < m_runningMin) m_runningMin = kShrink * v;
    }
  }
  data.SetBatched(false);
  if (review) {
    // SetReviewOption below may narrow this full range to the review window. It has to run after
    // the loop, since it needs the cycle times gathered there.
    m_firstVisible = 0.0;
    m_lastVisible = m_pointCount;
  }
  if (std::exchange(m_pendingReviewOption, false) || (review && atStart)) SetReviewOption();
  if (m_autoScaling && anyValid) ApplyYRange();
}

// Skips holes, no-data values and zeros; if nothing else is found, the old extremes stay. Values
// 100, 104 and 110 give a maximum of 105, still 105, then 115.5, as each is compared with the
// maximum that already has its margin.
void CPeriodicInstrument::GatherExtremes(int first, int last) {
  const charts::ChartData& data = Series();
  bool seen = false;
  for (int point = first; point <= last; ++point) {
    const double y = data.Y(1, point);
    if (data.IsHole(y) || !IsValid(y) || y == 0.0) continue;
    if (!seen) {
      m_runningMax = kGrowth * y;
      m_runningMin = kShrink * y;
      seen = true;
    } else {
      if (y > m_runningMax) m_runningMax = kGrowth * y;
      if (y < m_runningMin) m_runningMin = kShrink * y;
    }
  }
}

// Until the series is full a value goes to the next free point. After that, live display drops the
// oldest point and review enlarges the series. Example for 10 visible cycles: cycles 1 to 11 fill
// points 1 to 11, and cycle 12 is the first to find the series full.
void CPeriodicInstrument::AddCycleValue(float value, int sampleIndex) {
  charts::Chart2D* chart = Chart();
  charts::ChartData& data = Series();
  const bool review = Reviewing();
  const int n = m_cycleCounter + 1;
  int window = m_visibleRange + 1;
  int p = m_pointCount;
  const bool full = p >= window;
  if (full) {
    if (review) {
      // Review keeps every cycle: the series grows with the session.
      data.SetPoints(1, n + 2);
      ++m_pointCount;
      m_xMax = n + 1;
    } else {
      // For cycle 12 with 10 visible, points 2 to 11 move to 1 to 10, the axis becomes 2 to 12.5,
      // and the new value goes to point 11.
      data.MoveToFront(1, 2, m_visibleRange);
      charts::ChartAxis& x = chart->EditAxis(charts::AxisId::X);
      // True at the first shift, while the axis still starts at 0. Later shifts find a minimum of
      // 2 or more, so the count stops growing.
      if (x.minimum < 1) ++m_pointCount;
      x.minimum = n - m_visibleRange;
      p = m_visibleRange;
      window = m_visibleRange;
    }
    chart->EditAxis(charts::AxisId::X).maximum = n + 0.5;
    data.SetLastPoint(1, m_pointCount);
    if (m_autoScaling) GatherExtremes(1, window);
  }
  // The first value replaces whatever extremes the stored scale or an earlier run left: 100 gives
  // 95 to 105.
  if (m_pointCount == 0) {
    m_runningMax = kGrowth * value;
    m_runningMin = kShrink * value;
  }
  m_cycleCounter = n;
  if (!full) ++m_pointCount;
  if (m_autoScaling) {
    if (value >= m_runningMax) m_runningMax = kGrowth * value;
    if (value <= m_runningMin) m_runningMin = kShrink * value;
  }
  // A review point past the allocation lands on the one the series grew to.
  const int index = review && full ? m_pointCount : p + 1;
  data.SetX(1, index, n);
  data.SetY(1, index, value);
  // One entry per cycle, so cycle n has its time at index n - 1. Sample 199 at a rate of 100 gives
  // 2.0 s. A rate of 0 is skipped because it would divide by zero.
  if (review && m_sampleRate > 0) m_cycleTimes.push_back(static_cast<double>(sampleIndex + 1) / m_sampleRate);
  // The last point may already lie beyond index after a live shift, and must not be pulled back.
  data.SetLastPoint(1, std::max(data.LastPoint(1), index));
}

void CPeriodicInstrument::AppendTimePoint(float value, double time) {
  charts::ChartData& data = Series();
  // Enlarges one point early: with a capacity of 100, storing point 100 first raises it to 110, so
  // the index written stays below the capacity.
  if (m_pointCount + 1 >= m_cycleCounter) {
    m_cycleCounter += kTimeLineGrowth;
    data.SetPoints(1, m_cycleCounter);
  }
  ++m_pointCount;
  data.SetX(1, m_pointCount, time);
  data.SetY(1, m_pointCount, value);
  data.SetLastPoint(1, m_pointCount);
}

// Live, this moves the time line's window and drops the points that fell out of it. In review it
// closes the reading of a time line, or refreshes the visible cycles of a cycle graph.
void CPeriodicInstrument::ScrollTimeWindow(double t) {
  const bool review = Reviewing();
  if (!IsTimeLine()) {
    if (review) SetReviewOption();
    return;
  }
  if (review) {
    m_windowReset = false;
    return;
  }
  const double window = TheReviewState().timeWindow;
  const bool scrolling = TheReviewState().displayMode == 0;
  charts::ChartData& data = Series();
  bool moved = false;
  if (scrolling) {
    if (t > m_windowStart + window) {
      // Scrolling keeps t at the right edge: with a 30 s window, t at 30.5 moves the start to 0.5.
      m_windowStart = t - window;
      moved = true;
    }
  } else {
    const double newest = m_pointCount > 0 ? std::max(0.0, data.X(1, m_pointCount)) : 0.0;
    // Paging moves by whole windows, several in one call if needed: with 30 s and t at 65, the
    // start goes from 0 to 60. The test for a window above 0 keeps the loop from running forever.
    const double before = m_windowStart;
    while (window > 0 && (newest >= m_windowStart + window || t >= m_windowStart + window)) m_windowStart += window;
    moved = m_windowStart != before;
  }
  // Comes before the points are dropped and the extremes restarted, so with auto scaling a new
  // page opens on the scale reached by the old one.
  if (moved) ApplyTimeAxis();
  if (moved && m_pointCount > 0) {
    data.SetBatched(true);
    int first;  // the first point kept
    // With points at 1, 2, 3 and 4 s and a start of 2.5, left ends at 2 and the point at 2 s
    // becomes the first one kept.
    if (scrolling) {
      int left = 0;
      while (left < m_pointCount && data.X(1, left + 1) < m_windowStart) ++left;
      // One point left of the window keeps the line running into it.
      first = left > 0 ? left : 1;
    } else {
      first = 1;
      // Searches back for the newest point at or before the page start; if there is none,
      // everything is kept.
      for (int k = m_pointCount; k > 1; --k)
        if (data.X(1, k) <= m_windowStart) {
          first = k;
          break;
        }
    }
    const int kept = m_pointCount - first + 1;
    data.MoveToFront(1, first, kept);
    if (!scrolling) m_runningMax = m_runningMin = data.Y(1, 1);
    m_pointCount = kept;
    data.SetLastPoint(1, kept);
    data.SetBatched(false);
  }
  // The reset stays pending until a first value has arrived.
  if (!m_firstValue) m_windowReset = false;
}

void CPeriodicInstrument::ApplyTimeAxis() {
  if (charts::Chart2D* chart = Chart()) {
    chart->SetBatched(true);
    charts::ChartAxis& x = chart->EditAxis(charts::AxisId::X);
    x.minimum = m_windowStart;
    x.maximum = m_windowStart + TheReviewState().timeWindow;
    chart->SetBatched(false);
  }
  if (m_autoScaling) FitYWithMargin();
}

// Adds no margin of its own, as the extremes already have theirs. It cuts them to two decimals
// towards zero, 103.456 to 103.45.
void CPeriodicInstrument::FitYWithMargin() {
  m_runningMin = std::trunc(m_runningMin * 100.0) / 100.0;
  m_runningMax = std::trunc(m_runningMax * 100.0) / 100.0;
  ApplyYRange();
}

void CPeriodicInstrument::ApplyYRange() {
  // Equal extremes would give an axis without height. The next test avoids marking the instrument
  // modified when the scale has not changed.
  if (m_runningMin == m_runningMax) return;
  if (m_runningMin == m_yMin && m_runningMax == m_yMax) return;
  m_yMin = m_runningMin;
  m_yMax = m_runningMax;
  if (charts::Chart2D* chart = Chart()) {
    chart->SetBatched(true);
    SetYAxis();
    chart->SetBatched(false);
  }
  if (TheReviewState().currentInstrument == this) SyncScaleInfo();
  MarkModified();
}

void CPeriodicInstrument::FitYToVisibleCycles() {
  if (m_autoScaling && m_cycleCounter > 0) {
    const int first = std::max(1, static_cast<int>(m_firstVisible));
    const int last = std::min(static_cast<int>(m_lastVisible), m_cycleCounter);
    // Cycle numbers serve as point indexes here, which fails once live cycles have been shifted
    // out. With 10 visible, the counter is at 13 and the count at 12 after the second shift, and
    // the scale is left alone.
    if (m_cycleCounter <= m_pointCount) {
      GatherExtremes(first, last);
      ApplyYRange();
      return;
    }
  }
  if (TheReviewState().currentInstrument == this) SyncScaleInfo();
  MarkModified();
}

void CPeriodicInstrument::FitYToTimeWindow() {
  const charts::ChartData& data = Series();
  int above = 0;
  for (int k = 1; k <= m_pointCount && above == 0; ++k)
    if (data.X(1, k) > m_windowStart) above = k;
  // Starts one point before the window so that the line running into it counts: points at 1, 2, 3
  // and 4 s and a start of 2.5 give point 2. With no point after the start, the scale stays.
  const int j = above > 1 ? above - 1 : 1;
  if (above == 0 || j >= m_pointCount) return;
  m_runningMax = m_runningMin = data.Y(1, j);
  const double end = m_windowStart + TheReviewState().timeWindow;
  for (int k = j + 1; k <= m_pointCount && data.X(1, k) <= end; ++k) {
    const double y = data.Y(1, k);
    if (y > m_runningMax) m_runningMax = kGrowth * y;
    if (y < m_runningMin) m_runningMin = kShrink * y;
  }
  ApplyYRange();
}

void CPeriodicInstrument::ToggleDisplayOption() {
  m_autoScaling = !m_autoScaling;
  if (m_autoScaling) {
    if (!IsTimeLine()) {
      // Brings a range that lies outside the existing cycles back to them, so that the fit has
      // points to look at.
      if (m_firstVisible < 1 || m_firstVisible > m_cycleCounter) m_firstVisible = 1;
      if (m_lastVisible < m_firstVisible || m_lastVisible > m_cycleCounter) m_lastVisible = m_cycleCounter;
      FitYToVisibleCycles();
    } else {
      // The extremes restart from the latest value, so the scale changes when later values widen
      // them.
      m_runningMax = m_runningMin = m_lastValue;
    }
  }
  if (TheReviewState().currentInstrument == this) SyncScaleInfo();
  MarkModified();
}

void CPeriodicInstrument::RefreshFromSettings() {
  charts::Chart2D* chart = Chart();
  bool keep = false;
  double keptX = 0.0, keptY = 0.0;
  // When the time window changes live, the newest point is saved before the series is emptied, so
  // the line can continue from it.
  if (IsTimeLine() && m_windowReset && !Reviewing() && m_pointCount > 0 && chart) {
    keep = true;
    keptX = Series().X(1, m_pointCount);
    keptY = Series().Y(1, m_pointCount);
  }
  m_pointCount = 0;
  m_cycleCounter = 0;
  m_clearPending = true;
  m_timeWindowChanged = false;
  m_windowReset = true;
  m_firstValue = true;
  m_cycleTimes.clear();
  if (!chart) return;
  charts::ChartData& data = Series();
  data.SetBatched(true);
  data.SetPoints(1, 0);
  if (!IsTimeLine()) {
    data.SetPoints(1, static_cast<int>(m_xMax) + 2);
    data.SetLastPoint(1, 0);
    ApplyAxes();
  } else {
    // The counter was set to 0 above, but a time line needs its capacity there before
    // AppendTimePoint runs.
    m_cycleCounter = TimeLineCapacity();
    data.SetPoints(1, m_cycleCounter);
    data.SetLastPoint(1, 0);
    if (keep) {
      data.SetX(1, 1, keptX);
      data.SetY(1, 1, keptY);
      data.SetLastPoint(1, 1);
      m_pointCount = 1;
    }
    m_windowStart = m_screen->m_reviewWindowStart;
    ApplyTimeAxis();
  }
  data.SetBatched(false);
}

void CPeriodicInstrument::ResetDisplay() {
  // Cycles shown under the review option survive a reset.
  if (!IsTimeLine() && m_reviewOption && m_pointCount > 0) return;
  RefreshFromSettings();
}

void CPeriodicInstrument::OnTimeWindowChanged() {
  if (!IsTimeLine()) {
    m_timeWindowChanged = true;
    return;
  }
  // Set before the refresh, which reads this flag to decide whether to keep the newest point.
  m_windowReset = true;
  m_windowStart = m_screen->m_reviewWindowStart;
  RefreshFromSettings();
}
