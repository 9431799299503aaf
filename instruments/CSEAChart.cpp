// The event-average chart: its layout, colours and scales, each waveform
// into its series with the shadows of earlier ones, automatic ranges, the
// review refresh and the look of a report.
#include <algorithm>
#include <cmath>

#include "datafiles/Formatting.h"
#include "instruments/CScreen.h"
#include "instruments/CSEAInstrument.h"
#include "instruments/PlainColours.h"
#include "instruments/ReviewState.h"
#include "instruments/SpectrumBlock.h"

// Depends on LargeFont and Y2ChannelCount, so both must be set first. The right margin is 25
// without a second axis and 48 or 78 with one, which then needs the space.
void CSEAInstrument::ApplyLayout() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  chart->EditAxis(charts::AxisId::X).fontSize = LargeFont ? 14.0 : 8.25;
  charts::PlotMargins& m = chart->EditArea().margins;
  const bool y2 = Y2ChannelCount > 0;
  m.bottom = LargeFont ? 38 : 21;
  m.top = LargeFont ? 20 : 4;
  m.left = LargeFont ? 78 : 45;
  m.right = y2 ? (LargeFont ? 78 : 48) : 25;
}

// Replaces GridColor with the contrast colour of the background. LoadFromDatabase calls ApplyGrid
// first, so the grid lines take the row's colour and the axis lines the contrast colour.
void CSEAInstrument::ApplyColors() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  chart->EditArea().plotBackground = m_backgroundColor;
  chart->SetBackground(m_backgroundColor);
  GridColor = ContrastColor(m_backgroundColor);
  for (charts::AxisId id : {charts::AxisId::X, charts::AxisId::Y, charts::AxisId::Y2})
    chart->EditAxis(id).lineColor = GridColor;
}

void CSEAInstrument::ApplyGrid() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  for (charts::AxisId id : {charts::AxisId::X, charts::AxisId::Y}) {
    charts::ChartGrid& grid = chart->EditAxis(id).grid;
    grid.pattern = Grid ? charts::LinePattern::Dotted : charts::LinePattern::None;
    grid.color = GridColor;
    grid.automaticSpacing = true;
  }
}

// Chart groups and series count from 1, the colour and width arrays from 0. Places 4 to 7 belong
// to the second axis, so series 2 of group 2 takes LineColors[5].
void CSEAInstrument::ApplySeriesStyles() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  chart->SetBatched(true);
  for (int s = 0; s < YChannelCount; ++s) {
    charts::SeriesStyle& style = chart->EditStyle(1, s + 1);
    style.color = LineColors[s];
    style.lineWidth = LineWidths[s];
    style.symbol = charts::SymbolShape::None;
  }
  for (int s = 0; s < Y2ChannelCount; ++s) {
    charts::SeriesStyle& style = chart->EditStyle(2, s + 1);
    style.color = LineColors[4 + s];
    style.lineWidth = LineWidths[4 + s];
    style.symbol = charts::SymbolShape::None;
  }
  chart->SetBatched(false);
}

// For group 1 with a single channel: the current curve takes the look of place 0, a shadow takes
// ShadowColor and a width of 1.
void CSEAInstrument::ApplySingleSeriesStyle(int series, bool shadow) {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  charts::SeriesStyle& style = chart->EditStyle(1, series);
  style.color = shadow ? ShadowColor : LineColors[0];
  style.lineWidth = shadow ? 1 : LineWidths[0];
  style.symbol = charts::SymbolShape::None;
}

void CSEAInstrument::ApplyScales(bool recompute) {
  // This has to come first, because UpdateScaleCommands rounds the limits that are written to the
  // axes below.
  if (recompute) UpdateScaleCommands();
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  charts::ChartAxis& y = chart->EditAxis(charts::AxisId::Y);
  y.minimum = YMin;
  y.maximum = YMax;
  charts::ChartAxis& x = chart->EditAxis(charts::AxisId::X);
  x.minimum = XMin;
  x.maximum = XMax;
  const double span = XMax - XMin;
  // Shorter time spans get more decimals: an axis from -0.1 to 0.4 spans 0.5 and gets two, one
  // that spans 3 gets one.
  x.labelDecimals = span <= 0.1 ? 3 : span < 1 ? 2 : span <= 4 ? 1 : 0;
  x.origin = charts::OriginPlacement::Minimum;
  charts::ChartAxis& y2 = chart->EditAxis(charts::AxisId::Y2);
  y2.shown = Y2ChannelCount >= 1;
  if (!y2.shown) return;
  y2.minimum = Y2Min;
  y2.maximum = Y2Max;
}

