// The context menu resources the value instruments share: 8057, and the
// line graph's review menus 8022 and 8033. Items are named from the
// language texts when a menu is built; the helpers below set their states.
#pragma once

#include "datafiles/LanguageTexts.h"
#include "mfc/CMenu.h"

// Registers each resource once per process.
void RegisterValueInstrumentMenu();
void RegisterLinegraphReviewMenus();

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
