/*
 * Each way into the instrument ends in one redraw: creation sets the defaults and the settings
 * dialog applies its values, then RedrawFromSettings brings chart, template curve, scale, colours
 * and thresholds in line with the members. The dialog edits a SingleGraphValues copy, so a cancel
 * leaves the instrument as it was. The signal itself is input 0; input 1 only carries the
 * condition colour. Loading adds the template conversion to the shared class's work.
 */
#include "designer/design_time/CTemplatedLineInstrument.h"

#include "datafiles/Formatting.h"
#include "db/ScreenRecords.h"
#include "designer/design_time/DesignTimeInput.h"
#include "designer/design_time/DesignTimeSave.h"
#include "designer/design_time/DesignTimeMenu.h"
#include "designer/design_time/InstrumentBusy.h"
#include "designer/design_time/ScreenSettingsCanvas.h"
#include "designer/design_time/SingleLineValues.h"
#include "designer/settings/CSingleGraphSettings.h"
#include "designer/settings/SingleGraphValues.h"
#include "instruments/CScreen.h"
#include "instruments/LinegraphRows.h"

namespace design {

namespace {

// A templated line keeps a fixed inset on the side of its curve's axis.
constexpr int kTemplatedLineInset = 25;

}  // namespace

LRESULT CTemplatedLineInstrument::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && lParam == 0 && IsDesignMode()) {
    const UINT command = LOWORD(wParam);
    if (command == kDesignSettings) {
      // The result is not needed here, because the function marks the change itself after OK.
      EditDesignSettings();
      return 0;
    }
    // The signal colour is handled ahead of the common menu code, so that a new colour only
    // restyles the traces.
    if (command == DesignTimeMenu::kSignalColor) {
      if (DesignTimeCommands::EditColor(*this, m_inputs[0].color, &m_backgroundColor)) ApplyTraceStyles();
      return 0;
    }
  }
  if (DesignTimeCommands::Intercept(*this, Offer(), message, wParam, lParam)) return 0;
  return ::CTemplatedLineInstrument::WindowProc(message, wParam, lParam);
}

// The offer holds pointers to members and callbacks bound to this object, so it must not outlive
// the instrument; WindowProc builds a new one for each message.
DesignOffer CTemplatedLineInstrument::Offer() {
  DesignOffer offer;
  offer.autoScaling = &m_autoScaling;
  offer.largeFont = &m_largeFont;
  offer.showFont = [this] { ApplyLargeFont(); };
  offer.signalColor = &m_inputs[0].color;
  offer.computationKind = kComputationKind;
  offer.showColors = [this] { ShowStoredColors(); };
  offer.inputDescription = &m_inputs[0].description;
  return offer;
}

int CTemplatedLineInstrument::LoadFromDatabase(int controlId) {
  const int result = ::CTemplatedLineInstrument::LoadFromDatabase(controlId);
  // Only a line that loaded fully is converted, and the conversion's result then becomes the
  // result of the load.
  if (result != kLoaded) return result;
  return DesignTimeInput::ConvertForTemplate(*this, m_inputs[0].channel, m_inputs[0].description);
}

int CTemplatedLineInstrument::CreateAtDesignTime() {
  GraphInput& input = m_inputs[0];
  // The input is chosen before the window is made, so a cancel leaves no window behind to remove.
  const int chosen = DesignTimeInput::ChooseNewInput(*this, kComputationKind, [this] { return ChooseInputs(); },
                                                     input.channel, input.description);
  if (chosen != kLoaded) return chosen;
  if (!Create(GetLayout().templateId, m_screen->ClientWindow())) return kLoadNoWindow;
  m_outputAbove = true;
  m_inhibitDescription.Empty();
  m_inhibitId = 0;
  m_audioFeedback = FALSE;
  m_colorChange = 0;
  m_template = false;
  m_templateName.Empty();
  m_templateWidth = 1;
  m_templateColor = 0;
  m_twoPolarity[0] = false;
  m_y1Min = 0.0;
  m_y1Max = 100.0;
  m_backgroundColor = m_screen->m_defaultInstrumentColor;
  m_textColor = ContrastColor(m_backgroundColor);
  input.color = m_conditionColor = RGB(0, 0, 0);
  // Black traces would vanish on a black background, so signal, condition and grid take the
  // contrast colour there. On other backgrounds the grid colour is not touched.
  if (m_backgroundColor == RGB(0, 0, 0)) input.color = m_conditionColor = m_gridColor = ContrastColor(m_backgroundColor);
  // Input 1 repeats the condition colour. ApplyValues does the same after the settings, and the
  // two must stay equal.
  m_inputs[1].color = m_conditionColor;
  if (charts::Chart2D* chart = Chart()) {
    chart->EditArea().margins.right = kTemplatedLineInset;
    // A new line has neither template nor second threshold, so both series start hidden. The
    // redraw below sets the template's state again from m_template, but not that of the second
    // threshold.
    chart->Data(GetLayout().templateGroup).SetState(GetLayout().templateSeries, charts::SeriesState::Hidden);
    chart->Data(1).SetState(GetLayout().threshold2Series, charts::SeriesState::Hidden);
  }
  RedrawFromSettings();
  return kLoaded;
}

