/*
 * Draws successive spectra as a 3D surface with frequency across, amplitude upward and time in
 * depth. Loading reads the row, settles the frequency grid and computes the visible bins; blocks
 * then arrive through OnBlock, and ProcessBlock thins their spectra into rows, while OnClock moves
 * the time axis on in live use. m_timeStart, m_rowTime, m_rows and m_layout tie these together:
 * they say where the axis starts, when the next row is due and how many rows fit. Review takes the
 * same path but sets the surface as one grid, and adds a time marker and the outline of the
 * spectrum at the review time.
 */
#include "instruments/C3DInstrument.h"

#include <algorithm>
#include <cmath>

#include "charts/ChartWindow.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "db/ScreenRecords.h"
#include "dialogs/CVisibleScaleSettings.h"
#include "instruments/CScreen.h"
#include "instruments/InstrumentMenus.h"
#include "instruments/InstrumentRows.h"
#include "instruments/ReviewState.h"
#include "instruments/SpectrumBlock.h"
#include "instruments/SpectrumMenu.h"
#include "instruments/SpectrumPalette.h"
#include "win32/DialogTemplate.h"

namespace {

constexpr int kStartElevation = 334, kStartRotation = 327, kStartZoom = 70, kStartHorizontal = 4,
              kStartVertical = -10;

void RegisterC3DInstrumentTemplate() {
  charts::RegisterChartClasses();
  win32::DialogTemplate dialog;
  dialog.style = WS_CHILD | DS_SETFONT;
  dialog.cx = 200;
  dialog.cy = 150;
  dialog.items.push_back({C3DInstrument::kChartId, charts::kTChartClass, u"", WS_VISIBLE, 0, 0, 0, 200, 150});
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(C3DInstrument::kTemplateId), std::move(dialog));
}

C3DInstrument* ThreeDOwner(intptr_t context) { return reinterpret_cast<C3DInstrument*>(context); }

}  // namespace

// Chooses how many rows fill the window, how many spectra make one row and how far apart the rows
// lie. Below 4 seconds each spectrum is a row: 2 seconds at 8 a second give 16 rows, 0.125 apart.
C3DInstrument::RowLayout C3DInstrument::RowsForWindow(double seconds, int spectraPerSecond) {
  const int r = std::max(spectraPerSecond, 1);
  if (seconds < 4) return RowLayout{std::max(1, static_cast<int>(r * seconds)), 1, 1.0 / r};
  if (seconds < 15) {
    const bool fine = seconds < 8;
    RowLayout layout{static_cast<int>(seconds * (fine ? 8 : 4)), fine ? 1 : 2, fine ? 0.125 : 0.25};
    // Twice the spectra means twice the thinning, so the row period holds: a 10-second window has
    // 40 rows 0.25 apart, taking every 2nd spectrum at 8 a second and every 4th at 16.
    if (r == 16) layout.decimation *= 2;
    return layout;
  }
  // A 60-second window at 8 a second gives 40 rows, one from every 12 spectra, 1.5 seconds apart.
  // The lower limit of 1 matters at a rate of 1, where r / 2 is 0 and the divisions below would
  // otherwise be by zero.
  const int rows = r == 8 ? 40 : std::max(1, (r / 2) * 5);
  return RowLayout{rows, std::max(1, static_cast<int>(r * seconds / rows)), seconds / rows};
}

C3DInstrument::C3DInstrument(CScreen* host) : CInstrument(kTemplateId, host) {
  // The static makes the registration run once, at the first instance, and before any instance can
  // create its window from the template.
  static const bool registered = (RegisterC3DInstrumentTemplate(), true);
  (void)registered;
  m_sizeClass = 2;
}

bool C3DInstrument::Reviewing() const { return TheReviewState().sessionMode == kSessionReview; }

bool C3DInstrument::TakesBlocks() const {
  // A review takes blocks regardless of the running flag, but not during a batch redraw; live
  // blocks count only while running and not paused.
  return Reviewing() ? !m_screen->m_batchRedraw : m_running && !m_paused;
}