// Draws one waveform for an input counted from 1, where 1 to 4 are on the first axis and 5 to 8 on
// the second. Live blocks come through OnInput and review blocks from RefreshValue. While it
// copies the samples it collects the lowest and highest values for AutoScale.
void CSEAInstrument::OnWaveform(int input, const float* samples, int count, const BlockHeader* header) {
  charts::Chart2D* chart = Chart();
  if (!chart || !header) return;
  const int n = FrameLengthOf(*header);
  const bool review = InReviewSession();
  // One point has no spacing on the time axis: such a waveform is ignored.
  if (count == 0 || n < 2 || count < (review ? n + 1 : n)) return;
  // A review block is read from its second sample, a live one from its last n: with n = 100 and
  // count = 120, drawing starts at samples[20].
  const float* wave = review ? samples + 1 : samples + (count - n);
  int group = SingleChannel() || input <= 4 ? 1 : 2;
  // Input 6 becomes series 2 of group 2. A single channel goes to series 1 of group 1 whatever its
  // input.
  int target = SingleChannel() ? 1 : input <= 4 ? input : input - 4;
  double lo = wave[0], hi = wave[0];
  charts::ChartData& data = chart->Data(group);
  const int others = group == 1 ? YChannelCount : Y2ChannelCount;
  // The other curves on the same axis count towards the range, so automatic scaling still shows
  // them. A series with fewer than two points holds no waveform.
  for (int j = 1; j <= others; ++j) {
    if (j == target || data.Points(j) < 2) continue;
    for (int p = 1; p <= data.Points(j); ++p) {
      lo = std::min(lo, data.Y(j, p));
      hi = std::max(hi, data.Y(j, p));
    }
  }
  // Shadows are for live data, and only after a first waveform: while AwaitingValue is set, the
  // new curve simply fills its own series.
  if (ShadowMode > 0 && !review && !AwaitingValue) {
    chart->SetBatched(true);
    charts::ChartData& first = chart->Data(1);
    group = 1;
    // Two series take turns. If series 1 is the newest, it becomes the shadow and series 2
    // receives the waveform; the next call swaps them, overwriting the older shadow.
    if (ShadowMode == 1) {
      if (first.SeriesCount() == 1) first.SetSeriesCount(2);
      ApplySingleSeriesStyle(NewestInSeries2 ? 2 : 1, true);
      NewestInSeries2 = !NewestInSeries2;
      target = NewestInSeries2 ? 2 : 1;
    } else {
      // Each waveform adds a series: with three present, the third becomes a shadow and the new
      // curve goes into the fourth. RefreshFromSettings sets the count back.
      const int m = first.SeriesCount();
      ApplySingleSeriesStyle(m, true);
      target = m + 1;
      first.SetSeriesCount(m + 1);
    }
    ApplySingleSeriesStyle(target, false);
    chart->SetBatched(false);
  }
  charts::ChartData& series = chart->Data(group);
  series.SetBatched(true);
  if (series.SetPoints(target, n)) {
    series.SetState(target, charts::SeriesState::Shown);
    // n points span n - 1 intervals, so the first lies on XMin and the last on XMax: 6 points from
    // -0.1 to 0.4 are 0.1 apart. The check for n < 2 above keeps the divisor from being zero.
    const double step = (XMax - XMin) / (n - 1);
    for (int i = 0; i < n; ++i) {
      if (!series.SetX(target, i + 1, XMin + i * step) || !series.SetY(target, i + 1, wave[i])) break;
      lo = std::min(lo, static_cast<double>(wave[i]));
      hi = std::max(hi, static_cast<double>(wave[i]));
    }
  }
  series.SetBatched(false);
  // AutoScale still needs the previous waveform's extremes and the old AwaitingValue, so both are
  // updated only after it.
  if (AutoScaling) AutoScale(group, lo, hi);
  if (SingleChannel()) {
    LastWaveformMax = hi;
    LastWaveformMin = lo;
  }
  AwaitingValue = false;
}

// Fits the limits of one axis to lo and hi. The references let the same code change either YMin
// and YMax or Y2Min and Y2Max.
void CSEAInstrument::AutoScale(int group, double lo, double hi) {
  double& low = group == 1 ? YMin : Y2Min;
  double& high = group == 1 ? YMax : Y2Max;
  const double oldLow = low, oldHigh = high;
  if (AwaitingValue || ShadowMode == 0) {
    low = lo;
    high = hi;
  } else if (ShadowMode == 1) {
    // Both the new curve and its shadow must fit: a previous range of -2 to 3 and a new one of -1
    // to 5 give -2 to 5.
    high = std::max(hi, LastWaveformMax);
    low = std::min(lo, LastWaveformMin);
  } else {
    // All earlier curves stay on the chart, so here the range can grow but not shrink.
    high = std::max(high, hi);
    low = std::min(low, lo);
  }
  if (low == oldLow && high == oldHigh) return;
  ApplyScales(true);
  if (TheReviewState().currentInstrument == this) SyncScaleInfo();
}

