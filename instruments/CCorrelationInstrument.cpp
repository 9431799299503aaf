/*
 * Plots one frame of a single channel as a curve over lags centred on zero. Live blocks come in
 * through OnDataBlock and reviewed ones are fetched by RefreshValue; both end in PlotFrame, which
 * also keeps the axis limits. Those limits live in m_yMin, m_yMax and m_xHalfSpan, which
 * SaveToDatabase stores. Loading has to create the window before the colours, font and preview are
 * applied, because these do nothing without a chart.
 */
#include "instruments/CCorrelationInstrument.h"

#include <algorithm>
#include <cmath>

#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "db/ScreenRecords.h"
#include "instruments/CScreen.h"
#include "instruments/InstrumentChart.h"
#include "instruments/InstrumentMenus.h"
#include "instruments/InstrumentNumbers.h"
#include "instruments/InstrumentRows.h"
#include "instruments/ReviewState.h"
#include "instruments/SpectrumBlock.h"

CCorrelationInstrument::CCorrelationInstrument(CScreen* host)
    : CChartInstrument(kTemplateId, kChartId, host, false) {
  static const bool registered =
      (instrument_chart::RegisterTemplate(kTemplateId, kChartId, 162, 78, 0, 162, 71), true);
  (void)registered;
  m_sizeClass = 1;
}

BOOL CCorrelationInstrument::OnInitDialog() {
  CChartInstrument::OnInitDialog();
  if (charts::Chart2D* chart = Chart()) {
    // One series with a single point is the empty state, the same one ResetDisplay returns to.
    chart->Data(1).SetSeriesCount(1);
    chart->Data(1).SetPoints(1, 1);
  }
  m_initialised = true;
  return TRUE;
}

int CCorrelationInstrument::LoadFromDatabase(int controlId) {
  CRecCorrelation row(&m_screen->ScreenDatabase());
  const int found = OpenInstrumentRow(row, controlId);
  if (found != kLoaded) return found;
  m_channel = row.ChannelNumber;
  m_description = row.ChannelDescription;
  // A missing channel sets m_channel to 0, the value at which RefreshValue does nothing.
  if (m_screen->CheckInstrumentChannel(m_channel, kFrameKind, m_description) == CScreen::kChannelMissing) {
    m_channel = 0;
    return kLoadMissingRow;
  }
  // Check mode ends here: the row and its channel have been verified, and no window is created.
  if (m_screen->m_checkMode) return kLoaded;
  if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
  m_yMax = row.YMax;
  m_yMin = row.YMin;
  m_xHalfSpan = row.XMax;
  m_color = static_cast<COLORREF>(row.Color);
  m_backgroundColor = static_cast<COLORREF>(row.BackgroundColor);
  m_largeFont = row.LargeFont != 0;
  row.Close();
  ApplyLargeFont();
  ApplyBackground();
  ApplyColor();
  // The axis grows downwards from zero with what is drawn.
  m_yMin = 0.0;
  if (IsDesignMode()) DrawPreview();
  return kLoaded;
}

// Only fills the fields; Edit and Update are left to the caller.
void CCorrelationInstrument::WriteRow(CRecCorrelation& row) const {
  row.BackgroundColor = static_cast<int>(m_backgroundColor);
  row.ChannelNumber = static_cast<short>(m_channel);
  row.ChannelDescription = m_description;
  row.Color = static_cast<int>(m_color);
  row.YMax = m_yMax;
  row.YMin = m_yMin;
  row.XMax = m_xHalfSpan;
  row.LargeFont = m_largeFont;
}

void CCorrelationInstrument::ApplyLargeFont() {
  if (charts::Chart2D* chart = Chart()) chart->EditAxis(charts::AxisId::X).fontSize = m_largeFont ? 14.0 : 8.25;
}

void CCorrelationInstrument::ApplyBackground() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  chart->EditArea().plotBackground = m_backgroundColor;
  chart->SetBackground(m_backgroundColor);
  // The axis lines take a colour contrasting with the new background, so they must be set again
  // whenever it changes.
  const COLORREF contrast = ContrastColor(m_backgroundColor);
  chart->EditAxis(charts::AxisId::X).lineColor = contrast;
  chart->EditAxis(charts::AxisId::Y).lineColor = contrast;
}

void CCorrelationInstrument::ApplyColor() {
  if (charts::Chart2D* chart = Chart()) chart->EditStyle(1, 1).color = m_color;
}

void CCorrelationInstrument::DrawPreview() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  charts::ChartData& data = chart->Data(1);
  data.SetBatched(true);
  data.SetPoints(1, kPreviewPoints);
  // Spreads the points evenly from kPreviewStart to its negative, so kPreviewPoints must be above
  // 1.
  const double step = -2.0 * kPreviewStart / (kPreviewPoints - 1);
  for (int i = 1; i <= kPreviewPoints; ++i) {
    const double lag = kPreviewStart + step * (i - 1);
    // A damped cosine that peaks at m_yMax for lag 0; at lag 3 it is about 0.37 * -0.99, or -0.36
    // times m_yMax.
    data.SetX(1, i, lag);
    data.SetY(1, i, m_yMax * std::exp(-std::fabs(lag) / 3.0) * std::cos(lag));
  }
  data.SetBatched(false);
}

void CCorrelationInstrument::ResetDisplay() {
  if (charts::Chart2D* chart = Chart()) {
    charts::ChartData& data = chart->Data(1);
    data.SetBatched(true);
    data.SetPoints(1, 1);
    data.SetBatched(false);
  }
}