bool CTemplatedLineInstrument::ChooseInputs() {
  GraphInput& input = m_inputs[0];
  ArrayGroup& group = m_arrayGroups[0];
  // The braces are filled by position: channel and description first, then the array's details in
  // the order the structure declares them.
  return DesignTimeInput::ChooseInto(*this, {input.channel, input.description, group.isArray, group.algorithm,
                                             input.arrayItem, group.inputAlgorithm, group.itemCount});
}

void CTemplatedLineInstrument::OnSourceRenamed(int controlId, const CString& name) {
  // The id is a control id only when the line is not inhibited by a channel; a channel with the
  // same number keeps its description.
  if (!m_inhibitByChannel && m_inhibitId == controlId) m_inhibitDescription = name;
}

void CTemplatedLineInstrument::DeleteOwnRows(CADODatabase& screen) {
  DesignTimeInput::DeleteRowsOf(screen, m_controlId, {u"TemplatedLinegraph"});
}

bool CTemplatedLineInstrument::SaveToDatabase() {
  return DesignTimeSave::Rows(*this, [this] {
    DesignTimeSave::Row<CRecTemplatedLinegraph>(*this, [this](CRecTemplatedLinegraph& row) { WriteSingleRowOf(row); });
  });
}

bool CTemplatedLineInstrument::EditDesignSettings() {
  InstrumentBusy busy(*this);
  SingleGraphValues values;
  TakeValues(values);
  ScreenSettingsCanvas canvas(*m_screen);
  CSingleGraphSettings dialog(GetDialogOwner(), values, &canvas);
  // The constant-range dialog it opens names this instrument.
  dialog.m_instrument = this;
  // The dialog asks this before it accepts a colour, and the choice is checked against the
  // background the instrument has now.
  dialog.m_confirmColor = [this](COLORREF chosen) {
    return DesignTimeCommands::ConfirmColor(*this, m_backgroundColor, chosen);
  };
  dialog.m_connectedTo = DesignTimeInput::ConnectedToText(m_inputs[0].channel, m_inputs[0].description);
  // Read before ApplyValues, because only the comparison afterwards shows a threshold that was
  // switched off. One that stays on, or is newly switched on, keeps its sound settings.
  const bool thresholdBefore = m_guides[0].on;
  if (dialog.DoModal() != IDOK) return false;
  ApplyValues(values);
  // Sound that followed the threshold goes with it.
  if (thresholdBefore && !m_guides[0].on) ResetThresholdFeedback(m_controlId);
  RedrawFromSettings();
  MarkModified();
  return true;
}

void CTemplatedLineInstrument::TakeValues(SingleGraphValues& v) const {
  single_line_values::Take(*this, v);
  v.ownerType = SingleGraphValues::kTemplatedLine;
}

void CTemplatedLineInstrument::ApplyValues(const SingleGraphValues& v) {
  single_line_values::Apply(*this, v);
  // The settings know the threshold only as on or off, so the type becomes either fixed or none.
  m_thresholdType = v.thresholdOn ? kFixed : kNoThreshold;
  m_inputs[1].color = m_conditionColor;
}

void CTemplatedLineInstrument::RedrawFromSettings() {
  const Layout& layout = GetLayout();
  // Without a chart only the series states are skipped; the steps below still run.
  if (charts::Chart2D* chart = Chart()) {
    charts::ChartData& signal = chart->Data(1);
    signal.SetState(kConditionTrace, m_colorChange ? charts::SeriesState::Shown : charts::SeriesState::Hidden);
    chart->Data(layout.templateGroup)
        .SetState(layout.templateSeries, m_template ? charts::SeriesState::Shown : charts::SeriesState::Hidden);
  }
  // The designer reads the curve once, from its start.
  ClearTemplate();
  // The old curve has been cleared in either case, so switching the template off leaves none
  // behind, and switching it on does not add to an earlier one.
  if (m_template) LoadTemplateCurve(1, false);
  // The increment is a percentage of the range: 10 with a range of 50 gives a step of 5. It is
  // worked out again here because the settings can change either value.
  m_rangeStep = m_rangeIncrement * m_range / 100.0;
  ApplyScaleRange();
  ApplyChartColors();
  ApplyTraceStyles();
  ApplyGrid();
  ApplyThresholdLines();
  LayoutChart();
  ShowNameCaption();
  Invalidate();
}

}  // namespace design
