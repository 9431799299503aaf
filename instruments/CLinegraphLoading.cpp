// The line graph's rows of the screen file: loading with the channel checks,
// saving what a session changes, and the feedback columns its commands
// write at once.
#include <algorithm>

#include "acquisition/AcquisitionConstants.h"
#include "datafiles/ChannelLabels.h"
#include "datafiles/Formatting.h"
#include "db/ScreenRecords.h"
#include "instruments/CLinegraphInstrument.h"
#include "instruments/CScreen.h"
#include "instruments/InstrumentNumbers.h"
#include "instruments/InstrumentRows.h"
#include "instruments/LinegraphRows.h"
#include "instruments/ReviewState.h"


// Reads the graph's row when a screen is loaded or checked, turns its columns into members and
// chart settings, and writes the values a session changes back to the same row. A single line goes
// through one template that serves two record types; a multi-line graph packs its inputs into two
// groups of up to four. Both paths settle the channels before a window is created, so that check
// mode can stop there without a chart. Saving opens the row again by the control id kept at
// loading, so a load has to come first.
int CLinegraphInstrument::LoadFromDatabase(int controlId) {
  m_controlId = controlId;
  return IsSingle() ? LoadSingleLine(controlId) : LoadMultiLine(controlId);
}

// The review tools decide which table holds the row. SaveToDatabase makes the same choice, and the
// two have to agree, or a save would look for the control id in the other table.
int CLinegraphInstrument::LoadSingleLine(int controlId) {
  return HasReviewTools() ? LoadSingleRow<CRecLinegraph>(controlId) : LoadSingleRow<CRecTemplatedLinegraph>(controlId);
}

// Groups count from 1: group 2 reads m_arrayGroups[1] and m_inputs[4], the first input of the
// second four. That one input decides for the whole group, so the algorithm and the inputs must
// have been read before this is called.
void CLinegraphInstrument::WorkOutArrayGroup(int group) {
  ArrayGroup& array = m_arrayGroups[group - 1];
  const GraphInput& first = m_inputs[(group - 1) * 4];
  array.isArray = array.algorithm > 0 && first.arrayItem >= 0;
  // The count is at least 1 on every path: a plain channel counts as one item, and std::max below
  // lifts a count of 0 to 1.
  array.itemCount = 1;
  if (!array.isArray) return;
  // The selector has no item count of its own here: the count comes from the algorithm that feeds
  // the channel. inputAlgorithm is written in this branch only and otherwise keeps its earlier
  // value.
  if (array.algorithm == kSelectorAlgorithm) {
    array.inputAlgorithm = m_screen->GetVirtChannelInputAlgorithm(first.channel);
    array.itemCount = std::max(1, GetArrayItemCount(array.inputAlgorithm));
  } else {
    array.itemCount = std::max(1, GetArrayItemCount(array.algorithm));
  }
}

void CLinegraphInstrument::SetUpTimeAndValueAxes() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  charts::ChartAxis& x = chart->EditAxis(charts::AxisId::X);
  x.annotation = charts::Annotation::TimeLabels;
  x.timeBase = 0.0;
  ApplyY1Range();
  // The space is 3 * 16 = 48 with a second axis and 2 * 16 = 32 without one.
  chart->EditArea().y2Space = (HasY2() ? 3 : 2) * 16;
}

