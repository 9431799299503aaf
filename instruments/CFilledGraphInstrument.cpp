// The filled graph's window, rows, scale, look and threshold drag.
#include "instruments/CFilledGraphInstrument.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "acquisition/AcquisitionConstants.h"
#include "charts/ChartWindow.h"
#include "datafiles/ChannelLabels.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "db/ScreenRecords.h"
#include "instruments/CScreen.h"
#include "instruments/Hundredths.h"
#include "instruments/InstrumentNumbers.h"
#include "instruments/InstrumentRows.h"
#include "instruments/ReviewState.h"
#include "instruments/TemplateCurve.h"
#include "win32/DialogTemplate.h"

namespace {

// Label strip over the chart, in dialog units.
void RegisterFilledGraphTemplate() {
  // The chart's window class has to exist before a dialog that names it can be created.
  charts::RegisterChartClasses();
  win32::DialogTemplate dialog;
  dialog.style = WS_CHILD | DS_SETFONT;
  dialog.cx = 162;
  // The height is the 8 units of the label strip plus the 70 of the chart below it.
  dialog.cy = 78;
  dialog.items.push_back({CFilledGraphInstrument::kLabelId, u"Edit", u"", ES_CENTER | ES_READONLY, 0, 0, 0, 162, 8});
  dialog.items.push_back({CFilledGraphInstrument::kChartId, charts::kChart2DClass, u"", WS_VISIBLE, 0, 0, 8, 162, 70});
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CFilledGraphInstrument::kTemplateId), std::move(dialog));
}

constexpr double kPi = 3.14159265358979323846;

// Rounds up to the next multiple of 0.0001.
double RoundUpToFilledStep(double value) {
  // Truncation already moves a negative value up, so only positive remainders need the extra step.
  // 1.23456 becomes 12345, which lies below the value, and so ends as 1.2346; -0.00015 gives
  // -0.0001 directly.
  double m = std::trunc(value * 10000.0);
  if (value > m * 0.0001) m += 1.0;
  return m * 0.0001;
}

// Cuts to one decimal toward zero in double precision, so no bound of the
// scale overflows an integer on the way.
double TruncToTenth(double value) { return std::trunc(value * 10.0) / 10.0; }

}  // namespace

CFilledGraphInstrument::CFilledGraphInstrument(CScreen* host)
    : CInstrument(kTemplateId, host), m_label(false, IsDesignMode()) {
  // LoadFromDatabase creates the window from this template, so it is registered as soon as the
  // object exists.
  RegisterFilledGraphTemplate();
  m_sizeClass = 1;
  m_backgroundColor = RGB(255, 255, 255);
  m_threshold1 = 0.0;
  // Both start equal, so that CheckThresholdMoved does not report a move nobody made.
  m_keptThreshold = m_threshold1;
  m_displayedValue = acq::kNoData;
}

// One flag for all filled graphs, since there is only one mouse pointer; CheckThresholdHover
// rewrites it on a move over a chart with a draggable line.
bool& CFilledGraphInstrument::ThresholdHover() {
  static bool hover = false;
  return hover;
}

// Sets up the two chart groups that the rest of the class addresses by number: group 1 holds the
// value and cut areas on the Y axis, group 2 the threshold and template lines on Y2. It relies on
// m_showName, which the load reads before it creates the window.
BOOL CFilledGraphInstrument::OnInitDialog() {
  CInstrument::OnInitDialog();
  m_chart.SubclassDlgItem(kChartId, this);
  m_label.SubclassDlgItem(kLabelId, this);
  if (charts::Chart2D* chart = Chart()) {
    chart->EditGroup(1).type = charts::ChartType::Area;
    chart->EditGroup(1).axis = charts::AxisId::Y;
    chart->EditGroup(2).type = charts::ChartType::Plot;
    chart->EditGroup(2).axis = charts::AxisId::Y2;
    charts::ChartData& values = chart->Data(1);
    // Each series has its own x values, so the value and cut areas can hold different numbers of
    // points.
    values.SetLayout(charts::DataLayout::XPerSeries);
    values.SetSeriesCount(2);
    values.SetPoints(kValueArea, 1);
    values.SetPoints(kCutArea, 0);
    charts::ChartData& lines = chart->Data(2);
    lines.SetLayout(charts::DataLayout::XPerSeries);
    lines.SetSeriesCount(3);
    // The threshold is a straight line and needs just its two ends; the template series stay empty
    // until a curve is drawn.
    lines.SetPoints(kThresholdLine, 2);
    lines.SetPoints(kTemplateLine, 0);
    lines.SetPoints(kTemplateUpper, 0);
    // SetAxesRange gives Y2 the same range as Y, so showing it would only repeat the scale.
    chart->EditAxis(charts::AxisId::Y2).shown = false;
    m_currentTime = m_screen->m_reviewWindowStart;
    // A review marks its time with a red vertical line, which RefreshValue moves. Outside a review
    // the chart takes the running time range and the keyboard instead.
    if (InReviewSession()) {
      charts::ChartMarker& marker = chart->EditMarker();
      marker.method = charts::MarkerMethod::ValueX;
      marker.shown = true;
      marker.color = RGB(255, 0, 0);
      marker.width = 3;
      marker.pattern = charts::LinePattern::Solid;
    } else {
      ApplyXAxisRange();
      chart->SetWantsKeys(true);
    }
    chart->SetListener(this);
  }
  m_label.SetTransparent(false);
  if (!IsDesignMode() && !m_showName) m_label.ShowWindow(SW_HIDE);
  // Opens the way for LayoutChart on WM_SIZE, now that both child controls are attached.
  m_initialised = true;
  return TRUE;
}

