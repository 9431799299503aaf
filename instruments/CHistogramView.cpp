// The trend histogram's chart: its look, which of the recorded steps it
// shows (live scrolling, segments, the review window), the review cursor and
// markers on the step axis, and the look of a report.
#include <algorithm>
#include <cmath>

#include "datafiles/Formatting.h"
#include "instruments/CHistogramInstrument.h"
#include "instruments/CScreen.h"
#include "instruments/InstrumentChart.h"
#include "instruments/ReviewState.h"
#include "instruments/StepAxis.h"

namespace {

// Half the height of a marker's line, drawn from +20000 to -20000 on the Y2 scale. It crosses the
// whole plot as long as both axis limits lie within that reach.
constexpr double kMarkerReach = 20000.0;
constexpr int kMaxLabel = 63;
// How near the mouse, in steps, a marker shows its label.
constexpr double kMarkerTipReach = 0.2;
// Event types that leave no line on the step axis.
bool IsSkippedEvent(int type) { return type == 5 || (type >= 7 && type <= 10); }

}  // namespace

// The right margin depends on whether Y2 has channels: in the small font 45 with them and 25
// without. The layout has to be applied again when the second group gains its first channel or
// loses its last.
void CHistogramInstrument::ApplyFontLayout() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  chart->EditAxis(charts::AxisId::X).fontSize = m_largeFont ? 14.0 : 8.25;
  charts::PlotMargins& margins = chart->EditArea().margins;
  const bool y2 = m_groupChannels[1] > 0;
  margins.bottom = m_largeFont ? 38 : 30;
  margins.top = m_largeFont ? 21 : 16;
  margins.left = m_largeFont ? 72 : 45;
  margins.right = y2 ? (m_largeFont ? 75 : 45) : (m_largeFont ? 45 : 25);
}

// Also sets m_gridColor, which ApplyGrid and the markers read. After a change of background this
// must run before them, or they keep the old contrast.
void CHistogramInstrument::ApplyAxisColours() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  m_gridColor = ContrastColor(m_backgroundColor);
  for (charts::AxisId id : {charts::AxisId::X, charts::AxisId::Y, charts::AxisId::Y2})
    chart->EditAxis(id).lineColor = m_gridColor;
}

// The second group is always drawn as lines, the first only with graph type 2. Bars take nothing
// but their colour here; width and symbol are left as they are.
void CHistogramInstrument::ApplySeriesStyles() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  chart->SetBatched(true);
  chart->EditArea().plotBackground = m_backgroundColor;
  chart->SetBackground(m_backgroundColor);
  for (int group = 0; group < 2; ++group) {
    const bool lines = group == 1 || m_graphType == 2;
    for (int series = 1; series <= m_groupChannels[group]; ++series) {
      // The inverse of GroupOf and SeriesOf: group 1, series 2 is slot 1 * 4 + 2 - 1 = 5, and 5 /
      // 4 = 1, 5 % 4 + 1 = 2 lead back.
      const int slot = group * kSlotsPerGroup + series - 1;
      charts::SeriesStyle& style = chart->EditStyle(group + 1, series);
      style.color = m_color[slot];
      if (!lines) continue;
      // A stored width of 0 or less is drawn as 1, so the line stays visible.
      style.lineWidth = std::max(1, m_lineWidth[slot]);
      style.symbol = charts::SymbolShape::None;
    }
  }
  chart->SetBatched(false);
}

void CHistogramInstrument::ApplyGrid() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  instrument_chart::SetGrid(*chart, m_grid, m_gridColor);
}

void CHistogramInstrument::ResetAxes() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  chart->SetBatched(true);
  charts::ChartAxis& x = chart->EditAxis(charts::AxisId::X);
  x.minimum = 0.0;
  // Step n stands at x = n. The extra half step leaves room for the bar of the last one: with
  // m_xMax 10 the axis ends at 10.5.
  x.maximum = m_xMax + 0.5;
  SetY1Axis();
  // Markers are series of the second group even when it has no channels, so its scale then copies
  // Y1's. The copy must precede ApplyY2Axis, which reads these members.
  if (m_groupChannels[1] == 0) {
    m_yMin2 = m_yMin;
    m_yMax2 = m_yMax;
  }
  chart->SetBatched(false);
  ApplyY2Axis();
}

