/*
 * Shows one channel's short-time spectra as four linked charts: a colour map of frequency over
 * time, the spectrum, the signal and a colour legend. Loading reads the stored row, asks the
 * computation library for the block's sizes, snaps the frequency range to whole bins and then
 * sizes axes and grid arrays from it. Data blocks arrive through the OnData callback, live from
 * the running acquisition or in review from RefreshValue, and OnDataBlock cuts them into signal,
 * spectrum and matrix. The visible bin range and the grid arrays depend on each other, so a change
 * of the visible frequencies recomputes the ranges first and then rebuilds the arrays. In review
 * the cursors of the three data charts follow one another and a text shows the time, frequency and
 * value under them.
 */
#include "instruments/CSTFTInstrument.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "acquisition/AcquisitionConstants.h"
#include "acquisition/ComputationLibrary.h"
#include "charts/ChartWindow.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "db/ScreenRecords.h"
#include "dialogs/CVisibleScaleSettings.h"
#include "instruments/CScreen.h"
#include "instruments/InstrumentNumbers.h"
#include "instruments/InstrumentRows.h"
#include "instruments/ReviewState.h"
#include "instruments/InstrumentMenus.h"
#include "instruments/SpectrumMenu.h"
#include "instruments/SpectrumPalette.h"
#include "mfc/CPaintDC.h"
#include "win32/DialogTemplate.h"

namespace {

// The legend's colour ramp climbs in this many equal steps from 0 to the full amplitude range.
constexpr int kPaletteSteps = 256;

// The 50 by 50 sizes are placeholders, since LayoutCharts places every child window from the
// client area once the dialog exists.
void RegisterSTFTInstrumentTemplate() {
  charts::RegisterChartClasses();
  win32::DialogTemplate dialog;
  dialog.style = WS_CHILD | DS_SETFONT;
  dialog.cx = 251;
  dialog.cy = 161;
  for (int id : {CSTFTInstrument::kSpectrogramId, CSTFTInstrument::kSpectrumId, CSTFTInstrument::kSignalId,
                 CSTFTInstrument::kLegendId})
    dialog.items.push_back({id, charts::kTChartClass, u"", WS_VISIBLE, 0, 0, 0, 50, 50});
  dialog.items.push_back({CSTFTInstrument::kCursorTextId, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 0, 0, 50, 50});
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CSTFTInstrument::kTemplateId), std::move(dialog));
}

// The comparison is exact, so a value a rounding error away from a multiple counts as none and
// goes through Snapped.
bool IsMultiple(double value, double step) { return value == std::trunc(value / step) * step; }

// Cuts towards zero to a whole number of steps: 1.3 with a step of 0.5 becomes 1.0.
double Snapped(double value, double step) { return std::trunc(value / step) * step; }

// Near zero the colour range keeps a tenth of a unit. The top rounds up
// like the bottom rounds down: values around zero keep both sides, where
// a top rounded towards -0.1 as well would lie at 0 under the positive ones.
double Limit(double value, bool low) {
  // Values of at least 0.1 in size pass unchanged. A smallest value of 0.04 gives 0 and a largest
  // of 0.04 gives 0.1, while an exact 0 gives -0.1 as the bottom and 0.1 as the top, so the range
  // never closes around zero.
  if (std::fabs(value) >= 0.1) return value;
  if (low) return value > 0 ? 0.0 : -0.1;
  return value < 0 ? 0.0 : 0.1;
}

// The scale controls hand the ranges back in single precision, so a range
// like 1.5 .. 1.6 returns a little off; it has moved only when its single
// precision value has, or every block would count as a change.
bool ScaleMoved(double before, double after) { return static_cast<float>(before) != static_cast<float>(after); }

// Cuts to whole milliseconds rather than rounding: 3725.25 seconds becomes 01:02:05.250. SetupAxes
// keeps the first eight characters, which drops the milliseconds as long as the hours have two
// digits.
CString SecondsText(double seconds) {
  const int whole = static_cast<int>(seconds);
  CString text;
  text.Format(u"%02d:%02d:%02d.%03d", whole / 3600, whole % 3600 / 60, whole % 60,
              static_cast<int>((seconds - whole) * 1000));
  return text;
}

// The result can be null, so callers test it before they touch a chart.
charts::TChart* ChartOf(const CTChart& chart) { return chart.GetChart(); }

}  // namespace

// The host must exist, as its background colour is read here. The static flag registers the dialog
// template once, with the first instrument, and so before any Create call can ask for it.
CSTFTInstrument::CSTFTInstrument(CScreen* host) : CInstrument(kTemplateId, host) {
  static const bool registered = (RegisterSTFTInstrumentTemplate(), true);
  (void)registered;
  m_backgroundColor = host->m_backgroundColor;
  SpectrogramParameters.Coefficient1 = SpectrogramParameters.Coefficient2 = 1.0f;
}

// Asked afresh at each call instead of being stored, so data handling follows a change of session
// mode. The key handling and the cursor text's visibility are set once, in OnInitDialog.
bool CSTFTInstrument::Reviewing() const { return TheReviewState().sessionMode == kSessionReview; }

BOOL CSTFTInstrument::OnInitDialog() {
  CInstrument::OnInitDialog();
  m_spectrogram.SubclassDlgItem(kSpectrogramId, this);
  m_spectrum.SubclassDlgItem(kSpectrumId, this);
  m_signal.SubclassDlgItem(kSignalId, this);
  m_legend.SubclassDlgItem(kLegendId, this);
  m_cursorStatic.SubclassDlgItem(kCursorTextId, this);
  // The review text belongs to review.
  m_cursorStatic.ShowWindow(Reviewing() ? SW_SHOW : SW_HIDE);
  // One row per chart. The legend has no link, so it gets neither a listener nor a cursor tool.
  struct Design {
    CTChart& chart;
    charts::TSeriesKind kind;
    charts::TCursorStyle cursor;
    CursorLink* link;
    charts::TMargins margins;  // left, top, right, bottom
  } designs[] = {
      {m_spectrogram, charts::TSeriesKind::ColorGrid, charts::TCursorStyle::Both, &m_spectrogramLink, {3, 7, 5, 4}},
      {m_spectrum, charts::TSeriesKind::HorizontalLine, charts::TCursorStyle::Horizontal, &m_spectrumLink,
       {5, 7, 20, 4}},
      {m_signal, charts::TSeriesKind::FastLine, charts::TCursorStyle::Vertical, &m_signalLink, {3, 7, 5, 4}},
      {m_legend, charts::TSeriesKind::ColorGrid, charts::TCursorStyle::Both, nullptr, {5, 7, 3, 10}}};
  for (Design& d : designs) {
    charts::TChart* chart = ChartOf(d.chart);
    if (!chart) continue;
    chart->AddSeries(d.kind);
    chart->EditMargins() = d.margins;
    // Live, a key pressed on a chart reaches the instrument and so the screen.
    chart->SetWantsKeys(!Reviewing());
    if (!d.link) continue;
    chart->SetListener(d.link);
    // The tool is added in live mode too, just inactive, so that the later code can address tool 0
    // of the three linked charts in either mode.
    const int tool = chart->AddCursorTool(d.cursor);
    chart->EditTool(tool).active = Reviewing();
    chart->EditTool(tool).pattern = charts::LinePattern::Dotted;
  }
  if (charts::TChart* spectrogram = ChartOf(m_spectrogram)) {
    for (charts::TAxisId id : {charts::TAxisId::Bottom, charts::TAxisId::Left})
      spectrogram->EditAxis(id).visible = false;
  }
  // The legend is a bar with its levels written beside it.
  if (charts::TChart* legend = ChartOf(m_legend)) {
    legend->EditAxis(charts::TAxisId::Bottom).visible = false;
    legend->EditAxis(charts::TAxisId::Left).lineVisible = false;
  }
  // Set last, because LayoutCharts and the WM_SIZE handling wait for it: size messages can arrive
  // before the child windows are attached.
  m_initialised = true;
  return TRUE;
}