// Takes the time window from the channels again and empties the chart. If the channel check fails,
// the chart stays as it was.
void CSEAInstrument::RefreshFromSettings() {
  if (!CheckChannelSettings(false)) return;
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  for (int group : {1, 2}) {
    charts::ChartData& data = chart->Data(group);
    const int count = group == 1 ? YChannelCount : Y2ChannelCount;
    data.SetBatched(true);
    data.SetSeriesCount(count);
    // The first series of each group keeps a single point and the rest none; OnWaveform treats
    // both as empty.
    for (int s = 1; s <= count; ++s) data.SetPoints(s, s == 1 ? 1 : 0);
  }
  ApplyScales(true);
  chart->Data(1).SetBatched(false);
  chart->Data(2).SetBatched(false);
  // The next waveform then fills series 1 instead of turning the emptied series into a shadow.
  AwaitingValue = true;
  NewestInSeries2 = false;
}

void CSEAInstrument::RefreshValue() {
  double t = TheReviewState().reviewTime - 0.001;
  // The channel set has only just moved there: it has no block to show yet.
  if (t == m_screen->m_reviewWindowStart) return;
  const double period = m_screen->GetSamplePeriod();
  // Rounds down to a whole sample period: a review time of 10 with a period of 0.25 gives 9.999
  // and then 9.75.
  t = std::trunc(t / period) * period;
  charts::Chart2D* chart = Chart();
  for (int i = 0; i < kPlaces; ++i) {
    if (Channels[i] == 0) continue;
    int count = 0;
    BlockHeader header{};
    float value = 0.0f;
    const float* samples = m_screen->GetChannelBlock(Channels[i], t, 0.125, count, header, -1, value);
    if (samples) {
      OnWaveform(i + 1, samples, count, &header);
    } else if (chart) {
      const int group = i < 4 ? 1 : 2;
      const int series = i < 4 ? i + 1 : i - 3;
      // A channel without a block at this time is emptied, so that no curve from another time
      // stays on screen.
      chart->Data(group).SetPoints(series, series == 1 ? 1 : 0);
    }
  }
}

// Finds the series of group 1 that holds the latest curve, following the places OnWaveform picks
// for each shadow mode.
int CSEAInstrument::NewestSeries() const {
  if (ShadowMode == 1 && NewestInSeries2) return 2;
  if (ShadowMode >= 2 && Chart()) return Chart()->Data(1).SeriesCount();
  return 1;
}

// Zero selects the report look, white with black axes; other values bring the screen look back.
// White curves are turned black in the chart styles alone, so LineColors and ShadowColor keep the
// values needed to restore them.
void CSEAInstrument::SetReportLook(int look) {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  const bool report = look == 0;
  const COLORREF background = report ? kWhite : m_backgroundColor;
  chart->EditArea().plotBackground = background;
  chart->SetBackground(background);
  if (!report) GridColor = ContrastColor(m_backgroundColor);
  const COLORREF axes = report ? kBlack : GridColor;
  chart->EditAxis(charts::AxisId::X).lineColor = axes;
  chart->EditAxis(charts::AxisId::Y).lineColor = axes;
  if (Y2ChannelCount > 0) chart->EditAxis(charts::AxisId::Y2).lineColor = axes;
  if (Grid) chart->EditAxis(charts::AxisId::X).grid.color = report ? ::GetSysColor(COLOR_BTNFACE) : GridColor;
  if (!SingleChannel()) {
    if (!report) {
      ApplySeriesStyles();
      return;
    }
    for (int i = 0; i < kPlaces; ++i) {
      // Relies on used places being packed to the front of each axis: place 5 is in use when
      // Y2ChannelCount is at least 2.
      const bool used = i < 4 ? i < YChannelCount : i - 4 < Y2ChannelCount;
      if (used && LineColors[i] == kWhite) chart->EditStyle(i < 4 ? 1 : 2, i < 4 ? i + 1 : i - 3).color = kBlack;
    }
    return;
  }
  const int newest = NewestSeries();
  // With alternating shadows the two curves are series 1 and 2, so the one that is not newest is
  // the shadow.
  const int other = newest == 1 ? 2 : 1;
  if (report) {
    if (LineColors[0] == kWhite) chart->EditStyle(1, newest).color = kBlack;
    if (ShadowMode == 1 && ShadowColor == kWhite) chart->EditStyle(1, other).color = kBlack;
    return;
  }
  ApplySingleSeriesStyle(newest, false);
  if (ShadowMode == 1) ApplySingleSeriesStyle(other, true);
}

int CSEAInstrument::CopyChartToClipboard() {
  charts::Chart2D* chart = Chart();
  return chart && chart->CopyToClipboard(1, m_hWnd) ? 1 : 0;
}
