// The single line's settings on the canvas: the shared single-graph
// settings dialog on a copy of the line's values, taken back after OK and
// shown on the chart.
#include "designer/design_time/CLinegraphInstrument.h"
#include "designer/design_time/DesignTimeInput.h"
#include "designer/design_time/ScreenSettingsCanvas.h"
#include "designer/design_time/SingleLineValues.h"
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
  // The constant-range dialog it opens names this instrument.
  dialog.m_instrument = this;
  dialog.m_confirmColor = [this](COLORREF chosen) {
    return DesignTimeCommands::ConfirmColor(*this, m_backgroundColor, chosen);
  };
  dialog.m_connectedTo = DesignTimeInput::ConnectedToText(m_inputs[0].channel, m_inputs[0].description);
  const bool thresholdBefore = m_guides[0].on;
  if (dialog.DoModal() != IDOK) return false;
  const double y1Before[2] = {m_y1Min, m_y1Max};
  ApplySingleValues(values);
  // Sound that followed the threshold goes with it.
  if (thresholdBefore && !m_guides[0].on) ResetThresholdFeedback(m_controlId);
  ShowSettingsOnChart();
  RedrawFromSettings(y1Before[0], y1Before[1]);
  return true;
}

void CLinegraphInstrument::TakeSingleValues(SingleGraphValues& v) {
  single_line_values::Take(*this, v);
  v.ownerType = SingleGraphValues::kLineGraph;
  v.templateTwoLines = m_showAsTwoLines;
  v.highFrequency = m_inputs[0].highFrequency;
  v.hideUserEvents = m_hideNonSystemEvents;
}

void CLinegraphInstrument::ApplySingleValues(const SingleGraphValues& v) {
  single_line_values::Apply(*this, v);
  m_showAsTwoLines = v.templateTwoLines;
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
