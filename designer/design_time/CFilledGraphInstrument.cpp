/*
 * Adapts the filled graph to the design canvas: the settings and colour commands are taken here,
 * other messages go to the shared design handlers and then to the run-time class. The settings
 * dialog edits a FilledGraphValues copy, which TakeValues fills and ApplyValues writes back;
 * RedrawFromSettings must follow, because changed members do not show by themselves. A new graph
 * gets its input first, then its window, then its default look, and a loaded one goes through the
 * template conversion after the shared load.
 */
#include "designer/design_time/CFilledGraphInstrument.h"

#include "datafiles/Formatting.h"
#include "db/ScreenRecords.h"
#include "designer/design_time/DesignTimeInput.h"
#include "designer/design_time/DesignTimeSave.h"
#include "designer/design_time/DesignTimeMenu.h"
#include "designer/design_time/InstrumentBusy.h"
#include "designer/design_time/ScreenSettingsCanvas.h"
#include "designer/settings/CFilledGraphSettings.h"
#include "designer/settings/FilledGraphValues.h"
#include "instruments/CScreen.h"

namespace design {

namespace {

// The plot's inset on the right of a new graph, in pixels.
constexpr int kNewGraphInset = 25;

}  // namespace

LRESULT CFilledGraphInstrument::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A zero lParam marks a menu or accelerator command; notifications from child controls carry a
  // window handle there and pass on.
  if (message == WM_COMMAND && lParam == 0 && IsDesignMode()) {
    const UINT command = LOWORD(wParam);
    if (command == kDesignSettings) {
      EditDesignSettings();
      return 0;
    }
    // Taken before Intercept, so that OnColorCommand can also pass the new colour to the chart.
    if (command == DesignTimeMenu::kSignalColor || command == DesignTimeMenu::kBackgroundColor) {
      OnColorCommand(command);
      return 0;
    }
  }
  if (DesignTimeCommands::Intercept(*this, Offer(), message, wParam, lParam)) return 0;
  return ::CFilledGraphInstrument::WindowProc(message, wParam, lParam);
}

// The handlers get the addresses of members, so what they change is the instrument's own state and
// the offer must not outlive it.
DesignOffer CFilledGraphInstrument::Offer() {
  DesignOffer offer;
  offer.autoScaling = &m_autoScaling;
  offer.largeFont = &m_largeFont;
  offer.showFont = [this] { ApplyFontSize(); };
  offer.signalColor = &m_lineColor;
  offer.computationKind = kComputationKind;
  offer.inputDescription = &m_channelDescription;
  return offer;
}

// The chart takes a colour only when told: each colour command applies
// what it changed.
void CFilledGraphInstrument::OnColorCommand(UINT command) {
  if (command == DesignTimeMenu::kSignalColor) {
    if (DesignTimeCommands::EditColor(*this, m_lineColor, &m_backgroundColor)) ApplyFillColors();
    return;
  }
  // Without a connected channel the line colour sets no condition, and any background may be
  // chosen.
  const COLORREF* mustDiffer = m_channel > 0 ? &m_lineColor : nullptr;
  if (!DesignTimeCommands::EditColor(*this, m_backgroundColor, mustDiffer)) return;
  ApplyBackground();
  // A background equal to the grid is only warned about: the grid keeps
  // its colour whatever the answer.
  if (m_backgroundColor == m_gridColor) DesignTimeCommands::ConfirmColor(*this, m_gridColor, m_backgroundColor);
  ApplyGrid();
  ShowNameLabel();
}

int CFilledGraphInstrument::LoadFromDatabase(int controlId) {
  const int result = ::CFilledGraphInstrument::LoadFromDatabase(controlId);
  if (result != kLoaded) return result;
  // The conversion runs only on a graph that loaded, and its result becomes the result of the
  // whole load.
  return DesignTimeInput::ConvertForTemplate(*this, m_channel, m_channelDescription);
}

