// The context menu resources the value instruments share: 8057, and the
// line graph's review menus 8022 and 8033. Items are named from the
// language texts when a menu is built; the helpers below set their states.
#pragma once

#include "datafiles/LanguageTexts.h"
#include "mfc/CMenu.h"
#include "mfc/CWnd.h"

class CInstrument;

// Registers each resource once per process.
void RegisterValueInstrumentMenu();

// What the value menu (8057) of a bar or a scale shows: its items named,
// greyed and checked for the instrument's state.
struct ValueMenuState {
  bool threshold = false;  // a fixed threshold is on
  bool dual = false;
  bool threeZones = false;  // a bar's third output zone
  int outputMode = 1;       // 1 above (between), 0 below (outside), 2 the third zone
  bool autoScaling = false;
  bool audioFeedback = false;
  bool muted = false;
  bool mayDouble = true;
  bool mayHalve = true;
  bool editableVirtualChannel = false;
  bool itemSelectable = false;
};
// Loads the menu into `loaded` and answers its popup, or null. Whether the
// session runs, is paused or frozen comes from the session itself: a pause
// that goes on processing leaves the instruments running.
HMENU BuildValueInstrumentMenu(CMenu& loaded, const ValueMenuState& state);
void RegisterLinegraphReviewMenus();

// Tracks the popup for a right click at point (screen coordinates), or at
// the chart's top-left corner for a keyboard request at (-1, -1); the pick
// arrives at the instrument as WM_COMMAND.
void TrackInstrumentMenu(CInstrument& instrument, CWnd& chart, HMENU popup, CPoint point);
// The same with a keyboard request opening at the top-left corner of the
// anchor's client area, or of the screen without an anchor window.
void TrackMenuAtClientCorner(CInstrument& instrument, CWnd* anchor, HMENU popup, CPoint point);
// Whether a menu request at point (screen coordinates) is for the window: a
// keyboard request at (-1, -1) always is, a click only inside its client
// area.
bool MenuRequestInside(CWnd& window, CPoint point);
// The same with the menu the instrument builds, at a point or for a
// WM_CONTEXTMENU at `position`.
template <class Instrument>
void OpenContextMenu(Instrument& instrument, CWnd& chart, CPoint point) {
  CMenu loaded;
  if (const HMENU popup = instrument.BuildContextMenu(loaded)) TrackInstrumentMenu(instrument, chart, popup, point);
}
template <class Instrument>
void OpenContextMenu(Instrument& instrument, CWnd& chart, LPARAM position) {
  OpenContextMenu(instrument, chart, CPoint(GET_X_LPARAM(position), GET_Y_LPARAM(position)));
}

// The state flags of an item that is enabled or greyed.
inline UINT Enabled(bool on) { return on ? MF_ENABLED : MF_GRAYED; }
inline UINT Greyed(bool grey) { return grey ? MF_GRAYED : MF_ENABLED; }
// Captions an item from the language texts; greys an item when asked.
inline void NameMenuItem(CMenu& menu, UINT id, int text) {
  menu.ModifyMenu(id, MF_BYCOMMAND | MF_STRING, id, LoadLangString(text));
}
inline void GreyMenuItem(CMenu& menu, UINT id, bool grey) {
  if (grey) menu.EnableMenuItem(id, MF_BYCOMMAND | MF_GRAYED);
}
// Checks or clears an item.
inline void CheckMenuCommand(CMenu& menu, UINT id, bool on) {
  menu.CheckMenuItem(id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}
// The position of the popup that holds the command, or -1.
inline int PositionOfPopup(CMenu& menu, UINT command) {
  for (int i = 0; i < menu.GetMenuItemCount(); ++i)
    if (CMenu* popup = menu.GetSubMenu(i); popup && popup->GetMenuState(command, MF_BYCOMMAND) != static_cast<UINT>(-1))
      return i;
  return -1;
}
