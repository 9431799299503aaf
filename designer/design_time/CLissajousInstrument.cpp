/*
 * Creates, loads, edits and saves an XY plot that takes either one channel or two. The plot kind
 * is settled first, since it decides how many channel dialogs follow and which computation kind
 * they offer. Outside template work the channels come from channel dialogs; while a template is
 * edited they are computations kept per input group, numbered from 1. A one-channel plot mirrors
 * its first channel into the second slot, so code that reads both slots needs no special case.
 * Changing the kind puts the scale back to its starting range, and settings are edited on a copy
 * that is applied only after OK.
 */
#include "designer/design_time/CLissajousInstrument.h"

#include <utility>

#include "datafiles/Formatting.h"
#include "datafiles/ProgramTexts.h"
#include "db/CADODatabase.h"
#include "designer/PanelsmithTexts.h"
#include "designer/CAnimationLink.h"
#include "designer/design_time/DesignTimeCommands.h"
#include "db/ScreenRecords.h"
#include "designer/design_time/DesignTimeInput.h"
#include "designer/design_time/DesignTimeMenu.h"
#include "designer/design_time/DesignTimeSave.h"
#include "designer/design_time/InstrumentBusy.h"
#include "designer/design_time/ScreenSettingsCanvas.h"
#include "designer/settings/CLissajousSettings.h"
#include "instruments/CScreen.h"
#include "instruments/InputChannelChoice.h"
#include "instruments/InstrumentChart.h"

namespace design {

namespace {

constexpr int kPlotOneChannelTitle = 164;
constexpr int kPlotXChannelTitle = 669;
constexpr int kPlotYChannelTitle = 670;
constexpr int kPlotTemplateApplied = 2;
constexpr int kNoPlotChannelText = 160;

}  // namespace

// The two commands handled here are taken before the shared interception, and only in design mode
// with lParam 0, which marks a menu or accelerator rather than a control. Everything else passes
// to the shared handlers, then to the base class.
LRESULT CLissajousInstrument::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const bool command = message == WM_COMMAND && lParam == 0 && IsDesignMode();
  if (command && LOWORD(wParam) == kDesignSettings) {
    EditDesignSettings();
    return 0;
  }
  if (command && LOWORD(wParam) == DesignTimeMenu::kSetChannels) {
    ReselectInputs();
    return 0;
  }
  if (DesignTimeCommands::Intercept(*this, Offer(), message, wParam, lParam)) return 0;
  return ::CLissajousInstrument::WindowProc(message, wParam, lParam);
}

// Inputs are chosen before the window exists, so a cancel has no window to undo. The colours are
// set before the chart is built, and a foreground equal to the screen's default background is
// swapped for a contrasting one so that the plot stays visible.
int CLissajousInstrument::CreateAtDesignTime() {
  const int chosen = ConversionMode == 1 ? ChooseComputations() : ChooseNewChannels();
  if (chosen != kLoaded) return chosen;
  if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
  m_backgroundColor = m_screen->m_defaultInstrumentColor;
  if (m_foreColor == m_backgroundColor) m_foreColor = ContrastColor(m_backgroundColor);
  SetUpChart();
  ApplyAxisTitles();
  return kLoaded;
}

int CLissajousInstrument::ChooseNewChannels() {
  if (!ChooseInputs()) return kCreateCancelled;
  // One test serves both kinds: a one-channel plot has its channel copied into slot 1 by now, so 0
  // there means that nothing was chosen.
  if (m_channel[0] != 0 && m_channel[1] != 0) return kLoaded;
  m_screen->MessageBox(PanelsmithText(kNoPlotChannelText), g_strAppTitle, MB_OK | MB_ICONWARNING);
  return kCreateCancelled;
}

int CLissajousInstrument::LoadFromDatabase(int controlId) {
  const int result = ::CLissajousInstrument::LoadFromDatabase(controlId);
  if (result != kLoaded) return result;
  ApplyAxisTitles();
  // A conversion that does not answer kLoaded ends the load with its own result. Inputs count from
  // 0 here and from 1 in the call, so input 0 is passed as 1.
  for (int input = 0; input < InputCount(); ++input) {
    const int converted = DesignTimeInput::ConvertForTemplate(*this, m_channel[input], m_description[input], input + 1);
    if (converted != kLoaded) return converted;
  }
  // The copy comes after the conversions so that the second slot matches the first as they left
  // it.
  if (OneChannel()) {
    m_channel[1] = m_channel[0];
    m_description[1] = m_description[0];
  }
  return kLoaded;
}

// The computation kind follows the current m_connection, so the plot kind must be chosen before
// this is called.
bool CLissajousInstrument::ShowComputations(int group) {
  const bool poincare = OneChannel();
  return m_screen->ShowComputations(poincare ? kPoincareKind : kLissajousKind, m_controlId, group, !poincare, true,
                                    false, -1);
}

