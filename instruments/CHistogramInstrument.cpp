/*
 * Draws a chart that gains one step of bars or line points when its control channel rises from low
 * to high and a signal value is at hand. GetDataInput hands out the callbacks through which a
 * delivery arrives: signal blocks are kept per slot, the control block becomes one flag per
 * position, and the end call walks the flags and adds the steps. That order matters, because the
 * signals set the block length against which the control block is measured. Slots fall into two
 * groups, the first drawn on the Y axis and the second on Y2. Each axis has a working range, which
 * new values move, and a shown range, which takes it over when auto scaling applies it.
 */
#include "instruments/CHistogramInstrument.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "acquisition/AcquisitionConstants.h"
#include "datafiles/ChannelLabels.h"
#include "datafiles/Formatting.h"
#include "db/ScreenRecords.h"
#include "instruments/CScreen.h"
#include "instruments/InstrumentChart.h"
#include "instruments/InstrumentNumbers.h"
#include "instruments/InstrumentRows.h"
#include "instruments/ReviewState.h"

namespace {

// Kinds asked of CheckInstrumentChannel: a signal slot in array mode must name an array channel, a
// plain signal slot passes 0, and the control channel has its own kind.
constexpr int kArrayKind = 5;
constexpr int kControlKind = 1;

// Undoes the cast in GetDataInput, which stores the instrument's own pointer as the context. The
// two casts must keep naming the same class, since nothing checks the type in between.
CHistogramInstrument* HistogramOwner(intptr_t context) { return reinterpret_cast<CHistogramInstrument*>(context); }

}  // namespace

CHistogramInstrument::CHistogramInstrument(CScreen* host) : CChartInstrument(kTemplateId, kChartId, host, true) {
  // A static local is initialised once, so the template is registered by the first instrument
  // constructed and not again by later ones. The comma expression merely gives the call a value to
  // store.
  static const bool registered =
      (instrument_chart::RegisterTemplate(kTemplateId, kChartId, 200, 120, 0, 200, 120), true);
  (void)registered;
  m_backgroundColor = host->m_defaultInstrumentColor;
  m_color.fill(ContrastColor(m_backgroundColor));
  m_lineWidth.fill(1);
  // A negative item means that none is chosen; OnSignalBlock refuses it in array mode.
  m_arrayItem.fill(-1);
  // No slot has a value to hold over yet. AddStep tests this before it falls back on an earlier
  // sample.
  m_lastValid.fill(acq::kNoData);
}

BOOL CHistogramInstrument::OnInitDialog() {
  CChartInstrument::OnInitDialog();
  if (charts::Chart2D* chart = Chart()) {
    // The first group shares one X column among its series and the second has one per series.
    // AddStep relies on this when it decides for which series to write X.
    charts::ChartData& bars = chart->Data(1);
    bars.SetLayout(charts::DataLayout::SharedX);
    bars.SetSeriesCount(1);
    bars.SetPoints(1, 1);
    chart->Data(2).SetLayout(charts::DataLayout::XPerSeries);
    chart->EditGroup(1).type = charts::ChartType::Bar;
    chart->EditGroup(2).type = charts::ChartType::Plot;
    chart->EditGroup(2).axis = charts::AxisId::Y2;
    charts::ChartArea& area = chart->EditArea();
    area.clusterWidth = 100;
    area.depth = area.elevation = area.rotation = 0;
    if (Reviewing()) {
      m_markerTip.Create(this, m_chart.GetSafeHwnd());
      chart->SetListener(this);
    }
  }
  m_initialised = true;
  return TRUE;
}

