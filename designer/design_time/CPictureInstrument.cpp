/*
 * Creates, recolours, saves and deletes a picture on the canvas, with the picture choice serving
 * both as the creation step and as the settings. Each accepted change of picture or background
 * ends in ShowPicture, which brings the window up to date.
 */
#include "designer/design_time/CPictureInstrument.h"

#include "db/ScreenRecords.h"
#include "designer/design_time/DesignTimeInput.h"
#include "designer/design_time/DesignTimeSave.h"
#include "designer/design_time/DesignTimeMenu.h"
#include "designer/design_time/InstrumentBusy.h"
#include "instruments/CScreen.h"

namespace design {

LRESULT CPictureInstrument::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && lParam == 0 && IsDesignMode()) {
    switch (LOWORD(wParam)) {
      case kDesignSettings: EditDesignSettings(); return 0;
      case DesignTimeMenu::kBackgroundColor:
        // A picture has no signal to stand out from the background, so no second colour is passed
        // for comparison.
        if (DesignTimeCommands::EditColor(*this, m_backgroundColor, nullptr)) ShowPicture();
        return 0;
      default: break;
    }
  }
  if (DesignTimeCommands::Intercept(*this, Offer(), message, wParam, lParam)) return 0;
  return ::CPictureInstrument::WindowProc(message, wParam, lParam);
}

DesignOffer CPictureInstrument::Offer() {
  constexpr int kBackgroundText = 156, kSettingsText = 177, kDeleteText = 159, kDuplicateText = 142;
  DesignOffer offer;
  // WindowProc answers the background and settings items itself; delete and duplicate have no case
  // there and go on to Intercept.
  offer.ownItems = {{DesignTimeMenu::kBackgroundColor, kBackgroundText},
                    {kDesignSettings, kSettingsText},
                    {},
                    {DesignTimeMenu::kDelete, kDeleteText},
                    {DesignTimeMenu::kDuplicate, kDuplicateText}};
  return offer;
}

int CPictureInstrument::CreateAtDesignTime() {
  // The picture is chosen before the window is created, so a cancelled choice leaves no window to
  // remove.
  if (!ChoosePicture()) return kCreateCancelled;
  if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
  ShowPicture();
  return kLoaded;
}

bool CPictureInstrument::EditDesignSettings() {
  InstrumentBusy busy(*this);
  // A cancelled choice returns before the redraw and before the instrument is marked modified.
  if (!ChoosePicture()) return false;
  ShowPicture();
  MarkModified();
  return true;
}

void CPictureInstrument::DeleteOwnRows(CADODatabase& screen) {
  DesignTimeInput::DeleteRowsOf(screen, m_controlId, {u"PictureInstrument"});
}

bool CPictureInstrument::SaveToDatabase() {
  return DesignTimeSave::Rows(*this, [this] {
    DesignTimeSave::Row<CRecPictureInstrument>(*this, [this](CRecPictureInstrument& row) { WriteRow(row); });
  });
}

}  // namespace design
