#include "designer/design_time/CMovieInstrument.h"

#include "db/ScreenRecords.h"
#include "designer/design_time/ActionConnectionsCanvas.h"
#include "designer/design_time/ActionDesignTime.h"
#include "designer/design_time/DesignTimeCommands.h"
#include "designer/design_time/DesignTimeInput.h"
#include "designer/design_time/DesignTimeMenu.h"
#include "designer/design_time/DesignTimeSave.h"
#include "designer/design_time/InstrumentBusy.h"
#include "instruments/CScreen.h"
#include "instruments/InstrumentRows.h"

namespace design {

namespace {

constexpr UINT kSettingsCommand = 6002;
constexpr UINT kSetChannelsCommand = 6003;

}  // namespace

void CMovieInstrument::UpdateToolButton(CScreen& canvas) {
  ActionDesignTime::EnableInstrumentButton(canvas, kToolButton, canvas.CountMovieInstruments() < kMostMovies);
}

bool CMovieInstrument::ClearStoredInhibit(int controlId) {
  CRecMovie row(&m_screen->ScreenDatabase());
  if (OpenInstrumentRow(row, controlId, false) != kLoaded) return false;
  if (row.InhibitByControlID == 0 && !row.InhibitByChannel && CString(row.InhibitBy).IsEmpty()) return false;
  row.Edit();
  row.InhibitBy = CString();
  row.InhibitByControlID = 0;
  row.InhibitByChannel = false;
  row.Update();
  return true;
}

int CMovieInstrument::LoadFromDatabase(int controlId) {
  const bool rewritten = ConversionMode == 0 && ClearStoredInhibit(controlId);
  const int result = ::CMovieInstrument::LoadFromDatabase(controlId);
  if (result != kLoaded) return result;
  if (rewritten) MarkModified();
  // A copy shows the camera its original leaves free, not the same one.
  if (m_screen->IsPastingCopy()) m_cameraFlag = FreeCameraFlag();
  const int converted = ActionDesignTime::ConvertForTemplate(*this, m_actions.inputs);
  UpdateToolButton(*m_screen);
  return converted;
}

int CMovieInstrument::FreeCameraFlag() {
  // The new instrument is in the screen's list already: the first other
  // movie decides.
  for (CInstrument* other : m_screen->Instruments())
    if (other != this && other->GetInstrumentType() == kType)
      return static_cast<::CMovieInstrument*>(other)->m_cameraFlag != 0 ? 0 : 1;
  return 0;
}

int CMovieInstrument::CreateAtDesignTime() {
  if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
  m_cameraFlag = FreeCameraFlag();
  if (ConversionMode == 1) {
    const int chosen = ActionDesignTime::ChooseForTemplate(*this, m_actions.inputs);
    // A creation given up leaves no rows that its computations dialogs
    // wrote for the discarded instrument.
    if (chosen != kLoaded) {
      DesignTimeInput::DiscardInputConnections(*this);
      return chosen;
    }
  }
  UpdateToolButton(*m_screen);
  return kLoaded;
}

bool CMovieInstrument::SaveToDatabase() {
  const bool saved =
      DesignTimeSave::Rows(*this, [this] { DesignTimeSave::Row<CRecMovie>(*this, [this](CRecMovie& row) { WriteRow(row); }); });
  if (saved) m_rowStored = true;
  return saved;
}

bool CMovieInstrument::ChooseInputs() {
  // A movie inhibited by a channel that is still to be chosen has every
  // action's channel asked for again.
  const bool everyAction = m_actions.inhibitByChannel && m_actions.inhibitByControlId == 0;
  return ActionDesignTime::ChooseChannels(*this, m_actions.inputs, everyAction);
}

bool CMovieInstrument::DeleteAtDesignTime() {
  CScreen& canvas = *m_screen;
  // A deleted instrument is gone with its window: only the canvas is left.
  if (!::CMovieInstrument::DeleteAtDesignTime()) return false;
  UpdateToolButton(canvas);
  return true;
}

void CMovieInstrument::DeleteOwnRows(CADODatabase& screen) {
  DesignTimeInput::DeleteRowsOf(screen, m_controlId, {u"Movie"});
}

bool CMovieInstrument::IsIndependentOf(int controlId) {
  if (ActionDesignTime::Reads(m_actions.inputs, controlId)) return false;
  return m_actions.inhibitByChannel || m_actions.inhibitByControlId != controlId;
}

void CMovieInstrument::OnSourceRenamed(int controlId, const CString& name) {
  ActionDesignTime::Rename(m_actions.inputs, controlId, name);
}

bool CMovieInstrument::OnDesignCommand(UINT command) {
  if (command == kSettingsCommand) {
    InstrumentBusy busy(*this);
    ActionConnectionsCanvas connections(*this);
    if (!OnEditSettings(ActionDesignTime::Lent(*this, connections))) return true;
    // The dialog's OK wrote the instrument's row.
    m_bHasRecord = m_rowStored;
    MarkModified();
    return true;
  }
  if (command == kSetChannelsCommand) {
    if (DesignTimeMenu::InTemplateEditing(*this)) ActionDesignTime::SetChannelsForTemplate(*this, m_actions.inputs);
    return true;
  }
  // Outside template editing the shared class lists the connections.
  if (command == DesignTimeMenu::kShowConnected && DesignTimeMenu::InTemplateEditing(*this)) {
    ActionDesignTime::ShowForTemplate(*this, m_actions.inputs);
    return true;
  }
  return false;
}

LRESULT CMovieInstrument::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && lParam == 0 && IsDesignMode() && OnDesignCommand(LOWORD(wParam))) return 0;
  if (DesignTimeCommands::Intercept(*this, Offer(), message, wParam, lParam)) return 0;
  return ::CMovieInstrument::WindowProc(message, wParam, lParam);
}

}  // namespace design