// Fills the slots from the row and moves the usable channels to the front of their group, because
// series are numbered from 1 without gaps. With channels 7, a missing one, and 9 in a group, the
// first two slots get 7 and 9 and the group counts 2 channels.
void CHistogramInstrument::LoadChannels(CRecHistogram& row) {
  const int channels[kSlots] = {row.SignalChannelNumber,  row.SignalChannelNumber2, row.SignalChannelNumber3,
                                row.SignalChannelNumber4, row.SignalChannelNumber5, row.SignalChannelNumber6,
                                row.SignalChannelNumber7, row.SignalChannelNumber8};
  const CString descriptions[kSlots] = {
      row.SignalChannelDescription,  row.SignalChannelDescription2, row.SignalChannelDescription3,
      row.SignalChannelDescription4, row.SignalChannelDescription5, row.SignalChannelDescription6,
      row.SignalChannelDescription7, row.SignalChannelDescription8};
  const int items[kSlots] = {row.ArrayItem1, row.ArrayItem2, row.ArrayItem3, row.ArrayItem4,
                             row.ArrayItem5, row.ArrayItem6, row.ArrayItem7, row.ArrayItem8};
  m_algorithm[0] = row.AlgorithmID1;
  m_algorithm[1] = row.AlgorithmID2;
  for (int group = 0; group < 2; ++group) {
    // The first slot decides for its whole group: array mode needs an algorithm and a first item
    // that is not negative.
    m_arrayMode[group] = m_algorithm[group] > 0 && items[group * kSlotsPerGroup] >= 0;
    if (!m_arrayMode[group]) continue;
    int algorithm = m_algorithm[group];
    // A selector passes on the array of another algorithm, so the item count has to come from the
    // algorithm that feeds its channel.
    if (algorithm == kSelectorAlgorithm) {
      algorithm = m_screen->GetVirtChannelInputAlgorithm(channels[group * kSlotsPerGroup]);
      m_inputAlgorithm[group] = algorithm;
    }
    // This count is the stride with which OnSignalBlock picks one item out of interleaved samples.
    m_itemsPerSample[group] = GetArrayItemCount(algorithm);
  }
  for (int slot = 0; slot < kSlots; ++slot) m_arrayItem[slot] = items[slot];
  for (int group = 0; group < 2; ++group) {
    int next = group * kSlotsPerGroup;
    for (int k = group * kSlotsPerGroup; k < (group + 1) * kSlotsPerGroup; ++k) {
      int channel = channels[k];
      CString description = descriptions[k];
      if (channel != 0 && m_screen->CheckInstrumentChannel(channel, m_arrayMode[group] ? kArrayKind : 0,
                                                           description) == CScreen::kChannelMissing)
        channel = 0;
      if (channel == 0) continue;
      m_channel[next] = channel;
      m_description[next] = description;
      ++next;
    }
    // Doubles as the number of the group's last series, so loops over series run from 1 up to and
    // including it.
    m_groupChannels[group] = next - group * kSlotsPerGroup;
  }
  m_controlChannel = row.ControlChannelNumber;
  m_controlDescription = row.ControlChannelDescription;
  if (m_screen->CheckInstrumentChannel(m_controlChannel, kControlKind, m_controlDescription) ==
      CScreen::kChannelMissing)
    m_controlChannel = 0;
}

// Reads the row in two stages. The channels come first, so that a refused instrument or a mere
// check returns before a window is created; the looks and ranges follow once the window exists.
int CHistogramInstrument::LoadFromDatabase(int controlId) {
  CRecHistogram row(&m_screen->ScreenDatabase());
  const int found = OpenInstrumentRow(row, controlId);
  if (found != kLoaded) return found;
  m_showOutlines = row.ShowOutlines != 0;
  m_showAs3D = row.ShowAs3D != 0;
  m_twoPolarity = row.TwoPolarityY1 != 0;
  m_autoScaling = row.AutoScaling != 0;
  LoadChannels(row);
  // The designer keeps a trend without its channels, for the user to give
  // them again; a session cannot show it. A refused instrument the designer
  // drops with its row, and the design is lost.
  if (!IsDesignMode() && (m_groupChannels[0] == 0 || m_controlChannel == 0)) return kLoadMissingRow;
  if (m_screen->m_checkMode) return kLoaded;
  if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;

  m_graphType = row.LineGraphType;
  m_backgroundColor = static_cast<COLORREF>(row.BackgroundColor);
  m_xMax = row.XMax;
  // The length in whole steps, at least 1: an XMax of 20.7 gives 20, and 0 gives 1. It sizes the
  // series, while m_xMax keeps the stored value.
  m_viewLength = std::max(1, static_cast<int>(m_xMax));
  m_yMin = row.YMin;
  m_yMax = row.YMax;
  m_yMin2 = row.YMin2;
  m_yMax2 = row.YMax2;
  // Stacked bars are built up from zero, so a minimum above it would cut off their feet.
  if (Stacked() && m_yMin > 0) m_yMin = 0;
  const int colors[kSlots] = {row.Color,  row.Color2, row.Color3, row.Color4,
                              row.Color5, row.Color6, row.Color7, row.Color8};
  const int widths[kSlots] = {row.Channel1LineWidth, row.Channel2LineWidth, row.Channel3LineWidth,
                              row.Channel4LineWidth, row.Channel5LineWidth, row.Channel6LineWidth,
                              row.Channel7LineWidth, row.Channel8LineWidth};
  for (int slot = 0; slot < kSlots; ++slot) {
    m_color[slot] = static_cast<COLORREF>(colors[slot]);
    m_lineWidth[slot] = widths[slot];
  }
  m_grid = row.Grid != 0;
  // Kept aside because the row is closed before the grid is set up. With the grid off, the stored
  // colour is not taken over.
  const COLORREF storedGridColor = static_cast<COLORREF>(row.GridColor);
  m_largeFont = row.LargeFont != 0;
  row.Close();
  // Without a chart the settings are still loaded, and this counts as success.
  if (!Chart()) return kLoaded;
  ApplyBarStyle();
  ApplyAxisColours();
  if (m_grid) m_gridColor = storedGridColor;
  ApplyGrid();
  ApplyFontLayout();
  m_viewStart = 0.0;
  m_viewEnd = m_xMax;
  // The working ranges start equal to the shown ones, so that a later comparison reports a change
  // only when the data has moved a limit.
  m_workMin = m_yMin, m_workMax = m_yMax, m_workMin2 = m_yMin2, m_workMax2 = m_yMax2;
  ResizeSeries();
  if (IsDesignMode()) DrawPreview();
  ApplySeriesStyles();
  ResetAxes();
  return kLoaded;
}