// The order matters. The channel is checked before a window is made, and check mode ends there
// with a successful result and no window. The geometry comes after the row's values, because it
// snaps the frequencies just read.
int CSTFTInstrument::LoadFromDatabase(int controlId) {
  CRecSTFT row(&m_screen->ScreenDatabase());
  const int found = OpenInstrumentRow(row, controlId);
  if (found != kLoaded) return found;
  ChannelNumber = row.ChannelNumber;
  ChannelDescription = row.ChannelDescription;
  if (const int checked = CheckChannelAtLoad(); checked != kLoaded) return checked;
  if (m_screen->m_checkMode) return kLoaded;
  if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
  m_backgroundColor = static_cast<COLORREF>(row.BackgroundColor);
  SignalColor = static_cast<COLORREF>(row.SignalColor);
  FrequencyColor = static_cast<COLORREF>(row.FrequencyColor);
  GridColor = static_cast<COLORREF>(row.GridColor);
  AmplitudeMax = row.AmplitudeMax;
  AmplitudeMin = row.AmplitudeMin;
  FrequencyMax = row.FrequencyMax;
  FrequencyMin = row.FrequencyMin;
  VisibleFrequencyMax = row.VisibleFrequencyMax;
  VisibleFrequencyMin = row.VisibleFrequencyMin;
  SignalMax = row.SignalMax;
  SignalMin = row.SignalMin;
  TwoPolarity = row.TwoPolarity != 0;
  Grid = row.Grid != 0;
  AutoScaling = row.AutoScaling != 0;
  FrequencyLineWidth = row.FrequencyLineWidth;
  SignalLineWidth = row.SignalLineWidth;
  // Closed before the geometry is taken, since ComputeDimensions opens a record of its own to
  // write the snapped frequencies back.
  row.Close();
  if (!TakeChannelGeometry()) return kLoadMissingRow;
  LimitFrequencies();
  LayOutAndDraw();
  return kLoaded;
}

// Needs NyquistFrequency, so it runs after TakeChannelGeometry. The top is half of that: with an
// input rate of 256 NyquistFrequency is 128 and the limit 64 Hz, which is where the matrix's bins
// end. An empty or reversed visible range starts again at FrequencyMin.
void CSTFTInstrument::LimitFrequencies() {
  FrequencyMax = std::min(FrequencyMax, NyquistFrequency / 2);
  VisibleFrequencyMax = std::min(VisibleFrequencyMax, FrequencyMax);
  FrequencyMin = std::max(FrequencyMin, 0.0);
  if (FrequencyMin > VisibleFrequencyMin || VisibleFrequencyMin >= VisibleFrequencyMax)
    VisibleFrequencyMin = FrequencyMin;
}

// Any answer other than a missing channel lets the load go on. For a missing one the number is set
// to 0 and the load ends as if the row were missing.
int CSTFTInstrument::CheckChannelAtLoad() {
  if (m_screen->CheckInstrumentChannel(ChannelNumber, kSpectrogramKind, ChannelDescription) !=
      CScreen::kChannelMissing)
    return kLoaded;
  ChannelNumber = 0;
  return kLoadMissingRow;
}

// Fills the fields and nothing more: there is no Edit or Update here, so the caller opens the row,
// puts it into a writable state and stores it.
void CSTFTInstrument::WriteRow(CRecSTFT& row) const {
  row.ChannelNumber = static_cast<short>(ChannelNumber);
  row.ChannelDescription = ChannelDescription;
  row.BackgroundColor = static_cast<int>(m_backgroundColor);
  row.SignalColor = static_cast<int>(SignalColor);
  row.FrequencyColor = static_cast<int>(FrequencyColor);
  row.GridColor = static_cast<int>(GridColor);
  row.AmplitudeMax = AmplitudeMax;
  row.AmplitudeMin = AmplitudeMin;
  row.FrequencyMax = FrequencyMax;
  row.FrequencyMin = FrequencyMin;
  row.VisibleFrequencyMax = VisibleFrequencyMax;
  row.VisibleFrequencyMin = VisibleFrequencyMin;
  row.SignalMax = SignalMax;
  row.SignalMin = SignalMin;
  row.TwoPolarity = TwoPolarity;
  row.Grid = Grid;
  row.AutoScaling = AutoScaling;
  row.FrequencyLineWidth = static_cast<short>(FrequencyLineWidth);
  row.SignalLineWidth = static_cast<short>(SignalLineWidth);
  row.Option = static_cast<BYTE>(SpectrogramParameters.Option);
  row.LargeFont = false;
}

// The visible ranges come first because the axes, the colour map's cell count and the grid arrays
// are all sized from them. Line widths below 1 are drawn as 1.
void CSTFTInstrument::LayOutAndDraw() {
  ComputeVisibleRanges();
  SetupAxes();
  ApplyVisibleFrequencyRange();
  CreateGridArrays();
  ApplyColors();
  if (charts::TChart* signal = ChartOf(m_signal)) {
    signal->EditSeries(0).color = SignalColor;
    signal->EditSeries(0).penWidth = std::max(1, SignalLineWidth);
  }
  if (charts::TChart* spectrum = ChartOf(m_spectrum)) {
    spectrum->EditSeries(0).color = FrequencyColor;
    spectrum->EditSeries(0).penWidth = std::max(1, FrequencyLineWidth);
  }
  ShowCursors(Reviewing());
  LayoutCharts();
}

// The steps build on one another: the rate gives NyquistFrequency, the settings give the span and
// the parameters, and ComputeDimensions divides by all of these.
bool CSTFTInstrument::TakeChannelGeometry() {
  InputRate = m_screen->GetVirtChannelInputRate(ChannelNumber);
  if (InputRate == 0) {
    // Without the input's rate the block's geometry cannot be worked out:
    // the instrument does not load rather than divide by zero.
    ReportOutdatedDataFile(m_hWnd, m_screen->GetChannelSetName());
    return false;
  }
  NyquistFrequency = InputRate / 2;
  ReadSpectrogramSettings();
  return ComputeDimensions();
}

