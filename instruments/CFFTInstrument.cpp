/*
 * Draws the spectra of one or two inputs as bars coloured by frequency band, with optional
 * template curves and markers for the peak and median frequency. Loading reads the database row,
 * derives the frequency limit and step from the input rate, and then creates and styles the chart.
 * Spectrum blocks end in ProcessSpectrumBlock, in difference mode after the second input has been
 * subtracted from the first. The chart's points are laid out again only when a rebuild flag is
 * set; otherwise a block just replaces the bar heights. Bands, inputs and markers share one chart
 * group, so their series numbers must agree wherever they are used.
 */
#include "instruments/CFFTInstrument.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "datafiles/DataFileCheck.h"
#include "datafiles/Formatting.h"
#include "db/ScreenRecords.h"
#include "instruments/CScreen.h"
#include "instruments/InstrumentChart.h"
#include "instruments/InstrumentRows.h"
#include "instruments/ReviewState.h"
#include "instruments/SpectrumBlock.h"
#include "instruments/TemplateCurve.h"

namespace {

constexpr int kSpectrumGroup = 1;
constexpr int kTemplateGroup = 2;
// Values at or below it do not count towards the median frequency.
constexpr double kMedianFloor = 0.002;

CFFTInstrument* FFTOwner(intptr_t context) { return reinterpret_cast<CFFTInstrument*>(context); }

}  // namespace

// Option 2 and any unknown value give the finest step, 1/64 = 0.015625.
double CFFTInstrument::FrequencyStepOf(int option) {
  switch (option) {
    case 0: return 1.0;
    case 1: return 0.5;
    default: return 1.0 / 64.0;
  }
}

// The division is done in integers before the conversion: a rate of 256 gives 64, a rate of 250
// gives 62.
double CFFTInstrument::FrequencyLimitOf(int option, int inputRate) {
  return option == 2 ? 0.5 : static_cast<double>(inputRate / 4);
}

CFFTInstrument::CFFTInstrument(CScreen* host) : CSpectralInstrument(kTemplateId, kChartId, host) {
  // The static makes the template registration run once per process, with the first instrument
  // constructed.
  static const bool registered =
      (instrument_chart::RegisterTemplate(kTemplateId, kChartId, 165, 124, 8, 166, 116), true);
  (void)registered;
  m_bandTop[0] = 100.0;
}

BOOL CFFTInstrument::OnInitDialog() {
  CChartInstrument::OnInitDialog();
  if (charts::Chart2D* chart = Chart()) {
    chart->EditGroup(kSpectrumGroup).type = charts::ChartType::StackedBar;
    chart->EditGroup(kTemplateGroup).type = charts::ChartType::Plot;
    chart->EditArea().clusterWidth = 100;
    charts::ChartData& spectrum = chart->Data(kSpectrumGroup);
    // All series share the x values of series 1, which is why RebuildLayout sets x for that series
    // alone.
    spectrum.SetLayout(charts::DataLayout::SharedX);
    spectrum.SetSeriesCount(1);
    spectrum.SetPoints(1, 1);
    // Series 1 is the positive curve, series 2 the negative one or the mirrored positive.
    chart->Data(kTemplateGroup).SetSeriesCount(2);
  }
  m_initialised = true;
  return TRUE;
}