LRESULT CFilledGraphInstrument::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
      // The name caption on the graph's background, in its contrast.
      if (const auto brush = CTextControl::AnswerCtlColor({&m_label}, wParam, lParam)) return *brush;
      break;
    case WM_SIZE: {
      // The base class handles the new size first; the label and chart are then fitted to the
      // client area.
      const LRESULT result = CInstrument::WindowProc(message, wParam, lParam);
      if (m_initialised) LayoutChart();
      return result;
    }
    case WM_CONTEXTMENU:
      // The casts to short keep the sign: screens left of or above the main one have negative
      // coordinates, and the keyboard sends -1 for both.
      OnContextMenu(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
      return 0;
    case WM_COMMAND:
      if (OnGraphCommand(LOWORD(wParam))) return 0;
      break;
    default:
      break;
  }
  return CInstrument::WindowProc(message, wParam, lParam);
}

// ---- Rows ----

int CFilledGraphInstrument::LoadFromDatabase(int controlId) {
  // Works in stages: the channel columns are read and checked, check mode stops there, and only
  // then is the window created and the look read and applied. Any result other than kLoaded means
  // the graph cannot be used, and each stage relies on the members set by the one before.
  m_controlId = controlId;
  CRecFilledGraph row(&m_screen->ScreenDatabase());
  const int found = OpenInstrumentRow(row, controlId);
  if (found != kLoaded) return found;
  m_channel = row.ChannelNumber;
  m_channelDescription = row.ChannelDescription;
  m_algorithm = row.AlgorithmID;
  m_arrayItem = row.ArrayItem;
  // Has to be known before Create, because OnInitDialog hides the label according to it.
  m_showName = row.ShowInFL != 0;
  // Needs both an algorithm and an item of 0 or higher. WriteRow stores 0 and -1 for a graph
  // without a selectable item, which fails this test again.
  m_arrayItemSelectable = m_algorithm > 0 && m_arrayItem > -1;
  if (m_arrayItemSelectable) {
    // A selector passes on another channel's data, so the algorithm of its input tells how many
    // items a sample has.
    m_arrayAlgorithm = m_algorithm == kSelectorAlgorithm ? m_screen->GetVirtChannelInputAlgorithm(m_channel) : m_algorithm;
    m_itemsPerSample = GetArrayItemCount(m_arrayAlgorithm);
  }
  m_inhibitByChannel = row.InhibitByChannel != 0;
  m_inhibitId = row.InhibitByControlID;
  m_inhibitDescription = row.InhibitBy;
  const int kind = m_arrayItemSelectable ? kArrayChannelKind : 0;
  if (m_screen->CheckInstrumentChannel(m_channel, kind, m_channelDescription) == CScreen::kChannelMissing) {
    // Without its own channel the graph cannot load. A missing inhibit channel, below, only clears
    // its id and the load goes on.
    m_channel = 0;
    return kLoadMissingRow;
  }
  if (m_inhibitByChannel &&
      m_screen->CheckInstrumentChannel(m_inhibitId, kInhibitChannelKind, m_inhibitDescription) ==
          CScreen::kChannelMissing)
    m_inhibitId = 0;
  // A mere check of the channels ends here, before any window exists.
  if (m_screen->m_checkMode) return kLoaded;
  // Creating the dialog runs OnInitDialog, so the chart and label are attached before the settings
  // below are applied to them.
  if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;

  m_backgroundColor = static_cast<COLORREF>(row.BackgroundColor);
  m_lineColor = static_cast<COLORREF>(row.Color);
  m_scaleMin = row.YMin;
  m_constantRange = row.ConstantRange != 0;
  m_range = row.Range;
  m_rangeIncrement = row.RangeIncrement;
  m_rangeStep = m_range * m_rangeIncrement / 100.0;
  // With a constant range the stored maximum is ignored: a minimum of 10 and a range of 50 give
  // 60.
  m_scaleMax = m_constantRange ? m_scaleMin + m_range : static_cast<double>(row.YMax);
  m_grid = row.Grid != 0;
  m_audioFeedback = row.AudioFeedback;
  m_muted = row.MuteSound;
  m_thresholdOn = row.Threshold != 0;
  m_thresholdType = m_thresholdOn ? kFixed : kNoThreshold;
  m_threshold1 = row.ThresholdValue;
  // Kept equal to the loaded value, so the load does not count as a moved threshold.
  m_keptThreshold = m_threshold1;
  m_conditionColor = static_cast<COLORREF>(row.ConditionColor);
  m_outputAbove = row.OutputAbove != 0;
  m_name = row.Name;
  m_gridColor = static_cast<COLORREF>(row.GridColor);
  m_autoScaling = row.AutoScaling != 0;
  m_largeFont = row.LargeFont != 0;
  m_template = row.Template != 0;
  m_templateName = row.TemplateName;
  m_templateColor = static_cast<COLORREF>(row.TemplateColor);
  m_templateWidth = row.TemplateWidth;
  m_cycleTemplate = row.CycleTemplate != 0;
  m_showAsTwoLines = row.ShowAsTwoLines != 0;
  m_relativity = row.Relativity != 0;
  m_amplitudeRelative = row.AmplitudeRelative != 0;
  ApplyFontSize();
  // One column holds both the switch and the period: anything above 0 turns damping on, and 0 or
  // less turns it off.
  const double period = row.TimePeriod;
  SetDampingPeriod(1, period > 0 ? period : 0.0);
  SetDampingEnabled(1, period > 0);
  // Closed before the steps below, since SaveOutputSettings opens the same row through a recordset
  // of its own.
  row.Close();
  if (charts::Chart2D* chart = Chart()) {
    charts::ChartData& lines = chart->Data(2);
    lines.SetState(kTemplateLine, m_template ? charts::SeriesState::Shown : charts::SeriesState::Hidden);
    lines.SetState(kTemplateUpper,
                   m_template && m_showAsTwoLines ? charts::SeriesState::Shown : charts::SeriesState::Hidden);
  }
  ClearTemplate();
  // A review lays a cycling curve over the whole session at once. In the other cases a single copy
  // is drawn here.
  if (m_template) DrawTemplate(InReviewSession() && m_cycleTemplate ? 3 : 1);
  // A mute without sound feedback has no meaning; the save clears it in the member and in the row.
  if (!m_audioFeedback && m_muted) SaveOutputSettings();

  if (charts::Chart2D* chart = Chart()) {
    charts::ChartAxis& x = chart->EditAxis(charts::AxisId::X);
    x.annotation = charts::Annotation::TimeLabels;
    x.timeBase = 0.0;
  }
  ApplyBackground();
  SetAxesRange();
  // The extremes start at the stored scale and the last value at its bottom, so automatic scaling
  // has defined numbers before the first sample arrives.
  m_observedMin = m_scaleMin;
  m_observedMax = m_scaleMax;
  m_lastValue = static_cast<float>(m_scaleMin);
  if (charts::Chart2D* chart = Chart(); chart && !IsDesignMode()) chart->Data(1).SetPoints(kValueArea, 1);
  ApplyFillColors();
  ApplyGrid();
  DrawThresholdLine();
  if (IsDesignMode() || m_showName) ShowNameLabel();
  m_autoscaledOnce = false;
  // Batching holds the chart's updates together until the time range and, in the designer, the
  // preview are in place.
  if (charts::Chart2D* chart = Chart()) chart->SetBatched(true);
  OnTimeWindowChanged();
  if (IsDesignMode()) DrawPreview();
  if (charts::Chart2D* chart = Chart()) chart->SetBatched(false);
  if (HasThreshold()) {
    // The test receives a plain instrument pointer; the cast holds because the graph installs the
    // function for itself only. It captures nothing, so it can be stored as an ordinary function.
    m_crossingTest = [](CInstrument* self, float value) {
      return static_cast<CFilledGraphInstrument*>(self)->IsOutputCondition(value);
    };
    // Points at the member and is no copy, so a threshold that is dragged or edited later is seen
    // without setting this again.
    m_threshold1Source = &m_threshold1;
  }
  return kLoaded;
}