void CHistogramInstrument::ApplyY2Axis() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  chart->SetBatched(true);
  charts::ChartAxis& y2 = chart->EditAxis(charts::AxisId::Y2);
  y2.minimum = m_yMin2;
  y2.maximum = m_yMax2;
  y2.shown = m_groupChannels[1] > 0;
  chart->SetBatched(false);
}

void CHistogramInstrument::DrawPreview() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  const int points = std::clamp(static_cast<int>(m_xMax), 1, kMostPreviewPoints);
  chart->SetBatched(true);
  for (int group = 0; group < 2; ++group) {
    charts::ChartData& data = chart->Data(group + 1);
    data.SetSeriesCount(m_groupChannels[group]);
    // Stacked bars grow from zero, so their preview ignores m_yMin.
    const double minimum = group == 0 ? (Stacked() ? 0.0 : m_yMin) : m_yMin2;
    const double span = (group == 0 ? m_yMax : m_yMax2) - minimum;
    for (int series = 1; series <= m_groupChannels[group]; ++series) {
      data.SetPoints(series, points);
      for (int i = 1; i <= points; ++i) {
        // Stacked bars add up: each share keeps within its part of the scale.
        const double share = Stacked() && group == 0 ? 1.0 / m_groupChannels[0] : 1.0;
        // The level runs through 0.3, 0.45, 0.6, 0.75 and 0.9, shifted by two points from one
        // series to the next. Series 1 starts with 0.75, 0.9, 0.3. With two stacked channels on a
        // scale up to 100, its first point is 100 * 0.5 * 0.75 = 37.5, and the stack never passes
        // 90.
        const double level = 0.3 + 0.15 * ((i + 2 * series) % 5);
        data.SetX(series, i, i);
        data.SetY(series, i, minimum + span * share * level);
      }
      data.SetFirstPoint(series, 1);
      data.SetLastPoint(series, points);
    }
  }
  chart->SetBatched(false);
}

// The x range is set first and RescaleFromData called after it, so the value axes are worked out
// with the new view in place.
void CHistogramInstrument::ApplyVisibleRange() {
  if (charts::Chart2D* chart = Chart()) {
    charts::ChartAxis& x = chart->EditAxis(charts::AxisId::X);
    x.minimum = m_viewStart;
    x.maximum = m_viewEnd + 0.5;
  }
  RescaleFromData();
}

void CHistogramInstrument::ViewSteps(double start, double end) {
  m_viewStart = start;
  m_viewEnd = end;
  ApplyVisibleRange();
}

// With a view length of 10, segment 3 runs from 20 to 30. The end is not cut to the steps held, so
// a last segment that is only partly filled keeps the same scale as the others.
void CHistogramInstrument::ShowStep(int segment) {
  m_segment = segment;
  const int length = m_viewLength;
  if (segment > 0)
    ViewSteps(segment * length - length, segment * length);
  else
    ViewSteps(0, m_pointsHeld);
}

// Rounds up in whole numbers: 23 steps at a length of 10 give (23 + 9) / 10 = 3 segments, and no
// steps give 0. The view length must be at least 1.
int CHistogramInstrument::GetSegmentCount() const { return (m_pointsHeld + m_viewLength - 1) / m_viewLength; }

bool CHistogramInstrument::CopyChartToClipboard() {
  charts::Chart2D* chart = Chart();
  return chart && chart->CopyToClipboard(charts::kClipboardBitmap, m_hWnd);
}

// The printable look changes only the chart, never the members. That is why a later call with true
// can restore the screen's look from m_backgroundColor, m_color and m_grid.
void CHistogramInstrument::SetReportLook(bool screenLook) {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  const bool y2 = m_groupChannels[1] > 0;
  if (!screenLook) {
    chart->SetBatched(true);
    chart->EditArea().plotBackground = RGB(255, 255, 255);
    chart->SetBackground(RGB(255, 255, 255));
    chart->EditAxis(charts::AxisId::X).lineColor = 0;
    chart->EditAxis(charts::AxisId::Y).lineColor = 0;
    if (y2) chart->EditAxis(charts::AxisId::Y2).lineColor = 0;
    if (m_grid) chart->EditAxis(charts::AxisId::X).grid.color = ::GetSysColor(COLOR_BTNFACE);
    // White lines would vanish on the report's white paper.
    for (int group = 0; group < 2; ++group)
      for (int series = 1; series <= m_groupChannels[group]; ++series)
        if (m_color[group * kSlotsPerGroup + series - 1] == RGB(255, 255, 255))
          chart->EditStyle(group + 1, series).color = 0;
    chart->SetBatched(false);
    return;
  }
  m_gridColor = ContrastColor(m_backgroundColor);
  chart->EditAxis(charts::AxisId::X).lineColor = m_gridColor;
  chart->EditAxis(charts::AxisId::Y).lineColor = m_gridColor;
  if (y2) chart->EditAxis(charts::AxisId::Y2).lineColor = m_gridColor;
  if (m_grid) chart->EditAxis(charts::AxisId::X).grid.color = m_gridColor;
  // Brings back both backgrounds and the series colours, including white lines that were turned
  // black.
  ApplySeriesStyles();
}