// The templated line's table lacks the line graph's two-line template, its
// event filter and its high-frequency flag.
template <class Row>
int CLinegraphInstrument::LoadSingleRow(int controlId) {
  Row row(&m_screen->ScreenDatabase());
  const int found = OpenInstrumentRow(row, controlId, false);
  if (found != kLoaded) return found;
  GraphInput& input = m_inputs[0];
  input.channel = row.ChannelNumber;
  input.description = row.ChannelDescription;
  m_arrayGroups[0].algorithm = row.AlgorithmID;
  input.arrayItem = row.ArrayItem;
  m_showName = row.ShowInFL != 0;
  // Needs the algorithm and the array item read above, and has to come before the channel check,
  // which asks for another kind when the channel is an array.
  WorkOutArrayGroup(1);
  m_inhibitByChannel = row.InhibitByChannel != 0;
  m_inhibitId = row.InhibitByControlID;
  m_inhibitDescription = row.InhibitBy;
  const int kind = m_arrayGroups[0].isArray ? kArrayChannelKind : 0;
  if (m_screen->CheckInstrumentChannel(input.channel, kind, input.description) == CScreen::kChannelMissing) {
    input.channel = 0;
    return kLoadMissingRow;
  }
  // Unlike the trace's own channel, a missing inhibit channel does not end the load: the id
  // becomes 0 and the graph is built without it. An inhibitor that is not a channel is not tested
  // here.
  if (m_inhibitByChannel &&
      m_screen->CheckInstrumentChannel(m_inhibitId, kInhibitChannelKind, m_inhibitDescription) ==
          CScreen::kChannelMissing)
    m_inhibitId = 0;
  // Check mode needs only the verdict on the channels, so it leaves before a window is made and
  // before the look is read.
  if (m_screen->m_checkMode) return kLoaded;
  if (!Create(m_layout.templateId, m_screen->ClientWindow())) return kLoadNoWindow;

  // The requires test is settled at compile time. For a record type without the column the
  // assignment is dropped, and the member keeps the value it had.
  if constexpr (requires { row.HideNonSystemEvents; }) m_hideNonSystemEvents = row.HideNonSystemEvents != 0;
  m_largeFont = row.LargeFont != 0;
  m_backgroundColor = static_cast<COLORREF>(row.BackgroundColor);
  m_textColor = ContrastColor(m_backgroundColor);
  input.color = static_cast<COLORREF>(row.Color);
  m_y1Min = row.YMin;
  m_constantRange = row.ConstantRange != 0;
  m_range = row.Range;
  m_rangeIncrement = row.RangeIncrement;
  // The increment is a percentage of the range: a range of 200 with an increment of 25 gives a
  // step of 50. Dividing by 100.0 keeps fractions, so 5 and 10 give 0.5.
  m_rangeStep = m_range * m_rangeIncrement / 100.0;
  // With a constant range the top is derived and the YMax column is ignored: a minimum of -50 and
  // a range of 200 give 150.
  m_y1Max = m_constantRange ? m_y1Min + m_range : static_cast<double>(row.YMax);
  m_y1Count = 1;
  m_y2Count = 0;
  m_lineWidth = row.LineWidth;
  m_grid = row.Grid != 0;
  m_audioFeedback = row.AudioFeedback;
  m_muted = row.MuteSound;
  LayoutChart();
  m_guides[0].on = row.Threshold != 0;
  m_guides[1].on = row.DualThreshold != 0;
  m_guides[0].value = row.ThresholdValue;
  m_guides[1].value = row.Threshold2Value;
  m_threshold1 = m_guides[0].value;
  m_threshold2 = m_guides[1].value;
  m_dualThreshold = m_guides[1].on;
  m_colorChange = row.ColorChange;
  m_thresholdEnabled = m_guides[0].on;
  m_conditionColor = static_cast<COLORREF>(row.ConditionColor);
  // A single line loads only input 0. The colour slot of the second input takes the condition
  // colour, and has it before ApplyTraceStyles runs below.
  m_inputs[1].color = m_conditionColor;
  m_outputAbove = row.OutputAbove != 0;
  m_name = row.Name;
  m_templateName = row.TemplateName;
  m_template = row.Template != 0;
  m_cycleTemplate = row.CycleTemplate != 0;
  if constexpr (requires { row.ShowAsTwoLines; }) m_showAsTwoLines = row.ShowAsTwoLines != 0;
  m_relativity = row.Relativity != 0;
  m_amplitudeRelative = row.AmplitudeRelative != 0;
  m_templateWidth = row.TemplateWidth;
  m_templateColor = static_cast<COLORREF>(row.TemplateColor);
  m_twoPolarity[0] = row.TwoPolarity != 0;
  if constexpr (requires { row.HighFrequencySignal; }) input.highFrequency = row.HighFrequencySignal != 0;
  m_autoScaling = row.AutoScaling != 0;
  // A period of zero or less means no damping: the period is then set to 0.0 and the damping
  // switched off.
  const bool damped = row.TimePeriod > 0;
  SetDampingPeriod(1, damped ? row.TimePeriod : 0.0);
  SetDampingEnabled(1, damped);
  ApplyChartColors();
  m_gridColor = static_cast<COLORREF>(row.GridColor);
  m_observedMin[0] = m_y1Min;
  m_observedMax[0] = m_y1Max;
  m_lastAxisValue[0] = static_cast<float>(m_y1Min);
  SetUpTimeAndValueAxes();
  // A mute without audio feedback is a stale setting: the row is put right.
  if (!m_audioFeedback && m_muted) {
    m_muted = 0;
    row.MuteSound = FALSE;
    row.Update();
  }
  if (HasThreshold()) {
    m_thresholdType = std::max<std::int32_t>(m_thresholdType, kFixed);
    // The cast is unchecked, so the test must be called with the line graph that installed it as
    // self.
    m_crossingTest = [](CInstrument* self, float value) {
      return static_cast<CLinegraphInstrument*>(self)->IsOutputCondition(value);
    };
  }
  if (InReviewSession()) ApplyY2Range();
  if (charts::Chart2D* chart = Chart()) {
    charts::ChartData& data = chart->Data(1);
    charts::ChartData& curve = chart->Data(m_layout.templateGroup);
    // The upper template line is a series of group 1 and is hidden only where the template shares
    // that group. A two-line template shows it again below.
    if (m_layout.templateGroup == 1) data.SetState(kTemplateUpper, charts::SeriesState::Hidden);
    data.SetState(m_layout.threshold2Series, charts::SeriesState::Hidden);
    // In review, a graph without review tools never shows the condition trace, even when its
    // colour change is set.
    const bool condition = m_colorChange && !(InReviewSession() && !HasReviewTools());
    data.SetState(kConditionTrace, condition ? charts::SeriesState::Shown : charts::SeriesState::Hidden);
    if (m_template) {
      curve.SetState(m_layout.templateSeries, charts::SeriesState::Shown);
      if (m_showAsTwoLines) curve.SetState(kTemplateUpper, charts::SeriesState::Shown);
      if (InReviewSession() && m_cycleTemplate)
        LoadTemplateCurve(3, false);
      else LoadTemplateCurve(1, false);
    } else {
      curve.SetState(m_layout.templateSeries, charts::SeriesState::Hidden);
    }
    // The designer's trace is its preview; on a screen the trace waits for
    // the first block in one allocated point, none of it drawn.
    if (!IsDesignMode()) {
      data.SetPoints(kTrace, 1);
      data.SetLastPoint(kTrace, 0);
    }
  }
  NormalizeRanges();
  ApplyTraceStyles();
  ApplyGrid();
  ApplyThresholdLines();
  if (IsDesignMode() || m_showName) ShowNameCaption();
  OnTimeWindowChanged();
  return kLoaded;
}