bool CSTFTInstrument::ReadSpectrogramSettings() {
  // Both coefficients start at 1 before the query fills the structure. The members are replaced
  // after the query has succeeded, so a failed one leaves the earlier settings in place.
  TVirtChannelSettings settings{};
  settings.Coefficient1 = settings.Coefficient2 = 1.0f;
  int algorithm = 0;
  float unused = 0.0f;
  if (!m_screen->GetVirtChannelSettings(ChannelNumber, &settings, algorithm, false, unused)) {
    ::MessageBox(m_hWnd, LoadLangString(6125), g_strAppTitle, MB_OK | MB_ICONWARNING);
    return false;
  }
  AlgorithmCode = algorithm;
  SpanSeconds = settings.TimePeriod;
  SpectrogramParameters = settings;
  return true;
}

// Turns the library's block sizes into the scale factors between samples, frames, bins, hertz and
// seconds. On refusal it returns before any member changes, so the earlier geometry stays whole.
bool CSTFTInstrument::ComputeDimensions() {
  // The array goes in with the present counts and is read back as spectrum points, signal points,
  // frames and twice the number of bins.
  int32_t sizes[4] = {static_cast<int32_t>(SpectrumCount), static_cast<int32_t>(SignalCount),
                      static_cast<int32_t>(FrameCount), static_cast<int32_t>(2 * BinCount)};
  const int refused = acq::Computation().GetSpectrogramBlockSizes(static_cast<uint32_t>(AlgorithmCode),
                                                                  &SpectrogramParameters, InputRate, sizes,
                                                                  ChannelNumber);
  // A refused query, or sizes no block can have, leave nothing to divide by.
  if (refused == -1 || sizes[0] <= 0 || sizes[1] <= 0 || sizes[2] <= 0 || sizes[3] < 2 || !(SpanSeconds > 0))
    return false;
  SpectrumCount = sizes[0];
  SignalCount = sizes[1];
  FrameCount = sizes[2];
  const int transform = sizes[3];
  // With an input rate of 256 and a transform of 128 this gives 1 bin per hertz and, below, 64
  // bins. The bins thus reach 64 Hz, a quarter of the input rate, while the separate spectrum runs
  // up to NyquistFrequency, 128 Hz.
  BinsPerHz = 2.0 * transform / InputRate;
  BinStep = 1.0;
  FramesPerSecond = FrameCount / SpanSeconds;
  FrameStep = 1.0;
  SpectrumStep = NyquistFrequency / SpectrumCount;
  SampleStep = SpanSeconds / SignalCount;
  BinCount = transform / 2;
  // The step passed on is the width of one bin in hertz, the reciprocal of BinsPerHz.
  SnapFrequencies(static_cast<double>(InputRate) / (2.0 * transform));
  WriteFrequenciesToRow();
  return true;
}

// Puts the total and the visible range on whole bins and keeps each at least two bins wide. The
// total range is settled first, because the visible one is then held inside it.
void CSTFTInstrument::SnapFrequencies(double step) {
  if (FrequencyMin < 0) FrequencyMin = 0;
  if (FrequencyMin > 0 && !IsMultiple(FrequencyMin, step)) FrequencyMin = Snapped(FrequencyMin, step);
  if (FrequencyMin + 2 * step > FrequencyMax) FrequencyMax = FrequencyMin + 2 * step;
  if (std::trunc(FrequencyMax / step) < 2) {
    // A top below two bins leaves no room for a narrower view, so the visible range becomes the
    // whole range.
    FrequencyMax = 2 * step;
    VisibleFrequencyMin = FrequencyMin;
    VisibleFrequencyMax = FrequencyMax;
  } else {
    VisibleFrequencyMin = std::max(VisibleFrequencyMin, FrequencyMin);
    if (VisibleFrequencyMin > 0 && !IsMultiple(VisibleFrequencyMin, step))
      VisibleFrequencyMin = Snapped(VisibleFrequencyMin, step);
    VisibleFrequencyMax = std::min(VisibleFrequencyMax, FrequencyMax);
    VisibleFrequencyMax = std::max(2.0, std::trunc(VisibleFrequencyMax / step)) * step;
    if (VisibleFrequencyMin + 2 * step > VisibleFrequencyMax) {
      VisibleFrequencyMax = VisibleFrequencyMin + 2 * step;
      // Widening upwards may pass the total maximum, and then the range grows downwards instead.
      // With a step of 1, a total of 0 to 10 and a visible range of 9 to 10, the top would become
      // 11, so the result is 7 to 10.
      if (VisibleFrequencyMax > FrequencyMax) {
        VisibleFrequencyMax = FrequencyMax;
        VisibleFrequencyMin -= 2 * step;
      }
    }
  }
  // NaN makes the comparisons above false and slips through them, so values that are not finite
  // are replaced at the end. Each total limit is repaired before the visible limit that falls back
  // on it.
  if (!std::isfinite(FrequencyMin)) FrequencyMin = 0;
  if (!std::isfinite(VisibleFrequencyMin)) VisibleFrequencyMin = FrequencyMin;
  if (!std::isfinite(FrequencyMax)) FrequencyMax = NyquistFrequency / 2;
  if (!std::isfinite(VisibleFrequencyMax)) VisibleFrequencyMax = FrequencyMax;
}

// Runs with every successful ComputeDimensions, so the snapped range replaces the stored one. If
// the row cannot be opened the snapped values still hold for the display.
void CSTFTInstrument::WriteFrequenciesToRow() {
  CRecSTFT row(&m_screen->ScreenDatabase());
  if (OpenInstrumentRow(row, m_controlId, false) != kLoaded) return;
  row.Edit();
  row.FrequencyMin = FrequencyMin;
  row.FrequencyMax = FrequencyMax;
  row.VisibleFrequencyMin = VisibleFrequencyMin;
  row.VisibleFrequencyMax = VisibleFrequencyMax;
  row.Update();
}

// Turns the visible hertz into half-open index ranges, low included and high excluded. The cast
// cuts the high end down, so it is raised by one to keep the last point: 2 to 30 Hz at 1 bin per
// hertz gives bins 2 up to but not including 31. The final limits keep the loops in OnDataBlock
// inside the block.
void CSTFTInstrument::ComputeVisibleRanges() {
  SpectrumLow = static_cast<int>(SpectrumCount * VisibleFrequencyMin / NyquistFrequency);
  SpectrumHigh = static_cast<int>(SpectrumCount * VisibleFrequencyMax / NyquistFrequency);
  if (SpectrumHigh < static_cast<int>(SpectrumCount / 2)) ++SpectrumHigh;
  BinLow = static_cast<int>(VisibleFrequencyMin * BinsPerHz);
  BinHigh = static_cast<int>(VisibleFrequencyMax * BinsPerHz);
  if (BinHigh < static_cast<int>(BinCount)) ++BinHigh;
  // The block holds no more than its spectrum and its bins.
  SpectrumHigh = std::min(SpectrumHigh, static_cast<int>(SpectrumCount));
  BinHigh = std::min(BinHigh, static_cast<int>(BinCount));
  VisibleBinCount = static_cast<unsigned>(std::max(BinHigh - BinLow, 0));
}

