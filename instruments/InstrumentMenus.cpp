#include "instruments/InstrumentMenus.h"

#include <vector>

#include "win32/UserMenu.h"

namespace {

using Item = win32::MenuResourceItem;

std::vector<Item> MultipleSettingsEntries() {
  std::vector<Item> entries;
  for (UINT id = 8084; id <= 8091; ++id) entries.emplace_back(u"", id);
  return entries;
}

Item MultipleSettingsPopup() { return Item(u"Edit multiple &VC Settings", 0, MF_POPUP, MultipleSettingsEntries()); }

std::vector<Item> Commands(std::initializer_list<UINT> ids) {
  std::vector<Item> items;
  for (UINT id : ids) items.push_back(id == 0 ? Item(u"", 0, MF_SEPARATOR) : Item(u"", id));
  return items;
}

}  // namespace

void RegisterValueInstrumentMenu() {
  static const bool registered = [] {
    std::vector<Item> items = Commands({8055, 8056});
    items.push_back(MultipleSettingsPopup());
    for (Item& item : Commands({8081, 8043})) items.push_back(std::move(item));
    items.push_back(Item(u"Output ON", 0, MF_POPUP, Commands({8102, 8103, 33263})));
    for (Item& item : Commands({0, 8060, 8066, 8589, 33088, 8061, 8062, 8063, 0, 8083})) items.push_back(std::move(item));
    win32::RegisterMenuResource(MAKEINTRESOURCE(8057), {Item(u"", 0, MF_POPUP, std::move(items))});
    return true;
  }();
  (void)registered;
}

void RegisterLinegraphReviewMenus() {
  static const bool registered = [] {
    std::vector<Item> items = Commands({8023, 33114, 8024, 33226, 33227, 33228, 33241, 33225, 8025, 33092, 8026,
                                        8054, 8027, 8028, 0, 8055, 8056});
    items.push_back(MultipleSettingsPopup());
    for (Item& item : Commands({0, 8060, 8066, 33233, 33088, 33242, 8062, 8063, 0, 8083}))
      items.push_back(std::move(item));
    win32::RegisterMenuResource(MAKEINTRESOURCE(8022), {Item(u"", 0, MF_POPUP, std::move(items))});
    win32::RegisterMenuResource(MAKEINTRESOURCE(8033),
                                {Item(u"", 0, MF_POPUP, Commands({8029, 8030, 8040, 8069}))});
    return true;
  }();
  (void)registered;
}