// Works in the order inputs, channel checks, window, look. The numbered columns are reached
// through tables of member pointers, so one loop body serves them all; each table needs an entry
// for every index its loop uses.
int CLinegraphInstrument::LoadMultiLine(int controlId) {
  CRecMultiLine row(&m_screen->ScreenDatabase());
  const int found = OpenInstrumentRow(row, controlId, false);
  if (found != kLoaded) return found;
  m_hideNonSystemEvents = row.HideNonSystemEvents != 0;
  m_largeFont = row.LargeFont != 0;
  for (int i = 0; i < kInputs; ++i) {
    const MultiLineChannelColumns& columns = kMultiLineChannelColumns[i];
    m_inputs[i].channel = (row.*columns.number);
    m_inputs[i].description = (row.*columns.description);
    m_inputs[i].highFrequency = (row.*columns.highFrequency) != 0;
    m_inputs[i].arrayItem = (row.*columns.arrayItem);
    // The line's look moves with its channel when the inputs are packed.
    m_inputs[i].color = static_cast<COLORREF>(row.*columns.color);
    m_inputs[i].width = (row.*columns.width);
  }
  m_twoPolarity[0] = row.TwoPolarityY1 != 0;
  m_twoPolarity[1] = row.TwoPolarityY2 != 0;
  m_autoScaling = row.AutoScaling != 0;
  m_scalesToGuides = row.ScalesToGuideLines != 0;
  m_equalScales = row.EqualScales != 0;
  m_offset[0] = row.Y1Offset;
  m_offset[1] = row.Y2Offset;
  // The stored counts are provisional: the numbers of channels that passed the check replace them
  // below.
  m_y1Count = row.Y1NumberOfChannels;
  m_y2Count = row.Y2NumberOfChannels;
  m_arrayGroups[0].algorithm = row.AlgorithmID1;
  m_arrayGroups[1].algorithm = row.AlgorithmID2;

  // Each group keeps the inputs whose channels exist, packed from its first
  // input on.
  int kept[2] = {};
  // Channels 12, 0, 15, 0 in the first group become 12, 15 with kept[0] at 2. The places behind
  // them hold default inputs, so no old channel is left in the tail.
  GraphInput packed[kInputs];
  for (int i = 0; i < kInputs; ++i) {
    const int group = i / 4;
    // Done once for each group, on the inputs as stored. After packing, another input could stand
    // first and change whether the group counts as an array.
    if (i % 4 == 0) WorkOutArrayGroup(group + 1);
    GraphInput input = m_inputs[i];
    if (input.channel == 0) continue;
    const int kind = m_arrayGroups[group].isArray ? kArrayChannelKind : 0;
    if (m_screen->CheckInstrumentChannel(input.channel, kind, input.description) == CScreen::kChannelMissing)
      continue;
    // The first survivor of the second group lands at 1 * 4 + 0 = 4, so a gap in one group never
    // shifts the other.
    packed[group * 4 + kept[group]++] = input;
  }
  for (int i = 0; i < kInputs; ++i) {
    packed[i].lastValue = packed[i].lastDamped = acq::kNoData;
    m_inputs[i] = packed[i];
  }
  m_y1Count = kept[0];
  m_y2Count = kept[1];
  // A session has nothing to draw without a channel; the designer keeps
  // the graph so that it can be given channels again.
  if (m_y1Count == 0 && m_y2Count == 0 && !IsDesignMode()) return kLoadMissingRow;
  if (m_screen->m_checkMode) return kLoaded;
  if (!Create(m_layout.templateId, m_screen->ClientWindow())) return kLoadNoWindow;

  m_backgroundColor = static_cast<COLORREF>(row.BackgroundColor);
  m_textColor = ContrastColor(m_backgroundColor);
  m_customAxisColor[0] = row.CustomXColor != 0;
  m_customAxisColor[1] = row.CustomY1Color != 0;
  m_customAxisColor[2] = row.CustomY2Color != 0;
  m_axisColor[0] = static_cast<COLORREF>(row.XAxisColor);
  m_axisColor[1] = static_cast<COLORREF>(row.Y1AxisColor);
  m_axisColor[2] = static_cast<COLORREF>(row.Y2AxisColor);
  for (int g = 0; g < 4; ++g) {
    const MultiLineGuideColumns& columns = kMultiLineGuideColumns[g];
    Guide& guide = m_guides[g];
    guide.custom = (row.*columns.custom) != 0;
    guide.type = (row.*columns.type);
    guide.parentId = (row.*columns.parentId);
    guide.parentName = (row.*columns.parentName);
    guide.followsSecond = (row.*columns.followsSecond) != 0;
    guide.showInReview = (row.*columns.showInReview) != 0;
    guide.customColor = (row.*columns.customColor) != 0;
    guide.color = static_cast<COLORREF>(row.*columns.color);
    guide.on = (row.*columns.on) != 0;
    guide.value = (row.*columns.value);
  }
  m_y1Max = row.Y1Max;
  m_y1Min = row.Y1Min;
  m_y2Max = row.Y2Max;
  m_y2Min = row.Y2Min;
  m_observedMin[0] = m_y1Min;
  m_observedMax[0] = m_y1Max;
  m_observedMin[1] = m_y2Min;
  m_observedMax[1] = m_y2Max;
  // The last value starts in the middle of the scale: limits of -100 and 300 give 400 / 2 - 100 =
  // 100. A single line starts at its minimum instead.
  m_lastAxisValue[0] = static_cast<float>((m_y1Max - m_y1Min) / 2 + m_y1Min);
  m_lastAxisValue[1] = static_cast<float>((m_y2Max - m_y2Min) / 2 + m_y2Min);
  m_threshold1 = m_guides[0].value;
  m_threshold2 = m_guides[1].value;
  ApplyChartColors();
  m_grid = row.Grid != 0;
  m_gridColor = static_cast<COLORREF>(row.GridColor);
  ApplyGrid();
  const bool damped1 = row.TimePeriod1 > 0, damped2 = row.TimePeriod2 > 0;
  SetDampingPeriod(1, damped1 ? row.TimePeriod1 : 0.0);
  SetDampingEnabled(1, damped1);
  SetDampingPeriod(2, damped2 ? row.TimePeriod2 : 0.0);
  SetDampingEnabled(2, damped2);
  LayoutChart();
  SetUpTimeAndValueAxes();
  if (HasY2()) ApplyAxes();
  NormalizeRanges();
  ApplyTraceStyles();
  ApplyThresholdLines();
  OnTimeWindowChanged();
  return kLoaded;
}