int CFilledGraphInstrument::CreateAtDesignTime() {
  // The input comes before the window, so a cancelled or failed choice returns with no window
  // made.
  const int input = DesignTimeInput::ChooseNewInput(*this, kComputationKind, [this] { return ChooseInputs(); },
                                                    m_channel, m_channelDescription);
  if (input != kLoaded) return input;
  if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
  m_outputAbove = true;
  m_inhibitDescription.Empty();
  m_audioFeedback = FALSE;
  if (charts::Chart2D* chart = Chart()) {
    chart->EditArea().margins.right = kNewGraphInset;
    charts::ChartAxis& x = chart->EditAxis(charts::AxisId::X);
    x.annotation = charts::Annotation::TimeLabels;
    x.timeBase = 0.0;
    // A new graph has no template yet, so both of its lines start hidden; RedrawFromSettings shows
    // them once the settings ask for them.
    chart->Data(2).SetState(kTemplateLine, charts::SeriesState::Hidden);
    chart->Data(2).SetState(kTemplateUpper, charts::SeriesState::Hidden);
  }
  m_scaleMin = 0.0;
  m_scaleMax = 100.0;
  m_backgroundColor = m_screen->m_defaultInstrumentColor;
  m_lineColor = m_conditionColor = RGB(0, 0, 0);
  // Black lines would vanish on a black background, so line, condition and grid then all take the
  // contrast colour. This must come before the Apply calls below, which hand the colours to the
  // chart.
  if (m_backgroundColor == RGB(0, 0, 0)) m_lineColor = m_conditionColor = m_gridColor = ContrastColor(m_backgroundColor);
  ApplyBackground();
  ApplyScale(false);
  ApplyFillColors();
  ApplyGrid();
  DrawThresholdLine();
  DrawPreview();
  ShowNameLabel();
  return kLoaded;
}

bool CFilledGraphInstrument::ChooseInputs() {
  return DesignTimeInput::ChooseInto(*this, {m_channel, m_channelDescription, m_arrayItemSelectable, m_algorithm,
                                             m_arrayItem, m_arrayAlgorithm, m_itemsPerSample});
}

// An inhibiting channel's number may equal a control id: only an
// inhibiting instrument takes its new name.
void CFilledGraphInstrument::OnSourceRenamed(int controlId, const CString& name) {
  if (!m_inhibitByChannel && m_inhibitId == controlId) m_inhibitDescription = name;
}

void CFilledGraphInstrument::DeleteOwnRows(CADODatabase& screen) {
  DesignTimeInput::DeleteRowsOf(screen, m_controlId, {u"FilledGraph"});
}

bool CFilledGraphInstrument::SaveToDatabase() {
  return DesignTimeSave::Rows(*this, [this] {
    DesignTimeSave::Row<CRecFilledGraph>(*this, [this](CRecFilledGraph& row) { WriteRow(row); });
  });
}

bool CFilledGraphInstrument::EditDesignSettings() {
  InstrumentBusy busy(*this);
  FilledGraphValues values;
  TakeValues(values);
  // Declared before the dialog, which keeps its address, so that it is destroyed after the dialog.
  ScreenSettingsCanvas canvas(*m_screen);
  CFilledGraphSettings dialog(this, values, &canvas);
  dialog.m_confirmColor = [this](COLORREF chosen) {
    return DesignTimeCommands::ConfirmColor(*this, m_backgroundColor, chosen);
  };
  dialog.m_connectedTo = DesignTimeInput::ConnectedToText(m_channel, m_channelDescription);
  // Cancel leaves the instrument untouched, since the dialog had only the copy to work on.
  if (dialog.DoModal() != IDOK) return false;
  ApplyValues(values);
  RedrawFromSettings();
  MarkModified();
  return true;
}