// Takes over the part of the row that needs the window or the frequency limits. Channels, option
// and lower value limit are read earlier by LoadFromDatabase, which must also have set
// m_maximumFrequency and m_frequencyStep, because the clamping uses them.
void CFFTInstrument::LoadRow(CRecSpectrum& row) {
  m_backgroundColor = static_cast<COLORREF>(row.BackgroundColor);
  m_yMax = row.YMax;
  m_xMax = row.XMax;
  m_xMin = row.XMin;
  m_xMaxVisible = row.XMaxVisible;
  m_xMinVisible = row.XMinVisible;
  // Passing the stored ends as their own limits leaves them as they are and holds just the visible
  // range within them.
  if (KeepsStoredRange()) ClampFrequencyRangesTo(m_xMax, m_xMin);
  else ClampFrequencyRanges();
  m_showOutlines = row.ShowOutlines != 0;
  // The band tables hold twelve bands; a count outside them is held to it.
  m_bands = std::clamp<int>(row.NumberOfBands, 1, kMaxBands);
  m_orientation = row.Orientation != 0;
  const int colors[kMaxBands] = {row.BandColor1, row.BandColor2, row.BandColor3,  row.BandColor4,
                                 row.BandColor5, row.BandColor6, row.BandColor7,  row.BandColor8,
                                 row.BandColor9, row.BandColor10, row.BandColor11, row.BandColor12};
  const double tops[kMaxBands] = {row.BandTop1, row.BandTop2, row.BandTop3,  row.BandTop4,
                                  row.BandTop5, row.BandTop6, row.BandTop7,  row.BandTop8,
                                  row.BandTop9, row.BandTop10, row.BandTop11, row.BandTop12};
  for (int i = 0; i < kMaxBands; ++i) {
    m_bandColor[i] = static_cast<COLORREF>(colors[i]);
    m_bandTop[i] = tops[i];
  }
  m_template = row.Template != 0;
  m_symmetrical = row.Symmetrical != 0;
  m_positiveTemplate = row.PositiveTemplateName;
  m_negativeTemplate = row.NegativeTemplateName;
  m_templateWidth = row.TemplateWidth;
  m_templateColor = static_cast<COLORREF>(row.TemplateColor);
  m_peakColor = static_cast<COLORREF>(row.PeakFrequencyColor);
  m_medianColor = static_cast<COLORREF>(row.MedianFrequencyColor);
  m_mode = row.Mode;
  // ColorChange packs two switches: bit 1 for the peak marker, bit 2 for the median marker, so 3
  // means both. WriteRow packs them the same way.
  m_peakMarker = (row.ColorChange & 1) != 0;
  m_medianMarker = (row.ColorChange & 2) != 0;
  m_autoScaling = row.AutoScaling != 0;
  m_largeFont = row.LargeFont != 0;
}

// Fills the record's fields and leaves opening, editing and updating it to the caller.
void CFFTInstrument::WriteRow(CRecSpectrum& row) const {
  row.BackgroundColor = static_cast<int>(m_backgroundColor);
  row.TwoChannels = m_twoChannels;
  row.Orientation = m_orientation;
  row.Channel1Number = static_cast<short>(m_channel[0]);
  row.Channel2Number = static_cast<short>(m_channel[1]);
  row.Channel1Description = m_description[0];
  row.Channel2Description = m_description[1];
  row.NumberOfBands = static_cast<BYTE>(m_bands);
  // The pointers let one loop write twelve separate columns; their order must match the arrays in
  // LoadRow, or bands would swap colours or limits on the next load.
  int* colors[kMaxBands] = {&row.BandColor1, &row.BandColor2, &row.BandColor3,  &row.BandColor4,
                            &row.BandColor5, &row.BandColor6, &row.BandColor7,  &row.BandColor8,
                            &row.BandColor9, &row.BandColor10, &row.BandColor11, &row.BandColor12};
  double* tops[kMaxBands] = {&row.BandTop1, &row.BandTop2, &row.BandTop3,  &row.BandTop4,
                             &row.BandTop5, &row.BandTop6, &row.BandTop7,  &row.BandTop8,
                             &row.BandTop9, &row.BandTop10, &row.BandTop11, &row.BandTop12};
  for (int i = 0; i < kMaxBands; ++i) {
    *colors[i] = static_cast<int>(m_bandColor[i]);
    *tops[i] = m_bandTop[i];
  }
  row.YMax = m_yMax;
  row.YMin = m_yMin;
  row.XMax = m_xMax;
  row.XMin = m_xMin;
  row.Template = m_template;
  row.Symmetrical = m_symmetrical;
  row.PositiveTemplateName = m_positiveTemplate;
  row.NegativeTemplateName = m_negativeTemplate;
  row.PeakFrequencyColor = static_cast<int>(m_peakColor);
  row.MedianFrequencyColor = static_cast<int>(m_medianColor);
  row.Mode = static_cast<BYTE>(m_mode);
  row.ColorChange = static_cast<BYTE>((m_peakMarker ? 1 : 0) | (m_medianMarker ? 2 : 0));
  row.Option = static_cast<BYTE>(m_option);
  row.ShowOutlines = m_showOutlines;
  row.XMaxVisible = m_xMaxVisible;
  row.XMinVisible = m_xMinVisible;
  row.AutoScaling = m_autoScaling;
  row.TemplateWidth = static_cast<BYTE>(m_templateWidth);
  row.TemplateColor = static_cast<int>(m_templateColor);
  row.LargeFont = m_largeFont;
}