// Fills the fields of a row that the caller has opened for writing; nothing is stored until the
// caller updates it. The pointer tables must list the columns in the same slot order as
// LoadChannels and LoadFromDatabase read them, or settings would change slots on a save and
// reload.
void CHistogramInstrument::WriteRow(CRecHistogram& row) const {
  short* channels[kSlots] = {&row.SignalChannelNumber,  &row.SignalChannelNumber2, &row.SignalChannelNumber3,
                             &row.SignalChannelNumber4, &row.SignalChannelNumber5, &row.SignalChannelNumber6,
                             &row.SignalChannelNumber7, &row.SignalChannelNumber8};
  CString* descriptions[kSlots] = {
      &row.SignalChannelDescription,  &row.SignalChannelDescription2, &row.SignalChannelDescription3,
      &row.SignalChannelDescription4, &row.SignalChannelDescription5, &row.SignalChannelDescription6,
      &row.SignalChannelDescription7, &row.SignalChannelDescription8};
  int* colors[kSlots] = {&row.Color,  &row.Color2, &row.Color3, &row.Color4,
                         &row.Color5, &row.Color6, &row.Color7, &row.Color8};
  BYTE* widths[kSlots] = {&row.Channel1LineWidth, &row.Channel2LineWidth, &row.Channel3LineWidth,
                          &row.Channel4LineWidth, &row.Channel5LineWidth, &row.Channel6LineWidth,
                          &row.Channel7LineWidth, &row.Channel8LineWidth};
  short* items[kSlots] = {&row.ArrayItem1, &row.ArrayItem2, &row.ArrayItem3, &row.ArrayItem4,
                          &row.ArrayItem5, &row.ArrayItem6, &row.ArrayItem7, &row.ArrayItem8};
  // The columns are narrower than the members: channel numbers and items have to fit a short, and
  // line widths a byte, 0 to 255.
  for (int slot = 0; slot < kSlots; ++slot) {
    *channels[slot] = static_cast<short>(m_channel[size_t(slot)]);
    *descriptions[slot] = m_description[size_t(slot)];
    *colors[slot] = static_cast<int>(m_color[size_t(slot)]);
    *widths[slot] = static_cast<BYTE>(m_lineWidth[size_t(slot)]);
    *items[slot] = static_cast<short>(m_arrayItem[size_t(slot)]);
  }
  row.AlgorithmID1 = static_cast<BYTE>(m_algorithm[0]);
  row.AlgorithmID2 = static_cast<BYTE>(m_algorithm[1]);
  row.ControlChannelNumber = static_cast<short>(m_controlChannel);
  row.ControlChannelDescription = m_controlDescription;
  row.BackgroundColor = static_cast<int>(m_backgroundColor);
  row.YMin = m_yMin;
  row.YMax = m_yMax;
  row.YMin2 = m_yMin2;
  row.YMax2 = m_yMax2;
  row.XMax = m_xMax;
  row.ShowOutlines = m_showOutlines;
  row.ShowAs3D = m_showAs3D;
  row.AutoScaling = m_autoScaling;
  row.LineGraphType = static_cast<BYTE>(m_graphType);
  row.Grid = m_grid;
  row.GridColor = static_cast<int>(m_gridColor);
  row.TwoPolarityY1 = m_twoPolarity;
  // Fits the Y2 axis, whose working minimum is held at zero or above while steps are drawn.
  row.TwoPolarityY2 = false;
  row.LargeFont = m_largeFont;
}

void CHistogramInstrument::ApplyBarStyle() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  charts::ChartArea& area = chart->EditArea();
  area.clusterWidth = m_groupChannels[0] > 1 ? 80 : 100;
  // Flat is set first and 3D put on top below, so calling this again after 3D is switched off
  // really flattens the chart.
  area.depth = area.elevation = area.rotation = 0;
  static constexpr charts::ChartType kTypes[] = {charts::ChartType::Bar, charts::ChartType::StackedBar,
                                                 charts::ChartType::Plot};
  // A graph type outside the table falls back on its nearest end: 7 draws as a plot, a negative
  // one as plain bars.
  chart->EditGroup(1).type = kTypes[std::clamp(m_graphType, 0, 2)];
  area.barOutline = m_showOutlines;
  // A review draws flat bars.
  if (m_showAs3D && TheReviewState().sessionMode != kSessionReview) {
    area.clusterWidth = 80;
    area.depth = 10;
    area.elevation = 10;
    area.rotation = 25;
  }
}

// Two points more than the view length. The room test in AddStep keeps a spare point behind the
// newest step, so a view of 20 has 22 points and fills up at step 20.
int CHistogramInstrument::AllocatedPoints() const { return m_viewLength + 2; }

