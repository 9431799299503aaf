/*
 * Draws the band values of one or two channels as stacked bars over the band number, the second
 * channel downwards from zero. Neighbouring bands are grouped into coloured subsets, and a subset
 * is one chart series per channel. LoadFromDatabase reads the instrument's row and its subsets,
 * creates the window and applies the settings to the chart. ProcessBandBlock then takes the
 * incoming blocks: it picks the newest valid value per band, lays out the series again when
 * m_rebuild asks for it, and writes the bars. Both channels share the x values and the subset
 * sizes, while the last valid values are kept per channel.
 */
#include "instruments/CMultiBandInstrument.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "acquisition/AcquisitionConstants.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "db/ScreenRecords.h"
#include "dialogs/CVisibleScaleSettings.h"
#include "instruments/CScreen.h"
#include "instruments/InstrumentChart.h"
#include "instruments/InstrumentRows.h"
#include "instruments/ReviewState.h"

namespace {

// Band b is at point b + 1 with x = b, so 32 bands need 33 points.
constexpr int kPoints = CMultiBandInstrument::kSlots + 1;  // point 1 stays at 0

}  // namespace

CMultiBandInstrument::CMultiBandInstrument(CScreen* host) : CSpectralInstrument(kTemplateId, kChartId, host) {
  static const bool registered =
      (instrument_chart::RegisterTemplate(kTemplateId, kChartId, 166, 126, 8, 166, 116), true);
  (void)registered;
  // Until the table is read, the first subset consists of band 1 alone.
  m_subsetTop[0] = 1;
  for (auto& input : m_lastValid) input.fill(acq::kNoData);
}

BOOL CMultiBandInstrument::OnInitDialog() {
  CChartInstrument::OnInitDialog();
  if (charts::Chart2D* chart = Chart()) {
    chart->EditGroup(1).type = charts::ChartType::StackedBar;
    chart->EditArea().clusterWidth = 100;
    // One set of x values serves the whole group, which is why ProcessBandBlock sets x for series
    // 1 alone.
    chart->Data(1).SetLayout(charts::DataLayout::SharedX);
  }
  m_initialised = true;
  return TRUE;
}

// A refused open and a database exception give the same result. The exception is deleted here
// because it is caught by pointer and goes no further.
int CMultiBandInstrument::OpenSubsetTable(CRecMultiBandSubsets& subsets) {
  try {
    if (!subsets.OpenTable(CADORecordset::openTable, true)) return kLoadNoTable;
  } catch (CADOException* e) {
    e->Delete();
    return kLoadNoTable;
  }
  return kLoaded;
}

// Rows may come in any order; if a subset number occurs twice, the later row wins, and a subset
// without a row keeps its present top band and colour.
void CMultiBandInstrument::ReadSubsets(CRecMultiBandSubsets& subsets, int controlId) {
  CString filter;
  filter.Format(u"ControlID = %d", controlId);
  subsets.SetFilter(filter);
  for (; !subsets.IsEOF(); subsets.MoveNext()) {
    // The tables hold 32 subsets; a number outside them is not stored.
    const int number = subsets.SubsetNumber;
    if (number < 1 || number > kSlots) continue;
    m_subsetTop[number - 1] = std::clamp<int>(subsets.SubsetTopBand, 0, kSlots);
    m_subsetColor[number - 1] = static_cast<COLORREF>(subsets.SubsetColor);
  }
}

// Fills in the columns only; putting the row into edit mode and updating it is left to the caller,
// and the subsets are not written here.
void CMultiBandInstrument::WriteRow(CRecMultiBand& row) const {
  row.BackgroundColor = static_cast<int>(m_backgroundColor);
  row.TwoChannels = m_twoChannels;
  row.Orientation = m_orientation;
  row.ShowOutlines = m_showOutlines;
  row.AutoScaling = m_autoScaling;
  row.Channel1Number = static_cast<short>(m_channel[0]);
  row.Channel2Number = static_cast<short>(m_channel[1]);
  row.Channel1Description = m_description[0];
  row.Channel2Description = m_description[1];
  row.NumberOfBands = static_cast<short>(m_bands);
  row.NumberOfSubsets = static_cast<short>(m_subsets);
  row.YMax = m_yMax;
  row.YMin = m_yMin;
  row.XMaxVisible = static_cast<short>(m_xMaxVisible);
  row.XMinVisible = static_cast<short>(m_xMinVisible);
  row.HideVerticalScaleNumbers = m_hideBandNumbers;
  row.LargeFont = m_largeFont;
}