void CFFTInstrument::ClampFrequencyRanges() { ClampFrequencyRangesTo(m_maximumFrequency, m_frequencyStep); }

// The order matters, as each value is held against one already corrected. With limit 64 and step
// 1, a stored range of 0 to 100 showing 70 to 80 becomes 1 to 64, and the visible range 1 to 64 as
// well, since its lower end of 70 no longer lies below its upper end.
void CFFTInstrument::ClampFrequencyRangesTo(double limit, double step) {
  m_xMax = std::min(m_xMax, limit);
  m_xMaxVisible = std::min(m_xMaxVisible, m_xMax);
  if (step > m_xMin || m_xMin >= m_xMax) m_xMin = step;
  if (m_xMin > m_xMinVisible || m_xMinVisible >= m_xMaxVisible) m_xMinVisible = m_xMin;
}

// Works in the order the data allows: row, channels, input rate, limit and step, window, remaining
// fields, chart. A result other than kLoaded from the row search is passed on unchanged.
int CFFTInstrument::LoadFromDatabase(int controlId) {
  CRecSpectrum row(&m_screen->ScreenDatabase());
  const int found = OpenInstrumentRow(row, controlId);
  if (found != kLoaded) return found;
  m_twoChannels = row.TwoChannels != 0;
  m_channel[0] = row.Channel1Number;
  m_channel[1] = row.Channel2Number;
  m_description[0] = row.Channel1Description;
  m_description[1] = row.Channel2Description;
  m_yMin = row.YMin;
  m_option = row.Option;
  // The designer keeps a screen template's instrument, whose inputs are
  // computations rather than channels; a session cannot show it. A refused
  // instrument the designer drops with its row, and the design is lost.
  const bool hasChannels = CheckChannelsAtLoad(kSpectralKind);
  if (!hasChannels && !m_screen->m_designMode) return kLoadMissingRow;

  m_inputRate = hasChannels ? m_screen->GetVirtChannelInputRate(m_channel[0]) : 0;
  // The second channel supplies the rate if the first has none.
  if (m_inputRate == 0 && m_channel[1] > 0) m_inputRate = m_screen->GetVirtChannelInputRate(m_channel[1]);
  if (!hasChannels) {
    m_maximumFrequency = LimitWithoutChannels();
  } else if (m_inputRate > 0) {
    m_maximumFrequency = FrequencyLimitOf(m_option, m_inputRate);
  } else {
    // Without a rate the user is told, but loading goes on with a fixed limit.
    ReportOutdatedDataFile(m_screen->m_hWnd, m_screen->GetChannelSetName());
    m_maximumFrequency = m_option == 2 ? 1.0 / 64.0 : 512.0;
  }
  m_frequencyStep = FrequencyStepOf(m_option);
  // A check needs no more than the row and the channels, so it ends before a window is created.
  if (m_screen->m_checkMode) return kLoaded;
  if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;

  LoadRow(row);
  charts::Chart2D* chart = Chart();
  if (!chart) return kLoaded;
  chart->EditArea().barOutline = m_showOutlines;
  chart->EditArea().horizontal = !m_orientation;
  ApplyFontSize();
  // Everything needed has been copied by now; the steps below work from the members.
  row.Close();
  chart->EditArea().margins.left = m_orientation ? 36 : 46;
  // The series must exist before ApplyBandColours addresses their styles.
  ApplySeriesCount();
  ApplyAxisRanges();
  LoadTemplates();
  ApplyChartColours();
  ApplyBandColours();
  return kLoaded;
}

void CFFTInstrument::ApplySeriesCount() {
  // Each drawn input has its own bands and markers: four bands, two markers and two inputs make (4
  // + 2) * 2 = 12 series.
  if (charts::Chart2D* chart = Chart()) chart->Data(kSpectrumGroup).SetSeriesCount((m_bands + MarkersOn()) * DrawnInputs());
}

void CFFTInstrument::ApplyFontSize() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  chart->EditAxis(charts::AxisId::X).fontSize = m_largeFont ? 14.0 : 8.25;
  // The larger axis font needs a deeper bottom margin for its labels.
  chart->EditArea().margins.bottom = m_largeFont ? 38 : 21;
}

void CFFTInstrument::ApplyAxisRanges() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  ShowVisibleRange();
  ApplyValueRange();
}