void CSTFTInstrument::SetupAxes() {
  if (charts::TChart* spectrogram = ChartOf(m_spectrogram)) {
    // The colour map's time axis counts frames, not seconds; FramesPerSecond converts between it
    // and the signal's axis.
    spectrogram->EditAxis(charts::TAxisId::Bottom).SetMinMax(0, FrameCount);
  }
  if (charts::TChart* signal = ChartOf(m_signal)) {
    signal->EditAxis(charts::TAxisId::Bottom).SetMinMax(0, SpanSeconds);
    // Times are labelled at the block's two ends.
    charts::TAxis& time = signal->EditAxis(charts::TAxisId::Bottom);
    time.customLabels = {{0, u"00:00:00", TextColor},
                         {std::trunc(SpanSeconds), static_cast<LPCTSTR>(SecondsText(std::trunc(SpanSeconds)).Left(8)),
                          TextColor}};
  }
  ApplyAmplitudeScale();
}

// The fixed axis ranges are set only with automatic scaling off, since otherwise they would
// override the ranges the charts find for themselves. The palette is rebuilt either way.
void CSTFTInstrument::ApplyAmplitudeScale() {
  const double range = AmplitudeMax - AmplitudeMin;
  if (charts::TChart* spectrum = ChartOf(m_spectrum)) {
    charts::TAxis& amplitude = spectrum->EditAxis(charts::TAxisId::Bottom);
    // Narrow ranges get finer marks: a range of 0.08 is marked every 0.05, 0.3 every 0.1 and
    // anything above 0.5 every 0.5.
    amplitude.increment = range <= 0.1 ? 0.05 : range <= 0.5 ? 0.1 : 0.5;
    if (!AutoScaling) amplitude.SetMinMax(0, std::fabs(AmplitudeMax));
  }
  if (charts::TChart* signal = ChartOf(m_signal)) {
    if (!AutoScaling) signal->EditAxis(charts::TAxisId::Left).SetMinMax(SignalMin, SignalMax);
  }
  BuildColorPalette(true);
}

// The same band is given to the colour map in bins and to the spectrum in hertz.
// ComputeVisibleRanges must have run, or the two axes would show different bands.
void CSTFTInstrument::ApplyVisibleFrequencyRange() {
  if (charts::TChart* spectrogram = ChartOf(m_spectrogram))
    spectrogram->EditAxis(charts::TAxisId::Left).SetMinMax(BinLow, BinHigh);
  if (charts::TChart* spectrum = ChartOf(m_spectrum))
    spectrum->EditAxis(charts::TAxisId::Left).SetMinMax(VisibleFrequencyMin, VisibleFrequencyMax);
  KeepFrequencyCursorInView();
  if (charts::TChart* spectrogram = ChartOf(m_spectrogram)) spectrogram->EditSeries(0).cellsZ = VisibleBinCount;
  BuildColorPalette(true);
}

// A cursor outside the new band moves to its middle, and MoveCursors takes the colour map's cursor
// along. One still inside stays where the user put it.
void CSTFTInstrument::KeepFrequencyCursorInView() {
  charts::TChart* spectrum = ChartOf(m_spectrum);
  if (!Reviewing() || !spectrum || spectrum->ToolCount() == 0) return;
  const double frequency = spectrum->Tool(0).y;
  if (frequency >= VisibleFrequencyMin && frequency <= VisibleFrequencyMax) return;
  MoveCursors(kSpectrumId, 0, (VisibleFrequencyMin + VisibleFrequencyMax) / 2);
}

void CSTFTInstrument::CreateGridArrays() {
  // One cell per visible bin and frame, stored bin by bin: with 10 frames, the third visible bin
  // at frame 4 is cell 2 * 10 + 4 = 24. OnDataBlock and GridValueAt use the same index, so a
  // change of layout has to be made in all three.
  const size_t cells = static_cast<size_t>(VisibleBinCount) * FrameCount;
  GridBins.assign(cells, 0.0);
  GridFrames.assign(cells, 0.0);
  GridValues.assign(cells, 0.0);
  for (unsigned i = 0; i < VisibleBinCount; ++i)
    for (unsigned f = 0; f < FrameCount; ++f) {
      GridBins[i * FrameCount + f] = BinLow + static_cast<int>(i);
      GridFrames[i * FrameCount + f] = f * FrameStep;
    }
}

void CSTFTInstrument::ApplyColors() {
  TextColor = ContrastColor(m_backgroundColor);
  for (CTChart* wrapper : {&m_spectrogram, &m_spectrum, &m_signal, &m_legend}) {
    charts::TChart* chart = ChartOf(*wrapper);
    if (!chart) continue;
    chart->SetPanelColor(m_backgroundColor);
    for (charts::TAxisId id : {charts::TAxisId::Bottom, charts::TAxisId::Left}) {
      charts::TAxis& axis = chart->EditAxis(id);
      axis.lineColor = axis.labelColor = TextColor;
      // The legend's bar has no grid lines.
      axis.gridVisible = Grid && wrapper != &m_legend;
      axis.gridColor = GridColor;
    }
    for (int tool = 0; tool < chart->ToolCount(); ++tool) chart->EditTool(tool).color = TextColor;
  }
  // The old brush is released before a new one is created in the same object. WindowProc uses it
  // for painting and for the cursor text's background.
  BackgroundBrush.DeleteObject();
  BackgroundBrush.CreateSolidBrush(m_backgroundColor);
  // Without a window the colours are just stored in the charts and there is nothing to repaint.
  if (!m_hWnd) return;
  Invalidate(TRUE);
  UpdateWindow();
}

// Gives five labels from the maximum down to the minimum, with as few decimals as keep neighbours
// different. For 0 to 1, no decimals would repeat the 1 and one decimal rounds 0.75 so that the
// gaps become uneven, so two decimals are used: 1.00, 0.75, 0.50, 0.25, 0.00.
std::vector<CString> CSTFTInstrument::LegendLabels(double minimum, double maximum) {
  const double range = maximum - minimum;
  double values[5];
  for (int j = 0; j < 5; ++j)
    values[j] = std::floor((range - j * range / 4) * 1000) / 1000 + std::floor(1000 * minimum) / 1000;
  auto format = [&values](int decimals) {
    std::vector<CString> texts(5);
    for (int j = 0; j < 5; ++j) texts[j].Format(u"%.*f", decimals, values[j]);
    return texts;
  };
  int decimals = 0;
  std::vector<CString> texts = format(decimals);
  auto distinct = [&texts] {
    for (int j = 1; j < 5; ++j)
      if (texts[j] == texts[j - 1]) return false;
    return true;
  };
  while (!distinct() && decimals < 4) texts = format(++decimals);
  // Labels read back at unequal spacing need one more decimal.
  const double a = StringToDouble(texts[0]), b = StringToDouble(texts[1]), c = StringToDouble(texts[2]);
  if (std::fabs((a - b) - (b - c)) > 1e-12) texts = format(++decimals);
  return texts;
}

