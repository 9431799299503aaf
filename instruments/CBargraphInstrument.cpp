/*
 * Turns blocks of channel samples into a bar with thresholds, colour changes and feedback. Loading
 * goes from the row to the members, then the window, then the look. Live data passes from
 * ProcessBlock, where it is picked out, smoothed and tested for crossings, to ShowValue, which
 * draws the newest value; a review reaches ShowValue through RefreshValue instead.
 * m_displayedValue can be marked as no data, while m_currentValue keeps the last valid value shown
 * and is what GetThresholdBlock gives to a mirroring instrument. The limits, both thresholds and
 * the colour state are shared by drawing, menus and saving, so a change of limits must go through
 * ApplyScale.
 */
#include "instruments/CBargraphInstrument.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "acquisition/AcquisitionConstants.h"
#include "datafiles/ChannelLabels.h"
#include "datafiles/Formatting.h"
#include "db/ScreenRecords.h"
#include "instruments/BarChart.h"
#include "instruments/CScreen.h"
#include "instruments/InstrumentChart.h"
#include "instruments/InstrumentNumbers.h"
#include "instruments/InstrumentRows.h"
#include "instruments/ReviewState.h"
#include "instruments/ValueBlocks.h"

namespace {

constexpr int kThresholdChannelKind = 26;
constexpr int kSignalThreshold = 5;

// A plain function for m_crossingTest, which cannot hold a member function. The cast is unchecked,
// so it may be installed only on a bar graph.
bool OutputCondition(CInstrument* instrument, float value) {
  return static_cast<CBargraphInstrument*>(instrument)->IsOutputCondition(value);
}

}  // namespace

CBargraphInstrument::CBargraphInstrument(CScreen* host)
    : CInstrument(kTemplateId, host), m_label(false, IsDesignMode()) {
  // Registered once, by the first bar graph constructed, so that Create finds the template.
  static const bool registered = (bar_chart::RegisterTemplate(kTemplateId, true), true);
  (void)registered;
  m_sizeClass = 0;
}

BOOL CBargraphInstrument::OnInitDialog() {
  CInstrument::OnInitDialog();
  m_chart.SubclassDlgItem(kChartId, this);
  m_label.SubclassDlgItem(kLabelId, this);
  m_label.SetTransparent(false);
  if (charts::Chart2D* chart = Chart()) {
    bar_chart::SetUp(*chart);
    // Keys pressed on the bar reach the screen's shortcuts; a review has
    // none to give.
    if (TheReviewState().sessionMode != kSessionReview) chart->SetWantsKeys(true);
    // Makes the chart report mouse presses and moves to this object; the threshold dragging
    // depends on it.
    chart->SetListener(this);
  }
  m_initialised = true;
  return TRUE;
}

int CBargraphInstrument::LoadFromDatabase(int controlId) {
  const int result = LoadRow(controlId);
  // In check mode LoadRow succeeds without creating a window, and there is then nothing to draw
  // on.
  if (result != kLoaded || !m_hWnd) return result;
  ApplyLook();
  if (m_thresholdOn) m_crossingTest = &OutputCondition;
  if (!IsDesignMode()) {
    // The threshold is settled before the bar is put at 0 and the lines are drawn from it. The
    // designer skips this step, and a review leaves the lines undrawn.
    UpdateAutoThreshold(0.0);
    SetBarValue(0.0);
    if (TheReviewState().sessionMode != kSessionReview) DrawThresholds();
  }
  return kLoaded;
}

void CBargraphInstrument::ApplyLook() {
  if (charts::Chart2D* chart = Chart()) {
    bar_chart::ApplyColours(*chart, m_backgroundColor);
    bar_chart::Layout(*chart, m_horizontal, m_largeFont);
    bar_chart::ShowValueAxis(*chart, m_showScale, m_invert);
  }
  // Applied after the layout and axis, and with a recount, since freshly loaded limits have no
  // step count yet.
  ApplyScale(true);
  UpdateBarColour();
  if (m_showName || IsDesignMode()) {
    m_label.SetWindowText(m_name);
    m_label.SetBkColor(m_backgroundColor);
    m_label.SetTextColor(ContrastColor(m_backgroundColor));
    m_label.ShowWindow(SW_SHOW);
  }
}