// While a screen becomes a template each channel is a computation of its
// group; a cancel leaves none of them behind.
int CLissajousInstrument::ChooseComputations() {
  if (!ChoosePlotKind()) return kCreateCancelled;
  for (int input = 0; input < InputCount(); ++input) {
    m_channel[input] = 0;
    m_description[input].Empty();
    if (ShowComputations(input + 1)) continue;
    // Declining the second group also discards what was accepted for the first, so an abandoned
    // creation keeps no connections.
    DesignTimeInput::DiscardInputConnections(*this);
    return kCreateCancelled;
  }
  return kLoaded;
}

void CLissajousInstrument::ReselectInputs() {
  if (DesignTimeMenu::InTemplateEditing(*this)) {
    ReselectComputations();
    return;
  }
  InstrumentBusy busy(*this);
  if (!ChooseInputs()) return;
  ApplyScale();
  MarkModified();
}

void CLissajousInstrument::ReselectComputations() {
  // Taken before the kind dialog, which writes m_connection directly; the comparison at the end
  // depends on this older value.
  const int oldConnection = m_connection;
  if (!ChoosePlotKind()) return;
  for (int input = 0; input < InputCount(); ++input)
    if (ShowComputations(input + 1)) MarkModified();
  if (m_connection != oldConnection) StartNewKind();
}

// The running limits move together with the configured ones, so both start at 0 to 100. During
// creation there is no window yet and the function stops after the numbers; CreateAtDesignTime
// builds the chart itself later.
void CLissajousInstrument::StartNewKind() {
  m_scaleMax = m_runningMax = 100.0;
  m_scaleMin = m_runningMin = 0.0;
  if (!m_hWnd) return;
  ApplyFontAndMargins();
  SetUpChart();
}

bool CLissajousInstrument::ChoosePlotKind() {
  InstrumentBusy busy(*this);
  ScreenSettingsCanvas canvas(*m_screen);
  CAnimationLink dialog(this, &canvas);
  // A stored value other than kOneChannel is treated as two channels, both going into the dialog
  // and coming out of it.
  dialog.m_connectionKind = m_connection == kOneChannel ? kOneChannel : kTwoChannels;
  if (dialog.DoModal() != IDOK) return false;
  m_connection = dialog.m_connectionKind == kOneChannel ? kOneChannel : kTwoChannels;
  return true;
}

// All or nothing: kind, channels and descriptions are remembered first and put back if any channel
// dialog is declined. With two channels, accepting X and then cancelling Y restores the old X as
// well.
bool CLissajousInstrument::ChooseInputs() {
  const int oldConnection = m_connection;
  const int oldChannel[2] = {m_channel[0], m_channel[1]};
  const CString oldDescription[2] = {m_description[0], m_description[1]};
  // While a template is being applied the plot kind is already fixed, so its dialog is skipped and
  // the channel dialogs are told the control and group they fill.
  const bool applying = ConversionMode == 1 && m_screen->GetTemplateState() == kPlotTemplateApplied;
  if (!applying && !ChoosePlotKind()) return false;
  const bool poincare = OneChannel();
  for (int input = 0; input < InputCount(); ++input) {
    InputChannelChoice choice;
    choice.kind = poincare ? kPoincareKind : kLissajousKind;
    choice.titleText = poincare ? kPlotOneChannelTitle : input == 0 ? kPlotXChannelTitle : kPlotYChannelTitle;
    choice.channel = m_channel[input];
    if (applying) {
      choice.controlId = m_controlId;
      choice.group = input + 1;
    }
    if (!m_screen->ChooseInputChannel(*this, choice)) {
      // A cancel always gives the instrument back as it was and answers
      // false: answering true for a channel kept from before would have the
      // set-channels command mark an unchanged instrument modified.
      m_connection = oldConnection;
      for (int i = 0; i < 2; ++i) {
        m_channel[i] = oldChannel[i];
        m_description[i] = oldDescription[i];
      }
      return false;
    }
    m_channel[input] = choice.channel;
    m_description[input] = choice.description;
  }
  if (poincare) {
    m_channel[1] = m_channel[0];
    m_description[1] = m_description[0];
  }
  // Left until every dialog has been accepted, because StartNewKind overwrites the scale and the
  // cancel path does not restore it.
  if (m_connection != oldConnection) StartNewKind();
  return true;
}

// The dialog shows a single damping setting, read from slot 0.
void CLissajousInstrument::TakeValues(LissajousValues& v) {
  v.controlId = m_controlId;
  v.plotKind = m_connection == kOneChannel ? LissajousValues::kPoincare : LissajousValues::kLissajous;
  v.scaleMax = m_scaleMax;
  v.scaleMin = m_scaleMin;
  v.lineWidth = m_lineWidth;
  v.shadowCount = m_shadowMode;
  v.period = m_period;
  v.shadowColor = m_shadowColor;
  v.grid = m_grid;
  v.gridColor = m_gridColor;
  v.dampingOn = m_dampingOn[0] != 0;
  v.dampingPeriod = m_dampingPeriod[0];
}

