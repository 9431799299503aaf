/*
 * Shows a channel's latest value as a bar, counts what share of a sliding window lies on the
 * output side of the threshold, and can search for a better threshold. LoadFromDatabase fills the
 * members from the row, creates the window and applies the look. After that ProcessBlock extracts
 * and damps the values of a block, adds them to the window and calls ShowValue for the bar, texts,
 * colour and a due threshold move. These steps share m_threshold1, the ring buffer m_window and
 * the scale limits, and a change of the limits must be followed by ApplyScaleRange.
 */
#include "instruments/CPercentageInstrument.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "acquisition/AcquisitionConstants.h"
#include "charts/ChartWindow.h"
#include "datafiles/ChannelLabels.h"
#include "db/ScreenRecords.h"
#include "instruments/BarChart.h"
#include "instruments/CScreen.h"
#include "instruments/InstrumentChart.h"
#include "instruments/InstrumentNumbers.h"
#include "instruments/InstrumentRows.h"
#include "instruments/ReviewState.h"
#include "instruments/ValueBlocks.h"
#include "win32/DialogTemplate.h"

namespace {

// One line of dialog text, in pixels; each of the two texts is that plus
// room for its frame.
constexpr int kReferenceLineHeight = 13;
constexpr int kTextPadding = 12;
// The texts' column beside a horizontal bar.
constexpr int kHorizontalTextWidth = 90;

// The dialog is built from a template in memory, so this has to run before the first Create. The
// three items stack to the full height, 10 + 10 + 66 = 86 units; LayoutControls later places them
// by pixels.
void RegisterPercentageTemplate() {
  charts::RegisterChartClasses();
  win32::DialogTemplate dialog;
  dialog.style = WS_CHILD | DS_SETFONT;
  dialog.cx = 45;
  dialog.cy = 86;
  constexpr DWORD kText = WS_VISIBLE | ES_READONLY | ES_RIGHT;
  dialog.items.push_back({CPercentageInstrument::kPercentTextId, u"Edit", u"", kText, 0, 0, 0, 45, 10});
  dialog.items.push_back({CPercentageInstrument::kLevelTextId, u"Edit", u"", kText, 0, 0, 10, 45, 10});
  dialog.items.push_back({CPercentageInstrument::kChartId, charts::kChart2DClass, u"", WS_VISIBLE, 0, 0, 20, 45, 66});
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CPercentageInstrument::kTemplateId), std::move(dialog));
}

bool OutputTest(CInstrument* instrument, float value) {
  return static_cast<CPercentageInstrument*>(instrument)->IsOutputOn(value);
}

CString FormatPercent(float percent) {
  CString text;
  text.Format(u"%.2f %%", static_cast<double>(percent));
  return text;
}

}  // namespace

CPercentageInstrument::CPercentageInstrument(CScreen* host)
    : CChartInstrument(kTemplateId, kChartId, host, false),
      m_colorAbove(GetSysColor(COLOR_3DFACE)),
      m_percentText(false, false),
      m_levelText(false, false) {
  // The comma expression in a static registers the template once, when the first instrument is
  // built and before LoadRow creates a window from it.
  static const bool registered = (RegisterPercentageTemplate(), true);
  (void)registered;
  m_sizeClass = 0;
  m_lastThreshold = m_threshold1;
}

bool CPercentageInstrument::ReviewMode() const { return CurrentSessionMode() == kSessionReview; }

BOOL CPercentageInstrument::OnInitDialog() {
  CChartInstrument::OnInitDialog();
  m_percentText.SubclassDlgItem(kPercentTextId, this);
  m_levelText.SubclassDlgItem(kLevelTextId, this);
  m_font.CreateFont(-13, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, u"Courier");
  for (CTextControl* text : {&m_percentText, &m_levelText}) {
    text->SetFont(&m_font);
    text->SetTransparent(false);
  }
  if (charts::Chart2D* chart = Chart()) {
    bar_chart::SetUp(*chart);
    chart->SetListener(this);
  }
  // Set last: LayoutControls returns at once until then, so size messages during creation do not
  // move controls that are not ready.
  m_initialised = true;
  return TRUE;
}