BOOL C3DInstrument::OnInitDialog() {
  CInstrument::OnInitDialog();
  m_chart.SubclassDlgItem(kChartId, this);
  if (charts::TChart* chart = Chart()) {
    chart->SetListener(this);
    chart->EditAxis(charts::TAxisId::Depth).title = static_cast<LPCTSTR>(LoadLangString(1305));
    chart->EditAxis(charts::TAxisId::Bottom).title = static_cast<LPCTSTR>(LoadLangString(1034));
    chart->EditAxis(charts::TAxisId::Left).title = static_cast<LPCTSTR>(LoadLangString(1035));
    // The other methods reach these series through kReviewSpectrum, kMarker and kSurface, so the
    // order of the AddSeries calls has to agree with those constants.
    const int spectrum = chart->AddSeries(charts::TSeriesKind::Line);
    const int marker = chart->AddSeries(charts::TSeriesKind::Line);
    chart->AddSeries(charts::TSeriesKind::Surface);
    for (int series : {spectrum, marker}) {
      charts::TSeries& line = chart->EditSeries(series);
      line.color = RGB(255, 0, 0);
      line.penWidth = 2;
      line.active = Reviewing();
    }
    chart->EditView3D().enabled = true;
    // Keys pressed on the chart reach the screen's shortcuts; a review has
    // none to give.
    chart->SetWantsKeys(!Reviewing());
  }
  m_initialised = true;
  return TRUE;
}

double C3DInstrument::FrequencyLimitFor(int option, int inputRate) {
  // The quarter of the rate is an integer division: 256 gives 64, and 250 gives 62.
  return option == 2 ? 0.5 : static_cast<double>(inputRate / 4);
}

// The step is the width of one bin. Option 2, with 1/64 and a limit of 0.5, makes a spectrum of 32
// bins.
double C3DInstrument::FrequencyStepFor(int option) { return option == 0 ? 1.0 : option == 1 ? 0.5 : 1.0 / 64.0; }

int C3DInstrument::CheckChannelAtLoad() {
  if (m_screen->CheckInstrumentChannel(m_channel, kSpectralKind, m_description) != CScreen::kChannelMissing)
    return kLoaded;
  // The number is cleared so that GetDataInput offers no inputs for a channel that is not there.
  m_channel = 0;
  return kLoadMissingRow;
}

void C3DInstrument::TakeGridAtLoad() {
  m_binWidth = FrequencyStepFor(m_option);
  const int rate = m_screen->GetVirtChannelInputRate(m_channel);
  if (rate > 0) {
    m_maximumFrequency = FrequencyLimitFor(m_option, rate);
    return;
  }
  ReportOutdatedDataFile(m_screen->m_hWnd, m_screen->GetChannelSetName());
  // Without a rate a 64-second window still ends at half a hertz, as it
  // does on every other road; the other windows take the widest limit.
  m_maximumFrequency = m_option == 2 ? FrequencyLimitFor(m_option, rate) : 512.0;
}

// Only fills the fields; the row is neither put into edit mode nor updated here. Unlike
// SaveToDatabase, it covers the channel, the colours, the option and the visible range too.
void C3DInstrument::WriteRow(CRec3DSpectrum& row) const {
  row.ChannelNumber = static_cast<short>(m_channel);
  row.ChannelDescription = m_description;
  row.BackgroundColor = static_cast<int>(m_backgroundColor);
  row.ZMax = m_zMax;
  row.YMax = m_yMax;
  row.YMin = m_yMin;
  row.Option = static_cast<BYTE>(m_option);
  row.YMaxVisible = m_yMaxVisible;
  row.YMinVisible = m_yMinVisible;
  row.Elevation = m_elevation;
  row.Rotation = m_rotation;
  row.Zoom = m_zoom;
  row.HorizOffset = m_horizontalOffset;
  row.VertOffset = m_verticalOffset;
  row.AutoScaling = m_autoScaling;
  row.HideTimeMarker = m_hideTimeMarker;
  row.LargeFont = m_largeFont;
}

// Brings stored ranges into line with the grid, each step relying on the one before: upper limit,
// lower limit, visible top, visible bottom. With a bin width of 1 and a limit of 64, a stored
// range of 0..100 becomes 1..64, and a visible range of 0..80 becomes 1..64 as well. Only
// corrections to the visible range mark the instrument as modified. m_binWidth and
// m_maximumFrequency must be set beforehand.
void C3DInstrument::HoldFrequencyRanges() {
  m_yMax = std::min(m_yMax, m_maximumFrequency);
  if (m_yMin < m_binWidth || m_yMin >= m_yMax) m_yMin = m_binWidth;
  if (m_yMaxVisible > m_yMax || m_yMaxVisible <= m_yMin) {
    m_yMaxVisible = m_yMax;
    MarkModified();
  }
  if (m_yMinVisible >= m_yMax || m_yMinVisible < m_yMin || m_yMinVisible >= m_yMaxVisible) {
    m_yMinVisible = m_yMin;
    MarkModified();
  }
}

