/*
 * Plots two channels against each other as a trail, or one channel's successive samples against
 * each other as a cloud of points. Blocks come in through two callbacks to OnInputBlock; for a
 * trail the X block is filled, damped and held until the Y block arrives, and PlotPoints then
 * draws the pair. A finished trail is emptied or kept as a shadow, with series 1 holding the
 * shadows and series 2 the trail in progress. Running extremes are kept whether or not auto
 * scaling is on, so that it can take them over at once. In review, RefreshValue fetches the
 * samples and sends them down the same path.
 */
#include "instruments/CLissajousInstrument.h"

#include <algorithm>
#include <cmath>

#include "acquisition/AcquisitionConstants.h"
#include "datafiles/Formatting.h"
#include "db/ScreenRecords.h"
#include "instruments/CScreen.h"
#include "instruments/InstrumentChart.h"
#include "instruments/InstrumentRows.h"
#include "instruments/ReviewState.h"
#include "instruments/ValueBlocks.h"

namespace {

// Turns the context back into the instrument that GetDataInput put there as its own pointer.
CLissajousInstrument* LissajousOwner(intptr_t context) { return reinterpret_cast<CLissajousInstrument*>(context); }

}  // namespace

CLissajousInstrument::CLissajousInstrument(CScreen* host) : CChartInstrument(kTemplateId, kChartId, host, false) {
  static const bool registered =
      (instrument_chart::RegisterTemplate(kTemplateId, kChartId, 162, 78, 0, 152, 72), true);
  (void)registered;
  m_backgroundColor = RGB(255, 255, 255);
  m_sizeClass = 5;
  // kNoData marks that there is no earlier value to fill a gap with or to continue damping from.
  m_lastValid[0] = m_lastValid[1] = acq::kNoData;
  m_lastDamped[0] = m_lastDamped[1] = acq::kNoData;
}

BOOL CLissajousInstrument::OnInitDialog() {
  CChartInstrument::OnInitDialog();
  if (charts::Chart2D* chart = Chart()) {
    chart->EditGroup(1).type = charts::ChartType::Plot;
    chart->Data(1).SetSeriesCount(1);
  }
  m_initialised = true;
  return TRUE;
}

// Checks the channels before any window is made. A missing channel is set to 0 and ends the load,
// and in check mode a good row returns without creating a window.
int CLissajousInstrument::LoadFromDatabase(int controlId) {
  CRecLissajous row(&m_screen->ScreenDatabase());
  const int found = OpenInstrumentRow(row, controlId);
  if (found != kLoaded) return found;
  m_channel[0] = row.Channel1Number;
  m_channel[1] = row.Channel2Number;
  m_description[0] = row.Channel1Description;
  m_description[1] = row.Channel2Description;
  m_autoScaling = row.AutoScaling != 0;
  m_connection = row.ConnectionType;
  const int kind = OneChannel() ? kPairedKind : 0;
  if (m_screen->CheckInstrumentChannel(m_channel[0], kind, m_description[0]) == CScreen::kChannelMissing) {
    m_channel[0] = 0;
    // A cloud is fed by one channel, so both numbers are cleared together.
    if (OneChannel()) m_channel[1] = 0;
    return kLoadMissingRow;
  }
  if (!OneChannel() &&
      m_screen->CheckInstrumentChannel(m_channel[1], 0, m_description[1]) == CScreen::kChannelMissing) {
    m_channel[1] = 0;
    return kLoadMissingRow;
  }
  if (m_screen->m_checkMode) return kLoaded;
  // The chart comes with the window, so the font, margins and chart setup have to follow this
  // call.
  if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
  m_backgroundColor = static_cast<COLORREF>(row.BackgroundColor);
  m_foreColor = static_cast<COLORREF>(row.ForeColor);
  m_gridColor = static_cast<COLORREF>(row.GridColor);
  m_grid = row.Grid != 0;
  m_lineWidth = row.LineWidth;
  m_period = row.Period;
  m_shadowMode = row.ShadowMode;
  m_shadowColor = static_cast<COLORREF>(row.ShadowColor);
  // The running extremes start from the stored scale, so switching auto scaling on before any data
  // keeps the range.
  m_scaleMax = m_runningMax = row.ScaleMax;
  m_scaleMin = m_runningMin = row.ScaleMin;
  const bool damped = row.TimePeriod > 0;
  SetDampingPeriod(1, damped ? row.TimePeriod : 0.0);
  SetDampingEnabled(1, damped);
  m_largeFont = row.LargeFont != 0;
  ApplyFontAndMargins();
  row.Close();
  SetUpChart();
  return kLoaded;
}

