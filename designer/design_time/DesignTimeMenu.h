// The designer's context menus of the instruments: 160 of the graph and
// value instruments, 154 of the text instrument and 204 of the instruments
// without a display. Their items are captioned from the designer's texts
// and trimmed to what the instrument's class offers and to the editing
// mode (a screen or a screen template).
#pragma once

#include <vector>

#include "designer/design_time/DesignOffer.h"
#include "mfc/CMenu.h"
#include "mfc/CPoint.h"
#include "win32/WinTypes.h"

class CInstrument;

namespace design {

class DesignTimeMenu {
 public:
  enum Command : UINT {
    kSignalColor = 6000,
    kBackgroundColor = 6001,
    kSettings = 6002,
    kSetChannels = 6003,
    kShowConnected = 6004,
    kRestore3D = 6005,
    kSound = 6006,
    kDelete = 6007,
    kFont = 6008,
    kSetText = 6009,
    kTransparent = 6010,
    kAlignLeft = 6011,
    kAlignCentre = 6012,
    kAlignRight = 6013,
    kAutoScale = 6019,
    kDuplicate = 6020,
    kLargeFont = 8590,
  };

  // Loads the class's menu into `loaded` and answers its popup, or null.
  static HMENU Build(CMenu& loaded, CInstrument& instrument, const DesignOffer& offer);
  // Tracks it at the screen point of a right click; a request from the
  // keyboard (-1, -1) opens it at the instrument's client origin. Nothing
  // outside design mode. The pick arrives at the instrument as WM_COMMAND.
  static void Open(CInstrument& instrument, const DesignOffer& offer, CPoint point);
  // Whether the instrument edits a screen template now (the inputs are
  // computations and sensor types) rather than a screen or a template
  // being applied to a channel set.
  static bool InTemplateEditing(CInstrument& instrument);

 private:
  static void Register();
  // The z-score table's menu, item by item.
  static bool BuildTableMenu(CMenu& menu, bool templateEditing);
  static void DropEmptySections(CMenu& menu);
  static void Caption(CMenu& menu, const DesignOffer& offer, bool templateEditing);
  static void Refill(CMenu& menu, const std::vector<DesignOffer::Item>& items);
  // The settings instrument's text menu, from the alignment sub-menu to
  // its connection items.
  static void CaptionSettingsMenu(CMenu& menu, const DesignOffer& offer, bool templateEditing);
  // The text instrument's menu by its kind.
  static void ArrangeTextMenu(CMenu& menu, const DesignOffer::TextItems& text, bool templateEditing);
};

}  // namespace design
