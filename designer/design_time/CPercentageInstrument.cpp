/*
 * Runs the percentage instrument's design-time life: creation, loading, menu commands, the
 * settings dialog and saving. Settings travel through a PercentageValues copy that TakeValues
 * fills and ApplyValues writes back after OK, so the two must cover the same fields. Creation
 * settles the channel first, then the window, then the settings, and a refusal at one step ends it
 * there. Visible changes to the colours go through ShowLook, which redraws the threshold line
 * after the look.
 */
#include "designer/design_time/CPercentageInstrument.h"

#include "datafiles/Formatting.h"
#include "db/ScreenRecords.h"
#include "designer/design_time/DesignTimeInput.h"
#include "designer/design_time/DesignTimeSave.h"
#include "designer/design_time/InstrumentBusy.h"
#include "designer/design_time/ScreenSettingsCanvas.h"
#include "designer/settings/CPercentageSettings.h"
#include "instruments/CScreen.h"
#include "instruments/InputChannelChoice.h"

namespace design {

LRESULT CPercentageInstrument::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Menu and accelerator commands arrive with lParam 0, while a control's notification carries its
  // window handle there, so a child control with the same id does not open the settings.
  if (message == WM_COMMAND && lParam == 0 && LOWORD(wParam) == kDesignSettings && IsDesignMode()) {
    EditDesignSettings();
    return 0;
  }
  if (DesignTimeCommands::Intercept(*this, Offer(), message, wParam, lParam)) return 0;
  return ::CPercentageInstrument::WindowProc(message, wParam, lParam);
}

// The offer points into this instrument's own members and its callbacks capture this, so it must
// not outlive the instrument. WindowProc builds a new one for each message it passes to Intercept.
DesignOffer CPercentageInstrument::Offer() {
  DesignOffer offer;
  offer.autoScaling = &m_autoScaling;
  offer.largeFont = &m_largeFont;
  offer.showFont = [this] { ApplyLook(); };
  offer.signalColor = &m_color;
  // The chart and the texts hold the colours.
  offer.showColors = [this] { ShowLook(); };
  offer.computationKind = kComputationKind;
  offer.inputDescription = &m_channelDescription;
  return offer;
}

// A failed shared load is returned at once, before the type or the channel is touched. After a
// successful one the result of the template conversion becomes the result of the load, so callers
// see a failure there as a failed load.
int CPercentageInstrument::LoadFromDatabase(int controlId) {
  const int result = ::CPercentageInstrument::LoadFromDatabase(controlId);
  if (result != kLoaded) return result;
  m_calculationType = m_originalCalculationType;
  // Loading can run before the window exists, and then there is nothing to draw on.
  if (m_hWnd) DrawThresholdLine();
  return DesignTimeInput::ConvertForTemplate(*this, m_channel, m_channelDescription);
}

int CPercentageInstrument::CreateAtDesignTime() {
  const int input = DesignTimeInput::ChooseNewInput(*this, kComputationKind, [this] { return ChooseInputs(); },
                                                    m_channel, m_channelDescription);
  if (input != kLoaded) return input;
  if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
  // Cancelling the settings cancels the whole creation, although the window already exists by now.
  if (!EditDesignSettings()) return kCreateCancelled;
  m_backgroundColor = m_screen->m_defaultInstrumentColor;
  // A signal in the background's own colour would be invisible, so it takes the contrasting one.
  // This needs the new background to be set first.
  if (m_color == m_backgroundColor) m_color = ContrastColor(m_backgroundColor);
  ShowLook();
  return kLoaded;
}

// The canvas shows the threshold line where the session's screen will show
// it: the shared look leaves it out while a screen is designed.
void CPercentageInstrument::ShowLook() {
  ApplyLook();
  DrawThresholdLine();
}

bool CPercentageInstrument::ChooseInputs() {
  // The braces bind the members themselves, so the choice lands directly in the instrument. Their
  // order is the contract with ChooseInto.
  return DesignTimeInput::ChooseInto(*this, {m_channel, m_channelDescription, m_arrayItemMode, m_algorithm, m_arrayItem,
                                             m_effectiveAlgorithm, m_itemStride});
}

void CPercentageInstrument::OnSourceRenamed(int controlId, const CString& name) {
  // The inhibit id is a channel number or a control id, as byChannel says. With byChannel set and
  // id 12, renaming control 12 concerns something else and must leave the description alone.
  if (!m_inhibit.byChannel && m_inhibit.id == controlId) m_inhibit.description = name;
}