// Stores only what changes while the graph is in use: scale, threshold and automatic scaling. The
// menu commands write their own columns, and WriteRow covers the whole row. False means the row
// could not be opened.
bool CFilledGraphInstrument::SaveToDatabase() {
  CRecFilledGraph row(&m_screen->ScreenDatabase());
  if (OpenOwnRowForWriting(row, *this) != kLoaded) return false;
  row.Edit();
  row.YMin = m_scaleMin;
  row.YMax = m_scaleMax;
  row.ThresholdValue = m_threshold1;
  row.AutoScaling = m_autoScaling;
  row.Update();
  return true;
}

// The counterpart of LoadFromDatabase: a column added to one has to be added to the other, or the
// setting is lost on the next load. It only fills the fields, so the caller opens the row and
// brackets the call with Edit and Update.
void CFilledGraphInstrument::WriteRow(CRecFilledGraph& row) const {
  row.BackgroundColor = static_cast<int>(m_backgroundColor);
  row.ChannelNumber = static_cast<short>(m_channel);
  row.ChannelDescription = m_channelDescription;
  row.Color = static_cast<int>(m_lineColor);
  row.Threshold = m_thresholdOn;
  row.ThresholdValue = m_threshold1;
  row.ConditionColor = static_cast<int>(m_conditionColor);
  row.YMax = m_scaleMax;
  row.YMin = m_scaleMin;
  row.InhibitBy = m_inhibitDescription;
  row.InhibitByControlID = static_cast<short>(m_inhibitId);
  row.InhibitByChannel = m_inhibitByChannel;
  row.OutputAbove = m_outputAbove;
  row.Grid = m_grid;
  row.GridColor = static_cast<int>(m_gridColor);
  row.AudioFeedback = m_audioFeedback;
  // A mute is stored only together with sound feedback, the same rule that SaveOutputSettings
  // keeps.
  row.MuteSound = m_audioFeedback && m_muted;
  row.Name = m_name;
  row.AutoScaling = m_autoScaling;
  row.Template = m_template;
  row.TemplateName = m_templateName;
  row.TemplateWidth = m_templateWidth;
  row.TemplateColor = static_cast<int>(m_templateColor);
  row.CycleTemplate = m_cycleTemplate;
  row.Relativity = m_relativity;
  row.ShowAsTwoLines = m_showAsTwoLines;
  row.AmplitudeRelative = m_amplitudeRelative;
  row.TimePeriod = m_dampingOn[0] && m_dampingPeriod[0] > 0 ? static_cast<float>(m_dampingPeriod[0]) : 0.0f;
  // Without a selectable item the pair is stored as 0 and -1, whatever the members hold, so the
  // next load finds none either.
  row.AlgorithmID = static_cast<BYTE>(m_arrayItemSelectable ? m_algorithm : 0);
  row.ArrayItem = static_cast<short>(m_arrayItemSelectable ? m_arrayItem : -1);
  row.ShowInFL = m_showName;
  row.ConstantRange = m_constantRange;
  row.Range = m_range;
  row.RangeIncrement = m_rangeIncrement;
  row.LargeFont = m_largeFont;
}

void CFilledGraphInstrument::SaveOutputSettings() {
  CRecFilledGraph row(&m_screen->ScreenDatabase());
  if (OpenOwnRowForWriting(row, *this) != kLoaded) return;
  // Done before the columns are written, so the member and the row agree. If the row cannot be
  // opened, the member keeps its value.
  if (!m_audioFeedback) m_muted = 0;
  row.Edit();
  row.AudioFeedback = m_audioFeedback;
  row.OutputAbove = m_outputAbove;
  row.MuteSound = m_muted != 0;
  row.Update();
}