void CSTFTInstrument::BuildColorLegend() {
  charts::TChart* legend = ChartOf(m_legend);
  const double range = AmplitudeMax - AmplitudeMin;
  // A zero range would divide by zero in the label positions, so the legend stays as it was.
  if (!legend || range == 0) return;
  std::vector<double> ramp(kLegendSteps), columns(kLegendSteps, 0.0), rows(kLegendSteps);
  for (int i = 0; i < kLegendSteps; ++i) {
    // The bar is flat at both ends with the ramp between: steps up to 22 hold 0, step 150 holds
    // 128/256, half the range, and step 278 reaches the full range.
    ramp[i] = i <= 22 ? 0.0 : i >= 279 ? range : (i - 22) * range / kPaletteSteps;
    rows[i] = i;
  }
  charts::TAxis& axis = legend->EditAxis(charts::TAxisId::Left);
  axis.SetMinMax(0, kLegendSteps);
  axis.customLabels.clear();
  const std::vector<CString> texts = LegendLabels(AmplitudeMin, AmplitudeMax);
  // The labels sit at quarters of the bar, the first at its top and the fifth at 0, in the order
  // LegendLabels returns them.
  for (int j = 0; j < 5; ++j)
    axis.customLabels.push_back(charts::TCustomLabel{
        static_cast<double>(static_cast<int>((range - j * range / 4) * kLegendSteps / range)),
        static_cast<LPCTSTR>(texts[j]), TextColor});
  legend->EditAxis(charts::TAxisId::Bottom).SetMinMax(0, 1);
  legend->EditSeries(0).SetGrid(columns, ramp, rows);
}

// The legend and the colour map get the same palette, so a colour means the same value in both.
// Leaving out the legend saves formatting its labels again for a block that did not move the
// scale.
void CSTFTInstrument::BuildColorPalette(bool withLegend) {
  const double range = AmplitudeMax - AmplitudeMin;
  if (range == 0) return;
  if (withLegend) BuildColorLegend();
  for (CTChart* wrapper : {&m_legend, &m_spectrogram}) {
    charts::TChart* chart = ChartOf(*wrapper);
    if (!chart) continue;
    // Cells hold their value less the minimum.
    FillSpectrumPalette(chart->EditSeries(0).palette, range, 1);
  }
}

// The legend is left alone because it shows the scale, not data. GridValues also keeps the last
// block, which is why UpdateCursorText looks for empty series before it reads a value.
void CSTFTInstrument::ClearSeries() {
  for (CTChart* wrapper : {&m_spectrogram, &m_spectrum, &m_signal})
    if (charts::TChart* chart = ChartOf(*wrapper)) chart->EditSeries(0).Clear();
}

// The context is the instrument pointer that GetDataInput or RefreshValue handed out, so the
// instrument must outlive its registration. Live blocks are taken only while running and not
// paused; review blocks are taken unless the screen is in a batch redraw.
void CSTFTInstrument::OnData(float* samples, ConsumerBlockInfo* info, int count, intptr_t context) {
  auto* self = reinterpret_cast<CSTFTInstrument*>(context);
  const bool takes = self->Reviewing() ? !self->m_screen->m_batchRedraw : self->m_running && !self->m_paused;
  if (info && takes) self->OnDataBlock(samples, *info, count);
}

// There is one input, index 0. The callback is also kept in DataCallback, without which
// RefreshValue draws nothing.
bool CSTFTInstrument::GetDataInput(int index, InputDescriptor& input) {
  if (index != 0) return false;
  input.channel = ChannelNumber;
  input.callback = DataCallback = &OnData;
  input.context = reinterpret_cast<intptr_t>(this);
  return true;
}

void CSTFTInstrument::OnDataBlock(const float* values, const BlockHeader& header, int count) {
  charts::TChart* spectrogram = ChartOf(m_spectrogram);
  charts::TChart* spectrum = ChartOf(m_spectrum);
  charts::TChart* signal = ChartOf(m_signal);
  if (!values || !spectrogram || !spectrum || !signal) return;
  const ReviewState& state = TheReviewState();
  if (Reviewing()) {
    const double t = state.reviewTime;
    // The flag that RefreshValue raises holds for one block. That block skips the time test below,
    // which otherwise ignores a block starting before the review time while that time is still
    // within its window.
    if (std::exchange(FirstBlockAfterSeek, false)) {
      if (SpanSeconds - header.period > t) {
        ClearSeries();
        return;
      }
    } else if (header.time < t && t < header.time + state.timeWindow) {
      return;
    }
  }
  // A block holds the signal, the spectrum, the matrix and one closing time value. With 256
  // samples, 128 spectrum points and 10 frames of 64 bins that is 256 + 128 + 640 + 1 = 1025
  // values. A shorter block returns before the charts are cleared, so the last picture stays.
  const int length = static_cast<int>(SignalCount + SpectrumCount + FrameCount * BinCount + 1);
  if (count < length) return;
  ClearSeries();
  // A live block ends with its newest frame, so only whole frames can be
  // told apart in it. A review block starts at the frame of the review time
  // and runs on over the following half second, rarely in whole frames:
  // its first frame is drawn.
  if (!Reviewing() && count != length && count % length != 0) {
    spectrogram->Repaint();
    spectrum->Repaint();
    signal->Repaint();
    return;
  }
  // Live, the newest part is drawn: of 2050 values with a length of 1025, the one that starts at
  // 1025.
  const float* block = Reviewing() ? values : values + (count - length);
  BlockTime = block[length - 1];
  // Cuts the time back to a whole sample: at a rate of 256, 1.003 seconds becomes 1.0. Without a
  // positive rate the time stays as delivered.
  if (header.effectiveRate > 0)
    BlockTime = std::trunc(header.effectiveRate * BlockTime) / header.effectiveRate;
  if (Reviewing()) SetReviewTimeLabels();
  const float* signalValues = block;
  const float* spectrumValues = block + SignalCount;
  const float* matrix = spectrumValues + SpectrumCount;
  // Repainting is held back while the series fill, so each chart is drawn once at the end. Every
  // path from here on has to reach the loop that turns it on again.
  for (CTChart* wrapper : {&m_spectrogram, &m_spectrum, &m_signal}) ChartOf(*wrapper)->SetAutoRepaint(false);
  charts::TSeries& line = signal->EditSeries(0);
  for (unsigned k = 0; k < SignalCount; ++k) line.Add(k * SampleStep, signalValues[k]);
  charts::TSeries& frequencies = spectrum->EditSeries(0);
  for (int k = SpectrumLow; k < SpectrumHigh; ++k) frequencies.Add(spectrumValues[k], k * SpectrumStep);
  double smallest = 0.0, largest = 0.0;
  bool any = false;
  std::vector<double> bins, frames, cells;
  const size_t capacity = static_cast<size_t>(VisibleBinCount) * FrameCount;
  bins.reserve(capacity);
  frames.reserve(capacity);
  cells.reserve(capacity);
  for (int b = BinLow; b < BinHigh; ++b)
    for (unsigned f = 0; f < FrameCount; ++f) {
      // The block stores the matrix frame by frame, while the grid is stored bin by bin, so the
      // two indices run the other way round.
      const float v = matrix[f * BinCount + b];
      const size_t cell = static_cast<size_t>(b - BinLow) * FrameCount + f;
      // Stored before the test, so a missing value also replaces the cell's value from the
      // previous block.
      GridValues[cell] = v;
      // A missing value is no power: its cell stays empty and out of the
      // colour range.
      if (!(v < acq::kNoDataThreshold)) continue;
      smallest = any ? std::min<double>(smallest, v) : v;
      largest = any ? std::max<double>(largest, v) : v;
      any = true;
    }
  bool rebuildLegend = false;
  if (AutoScaling && any) {
    const double oldMin = AmplitudeMin, oldMax = AmplitudeMax, oldSignalMin = SignalMin, oldSignalMax = SignalMax;
    spectrum->EditAxis(charts::TAxisId::Bottom).automaticMaximum = true;
    signal->EditAxis(charts::TAxisId::Left).SetAutomatic(true);
    AmplitudeMin = Limit(smallest, true);
    AmplitudeMax = Limit(largest, false);
    // Equal limits would give a zero range, for which no palette is built: a block whose values
    // are all 5 gets the range 5 to 5.1.
    if (AmplitudeMin >= AmplitudeMax) AmplitudeMax = AmplitudeMin + 0.1;
    // Read after the signal's points were added and its axis was made automatic, so the limits
    // belong to this block.
    SignalMin = signal->CurrentMinimum(charts::TAxisId::Left);
    SignalMax = signal->CurrentMaximum(charts::TAxisId::Left);
    rebuildLegend = ScaleMoved(oldMin, AmplitudeMin) || ScaleMoved(oldMax, AmplitudeMax);
    // The scale controls show the signal's range too, so a signal range
    // that moves alone is shown as well.
    const bool moved = rebuildLegend || ScaleMoved(oldSignalMin, SignalMin) || ScaleMoved(oldSignalMax, SignalMax);
    if (moved && TheReviewState().currentInstrument == this) SyncScaleInfo();
  }
  // A second pass is needed because the minimum to subtract is known only after the whole matrix
  // has been read. Missing values add no cell, so the three lists stay equally long but may be
  // shorter than the grid.
  for (size_t cell = 0; cell < GridValues.size(); ++cell) {
    const double v = GridValues[cell];
    if (!(v < acq::kNoDataThreshold)) continue;
    bins.push_back(GridBins[cell]);
    frames.push_back(GridFrames[cell]);
    cells.push_back(v - AmplitudeMin);
  }
  BuildColorPalette(rebuildLegend);
  spectrogram->EditSeries(0).SetGrid(frames, cells, bins);
  for (CTChart* wrapper : {&m_spectrogram, &m_spectrum, &m_signal}) {
    ChartOf(*wrapper)->SetAutoRepaint(true);
    ChartOf(*wrapper)->Repaint();
  }
}