// Gives each series fresh, empty points, with batching on so that the chart need not redraw for
// every change. A second group without channels is left alone.
void CHistogramInstrument::ResizeSeries() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  chart->SetBatched(true);
  for (int group = 0; group < 2; ++group) {
    if (group == 1 && m_groupChannels[1] == 0) break;
    charts::ChartData& data = chart->Data(group + 1);
    data.SetSeriesCount(m_groupChannels[group]);
    for (int series = 1; series <= m_groupChannels[group]; ++series) {
      // Going down to zero points first keeps the points of earlier steps from surviving in the
      // new ones.
      data.SetPoints(series, 0);
      data.SetPoints(series, AllocatedPoints());
      // Nothing is shown until AddStep moves the last point on.
      data.SetLastPoint(series, 0);
    }
  }
  chart->SetBatched(false);
}

// Writes back just the ranges and the auto scaling flag, so the other columns keep their stored
// values. That includes XMax, which AddStep raises in a review. Returns false, with nothing
// written, when the row cannot be opened.
bool CHistogramInstrument::SaveToDatabase() {
  CRecHistogram row(&m_screen->ScreenDatabase());
  if (OpenOwnRowForWriting(row, *this) != kLoaded) return false;
  row.Edit();
  row.YMin = m_yMin;
  row.YMax = m_yMax;
  row.YMin2 = m_yMin2;
  row.YMax2 = m_yMax2;
  row.AutoScaling = m_autoScaling;
  row.Update();
  return true;
}

// The callback is a plain function with one context, which is taken up by the instrument. Making
// the slot a template argument gives every slot its own function and so tells the blocks apart.
template <int Slot>
void CHistogramInstrument::OnSignal(float* samples, ConsumerBlockInfo* info, int count, intptr_t context) {
  CHistogramInstrument* self = HistogramOwner(context);
  if (info && self->TakesBlocks()) self->OnSignalBlock(Slot, samples, *info, count);
}

void CHistogramInstrument::OnControl(float* samples, ConsumerBlockInfo*, int count, intptr_t context) {
  CHistogramInstrument* self = HistogramOwner(context);
  if (self->TakesBlocks()) self->OnControlBlock(samples, count);
}

void CHistogramInstrument::OnEnd(float*, ConsumerBlockInfo*, int, intptr_t context) {
  CHistogramInstrument* self = HistogramOwner(context);
  if (self->TakesBlocks()) self->OnBlockEnd();
}

// Indices 0 to 7 are the signal slots, 8 is the control channel and 9 the end of a delivery, which
// carries no channel. Any other index returns false and leaves the descriptor untouched.
bool CHistogramInstrument::GetDataInput(int index, InputDescriptor& input) {
  static constexpr InputCallback kSignals[kSlots] = {&OnSignal<0>, &OnSignal<1>, &OnSignal<2>, &OnSignal<3>,
                                                     &OnSignal<4>, &OnSignal<5>, &OnSignal<6>, &OnSignal<7>};
  if (index < 0 || index > kSlots + 1) return false;
  input.context = reinterpret_cast<intptr_t>(this);
  if (index < kSlots) {
    input.channel = m_channel[index];
    // An empty slot still answers its index, but without a callback, so the control and end inputs
    // keep their fixed places.
    input.callback = m_channel[index] ? kSignals[index] : nullptr;
  } else if (index == kSlots) {
    input.channel = m_controlChannel;
    input.callback = &OnControl;
  } else {
    input.channel = 0;
    input.callback = &OnEnd;
  }
  return true;
}

// True while a review looks at something other than its unchanged start. OnBlockEnd then drops the
// delivery instead of adding steps; ClearSteps takes back the time window part of the condition.
bool CHistogramInstrument::ReviewingAway() const {
  return TheReviewState().sessionMode == kSessionReview && (m_screen->m_reviewWindowStart != 0.0 || m_timeWindowChanged);
}

// Keeps one slot's block until the end of the delivery, since steps can be placed only when the
// control flags are known.
void CHistogramInstrument::OnSignalBlock(int slot, const float* samples, const BlockHeader& header, int count) {
  // Cleared before any test, so a block refused below leaves the slot without data rather than
  // with the previous delivery's.
  m_pending[slot].clear();
  m_hasPending[slot] = false;
  // The rate is taken from the first header that arrives, even if that block turns out to have no
  // samples.
  if (m_sampleRate == 0) {
    m_sampleRate = header.effectiveRate;
    if (ReviewingAway()) {
      m_dataPending = false;
      return;
    }
  }
  if (!samples || count <= 0) return;
  const int group = GroupOf(slot);
  std::vector<float>& block = m_pending[slot];
  if (m_arrayMode[group]) {
    const int items = m_itemsPerSample[group];
    const int item = m_arrayItem[slot];
    if (items <= 0 || item < 0 || item >= items) return;
    const int length = count / items;
    block.resize(length);
    // Samples lie item by item: with 4 items per sample, item 2 and a count of 12, the block gets
    // samples 2, 6 and 10.
    for (int i = 0; i < length; ++i) block[i] = samples[i * items + item];
  } else {
    block.assign(samples, samples + count);
  }
  const int length = static_cast<int>(block.size());
  // The first slot with data fixes the length for the delivery. Blocks of another length are
  // dropped, because one list of control flags has to fit the positions of all slots.
  if (m_blockLength == 0) {
    m_blockLength = length;
  } else if (length != m_blockLength) {
    block.clear();
    return;
  }
  m_hasPending[slot] = length > 0;
  m_dataPending = m_dataPending || m_hasPending[slot];
}