// The running limits are set along with the scale, so a range widened earlier does not outlive the
// new settings. Damping is addressed as input 1 here, and switching it off passes a period of 0: a
// dialog period of 5 with damping off is handed on as 0.0.
void CLissajousInstrument::ApplyValues(const LissajousValues& v) {
  m_scaleMax = m_runningMax = v.scaleMax;
  m_scaleMin = m_runningMin = v.scaleMin;
  m_lineWidth = v.lineWidth;
  m_shadowMode = v.shadowCount;
  m_period = v.period;
  m_shadowColor = v.shadowColor;
  m_grid = v.grid;
  m_gridColor = v.gridColor;
  SetDampingPeriod(1, v.dampingOn ? v.dampingPeriod : 0.0);
  SetDampingEnabled(1, v.dampingOn);
}

bool CLissajousInstrument::EditDesignSettings() {
  InstrumentBusy busy(*this);
  LissajousValues values;
  TakeValues(values);
  // The dialog works on the local values, so leaving it without OK changes nothing in the
  // instrument.
  CLissajousSettings dialog(this, values);
  dialog.m_backgroundColor = m_backgroundColor;
  dialog.m_confirmColor = [this](COLORREF chosen) {
    return DesignTimeCommands::ConfirmColor(*this, m_backgroundColor, chosen);
  };
  if (dialog.DoModal() != IDOK) return false;
  ApplyValues(values);
  ShowSettings();
  MarkModified();
  return true;
}

void CLissajousInstrument::ShowSettings() {
  charts::Chart2D* chart = Chart();
  // Without a chart there is nothing to redraw; the new values are already in the members.
  if (!chart) return;
  ResetTrail();
  ApplySeriesStyle(1, false);
  instrument_chart::SetGrid(*chart, m_grid, m_gridColor);
}

// The title colour is derived from the background, so this has to run again whenever the
// background changes, as ShowColors does.
void CLissajousInstrument::ApplyAxisTitles() {
  charts::Chart2D* chart = Chart();
  if (!chart) return;
  const COLORREF contrast = ContrastColor(m_backgroundColor);
  for (const auto& [id, title] : {std::pair{charts::AxisId::X, u"x"}, std::pair{charts::AxisId::Y, u"y"}}) {
    charts::ChartAxis& axis = chart->EditAxis(id);
    axis.title = title;
    axis.titleColor = contrast;
  }
}

void CLissajousInstrument::ShowColors() {
  SetReportLook(true);
  ApplyAxisTitles();
}

void CLissajousInstrument::WriteRow(CRecLissajous& row) const {
  row.BackgroundColor = static_cast<int>(m_backgroundColor);
  row.ForeColor = static_cast<int>(m_foreColor);
  row.ShadowColor = static_cast<int>(m_shadowColor);
  row.Channel1Number = static_cast<short>(m_channel[0]);
  row.Channel2Number = static_cast<short>(m_channel[1]);
  row.Channel1Description = m_description[0];
  row.Channel2Description = m_description[1];
  row.ScaleMax = m_scaleMax;
  row.ScaleMin = m_scaleMin;
  row.Grid = m_grid;
  row.GridColor = static_cast<int>(m_gridColor);
  row.LineWidth = static_cast<decltype(row.LineWidth)>(m_lineWidth);
  row.Period = m_period;
  row.ShadowMode = static_cast<decltype(row.ShadowMode)>(m_shadowMode);
  row.AutoScaling = m_autoScaling;
  // The row has no separate damping switch here: 0 stands for off. A period of 2.5 is stored as
  // 2.5 while damping is on and as 0 while it is off.
  row.TimePeriod = m_dampingOn[0] && m_dampingPeriod[0] > 0 ? static_cast<float>(m_dampingPeriod[0]) : 0.0f;
  // Normalised as in the kind dialog, so the row holds one of the two known kinds.
  row.ConnectionType = static_cast<short>(m_connection == kOneChannel ? kOneChannel : kTwoChannels);
  row.LargeFont = m_largeFont;
}

bool CLissajousInstrument::SaveToDatabase() {
  return DesignTimeSave::Rows(*this, [this] {
    DesignTimeSave::RecordedRow<CRecLissajous>(*this, [this](CRecLissajous& row) { WriteRow(row); });
  });
}

void CLissajousInstrument::DeleteOwnRows(CADODatabase& screen) {
  DesignTimeInput::DeleteRowsOf(screen, m_controlId, {u"Lissajous"});
}

}  // namespace design