// Returns 0 outside the visible grid and for a missing value. That includes a cursor on the right
// or top edge, since MoveCursors lets it reach FrameCount or BinHigh, one past the last cell.
// Other values are cut down to four decimals: 1.23456 gives 1.2345.
double CSTFTInstrument::GridValueAt(double frame, double bin) const {
  const int f = static_cast<int>(std::floor(frame));
  const int b = static_cast<int>(std::floor(bin));
  if (f < 0 || f >= static_cast<int>(FrameCount) || b < BinLow || b >= BinHigh) return 0.0;
  const double v = GridValues[static_cast<size_t>(b - BinLow) * FrameCount + f];
  if (!(v < acq::kNoDataThreshold)) return 0.0;
  return std::floor(10000 * v) / 10000;
}

void CSTFTInstrument::ShowCursors(bool on) {
  for (CTChart* wrapper : {&m_spectrogram, &m_spectrum, &m_signal}) {
    charts::TChart* chart = ChartOf(*wrapper);
    if (chart && chart->ToolCount() > 0) chart->EditTool(0).active = on;
  }
  if (!on) return;
  // Two calls place all three cursors: the spectrum's sets the colour map's height, and the
  // signal's sets its position in time.
  const double frequency = (VisibleFrequencyMin + VisibleFrequencyMax) / 2;
  MoveCursors(kSpectrumId, 0, frequency);
  MoveCursors(kSignalId, SpanSeconds / 2, 0);
}

// The chart argument names the one that leads, and its position, held within the visible range, is
// converted for the others. The colour map leads both; the spectrum and the signal lead just the
// map. With 10 frames over 2 seconds, 1.3 seconds on the signal falls on frame 6.
void CSTFTInstrument::MoveCursors(int chart, double x, double y) {
  charts::TChart* spectrogram = ChartOf(m_spectrogram);
  charts::TChart* spectrum = ChartOf(m_spectrum);
  charts::TChart* signal = ChartOf(m_signal);
  if (!spectrogram || !spectrum || !signal || spectrogram->ToolCount() == 0) return;
  charts::TCursorTool& map = spectrogram->EditTool(0);
  charts::TCursorTool& frequency = spectrum->EditTool(0);
  charts::TCursorTool& time = signal->EditTool(0);
  auto binOf = [this](double hertz) { return std::clamp<double>(std::trunc(hertz * BinsPerHz), BinLow, BinHigh); };
  if (chart == kSpectrogramId) {
    map.x = std::clamp<double>(x, 0, FrameCount);
    map.y = std::clamp<double>(y, BinLow, BinHigh);
    time.x = map.x / FramesPerSecond;
    frequency.y = std::clamp(map.y / BinsPerHz, VisibleFrequencyMin, VisibleFrequencyMax);
  } else if (chart == kSpectrumId) {
    frequency.y = std::clamp(y, VisibleFrequencyMin, VisibleFrequencyMax);
    map.y = binOf(frequency.y);
  } else {
    time.x = std::clamp(x, 0.0, SpanSeconds);
    map.x = std::trunc(time.x * FramesPerSecond);
  }
}

// The right button, number 2, blocks following while it is held. Any other button starts it.
void CSTFTInstrument::CursorLink::OnChartMouseDown(int button, int, int, int) {
  if (button == 2) {
    rightDown_ = true;
    return;
  }
  down_ = tracking_ = true;
}

void CSTFTInstrument::CursorLink::OnChartMouseUp(int button, int, int, int) {
  if (button == 2) {
    rightDown_ = false;
    return;
  }
  down_ = false;
  // A cursor let go in review brings the session window's review up to date.
  if (button == 1 && owner_.Reviewing()) owner_.m_screen->FinishReviewRefresh();
}

void CSTFTInstrument::CursorLink::OnChartCursorMoved(int, double x, double y) {
  // A chart that shows nothing yet has no place for the others to follow.
  const charts::TChart* chart = window_.GetChart();
  if (!tracking_ || rightDown_ || !chart || chart->Series(0).points.empty()) return;
  // The first move after the button is released is still followed, so the cursors end where the
  // user let go; then following stops until the next press.
  if (!down_) tracking_ = false;
  owner_.MoveCursors(chart_, x, y);
  owner_.UpdateCursorText();
}