int C3DInstrument::LoadFromDatabase(int controlId) {
  CRec3DSpectrum row(&m_screen->ScreenDatabase());
  const int found = OpenInstrumentRow(row, controlId);
  if (found != kLoaded) return found;
  m_channel = row.ChannelNumber;
  m_description = row.ChannelDescription;
  // The channel is checked before any window exists, so a missing channel or a mere check of the
  // screen ends here without creating one.
  if (const int checked = CheckChannelAtLoad(); checked != kLoaded) return checked;
  if (m_screen->m_checkMode) return kLoaded;
  // Creating the window runs OnInitDialog, which sets up the chart and its series that the rest of
  // this method fills in.
  if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
  m_backgroundColor = static_cast<COLORREF>(row.BackgroundColor);
  // An option outside 0..2 is pulled to the nearest one, before TakeGridAtLoad derives the bin
  // width and limit from it.
  m_option = std::clamp<int>(row.Option, 0, 2);
  TakeGridAtLoad();
  m_zMax = row.ZMax;
  if (m_zMax <= 0) {
    // A maximum of zero or less would leave the fixed amplitude axis, which starts at 0, without
    // any height.
    m_zMax = 100.0;
    MarkModified();
  }
  m_yMax = row.YMax;
  m_yMin = row.YMin;
  m_yMaxVisible = row.YMaxVisible;
  m_yMinVisible = row.YMinVisible;
  HoldFrequencyRanges();
  m_elevation = row.Elevation;
  m_rotation = row.Rotation;
  m_zoom = row.Zoom;
  m_horizontalOffset = row.HorizOffset;
  m_verticalOffset = row.VertOffset;
  m_autoScaling = row.AutoScaling != 0;
  m_hideTimeMarker = row.HideTimeMarker != 0;
  m_largeFont = row.LargeFont != 0;
  row.Close();
  ApplyPanelColors();
  ApplyFontSize();
  if (charts::TChart* chart = Chart()) {
    ComputeVisibleBins();
    chart->EditAxis(charts::TAxisId::Bottom).SetMinMax(m_yMinVisible, m_yMaxVisible);
    ApplyAmplitudeAxis();
  }
  OnTimeWindowChanged();
  ApplyView();
  return kLoaded;
}

void C3DInstrument::ApplyPanelColors() {
  charts::TChart* chart = Chart();
  if (!chart) return;
  chart->SetPanelColor(m_backgroundColor);
  const COLORREF contrast = ContrastColor(m_backgroundColor);
  for (charts::TAxisId id : {charts::TAxisId::Bottom, charts::TAxisId::Left, charts::TAxisId::Depth}) {
    charts::TAxis& axis = chart->EditAxis(id);
    axis.lineColor = axis.labelColor = contrast;
  }
}

void C3DInstrument::ApplyFontSize() {
  charts::TChart* chart = Chart();
  if (!chart) return;
  for (charts::TAxisId id : {charts::TAxisId::Bottom, charts::TAxisId::Left, charts::TAxisId::Depth})
    chart->EditAxis(id).fontSize = m_largeFont ? 14 : 8;
}

// Translates the visible range into the first bin and the number of bins in each row. These decide
// the size of a row, so the rows already on the surface no longer match once they change.
void C3DInstrument::ComputeVisibleBins() {
  m_firstBin = static_cast<int>(std::floor(m_yMinVisible / m_binWidth));
  const double top = m_yMaxVisible / m_binWidth;
  m_lastBin = static_cast<int>(top);
  const double binsInSpectrum = m_maximumFrequency / m_binWidth;
  // A top that falls between two bins takes in the next one if the spectrum reaches that far: 30.5
  // with a width of 1 ends at bin 31. The tolerance keeps a rounding error in the division from
  // adding a bin.
  if (top - m_lastBin > 1e-9 && binsInSpectrum >= m_lastBin + 1) ++m_lastBin;
  // A spectrum of 64 bins is numbered 0 to 63, so a range of 1..64 with a width of 1 shows 63
  // bins, 1 to 63. A range of 1..30 shows 30, both ends included.
  m_binsShown = m_lastBin + 1 >= binsInSpectrum ? m_lastBin - m_firstBin : m_lastBin - m_firstBin + 1;
}

// Carries the stored view to the chart; OnChartMouseUp goes the other way after a drag.
void C3DInstrument::ApplyView() {
  charts::TChart* chart = Chart();
  if (!chart) return;
  charts::TView3D& view = chart->EditView3D();
  view.rotation = m_rotation;
  view.elevation = m_elevation;
  view.zoom = m_zoom;
  view.horizontalOffset = m_horizontalOffset;
  view.verticalOffset = m_verticalOffset;
}