// Reads the row in two stages. First come the channels and their checks, which check mode needs;
// after that the window is created and the remaining columns are read. A missing value channel
// makes the load fail, whereas a missing threshold channel only costs the bar its signal
// threshold.
int CBargraphInstrument::LoadRow(int controlId) {
  CRecBargraph row(&m_screen->ScreenDatabase());
  const int found = OpenInstrumentRow(row, controlId, false);
  if (found != kLoaded) return found;
  m_thresholdOn = row.Threshold != 0;
  m_dualThreshold = row.DualThreshold != 0;
  m_channel = row.ChannelNumber;
  m_channelDescription = row.ChannelDescription;
  m_algorithm = row.AlgorithmID;
  m_arrayItem = row.ArrayItem;
  m_showName = row.ShowInFL != 0;
  // Both an algorithm and an item number from 0 upwards are needed; otherwise the channel is read
  // as a single plain value.
  m_itemSelectable = m_algorithm > 0 && m_arrayItem > -1;
  if (m_itemSelectable) {
    // A selector channel (96) shows the items of its input's algorithm.
    m_effectiveAlgorithm = m_algorithm == 96 ? m_screen->GetVirtChannelInputAlgorithm(m_channel) : m_algorithm;
    m_itemsPerSample = GetArrayItemCount(m_effectiveAlgorithm);
  }
  m_inhibit.Read(row);
  m_thresholdType = row.ThresholdType;
  if (m_thresholdType == kSignalThreshold) {
    CRecSignalAsThreshold signal(&m_screen->ScreenDatabase());
    const int signalFound = OpenInstrumentRow(signal, controlId);
    if (signalFound != kLoaded) return signalFound;
    m_thresholdChannel = signal.ChannelNumber;
    m_thresholdAlgorithm = signal.AlgorithmID;
    m_thresholdDescription = signal.ChannelDescription;
  }
  if (m_screen->CheckInstrumentChannel(m_channel, m_itemSelectable ? kArrayChannelKind : 0, m_channelDescription) ==
      CScreen::kChannelMissing) {
    m_channel = 0;
    return kLoadMissingRow;
  }
  m_inhibit.CheckChannel(*m_screen);
  if (m_thresholdType == kSignalThreshold &&
      m_screen->CheckInstrumentChannel(m_thresholdChannel, kThresholdChannelKind, m_thresholdDescription) ==
          CScreen::kChannelMissing) {
    // Falls back to a fixed threshold. Its height is the ThresholdValue read from the row further
    // down.
    m_thresholdChannel = m_thresholdAlgorithm = 0;
    m_thresholdType = kFixed;
  }
  if (m_screen->m_checkMode) return kLoaded;
  if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
  m_scaleMaximum = row.YMax;
  m_scaleMinimum = row.YMin;
  m_color = static_cast<COLORREF>(row.Color);
  m_colorAbove = static_cast<COLORREF>(row.ColorAbove);
  m_backgroundColor = static_cast<COLORREF>(row.BackgroundColor);
  m_threshold1 = row.ThresholdValue;
  m_threshold2 = row.Threshold2Value;
  m_lagValue = row.LagValue;
  m_audioFeedback = row.AudioFeedback;
  m_muted = row.MuteSound;
  m_outputMode = row.OutputAbove;
  m_name = row.Name;
  m_colorMode = row.ColorChange;
  m_period = row.Period;
  if (m_thresholdType > kFollowing) m_damper.m_period = static_cast<float>(m_period);
  // The period doubles as the switch: any value above 0 turns damping on, and 0 means off.
  const bool damped = row.TimePeriod > 0;
  SetDampingPeriod(1, damped ? row.TimePeriod : 0.0);
  SetDampingEnabled(1, damped);
  m_twoPolarity = row.TwoPolarity != 0;
  m_showScale = row.ShowScale != 0;
  m_autoScaling = row.AutoScaling != 0;
  m_invert = row.InvertSignal != 0;
  m_horizontal = row.Horizontal != 0;
  m_largeFont = row.LargeFont;
  m_threeZones = row.ThreeZones ? 1 : 0;
  m_color2 = static_cast<COLORREF>(row.Color2);
  m_secondZone = row.DefaultZone2;
  // A mute without audio feedback is a stale setting: the row is put right.
  if (!m_audioFeedback && m_muted) {
    m_muted = 0;
    row.MuteSound = FALSE;
    row.Update();
  }
  return kLoaded;
}