void CLissajousInstrument::SetUpChart() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  charts::ChartData& data = chart->Data(1);
  if (MarksNewest()) {
    data.SetSeriesCount(2);
    data.SetPoints(2, 1);
  }
  data.SetPoints(1, 1);
  // The loaded grid shows in the colour the row gives it.
  ApplyLook(true);
  ApplySeriesStyle(1, false);
  ApplyScale();
  instrument_chart::SetGrid(*chart, m_grid, m_gridColor);
}

void CLissajousInstrument::ApplyFontAndMargins() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  chart->EditAxis(charts::AxisId::X).fontSize = m_largeFont ? 14.0 : 8.25;
  charts::PlotMargins& margins = chart->EditArea().margins;
  margins.top = m_largeFont ? 21 : 16;
  margins.bottom = m_largeFont ? 38 : 21;
  if (OneChannel()) {
    margins.left = m_largeFont ? 72 : 45;
    margins.right = m_largeFont ? 40 : 25;
  } else {
    margins.left = m_largeFont ? 40 : 25;
    margins.right = m_largeFont ? 35 : 20;
  }
}

// Styles one series of a trail, as shadow or as current trail. For a cloud both arguments are
// ignored and the point styles are set for the series in use.
void CLissajousInstrument::ApplySeriesStyle(int series, bool shadow) {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  charts::SeriesStyle& style = chart->EditStyle(1, series);
  if (!OneChannel()) {
    style.pattern = charts::LinePattern::Solid;
    style.color = shadow ? m_shadowColor : m_foreColor;
    // A stored width of 0 still draws the trail 1 wide, while shadows stay at 1 whatever the
    // setting.
    style.lineWidth = shadow ? 1 : std::max(1, m_lineWidth);
    style.symbol = charts::SymbolShape::None;
    return;
  }
  // A cloud shows its points without joining them.
  auto dots = [](charts::SeriesStyle& dot, COLORREF color, int size) {
    dot.pattern = charts::LinePattern::None;
    dot.symbol = charts::SymbolShape::Dot;
    dot.symbolColor = color;
    dot.symbolSize = size;
  };
  dots(chart->EditStyle(1, 1), m_foreColor, m_lineWidth);
  if (MarksNewest()) dots(chart->EditStyle(1, 2), m_shadowColor, m_shadowMode);
}

void CLissajousInstrument::SetReportLook(bool screenLook) {
  // Back from a report the grid takes the background's contrast; the
  // designer keeps the colour the row holds, which it saves again.
  if (screenLook && !IsDesignMode()) m_gridColor = ContrastColor(m_backgroundColor);
  ApplyLook(screenLook);
}

// The screen look uses the instrument's own colours, the report look black on white. The colour
// members are left alone, so calling it again with true brings the screen look back.
void CLissajousInstrument::ApplyLook(bool screenLook) {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  const COLORREF background = screenLook ? m_backgroundColor : RGB(255, 255, 255);
  chart->SetBackground(background);
  chart->EditArea().plotBackground = background;
  const COLORREF contrast = ContrastColor(m_backgroundColor);
  const COLORREF axes = screenLook ? contrast : RGB(0, 0, 0);
  chart->EditAxis(charts::AxisId::X).lineColor = axes;
  chart->EditAxis(charts::AxisId::Y).lineColor = axes;
  if (m_grid) chart->EditAxis(charts::AxisId::X).grid.color = screenLook ? m_gridColor : ::GetSysColor(COLOR_BTNFACE);
  const COLORREF series = screenLook ? m_foreColor : RGB(0, 0, 0);
  charts::SeriesStyle& style = chart->EditStyle(1, 1);
  (OneChannel() ? style.symbolColor : style.color) = series;
}