int CMultiBandInstrument::LoadFromDatabase(int controlId) {
  // Both tables are opened before anything else: a screen without its
  // subsets fails its check too, and before a window is made for it.
  CRecMultiBandSubsets subsets(&m_screen->ScreenDatabase());
  if (const int opened = OpenSubsetTable(subsets); opened != kLoaded) return opened;
  CRecMultiBand row(&m_screen->ScreenDatabase());
  const int found = OpenInstrumentRow(row, controlId);
  if (found != kLoaded) return found;
  m_twoChannels = row.TwoChannels != 0;
  m_channel[0] = row.Channel1Number;
  m_channel[1] = row.Channel2Number;
  m_description[0] = row.Channel1Description;
  m_description[1] = row.Channel2Description;
  // The band tables hold 32 bands.
  m_bands = std::clamp<int>(row.NumberOfBands, 1, kSlots);
  m_yMin = row.YMin;
  // The designer keeps a screen template's instrument, whose inputs are
  // computations rather than channels; a session cannot show it.
  if (!CheckChannelsAtLoad(kBandKind) && !m_screen->m_designMode) return kLoadMissingRow;
  // A check needs only the result, so it ends before a window is created.
  if (m_screen->m_checkMode) return kLoaded;
  if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
  m_backgroundColor = static_cast<COLORREF>(row.BackgroundColor);
  m_yMax = row.YMax;
  m_xMaxVisible = std::min<int>(row.XMaxVisible, m_bands);
  m_xMinVisible = row.XMinVisible <= 0 ? 1 : row.XMinVisible;
  m_autoScaling = row.AutoScaling != 0;
  m_showOutlines = row.ShowOutlines != 0;
  m_hideBandNumbers = row.HideVerticalScaleNumbers != 0;
  m_orientation = row.Orientation != 0;
  // At least 1, because CountSubsetBands and ApplySubsetColours divide by this number to find a
  // subset.
  m_subsets = std::clamp<int>(row.NumberOfSubsets, 1, kSlots);
  m_largeFont = row.LargeFont != 0;
  row.Close();
  ReadSubsets(subsets, controlId);
  charts::Chart2D* chart = Chart();
  if (!chart) return kLoaded;
  chart->EditArea().barOutline = m_showOutlines;
  chart->EditArea().horizontal = !m_orientation;
  ApplyFontSize();
  ApplySeriesCount();
  ApplyAxisRanges();
  ApplyChartColours();
  ApplySubsetColours();
  return kLoaded;
}

// With 3 subsets and two channels there are 6 series: 1 to 3 for the first channel and 4 to 6 for
// the second. ProcessBandBlock and ApplySubsetColours rely on this order.
void CMultiBandInstrument::ApplySeriesCount() {
  if (charts::Chart2D* chart = Chart()) chart->Data(1).SetSeriesCount(m_subsets * (m_twoChannels ? 2 : 1));
}

void CMultiBandInstrument::ApplyFontSize() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  chart->EditAxis(charts::AxisId::X).fontSize = m_largeFont ? 14.0 : 8.25;
  charts::PlotMargins& margins = chart->EditArea().margins;
  margins.top = m_largeFont ? 5 : 4;
  margins.bottom = m_largeFont ? 38 : 21;
  // The band numbers of a horizontal chart need the wider margin.
  margins.left = m_orientation ? 36 : 46;
  margins.right = m_largeFont ? 36 : 25;
}