void C3DInstrument::ApplyAmplitudeAxis() {
  charts::TChart* chart = Chart();
  if (!chart) return;
  charts::TAxis& amplitude = chart->EditAxis(charts::TAxisId::Left);
  if (m_autoScaling)
    amplitude.SetAutomatic(true);
  else
    amplitude.SetMinMax(0.0, m_zMax);
  // The palette is scaled by m_zMax, so it is refilled whenever the amplitude axis is set.
  ApplyPalette();
}

void C3DInstrument::ApplyPalette() {
  charts::TChart* chart = Chart();
  if (!chart) return;
  FillSpectrumPalette(chart->EditSeries(kSurface).palette, m_zMax, 0);
}

void C3DInstrument::ApplyTimeAxis() {
  charts::TChart* chart = Chart();
  if (!chart) return;
  // The axis does not follow m_timeStart by itself, so code that changes the start has to call
  // this or scroll the axis by the same amount, as PageForward does.
  chart->EditAxis(charts::TAxisId::Depth).SetMinMax(m_timeStart, m_timeStart + TheReviewState().timeWindow);
}

// Starts the surface anew at the screen's window start. The row layout is left pending because it
// depends on the number of spectra in a block, which is known only when the next block arrives.
void C3DInstrument::RefreshFromSettings() {
  if (charts::TChart* chart = Chart()) {
    chart->EditSeries(kSurface).Clear();
    chart->EditAxis(charts::TAxisId::Bottom).SetMinMax(m_yMinVisible, m_yMaxVisible);
  }
  m_timeStart = m_rowTime = m_screen->m_reviewWindowStart;
  m_rows = m_spectraCounted = 0;
  m_firstRow = true;
  m_layoutPending = true;
  ApplyTimeAxis();
}

void C3DInstrument::OnTimeWindowChanged() {
  m_timeStart = m_screen->m_reviewWindowStart;
  ApplyTimeAxis();
  if (charts::TChart* chart = Chart()) chart->EditSeries(kSurface).cellsZ = m_layout.rows;
  ApplyPalette();
  RefreshFromSettings();
}

void C3DInstrument::ResetDisplay() {
  if (m_screen->m_batchRedraw) return;
  m_outputActive = false;
  // Live as in review: the row count and the row time go with the cleared
  // rows, or the next rows would be drawn past the time axis and dropped as
  // if the surface were full.
  RefreshFromSettings();
}

void C3DInstrument::StopDisplay() {
  if (!m_running) return;
  m_running = false;
  m_aboveSequenceFinished = true;
  // Outside a live session the time axis goes back to 0 on stopping; a live one keeps the times it
  // had reached.
  if (TheReviewState().sessionMode != kSessionLive) {
    m_timeStart = m_rowTime = 0.0;
    ApplyTimeAxis();
    m_firstRow = true;
  }
}

// Offers two inputs: index 0 is the spectrum channel, and index 1 has channel 0 and serves as a
// clock. The context is the bare pointer that both callbacks cast back, so the instrument has to
// exist for as long as they can be called.
bool C3DInstrument::GetDataInput(int index, InputDescriptor& input) {
  if (m_channel == 0 || index < 0 || index > 1) return false;
  input.channel = index == 0 ? m_channel : 0;
  input.callback = index == 0 ? &OnBlock : &OnClock;
  input.context = reinterpret_cast<intptr_t>(this);
  return true;
}

void C3DInstrument::OnBlock(float* samples, ConsumerBlockInfo* info, int count, intptr_t context) {
  C3DInstrument* self = ThreeDOwner(context);
  if (info && self->TakesBlocks()) self->ProcessBlock(samples, count, *info);
}

void C3DInstrument::OnClock(float*, ConsumerBlockInfo* info, int, intptr_t context) {
  C3DInstrument* self = ThreeDOwner(context);
  // The tick gets the end of the block, its time plus its period, rather than its start. Review
  // needs no tick, since its axis is not moved by the clock.
  if (info && !self->Reviewing() && self->TakesBlocks()) self->OnTick(info->time + info->period);
}

void C3DInstrument::AddRow(const float* bins, int binCount, std::vector<charts::TPoint>& points) const {
  for (int i = 0; i < m_binsShown; ++i) {
    const int bin = m_firstBin + i;
    // Bins beyond the spectrum are drawn as 0, so a row has exactly m_binsShown points;
    // ProcessBlock and DropOldRows both count on that.
    const double amplitude = bin < binCount ? bins[bin] : 0.0;
    // The first bin shown sets the left edge: with first bin 2 and a width of 0.5, the points lie
    // at 1.0, 1.5, 2.0 and so on.
    points.push_back(charts::TPoint{m_firstBin * m_binWidth + i * m_binWidth, amplitude, m_rowTime});
  }
}