bool CLissajousInstrument::CopyChartToClipboard() {
  charts::Chart2D* chart = Chart();
  return chart && chart->CopyToClipboard(charts::kClipboardBitmap, m_hWnd);
}

// A trail's axes are symmetric about 0, so a maximum of 5 gives -5 to 5 and m_scaleMin plays no
// part. A cloud runs from m_scaleMin to m_scaleMax on both axes.
void CLissajousInstrument::ApplyScale() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  chart->SetBatched(true);
  for (charts::AxisId id : {charts::AxisId::X, charts::AxisId::Y}) {
    charts::ChartAxis& axis = chart->EditAxis(id);
    axis.minimum = OneChannel() ? m_scaleMin : -m_scaleMax;
    axis.maximum = m_scaleMax;
  }
  chart->SetBatched(false);
}

// Leaves a series with a single hole to show while keeping the size it had, so the next trail can
// be written without growing it. The caller must have made sure there is a chart.
void CLissajousInstrument::EmptySeries(int series) {
  charts::ChartData& data = Chart()->Data(1);
  const int allocated = data.Points(series);
  data.SetPoints(series, 1);
  data.SetY(series, 1, data.HoleValue());
  data.SetPoints(series, allocated);
  data.SetFirstPoint(series, 1);
  data.SetLastPoint(series, 1);
}

// Starts the picture again. The flags are reset even without a chart, and the held X block is left
// alone, which OnInputBlock relies on when it resets between X and Y in review.
void CLissajousInstrument::ResetTrail() {
  m_redrawPending = true;
  m_styleReset = true;
  m_hasPrevious = false;
  m_trailLength = 0;
  m_shadowIndex = 0;
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  charts::ChartData& data = chart->Data(1);
  data.SetBatched(true);
  data.SetSeriesCount(1);
  if (MarksNewest()) {
    data.SetSeriesCount(2);
    data.SetPoints(2, 0);
    data.SetPoints(2, 1);
  }
  // Going through 0 points drops the old contents before the single starting point is made.
  data.SetPoints(1, 0);
  data.SetPoints(1, 1);
  data.SetLastPoint(1, 1);
  data.SetBatched(false);
  ApplyScale();
}

// A review picture is rebuilt by RefreshValue, so a reset from outside must not wipe it.
void CLissajousInstrument::ResetDisplay() {
  if (!Reviewing()) ResetTrail();
}

void CLissajousInstrument::StopDisplay() {
  if (!m_running) return;
  m_styleReset = true;
  m_previous = 0.0f;
  CInstrument::StopDisplay();
}

bool CLissajousInstrument::GetDataInput(int index, InputDescriptor& input) {
  if (index < 0 || index > 1) return false;
  input.channel = m_channel[index];
  input.callback = index == 0 ? &OnXBlock : &OnYBlock;
  input.context = reinterpret_cast<intptr_t>(this);
  return true;
}

void CLissajousInstrument::OnXBlock(float* samples, ConsumerBlockInfo* info, int count, intptr_t context) {
  CLissajousInstrument* self = LissajousOwner(context);
  if (info && self->TakesBlocks()) self->OnInputBlock(1, samples, count, *info);
}

void CLissajousInstrument::OnYBlock(float* samples, ConsumerBlockInfo* info, int count, intptr_t context) {
  CLissajousInstrument* self = LissajousOwner(context);
  if (info && self->TakesBlocks()) self->OnInputBlock(2, samples, count, *info);
}

