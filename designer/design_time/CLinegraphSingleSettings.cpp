// The single line's settings on the canvas: the shared single-graph
// settings dialog on a copy of the line's values, taken back after OK and
// shown on the chart.
#include "designer/design_time/CLinegraphInstrument.h"
#include "designer/design_time/DesignTimeInput.h"
#include "designer/design_time/ScreenSettingsCanvas.h"
#include "designer/settings/CSingleGraphSettings.h"
#include "designer/settings/SingleGraphValues.h"
#include "instruments/CScreen.h"

namespace design {

namespace {

charts::SeriesState SingleSeriesState(bool shown) {
  return shown ? charts::SeriesState::Shown : charts::SeriesState::Hidden;
}

}  // namespace

bool CLinegraphInstrument::EditSingleLineSettings() {
  SingleGraphValues values;
  TakeSingleValues(values);
  ScreenSettingsCanvas canvas(*m_screen);
  CSingleGraphSettings dialog(GetDialogOwner(), values, &canvas);
  dialog.m_confirmColor = [this](COLORREF chosen) {
    return DesignTimeCommands::ConfirmColor(*this, m_backgroundColor, chosen);
  };
  dialog.m_connectedTo = DesignTimeInput::ConnectedToText(m_inputs[0].channel, m_inputs[0].description);
  if (dialog.DoModal() != IDOK) return false;
  const double y1Before[2] = {m_y1Min, m_y1Max};
  ApplySingleValues(values);
  ShowSettingsOnChart();
  RedrawFromSettings(y1Before[0], y1Before[1]);
  return true;
}

void CLinegraphInstrument::TakeSingleValues(SingleGraphValues& v) {
  const GraphInput& input = m_inputs[0];
  v.ownerType = SingleGraphValues::kLineGraph;
  v.controlId = m_controlId;
  v.name = m_name;
  v.showName = m_showName;
  v.yMinimum = m_y1Min;
  v.yMaximum = m_y1Max;
  v.twoPolarity = m_twoPolarity[0];
  v.thresholdOn = m_guides[0].on;
  v.thresholdType = m_guides[0].on ? SingleGraphValues::kManual : SingleGraphValues::kNone;
  v.thresholdValue = m_guides[0].value;
  v.dualThreshold = m_guides[1].on;
  v.threshold2Value = m_guides[1].value;
  v.feedbackColor = m_conditionColor;
  v.outputAbove = m_outputAbove;
  v.inhibitName = m_inhibitDescription;
  v.inhibitId = m_inhibitId;
  v.inhibitByChannel = m_inhibitByChannel;
  v.colorChange = m_colorChange;
  v.dampingOn = m_dampingOn[0] != 0;
  v.dampingPeriod = m_dampingPeriod[0];
  v.lineWidth = m_lineWidth;
  v.gridOn = m_grid;
  v.gridColor = m_gridColor;
  v.constantRange = m_constantRange;
  v.templateOn = m_template;
  v.templateName = m_templateName;
  v.templateCycle = m_cycleTemplate;
  v.templateTwoLines = m_showAsTwoLines;
  v.templateRelativeToStart = m_relativity;
  v.templateRelativeToScale = m_amplitudeRelative;
  v.templateWidth = m_templateWidth;
  v.templateColor = m_templateColor;
  v.highFrequency = input.highFrequency;
  v.hideUserEvents = m_hideNonSystemEvents;
}

void CLinegraphInstrument::ApplySingleValues(const SingleGraphValues& v) {
  m_name = v.name;
  m_showName = v.showName;
  m_y1Min = v.yMinimum;
  m_y1Max = v.yMaximum;
  m_twoPolarity[0] = v.twoPolarity;
  m_guides[0].on = v.thresholdOn;
  m_guides[0].value = v.thresholdValue;
  m_guides[1].on = v.dualThreshold;
  m_guides[1].value = v.threshold2Value;
  m_threshold1 = m_guides[0].value;
  m_threshold2 = m_guides[1].value;
  m_dualThreshold = m_guides[1].on;
  m_thresholdEnabled = m_guides[0].on;
  m_conditionColor = v.feedbackColor;
  m_outputAbove = v.outputAbove;
  m_inhibitDescription = v.inhibitName;
  m_inhibitId = v.inhibitId;
  m_inhibitByChannel = v.inhibitByChannel;
  m_colorChange = v.colorChange;
  SetDampingPeriod(1, v.dampingOn ? v.dampingPeriod : 0.0);
  SetDampingEnabled(1, v.dampingOn);
  m_lineWidth = static_cast<std::uint8_t>(v.lineWidth);
  m_grid = v.gridOn;
  m_gridColor = v.gridColor;
  m_template = v.templateOn;
  m_templateName = v.templateName;
  m_cycleTemplate = v.templateCycle;
  m_showAsTwoLines = v.templateTwoLines;
  m_relativity = v.templateRelativeToStart;
  m_amplitudeRelative = v.templateRelativeToScale;
  m_templateWidth = static_cast<std::uint8_t>(v.templateWidth);
  m_templateColor = v.templateColor;
  m_inputs[0].highFrequency = v.highFrequency;
  m_hideNonSystemEvents = v.hideUserEvents;
}

void CLinegraphInstrument::ShowSettingsOnChart() {
  // The condition trace draws in the condition's colour.
  m_inputs[1].color = m_conditionColor;
  charts::Chart2D* chart = Chart();
  if (chart) {
    charts::ChartData& data = chart->Data(1);
    data.SetState(kConditionTrace, SingleSeriesState(m_colorChange != 0));
    data.SetState(kThreshold1, SingleSeriesState(m_guides[0].on));
    data.SetState(kThreshold2, SingleSeriesState(m_guides[1].on));
    ClearTemplate();
    data.SetState(kTemplate, SingleSeriesState(m_template));
    data.SetState(kTemplateUpper, SingleSeriesState(m_template && m_showAsTwoLines));
    if (m_template) LoadTemplateCurve(1, false);
  }
  LayoutChart();
  ShowNameCaption();
}

}  // namespace design