// The counterpart of LoadRow for the instrument's own row. The channel of a signal threshold lives
// in a separate record and is not written here.
void CBargraphInstrument::WriteRow(CRecBargraph& row) const {
  row.Threshold = m_thresholdOn;
  row.DualThreshold = m_dualThreshold;
  row.ChannelNumber = static_cast<short>(m_channel);
  row.ChannelDescription = m_channelDescription;
  row.AlgorithmID = static_cast<BYTE>(m_algorithm);
  row.ArrayItem = static_cast<short>(m_arrayItem);
  row.ShowInFL = m_showName;
  m_inhibit.Write(row);
  row.ThresholdType = static_cast<short>(m_thresholdType);
  row.YMax = m_scaleMaximum;
  row.YMin = m_scaleMinimum;
  row.Color = static_cast<int>(m_color);
  row.ColorAbove = static_cast<int>(m_colorAbove);
  row.BackgroundColor = static_cast<int>(m_backgroundColor);
  row.ThresholdValue = m_threshold1;
  row.Threshold2Value = m_threshold2;
  row.LagValue = m_lagValue;
  row.AudioFeedback = m_audioFeedback;
  // Stores the mute only together with audio feedback, so the next load has nothing to put right.
  row.MuteSound = m_audioFeedback && m_muted;
  row.OutputAbove = static_cast<short>(m_outputMode);
  row.Name = m_name;
  row.ColorChange = static_cast<BYTE>(m_colorMode);
  row.Period = m_period;
  // Damping that is switched off is written as 0 even if a period is still set, because the load
  // judges by the period alone.
  row.TimePeriod = m_dampingOn[0] && m_dampingPeriod[0] > 0 ? static_cast<float>(m_dampingPeriod[0]) : 0.0f;
  row.TwoPolarity = m_twoPolarity;
  row.ShowScale = m_showScale;
  row.AutoScaling = m_autoScaling;
  row.InvertSignal = m_invert;
  row.Horizontal = m_horizontal;
  row.LargeFont = m_largeFont;
  row.ThreeZones = m_threeZones != 0;
  row.Color2 = static_cast<int>(m_color2);
  row.DefaultZone2 = static_cast<short>(m_secondZone);
}

void CBargraphInstrument::StartDisplay() {
  // The inhibiting instrument is looked up only on a change from stopped to running, so a repeated
  // start does not search the screen again.
  if (!m_running) m_inhibit.FindInstrument(*m_screen);
  m_running = true;
}

void CBargraphInstrument::ResetDisplay() {
  m_restart = true;
  // Sets the bar directly and not through ShowValue, so the artificial 0 triggers no colour
  // change, threshold adaptation or feedback.
  SetBarValue(0.0);
  m_outputActive = false;
  // Marked as no data so that a later RedrawValue or AutoScaleToValue ignores it and does not
  // treat the reset as a measurement.
  m_displayedValue = acq::kNoData;
}

void CBargraphInstrument::RefreshFromSettings() {
  ResetDisplay();
  ResetFeedbackDecision();
}

void CBargraphInstrument::ToggleDisplayOption() { ToggleAutoScaling(m_autoScaling); }