// Takes input 1 (X) before input 2 (Y) of the same delivery. Empty blocks are dropped, and so are
// review blocks once a picture has been drawn.
void CLissajousInstrument::OnInputBlock(int input, const float* samples, int count, const BlockHeader& header) {
  if (!samples || count <= 0 || !Chart()) return;
  if (Reviewing()) {
    // Review draws the first blocks after a reset: those played from the
    // session's start, or those fetched for the review time.
    if ((m_screen->m_reviewWindowStart != 0.0 && !m_reviewFetch) || !m_redrawPending) return;
    // In review this runs for X and again for Y, because m_redrawPending is cleared after Y has
    // been plotted. With no shadows the trail then stays in series 1.
    ResetTrail();
    m_shadowMode = 0;
  }
  if (OneChannel()) {
    // The cloud is built from the second input alone; taking both would plot the samples twice.
    if (input == 1) return;
    charts::ChartData& data = Chart()->Data(1);
    data.SetBatched(true);
    for (int i = 0; i < count; ++i) {
      if (!acq::IsValid(samples[i])) continue;
      // Each valid sample is plotted against the one before it: 3, 5, 4 gives the points (3, 5)
      // and (5, 4). The previous sample is kept across blocks, and an invalid one is skipped
      // without breaking the chain.
      if (m_hasPrevious) PlotCloudPoint(m_previous, samples[i]);
      m_previous = samples[i];
      m_hasPrevious = true;
    }
    data.SetBatched(false);
    m_redrawPending = false;
    return;
  }
  const int k = input - 1;
  // A block before its channel's valid data, also after a restart: what was
  // held before is stale and must not fill the new run's gaps.
  if (BlockPrecedesData(header)) m_lastValid[k] = acq::kNoData;
  std::vector<float>& work = m_blockWork;
  work.assign(samples, samples + count);
  // Gaps take the last valid value, so 2, none, 3 becomes 2, 2, 3. With nothing valid before the
  // gap it stays kNoData, and PlotPoints leaves those points out.
  for (float& value : work) {
    if (acq::IsValid(value)) {
      m_lastValid[k] = value;
      m_hadValid[k] = true;
    } else {
      value = m_lastValid[k];
    }
  }
  // A channel that has had no valid sample yet ends the pair, and a Y block without its X is
  // dropped, since it has nothing to be paired with.
  if (!m_hadValid[k] || (input == 2 && !m_xPending)) {
    m_xPending = false;
    return;
  }
  DampBlock(k, work, header);
  if (input == 1) {
    // Swapping avoids a copy and hands the old X buffer back to be reused as work space.
    m_pendingX.swap(work);
    m_xPending = true;
    return;
  }
  PlotPoints(work, header);
  m_redrawPending = false;
}

// Redraws the picture for the review time from samples fetched for the span that ends there. The
// span is the period in whole seconds, or for a period under 1 the time window, at least 1 second.
void CLissajousInstrument::RefreshValue() {
  if (!Reviewing() || !Chart()) return;
  const ReviewState& state = TheReviewState();
  const double span = m_period >= 1.0 ? std::trunc(m_period) : std::max(1.0, state.timeWindow);
  const double end = state.reviewTime;
  // The start is cut off at the session's beginning: a review time of 3.5 with a period of 10
  // fetches 0 to 3.5.
  const double start = std::max(0.0, end - span);
  // Resetting before the span is tested leaves an empty picture, not an old one, when there is
  // nothing to fetch.
  ResetTrail();
  if (end <= start) return;
  // Lets the blocks below past the review test in OnInputBlock. X is fetched first, as the pairing
  // needs.
  m_reviewFetch = true;
  for (int input = 0; input < 2; ++input) {
    if (m_channel[input] == 0) continue;
    int count = 0;
    BlockHeader header;
    float before = 0.0f;
    const float* samples = m_screen->GetChannelBlock(m_channel[input], start, end - start, count, header, -1, before);
    OnInputBlock(input + 1, samples, count, header);
  }
  m_reviewFetch = false;
}

void CLissajousInstrument::DampBlock(int k, std::vector<float>& work, const BlockHeader& header) {
  if (Reviewing() || m_dampingPeriod[0] <= 0 || header.effectiveRate == 0) return;
  // Both inputs smooth with the first input's settings, each from its own
  // last output.
  m_restart = false;
  // The smoothing state is shared between the inputs, so this input's last output is loaded before
  // the block and saved after it. Without that, X would continue from Y's value.
  m_smoothStarted = acq::IsValid(m_lastDamped[k]);
  if (m_smoothStarted) m_smoothState = m_lastDamped[k];
  SmoothBlock(work.data(), header.effectiveRate, static_cast<int>(work.size()), 1);
  m_lastDamped[k] = work.back();
}