// Review hands the block's rows to the surface as one grid.
void C3DInstrument::SetSurfaceGrid(const std::vector<charts::TPoint>& points) {
  // The grid takes separate arrays, so the points are split into three of equal length and order.
  // The caller has to pass the rows already shown along with the new ones.
  std::vector<double> xs, values, times;
  xs.reserve(points.size());
  values.reserve(points.size());
  times.reserve(points.size());
  for (const charts::TPoint& p : points) {
    xs.push_back(p.x);
    values.push_back(p.y);
    times.push_back(p.z);
  }
  Chart()->EditSeries(kSurface).SetGrid(xs, values, times);
}

// Opens an empty page one window further on. m_rowTime is left alone: after 40 rows of 1.5 seconds
// in a 60-second window it stands at 60, just where the new page starts, so no row is lost between
// pages. ProcessBlock has already made sure that there is a chart.
void C3DInstrument::PageForward() {
  charts::TChart* chart = Chart();
  chart->EditAxis(charts::TAxisId::Left).automaticMaximum = false;
  const double window = TheReviewState().timeWindow;
  m_timeStart += window;
  chart->EditAxis(charts::TAxisId::Depth).Scroll(window);
  chart->EditSeries(kSurface).Clear();
  m_rows = 0;
}

// Scrolls so that the window ends at the time of the next row, then deletes the rows that fell
// out. In a 60-second window with rows 1.5 apart, the row at time 60 moves the start to 1.5, and
// the row at 0 goes.
void C3DInstrument::DropOldRows() {
  charts::TChart* chart = Chart();
  m_timeStart = m_rowTime - TheReviewState().timeWindow;
  ApplyTimeAxis();
  charts::TSeries& surface = chart->EditSeries(kSurface);
  int old = 0;
  // Rows lie in time order and the points of a row share one time, so testing each row's first
  // point is enough and the loop can stop at the first row to keep. The index arithmetic holds
  // only while the rows on the surface were added with the present m_binsShown.
  while (old * m_binsShown < static_cast<int>(surface.points.size()) &&
         surface.points[old * m_binsShown].z < m_timeStart)
    ++old;
  if (old > 0) surface.Delete(0, old * m_binsShown);
  // One below full, so that the very next row counted scrolls again.
  m_rows = m_layout.rows - 1;
}

void C3DInstrument::ProcessBlock(const float* samples, int count, const BlockHeader& header) {
  charts::TChart* chart = Chart();
  const auto shape = SpectrumShapeOf(header);
  // A width of 0 or less would give empty rows, and DropOldRows would then not advance through the
  // points.
  if (!chart || !samples || !shape || m_binsShown <= 0) return;
  // A block may hold several spectra one after another: 256 samples with 64 bins are 4. A
  // remainder shorter than one spectrum is ignored.
  const int spectra = count / shape->bins;
  if (spectra <= 0) return;
  if (Reviewing()) {
    // The last spectrum of the block is copied, as RefreshValue draws it later, outside this call.
    m_reviewSamples.assign(samples + (spectra - 1) * shape->bins, samples + spectra * shape->bins);
    m_reviewBins = shape->bins;
  }
  if (m_layoutPending) {
    // The layout needs spectra per second, here the spectra in this block times the blocks in a
    // second: 2 spectra in each of 8 blocks make 16.
    m_layout = RowsForWindow(TheReviewState().timeWindow, spectra * TheReviewState().blocksPerSecond);
    chart->EditSeries(kSurface).cellsZ = m_layout.rows;
    m_layoutPending = false;
  }
  const bool paging = TheReviewState().displayMode == 1;
  const bool wasRepainting = chart->AutoRepaint();
  // Repainting is held back while the rows go in, and the earlier setting is put back before the
  // single repaint at the end.
  chart->SetAutoRepaint(false);
  charts::TSeries& surface = chart->EditSeries(kSurface);
  surface.cellsX = m_binsShown;
  // Live rows go straight onto the surface; review collects the block's
  // rows behind the ones shown and sets them all at once.
  std::vector<charts::TPoint> collected;
  if (Reviewing()) collected = surface.points;
  for (int s = 0; s < spectra; ++s) {
    // The count carries over from block to block, so a decimation of 12 works with one spectrum in
    // each block as well: every 12th becomes a row.
    if (++m_spectraCounted < m_layout.decimation) continue;
    m_spectraCounted = 0;
    // A row due before the window's start is not drawn but still counts: a
    // full count scrolls the window back to the row time, so spectra that
    // start after the window moved on are not dropped for good.
    if (m_rowTime >= m_timeStart) {
      AddRow(samples + s * shape->bins, shape->bins, Reviewing() ? collected : surface.points);
      m_rowTime += m_layout.period;
      m_firstRow = false;
    }
    // In review a full count neither pages nor scrolls.
    if (++m_rows >= m_layout.rows && !Reviewing()) {
      if (paging)
        PageForward();
      else
        DropOldRows();
    }
  }
  if (Reviewing()) SetSurfaceGrid(collected);
  chart->SetAutoRepaint(wasRepainting);
  chart->Repaint();
  if (!m_autoScaling) return;
  const double maximum = chart->CurrentMaximum(charts::TAxisId::Left);
  // An unchanged maximum needs no new palette, and one of zero or less, as with an empty surface,
  // must not replace the last usable scale.
  if (maximum == m_zMax || maximum <= 0) return;
  m_zMax = maximum;
  ApplyPalette();
  // The marker plane is as tall as m_zMax, so it is redrawn after the scale has changed.
  if (Reviewing()) AfterReviewRefresh();
  if (TheReviewState().currentInstrument == this) SyncScaleInfo();
}