void CMultiBandInstrument::ApplyBandAnnotation() {
  if (charts::Chart2D* chart = Chart())
    chart->EditAxis(charts::AxisId::X).annotation =
        m_hideBandNumbers ? charts::Annotation::Hidden : charts::Annotation::Values;
}

void CMultiBandInstrument::ApplyAxisRanges() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  charts::ChartAxis& x = chart->EditAxis(charts::AxisId::X);
  // Half a band is added at both ends so that the outer bars show in full: bands 1 to 32 give 0.5
  // to 32.5. The unused point at x = 0 stays outside.
  x.minimum = m_xMinVisible - 0.5;
  x.maximum = m_xMaxVisible + 0.5;
  ApplyBandAnnotation();
  ApplyValueRange();
}

void CMultiBandInstrument::ApplySubsetColours() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  chart->SetBatched(true);
  const int series = m_subsets * (m_twoChannels ? 2 : 1);
  // The remainder gives both channels the same colours: with 3 subsets, series 2 and 5 both take
  // colour index 1.
  for (int i = 1; i <= series; ++i) chart->EditStyle(1, i).color = m_subsetColor[(i - 1) % m_subsets];
  chart->SetBatched(false);
}

// A subset starts just above the top band of the one before it. Tops of 4 and 10 give 4 bands and
// then 10 - 5 + 1 = 6. A top below the previous one gives zero or less, which ProcessBandBlock
// treats as empty.
int CMultiBandInstrument::CountSubsetBands(int subset) const {
  const int i = (subset - 1) % m_subsets;
  const int first = i == 0 ? 1 : m_subsetTop[i - 1] + 1;
  return m_subsetTop[i] - first + 1;
}

// Stores just the value range, auto scaling and the hidden band numbers; the visible band range is
// written by EditVisibleRange.
bool CMultiBandInstrument::SaveToDatabase() {
  CRecMultiBand row(&m_screen->ScreenDatabase());
  if (OpenOwnRowForWriting(row, *this) != kLoaded) return false;
  row.Edit();
  row.YMax = m_yMax;
  row.YMin = m_yMin;
  row.AutoScaling = m_autoScaling;
  row.HideVerticalScaleNumbers = m_hideBandNumbers;
  row.Update();
  return true;
}

void CMultiBandInstrument::OnChannelSetChanged(int, int) {
  // Both channels are offered for editing; the menu greys a missing one.
  m_editableVirtualChannel = true;
  // Channel number 0 stands for no channel.
  for (int i = 0; i < 2; ++i) m_channelEditable[i] = m_channel[i] != 0;
}

bool CMultiBandInstrument::TakeVirtualChannels(const VirtualChannelLookup&) {
  OnChannelSetChanged(0, 0);
  return true;
}

