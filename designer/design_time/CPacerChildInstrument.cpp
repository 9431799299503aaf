/*
 * Ties a pacer child to a parent pacer on the canvas and keeps that link in its row. SelectParent
 * sets the parent both at creation and from the menu, and stores it as an id and as a pointer that
 * must agree. The look comes from OnScreenTimer, run once after creation and again on the refresh
 * command.
 */
#include "designer/design_time/CPacerChildInstrument.h"

#include "db/ScreenRecords.h"
#include "designer/CSelectParent.h"
#include "designer/design_time/DesignTimeCommands.h"
#include "designer/design_time/DesignTimeInput.h"
#include "designer/design_time/DesignTimeMenu.h"
#include "designer/design_time/DesignTimeSave.h"
#include "designer/design_time/InstrumentBusy.h"
#include "designer/design_time/ScreenSettingsCanvas.h"
#include "instruments/CScreen.h"

namespace design {

namespace {

constexpr UINT kSelectParentCommand = 6002;

}  // namespace

// The dialog opens on the present parent, and a cancel returns before the id or the pointer is
// touched.
bool CPacerChildInstrument::SelectParent() {
  InstrumentBusy busy(*this);
  ScreenSettingsCanvas canvas(*m_screen);
  CSelectParent dialog(this, &canvas);
  dialog.m_parentId = ParentID;
  if (dialog.DoModal() != IDOK) return false;
  ParentID = dialog.m_parentId;
  ParentPacer = m_screen->FindInstrument(-1, ParentID, true);
  MarkModified();
  return true;
}

int CPacerChildInstrument::CreateAtDesignTime() {
  // The parent is chosen before the window is made, so a cancel leaves no window and OnScreenTimer
  // below finds a parent set.
  if (!SelectParent()) return kCreateCancelled;
  if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
  // The child takes its look from its parent.
  OnScreenTimer();
  return kLoaded;
}

bool CPacerChildInstrument::SaveToDatabase() {
  return DesignTimeSave::Rows(*this, [this] {
    // The id is narrowed to a short for the column, so it must stay within 32767.
    DesignTimeSave::RecordedRow<CRecPacerChild>(*this,
                                                [this](CRecPacerChild& row) { row.ParentID = short(ParentID); });
  });
}

void CPacerChildInstrument::DeleteOwnRows(CADODatabase& screen) {
  DesignTimeInput::DeleteRowsOf(screen, m_controlId, {u"PacerChild"});
}

// The child has no look or input of its own: its menu chooses the parent
// and takes the parent's look again.
DesignOffer CPacerChildInstrument::Offer() {
  DesignOffer offer;
  // The kSound id serves as the refresh item here; WindowProc catches it ahead of Intercept, so it
  // does not reach the shared handling.
  offer.ownItems = {{kSelectParentCommand, 731},     {DesignTimeMenu::kSound, 339}, {},
                    {DesignTimeMenu::kShowConnected, 169}, {},
                    {DesignTimeMenu::kDelete, 159},        {DesignTimeMenu::kDuplicate, 142}};
  return offer;
}

LRESULT CPacerChildInstrument::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && lParam == 0 && IsDesignMode() && LOWORD(wParam) == kSelectParentCommand) {
    SelectParent();
    return 0;
  }
  // "Refresh": the parent's look again, after the parent was changed.
  if (message == WM_COMMAND && lParam == 0 && IsDesignMode() && LOWORD(wParam) == DesignTimeMenu::kSound) {
    OnScreenTimer();
    Invalidate();
    return 0;
  }
  if (DesignTimeCommands::Intercept(*this, Offer(), message, wParam, lParam)) return 0;
  return ::CPacerChildInstrument::WindowProc(message, wParam, lParam);
}

}  // namespace design
