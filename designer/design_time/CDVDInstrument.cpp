#include "designer/design_time/CDVDInstrument.h"

#include <span>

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

constexpr UINT kDvdSettingsCommand = 6002;
constexpr UINT kDvdSetChannelsCommand = 6003;
constexpr UINT kDvdConnectionsCommand = 6004;

}  // namespace

bool CDVDInstrument::ClearStoredZoom(int controlId) {
  CRecDVDInstrument row(&m_screen->ScreenDatabase());
  if (OpenInstrumentRow(row, controlId, false) != kLoaded) return false;
  if (row.SizeActionSource == 0 || row.ZoomActionSource == 0) return false;
  row.Edit();
  row.ZoomActionSource = 0;
  row.ChannelZoomNumber = 0;
  row.ChannelZoomDescription = CString();
  row.ZoomOut = false;
  row.ZoomStepValue = 0;
  row.Update();
  return true;
}

int CDVDInstrument::LoadFromDatabase(int controlId) {
  m_keepSizeAndZoom = IsAlternativeDvdMode();
  const bool rewritten = !m_keepSizeAndZoom && ClearStoredZoom(controlId);
  const int result = ::CDVDInstrument::LoadFromDatabase(controlId);
  if (result != kLoaded) return result;
  if (rewritten) MarkModified();
  const int converted = ActionDesignTime::ConvertForTemplate(*this, m_inputs);
  ActionDesignTime::EnableInstrumentButton(*m_screen, kToolButton, false);
  return converted;
}

int CDVDInstrument::CreateAtDesignTime() {
  if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
  if (ConversionMode == 1) {
    const int chosen = ActionDesignTime::ChooseForTemplate(*this, m_inputs);
    if (chosen != kLoaded) {
      DesignTimeInput::DiscardInputConnections(*this);
      return chosen;
    }
  }
  m_backgroundColor = m_screen->m_defaultInstrumentColor;
  for (CPictureCtrlEx* picture : {&m_placeMat, &m_waitPicture})
    if (picture->m_hWnd) picture->SetBackColor(m_backgroundColor);
  ActionDesignTime::EnableInstrumentButton(*m_screen, kToolButton, false);
  return kLoaded;
}

bool CDVDInstrument::SaveToDatabase() {
  const bool saved =
      DesignTimeSave::Rows(*this, [this] { DesignTimeSave::Row<CRecDVDInstrument>(*this, [this](CRecDVDInstrument& row) { WriteRow(row); }); });
  if (saved) m_rowStored = true;
  return saved;
}

bool CDVDInstrument::ChooseInputs() { return ActionDesignTime::ChooseChannels(*this, m_inputs); }

bool CDVDInstrument::DeleteAtDesignTime() {
  // A screen holds one DVD: the canvas offers another only once this one
  // is gone, not when its deletion was declined or failed.
  const bool deleted = ::CDVDInstrument::DeleteAtDesignTime();
  if (deleted) ActionDesignTime::EnableInstrumentButton(*m_screen, kToolButton, true);
  return deleted;
}

void CDVDInstrument::DeleteOwnRows(CADODatabase& screen) {
  DesignTimeInput::DeleteRowsOf(screen, m_controlId, {u"DVD"});
}

bool CDVDInstrument::IsIndependentOf(int controlId) {
  if (ActionDesignTime::Reads(m_inputs, controlId)) return false;
  return m_inhibitByChannel || m_inhibitByControlId != controlId;
}

void CDVDInstrument::OnSourceRenamed(int controlId, const CString& name) {
  ActionDesignTime::Rename(m_inputs, controlId, name);
}

CString CDVDInstrument::DesignConnectionsText() const {
  int texts[kInputCount];
  for (int i = 0; i < kInputCount; ++i) texts[i] = ActionDesignTime::ActionText(kType, i);
  std::span<const BooleanInput> listed(m_inputs);
  if (IsAlternativeDvdMode()) listed = listed.first(kAlternativeModeActions);
  return BooleanInputsText(listed, texts, true);
}

bool CDVDInstrument::OnDesignCommand(UINT command) {
  switch (command) {
    case kDvdSettingsCommand: {
      InstrumentBusy busy(*this);
      ActionConnectionsCanvas connections(*this);
      if (!OnEditSettings(ActionDesignTime::Lent(*this, connections))) return true;
      // The dialog's OK wrote the instrument's row.
      m_bHasRecord = m_rowStored;
      MarkModified();
      return true;
    }
    case kDvdSetChannelsCommand:
      if (DesignTimeMenu::InTemplateEditing(*this)) ActionDesignTime::SetChannelsForTemplate(*this, m_inputs);
      return true;
    case kDvdConnectionsCommand:
      if (DesignTimeMenu::InTemplateEditing(*this))
        ActionDesignTime::ShowForTemplate(*this, m_inputs);
      else
        ShowConnectedChannels(DesignConnectionsText(), 0);
      return true;
    default:
      return false;
  }
}

LRESULT CDVDInstrument::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && lParam == 0 && IsDesignMode() && OnDesignCommand(LOWORD(wParam))) return 0;
  if (message == WM_COMMAND && lParam == 0 && LOWORD(wParam) == DesignTimeMenu::kBackgroundColor && IsDesignMode()) {
    if (DesignTimeCommands::EditColor(*this, m_backgroundColor, nullptr))
      for (CPictureCtrlEx* picture : {&m_placeMat, &m_waitPicture})
        if (picture->m_hWnd) picture->SetBackColor(m_backgroundColor);
    return 0;
  }
  if (DesignTimeCommands::Intercept(*this, Offer(), message, wParam, lParam)) return 0;
  return ::CDVDInstrument::WindowProc(message, wParam, lParam);
}

}  // namespace design