// ---- Decisions ----

bool CFilledGraphInstrument::IsOutputCondition(float value) const {
  // Both comparisons are strict, so a value equal to the threshold meets neither side: with a
  // threshold of 5, a reading of 5 gives false above and below.
  return m_outputAbove ? value > m_threshold1 : m_threshold1 > value;
}

// Reports a change once: the new threshold becomes the kept one, so the next call gives false
// unless it has moved again.
void CFilledGraphInstrument::CheckThresholdMoved() {
  m_thresholdMoved = m_threshold1 != m_keptThreshold;
  if (m_thresholdMoved) m_keptThreshold = m_threshold1;
}

void CFilledGraphInstrument::ResolveInhibitInstrument() {
  // A channel as inhibitor needs no instrument, and one that has been found is not looked up
  // again.
  if (m_inhibitByChannel || m_inhibitor) return;
  if (m_inhibitId > 0) m_inhibitor = m_screen->FindInstrument(-1, m_inhibitId, true);
}

// The state comes from the inhibit channel or from the output of the other instrument. A graph
// without an inhibitor, or with one that was not found, counts as not inhibited.
bool CFilledGraphInstrument::IsInhibited() {
  if (m_inhibitByChannel) return m_inhibitState;
  return m_inhibitor && m_inhibitor->m_outputActive;
}

int CFilledGraphInstrument::GetFeedbackColor() {
  return static_cast<int>(IsOutputCondition(m_displayedValue) ? m_conditionColor : m_lineColor);
}

// The base class fills the block first. Outside a review the graph adds its threshold, scale and
// colour state; in a review it adds only the recorded value.
void CFilledGraphInstrument::GetThresholdBlock(ThresholdInfo& info) {
  CInstrument::GetThresholdBlock(info);
  if (!InReviewSession()) {
    info.threshold1 = m_threshold1;
    info.scaleMinimum = m_scaleMin;
    info.scaleMaximum = m_scaleMax;
    info.state[1] = IsOutputCondition(m_displayedValue) ? 1 : 0;  // the colour state; state[0] is the invert flag
    return;
  }
  // In review the value is the recording's at the review time.
  const double time = TheReviewState().reviewTime;
  float value = 0.0f;
  if (m_arrayItemSelectable) {
    // At the very start of the window no block is read, and the block stays as the base class
    // filled it.
    if (m_screen->m_reviewWindowStart == time) return;
    const double period = m_screen->GetSamplePeriod();
    int count = 0;
    BlockHeader header;
    // The time is moved back to the start of its sample period: 10.7 with a period of 0.5 asks for
    // the block at 10.5. If no block comes, the value stays 0.
    float first = 0.0f;
    if (period > 0 && m_screen->GetChannelBlock(m_channel, std::floor(time / period) * period, period, count, header,
                                                m_arrayItem, first))
      value = first;
  } else {
    value = static_cast<float>(m_screen->GetChannelValue(m_channel, time));
  }
  // The bits of the float are copied as they are, not converted to a number, so a reader has to
  // take the word back as a float.
  std::memcpy(&info.valueWord, &value, sizeof info.valueWord);
}

void CFilledGraphInstrument::StartDisplay() {
  // The inhibiting instrument is looked up at the start and not during the load, which only stores
  // its id.
  ResolveInhibitInstrument();
  m_running = true;
}

void CFilledGraphInstrument::ToggleDisplayOption() {
  m_autoScaling = !m_autoScaling;
  // Switching on begins from the last value, so extremes seen earlier do not stretch the new
  // scale.
  if (m_autoScaling) m_observedMin = m_observedMax = m_lastValue;
  if (TheReviewState().currentInstrument == this) SyncScaleInfo();
  MarkModified();
}

void CFilledGraphInstrument::RefreshValue() {
  if (charts::Chart2D* chart = Chart()) chart->EditMarker().position = TheReviewState().reviewTime;
}

ScaleInfo CFilledGraphInstrument::GetScaleInfo(ScaleInfo& info) {
  info.inputs = 1;
  info.minimum[0] = static_cast<float>(m_scaleMin);
  info.maximum[0] = static_cast<float>(m_scaleMax);
  // With a constant range the maximum follows from the minimum, so only the minimum is open to
  // editing.
  info.maximumEditable[0] = !m_constantRange;
  info.thresholdPresent[0][0] = m_thresholdOn;
  info.instrumentWords[0] = 0;
  info.scaleLocked = m_autoScaling;
  if (m_thresholdOn) info.thresholds[0][0] = static_cast<float>(m_threshold1);
  return info;
}

bool CFilledGraphInstrument::SetScaleInfo(ScaleInfo info) {
  const double minimum = info.minimum[0];
  // A constant range overrules the maximum that was passed: a minimum of 20 with a range of 50
  // gives 70, whatever the caller sent.
  const double maximum = m_constantRange ? minimum + m_range : static_cast<double>(info.maximum[0]);
  if (minimum != m_scaleMin || maximum != m_scaleMax) {
    m_scaleMin = minimum;
    m_scaleMax = maximum;
    ApplyScale(true);
    // The maximum may now differ from the one that came in, so the scale in force is published
    // again.
    if (m_constantRange && TheReviewState().currentInstrument == this) PublishScaleInfo();
  }
  if (m_thresholdOn) {
    m_threshold1 = info.thresholds[0][0];
    PlaceThresholdLine();
  }
  MarkModified();
  return true;
}

// ---- Scale ----