// Reduces the control block to one 0 or 1 per signal position, whatever the ratio of the two
// rates. It needs the length set by the signal blocks of the same delivery. When there is none, or
// when neither count divides the other, m_hasTriggers stays false and OnBlockEnd adds no step.
void CHistogramInstrument::OnControlBlock(const float* values, int count) {
  if (TheReviewState().sessionMode == kSessionReview && m_screen->m_reviewWindowStart == 0.0 && m_windowFollow)
    m_restartInReview = true;
  m_triggers.clear();
  m_hasTriggers = false;
  const int length = m_blockLength;
  if (length == 0 || !values || count <= 0) return;
  // An invalid sample counts as low, so a gap in the control channel cannot start a step by
  // itself.
  auto high = [](float v) { return acq::IsValid(v) && v > kTriggerLevel; };
  if (count == length) {
    m_triggers.resize(length);
    for (int i = 0; i < length; ++i) m_triggers[i] = high(values[i]);
  } else if (count < length) {
    // A slower control channel: each value closes its group of positions.
    if (length % count != 0) return;
    const int per = length / count;
    m_triggers.assign(length, 0);
    // With 12 positions and 3 values, each value covers 4 positions and lands on position 3, 7 or
    // 11; the others stay 0.
    for (int i = 0; i < count; ++i) m_triggers[(i + 1) * per - 1] = high(values[i]);
  } else {
    // A faster one: a position is high when any of its values is.
    if (count % length != 0) return;
    const int per = count / length;
    m_triggers.resize(length);
    // With 4 positions and 12 values, position 1 looks at values 3 to 5. Testing all of them keeps
    // a pulse shorter than one position from being missed.
    for (int i = 0; i < length; ++i) m_triggers[i] = std::any_of(values + i * per, values + (i + 1) * per, high);
  }
  m_hasTriggers = true;
}

// Drops the blocks and flags of a delivery but leaves m_lastValid and m_previousLevel, which have
// to outlive it: a value may be held over, and a control that stays high across two deliveries is
// not a new rise.
void CHistogramInstrument::ForgetPending() {
  for (int slot = 0; slot < kSlots; ++slot) {
    m_pending[slot].clear();
    m_hasPending[slot] = false;
  }
  m_triggers.clear();
  m_hasTriggers = false;
}

// Turns the collected delivery into steps. It has to run after the signal and control callbacks,
// and it drops the blocks once they are used.
void CHistogramInstrument::OnBlockEnd() {
  const bool review = TheReviewState().sessionMode == kSessionReview;
  if (ReviewingAway()) {
    ForgetPending();
    SetReviewOption();
    return;
  }
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  if (m_firstStepPending || review) {
    chart->SetBatched(true);
    chart->Data(1).SetFirstPoint(1, 1);
    if (m_groupChannels[1] > 0) chart->Data(2).SetFirstPoint(1, 1);
    chart->SetBatched(false);
    m_firstStepPending = false;
  }
  const bool anyPending = std::any_of(m_hasPending.begin(), m_hasPending.end(), [](bool p) { return p; });
  if (!m_dataPending || !anyPending) {
    ForgetPending();
    return;
  }
  if (!m_hasTriggers) return;
  chart->SetBatched(true);
  for (int j = 0; j < m_blockLength; ++j) {
    // The order of the tests matters. AddStep must run on a rising edge in any session; the tests
    // after it decide only whether a time is recorded. At a rate of 100, a step at position 49 is
    // noted as 0.5.
    if (m_previousLevel == 0 && m_triggers[j] == 1 && AddStep(j) && review && m_sampleRate > 0)
      m_stepTimes.push_back(static_cast<double>(j + 1) / m_sampleRate);
    m_previousLevel = m_triggers[j];
  }
  // Remembers the last valid sample of each block for the next delivery. This comes after the
  // steps, so that none of them is given a later value, and before the blocks are forgotten.
  for (int slot = 0; slot < kSlots; ++slot) {
    float value;
    if (m_hasPending[slot] && ValueAt(slot, m_blockLength - 1, value)) m_lastValid[slot] = value;
  }
  chart->SetBatched(false);
  m_dataPending = false;
  m_blockLength = 0;
  ForgetPending();
  if (review) {
    // A review keeps its steps, so the view covers every point held.
    m_viewStart = 0.0;
    m_viewEnd = m_pointsHeld;
  }
  if (m_restartInReview || (review && m_screen->m_reviewWindowStart == 0.0)) {
    m_restartInReview = false;
    SetReviewOption();
  }
  // Every delivery refits, not only one that took a step, so that a range
  // given in between gives way to the steps shown at the next delivery.
  RescaleFromData();
}

