/*
 * Runs the link's design-time life around one settings dialog, which lends the canvas's
 * instruments as sources. Creating the link and editing it later both go through that dialog, and
 * the source ids and names it leaves in the members are what the checks, the rename handler and
 * the saved row work from. A new link gets its window only once at least one source is set.
 */
#include "designer/design_time/CLinkInstrument.h"

#include <algorithm>

#include "datafiles/ProgramTexts.h"
#include "designer/PanelsmithTexts.h"
#include "db/ScreenRecords.h"
#include "designer/design_time/ActionConnectionsCanvas.h"
#include "designer/design_time/DesignTimeInput.h"
#include "designer/design_time/DesignTimeSave.h"
#include "designer/design_time/InstrumentBusy.h"
#include "instruments/CScreen.h"

namespace design {

namespace {

constexpr int kLinkNotConfiguredText = 269;

}  // namespace

LRESULT CLinkInstrument::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The settings are the class's own; the shared handlers leave them alone.
  if (message == WM_COMMAND && lParam == 0 && LOWORD(wParam) == kEditSettingsDesign && IsDesignMode()) {
    InstrumentBusy busy(*this);
    // The caption is refreshed only when the dialog was accepted.
    if (EditOnCanvas()) ShowLinkName();
    return 0;
  }
  if (DesignTimeCommands::Intercept(*this, Offer(), message, wParam, lParam)) return 0;
  return ::CLinkInstrument::WindowProc(message, wParam, lParam);
}

int CLinkInstrument::CreateAtDesignTime() {
  if (!EditOnCanvas()) return kCreateCancelled;
  // Accepting the dialog is not enough: with all source ids still 0 the user gets a message and no
  // window is made.
  if (!HasInputsConnected()) {
    m_screen->MessageBox(PanelsmithText(kLinkNotConfiguredText), g_strAppTitle, MB_OK);
    return kCreateCancelled;
  }
  if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
  ShowLinkName();
  return kLoaded;
}

bool CLinkInstrument::EditOnCanvas() {
  ActionConnectionsCanvas sources(*this);
  return EditSettings(&sources);
}

bool CLinkInstrument::HasInputsConnected() {
  // An id of 0 marks an empty slot.
  return std::any_of(m_inputIds.begin(), m_inputIds.end(), [](int id) { return id != 0; });
}

bool CLinkInstrument::IsIndependentOf(int controlId) {
  return std::find(m_inputIds.begin(), m_inputIds.end(), controlId) == m_inputIds.end();
}

void CLinkInstrument::OnSourceRenamed(int controlId, const CString& name) {
  // No early exit, because one source may fill several slots and each must take the new name.
  for (int i = 0; i < kInputCount; ++i)
    if (m_inputIds[i] == controlId) m_inputNames[i] = name;
}

bool CLinkInstrument::SaveToDatabase() {
  return DesignTimeSave::Rows(*this, [this] {
    DesignTimeSave::Row<CRecLinkInfo>(*this, [this](CRecLinkInfo& row) { WriteLinkRow(row); });
  });
}

void CLinkInstrument::DeleteOwnRows(CADODatabase& screen) {
  DesignTimeInput::DeleteRowsOf(screen, m_controlId, {u"Link"});
}

}  // namespace design