// The background colour is not part of the copy, which is why the dialog checks colours through
// m_confirmColor. Damping is read from index 0, the same entry that ApplyValues sets as number 1.
void CFilledGraphInstrument::TakeValues(FilledGraphValues& v) const {
  v.controlId = m_controlId;
  v.name = m_name;
  v.showName = m_showName;
  v.yMinimum = m_scaleMin;
  v.yMaximum = m_scaleMax;
  v.constantRange = m_constantRange;
  v.range = m_range;
  v.rangeIncrement = m_rangeIncrement;
  v.thresholdOn = m_thresholdOn;
  v.thresholdValue = m_threshold1;
  v.feedbackColor = m_conditionColor;
  v.outputAbove = m_outputAbove;
  v.gridOn = m_grid;
  v.gridColor = m_gridColor;
  v.inhibitName = m_inhibitDescription;
  v.inhibitId = m_inhibitId;
  v.inhibitByChannel = m_inhibitByChannel;
  v.templateOn = m_template;
  v.templateName = m_templateName;
  v.templateCycle = m_cycleTemplate;
  v.templateTwoLines = m_showAsTwoLines;
  v.templateRelativeToStart = m_relativity;
  v.templateRelativeToScale = m_amplitudeRelative;
  v.templateWidth = m_templateWidth;
  v.templateColor = m_templateColor;
  v.dampingOn = m_dampingOn[0] != 0;
  v.dampingPeriod = m_dampingPeriod[0];
}

void CFilledGraphInstrument::ApplyValues(const FilledGraphValues& v) {
  m_name = v.name;
  m_showName = v.showName;
  m_scaleMin = v.yMinimum;
  m_scaleMax = v.yMaximum;
  m_constantRange = v.constantRange;
  m_range = v.range;
  m_rangeIncrement = v.rangeIncrement;
  m_thresholdOn = v.thresholdOn;
  // The dialog knows the threshold only as on or off, so the type is derived from that: on always
  // means a fixed threshold.
  m_thresholdType = m_thresholdOn ? kFixed : kNoThreshold;
  m_threshold1 = v.thresholdValue;
  m_conditionColor = v.feedbackColor;
  m_outputAbove = v.outputAbove;
  m_grid = v.gridOn;
  m_gridColor = v.gridColor;
  m_inhibitDescription = v.inhibitName;
  m_inhibitId = v.inhibitId;
  m_inhibitByChannel = v.inhibitByChannel;
  m_template = v.templateOn;
  m_templateName = v.templateName;
  m_cycleTemplate = v.templateCycle;
  m_showAsTwoLines = v.templateTwoLines;
  m_relativity = v.templateRelativeToStart;
  m_amplitudeRelative = v.templateRelativeToScale;
  // The width is stored in one byte, so only 0 to 255 come through unchanged.
  m_templateWidth = static_cast<std::uint8_t>(v.templateWidth);
  m_templateColor = v.templateColor;
  // With damping off the period is set to 0, so the period shown in the dialog is not kept for the
  // next time it is switched on.
  SetDampingPeriod(1, v.dampingOn ? v.dampingPeriod : 0.0);
  SetDampingEnabled(1, v.dampingOn);
}

// The axis range goes first, because the preview and the threshold line are drawn against it. The
// screen is not marked as modified.
void CFilledGraphInstrument::ResetTimeAxis() {
  ApplyXAxisRange();
  DrawPreview();
  DrawThresholdLine();
  Invalidate();
}

void CFilledGraphInstrument::RedrawFromSettings() {
  if (charts::Chart2D* chart = Chart()) {
    charts::ChartData& lines = chart->Data(2);
    lines.SetState(kTemplateLine, m_template ? charts::SeriesState::Shown : charts::SeriesState::Hidden);
    // The upper line belongs to the two-line form only, so it needs both the template and that
    // form switched on.
    lines.SetState(kTemplateUpper,
                   m_template && m_showAsTwoLines ? charts::SeriesState::Shown : charts::SeriesState::Hidden);
  }
  // The designer lays the curve once from its start, cycling or not.
  ClearTemplate();
  if (m_template) {
    // In the one-line form the upper series is emptied as well as hidden, so no points of an
    // earlier two-line template stay in it.
    if (!m_showAsTwoLines && Chart()) Chart()->Data(2).SetPoints(kTemplateUpper, 0);
    DrawTemplate(1);
  }
  // The increment is a percentage of the range: 10 on a range of 50 gives a step of 5. It is
  // worked out again here because ApplyValues may have changed either number.
  m_rangeStep = m_rangeIncrement * m_range / 100.0;
  ApplyScale(false);
  ApplyFillColors();
  DrawPreview();
  ApplyGrid();
  DrawThresholdLine();
  LayoutChart();
  ShowNameLabel();
  Invalidate();
}

}  // namespace design