int CPercentageInstrument::LoadFromDatabase(int controlId) {
  const int result = LoadRow(controlId);
  if (result != kLoaded || !m_hWnd) return result;
  ApplyLook();
  m_thresholdType = kFixed;
  m_crossingTest = &OutputTest;
  // A review's crossings start from no state, whatever ran before.
  if (ReviewMode()) m_lastState = 2;
  if (IsDesignMode()) return kLoaded;
  SetBarValue(0.0);
  if (!ReviewMode()) DrawThresholdLine();
  return kLoaded;
}

// Works in stages: channel fields, channel check, window, then the rest. A missing channel returns
// before a window is made, and check mode stops there too with kLoaded, so in both cases the look
// and threshold members keep their earlier values.
int CPercentageInstrument::LoadRow(int controlId) {
  CRecPercentage row(&m_screen->ScreenDatabase());
  const int found = OpenInstrumentRow(row, controlId, false);
  if (found != kLoaded) return found;
  m_channel = row.ChannelNumber;
  m_channelDescription = row.ChannelDescription;
  m_algorithm = row.AlgorithmID;
  m_arrayItem = row.ArrayItem;
  m_arrayItemMode = m_algorithm > 0 && m_arrayItem > -1;
  if (m_arrayItemMode) {
    // A selector channel carries the items of its input's algorithm.
    m_effectiveAlgorithm =
        m_algorithm == kSelectorAlgorithm ? m_screen->GetVirtChannelInputAlgorithm(m_channel) : m_algorithm;
    m_itemStride = GetArrayItemCount(m_effectiveAlgorithm);
  }
  m_inhibit.Read(row);
  if (m_screen->CheckInstrumentChannel(m_channel, m_arrayItemMode ? kArrayChannelKind : 0, m_channelDescription) ==
      CScreen::kChannelMissing) {
    m_channel = 0;
    return kLoadMissingRow;
  }
  m_inhibit.CheckChannel(*m_screen);
  if (m_screen->m_checkMode) return kLoaded;
  if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
  m_invert = row.InvertSignal != 0;
  m_backgroundColor = static_cast<COLORREF>(row.BackgroundColor);
  m_color = static_cast<COLORREF>(row.Color);
  // The second copy lets StartDisplay put a replay back to the stored threshold after an earlier
  // run has moved m_threshold1.
  m_threshold1 = m_initialThreshold = row.ThresholdValue;
  m_colorAbove = static_cast<COLORREF>(row.ColorAbove);
  m_maximum = row.YMax;
  m_minimum = row.YMin;
  m_outputAbove = row.OutputAbove != 0;
  m_audioFeedback = row.AudioFeedback;
  m_muted = row.MuteSound;
  m_name = row.Name;
  m_colorChange = row.ColorChange;
  m_twoPolarity = row.TwoPolarity != 0;
  m_showScale = row.ShowScale != 0;
  m_movePeriod = row.Period;
  m_originalCalculationType = row.OriginalCalculationType;
  m_calculationType = row.CalculationType;
  m_targetValue = row.TargetValue;
  m_deltaThreshold = row.DeltaThresholdValue;
  // The level table holds five levels on each side of the threshold.
  m_numberOfLevels = std::clamp<std::int16_t>(row.NumberOfLevels, 1, kMaxLevels);
  m_thresholdMovement = row.ThresholdMovement;
  m_slidingWindow = row.SlidingWindow;
  m_autoScaling = row.AutoScaling != 0;
  const bool damped = row.TimePeriod > 0;
  SetDampingPeriod(1, damped ? row.TimePeriod : 0.0);
  SetDampingEnabled(1, damped);
  m_align = row.Align;
  m_horizontal = row.Horizontal != 0;
  m_largeFont = row.LargeFont != 0;
  // A mute without audio feedback is a stale setting: the row is put right.
  if (!m_audioFeedback && m_muted) {
    m_muted = 0;
    row.MuteSound = FALSE;
    row.Update();
  }
  return kLoaded;
}