void CMultiBandInstrument::ProcessBandBlock(int input, const float* samples, int count, const BlockHeader& header) {
  charts::Chart2D* chart = Chart();
  if (!chart || !samples || !header.privateData || !PassesTimeGate(header)) return;
  // A block consists of whole frames of 32 values, even if fewer bands are in use: 96 values are 3
  // frames, and 100 are refused.
  if (count <= 0 || count % kSlots != 0) return;
  std::array<float, kSlots>& last = m_lastValid[input];
  // The newest valid value of each band, searched from the newest frame.
  const int frames = count / kSlots;
  // Filled up to m_bands only; the drawing loop below stops there as well.
  std::array<float, kSlots> values;
  for (int slot = 0; slot < m_bands; ++slot) {
    values[slot] = last[slot];
    // In a block of 3 frames, slot 4 is looked up at 68, 36 and then 4. If none is valid, the
    // value from earlier blocks stands.
    for (int frame = frames - 1; frame >= 0; --frame)
      if (acq::IsValid(samples[frame * kSlots + slot])) {
        values[slot] = last[slot] = samples[frame * kSlots + slot];
        break;
      }
  }
  chart->SetBatched(true);
  charts::ChartData& data = chart->Data(1);
  data.SetBatched(true);
  if (std::exchange(m_rebuild[input], false)) {
    for (int subset = 1; subset <= m_subsets; ++subset) {
      // The x values and subset sizes are common to both channels, so whichever channel rebuilds
      // first sets them and the other skips this part.
      if (m_rebuildX) {
        data.SetPoints(1, kPoints);
        m_subsetBands[subset - 1] = CountSubsetBands(subset);
        if (subset == 1)
          for (int k = 0; k < kPoints; ++k) data.SetX(1, k + 1, k);
      }
      const int series = input * m_subsets + subset;
      data.SetPoints(series, kPoints);
      // A series stays at 0 in the bands outside its own subset, so stacking the series adds
      // nothing there and a bar shows its own subset's value and colour.
      for (int point = 1; point <= kPoints; ++point) data.SetY(series, point, 0.0);
    }
    m_rebuildX = false;
  }
  const double sign = input == 1 ? -1.0 : 1.0;
  double blockPeak = 0.0;
  int band = 0, limit = 0;
  for (int subset = 1; subset <= m_subsets; ++subset) {
    // The limit adds up across subsets while band runs on. With 8 bands and subset sizes 4 and 6,
    // the limits are 4 and then 8 instead of 10, so the second subset draws slots 4 to 7. Bands
    // above the last subset are not drawn.
    limit = std::min(limit + std::max(m_subsetBands[subset - 1], 0), std::min(kPoints, m_bands));
    for (; band < limit; ++band) {
      const float u = values[band];
      if (!acq::IsValid(u)) continue;
      // Slot 0 is band 1 and belongs at point 2, hence the offset of 2.
      data.SetY(input * m_subsets + subset, band + 2, sign * u);
      // Taken from the value before its sign is turned, so the second channel also reports a
      // positive peak to the scaling.
      blockPeak = std::max(blockPeak, std::fabs(static_cast<double>(u)));
    }
  }
  if (m_autoScaling) ReviewScale(input, blockPeak);
  data.SetBatched(false);
  chart->SetBatched(false);
}

CString CMultiBandInstrument::EntryCaption(int input) const { return LoadLangString(1057 + input); }

void CMultiBandInstrument::AddOwnItem(CMenu& menu) {
  menu.AppendMenu(MF_STRING | (m_hideBandNumbers ? MF_CHECKED : MF_UNCHECKED), kOwnOption, LoadLangString(6179));
}

void CMultiBandInstrument::OnOwnOption() {
  // Changes the chart at once; the stored row follows when SaveToDatabase runs.
  m_hideBandNumbers = !m_hideBandNumbers;
  ApplyBandAnnotation();
  MarkModified();
}

void CMultiBandInstrument::EditVisibleRange() {
  CVisibleScaleSettings dialog(m_screen, m_controlId, CVisibleScaleSettings::kBandRange);
  dialog.m_minimum = m_xMinVisible;
  dialog.m_maximum = m_xMaxVisible;
  dialog.m_step = 1.0;
  dialog.m_totalMinimum = 1;
  dialog.m_totalMaximum = m_bands;
  // Cancelling leaves the range, the chart and the row as they were.
  if (dialog.DoModal() != IDOK) return;
  RefreshFromSettings();
  m_xMinVisible = static_cast<int>(dialog.m_minimum);
  m_xMaxVisible = static_cast<int>(dialog.m_maximum);
  if (charts::Chart2D* chart = Chart()) {
    chart->EditAxis(charts::AxisId::X).minimum = m_xMinVisible;
    chart->EditAxis(charts::AxisId::X).maximum = m_xMaxVisible;
  }
  if (Reviewing()) m_screen->SetReviewTime(TheReviewState().reviewTime, false);
  CRecMultiBand row(&m_screen->ScreenDatabase());
  // If the row cannot be opened, the new range stays on the chart but is not stored.
  if (OpenOwnRowForWriting(row, *this) != kLoaded) return;
  row.Edit();
  row.XMaxVisible = static_cast<short>(m_xMaxVisible);
  row.XMinVisible = static_cast<short>(m_xMinVisible);
  row.Update();
}