// The review cursor and the markers both take their place from here, so equal times fall on the
// same spot.
double CHistogramInstrument::StepPosition(double time) const { return StepAxisPosition(m_stepTimes, time); }

// With the option on, the view follows the screen's review window, its times turned into step
// numbers. When it is switched off, every step is shown again. If it was off before, the view
// stays and is merely applied again.
void CHistogramInstrument::SetReviewOption() {
  const ReviewState& state = TheReviewState();
  const bool follow = state.reviewOption != 0;
  if (follow) {
    const double start = m_screen->m_reviewWindowStart;
    const double end = start + state.timeWindow;
    m_viewStart = CountTimesUpTo(m_stepTimes, start);
    m_viewEnd = std::min(CountTimesUpTo(m_stepTimes, end), m_pointsHeld);
  } else if (m_windowFollow) {
    m_viewStart = 0;
    m_viewEnd = m_pointsHeld;
  }
  m_segment = 0;
  // Stored only after the test above, which needs the previous state to notice that following has
  // just ended.
  m_windowFollow = follow;
  ApplyVisibleRange();
}

void CHistogramInstrument::SetTimeRange() {
  const ReviewState& state = TheReviewState();
  const double start = state.timeRangeStart;
  const double end = state.timeRangeEnd;
  m_segment = 0;
  // The end reaches one step past the count for the end time but never past the steps held: with
  // 23 held, counts of 5 and 12 show 5 to 13, and counts of 5 and 23 show 5 to 23.
  ViewSteps(CountTimesUpTo(m_stepTimes, start), std::min(1 + CountTimesUpTo(m_stepTimes, end), m_pointsHeld));
}

void CHistogramInstrument::RefreshValue() {
  if (m_stepTimes.empty()) return;
  // This is the chart's own marker, used as the review cursor, and not an entry of m_markers.
  if (charts::Chart2D* chart = Chart()) chart->EditMarker().position = StepPosition(TheReviewState().reviewTime);
}

void CHistogramInstrument::AddEventMarker() {
  const ReviewState& state = TheReviewState();
  charts::Chart2D* chart = Chart();
  if (m_stepTimes.empty() || !chart || IsSkippedEvent(state.markerType)) return;
  charts::ChartData& lines = chart->Data(2);
  lines.SetBatched(true);
  // Marker series follow the Y2 channels: with two channels the first marker is series 3.
  // ShowMarkerTip and EndMarkerEdit rely on this order.
  const int series = lines.SeriesCount() + 1;
  lines.SetSeriesCount(series);
  lines.SetPoints(series, 2);
  const double x = StepPosition(state.markerTime);
  lines.SetX(series, 1, x);
  lines.SetX(series, 2, x);
  lines.SetY(series, 1, kMarkerReach);
  lines.SetY(series, 2, -kMarkerReach);
  m_markers.push_back(Marker{series, state.markerTime, state.markerLabel.Left(kMaxLabel)});
  charts::SeriesStyle& style = chart->EditStyle(2, series);
  style.color = m_gridColor;
  style.symbol = charts::SymbolShape::None;
  // Kinds 1 to 4 and 6 keep the program's event styles; the others draw
  // no line and are found by their tip alone.
  const int kind = state.markerType;
  if ((kind >= 1 && kind <= 4) || kind == 6)
    instrument_chart::StyleEventMark(style, kind);
  else
    style.pattern = charts::LinePattern::None;
  if (m_groupChannels[1] == 0) {
    chart->EditAxis(charts::AxisId::Y2).shown = false;
    m_yMin2 = m_yMin;
    m_yMax2 = m_yMax;
    chart->EditAxis(charts::AxisId::Y2).minimum = m_yMin2;
    chart->EditAxis(charts::AxisId::Y2).maximum = m_yMax2;
  }
  lines.SetBatched(false);
}

