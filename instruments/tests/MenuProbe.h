// How a built context menu offers an item, for the menu tables of the
// instrument tests.
#pragma once

#include "win32/UserMenu.h"

enum class Item { Absent, Enabled, Greyed, Checked };

inline Item ItemOf(HMENU menu, UINT id) {
  const UINT state = ::GetMenuState(menu, id, MF_BYCOMMAND);
  if (state == static_cast<UINT>(-1)) return Item::Absent;
  if (state & MF_GRAYED) return Item::Greyed;
  return (state & MF_CHECKED) ? Item::Checked : Item::Enabled;
}