CFilledGraphInstrument::Candidate CFilledGraphInstrument::CandidateScale() {
  // Proposes a scale without applying it; AutoScaleBlock and AutoScaleNow decide whether to take
  // it. A constant range is shifted to hold the last value, otherwise the observed extremes get a
  // margin. The second way also cuts the observed extremes themselves.
  Candidate candidate{true, m_scaleMin, m_scaleMax};
  if (m_constantRange) {
    const double v = m_lastValue;
    if (!acq::IsValid(m_lastValue)) return Candidate{};
    // A value inside a scale of the right span leaves the scale where it is.
    if (v > m_scaleMax || v < m_scaleMin || m_scaleMax - m_scaleMin != m_range) {
      const double step = m_rangeStep;
      // Counts the whole steps needed to bring the value back in. With a scale of 0 to 100 and a
      // step of 10, 123 gives trunc(2.3 + 1) = 3 and so 30 to 130. With 50 to 150, 37 gives -2 and
      // again 30 to 130.
      const double k = v > m_scaleMax ? std::trunc((v - m_scaleMax) / step + 1.0)
                                      : -std::trunc((m_scaleMin - v) / step + 1.0);
      double minimum = k * step + m_scaleMin;
      // Leaves room under a value that would sit on the lower edge. With a scale from 50 and a
      // step of 10, 40.5 gives a minimum of 40, less than a tenth of a step below it, so the
      // minimum becomes 39.
      if (minimum >= v - step / 10.0) minimum -= step / 10.0;
      if (minimum < 0) minimum = 0;
      candidate.minimum = minimum;
      candidate.maximum = minimum + m_range;
    }
    return candidate;
  }
  // The margin is a fifth of the observed spread, or of the value itself when there is no spread.
  // Extremes of 20 and 70 give a margin of 10 and a scale of 10 to 80; a steady 50 gives 40 to 60.
  // The lower limits keep the scale from collapsing near zero.
  const double spread = (m_observedMax == m_observedMin ? m_observedMax : m_observedMax - m_observedMin) / 5.0;
  double margin = std::max(spread, 0.1);
  m_observedMin = Trunc2(m_observedMin);
  m_observedMax = Trunc2(m_observedMax);
  margin = std::max(Trunc2(margin), 0.01);
  candidate.minimum = m_observedMin - margin;
  candidate.maximum = m_observedMax + margin;
  if (candidate.minimum > candidate.maximum) std::swap(candidate.minimum, candidate.maximum);
  // The scale does not start below zero. Readings that are all well below zero leave no positive
  // maximum either, and then 0 to 1 is used.
  if (candidate.minimum < 0) {
    candidate.minimum = 0;
    if (candidate.maximum <= 0) candidate.maximum = 1.0;
  }
  return candidate;
}

// Follows the data block by block: it updates the last value and the extremes, asks CandidateScale
// for a scale and applies it if the display mode allows. In a review every valid candidate is
// taken.
void CFilledGraphInstrument::AutoScaleBlock(const float* values, int count, const BlockHeader& header) {
  const bool review = InReviewSession();
  if (!review && header.time < 0.0625) return;
  if (review && header.period > 0)
    count = std::min(count, static_cast<int>(header.effectiveRate * TheReviewState().timeWindow));
  if (count <= 0) return;
  if (acq::IsValid(values[count - 1])) m_lastValue = values[count - 1];
  // A restart forgets the old extremes before the samples of this block are added.
  if (m_restart) m_observedMin = m_observedMax = m_lastValue;
  // The present bounds are cut in the same way as the observed extremes, so that the comparison
  // below does not react to finer digits.
  m_scaleMin = Trunc2(m_scaleMin);
  m_scaleMax = Trunc2(m_scaleMax);
  for (int i = 0; i < count; ++i) {
    if (!acq::IsValid(values[i])) continue;
    m_observedMin = std::min<double>(m_observedMin, values[i]);
    m_observedMax = std::max<double>(m_observedMax, values[i]);
    // With a constant range the scale follows a single value, so the last valid sample counts even
    // if the block ends in missing data.
    if (m_constantRange) m_lastValue = values[i];
  }
  const Candidate candidate = CandidateScale();
  if (!candidate.valid) return;
  const int mode = TheReviewState().displayMode;
  // Mode 1 takes every candidate, so the scale can also shrink. Mode 0 takes one only if it
  // reaches beyond the present scale, so the scale only grows. Outside a review any other mode
  // leaves it alone.
  const bool take = review || mode == 1 ||
                    (mode == 0 && (candidate.minimum < m_scaleMin || candidate.maximum > m_scaleMax));
  if (!take) return;
  // Outside a review the bounds wait until the curve has reached 1.0 on the x axis, the same limit
  // ApplyScale sets for moving the axes.
  if (review || LastPointX() >= 1.0) {
    m_scaleMin = candidate.minimum;
    m_scaleMax = candidate.maximum;
  }
  ApplyScale(true);
  if (TheReviewState().currentInstrument == this) SyncScaleInfo();
}

// Scales at once, whatever the display mode, and redraws only if the bounds changed.
void CFilledGraphInstrument::AutoScaleNow() {
  const Candidate candidate = CandidateScale();
  if (!candidate.valid) return;
  const bool changed = candidate.minimum != m_scaleMin || candidate.maximum != m_scaleMax;
  m_scaleMin = candidate.minimum;
  m_scaleMax = candidate.maximum;
  if (changed) ApplyScale(true);
  // The extremes fall back to the last value, so the next automatic scale depends only on what
  // follows.
  m_observedMin = m_observedMax = m_lastValue;
  if (TheReviewState().currentInstrument == this) SyncScaleInfo();
}