// Moves the axis on when the clock passes its end, even if no spectra arrive: with a 60-second
// window starting at 0, a tick at 60.5 sets the start to 60. Once a row has been drawn this
// applies only to paging, since DropOldRows then moves the axis. One tick advances it by one
// window at most.
void C3DInstrument::OnTick(double time) {
  const bool paging = TheReviewState().displayMode == 1;
  const double window = TheReviewState().timeWindow;
  if (!(paging || m_firstRow) || time <= m_timeStart + window) return;
  m_timeStart += window;
  ApplyTimeAxis();
}

void C3DInstrument::DrawMarkerPlane(double time) {
  charts::TChart* chart = Chart();
  if (!chart || m_hideTimeMarker) return;
  charts::TSeries& marker = chart->EditSeries(kMarker);
  // The old plane goes first, so one marker stands at a time. The four points draw the left side,
  // the top and the right side, leaving the bottom open.
  marker.Clear();
  marker.Add(m_yMinVisible, 0, time);
  marker.Add(m_yMinVisible, m_zMax, time);
  marker.Add(m_yMaxVisible, m_zMax, time);
  marker.Add(m_yMaxVisible, 0, time);
}

void C3DInstrument::RefreshValue() {
  charts::TChart* chart = Chart();
  if (!Reviewing() || !chart) return;
  const double time = TheReviewState().reviewTime;
  // The marker comes before the test for samples, so it follows the review time even when no
  // spectrum has been received yet.
  DrawMarkerPlane(time);
  if (m_reviewSamples.empty()) return;
  // The spectrum at the replay time as a closed outline standing there.
  charts::TSeries& spectrum = chart->EditSeries(kReviewSpectrum);
  spectrum.Clear();
  spectrum.depth = time;
  // The outline starts at the bottom right, runs along the base to the left, follows the spectrum
  // back to the right and drops to its starting point.
  spectrum.Add(m_yMaxVisible, 0, time);
  spectrum.Add(m_yMinVisible, 0, time);
  for (int i = 0; i < m_binsShown; ++i) {
    const int bin = m_firstBin + i;
    spectrum.Add(bin * m_binWidth, bin < m_reviewBins ? m_reviewSamples[bin] : 0.0, time);
  }
  spectrum.Add(m_yMaxVisible, 0, time);
}

// Once a review refresh is done the marker plane and the spectrum at the
// review time are drawn again, as tall as the amplitude maximum now is.
void C3DInstrument::AfterReviewRefresh() { RefreshValue(); }

void C3DInstrument::ToggleDisplayOption() {
  m_autoScaling = !m_autoScaling;
  // On leaving automatic scaling the maximum on display becomes the fixed one. It has to be read
  // before ApplyAmplitudeAxis, which sets the axis from m_zMax.
  if (charts::TChart* chart = Chart(); chart && !m_autoScaling) m_zMax = chart->CurrentMaximum(charts::TAxisId::Left);
  ApplyAmplitudeAxis();
  if (TheReviewState().currentInstrument == this) SyncScaleInfo();
  MarkModified();
}

