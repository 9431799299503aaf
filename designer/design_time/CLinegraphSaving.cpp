// The line graph's row as the canvas saves it: every column the designer
// edits, in a new row for a new graph or over the one it was loaded from.
#include "db/CADORecordset.h"
#include "designer/design_time/CLinegraphInstrument.h"
#include "instruments/CScreen.h"
#include "instruments/LinegraphRows.h"

namespace design {

namespace {

// The row of the control id, edited, or a new one for it; false when the
// table cannot be opened.
template <class Row>
bool EditOrAddLinegraphRow(Row& row, int controlId) {
  try {
    if (!row.OpenTable(CADORecordset::openTable, false)) return false;
  } catch (CADOException* error) {
    error->Delete();
    return false;
  }
  CString criterion;
  criterion.Format(u"ControlID = %d", controlId);
  if (row.Find(criterion)) {
    row.Edit();
    return true;
  }
  row.AddNew();
  row.ControlID = static_cast<short>(controlId);
  return true;
}

float StoredPeriod(const CInstrument& instrument, int input) {
  return instrument.m_dampingOn[input] != 0 ? static_cast<float>(instrument.m_dampingPeriod[input]) : 0.0f;
}

}  // namespace

bool CLinegraphInstrument::SaveToDatabase() {
  CADODatabase* database = &m_screen->ScreenDatabase();
  if (IsSingle()) {
    CRecLinegraph row(database);
    if (!EditOrAddLinegraphRow(row, m_controlId)) return false;
    WriteSingleRow(row);
    return row.Update();
  }
  CRecMultiLine row(database);
  if (!EditOrAddLinegraphRow(row, m_controlId)) return false;
  WriteMultiRow(row);
  return row.Update();
}

void CLinegraphInstrument::WriteSingleRow(CRecLinegraph& r) const {
  const GraphInput& input = m_inputs[0];
  r.BackgroundColor = static_cast<int>(m_backgroundColor);
  r.ChannelNumber = static_cast<short>(input.channel);
  r.ChannelDescription = input.description;
  r.Color = static_cast<int>(input.color);
  r.Threshold = m_guides[0].on;
  r.ThresholdValue = m_guides[0].value;
  r.DualThreshold = m_guides[1].on;
  r.Threshold2Value = m_guides[1].value;
  r.ConditionColor = static_cast<int>(m_conditionColor);
  r.YMax = m_y1Max;
  r.YMin = m_y1Min;
  r.InhibitBy = m_inhibitDescription;
  r.InhibitByControlID = static_cast<short>(m_inhibitId);
  r.InhibitByChannel = m_inhibitByChannel;
  r.OutputAbove = m_outputAbove;
  r.LineWidth = m_lineWidth;
  r.Grid = m_grid;
  r.GridColor = static_cast<int>(m_gridColor);
  r.AudioFeedback = m_audioFeedback;
  r.MuteSound = m_muted != 0;
  r.Template = m_template;
  r.TemplateName = m_templateName;
  r.Name = m_name;
  r.ColorChange = static_cast<BYTE>(m_colorChange);
  r.TwoPolarity = m_twoPolarity[0];
  r.HighFrequencySignal = input.highFrequency;
  r.AutoScaling = m_autoScaling;
  r.TemplateWidth = m_templateWidth;
  r.TemplateColor = static_cast<int>(m_templateColor);
  r.CycleTemplate = m_cycleTemplate;
  r.Relativity = m_relativity;
  r.TimePeriod = StoredPeriod(*this, 0);
  r.AlgorithmID = static_cast<BYTE>(m_arrayGroups[0].algorithm);
  r.ArrayItem = static_cast<short>(input.arrayItem);
  r.ShowInFL = m_showName;
  r.ShowAsTwoLines = m_showAsTwoLines;
  r.AmplitudeRelative = m_amplitudeRelative;
  r.ConstantRange = m_constantRange;
  r.Range = m_range;
  r.RangeIncrement = m_rangeIncrement;
  r.HideNonSystemEvents = m_hideNonSystemEvents;
}

void CLinegraphInstrument::WriteMultiRow(CRecMultiLine& r) const {
  r.BackgroundColor = static_cast<int>(m_backgroundColor);
  r.Y1NumberOfChannels = static_cast<BYTE>(m_y1Count);
  r.Y2NumberOfChannels = static_cast<BYTE>(m_y2Count);
  r.Y2Axis = HasY2();
  for (int i = 0; i < kInputs; ++i) {
    const MultiLineChannelColumns& columns = kMultiLineChannelColumns[i];
    const GraphInput& input = m_inputs[i];
    r.*columns.number = static_cast<short>(input.channel);
    r.*columns.description = input.description;
    r.*columns.color = static_cast<int>(input.color);
    r.*columns.width = input.width;
    r.*columns.highFrequency = input.highFrequency;
    r.*columns.arrayItem = static_cast<short>(input.arrayItem);
  }
  for (int g = 0; g < 4; ++g) {
    const MultiLineGuideColumns& columns = kMultiLineGuideColumns[g];
    const Guide& guide = m_guides[g];
    r.*columns.on = guide.on;
    r.*columns.value = guide.value;
    r.*columns.custom = guide.custom;
    r.*columns.showInReview = guide.showInReview;
    r.*columns.followsSecond = guide.followsSecond;
    r.*columns.customColor = guide.customColor;
    r.*columns.color = static_cast<int>(guide.color);
    r.*columns.type = static_cast<short>(guide.type);
    r.*columns.parentId = static_cast<short>(guide.parentId);
    r.*columns.parentName = guide.parentName;
  }
  r.Grid = m_grid;
  r.GridColor = static_cast<int>(m_gridColor);
  r.Y1Max = m_y1Max;
  r.Y1Min = m_y1Min;
  r.Y2Max = m_y2Max;
  r.Y2Min = m_y2Min;
  r.TwoPolarityY1 = m_twoPolarity[0];
  r.TwoPolarityY2 = m_twoPolarity[1];
  r.AutoScaling = m_autoScaling;
  r.TimePeriod1 = StoredPeriod(*this, 0);
  r.TimePeriod2 = StoredPeriod(*this, 1);
  r.AlgorithmID1 = static_cast<BYTE>(m_arrayGroups[0].algorithm);
  r.AlgorithmID2 = static_cast<BYTE>(m_arrayGroups[1].algorithm);
  r.HideNonSystemEvents = m_hideNonSystemEvents;
  r.CustomXColor = m_customAxisColor[0];
  r.CustomY1Color = m_customAxisColor[1];
  r.CustomY2Color = m_customAxisColor[2];
  r.XAxisColor = static_cast<int>(m_axisColor[0]);
  r.Y1AxisColor = static_cast<int>(m_axisColor[1]);
  r.Y2AxisColor = static_cast<int>(m_axisColor[2]);
  r.ScalesToGuideLines = m_scalesToGuides;
  r.EqualScales = m_equalScales;
  r.Y1Offset = m_offset[0];
  r.Y2Offset = m_offset[1];
}

}  // namespace design