// Returns true only after the row was updated. A missing table fails without a word, a missing row
// with a message; in both cases no column is written.
bool CLinegraphInstrument::SaveToDatabase() {
  // The record is taken by value and its type deduced, so one helper serves all three tables. The
  // callback gets it by reference, or its changes would be lost before Update.
  auto save = [this](auto row, auto write) {
    const int found = OpenInstrumentRow(row, m_controlId, false);
    if (found == kLoadNoTable) return false;
    if (found == kLoadMissingRow) {
      ::MessageBox(m_hWnd, LoadLangString(1036), g_strAppTitle, MB_OK | MB_ICONINFORMATION);
      return false;
    }
    write(row);
    row.Update();
    return true;
  };
  CADODatabase* database = &m_screen->ScreenDatabase();
  if (!IsSingle())
    return save(CRecMultiLine(database), [this](CRecMultiLine& r) {
      r.Y1Max = m_y1Max;
      r.Y1Min = m_y1Min;
      r.Y2Max = m_y2Max;
      r.Y2Min = m_y2Min;
      // The index and the dot bind tighter than .*, so the column pointer of guide g is picked
      // first and then applied to the record.
      for (int g = 0; g < 4; ++g) r.*kMultiLineGuideColumns[g].value = m_guides[g].value;
      r.AutoScaling = m_autoScaling;
      r.ScalesToGuideLines = m_scalesToGuides;
      r.HideNonSystemEvents = m_hideNonSystemEvents;
    });
  auto single = [this](auto& r) {
    r.YMax = m_y1Max;
    r.YMin = m_y1Min;
    r.ThresholdValue = m_guides[0].value;
    r.Threshold2Value = m_guides[1].value;
    r.AutoScaling = m_autoScaling;
  };
  if (!HasReviewTools())
    return save(CRecTemplatedLinegraph(database), [&](CRecTemplatedLinegraph& r) {
      single(r);
      r.DualThreshold = m_guides[1].on;
    });
  return save(CRecLinegraph(database), [&](CRecLinegraph& r) {
    single(r);
    r.HideNonSystemEvents = m_hideNonSystemEvents;
  });
}

// A mute without audio feedback is not kept, the same rule the load applies, so it is cleared
// before both columns are written. WriteOwnRow gets a generic callback because the row may be of
// either single-line type.
void CLinegraphInstrument::SaveFeedbackSettings() {
  if (!IsSingle()) return;
  if (!m_audioFeedback) m_muted = 0;
  WriteOwnRow([this](auto& row) {
    row.OutputAbove = m_outputAbove;
    row.AudioFeedback = m_audioFeedback;
    row.MuteSound = m_muted;
  });
}