// Only fills the record; the caller has to call Update. The threshold written is the current one,
// including moves by the calculation, and a mute is stored only together with audio feedback, the
// pairing LoadRow enforces.
void CPercentageInstrument::WriteRow(CRecPercentage& row) const {
  row.ChannelNumber = static_cast<short>(m_channel);
  row.ChannelDescription = m_channelDescription;
  row.AlgorithmID = static_cast<BYTE>(m_algorithm);
  row.ArrayItem = static_cast<short>(m_arrayItem);
  m_inhibit.Write(row);
  row.InvertSignal = m_invert;
  row.BackgroundColor = static_cast<int>(m_backgroundColor);
  row.Color = static_cast<int>(m_color);
  row.ThresholdValue = m_threshold1;
  row.ColorAbove = static_cast<int>(m_colorAbove);
  row.YMax = m_maximum;
  row.YMin = m_minimum;
  row.OutputAbove = m_outputAbove;
  row.AudioFeedback = m_audioFeedback;
  row.MuteSound = m_audioFeedback && m_muted;
  row.Name = m_name;
  row.ColorChange = m_colorChange;
  row.TwoPolarity = m_twoPolarity;
  row.ShowScale = m_showScale;
  row.Period = m_movePeriod;
  row.OriginalCalculationType = m_originalCalculationType;
  row.CalculationType = m_calculationType;
  row.TargetValue = m_targetValue;
  row.DeltaThresholdValue = m_deltaThreshold;
  row.NumberOfLevels = m_numberOfLevels;
  row.ThresholdMovement = m_thresholdMovement;
  row.SlidingWindow = m_slidingWindow;
  row.AutoScaling = m_autoScaling;
  row.TimePeriod = m_dampingOn[0] && m_dampingPeriod[0] > 0 ? static_cast<float>(m_dampingPeriod[0]) : 0.0f;
  row.Align = static_cast<short>(m_align);
  row.Horizontal = m_horizontal;
  row.LargeFont = m_largeFont;
}

void CPercentageInstrument::ApplyLook() {
  for (CTextControl* text : {&m_percentText, &m_levelText}) {
    text->SetBkColor(m_backgroundColor);
    text->ModifyStyle(ES_LEFT | ES_CENTER | ES_RIGHT, m_align == 1 ? ES_CENTER : m_align == 2 ? ES_RIGHT : ES_LEFT);
  }
  if (charts::Chart2D* chart = Chart()) {
    bar_chart::ApplyColours(*chart, m_backgroundColor);
    bar_chart::ShowValueAxis(*chart, m_showScale, m_invert);
    CSize& size = SizeClassDefault(m_sizeClass);
    // The swap goes through a reference and changes the size class's default itself. A default of
    // 80 by 200 becomes 200 by 80 for a horizontal bar and is left alone for a vertical one.
    if ((size.cx > size.cy) != m_horizontal) std::swap(size.cx, size.cy);
    chart->EditArea().horizontal = m_horizontal;
    chart->EditAxis(charts::AxisId::X).fontSize = m_largeFont ? 14.0 : 8.25;
    charts::PlotMargins& margins = chart->EditArea().margins;
    if (m_horizontal) {
      margins.left = 10;
      margins.bottom = m_largeFont ? 25 : 21;
      margins.right = m_largeFont ? 45 : 25;
    } else {
      margins.bottom = 8;
      margins.right = 13;
      margins.left = m_largeFont ? 72 : 40;
    }
  }
  ApplyScaleRange();
  UpdateBarColor();
  LayoutControls();
}

LRESULT CPercentageInstrument::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORSTATIC) {
    // A read-only edit control asks for its colours with WM_CTLCOLORSTATIC, not WM_CTLCOLOREDIT,
    // so both are caught. Without an answer the message goes on to the base class.
    if (const auto brush = CTextControl::AnswerCtlColor({&m_percentText, &m_levelText}, wParam, lParam)) return *brush;
  }
  return CChartInstrument::WindowProc(message, wParam, lParam);
}

void CPercentageInstrument::LayoutControls() {
  if (!m_initialised || !m_chart.m_hWnd) return;
  if (ReviewMode()) {
    m_percentText.SetWindowText(u"");
    m_levelText.SetWindowText(u"");
  }
  CRect client;
  GetClientRect(&client);
  const int w = client.Width(), h = client.Height();
  if (m_horizontal) {
    m_percentText.MoveWindow(0, 0, kHorizontalTextWidth, h / 2);
    m_levelText.MoveWindow(0, h / 2, kHorizontalTextWidth, h / 2);
    instrument_chart::FitChart(m_chart, Chart(), kHorizontalTextWidth, 0, w - kHorizontalTextWidth, h);
  } else {
    // Each text takes 13 + 12 = 25 pixels, so the chart starts at 50; a client area 300 high
    // leaves it 250.
    const int line = kReferenceLineHeight + kTextPadding;
    m_percentText.MoveWindow(0, 0, w, line);
    m_levelText.MoveWindow(0, line, w, line);
    instrument_chart::FitChart(m_chart, Chart(), 0, 2 * line, w, h - 2 * line);
  }
  // SetCalculationType relies on this to remove the old level when the user goes to manual.
  if (m_calculationType != 1) m_levelText.SetWindowText(u"");
}