void CFilledGraphInstrument::ApplyScale(bool rounding) {
  // Restores the span first, so a caller that moved only the minimum gets the right maximum. The
  // rounding below then works on both bounds.
  if (m_constantRange) m_scaleMax = m_scaleMin + m_range;
  if (rounding) {
    m_scaleMin = RoundUpToFilledStep(m_scaleMin);
    m_scaleMax = RoundUpToFilledStep(m_scaleMax);
    m_mayDouble = m_mayHalve = true;
    // Spans of up to 10 units of 0.0001, that is about 0.001, may not be halved any further, and
    // spans of 20000 or more may not be doubled. The menu greys its entries by these flags.
    const auto n = static_cast<std::uint64_t>(std::fabs(m_scaleMax - m_scaleMin) * 10000.0);
    if (n <= 10)
      m_mayHalve = false;
    else if (std::fabs(m_scaleMax - m_scaleMin) >= 20000.0)
      m_mayDouble = false;
  }
  // While automatic scaling runs outside a review, the axes stay put until the curve has reached
  // 1.0; the members are already set by then.
  if (!m_autoScaling || InReviewSession() || LastPointX() >= 1.0) SetAxesRange();
  // A curve in percent of the scale follows the new scale.
  if (!m_template || !m_amplitudeRelative) return;
  // Clearing resets the count of copies, without which the new curve would be laid behind the old
  // one. For a cycling curve the false below keeps its start time, so only its height changes.
  ClearTemplate();
  if (InReviewSession())
    DrawTemplate(3);
  else
    LayTemplateOverWindow(false);
}

// ---- Template curve ----

void CFilledGraphInstrument::ClearTemplate() {
  // Empties the series and forgets the copies laid so far, but leaves m_templateStart alone, so a
  // cycling curve can be laid again from the same start.
  if (charts::Chart2D* chart = Chart()) {
    chart->Data(2).SetPoints(kTemplateLine, 0);
    if (m_showAsTwoLines) chart->Data(2).SetPoints(kTemplateUpper, 0);
  }
  m_cyclesDrawn = 0;
  m_templateEnd = m_templateLength = 0.0;
}

void CFilledGraphInstrument::LayTemplateOverWindow(bool restart) {
  // Without cycling there is one copy, drawn afresh on each call.
  if (!m_cycleTemplate) {
    DrawTemplate(1);
    return;
  }
  const double windowEnd = m_currentTime + TheReviewState().timeWindow;
  // A curve of length 0 has no cycle: its one copy is all there is.
  while (m_template && m_templateEnd <= windowEnd && m_cyclesDrawn < MaxTemplateCopies(m_templatePoints)) {
    DrawTemplate(2, restart);
    ++m_cyclesDrawn;
    if (m_templateLength <= 0.0) break;
  }
}

// Kind 1 draws one copy from a fresh start, kind 2 adds the next copy of a cycle, and kind 3 fills
// the whole review session. The curve is read anew on each call, and the scale matters only for a
// curve in percent.
void CFilledGraphInstrument::DrawTemplate(int kind, bool restart) {
  charts::Chart2D* chart = Chart();
  if (!m_template || !chart) return;
  charts::ChartData& data = chart->Data(2);
  const auto points = ReadTemplateCurve(m_templateName);
  // An unreadable curve is reported once: the template is then off, so later calls return at the
  // top. Only the members change here; the row keeps its name until it is written.
  if (!points) {
    CString text;
    text.Format(LoadLangString(1037), m_templateName.GetString());
    ShowAppMessage(m_hWnd, text, MB_OK | MB_ICONINFORMATION);
    m_template = false;
    m_templateName.Empty();
    for (int series : {int(kTemplateLine), int(kTemplateUpper)}) {
      data.SetPoints(series, 0);
      data.SetState(series, charts::SeriesState::Hidden);
    }
    return;
  }
  for (int series : {int(kTemplateLine), int(kTemplateUpper)}) {
    if (series == kTemplateUpper && !m_showAsTwoLines) break;
    charts::SeriesStyle& style = chart->EditStyle(2, series);
    style.color = style.symbolColor = m_templateColor;
    // A pair of lines has a fixed thickness of 2, because the width then sets how far apart they
    // lie.
    style.lineWidth = m_showAsTwoLines ? 2 : m_templateWidth;
    style.symbol = charts::SymbolShape::None;
  }
  // Half the width goes with each of the two lines, so a width of 5 gives 2.5. A single line
  // passes 0 for both the upper series and the offset.
  const TemplateLines lines{&data,          kTemplateLine, m_showAsTwoLines ? int(kTemplateUpper) : 0,
                            m_showAsTwoLines ? m_templateWidth / 2.0 : 0.0, m_amplitudeRelative, m_scaleMin,
                            m_scaleMax};
  // LayTemplateOverWindow limits its copies by this number of points.
  m_templatePoints = points->size();
  data.SetBatched(true);
  if (kind == 3) {
    m_templateLength = TemplateLength(*points);
    m_templateEnd = LayTemplateOverSession(lines, *points, TheReviewState().sessionLength);
  } else {
    // A relative curve starts at the current time, any other at 0. Further copies keep that start
    // unless a restart is asked for.
    if (kind == 1 || restart) m_templateStart = m_relativity ? m_currentTime : 0.0;
    // Puts the copy behind those already laid: a start of 100, two copies and a length of 4 give
    // 108, and an end of 112. For the first copy the count is 0, so the length, not yet known,
    // plays no part.
    const double shift = m_templateStart + m_cyclesDrawn * m_templateLength;
    m_templateLength = LayTemplateCopy(lines, *points, m_cyclesDrawn, shift);
    m_templateEnd = m_templateLength + m_templateStart + m_cyclesDrawn * m_templateLength;
  }
  data.SetBatched(false);
}