void CSTFTInstrument::UpdateCursorText() {
  charts::TChart* spectrogram = ChartOf(m_spectrogram);
  charts::TChart* spectrum = ChartOf(m_spectrum);
  charts::TChart* signal = ChartOf(m_signal);
  if (!spectrogram || !spectrum || !signal) return;
  if (spectrogram->Series(0).points.empty() || spectrum->Series(0).points.empty() || signal->Series(0).points.empty())
    return;
  // BlockTime is the time at the signal's right edge, so the cursor's distance from that edge is
  // subtracted: a block ending at 10 seconds with a span of 2 and the cursor at 0.5 gives 8.5.
  const double time = BlockTime - (SpanSeconds - signal->Tool(0).x);
  const double frequency = spectrum->Tool(0).y;
  const double value = GridValueAt(spectrogram->Tool(0).x, spectrogram->Tool(0).y);
  CursorText.Format(u"X %s\nY %#4.4g Hz\nZ %#4.4g", static_cast<LPCTSTR>(SecondsText(std::max(time, 0.0))), frequency,
                    value);
  if (AlgorithmCode != 68 && AlgorithmCode != 69) CursorText += u" uV2";
  if (m_cursorStatic.m_hWnd) m_cursorStatic.SetWindowText(CursorText);
}

// The right quarter and the bottom quarter are cut off for the smaller charts. A client area of
// 400 by 200 puts the spectrum at x 300, the signal at y 150, and below the spectrum a legend 40
// wide with the cursor text in the remaining 60. Sizes are kept at 1 or more for tiny windows.
void CSTFTInstrument::LayoutCharts() {
  if (!m_initialised || !m_spectrogram.m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  const int w = client.Width(), h = client.Height();
  const int a = w / 4, b = h / 4, c = w / 10;
  m_spectrogram.MoveWindow(25, 0, std::max(w - a - 25, 1), std::max(h - b - 22, 1), TRUE);
  m_spectrum.MoveWindow(w - a, 0, std::max(a, 1), std::max(h - b, 1), TRUE);
  m_signal.MoveWindow(0, h - b, std::max(w - a, 1), std::max(b, 1), TRUE);
  m_legend.MoveWindow(w - a, h - b, std::max(c, 1), std::max(b, 1), TRUE);
  m_cursorStatic.MoveWindow(w - a + c, h - b, std::max(a - c, 1), std::max(b, 1), TRUE);
}

// A block that ends within the first span is labelled from zero to the span; a later one from its
// own start to its end.
void CSTFTInstrument::SetReviewTimeLabels() {
  charts::TChart* signal = ChartOf(m_signal);
  if (!signal) return;
  const double end = std::trunc(SpanSeconds);
  charts::TAxis& time = signal->EditAxis(charts::TAxisId::Bottom);
  if (SpanSeconds >= BlockTime)
    time.customLabels = {{0, u"00:00:00.000", TextColor}, {end, SecondsText(SpanSeconds).GetString(), TextColor}};
  else
    time.customLabels = {{0, SecondsText(BlockTime - SpanSeconds).GetString(), TextColor},
                         {end, SecondsText(BlockTime).GetString(), TextColor}};
}

void CSTFTInstrument::RefreshValue() {
  if (!Reviewing()) return;
  // Steps just before the review time and then down to a sample boundary: with a period of 0.25, a
  // review time of 10 asks for the data at 9.75.
  double t = TheReviewState().reviewTime - 0.001;
  const double period = m_screen->GetSamplePeriod();
  if (period > 0) t = std::floor(t / period) * period;
  // Before one full span has been recorded there is no complete block to draw. BlockTime is set to
  // the span so that the labels run from zero.
  if (t < SpanSeconds) {
    ClearSeries();
    BlockTime = SpanSeconds;
    SetReviewTimeLabels();
    return;
  }
  int count = 0;
  BlockHeader header;
  float before = 0.0f;
  const float* values = m_screen->GetChannelBlock(ChannelNumber, t, kReviewSpan, count, header, -1, before);
  if (!values || count <= 0 || !DataCallback) return;
  // Raised directly before the call, which consumes it in OnDataBlock. The cursor text follows the
  // call because it reads the new block's time and values.
  FirstBlockAfterSeek = true;
  DataCallback(const_cast<float*>(values), &header, count, reinterpret_cast<intptr_t>(this));
  UpdateCursorText();
}

// A second stop does nothing. In live mode the last picture stays on the screen; in the other
// modes the charts are emptied and their time axes set back.
void CSTFTInstrument::StopDisplay() {
  if (!m_running) return;
  m_running = false;
  m_aboveSequenceFinished = true;
  if (TheReviewState().sessionMode == kSessionLive) return;
  ClearSeries();
  if (charts::TChart* spectrogram = ChartOf(m_spectrogram))
    spectrogram->EditAxis(charts::TAxisId::Bottom).SetMinMax(0, FrameCount);
  if (charts::TChart* signal = ChartOf(m_signal)) signal->EditAxis(charts::TAxisId::Bottom).SetMinMax(0, SpanSeconds);
}

void CSTFTInstrument::PauseDisplay() {
  if (m_running && !m_paused) m_paused = true;
}

// During a batch redraw the present picture is kept and nothing is reset.
void CSTFTInstrument::ResetDisplay() {
  if (m_screen->m_batchRedraw) return;
  m_outputActive = false;
  ClearSeries();
}

void CSTFTInstrument::ToggleDisplayOption() {
  AutoScaling = !AutoScaling;
  charts::TChart* signal = ChartOf(m_signal);
  // On leaving automatic scaling the range on show becomes the fixed one, so the signal does not
  // jump. It has to be read before the axis stops being automatic, and ApplyAmplitudeScale at the
  // end then sets it.
  if (!AutoScaling && signal) {
    SignalMin = signal->CurrentMinimum(charts::TAxisId::Left);
    SignalMax = signal->CurrentMaximum(charts::TAxisId::Left);
  }
  if (charts::TChart* spectrum = ChartOf(m_spectrum))
    spectrum->EditAxis(charts::TAxisId::Bottom).automaticMaximum = AutoScaling;
  if (signal) signal->EditAxis(charts::TAxisId::Left).SetAutomatic(AutoScaling);
  if (TheReviewState().currentInstrument == this) SyncScaleInfo();
  MarkModified();
  ApplyAmplitudeScale();
}

// Input 0 is the amplitude, which is also the colour range, and input 1 the signal. SetScaleInfo
// reads them back by the same indices.
ScaleInfo CSTFTInstrument::GetScaleInfo(ScaleInfo& info) {
  info.inputs = 2;
  info.minimum[0] = static_cast<float>(AmplitudeMin);
  info.maximum[0] = static_cast<float>(AmplitudeMax);
  info.minimum[1] = static_cast<float>(SignalMin);
  info.maximum[1] = static_cast<float>(SignalMax);
  info.minimumEditable[0] = info.minimumEditable[1] = true;
  info.instrumentWords[0] = info.instrumentWords[1] = 1;
  info.scaleLocked = AutoScaling;
  return info;
}

// The values are stored even with automatic scaling on, where the next block replaces them, but
// they are applied only with it off. In review the block is fetched again, because the map's cells
// hold values less the minimum and would not fit a new one.
bool CSTFTInstrument::SetScaleInfo(ScaleInfo info) {
  AmplitudeMax = info.maximum[0];
  AmplitudeMin = info.minimum[0];
  SignalMin = info.minimum[1];
  SignalMax = info.maximum[1];
  if (!AutoScaling) {
    ApplyAmplitudeScale();
    if (Reviewing()) RefreshValue();
  }
  MarkModified();
  return true;
}

// Stores just the scales. The frequency range has its own writers, in WriteFrequenciesToRow and
// OnVisibleFrequency.
bool CSTFTInstrument::SaveToDatabase() {
  CRecSTFT row(&m_screen->ScreenDatabase());
  if (OpenOwnRowForWriting(row, *this) != kLoaded) return false;
  row.Edit();
  row.AmplitudeMax = AmplitudeMax;
  row.AmplitudeMin = AmplitudeMin;
  row.SignalMin = SignalMin;
  row.SignalMax = SignalMax;
  row.AutoScaling = AutoScaling;
  row.Update();
  return true;
}

// The returned handle belongs to the menu in the caller's object, which therefore has to live
// until the popup has closed.
HMENU CSTFTInstrument::BuildContextMenu(CMenu& loaded) {
  if (!LoadSpectrumMenu(loaded)) return nullptr;
  CMenu& menu = *loaded.GetSubMenu(0);
  const ReviewState& state = TheReviewState();
  // Settings can be changed in review, while nothing runs, or in a pause that is not frozen.
  const bool editable = Reviewing() || !state.running || (state.paused && !state.frozen);
  // Each deletion moves the later entries up, so these three calls remove the loaded menu's
  // positions 0, 1 and 4.
  menu.DeleteMenu(0, MF_BYPOSITION);
  menu.DeleteMenu(0, MF_BYPOSITION);
  menu.DeleteMenu(2, MF_BYPOSITION);  // the multiple-settings submenu
  auto name = [&menu](UINT id, int text, UINT flags) {
    menu.ModifyMenu(id, MF_BYCOMMAND | MF_STRING | flags, id, LoadLangString(text));
  };
  name(kShowConnection, 1053, MF_ENABLED);
  name(kEditVirtualSettings, 1054, m_editableVirtualChannel && editable ? MF_ENABLED : MF_GRAYED);
  name(kVisibleFrequency, 1039, editable ? MF_ENABLED : MF_GRAYED);
  name(kAutoScale, 1040, AutoScaling ? MF_CHECKED : MF_UNCHECKED);
  name(kHide, 2307, MF_ENABLED);
  while (menu.GetMenuItemCount() > 6) menu.DeleteMenu(6, MF_BYPOSITION);
  return menu.m_hMenu;
}

bool CSTFTInstrument::OnCommand(int command) {
  switch (command) {
    case kShowConnection:
    case kDesignShowConnection:
      ShowConnectedChannels(ChannelConnectionText(ChannelNumber, ChannelDescription, 0, -1), 0);
      return true;
    case kEditVirtualSettings: m_screen->EditVirtChannelSettings(-1); return true;
    case kVisibleFrequency: OnVisibleFrequency(); return true;
    case kAutoScale: ToggleDisplayOption(); return true;
    case kHide: HideFromScreen(); return true;
    // These count as handled without doing anything here, so WindowProc does not pass them to the
    // base class.
    case 6000: case 6001: case 6002: case 6003: case 6005: case 6007: case 6020: return true;
    default: return false;
  }
}

void CSTFTInstrument::OnVisibleFrequency() {
  CVisibleScaleSettings dialog(m_screen, m_controlId, CVisibleScaleSettings::kTimeFrequency);
  dialog.m_minimum = VisibleFrequencyMin;
  dialog.m_maximum = VisibleFrequencyMax;
  dialog.m_step = std::max(BinStep, SpectrumStep);
  dialog.m_totalMinimum = FrequencyMin;
  dialog.m_totalMaximum = FrequencyMax;
  dialog.m_binsPerHz = BinsPerHz;
  dialog.m_binCount = static_cast<int>(BinCount);
  if (dialog.DoModal() != IDOK) return;
  // In review the settings are refreshed before the dialog's range is taken, so the refresh cannot
  // overwrite the new range.
  if (Reviewing()) RefreshFromSettings();
  VisibleFrequencyMin = dialog.m_minimum;
  VisibleFrequencyMax = dialog.m_maximum;
  // The ranges come first, then the axes, then the arrays. New ranges with old arrays would let
  // OnDataBlock write and GridValueAt read at the wrong cells.
  ComputeVisibleRanges();
  ApplyVisibleFrequencyRange();
  CreateGridArrays();
  if (Reviewing()) {
    // The flag is up only while the screen delivers its pending data and sets the same review time
    // again, which brings data for the new range.
    m_screen->m_visibleRangeRedraw = true;
    m_screen->DeliverPendingData();
    m_screen->SetReviewTime(TheReviewState().reviewTime, false);
    m_screen->m_visibleRangeRedraw = false;
  }
  CRecSTFT row(&m_screen->ScreenDatabase());
  // If the row cannot be written the new range still holds on the screen but is not stored.
  if (OpenOwnRowForWriting(row, *this) != kLoaded) return;
  row.Edit();
  row.VisibleFrequencyMin = VisibleFrequencyMin;
  row.VisibleFrequencyMax = VisibleFrequencyMax;
  row.Update();
}

LRESULT CSTFTInstrument::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A high word of 0 marks a menu command. Commands that OnCommand does not know go on to the base
  // class.
  if (message == WM_COMMAND && HIWORD(wParam) == 0 && OnCommand(LOWORD(wParam))) return 0;
  if (message == WM_CTLCOLORSTATIC && reinterpret_cast<HWND>(lParam) == m_cursorStatic.m_hWnd) {
    const HDC dc = reinterpret_cast<HDC>(wParam);
    ::SetTextColor(dc, TextColor);
    ::SetBkColor(dc, m_backgroundColor);
    // Windows fills the text's background with the returned brush, so it must stay valid after
    // this call; that is why it is a member.
    return reinterpret_cast<LRESULT>(BackgroundBrush.GetSafeHandle());
  }
  if (message == WM_PAINT) {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillRect(&client, &BackgroundBrush);
  }
  if (message == WM_GETMINMAXINFO) {
    reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = POINT{52, 64};
    // Returning here keeps the smallest window size, 52 by 64 pixels, from being changed by the
    // base class.
    return 0;
  }
  const LRESULT result = CInstrument::WindowProc(message, wParam, lParam);
  if (message == WM_CONTEXTMENU) {
    CMenu loaded;
    // From the keyboard the menu opens at the corner of the window that asked.
    if (const HMENU popup = BuildContextMenu(loaded))
      TrackMenuAtClientCorner(*this, CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), popup, m_contextMenuPoint);
    return 0;
  }
  // Handled after the base class. The charts are laid out anew, and in review the time cursor
  // returns to the middle of the span.
  if (message == WM_SIZE && m_initialised) {
    LayoutCharts();
    if (Reviewing()) MoveCursors(kSignalId, SpanSeconds / 2, 0);
  }
  return result;
}