void CPercentageInstrument::StartDisplay() {
  if (m_running) return;
  m_inhibit.FindInstrument(*m_screen);
  if (CurrentSessionMode() == kSessionReplay) m_threshold1 = m_initialThreshold;
  m_running = true;
}

void CPercentageInstrument::ResetDisplay() {
  m_restart = true;
  m_windowFull = false;
  m_writePosition = 0;
  m_secondsSinceMove = 0.0;
  // Swapping with an empty vector frees the memory, and an empty window is what makes
  // AppendToWindow size a new one from the present length and rate. The threshold and the last
  // computed level survive a reset.
  std::vector<float>().swap(m_window);
  SetBarValue(0.0);
  if (m_percentText.m_hWnd) m_percentText.SetWindowText(u"");
  if (m_levelText.m_hWnd) m_levelText.SetWindowText(u"");
  m_outputActive = false;
  m_displayedValue = acq::kNoData;
}

void CPercentageInstrument::ToggleDisplayOption() { ToggleAutoScaling(m_autoScaling); }

bool CPercentageInstrument::IsInhibited() { return m_inhibit.Active(); }

bool CPercentageInstrument::GetDataInput(int index, InputDescriptor& input) {
  return DescribeValueAndInhibitInputs(*this, index, input);
}

void CPercentageInstrument::ProcessBlock(const float* samples, const ConsumerBlockInfo& info, int count) {
  if (count <= 0) return;
  // Data that starts after the block's time has nothing from before to hold.
  if (BlockPrecedesData(info)) m_displayedValue = acq::kNoData;
  std::vector<float>& values = TakeBlockValues(samples, count, {m_arrayItemMode, m_itemStride, m_arrayItem},
                                              m_displayedValue, m_validSampleReceived, m_blockValues);
  if (!m_validSampleReceived || values.empty()) return;
  const int m = static_cast<int>(values.size());
  if (m_dampingPeriod[0] > 0) SmoothBlock(values.data(), info.effectiveRate, m, 1);
  FindThresholdCrossings(values.data(), m, info);
  // Crossings are looked for even while paused; only the window, the display and the output block
  // stand still.
  if (!m_paused) {
    // The block goes into the window before ShowValue, whose percentage and level search read it.
    // Only the block's last value reaches the bar.
    AppendToWindow(values.data(), m, info);
    ShowValue(values.back());
    if (m_thresholdEnabled) ForwardOutputBlock(values.data(), info, m);
  }
  m_restart = false;
}

// Strict on both sides: a value equal to the threshold is off whichever side is the output side.
bool CPercentageInstrument::IsOutputOn(float value) const {
  return m_outputAbove ? value > m_threshold1 : value < m_threshold1;
}

namespace {

// The float that a float sample passes exactly when it passes the double
// level: above it, the largest float not over the level; below it, the
// smallest float not under it. Comparing floats with a float lets the
// count of a full window (a minute at 2048 samples/s, taken for each level
// of the level table every block) run several samples to an instruction.
float FloatBoundOf(double level, bool above) {
  if (std::isnan(level)) return std::numeric_limits<float>::quiet_NaN();
  float bound = static_cast<float>(level);
  // 0.1 as a float is slightly above the double 0.1, so the bound steps down one float; the sample
  // 0.1f then counts, just as it would against the double.
  if (above && static_cast<double>(bound) > level) bound = std::nextafter(bound, -std::numeric_limits<float>::infinity());
  // 0.7 as a float is slightly below the double 0.7 and steps up, so the sample 0.7f counts as
  // below.
  if (!above && static_cast<double>(bound) < level) bound = std::nextafter(bound, std::numeric_limits<float>::infinity());
  return bound;
}

}  // namespace