void CPercentageInstrument::DeleteOwnRows(CADODatabase& screen) {
  DesignTimeInput::DeleteRowsOf(screen, m_controlId, {u"PercentageInstrument"});
}

bool CPercentageInstrument::SaveToDatabase() {
  return DesignTimeSave::Rows(*this, [this] {
    DesignTimeSave::Row<CRecPercentage>(*this, [this](CRecPercentage& row) { WriteRow(row); });
  });
}

bool CPercentageInstrument::EditDesignSettings() {
  InstrumentBusy busy(*this);
  PercentageValues values;
  // The dialog edits this copy, so Cancel leaves the instrument's members as they were.
  TakeValues(values);
  ScreenSettingsCanvas canvas(*m_screen);
  CPercentageSettings dialog(GetDialogOwner(), values, &canvas);
  dialog.m_confirmColor = [this](COLORREF chosen) {
    return DesignTimeCommands::ConfirmColor(*this, m_backgroundColor, chosen);
  };
  dialog.m_connectedTo = DesignTimeInput::ConnectedToText(m_channel, m_channelDescription);
  if (dialog.DoModal() != IDOK) return false;
  ApplyValues(values);
  ShowLook();
  Invalidate();
  MarkModified();
  return true;
}

void CPercentageInstrument::TakeValues(PercentageValues& v) {
  v.controlId = m_controlId;
  v.name = m_name;
  v.yMinimum = m_minimum;
  v.yMaximum = m_maximum;
  v.twoPolarity = m_twoPolarity;
  v.showScale = m_showScale;
  v.invert = m_invert;
  v.horizontal = m_horizontal;
  v.align = m_align;
  v.slidingWindow = m_slidingWindow;
  v.calculationType = m_calculationType;
  v.thresholdValue = m_threshold1;
  v.targetValue = m_targetValue;
  v.deltaThreshold = m_deltaThreshold;
  v.movement = m_thresholdMovement;
  v.period = m_movePeriod;
  v.levels = m_numberOfLevels;
  v.feedbackColor = m_colorAbove;
  v.outputAbove = m_outputAbove;
  v.colorChange = m_colorChange;
  v.inhibitName = m_inhibit.description;
  v.inhibitId = m_inhibit.id;
  v.inhibitByChannel = m_inhibit.byChannel;
  // Only the first damping entry is edited here; ApplyValues hands it back through the setters
  // under number 1.
  v.dampingOn = m_dampingOn[0] != 0;
  v.dampingPeriod = m_dampingPeriod[0];
}

void CPercentageInstrument::ApplyValues(const PercentageValues& v) {
  m_name = v.name;
  m_minimum = v.yMinimum;
  m_maximum = v.yMaximum;
  m_twoPolarity = v.twoPolarity;
  m_showScale = v.showScale;
  m_invert = v.invert;
  m_horizontal = v.horizontal;
  m_align = v.align;
  m_slidingWindow = v.slidingWindow;
  m_calculationType = static_cast<std::int16_t>(v.calculationType);
  // Both copies take the choice, because LoadFromDatabase sets the working type from the original
  // one.
  m_originalCalculationType = m_calculationType;
  m_threshold1 = v.thresholdValue;
  m_targetValue = v.targetValue;
  m_deltaThreshold = v.deltaThreshold;
  m_thresholdMovement = static_cast<std::int16_t>(v.movement);
  m_movePeriod = v.period;
  m_numberOfLevels = static_cast<std::int16_t>(v.levels);
  m_colorAbove = v.feedbackColor;
  m_outputAbove = v.outputAbove;
  m_colorChange = static_cast<std::uint8_t>(v.colorChange);
  m_inhibit.description = v.inhibitName;
  m_inhibit.id = v.inhibitId;
  m_inhibit.byChannel = v.inhibitByChannel;
  // With damping off the period is handed over as 0, whatever the dialog held: a period of 2.5
  // with the switch off arrives as 0.0. The period is set before the switch, so damping is not
  // turned on with the old period.
  SetDampingPeriod(1, v.dampingOn ? v.dampingPeriod : 0.0);
  SetDampingEnabled(1, v.dampingOn);
}

}  // namespace design
