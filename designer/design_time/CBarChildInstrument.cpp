/*
 * Creates and edits a bar that takes part of its state from a parent instrument. The parent is
 * known by m_parentId, and m_parent is the pointer found for it on the screen. EditSettings
 * resolves the parent and reads its state but draws nothing; creation and the settings command
 * apply the look afterwards.
 */
#include "designer/design_time/CBarChildInstrument.h"

#include "datafiles/Formatting.h"
#include "db/ScreenRecords.h"
#include "designer/design_time/DesignTimeInput.h"
#include "designer/design_time/DesignTimeMenu.h"
#include "designer/design_time/DesignTimeSave.h"
#include "designer/design_time/InstrumentBusy.h"
#include "designer/design_time/ScreenSettingsCanvas.h"
#include "designer/settings/CBarChildSettings.h"
#include "instruments/CScreen.h"

namespace design {

LRESULT CBarChildInstrument::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && lParam == 0 && LOWORD(wParam) == kDesignSettings && IsDesignMode()) {
    if (EditSettings()) {
      ApplyLook();
      Invalidate();
      MarkModified();
    }
    return 0;
  }
  // Caught ahead of the shared commands because here the sound command reads the parent again.
  if (message == WM_COMMAND && lParam == 0 && LOWORD(wParam) == DesignTimeMenu::kSound && IsDesignMode()) {
    FollowParentAgain();
    return 0;
  }
  if (DesignTimeCommands::Intercept(*this, Offer(), message, wParam, lParam)) return 0;
  return ::CBarChildInstrument::WindowProc(message, wParam, lParam);
}

int CBarChildInstrument::CreateAtDesignTime() {
  // The settings come before the window, so a cancelled creation has opened none.
  if (!EditSettings()) return kCreateCancelled;
  if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
  m_backgroundColor = m_screen->m_defaultInstrumentColor;
  if (m_color == m_backgroundColor) m_color = ContrastColor(m_backgroundColor);
  ApplyLook();
  return kLoaded;
}

void CBarChildInstrument::DeleteOwnRows(CADODatabase& screen) {
  DesignTimeInput::DeleteRowsOf(screen, m_controlId, {u"BarChild"});
}

bool CBarChildInstrument::SaveToDatabase() {
  return DesignTimeSave::Rows(*this, [this] {
    DesignTimeSave::Row<CRecBarChild>(*this, [this](CRecBarChild& row) { WriteRow(row); });
  });
}

void CBarChildInstrument::FollowParentAgain() {
  // The parent is looked up again by its id instead of relying on the pointer kept from earlier;
  // its state must be read before the look and the value are shown.
  m_parent = m_screen->FindInstrument(-1, m_parentId, true);
  ReadParentState();
  ApplyLook();
  ShowDesignValue();
  Invalidate();
}

// Returns true only after OK with a parent that is found on the screen; otherwise creation is
// cancelled and the settings command neither redraws nor marks the bar modified.
bool CBarChildInstrument::EditSettings() {
  InstrumentBusy busy(*this);
  ScreenSettingsCanvas canvas(*m_screen);
  CBarChildSettings dialog(this, &canvas);
  // A chosen colour is checked against the bar's background colour while the dialog is still open.
  dialog.m_confirmColor = [this](COLORREF chosen) {
    return DesignTimeCommands::ConfirmColor(*this, m_backgroundColor, chosen);
  };
  if (m_parent) dialog.m_parentName = m_parent->m_name;
  // The dialog holds the orientation as an index and the bar as a flag, so it is converted here
  // and back again after OK.
  dialog.m_orientation = m_vertical ? CBarChildSettings::kVerticalIndex : CBarChildSettings::kHorizontalIndex;
  dialog.m_feedbackColor = m_colorAbove;
  dialog.m_showScale = m_showScale;
  if (dialog.DoModal() != IDOK) return false;
  m_vertical = dialog.m_orientation == CBarChildSettings::kVerticalIndex;
  m_colorAbove = dialog.m_feedbackColor;
  m_showScale = dialog.m_showScale;
  m_parentId = dialog.m_parentId;
  m_parent = m_screen->FindInstrument(-1, m_parentId, true);
  if (!m_parent) return false;
  ReadParentState();
  return true;
}

}  // namespace design