// A count does not depend on where the ring starts. Call it only with a full window, as the
// callers here do: an empty one divides 0 by 0, and a part-filled one counts its zero filling as
// samples. With 30 s at 2048 samples/s, 15360 of 61440 samples give 25 %.
float CPercentageInstrument::PercentOnOutputSide(double level) const {
  const float* samples = m_window.data();
  const size_t n = m_window.size();
  const float bound = FloatBoundOf(level, m_outputAbove);
  uint32_t count = 0;
  if (m_outputAbove) {
    for (size_t i = 0; i < n; ++i) count += samples[i] > bound;
  } else {
    for (size_t i = 0; i < n; ++i) count += samples[i] < bound;
  }
  return static_cast<float>(count) / static_cast<float>(n) * 100.0f;
}

void CPercentageInstrument::AppendToWindow(const float* values, int count, const ConsumerBlockInfo& info) {
  if (m_window.empty() && count > 0) {
    // Only whole seconds count: 30.5 gives 30 s, and a length under 1 s gives no window at all.
    // The size then holds until ResetDisplay, even if the rate changes.
    const auto capacity = static_cast<long long>(std::trunc(m_slidingWindow)) * info.effectiveRate;
    if (capacity <= 0) return;
    m_window.assign(static_cast<size_t>(capacity), 0.0f);
  }
  if (count <= 0) return;
  const bool wasFull = m_windowFull;
  const int capacity = static_cast<int>(m_window.size());
  for (int i = 0; i < count; ++i) {
    // Invalid samples take no place, so after gaps the window reaches further back in time than
    // its nominal length.
    if (!acq::IsValid(values[i])) continue;
    m_window[static_cast<size_t>(m_writePosition)] = values[i];
    if (++m_writePosition == capacity) {
      m_writePosition = 0;
      m_windowFull = true;
    }
  }
  if (m_calculationType == 1 && m_thresholdMovement == 1) {
    const int rate = static_cast<int>(info.effectiveRate);
    // wasFull singles out the block that fills the window for the first time. The threshold then
    // goes to the level gathered so far, the mean kept below.
    if (!wasFull && m_windowFull) {
      m_threshold1 = JumpLevel();
    } else if (!m_windowFull && rate > 0 && m_writePosition - 1 >= rate) {
      // Until the window is full the level follows the last second's mean.
      double sum = 0.0;
      // No wrap has happened yet, so the last second lies in one piece: at rate 256 and write
      // position 257 the sum takes places 1 to 256.
      for (int i = m_writePosition - rate; i < m_writePosition; ++i) sum += m_window[static_cast<size_t>(i)];
      m_computedLevel = static_cast<float>(sum / rate);
      m_levelComputed = true;
    }
  }
  // Invalid samples count as time too, and the clock also runs while the window fills. With a 30 s
  // window and a 10 s period the first timed move is therefore due as soon as the window is full.
  m_secondsSinceMove += count * info.period;
}

void CPercentageInstrument::ComputeThresholdLevel() {
  if (!m_windowFull) return;
  const int n = m_numberOfLevels;
  const double d = m_deltaThreshold;
  const double t = m_threshold1;
  const double p = m_targetValue;
  // LoadRow limits n to 5, which keeps 2n + 1 within the 11 places of the table. With n = 2, a
  // step of 5 and a threshold of 50 the levels are 40, 45, 50, 55 and 60.
  for (int i = 0; i <= 2 * n; ++i) {
    float level = static_cast<float>((i - n) * d + t);
    if (!m_twoPolarity && level < 0) level = 0.0f;
    m_levelTable[static_cast<size_t>(i)] = PercentOnOutputSide(level);
  }
  const float first = m_levelTable[0];
  // The share moves in one direction as the level rises, so equal ends mean the whole table is
  // equal and has no nearest entry. The result is then the end that leads toward the target: with
  // output above, levels 40 to 60, 0 % throughout and a target of 30 %, that is 40.
  if (first == m_levelTable[static_cast<size_t>(2 * n)]) {
    if (first == p)
      m_computedLevel = static_cast<float>(t);
    else if ((m_outputAbove && p > first) || (!m_outputAbove && p < first))
      m_computedLevel = static_cast<float>(t - n * d);
    else
      m_computedLevel = static_cast<float>(t + n * d);
  } else {
    // With output above, shares of 80, 60, 40, 20 and 10 and a target of 50 tie at entries 1 and
    // 2, and 2 wins. Output below keeps the first of a tie.
    int best = 0;
    double bestDistance = std::numeric_limits<double>::max();
    for (int k = 0; k <= 2 * n; ++k) {
      const double distance = std::fabs(m_levelTable[static_cast<size_t>(k)] - p);
      // On equal distances output above takes the higher level.
      if (distance < bestDistance || (m_outputAbove && distance == bestDistance)) {
        best = k;
        bestDistance = distance;
      }
    }
    m_computedLevel = static_cast<float>((best - n) * d + t);
  }
  m_levelComputed = true;
  ShowLevelText();
}

