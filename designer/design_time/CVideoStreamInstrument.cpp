/*
 * Lets a video stream instrument be created, connected, edited and saved on the design canvas. The
 * connections live in m_actions, and loading, choosing, renaming and dependency checks pass that
 * list to the ActionDesignTime helpers, while this class handles the window, the row and the
 * background colour. Commands reach OnDesignCommand first, then the shared designer handlers, then
 * the running program's class.
 */
#include "designer/design_time/CVideoStreamInstrument.h"

#include "db/ScreenRecords.h"
#include "designer/design_time/ActionConnectionsCanvas.h"
#include "designer/design_time/ActionDesignTime.h"
#include "designer/design_time/DesignTimeCommands.h"
#include "designer/design_time/DesignTimeInput.h"
#include "designer/design_time/DesignTimeMenu.h"
#include "designer/design_time/DesignTimeSave.h"
#include "designer/design_time/InstrumentBusy.h"
#include "instruments/CScreen.h"

namespace design {

namespace {

constexpr UINT kStreamSettingsCommand = 6002;
constexpr UINT kStreamSetChannelsCommand = 6003;

}  // namespace

int CVideoStreamInstrument::LoadFromDatabase(int controlId) {
  const int result = ::CVideoStreamInstrument::LoadFromDatabase(controlId);
  if (result != kLoaded) return result;
  // Conversion works on the connections just loaded, so it runs only after a successful load, and
  // its result becomes the result of the load.
  return ActionDesignTime::ConvertForTemplate(*this, m_actions);
}

// The window comes before the template choice. With any other ConversionMode nothing is asked, and
// connections are made later through the settings.
int CVideoStreamInstrument::CreateAtDesignTime() {
  if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
  if (ConversionMode == 1) {
    const int chosen = ActionDesignTime::ChooseForTemplate(*this, m_actions);
    if (chosen != kLoaded) {
      // Connections gathered before the choice was given up are dropped, so that none remain for
      // an instrument that is not created.
      DesignTimeInput::DiscardInputConnections(*this);
      return chosen;
    }
  }
  m_backgroundColor = m_screen->m_defaultInstrumentColor;
  ApplyBackgroundColor();
  return kLoaded;
}

bool CVideoStreamInstrument::SaveToDatabase() {
  return DesignTimeSave::Rows(*this, [this] {
    DesignTimeSave::Row<CRecVideoInstrument>(*this, [this](CRecVideoInstrument& row) { WriteRow(row); });
  });
}

bool CVideoStreamInstrument::ChooseInputs() { return ActionDesignTime::ChooseChannels(*this, m_actions); }

void CVideoStreamInstrument::DeleteOwnRows(CADODatabase& screen) {
  DesignTimeInput::DeleteRowsOf(screen, m_controlId, {u"Video"});
}

bool CVideoStreamInstrument::IsIndependentOf(int controlId) {
  if (ActionDesignTime::Reads(m_actions, controlId)) return false;
  // The inhibiting control counts only when inhibition is not by channel: with
  // m_inhibitByControlId at 12, asking about 12 answers false, unless m_inhibitByChannel is set.
  return m_inhibitByChannel || m_inhibitByControlId != controlId;
}

void CVideoStreamInstrument::OnSourceRenamed(int controlId, const CString& name) {
  ActionDesignTime::Rename(m_actions, controlId, name);
}

bool CVideoStreamInstrument::OnDesignCommand(UINT command) {
  if (command == kStreamSettingsCommand) {
    InstrumentBusy busy(*this);
    // This object has to outlive the settings call, which is lent access to the connections
    // through it.
    ActionConnectionsCanvas connections(*this);
    if (OnEditSettings(ActionDesignTime::Lent(*this, connections))) MarkModified();
    return true;
  }
  if (command == kStreamSetChannelsCommand) {
    if (DesignTimeMenu::InTemplateEditing(*this)) ActionDesignTime::SetChannelsForTemplate(*this, m_actions);
    // The command counts as handled outside template editing too, where connections are edited
    // through the settings.
    return true;
  }
  // Outside template editing the shared class lists the connections.
  if (command == DesignTimeMenu::kShowConnected && DesignTimeMenu::InTemplateEditing(*this)) {
    ActionDesignTime::ShowForTemplate(*this, m_actions);
    return true;
  }
  if (command == DesignTimeMenu::kBackgroundColor) {
    // The colour is applied to the window only when the edit reports a change.
    if (DesignTimeCommands::EditColor(*this, m_backgroundColor, nullptr)) ApplyBackgroundColor();
    return true;
  }
  return false;
}

LRESULT CVideoStreamInstrument::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && lParam == 0 && IsDesignMode() && OnDesignCommand(LOWORD(wParam))) return 0;
  if (DesignTimeCommands::Intercept(*this, Offer(), message, wParam, lParam)) return 0;
  return ::CVideoStreamInstrument::WindowProc(message, wParam, lParam);
}

}  // namespace design