void CLissajousInstrument::PlotCloudPoint(double x, double y) {
  charts::ChartData& data = Chart()->Data(1);
  const int n = ++m_trailLength;
  // The first point sets both extremes from x and y. After that x is the previous point's y and
  // already counted, so y alone is compared.
  if (n == 1) {
    m_runningMax = std::max(x, y);
    m_runningMin = std::min(x, y);
  } else {
    m_runningMax = std::max(m_runningMax, y);
    m_runningMin = std::min(m_runningMin, y);
  }
  data.SetPoints(1, n);
  data.SetX(1, n, x);
  data.SetY(1, n, y);
  // Series 2 holds one point that is overwritten each time, so it marks the newest.
  if (MarksNewest()) {
    data.SetX(2, 1, x);
    data.SetY(2, 1, y);
  }
  if (m_autoScaling && (m_scaleMax != m_runningMax || m_scaleMin != m_runningMin)) {
    m_scaleMax = m_runningMax;
    m_scaleMin = m_runningMin;
    ApplyScale();
  }
}

void CLissajousInstrument::PlotPoints(const std::vector<float>& y, const BlockHeader& header) {
  charts::Chart2D* chart = Chart();
  charts::ChartData& data = chart->Data(1);
  chart->SetBatched(true);
  // The blocks are paired at their newest ends.
  const int n = static_cast<int>(std::min(y.size(), m_pendingX.size()));
  const float* xs = m_pendingX.data() + (m_pendingX.size() - n);
  const float* ys = y.data() + (y.size() - n);
  if (m_styleReset) {
    ApplySeriesStyle(data.SeriesCount(), false);
    m_styleReset = false;
  }
  const int seconds = static_cast<int>(m_period);
  const int rate = static_cast<int>(header.effectiveRate);
  const int shadows = m_shadowMode;
  // Sizes are in points. A period of 2 s at 100 per second with 3 shadows gives a window of 200, a
  // capacity of 301 and a shadow capacity of 901; the extra second leaves room for a block that
  // runs past the window.
  const int window = seconds * rate;
  const int capacity = (seconds + 1) * rate + 1;
  const int shadowCapacity = (seconds + 1) * rate * shadows + 1;
  int active = data.SeriesCount();
  bool switched = false;
  // The first full trail turns into a shadow where it lies: series 1 is restyled and the new trail
  // goes to series 2. No points are copied, so the branch below is skipped through switched.
  if (m_trailLength >= window && shadows > 0 && active == 1) {
    ApplySeriesStyle(1, true);
    data.SetSeriesCount(2);
    ApplySeriesStyle(2, false);
    m_shadowIndex = 1;
    active = 2;
    switched = true;
  }
  if (data.Points(active) < capacity) {
    if (active == 1) {
      data.SetPoints(1, capacity + 1);
      data.SetFirstPoint(1, 1);
      data.SetLastPoint(1, std::max(1, m_trailLength));
    } else {
      // The last shown point is saved and set again around the resize, so the shadow stays visible
      // at its old length.
      const int shown = data.LastPoint(1);
      data.SetPoints(1, shadowCapacity + 1);
      data.SetLastPoint(1, shown);
      data.SetPoints(2, capacity + 1);
      data.SetFirstPoint(2, 1);
      data.SetLastPoint(2, 0);
    }
    if (m_trailLength == 0 && active == 1) m_runningMax = 0;
  }
  if (m_trailLength >= window) {
    // Without shadows a full trail is wiped and its maximum forgotten. A period under 1 s makes
    // the window 0, so this happens at every block.
    if (shadows == 0) {
      EmptySeries(1);
      m_runningMax = 0;
    } else if (!switched) {
      bool recompute = false;
      // When the slots are full the shadows are all cleared, not just the oldest. With 3 shadows,
      // trails 1 to 3 fill slots 0 to 2, and trail 4 empties the series and takes slot 0, its
      // points giving the new running maximum.
      if (m_shadowIndex >= shadows) {
        EmptySeries(1);
        m_runningMax = 0;
        m_shadowIndex = 0;
        recompute = true;
      }
      // The finished trail becomes the next shadow.
      const int base = m_shadowIndex * window;
      // Slots are one window apart, but a trail can be a little longer, so the series is grown to
      // fit it; the overhang is overwritten by the next shadow.
      data.SetPoints(1, std::max(data.Points(1), base + m_trailLength + 1));
      for (int k = 1; k <= m_trailLength; ++k) {
        const double px = data.X(2, k), py = data.Y(2, k);
        data.SetX(1, base + k, px);
        data.SetY(1, base + k, py);
        if (recompute) m_runningMax = std::max({m_runningMax, std::fabs(px), std::fabs(py)});
      }
      ++m_shadowIndex;
      data.SetLastPoint(1, base + m_trailLength);
      EmptySeries(2);
    }
    m_trailLength = 0;
  }
  if (Reviewing()) {
    data.SetPoints(1, n + 1);
    if (data.SeriesCount() > 1) data.SetPoints(2, 1);
  }
  // Covers a block larger than the spare second allowed for above.
  if (data.Points(active) < m_trailLength + n + 1) data.SetPoints(active, m_trailLength + n + 1);
  int counted = 0;
  for (int i = 0; i < n; ++i) {
    if (!acq::IsValid(xs[i]) || !acq::IsValid(ys[i])) continue;
    ++counted;
    // Points are numbered from 1 and skipped samples leave no hole, so the trail length counts
    // plotted points, not time.
    data.SetX(active, m_trailLength + counted, xs[i]);
    data.SetY(active, m_trailLength + counted, ys[i]);
    // The largest magnitude on either axis is enough, because the trail's axes are symmetric.
    m_runningMax = std::max({m_runningMax, std::fabs(static_cast<double>(xs[i])), std::fabs(static_cast<double>(ys[i]))});
  }
  m_trailLength += counted;
  data.SetFirstPoint(active, 1);
  data.SetLastPoint(active, m_trailLength);
  m_pendingX.clear();
  m_xPending = false;
  chart->SetBatched(false);
  if (m_autoScaling && m_scaleMax != m_runningMax) {
    m_scaleMax = m_runningMax;
    ApplyScale();
  }
}