void CPercentageInstrument::ShowLevelText() {
  if (ReviewMode() || m_calculationType != 1 || !m_levelText.m_hWnd) return;
  CString text;
  text.Format(m_align == 0 ? u"%.2f" : u"%.2f  ", static_cast<double>(m_computedLevel));
  m_levelText.SetWindowText(text);
}

void CPercentageInstrument::ShowValue(float value) {
  if (!acq::IsValid(value)) return;
  m_lastShown = value;
  if (m_autoScaling) AutoScale();
  SetBarValue(value);
  if (ReviewMode()) return;
  m_outputActive = IsOutputOn(value);
  // This and the line come before the move further down, so a threshold moved with this value is
  // reported and drawn with the next one.
  DetectThresholdChange();
  DrawThresholdLine();
  // 0 never changes the colour, 2 follows the output, and other values follow the inhibit input.
  const bool state = m_colorChange == 0 ? false : m_colorChange == 2 ? m_outputActive : IsInhibited();
  if (state != m_colorState) {
    m_colorState = state;
    UpdateBarColor();
  }
  if (m_calculationType == 1) ComputeThresholdLevel();
  // The clock restarts at 0 instead of keeping the excess: with 3 s blocks and a 10 s period the
  // moves come every 12 s.
  if (m_calculationType == 1 && m_thresholdMovement == 1 && m_windowFull && m_secondsSinceMove >= m_movePeriod) {
    m_threshold1 = m_computedLevel;
    m_secondsSinceMove = 0.0;
  }
  if (m_windowFull && m_percentText.m_hWnd)
    m_percentText.SetWindowText(FormatPercent(PercentOnOutputSide(m_threshold1)));
  const auto& sides = m_feedback.sides;
  if (TheProgramFeedback().soundOn && (sides[0].kind != kNoFeedback || sides[1].kind != kNoFeedback))
    UpdateFeedback(value);
}

void CPercentageInstrument::DetectThresholdChange() {
  // The flag, which IsOutputActive returns, lasts for one shown value: the next one finds both
  // thresholds equal again.
  m_thresholdMoved = m_threshold1 != m_lastThreshold;
  if (m_thresholdMoved) m_lastThreshold = m_threshold1;
}

void CPercentageInstrument::DrawThresholdLine() {
  if (charts::Chart2D* chart = Chart())
    bar_chart::DrawThresholds(*chart, true, false, charts::SymbolShape::Dot, m_minimum, m_maximum, m_threshold1,
                              m_threshold1);
}

void CPercentageInstrument::SetThresholdPoints() {
  if (charts::Chart2D* chart = Chart()) bar_chart::PlaceThresholds(*chart, false, m_threshold1, m_threshold1);
}

void CPercentageInstrument::SetBarValue(double value) {
  if (charts::Chart2D* chart = Chart()) bar_chart::SetValue(*chart, value);
}

void CPercentageInstrument::UpdateBarColor() {
  const COLORREF color = m_colorState ? m_colorAbove : m_color;
  if (charts::Chart2D* chart = Chart()) bar_chart::SetColour(*chart, color);
  for (CTextControl* text : {&m_percentText, &m_levelText})
    if (text->m_hWnd) text->SetTextColor(color);
}

// Refreshes the step count and the flags that the rescaling commands and the menu read, then the
// chart. Three ranges and their origins: -50 to 50 is automatic, -80 to -20 is maximum, -50 to 0
// is minimum.
void CPercentageInstrument::ApplyScaleRange() {
  const ScaleSteps counted = CountScaleSteps(m_minimum, m_maximum, m_twoPolarity);
  m_steps = counted.steps;
  m_mayDouble = counted.mayDouble;
  m_mayHalve = counted.mayHalve;
  // The bar stands on the scale's minimum, also on a range that ends at 0
  // from below; only a range across 0 grows it from 0, and one wholly below
  // 0 hangs it from its maximum.
  const auto origin = m_minimum < 0 && 0 < m_maximum    ? charts::OriginPlacement::Automatic
                      : m_minimum < 0 && m_maximum < 0 ? charts::OriginPlacement::Maximum
                                                       : charts::OriginPlacement::Minimum;
  if (charts::Chart2D* chart = Chart()) bar_chart::SetScale(*chart, m_minimum, m_maximum, origin);
}