// Finds the newest valid sample at or before the position: in a block of 5 followed by two invalid
// samples, position 2 yields 5. On an empty block, or one with nothing valid that early, it
// returns false and leaves the value unset.
bool CHistogramInstrument::ValueAt(int slot, int position, float& value) const {
  const std::vector<float>& block = m_pending[slot];
  for (int i = std::min(position, static_cast<int>(block.size()) - 1); i >= 0; --i)
    if (acq::IsValid(block[i])) {
      value = block[i];
      return true;
    }
  return false;
}

// Drops the oldest step and moves the rest one place forward. With 22 points and step 21 arriving,
// 19 steps remain in points 1 to 19 and the axis minimum becomes 1, just below step 2, now the
// oldest. AddStep sets the matching maximum and fills point 20.
void CHistogramInstrument::ShiftLiveChart(int step) {
  charts::Chart2D* chart = Chart();
  const int allocated = AllocatedPoints();
  for (int group = 0; group < 2; ++group)
    for (int series = 1; series <= m_groupChannels[group]; ++series)
      chart->Data(group + 1).MoveToFront(series, 2, allocated - 3);
  m_pointsHeld = allocated - 3;
  chart->EditAxis(charts::AxisId::X).minimum = step - (allocated - 2);
}

// Adds one step with the values valid at the position. Without any value it returns false before
// changing anything, so the caller records no time for it. Otherwise it makes room, writes the
// points and then updates the ranges.
bool CHistogramInstrument::AddStep(int position) {
  charts::Chart2D* chart = Chart();
  // A step needs a value: a sample of this delivery or one held over.
  bool anyValue = false;
  for (int slot = 0; slot < kSlots && !anyValue; ++slot) {
    float value;
    if (m_channel[slot] && m_hasPending[slot] && (ValueAt(slot, position, value) || acq::IsValid(m_lastValid[slot])))
      anyValue = true;
  }
  if (!anyValue) return false;
  const bool review = TheReviewState().sessionMode == kSessionReview;
  const int step = m_stepTotal + 1;
  // Asked of the chart rather than of AllocatedPoints, because a review makes the series longer.
  const int allocated = chart->Data(1).Points(1);
  // The point after the new one must exist too: with 22 points, steps 1 to 20 have room and step
  // 21 has not.
  const bool room = m_pointsHeld + 1 < allocated - 1;
  bool shifted = false;
  if (!room) {
    if (review) {
      // Review keeps every step: the series grow with the session.
      for (int group = 0; group < 2; ++group)
        for (int series = 1; series <= m_groupChannels[group]; ++series)
          chart->Data(group + 1).SetPoints(series, step + 2);
      ++m_pointsHeld;
      m_xMax = step + 1;
    } else {
      ShiftLiveChart(step);
      shifted = true;
    }
    chart->EditAxis(charts::AxisId::X).maximum = step + 1;
    for (int group = 0; group < 2; ++group)
      for (int series = 1; series <= m_groupChannels[group]; ++series)
        chart->Data(group + 1).SetLastPoint(series, m_pointsHeld);
    // The range follows what is still shown: a peak scrolled out of the
    // live view no longer holds the axis up.
    if (m_autoScaling) {
      bool negative[2] = {};
      RangesOverPoints(1, m_pointsHeld, negative);
    }
  }
  m_stepTotal = step;
  if (room) ++m_pointsHeld;
  // After a shift the new step takes the freed last slot, which it keeps:
  // the view stays full instead of the next step writing over this one.
  if (shifted) m_pointsHeld = allocated - 2;
  // The place in the series, which differs from the step number once the live chart has shifted:
  // step 35 may sit in point 20. X therefore gets the step and not the index.
  const int index = m_pointsHeld;
  double positiveSum = 0.0, negativeSum = 0.0, lastY1 = 0.0;
  bool y1Changed = false, y2Changed = false;
  for (int slot = 0; slot < kSlots; ++slot) {
    if (!m_channel[slot] || !m_hasPending[slot]) continue;
    float sample;
    // A channel that has had no valid sample yet is drawn as zero when another channel makes the
    // step.
    double value = 0.0;
    if (ValueAt(slot, position, sample)) {
      value = sample;
      m_lastValid[slot] = sample;
    } else if (acq::IsValid(m_lastValid[slot])) {
      value = m_lastValid[slot];
    }
    const int group = GroupOf(slot);
    const int series = SeriesOf(slot);
    if (m_autoScaling) {
      double& low = group == 0 ? m_workMin : m_workMin2;
      double& high = group == 0 ? m_workMax : m_workMax2;
      // Positive and negative parts pile up on opposite sides of zero, so they are summed apart.
      // The range can be judged only after the loop, when the sums are complete.
      if (group == 0 && Stacked()) {
        (value < 0 ? negativeSum : positiveSum) += value;
      } else {
        // Leaves a tenth of headroom, so that slowly rising values do not move the axis at every
        // step: 50 on an axis ending at 40 raises the end to 55.
        if (value >= high) high = value + value * 0.1;
        if (value <= low) low = value - value * 0.1;
      }
    }
    if (group == 0) lastY1 = value;
    charts::ChartData& data = chart->Data(group + 1);
    // Group 1 shares its X values, so writing them for the first series is enough; in group 2 each
    // series needs its own.
    if (group == 1 || series == 1) data.SetX(series, index, step);
    data.SetY(series, index, value);
    data.SetLastPoint(series, shifted ? index : index + 1);
  }
  if (m_autoScaling && Stacked()) {
    // The margin is a tenth of the last Y1 value and not of the sum: 20 and 30 stacked give 50 and
    // a top of 53.
    if (positiveSum > m_workMax) m_workMax = positiveSum + 0.1 * lastY1;
    if (negativeSum < 0 && negativeSum < m_workMin)
      m_workMin = negativeSum - 0.1 * lastY1;
    else if (negativeSum >= 0)
      m_workMin = 0;
  }
  if (!m_twoPolarity && m_workMin < 0) m_workMin = 0;
  if (m_workMin2 < 0) m_workMin2 = 0;  // the Y2 axis never goes below zero
  if (m_autoScaling) {
    y1Changed = m_workMin != m_yMin || m_workMax != m_yMax;
    y2Changed = m_workMin2 != m_yMin2 || m_workMax2 != m_yMax2;
    ApplyRanges(y1Changed, y2Changed);
    if ((y1Changed || y2Changed) && TheReviewState().currentInstrument == this) SyncScaleInfo();
  }
  return true;
}