// Writes just the axis limits back to the instrument's own row; colours, font and channel keep
// their stored values.
bool CCorrelationInstrument::SaveToDatabase() {
  CRecCorrelation row(&m_screen->ScreenDatabase());
  if (OpenOwnRowForWriting(row, *this) != kLoaded) return false;
  row.Edit();
  row.YMax = m_yMax;
  row.YMin = m_yMin;
  row.XMax = m_xHalfSpan;
  row.Update();
  return true;
}

// Reports a fixed scale of 0 to 1 that cannot be edited, even when m_yMin has gone below zero.
ScaleInfo CCorrelationInstrument::GetScaleInfo(ScaleInfo& info) {
  info.inputs = 1;
  info.minimum[0] = 0.0f;
  info.maximum[0] = 1.0f;
  info.minimumEditable[0] = info.maximumEditable[0] = false;
  info.scaleLocked = false;
  return info;
}

bool CCorrelationInstrument::GetDataInput(int index, InputDescriptor& input) {
  if (index != 0) return false;
  input.channel = m_channel;
  input.callback = &OnDataBlock;
  // OnDataBlock is static and casts this context back to the instrument, so the object must
  // outlive the registration of its input.
  input.context = reinterpret_cast<intptr_t>(this);
  return true;
}

void CCorrelationInstrument::OnDataBlock(float* samples, ConsumerBlockInfo* info, int count, intptr_t context) {
  auto* self = reinterpret_cast<CCorrelationInstrument*>(context);
  if (info && self->TakesBlocks()) self->PlotFrame(samples, count, *info);
}

void CCorrelationInstrument::PlotFrame(const float* samples, int count, const BlockHeader& header) {
  charts::Chart2D* chart = Chart();
  const int frame = FrameLengthOf(header);
  // A frame is drawn only from samples that were handed over: an empty
  // frame or a block shorter than one frame draws nothing.
  if (!chart || !samples || frame <= 0 || count < frame) return;
  // A live block shows its last frame, a reviewed one its first, which begins at the requested
  // time. With 600 samples and a frame of 256, live drawing starts at sample 344.
  if (!Reviewing()) samples += count - frame;
  const double yMax = 1.0;
  // Starting from the current minimum means the axis only ever grows downwards here: after a low
  // of -0.35, a frame reaching -0.1 leaves it at -0.35. Loading sets it back to zero.
  double yMin = m_yMin;
  // Half the distance between first and last sample: a frame of 5 runs from -2 to 2 lag steps,
  // with its middle sample at zero.
  const double halfSpan = (frame - 1) * kLagStep / 2.0;
  charts::ChartData& data = chart->Data(1);
  data.SetBatched(true);
  data.SetPoints(1, frame);
  for (int i = 0; i < frame; ++i) {
    data.SetX(1, i + 1, i * kLagStep - halfSpan);
    data.SetY(1, i + 1, samples[i]);
    yMin = std::min<double>(yMin, samples[i]);
  }
  data.SetBatched(false);
  // The axes are edited only when a limit moved. Exact comparison works because an equal frame
  // length gives the identical half span.
  if (yMax == m_yMax && yMin == m_yMin && halfSpan == m_xHalfSpan) return;
  m_yMax = yMax;
  m_yMin = yMin;
  m_xHalfSpan = halfSpan;
  charts::ChartAxis& y = chart->EditAxis(charts::AxisId::Y);
  y.minimum = m_yMin;
  y.maximum = m_yMax;
  charts::ChartAxis& x = chart->EditAxis(charts::AxisId::X);
  x.minimum = -m_xHalfSpan;
  x.maximum = m_xHalfSpan;
}

// Draws the frame at the review time; nothing happens at the very start of the review window or
// without a channel.
void CCorrelationInstrument::RefreshValue() {
  const double time = TheReviewState().reviewTime;
  if (time == m_screen->m_reviewWindowStart || m_channel == 0) return;
  const double period = m_screen->GetSamplePeriod();
  // Rounds the time down to a whole sample period: 3.7 with a period of 0.5 becomes 3.5. A period
  // of zero or less would break the division, so the time is then used as it is.
  const double t = period > 0.0 ? std::trunc(time / period) * period : time;
  int count = 0;
  BlockHeader header;
  float before = 0.0f;
  const float* samples = m_screen->GetChannelBlock(m_channel, t, kReviewSpan, count, header, -1, before);
  if (samples && count > 0) PlotFrame(samples, count, header);
}

HMENU CCorrelationInstrument::BuildContextMenu(CMenu& menu) {
  if (!menu.CreatePopupMenu()) return nullptr;
  const ReviewState& state = TheReviewState();
  // Virtual channel settings are locked while a live measurement runs, unless it is paused without
  // being frozen.
  const bool locked = !Reviewing() && state.running && (!state.paused || state.frozen);
  menu.AppendMenu(MF_STRING, kShowConnection, LoadLangString(1053));
  menu.AppendMenu(MF_STRING | Greyed(!m_editableVirtualChannel || locked), kEditVirtualSettings, LoadLangString(1054));
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING, kHide, LoadLangString(2307));
  return menu.m_hMenu;
}

bool CCorrelationInstrument::OnCommand(int command) {
  switch (command) {
    case kShowConnection:
    case kDesignShowConnection: ShowConnectedChannels(ChannelConnectionText(m_channel, m_description, 0, -1), 0); return true;
    case kEditVirtualSettings: m_screen->EditVirtChannelSettings(-1); return true;
    case kHide: HideFromScreen(); return true;
    // These commands are reported as handled although nothing is done, whereas unknown ones return
    // false.
    case 6000: case 6001: case 6003: case 6007: case 6020: case 8590: return true;
    default: return false;
  }
}