void CFilledGraphInstrument::SetAxesRange() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  // Both axes need the same range, or the threshold and template lines on Y2 would not match the
  // areas on Y.
  for (charts::AxisId id : {charts::AxisId::Y, charts::AxisId::Y2}) chart->SetAxisRange(id, m_scaleMin, m_scaleMax);
  // With a minimum above 0 the origin is moved to the bottom of the plot, because zero lies
  // outside the visible scale.
  chart->SetOriginPlacement(charts::AxisId::Y,
                            m_scaleMin > 0 ? charts::OriginPlacement::Minimum : charts::OriginPlacement::Automatic);
}

// ---- Look ----

void CFilledGraphInstrument::DrawThresholdLine() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  charts::ChartData& lines = chart->Data(2);
  lines.SetBatched(true);
  if (m_thresholdOn) {
    charts::SeriesStyle& style = chart->EditStyle(2, kThresholdLine);
    style.color = style.symbolColor = kThresholdColor;
    style.symbol = charts::SymbolShape::None;
  }
  if (m_thresholdOn && !InReviewSession()) {
    // The Y2 range is set before the line is placed, so the threshold is drawn against the present
    // scale.
    charts::ChartAxis& y2 = chart->EditAxis(charts::AxisId::Y2);
    y2.minimum = m_scaleMin;
    y2.maximum = m_scaleMax;
    PlaceThresholdLine();
  }
  // A review shows the line where a threshold edit places it, until a
  // press on the chart puts it away.
  lines.SetState(kThresholdLine, m_thresholdOn ? charts::SeriesState::Shown : charts::SeriesState::Hidden);
  lines.SetBatched(false);
}

// The ends lie at 0 and kLineEnd and do not depend on the time window, so the line needs no new
// points as time moves on.
void CFilledGraphInstrument::PlaceThresholdLine() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  charts::ChartData& lines = chart->Data(2);
  lines.SetPoints(kThresholdLine, 2);
  lines.SetX(kThresholdLine, 1, 0.0);
  lines.SetY(kThresholdLine, 1, m_threshold1);
  lines.SetX(kThresholdLine, 2, kLineEnd);
  lines.SetY(kThresholdLine, 2, m_threshold1);
}

// The cut area is drawn over the value area: with output above, the part
// above the threshold keeps the value area's condition colour; with output
// below, the cut area paints the part below it in the condition colour.
void CFilledGraphInstrument::ApplyFillColors() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  chart->SetBatched(true);
  charts::ChartData& values = chart->Data(1);
  // Without a threshold, or in a review, there is nothing to split: the cut area is hidden and
  // both areas take the line colour.
  const bool split = m_thresholdOn && !InReviewSession();
  values.SetState(kCutArea, split ? charts::SeriesState::Shown : charts::SeriesState::Hidden);
  COLORREF value = m_lineColor;
  COLORREF cut = m_lineColor;
  if (split) {
    value = m_outputAbove ? m_conditionColor : m_lineColor;
    cut = m_outputAbove ? m_lineColor : m_conditionColor;
  }
  charts::SeriesStyle& valueStyle = chart->EditStyle(1, kValueArea);
  valueStyle.color = valueStyle.symbolColor = value;
  charts::SeriesStyle& cutStyle = chart->EditStyle(1, kCutArea);
  cutStyle.color = cutStyle.symbolColor = cut;
  chart->SetBatched(false);
}

void CFilledGraphInstrument::ApplyGrid() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  // The switch covers both directions; the colour is left alone while the grid is off.
  for (charts::AxisId id : {charts::AxisId::X, charts::AxisId::Y}) {
    charts::ChartGrid& grid = chart->EditAxis(id).grid;
    grid.pattern = m_grid ? charts::LinePattern::Dotted : charts::LinePattern::None;
    if (m_grid) grid.color = m_gridColor;
  }
}

void CFilledGraphInstrument::ApplyBackground() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  chart->EditArea().plotBackground = m_backgroundColor;
  chart->SetBackground(m_backgroundColor);
  // The axis lines take the contrast colour, so they stay visible on any background.
  const COLORREF contrast = ContrastColor(m_backgroundColor);
  chart->EditAxis(charts::AxisId::X).lineColor = contrast;
  chart->EditAxis(charts::AxisId::Y).lineColor = contrast;
}

void CFilledGraphInstrument::ApplyFontSize() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  chart->EditAxis(charts::AxisId::X).fontSize = m_largeFont ? 14.0 : 8.25;
  charts::PlotMargins& margins = chart->EditArea().margins;
  // The larger labels need wider margins, so font and margins change together.
  margins = m_largeFont ? charts::PlotMargins{21, 38, 72, 45} : charts::PlotMargins{16, 21, 45, 25};
}