void CFFTInstrument::ShowVisibleRange() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  charts::ChartAxis& x = chart->EditAxis(charts::AxisId::X);
  // One step is added on each side so that the outermost bars have room, without going below zero:
  // a range of 1 to 30 with step 1 gives an axis from 0 to 31.
  x.minimum = std::max(m_xMinVisible - m_frequencyStep, 0.0);
  x.maximum = m_xMaxVisible + m_frequencyStep;
}

void CFFTInstrument::ApplyBandColours() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  chart->SetBatched(true);
  const int drawn = DrawnInputs();
  // Both inputs use the same colours: with four bands, series 5 is the first band of the second
  // input and the remainder leads back to colour 0.
  for (int series = 1; series <= drawn * m_bands; ++series)
    chart->EditStyle(kSpectrumGroup, series).color = m_bandColor[(series - 1) % m_bands];
  for (int input = 0; input < drawn; ++input) {
    if (m_peakMarker) chart->EditStyle(kSpectrumGroup, PeakSeries(input)).color = m_peakColor;
    if (m_medianMarker) chart->EditStyle(kSpectrumGroup, MedianSeries(input)).color = m_medianColor;
  }
  chart->SetBatched(false);
}

// The points are removed as well as hidden, so no old curve is left in the series. The chart must
// exist, since it is not tested here.
void CFFTInstrument::HideTemplate(int series) {
  charts::ChartData& curves = Chart()->Data(kTemplateGroup);
  curves.SetPoints(series, 0);
  curves.SetState(series, charts::SeriesState::Hidden);
}

void CFFTInstrument::LoadTemplates() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  charts::ChartData& curves = chart->Data(kTemplateGroup);
  // Both curves get their state before any file is read; a curve whose file then proves unreadable
  // is hidden again.
  const charts::SeriesState state = m_template ? charts::SeriesState::Shown : charts::SeriesState::Hidden;
  curves.SetState(1, state);
  curves.SetState(2, state);
  if (!m_template) return;
  for (int series = 1; series <= 2; ++series) {
    charts::SeriesStyle& style = chart->EditStyle(kTemplateGroup, series);
    style.color = m_templateColor;
    style.lineWidth = m_templateWidth;
    style.pattern = charts::LinePattern::Solid;
    style.symbol = charts::SymbolShape::None;
  }
  // Points count from 0 in the vector and from 1 in the chart. A sign of -1 draws the curve below
  // the axis, so a negative template's file holds positive values for a curve that points down.
  auto fill = [&curves](int series, const std::vector<TemplatePoint>& points, double sign) {
    curves.SetPoints(series, static_cast<int>(points.size()));
    for (int k = 0; k < static_cast<int>(points.size()); ++k) {
      curves.SetX(series, k + 1, points[k].time);
      curves.SetY(series, k + 1, sign * points[k].value);
    }
  };
  // Takes the name by reference and empties the member itself, so the same file is not asked for
  // again.
  auto missing = [this](CString& name) {
    CString text;
    text.Format(LoadLangString(1037), static_cast<LPCTSTR>(name));
    ::MessageBox(m_hWnd, text, g_strAppTitle, MB_OK | MB_ICONINFORMATION);
    name.Empty();
  };
  curves.SetBatched(true);
  if (const auto positive = ReadTemplateCurve(m_positiveTemplate)) {
    fill(1, *positive, 1.0);
    if (m_symmetrical) fill(2, *positive, -1.0);
  } else {
    missing(m_positiveTemplate);
    HideTemplate(1);
    // Neither a mirrored nor a negative curve is left to draw, so the template is switched off
    // altogether; batching must be ended before this early return too.
    if (!m_symmetrical && m_negativeTemplate.IsEmpty()) {
      m_template = false;
      HideTemplate(2);
      curves.SetBatched(false);
      return;
    }
  }
  // Runs after the mirroring, so a negative template that can be read replaces the mirrored curve
  // in series 2.
  if (!m_negativeTemplate.IsEmpty()) {
    if (const auto negative = ReadTemplateCurve(m_negativeTemplate)) {
      fill(2, *negative, -1.0);
    } else {
      missing(m_negativeTemplate);
      m_template = false;
      HideTemplate(2);
    }
  }
  curves.SetBatched(false);
}

bool CFFTInstrument::SaveToDatabase() {
  return SaveScaleToOwnRow<CRecSpectrum>(*this, m_yMin, m_yMax, m_autoScaling);
}