void CBargraphInstrument::DisableThreshold() {
  CInstrument::DisableThreshold();
  m_thresholdOn = false;
}

// Takes the last of the delivered words. They hold the bits of floats, so they are copied and not
// converted: the word 1065353216 is the value 1.0. An empty delivery leaves the old value
// standing.
void CBargraphInstrument::TakeArrayItemValue(const std::int32_t* values, const std::uint8_t*, int count) {
  if (count <= 0) return;
  float value;
  std::memcpy(&value, &values[count - 1], sizeof value);
  m_displayedValue = value;
}

void CBargraphInstrument::SetThresholdValue(float value) {
  m_threshold1 = value;
  m_thresholdOn = true;
}

bool CBargraphInstrument::IsInhibited() { return m_inhibit.Active(); }

// Decides whether a value counts as output for the chosen mode. The comparisons are strict, so a
// value exactly on a threshold is not output. The two thresholds may be in either order, since
// they are sorted first.
bool CBargraphInstrument::IsOutputCondition(float value) const {
  const double v = value;
  if (!m_dualThreshold) {
    if (m_outputMode == 0) return v < m_threshold1;
    if (m_outputMode == 1) return v > m_threshold1;
    return false;
  }
  const double lo = std::min(m_threshold1, m_threshold2);
  const double hi = std::max(m_threshold1, m_threshold2);
  // With thresholds 40 and 60, mode 0 means between them, mode 1 above 60 and the remaining mode
  // below 40.
  if (m_threeZones) {
    if (m_outputMode == 0) return lo < v && v < hi;
    if (m_outputMode == 1) return v > hi;
    return v < lo;
  }
  // Without zones the meaning shifts: with 40 and 60, mode 0 is output at 30 or 70, and mode 1 at
  // 50.
  if (m_outputMode == 0) return v < lo || v > hi;
  if (m_outputMode == 1) return lo < v && v < hi;
  return false;
}

// Hands the limits to the chart. With recompute it also counts the scale steps, which the scale
// commands start from and which set whether the menu may offer doubling and halving; pass true
// whenever the limits have changed.
void CBargraphInstrument::ApplyScale(bool recompute) {
  if (recompute) {
    const ScaleSteps counted = CountScaleSteps(m_scaleMinimum, m_scaleMaximum, m_twoPolarity);
    m_range = counted.steps;
    m_mayDouble = counted.mayDouble;
    m_mayHalve = counted.mayHalve;
  }
  if (charts::Chart2D* chart = Chart()) bar_chart::SetScale(*chart, m_scaleMinimum, m_scaleMaximum);
}

void CBargraphInstrument::SetBarValue(double value) {
  if (charts::Chart2D* chart = Chart()) bar_chart::SetValue(*chart, value);
}

// Draws one value and does everything that depends on it. An invalid value leaves the whole
// display untouched. A review gets the scale and the bar only, without threshold, colour or
// feedback work.
void CBargraphInstrument::ShowValue(float value) {
  if (!acq::IsValid(value)) return;
  m_currentValue = value;
  if (m_autoScaling) AutoScaleToValue();
  SetBarValue(value);
  if (TheReviewState().sessionMode == kSessionReview) return;
  if (m_thresholdOn) {
    // The order matters: the threshold adapts to the value first, the output test uses the result,
    // and the check for movement must come before the lines are drawn.
    UpdateAutoThreshold(value);
    m_outputActive = IsOutputCondition(value);
    CheckThresholdMoved();
    DrawThresholds();
  }
  // Mode 1 ties the second colour to the inhibit and mode 2 to the output condition. In any other
  // mode the state stays false.
  const bool state = m_colorMode == 1 ? IsInhibited() : m_colorMode == 2 ? m_outputActive : false;
  if (state != (m_colorState != 0)) {
    m_colorState = state;
    UpdateBarColour();
  } else if (!state && m_threeZones) {
    const double hi = std::max(m_threshold1, m_threshold2);
    const double lo = std::min(m_threshold1, m_threshold2);
    const int zone = value > hi ? 0 : value < lo ? 2 : 1;
    if (zone != m_lastZone) {
      m_lastZone = zone;
      UpdateBarColour();
    }
  }
  const auto& sides = m_feedback.sides;
  // Feedback runs only when sound is on for the whole program and at least one of the two sides
  // has a kind assigned.
  if (TheProgramFeedback().soundOn && (sides[0].kind != kNoFeedback || sides[1].kind != kNoFeedback))
    UpdateFeedback(value);
}