// A trail reports a minimum of 0 that cannot be edited, as its lower end follows from the maximum.
ScaleInfo CLissajousInstrument::GetScaleInfo(ScaleInfo& info) {
  info.inputs = 1;
  info.maximum[0] = static_cast<float>(m_scaleMax);
  info.minimum[0] = OneChannel() ? static_cast<float>(m_scaleMin) : 0.0f;
  info.minimumEditable[0] = OneChannel();
  info.scaleLocked = m_autoScaling;
  return info;
}

bool CLissajousInstrument::SetScaleInfo(ScaleInfo info) {
  // The members are doubles but were given out as floats, so they are compared as floats; a scale
  // of 0.1 handed back unchanged would otherwise look edited.
  if (info.maximum[0] != static_cast<float>(m_scaleMax) ||
      (OneChannel() && info.minimum[0] != static_cast<float>(m_scaleMin))) {
    m_scaleMax = info.maximum[0];
    if (OneChannel()) m_scaleMin = info.minimum[0];
    ApplyScale();
  }
  MarkModified();
  return true;
}

// Switching auto scaling on jumps to the extremes gathered so far; switching it off keeps the
// present scale.
void CLissajousInstrument::ToggleDisplayOption() {
  m_autoScaling = !m_autoScaling;
  if (m_autoScaling && (m_scaleMax != m_runningMax || (OneChannel() && m_scaleMin != m_runningMin))) {
    m_scaleMax = m_runningMax;
    if (OneChannel()) m_scaleMin = m_runningMin;
    ApplyScale();
  }
  if (TheReviewState().currentInstrument == this) SyncScaleInfo();
  MarkModified();
}

// Stores the scale settings alone; point sizes and damping are written by their own dialogs. The
// row's minimum is left untouched for a trail, which does not use it.
bool CLissajousInstrument::SaveToDatabase() {
  CRecLissajous row(&m_screen->ScreenDatabase());
  if (OpenOwnRowForWriting(row, *this) != kLoaded) return false;
  row.Edit();
  row.AutoScaling = m_autoScaling;
  row.ScaleMax = m_scaleMax;
  if (OneChannel()) row.ScaleMin = m_scaleMin;
  row.Update();
  return true;
}