void CFilledGraphInstrument::LayoutChart() {
  // Until OnInitDialog has attached the chart there is nothing to lay out.
  if (!m_chart.m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  int offset = 0;
  if ((IsDesignMode() || m_showName) && m_label.m_hWnd) {
    CRect label;
    m_label.GetWindowRect(&label);
    m_label.MoveWindow(0, 0, client.Width(), label.Height());
    m_label.Invalidate();
    // Only a shown name pushes the chart down. In the designer the label is also laid out with the
    // name switched off, but the chart then keeps the full height.
    if (m_showName) offset = label.Height();
  }
  // Leaves 3 pixels free above and below the plot: a client height of 100 and a label of 12 give a
  // chart of 88 with its area from 3 to 85. The limits at 0 keep very small windows from getting a
  // negative height.
  if (charts::Chart2D* chart = Chart())
    chart->EditArea().location = RECT{0, 3, client.Width(), 3 + std::max(0, client.Height() - offset - 6)};
  m_chart.MoveWindow(0, offset, client.Width(), std::max<int>(0, client.Height() - offset));
}

// Draws a sample curve for the designer, where no data arrives: one full sine wave across the time
// window.
void CFilledGraphInstrument::DrawPreview() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  charts::ChartData& data = chart->Data(1);
  data.SetBatched(true);
  data.SetPoints(kValueArea, kPreviewPoints);
  data.SetPoints(kCutArea, m_thresholdOn ? kPreviewPoints : 0);
  const double window = TheReviewState().timeWindow;
  const double span = m_scaleMax - m_scaleMin;
  for (int i = 1; i <= kPreviewPoints; ++i) {
    // Dividing by one less than the number of points puts the first point at the start of the
    // window and the last exactly at its end.
    const double x = m_currentTime + window * (i - 1) / (kPreviewPoints - 1);
    // The wave swings 0.4 of the span around the middle, so a scale of 0 to 100 is filled from 10
    // to 90.
    const double y = m_scaleMin + span * (0.5 + 0.4 * std::sin(2.0 * kPi * (i - 1) / (kPreviewPoints - 1)));
    data.SetX(kValueArea, i, x);
    data.SetY(kValueArea, i, y);
    if (!m_thresholdOn) continue;
    data.SetX(kCutArea, i, x);
    // The cut area follows the curve up to the threshold and runs flat along it above, so the two
    // fill colours meet there.
    data.SetY(kCutArea, i, std::min(y, m_threshold1));
  }
  data.SetFirstPoint(kValueArea, 1);
  data.SetLastPoint(kValueArea, kPreviewPoints);
  if (m_thresholdOn) {
    data.SetFirstPoint(kCutArea, 1);
    data.SetLastPoint(kCutArea, kPreviewPoints);
  }
  data.SetBatched(false);
}

void CFilledGraphInstrument::ShowNameLabel() {
  if (!m_label.m_hWnd) return;
  // The label takes the graph's background and a contrasting text, so it has to be called again
  // after a change of colour or name.
  m_label.SetWindowText(m_name);
  m_label.SetBkColor(m_backgroundColor);
  m_label.SetTextColor(ContrastColor(m_backgroundColor));
}

// ---- Threshold drag ----

bool CFilledGraphInstrument::ThresholdLineNear(int y) const {
  const charts::Chart2D* chart = Chart();
  if (!chart) return false;
  // The line is level, so the height of its second point stands for the whole line. With no
  // points, or with a point that has no pixel position, nothing can be grabbed.
  const charts::ChartData& lines = chart->Data(2);
  int px = 0, py = 0;
  if (lines.Points(kThresholdLine) < 2 ||
      !chart->DataToPixel(2, lines.X(kThresholdLine, 2), lines.Y(kThresholdLine, 2), px, py))
    return false;
  // Both limits are exclusive: a pointer exactly kGrabReach pixels away does not grab the line.
  return y - kGrabReach < py && py < y + kGrabReach;
}

void CFilledGraphInstrument::CheckThresholdHover(int y) {
  ThresholdHover() = ThresholdLineNear(y);
  // Over a draggable line the chart shows the up-and-down cursor.
  if (charts::Chart2D* chart = Chart()) {
    const HCURSOR cursor = ::LoadCursor(nullptr, ThresholdHover() ? IDC_SIZENS : IDC_ARROW);
    chart->SetCursorFor(charts::HoverState::Plot, cursor);
    chart->SetCursorFor(charts::HoverState::Outside, cursor);
  }
}

void CFilledGraphInstrument::DragThreshold(int x, int y) {
  const charts::Chart2D* chart = Chart();
  if (!chart) return;
  double tx = 0.0, v = 0.0;
  // Group 2 is asked because the threshold line belongs to the Y2 axis.
  chart->PixelToData(2, x, y, tx, v);
  // A pointer dragged past the plot holds the threshold at the edge of the scale. The result is
  // then cut to one decimal, so 12.37 becomes 12.3.
  if (v > m_scaleMax) v = m_scaleMax;
  if (m_scaleMin > v) v = m_scaleMin;
  m_threshold1 = TruncToTenth(v);
  // Only the member and the line change during the drag; nothing is written to the row here.
  DrawThresholdLine();
}

void CFilledGraphInstrument::OnChartMouseDown(int button, int shift, int, int y) {
  if (InReviewSession()) {
    if (charts::Chart2D* chart = Chart()) {
      charts::ChartData& lines = chart->Data(2);
      lines.SetBatched(true);
      lines.SetState(kThresholdLine, charts::SeriesState::Hidden);
      lines.SetBatched(false);
    }
    return;
  }
  // A drag starts only with button 1, no modifier key and a threshold type below kFollowing, and
  // only close to the line. The move handler relies on this and tests nothing but m_dragging.
  if (button == 1 && shift == 0 && m_thresholdOn && m_thresholdType < kFollowing && ThresholdLineNear(y))
    m_dragging = true;
}

void CFilledGraphInstrument::OnChartMouseMove(int, int, int x, int y) {
  // The system's pointer, not the event's, decides whether the move counts.
  POINT pointer{};
  ::GetCursorPos(&pointer);
  CRect window;
  // Window rectangle and pointer are both in screen coordinates, so they can be compared directly.
  m_chart.GetWindowRect(&window);
  if (!window.PtInRect(pointer) || InReviewSession()) return;
  if (m_thresholdOn && m_thresholdType < kFollowing) CheckThresholdHover(y);
  // Once started, the drag goes on even when the pointer has left the reach of the line, as long
  // as it stays over the chart window.
  if (m_dragging) DragThreshold(x, y);
}

void CFilledGraphInstrument::OnChartMouseUp(int, int, int, int) {
  // Releasing any button ends the drag. The scale information is brought up to date once here and
  // not at every step of the move.
  m_dragging = false;
  SyncScaleInfo();
}