// Makes the working ranges the shown ones, for the axes that changed. The other axis is not
// touched, which spares the chart an edit.
void CHistogramInstrument::ApplyRanges(bool y1Changed, bool y2Changed) {
  if (y1Changed) {
    m_yMin = m_workMin;
    m_yMax = m_workMax;
    SetY1Axis();
  }
  if (y2Changed && Chart()) {
    m_yMin2 = m_workMin2;
    m_yMax2 = m_workMax2;
    charts::ChartAxis& y2 = Chart()->EditAxis(charts::AxisId::Y2);
    y2.minimum = m_yMin2;
    y2.maximum = m_yMax2;
  }
}

// Sets the origin along with the limits, since it is derived from them and would otherwise stay
// where the old range put it.
void CHistogramInstrument::SetY1Axis() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  charts::ChartAxis& y = chart->EditAxis(charts::AxisId::Y);
  y.minimum = m_yMin;
  y.maximum = m_yMax;
  y.origin = instrument_chart::OriginFor(m_yMin, m_yMax);
}

// Works the ranges out afresh from the points in the chart, so they can shrink as well as grow,
// while the tests in AddStep only widen them as values arrive. Flags in negative are set but not
// cleared, so the caller must pass them as false.
void CHistogramInstrument::RangesOverPoints(int from, int to, bool negative[2]) {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  for (int group = 0; group < 2; ++group) {
    double& low = group == 0 ? m_workMin : m_workMin2;
    double& high = group == 0 ? m_workMax : m_workMax2;
    bool first = true;
    // The first value replaces the old range instead of widening it. After 0 to 200, the values 50
    // and 80 leave 49.9 to 80.1.
    auto take = [&](double value, double margin) {
      if (first) {
        low = value - margin;
        high = value + margin;
        first = false;
      }
      if (value + margin > high) high = value + margin;
      if (value - margin < low) low = value - margin;
    };
    const charts::ChartData& data = chart->Data(group + 1);
    for (int point = from; point <= to; ++point) {
      double positive = 0.0, negativeSum = 0.0;
      for (int series = 1; series <= m_groupChannels[group]; ++series) {
        const double value = data.Y(series, point);
        // Holes, missing data and zeros do not count. An unstacked group with nothing else in
        // these points keeps the range it had.
        if (data.IsHole(value) || value >= acq::kNoDataThreshold || value == 0.0) continue;
        if (value < 0) negative[group] = true;
        if (group == 0 && Stacked())
          (value < 0 ? negativeSum : positive) += value;
        else
          take(value, 0.1);
      }
      if (group == 0 && Stacked()) {
        // Starts the stacked range anew at the first step that has a value; otherwise an old,
        // higher top would stay.
        if (first && (positive != 0.0 || negativeSum != 0.0)) take(positive, 0.1);
        if (positive + 0.1 > high) high = positive + 0.1;
        if (negativeSum < 0) {
          if (negativeSum - 0.1 < low) low = negativeSum - 0.1;
        } else {
          low = 0.0;
        }
      }
    }
  }
}