void CPercentageInstrument::AutoScale() {
  if (!acq::IsValid(m_displayedValue)) return;
  // A value exactly on a limit rescales too: 100 on a range of 0 to 100 does, 99.9 does not.
  if (m_displayedValue > m_minimum && m_displayedValue < m_maximum) return;
  ComputeBandAroundValue(m_steps, m_minimum, m_maximum, m_twoPolarity);
  m_rangeChanged = true;
  ApplyScaleRange();
  if (TheReviewState().currentInstrument == this) SyncScaleInfo();
}

ScaleInfo CPercentageInstrument::GetScaleInfo(ScaleInfo& info) {
  info.inputs = 1;
  info.minimum[0] = static_cast<float>(m_minimum);
  info.maximum[0] = static_cast<float>(m_maximum);
  info.instrumentWords[0] = m_twoPolarity;
  info.scaleLocked = m_autoScaling;
  info.thresholds[0][0] = static_cast<float>(m_threshold1);
  // Only a threshold set by hand is offered for editing.
  info.thresholdPresent[0][0] = m_calculationType == 0;
  return info;
}

// Takes the range in either type but a threshold only in manual, so an edit cannot displace the
// one the calculation keeps. It also clears m_rangeChanged, which Rescale and AutoScale set.
bool CPercentageInstrument::SetScaleInfo(ScaleInfo info) {
  m_minimum = info.minimum[0];
  m_maximum = info.maximum[0];
  m_rangeChanged = false;
  ApplyScaleRange();
  if (m_calculationType == 0) {
    m_threshold1 = info.thresholds[0][0];
    SetThresholdPoints();
  }
  MarkModified();
  return true;
}

void CPercentageInstrument::GetThresholdBlock(ThresholdInfo& info) {
  info.threshold1 = m_threshold1;
  info.threshold2 = m_threshold2;
  info.scaleMinimum = m_minimum;
  info.scaleMaximum = m_maximum;
  // Copies the float's bits, not its number: 1.0 arrives as 0x3F800000. The size of the word sets
  // how many bytes are read, so it must not exceed that of a float.
  std::memcpy(&info.valueWord, &m_lastShown, sizeof info.valueWord);
  info.state[0] = m_invert;
  info.state[1] = m_colorState;
}

void CPercentageInstrument::RefreshValue() {
  const double time = TheReviewState().reviewTime;
  const std::optional<float> shown = ReviewTimeValue(*m_screen, m_channel, m_arrayItemMode, m_arrayItem, time);
  if (!shown) return;
  const float value = *shown;
  // Set before ShowValue, whose autoscaling tests m_displayedValue and not its argument.
  m_displayedValue = value;
  ShowValue(value);
  if (m_autoScaling) AutoScale();
}

// Writes only range, autoscaling and threshold. A threshold set by hand is kept from any session,
// a calculated one only from a live session.
bool CPercentageInstrument::SaveToDatabase() {
  CRecPercentage row(&m_screen->ScreenDatabase());
  if (OpenOwnRowForWriting(row, *this) != kLoaded) return false;
  row.YMax = m_maximum;
  row.YMin = m_minimum;
  row.AutoScaling = m_autoScaling;
  // A threshold the calculation moved during a replay or review is not kept.
  if (CurrentSessionMode() == kSessionLive || m_calculationType == 0) row.ThresholdValue = m_threshold1;
  return row.Update();
}

void CPercentageInstrument::SaveFeedbackFlags() {
  CRecPercentage row(&m_screen->ScreenDatabase());
  if (OpenOwnRowForWriting(row, *this) != kLoaded) return;
  // Clearing here keeps a mute without audio feedback out of both the member and the row.
  if (!m_audioFeedback) m_muted = 0;
  row.AudioFeedback = m_audioFeedback;
  row.OutputAbove = m_outputAbove;
  row.MuteSound = m_muted;
  row.Update();
}

void CPercentageInstrument::SaveCalculationType() {
  CRecPercentage row(&m_screen->ScreenDatabase());
  if (OpenOwnRowForWriting(row, *this) != kLoaded) return;
  row.CalculationType = m_calculationType;
  row.Update();
}
