#include "instruments/CTemplatedLineInstrument.h"

#include "db/ScreenRecords.h"

namespace {

// The signal's four series (trace, condition trace, threshold lines 1 and
// 2) in chart group 1; the template alone in group 2, against the right
// axis that carries the same range.
CLinegraphInstrument::Layout TemplatedLayout() {
  CLinegraphInstrument::Layout layout;
  layout.templateId = CTemplatedLineInstrument::kTemplateId;
  layout.chartId = CTemplatedLineInstrument::kChartId;
  layout.captionId = CTemplatedLineInstrument::kCaptionId;
  layout.signalSeries = 4;
  layout.templateGroup = 2;
  layout.templateSeries = 1;
  layout.threshold2Series = 4;
  layout.reviewTools = false;
  return layout;
}

}  // namespace

CTemplatedLineInstrument::CTemplatedLineInstrument(CScreen* host)
    : CLinegraphInstrument(host, kSingleLine, TemplatedLayout()) {}

void CTemplatedLineInstrument::WriteRow(CRecTemplatedLinegraph& row) const {
  const GraphInput& input = m_inputs[0];
  const ArrayGroup& group = m_arrayGroups[0];
  row.BackgroundColor = static_cast<int>(m_backgroundColor);
  row.ChannelNumber = static_cast<short>(input.channel);
  row.ChannelDescription = input.description;
  row.Color = static_cast<int>(input.color);
  row.Threshold = m_guides[0].on;
  row.ThresholdValue = m_guides[0].value;
  row.DualThreshold = m_guides[1].on;
  row.Threshold2Value = m_guides[1].value;
  row.OutputAbove = m_outputAbove;
  row.ConditionColor = static_cast<int>(m_conditionColor);
  row.YMax = m_y1Max;
  row.YMin = m_y1Min;
  row.Name = m_name;
  row.InhibitBy = m_inhibitDescription;
  row.InhibitByControlID = static_cast<short>(m_inhibitId);
  row.InhibitByChannel = m_inhibitByChannel;
  row.LineWidth = m_lineWidth;
  row.Grid = m_grid;
  row.GridColor = static_cast<int>(m_gridColor);
  row.AudioFeedback = m_audioFeedback;
  row.MuteSound = m_audioFeedback && m_muted;
  row.ColorChange = static_cast<BYTE>(m_colorChange);
  row.TwoPolarity = m_twoPolarity[0];
  row.AutoScaling = m_autoScaling;
  row.Template = m_template;
  row.TemplateName = m_templateName;
  row.TemplateWidth = m_templateWidth;
  row.TemplateColor = static_cast<int>(m_templateColor);
  row.CycleTemplate = m_cycleTemplate;
  row.Relativity = m_relativity;
  row.AmplitudeRelative = m_amplitudeRelative;
  row.TimePeriod = m_dampingOn[0] && m_dampingPeriod[0] > 0 ? static_cast<float>(m_dampingPeriod[0]) : 0.0f;
  row.AlgorithmID = static_cast<BYTE>(group.isArray ? group.algorithm : 0);
  row.ArrayItem = static_cast<short>(group.isArray ? input.arrayItem : -1);
  row.ShowInFL = m_showName;
  row.ConstantRange = m_constantRange;
  row.Range = m_range;
  row.RangeIncrement = m_rangeIncrement;
}