// In difference mode the first input's blocks are merely stored, and the second input's blocks
// trigger the drawing.
InputCallback CFFTInstrument::CallbackFor(int index) const {
  if (!DifferenceMode()) return CSpectralInstrument::CallbackFor(index);
  return index == 0 ? &OnDifferenceFirst : &OnDifferenceSecond;
}

void CFFTInstrument::OnDifferenceFirst(float* samples, ConsumerBlockInfo* info, int count, intptr_t context) {
  CFFTInstrument* self = FFTOwner(context);
  if (!info || !samples || !self->TakesBlocks()) return;
  const auto shape = SpectrumShapeOf(*info);
  if (!shape || count < shape->bins) return;
  // The samples are copied because they are needed later, when the second channel's block arrives;
  // a rejected block leaves the previous copy in place.
  self->m_difference.assign(samples, samples + shape->bins);
}

void CFFTInstrument::OnDifferenceSecond(float* samples, ConsumerBlockInfo* info, int count, intptr_t context) {
  CFFTInstrument* self = FFTOwner(context);
  if (!info || !samples || !self->TakesBlocks()) return;
  const auto shape = SpectrumShapeOf(*info);
  // Only a first-channel spectrum of the same size can be subtracted from.
  if (!shape || count < shape->bins || static_cast<int>(self->m_difference.size()) != shape->bins) return;
  // The result overwrites the stored first spectrum, so a new first-channel block has to come
  // before each second-channel block.
  for (int i = 0; i < shape->bins; ++i) self->m_difference[i] -= samples[i];
  // Passed on as input 0, so a positive difference rises above the axis and a negative one falls
  // below it.
  self->ProcessSpectrumBlock(0, self->m_difference.data(), shape->bins, *info);
}

// Counts the bins from just above the previous band's top up to and including its own. With bin
// width 1, m_xMin 1 and tops 4 and 8, the first band has bins 1 to 4 and the second 5 to 8, four
// each. The remainder folds band numbers beyond m_bands back to the first input's bands.
int CFFTInstrument::CountBandBins(int band, double binWidth) const {
  const int i = (band - 1) % m_bands;
  const double lower = i == 0 ? m_xMin : m_bandTop[i - 1] + binWidth;
  return static_cast<int>(std::trunc(m_bandTop[i] / binWidth)) - static_cast<int>(std::trunc(lower / binWidth)) + 1;
}

void CFFTInstrument::RebuildLayout(int input, int first, int points, double binWidth) {
  charts::ChartData& spectrum = Chart()->Data(kSpectrumGroup);
  for (int band = 1; band <= m_bands; ++band) {
    // The x values and bin counts serve both inputs, so they are made once, by whichever input is
    // rebuilt first after the flag was set.
    if (m_rebuildX) {
      spectrum.SetPoints(1, points);
      m_bandBins[band - 1] = CountBandBins(band, binWidth);
      if (band == 1)
        for (int j = 1; j <= points; ++j) spectrum.SetX(1, j, (j + first - 1) * binWidth);
    }
    const int series = input * m_bands + band;
    spectrum.SetPoints(series, points);
    // Each band series spans all points but later receives values for its own bins alone. The rest
    // must be zero, because the series are stacked and leftovers would add to the bars of other
    // bands.
    for (int j = 1; j <= points; ++j) spectrum.SetY(series, j, 0.0);
  }
  // Cleared after the loop, since every band still has to be counted in it.
  m_rebuildX = false;
  for (int marker = 0; marker < 2; ++marker) {
    const bool on = marker == 0 ? m_peakMarker : m_medianMarker;
    if (!on) continue;
    const int series = marker == 0 ? PeakSeries(input) : MedianSeries(input);
    // Grows the chart if a marker was switched on after the series were last counted.
    if (spectrum.SeriesCount() < series) spectrum.SetSeriesCount(series);
    spectrum.SetPoints(series, points);
    for (int j = 1; j <= points; ++j) spectrum.SetY(series, j, 0.0);
  }
}