// Compares the thresholds with those remembered from the last change and records the outcome in
// m_thresholdsMoved. The second one counts only in dual mode, so a leftover number there cannot
// report a movement.
void CBargraphInstrument::CheckThresholdMoved() {
  const bool moved = m_threshold1 != m_drawnThreshold1 || (m_dualThreshold && m_threshold2 != m_drawnThreshold2);
  if (moved) {
    m_drawnThreshold1 = m_threshold1;
    m_drawnThreshold2 = m_threshold2;
  }
  m_thresholdsMoved = moved;
}

// Numbers the zones from the top: with thresholds 40 and 60, 70 is zone 0, 50 is zone 1 and 30 is
// zone 2. Exactly 40 or 60 gives -1.
int CBargraphInstrument::ZoneOf(double value) const {
  const double hi = std::max(m_threshold1, m_threshold2);
  const double lo = std::min(m_threshold1, m_threshold2);
  if (value > hi) return 0;
  if (value < lo) return 2;
  if (value > lo && value < hi) return 1;
  return -1;  // on a threshold
}

void CBargraphInstrument::UpdateBarColour() {
  if (m_colorMode == 0) {
    m_barColor = m_color;
  } else if (m_colorMode == 1 || !m_threeZones) {
    m_barColor = m_colorState ? m_colorAbove : m_color;
  } else {
    // The output zone takes m_colorAbove and the other two share m_color2 and m_color. Zone
    // numbers add up to 3, so subtraction finds the last one: mode 1 has output zone 0 and second
    // zone 2, which leaves 3 - 0 - 2 = 1 for m_color.
    m_secondZone = m_outputMode == 2 ? 1 : 2;
    const int outputZone = m_outputMode == 1 ? 0 : m_outputMode == 0 ? 1 : 2;
    const int remaining = 3 - outputZone - m_secondZone;
    const int zone = ZoneOf(m_currentValue);
    // A value exactly on a threshold matches no zone, so outside the output state the bar keeps
    // its previous colour.
    if (m_colorState)
      m_barColor = m_colorAbove;
    else if (zone == remaining)
      m_barColor = m_color;
    else if (zone == m_secondZone)
      m_barColor = m_color2;
  }
  if (charts::Chart2D* chart = Chart()) bar_chart::SetColour(*chart, m_barColor);
}

void CBargraphInstrument::DrawThresholds() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  // A threshold that follows a signal is drawn as a bare line; the other types carry a dot.
  const auto symbol = m_thresholdType == kSignalThreshold ? charts::SymbolShape::None : charts::SymbolShape::Dot;
  bar_chart::DrawThresholds(*chart, m_thresholdOn, m_dualThreshold, symbol, m_scaleMinimum, m_scaleMaximum,
                            m_threshold1, m_threshold2);
}

// Moves the existing lines to the current thresholds without the full drawing that DrawThresholds
// does.
void CBargraphInstrument::PlaceThresholdLines() {
  if (charts::Chart2D* chart = Chart()) bar_chart::PlaceThresholds(*chart, m_dualThreshold, m_threshold1, m_threshold2);
}

void CBargraphInstrument::AutoScaleToValue() {
  if (!acq::IsValid(m_displayedValue)) return;
  // A value strictly inside the limits leaves the scale alone. Reaching a limit is enough to move
  // it: on 0 to 100, both 100 and 120 lead to a new band.
  if (m_displayedValue < m_scaleMaximum && m_displayedValue > m_scaleMinimum) return;
  ComputeBandAroundValue(m_range, m_scaleMinimum, m_scaleMaximum, m_twoPolarity);
  ApplyScale(true);
  if (TheReviewState().currentInstrument == this) SyncScaleInfo();
}

