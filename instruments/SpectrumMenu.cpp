/*
 * Registers the menu template in code and then loads it through the ordinary CMenu call.
 * Registration has to come first, because LoadMenu looks the template up by kSpectrumMenuId.
 */
#include "instruments/SpectrumMenu.h"

#include <vector>

#include "win32/UserMenu.h"

namespace {

void RegisterSpectrumMenu() {
  using Item = win32::MenuResourceItem;
  std::vector<Item> multiple;
  // Gives nine entries with one caption; their command ids, 8084 to 8092, tell them apart.
  for (UINT id = 8084; id <= 8092; ++id) multiple.emplace_back(u"Item", id);
  win32::RegisterMenuResource(
      MAKEINTRESOURCE(kSpectrumMenuId),
      {Item(u"3D", 0, MF_POPUP,
            {Item(u"Restore", 8042), Item(u"", 0, MF_SEPARATOR), Item(u"Show Connected Channel(s)", 8055),
             Item(u"Edit VC &Settings", 8056), Item(u"Edit multiple &VC Settings", 0, MF_POPUP, std::move(multiple)),
             Item(u"Visible Frequency", 8053), Item(u"", 0, MF_SEPARATOR), Item(u"Auto Scaling On/Off", 8060),
             Item(u"qa_Hide Instrument", 8066), Item(u"Histogram Control", 8101), Item(u"", 0, MF_SEPARATOR),
             Item(u"qaSelect Item", 8083)})});
}

}  // namespace

bool LoadSpectrumMenu(CMenu& menu) {
  // The static's initializer runs on the first call and not again.
  static const bool registered = (RegisterSpectrumMenu(), true);
  (void)registered;
  return menu.LoadMenu(kSpectrumMenuId) != FALSE;
}