ScaleInfo C3DInstrument::GetScaleInfo(ScaleInfo& info) {
  info.inputs = 1;
  info.minimum[0] = 0.0f;
  info.minimumEditable[0] = false;
  info.maximum[0] = static_cast<float>(m_zMax);
  info.instrumentWords[0] = 0;
  // While the scale is automatic it is reported as locked.
  info.scaleLocked = m_autoScaling;
  return info;
}

// Only the maximum is taken over; the minimum stays at 0, as GetScaleInfo declares it not
// editable.
bool C3DInstrument::SetScaleInfo(ScaleInfo info) {
  m_zMax = info.maximum[0];
  ApplyAmplitudeAxis();
  if (Reviewing()) RefreshValue();
  MarkModified();
  return true;
}

bool C3DInstrument::SaveToDatabase() {
  CRec3DSpectrum row(&m_screen->ScreenDatabase());
  if (OpenOwnRowForWriting(row, *this) != kLoaded) return false;
  row.Edit();
  row.YMax = m_yMax;
  row.YMin = m_yMin;
  row.ZMax = m_zMax;
  row.AutoScaling = m_autoScaling;
  row.HideTimeMarker = m_hideTimeMarker;
  // A view turned while the instrument runs is not written. The visible range is also absent here,
  // because EditVisibleFrequencies stores it at once.
  if (!m_running) {
    row.Elevation = m_elevation;
    row.Rotation = m_rotation;
    row.Zoom = m_zoom;
    row.HorizOffset = m_horizontalOffset;
    row.VertOffset = m_verticalOffset;
  }
  row.Update();
  return true;
}

void C3DInstrument::OnChartMouseDown(int button, int shift, int x, int y) {
  // A drag starts with button 1 and a shift state of exactly 1, 2 or 4; combinations are ignored.
  // They become mode 1 for moving, 2 for zooming and 3 for turning.
  if (button != 1 || (shift != 1 && shift != 2 && shift != 4)) return;
  m_mouseMode = shift == 4 ? 3 : shift;
  m_mouseStart = POINT{x, y};
}

void C3DInstrument::OnChartMouseMove(int, int shift, int x, int y) {
  charts::TChart* chart = Chart();
  if (!chart || shift == 0 || m_mouseMode == 0) return;
  // Positions are worked out from the stored view plus the whole distance since the button went
  // down, so the members must not change during the drag. With a stored zoom of 70 and a start at
  // x 200, the pointer at x 180 gives 90.
  charts::TView3D& view = chart->EditView3D();
  switch (m_mouseMode) {
    case 1:
      view.horizontalOffset = m_horizontalOffset + x - m_mouseStart.x;
      view.verticalOffset = m_verticalOffset + y - m_mouseStart.y;
      break;
    case 2: view.zoom = m_zoom + m_mouseStart.x - x; break;
    default:
      view.elevation = m_elevation + m_mouseStart.x - x;
      view.rotation = m_rotation + m_mouseStart.y - y;
      break;
  }
  MarkModified();
}

void C3DInstrument::OnChartMouseUp(int, int, int, int) {
  charts::TChart* chart = Chart();
  if (!chart || m_mouseMode == 0) return;
  const charts::TView3D& view = chart->View3D();
  // The stored view takes over the result only now, and becomes the starting point of the next
  // drag.
  m_rotation = view.rotation;
  m_elevation = view.elevation;
  m_zoom = view.zoom;
  m_horizontalOffset = view.horizontalOffset;
  m_verticalOffset = view.verticalOffset;
  m_mouseMode = 0;
}

// The caller's CMenu owns the menu, and the handle returned is valid only as long as that object.
// Null means that none could be created.
HMENU C3DInstrument::BuildContextMenu(CMenu& menu) {
  if (!menu.CreatePopupMenu()) return nullptr;
  const ReviewState& state = TheReviewState();
  // Locked means a live session that is running and not paused, or paused but frozen. The settings
  // entries are then greyed, while the view and scaling entries stay available.
  const bool locked = !Reviewing() && state.running && (!state.paused || state.frozen);
  menu.AppendMenu(MF_STRING, kRestoreView, LoadLangString(1046));
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING, kShowConnection, LoadLangString(1053));
  menu.AppendMenu(MF_STRING | Greyed(!m_editableVirtualChannel || locked), kEditVirtualSettings, LoadLangString(1054));
  menu.AppendMenu(MF_STRING | Greyed(locked), kVisibleFrequency, LoadLangString(1039));
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING | (m_autoScaling ? MF_CHECKED : MF_UNCHECKED), kAutoScale, LoadLangString(1040));
  menu.AppendMenu(MF_STRING, kHide, LoadLangString(2307));
  if (Reviewing())
    menu.AppendMenu(MF_STRING | (m_hideTimeMarker ? MF_CHECKED : MF_UNCHECKED), kHideMarker, LoadLangString(1416));
  return menu.m_hMenu;
}