// Fits the shown ranges to the data and does nothing with auto scaling off or before the first
// step.
void CHistogramInstrument::RescaleFromData() {
  if (!m_autoScaling || m_stepTotal == 0) return;
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  bool negative[2] = {};
  // As long as no step has been shifted out, step and point numbers agree, and the view limits can
  // serve as point indices. They start at 1, hence the lower bound. After a shift the working
  // ranges kept up by AddStep are used as they are.
  if (m_stepTotal <= m_pointsHeld)
    RangesOverPoints(std::max(1, static_cast<int>(m_viewStart)), std::min(static_cast<int>(m_viewEnd), m_stepTotal),
                     negative);
  // The margin alone can push the minimum below zero: a smallest value of 0.05 gives -0.05. With
  // no negative value seen, the axis goes back to zero.
  if (m_workMin < 0 && (!m_twoPolarity || !negative[0])) m_workMin = 0;
  if (m_workMin2 < 0) m_workMin2 = 0;
  ApplyRanges(m_workMin != m_yMin || m_workMax != m_yMax,
              m_groupChannels[1] > 0 && (m_workMin2 != m_yMin2 || m_workMax2 != m_yMax2));
  if (TheReviewState().currentInstrument == this) SyncScaleInfo();
  MarkModified();
}

// Empties the chart for a new run while keeping the ranges and the sample rate. The series return
// to the length of the view, which also gives up points added in a review.
void CHistogramInstrument::ClearSteps() {
  m_stepTotal = 0;
  m_pointsHeld = 0;
  // The control counts as low again, so one that is already high at the next delivery is taken as
  // a rise.
  m_previousLevel = 0;
  m_firstStepPending = true;
  m_timeWindowChanged = false;
  m_blockLength = 0;
  ForgetPending();
  m_lastValid.fill(acq::kNoData);
  m_stepTimes.clear();
  ResizeSeries();
  ResetAxes();
}

// Away from the start of a review the steps stay, because OnBlockEnd would add no new ones in
// their place.
void CHistogramInstrument::RefreshFromSettings() {
  if (TheReviewState().sessionMode == kSessionReview && m_screen->m_reviewWindowStart != 0.0) return;
  ClearSteps();
}

void CHistogramInstrument::ResetDisplay() {
  if (m_windowFollow && m_pointsHeld > 0) return;
  RefreshFromSettings();
}

// Leaves the drawn steps on the chart and drops only what was waiting or held over, so that a
// restart does not carry old values into its first step. Does nothing when not running.
void CHistogramInstrument::StopDisplay() {
  if (!m_running) return;
  ForgetPending();
  m_lastValid.fill(acq::kNoData);
  m_firstStepPending = true;
  CloseStepControl();
  CInstrument::StopDisplay();
}

// Fills the caller's structure and also returns a copy. The second entry is written only when the
// second group has channels, so inputs must be checked before reading it.
ScaleInfo CHistogramInstrument::GetScaleInfo(ScaleInfo& info) {
  info.inputs = m_groupChannels[1] > 0 ? 2 : 1;
  if (info.inputs == 2) {
    info.minimum[1] = static_cast<float>(m_yMin2);
    info.maximum[1] = static_cast<float>(m_yMax2);
  }
  // A stacked chart reports zero and bars editing of the minimum, in line with SetScaleInfo, which
  // puts zero whatever is passed.
  info.minimum[0] = Stacked() ? 0.0f : static_cast<float>(m_yMin);
  info.minimumEditable[0] = !Stacked();
  info.maximum[0] = static_cast<float>(m_yMax);
  info.scaleLocked = m_autoScaling;
  return info;
}

bool CHistogramInstrument::SetScaleInfo(ScaleInfo info) {
  // Compared as floats because the structure holds floats: a shown limit of 0.1 as a double
  // differs from its float form, and an unchanged range handed back would look edited.
  if (info.minimum[0] != static_cast<float>(m_yMin) || info.maximum[0] != static_cast<float>(m_yMax)) {
    m_yMin = Stacked() ? 0.0 : info.minimum[0];
    m_yMax = info.maximum[0];
    // The working range follows the given one, or the next step would compare against the old
    // limits and bring them back.
    m_workMin = m_yMin;
    m_workMax = m_yMax;
    SetY1Axis();
  }
  // Y2 limits are taken only when the caller marks them with reserved set to 1; otherwise the
  // second axis stays as it is.
  if (m_groupChannels[1] > 0 && info.reserved == 1 &&
      (info.minimum[1] != static_cast<float>(m_yMin2) || info.maximum[1] != static_cast<float>(m_yMax2))) {
    m_yMin2 = m_workMin2 = info.minimum[1];
    m_yMax2 = m_workMax2 = info.maximum[1];
    ApplyY2Axis();
  }
  MarkModified();
  return true;
}

// Switching on refits at once. Switching off leaves the current range in place, since
// RescaleFromData then returns immediately.
void CHistogramInstrument::ToggleDisplayOption() {
  m_autoScaling = !m_autoScaling;
  RescaleFromData();
}