// Finds the marker by its exact time, so the state must hold the very value stored with it. At
// most one marker goes per call.
void CHistogramInstrument::RemoveFoundMarker() {
  const double time = TheReviewState().markerTime;
  const auto found =
      std::find_if(m_markers.begin(), m_markers.end(), [time](const Marker& m) { return m.time == time; });
  if (m_stepTimes.empty() || found == m_markers.end()) return;
  // The series is set to Removed and the count left alone, because the other entries of m_markers
  // still refer to their series by number.
  if (charts::Chart2D* chart = Chart()) chart->Data(2).SetState(found->series, charts::SeriesState::Removed);
  m_markers.erase(found);
}

// Unlike removal and relabelling, this finds markers by label, ignoring case, and moves each one
// that matches.
void CHistogramInstrument::MoveFoundMarker() {
  const ReviewState& state = TheReviewState();
  charts::Chart2D* chart = Chart();
  if (m_stepTimes.empty() || !chart) return;
  chart->SetBatched(true);
  const double x = StepPosition(state.markerTime);
  for (Marker& marker : m_markers) {
    if (marker.label.CompareNoCase(state.markerLabel) != 0) continue;
    charts::ChartData& lines = chart->Data(2);
    lines.SetX(marker.series, 1, x);
    lines.SetX(marker.series, 2, x);
    lines.SetY(marker.series, 1, kMarkerReach);
    lines.SetY(marker.series, 2, -kMarkerReach);
    // Keeps the entry in step with the line, so that a later search by time finds the marker at
    // its new place.
    marker.time = state.markerTime;
  }
  chart->SetBatched(false);
}

void CHistogramInstrument::SetMarkerLabel() {
  const ReviewState& state = TheReviewState();
  if (m_stepTimes.empty()) return;
  // Only the list changes: the label is not drawn on the chart, and the tip reads it from here
  // when next shown.
  for (Marker& marker : m_markers)
    if (marker.time == state.markerTime) marker.label = state.markerLabel.Left(kMaxLabel);
}

void CHistogramInstrument::OnChartMouseMove(int, int, int x, int y) {
  m_markerTip.RelayMouseMove(x, y);
  const charts::Chart2D* chart = Chart();
  // More series than Y2 channels means that at least one marker series exists; otherwise there is
  // nothing to search.
  if (Reviewing() && !m_stepTimes.empty() && chart && chart->Data(2).SeriesCount() > m_groupChannels[1])
    ShowMarkerTip(x, y);
}

void CHistogramInstrument::ShowMarkerTip(int x, int y) {
  const charts::Chart2D* chart = Chart();
  if (!chart) return;
  const RECT plot = chart->PlotRect();
  double at = 0.0, unused = 0.0;
  // Only the x result is used, so any height inside the plot would do for the conversion; the
  // middle is taken.
  if (!PtInRect(&plot, POINT{x, y}) || !chart->PixelToData(2, x, (plot.top + plot.bottom) / 2, at, unused)) {
    m_markerTip.Hide();
    return;
  }
  const charts::ChartData& lines = chart->Data(2);
  for (int series = m_groupChannels[1] + 1; series <= lines.SeriesCount(); ++series) {
    // A marker at step 7.4 answers to a mouse at 7.5 but not at 7.7. Where several are in reach,
    // the lowest series number comes first.
    if (lines.Points(series) < 1 || std::abs(lines.X(series, 1) - at) > kMarkerTipReach) continue;
    const auto marker =
        std::find_if(m_markers.begin(), m_markers.end(), [series](const Marker& m) { return m.series == series; });
    if (marker == m_markers.end()) break;
    m_markerTip.ShowOverColumn(x, plot, marker->label);
    return;
  }
  m_markerTip.Hide();
}

void CHistogramInstrument::EndMarkerEdit() {
  if (m_stepTimes.empty()) return;
  // Cutting the count back to the Y2 channels drops all marker series at once, since they stand
  // behind the channels.
  if (charts::Chart2D* chart = Chart()) chart->Data(2).SetSeriesCount(m_groupChannels[1]);
}