// Answers true for a command it has dealt with, in which case WindowProc does not pass the message
// on to the base class.
bool C3DInstrument::OnCommand(int command) {
  switch (command) {
    case kRestoreView:
      m_elevation = kStartElevation;
      m_rotation = kStartRotation;
      m_zoom = kStartZoom;
      m_horizontalOffset = kStartHorizontal;
      m_verticalOffset = kStartVertical;
      ApplyView();
      MarkModified();
      return true;
    case kShowConnection:
    case kDesignShowConnection:
      ShowConnectedChannels(ChannelConnectionText(m_channel, m_description, 0, -1), 0);
      return true;
    case kEditVirtualSettings: m_screen->EditVirtChannelSettings(-1); return true;
    case kVisibleFrequency: EditVisibleFrequencies(); return true;
    case kAutoScale: ToggleDisplayOption(); return true;
    case kHide: HideFromScreen(); return true;
    case kHideMarker:
      m_hideTimeMarker = !m_hideTimeMarker;
      MarkModified();
      if (charts::TChart* chart = Chart()) {
        charts::TSeries& marker = chart->EditSeries(kMarker);
        marker.active = !m_hideTimeMarker;
        // Hiding leaves the series empty, because DrawMarkerPlane returns at once when the marker
        // is hidden; showing it again draws the plane at the current review time.
        marker.Clear();
      }
      DrawMarkerPlane(TheReviewState().reviewTime);
      return true;
    // These commands are taken without any action, so they do not reach the base class.
    case 6001: case 6002: case 6003: case 6005: case 6007: case 6020: case 8590: return true;
    default: return false;
  }
}

LRESULT C3DInstrument::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && HIWORD(wParam) == 0 && OnCommand(LOWORD(wParam))) return 0;
  const LRESULT result = CInstrument::WindowProc(message, wParam, lParam);
  if (message == WM_CONTEXTMENU) {
    // The chart covers the client area: a keyboard request opens the menu
    // at its top-left corner.
    CMenu menu;
    if (const HMENU popup = BuildContextMenu(menu)) TrackInstrumentMenu(*this, m_chart, popup, m_contextMenuPoint);
    return 0;
  }
  // Sizes can arrive while the window is still being created, before OnInitDialog has attached the
  // chart, hence both tests.
  if (message == WM_SIZE && m_initialised && m_chart.m_hWnd) {
    CRect client;
    GetClientRect(&client);
    m_chart.MoveWindow(0, 0, client.Width(), client.Height(), TRUE);
  }
  return result;
}

// Lets the user narrow the visible frequencies within m_yMin..m_yMax, in steps of one bin.
// Cancelling changes nothing.
void C3DInstrument::EditVisibleFrequencies() {
  CVisibleScaleSettings dialog(m_screen, m_controlId, CVisibleScaleSettings::kFrequencyRange3D);
  dialog.m_minimum = m_yMinVisible;
  dialog.m_maximum = m_yMaxVisible;
  dialog.m_step = m_binWidth;
  dialog.m_totalMinimum = m_yMin;
  dialog.m_totalMaximum = m_yMax;
  if (dialog.DoModal() != IDOK) return;
  if (!Reviewing()) {
    // RefreshFromSettings takes the start of the axis and the time of the next row from this
    // value, so it is moved to the present session time before the window is set again.
    m_screen->m_reviewWindowStart = m_screen->GetCurrentSessionTime();
    m_screen->SetTimeWindow(static_cast<unsigned>(TheReviewState().timeWindow));
  }
  m_yMinVisible = dialog.m_minimum;
  m_yMaxVisible = dialog.m_maximum;
  // The bins follow from the two limits just assigned and must be renewed before further rows are
  // added.
  ComputeVisibleBins();
  if (charts::TChart* chart = Chart()) chart->EditAxis(charts::TAxisId::Bottom).SetMinMax(m_yMinVisible, m_yMaxVisible);
  if (Reviewing()) m_screen->SetReviewTime(TheReviewState().reviewTime, false);
  CRec3DSpectrum row(&m_screen->ScreenDatabase());
  // If the row cannot be opened, the new range still applies on screen but is not stored.
  if (OpenOwnRowForWriting(row, *this) != kLoaded) return;
  row.Edit();
  row.YMinVisible = m_yMinVisible;
  row.YMaxVisible = m_yMaxVisible;
  row.Update();
}