void CBargraphInstrument::RedrawValue() {
  ShowValue(m_displayedValue);
  ApplyScale(false);
}

// Index 0 is the threshold's signal, 1 the displayed channel and 2 the inhibit. A false for index
// 0 only means that there is no signal threshold; index 1 still has an answer.
bool CBargraphInstrument::GetDataInput(int index, InputDescriptor& input) {
  input.context = reinterpret_cast<intptr_t>(this);
  switch (index) {
    case 0:
      if (m_thresholdType != kSignalThreshold) return false;
      input.channel = m_thresholdChannel;
      input.callback = &CBargraphInstrument::OnThresholdBlock;
      return true;
    case 1:
      DescribeValueInput(*this, input);
      return true;
    case 2:
      return m_inhibit.Describe(input);
    default:
      return false;
  }
}

void CBargraphInstrument::ProcessBlock(const float* samples, const ConsumerBlockInfo& info, int count) {
  if (BlockPrecedesData(info)) m_displayedValue = acq::kNoData;
  // With the threshold disabled the block is not evaluated; the last value is drawn again, and a
  // value marked as no data leaves the bar alone.
  if (m_thresholdDisabled) {
    RedrawValue();
    return;
  }
  // An item beyond the algorithm's items has nothing to show.
  std::vector<float>& values = TakeBlockValues(samples, count, {m_itemSelectable, m_itemsPerSample, m_arrayItem},
                                              m_displayedValue, m_hasValidSample, m_blockValues);
  if (!m_hasValidSample || values.empty()) return;
  // Smoothing changes the values in place, so the crossings, the bar and the forwarded output all
  // work from the smoothed numbers.
  if (m_dampingPeriod[0] > 0)
    SmoothBlock(values.data(), info.effectiveRate, static_cast<int>(values.size()), 1);
  if (m_thresholdOn) FindThresholdCrossings(values.data(), static_cast<int>(values.size()), info);
  // A pause stops the drawing and the forwarding. Crossings have already been looked for above, so
  // they are still followed while paused.
  if (!m_paused) {
    ShowValue(values.back());
    if (m_thresholdEnabled) ForwardOutputBlock(values.data(), info, static_cast<int>(values.size()));
  }
  m_restart = false;
}

void CBargraphInstrument::OnThresholdBlock(float* samples, ConsumerBlockInfo*, int count, intptr_t context) {
  auto* self = reinterpret_cast<CBargraphInstrument*>(context);
  if (!self->m_running) return;
  // Searches from the newest sample backwards and takes the first valid one. A block without a
  // valid sample leaves the threshold where it was.
  for (int i = count - 1; i >= 0; --i) {
    if (!acq::IsValid(samples[i])) continue;
    self->m_threshold1 = samples[i];
    self->PlaceThresholdLines();
    return;
  }
}

void CBargraphInstrument::RefreshValue() {
  const double time = TheReviewState().reviewTime;
  const std::optional<float> shown = ReviewTimeValue(*m_screen, m_channel, m_itemSelectable, m_arrayItem, time);
  // With no value at this review time, the bar keeps what it showed before.
  if (!shown) return;
  const float value = *shown;
  ShowValue(value);
  m_displayedValue = value;
  // ShowValue scales by m_displayedValue, which still held the previous value during that call.
  // Scaling is therefore repeated once the new value is stored.
  if (m_autoScaling) AutoScaleToValue();
}

// Stores only the scale, its automatic mode and the thresholds, unlike WriteRow, which fills the
// whole row. The second threshold is left alone in the row when it is not in use.
bool CBargraphInstrument::SaveToDatabase() {
  CRecBargraph row(&m_screen->ScreenDatabase());
  if (OpenOwnRowForWriting(row, *this) != kLoaded) return false;
  row.YMax = m_scaleMaximum;
  row.YMin = m_scaleMinimum;
  row.AutoScaling = m_autoScaling;
  row.ThresholdValue = m_threshold1;
  if (m_dualThreshold) row.Threshold2Value = m_threshold2;
  return row.Update();
}