// Selects the bins of the configured range, spreads them over the band series and gathers the peak
// and the total for the markers on the way. Blocks without a valid shape or outside the time gate
// leave the picture unchanged.
void CFFTInstrument::ProcessSpectrumBlock(int input, const float* samples, int count, const BlockHeader& header) {
  charts::Chart2D* chart = Chart();
  const auto shape = SpectrumShapeOf(header);
  if (!chart || !samples || !shape) return;
  if (!PassesTimeGate(header)) return;
  const double w = shape->binWidth;
  const int bins = shape->bins;
  // A frame longer than the block cannot be drawn from it.
  if (count < bins && TheReviewState().sessionMode != kSessionReview) return;
  // A block longer than one frame is drawn from its last frame: 256 values with 128 bins skip the
  // first 128.
  if (count > bins && TheReviewState().sessionMode != kSessionReview) samples += count - bins;
  const int first = static_cast<int>(std::trunc(m_xMin / w));
  // With a bin width of 0.5 and a range of 1 to 30, first is 2, last is 60 and 59 points are
  // drawn. The count is a bound too, because a review block may be shorter than its frame.
  const int last = std::min(static_cast<int>(std::trunc(m_xMax / w)), std::min(bins, count) - 1);
  const int points = last - first + 1;
  if (first < 0 || points <= 0) return;

  chart->SetBatched(true);
  charts::ChartData& spectrum = chart->Data(kSpectrumGroup);
  spectrum.SetBatched(true);
  // Reads and clears the flag in one step. The layout must come before the values, as it sets the
  // bin counts used below and zeroes the series.
  if (std::exchange(m_rebuild[input], false)) RebuildLayout(input, first, points, w);

  // The second input is drawn downwards; only the drawn height is negated, while peak, total and
  // scaling use the original values.
  const double sign = input == 1 ? -1.0 : 1.0;
  double blockPeak = 0.0, total = 0.0;
  int peak = first;
  int p = 0, limit = 0;
  for (int band = 1; band <= m_bands; ++band) {
    // p runs on from band to band, so each starts where the previous one ended. The bound stops
    // bands that reach beyond the drawn range.
    limit = std::min(limit + m_bandBins[band - 1], points);
    for (; p < limit; ++p) {
      const float v = samples[first + p];
      spectrum.SetY(input * m_bands + band, p + 1, sign * v);
      blockPeak = std::max(blockPeak, std::fabs(static_cast<double>(v)));
      // The strict comparison keeps the lowest frequency when several bins share the highest
      // value.
      if (v > samples[peak]) peak = first + p;
      if (v > kMedianFloor) total += v;
    }
  }
  if (m_autoScaling) ReviewScale(input, blockPeak);
  // Must follow the band loop, because the markers clear band values that the loop has just
  // written.
  if (m_peakMarker || m_medianMarker) DrawMarkers(input, samples, first, last, peak, total);
  spectrum.SetBatched(false);
  chart->SetBatched(false);
}

void CFFTInstrument::DrawMarkers(int input, const float* bins, int first, int last, int peak, double total) {
  charts::ChartData& spectrum = Chart()->Data(kSpectrumGroup);
  auto clear = [&](int series, int bin) {
    // The remembered bin may lie outside the present range if that has changed since the last
    // block, and is then skipped.
    if (bin >= first && bin <= last) spectrum.SetY(series, bin - first + 1, 0.0);
  };
  if (m_peakMarker) clear(PeakSeries(input), m_previousPeak[input]);
  if (m_medianMarker) clear(MedianSeries(input), m_previousMedian[input]);
  int median = first;
  double running = 0.0;
  for (int bin = first; bin <= last; ++bin) {
    if (bins[bin] > kMedianFloor) running += bins[bin];
    // The median is the first bin where the running sum reaches half the total: values 1, 2, 3 and
    // 4 add up to 10, and 1 + 2 + 3 = 6 passes 5 at the third bin. With a total of zero the first
    // bin is taken at once.
    if (running >= total / 2.0) {
      median = bin;
      break;
    }
  }
  m_previousPeak[input] = peak;
  m_previousMedian[input] = median;
  // The marker's colour takes the place of the band's at its bin.
  for (int band = 1; band <= m_bands; ++band) {
    const int series = input * m_bands + band;
    if (m_peakMarker) spectrum.SetY(series, peak - first + 1, 0.0);
    if (m_medianMarker) spectrum.SetY(series, median - first + 1, 0.0);
  }
  const double sign = input == 1 ? -1.0 : 1.0;
  if (m_peakMarker) spectrum.SetY(PeakSeries(input), peak - first + 1, sign * bins[peak]);
  // When both fall on the same bin the peak marker alone is drawn; stacked, the two would show
  // twice the height.
  if (m_medianMarker && !(m_peakMarker && median == peak))
    spectrum.SetY(MedianSeries(input), median - first + 1, sign * bins[median]);
}