ScaleInfo CBargraphInstrument::GetScaleInfo(ScaleInfo& info) {
  info.inputs = 1;
  info.minimum[0] = static_cast<float>(m_scaleMinimum);
  info.maximum[0] = static_cast<float>(m_scaleMaximum);
  // A signal threshold is reported as not present although its current height is still filled in
  // below. SetScaleInfo matches this by not taking a first threshold back for that type.
  info.thresholdPresent[0][0] = m_thresholdOn && m_thresholdType != kSignalThreshold;
  info.thresholdPresent[0][1] = m_dualThreshold;
  if (m_thresholdOn) {
    info.thresholds[0][0] = static_cast<float>(m_threshold1);
    if (m_dualThreshold) info.thresholds[0][1] = static_cast<float>(m_threshold2);
  }
  info.instrumentWords[0] = m_twoPolarity;
  info.scaleLocked = m_autoScaling;
  return info;
}

bool CBargraphInstrument::SetScaleInfo(ScaleInfo info) {
  m_scaleMinimum = info.minimum[0];
  m_scaleMaximum = info.maximum[0];
  // Recounts the steps, because the new limits come from outside and the old count no longer fits
  // them.
  ApplyScale(true);
  if (m_thresholdOn) {
    if (m_thresholdType != kSignalThreshold) m_threshold1 = info.thresholds[0][0];
    if (m_dualThreshold) m_threshold2 = info.thresholds[0][1];
    PlaceThresholdLines();
  }
  MarkModified();
  return true;
}

void CBargraphInstrument::GetThresholdBlock(ThresholdInfo& info) {
  info.threshold1 = m_threshold1;
  info.threshold2 = m_threshold2;
  info.scaleMinimum = m_scaleMinimum;
  info.scaleMaximum = m_scaleMaximum;
  // Copies the float's bits into the word, and the reader must copy them back the same way. The
  // value is the last valid one shown, even after a reset.
  std::memcpy(&info.valueWord, &m_currentValue, sizeof info.valueWord);
  info.state[0] = m_invert;
  info.state[1] = m_colorState;
  info.state[2] = static_cast<std::uint8_t>(m_threeZones);
  // The colour is filled in only with three zones, so a reader must look at state[2] before using
  // it.
  if (m_threeZones) info.barColor = static_cast<std::int32_t>(m_barColor);
}

LRESULT CBargraphInstrument::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Commands of the bar are consumed before the base class sees them. Context menu and size
  // messages go to the base class first and are acted on afterwards.
  if (message == WM_COMMAND && HIWORD(wParam) == 0 && OnBarCommand(LOWORD(wParam))) return 0;
  if (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORSTATIC) {
    if (const auto brush = CTextControl::AnswerCtlColor({&m_label}, wParam, lParam)) return *brush;
  }
  const LRESULT result = CInstrument::WindowProc(message, wParam, lParam);
  if (message == WM_CONTEXTMENU) {
    OnContextMenu(m_contextMenuPoint);
    return 0;
  }
  if (message == WM_SIZE && m_initialised && m_chart.m_hWnd) {
    CRect client;
    GetClientRect(&client);
    CRect label;
    if (m_label.m_hWnd) m_label.GetWindowRect(&label);
    // The designer shows a hidden name's label too, over the chart.
    const int labelHeight = m_showName ? label.Height() : 0;
    if ((m_showName || IsDesignMode()) && m_label.m_hWnd)
      m_label.MoveWindow(0, 0, client.Width(), label.Height(), TRUE);
    instrument_chart::FitChart(m_chart, Chart(), 0, labelHeight, client.Width(), client.Height() - labelHeight);
  }
  return result;
}
