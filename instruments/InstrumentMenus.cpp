/*
 * Registers the context menu templates built in code, then loads a fresh copy of the value menu
 * for each request, trims it to the instrument's state and tracks a popup.
 * BuildValueInstrumentMenu yields the popup handle, and the two tracking functions differ only in
 * where a keyboard request opens. Template commands carry ids without text, so a row must be
 * captioned or deleted. Captioning replaces an item's flags, so each item is named before it is
 * greyed or checked.
 */
#include "instruments/InstrumentMenus.h"

#include <vector>

#include "instruments/CInstrument.h"
#include "instruments/ReviewState.h"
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
  // Id 0 stands for a separator, so {0, 8083} gives a dividing line followed by one uncaptioned
  // command.
  for (UINT id : ids) items.push_back(id == 0 ? Item(u"", 0, MF_SEPARATOR) : Item(u"", id));
  return items;
}

// Both coordinates must be -1: a click at (-1, 40), possible on a monitor left of the primary one,
// is still a mouse position.
bool KeyboardRequest(CPoint point) { return point.x == -1 && point.y == -1; }

// The pick arrives at the instrument as WM_COMMAND; while the menu is
// tracked the instrument knows it is open.
void TrackAt(CInstrument& instrument, HMENU popup, CPoint point) {
  // TrackPopupMenu returns only when the menu has closed, so the flag covers the whole time it is
  // open.
  instrument.m_bMenuShown = true;
  ::TrackPopupMenu(popup, TPM_RIGHTBUTTON, point.x, point.y, 0, instrument.m_hWnd, nullptr);
  instrument.m_bMenuShown = false;
}

}  // namespace

void RegisterValueInstrumentMenu() {
  static const bool registered = [] {
    std::vector<Item> items = Commands({8055, 8056});
    items.push_back(MultipleSettingsPopup());
    for (Item& item : Commands({8081, 8043})) items.push_back(std::move(item));
    items.push_back(Item(u"Output ON", 0, MF_POPUP, Commands({8102, 8103, 33263})));
    for (Item& item : Commands({0, 8060, 8066, 8589, 33088, 8061, 8062, 8063, 0, 8083})) items.push_back(std::move(item));
    // The items sit in one untitled outer popup because a loaded menu is a bar; its submenu 0 is
    // the part TrackPopupMenu can show.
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

// The returned handle belongs to `loaded`, which must outlive the tracking, as it does in
// OpenContextMenu.
HMENU BuildValueInstrumentMenu(CMenu& loaded, const ValueMenuState& s) {
  RegisterValueInstrumentMenu();
  if (!loaded.LoadMenu(8057)) return nullptr;
  CMenu& menu = *loaded.GetSubMenu(0);
  const ReviewState& state = TheReviewState();
  const bool review = state.sessionMode == kSessionReview;
  // Running live and not stopped on a frozen or paused picture.
  const bool busy = !review && state.running && (!state.paused || state.frozen);
  NameMenuItem(menu, 8055, 1053);
  NameMenuItem(menu, 8056, 1054);
  // In a running live session only a pause without frozen clears busy; with paused and frozen both
  // set the item stays greyed.
  GreyMenuItem(menu, 8056, !s.editableVirtualChannel || busy);
  // Removes the multiple settings popup, which has no command id. The rows below move up, leaving
  // 8081 at 2, 8043 at 3 and the output popup at 4, or at 3 once three zones drop 8043.
  menu.DeleteMenu(2, MF_BYPOSITION);
  NameMenuItem(menu, 8081, s.threshold ? 1078 : 1083);
  GreyMenuItem(menu, 8081, review || state.running);
  const bool threeZones = s.dual && s.threeZones;
  int outputPosition = 4;
  if (threeZones) {
    menu.DeleteMenu(3, MF_BYPOSITION);
    outputPosition = 3;
  } else {
    NameMenuItem(menu, 8043, 1282);
    GreyMenuItem(menu, 8043, state.splitterPresent || review || state.running);
  }
  if (s.threshold && !review) {
    CMenu& output = *menu.GetSubMenu(outputPosition);
    // The caption is set by position, and the popup's own handle is passed back to keep it as the
    // submenu.
    menu.ModifyMenu(outputPosition, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(output.m_hMenu),
                    LoadLangString(1121));
    NameMenuItem(output, 8102, threeZones ? 6298 : s.dual ? 1148 : 1122);
    NameMenuItem(output, 8103, threeZones ? 6299 : s.dual ? 1149 : 1123);
    // The template's third entry has no text of its own: left in outside
    // three zones it would show as an empty row that runs nothing.
    if (threeZones)
      NameMenuItem(output, 33263, 6300);
    else
      output.DeleteMenu(33263, MF_BYCOMMAND);
    // Mode 1 picks row 0, mode 0 row 1 and mode 2 row 2; mode 2 belongs with threeZones, as the
    // third row is deleted otherwise.
    const UINT chosen = s.outputMode == 1 ? 0 : s.outputMode == 2 ? 2 : 1;
    output.CheckMenuRadioItem(0, output.GetMenuItemCount() - 1, chosen, MF_BYPOSITION);
  } else {
    menu.DeleteMenu(outputPosition, MF_BYPOSITION);
  }
  NameMenuItem(menu, 8060, 1040);
  menu.CheckMenuItem(8060, MF_BYCOMMAND | (s.autoScaling ? MF_CHECKED : MF_UNCHECKED));
  NameMenuItem(menu, 8066, 2307);
  if (review) {
    menu.DeleteMenu(8589, MF_BYCOMMAND);
  } else {
    NameMenuItem(menu, 8589, 2212);
    GreyMenuItem(menu, 8589, !s.audioFeedback);
    menu.CheckMenuItem(8589, MF_BYCOMMAND | (s.muted ? MF_CHECKED : MF_UNCHECKED));
  }
  menu.DeleteMenu(33088, MF_BYCOMMAND);
  NameMenuItem(menu, 8061, 1041);
  GreyMenuItem(menu, 8061, s.autoScaling);
  NameMenuItem(menu, 8062, 1065);
  GreyMenuItem(menu, 8062, s.autoScaling || !s.mayDouble);
  NameMenuItem(menu, 8063, 1066);
  GreyMenuItem(menu, 8063, s.autoScaling || !s.mayHalve);
  NameMenuItem(menu, 8083, 1098);
  GreyMenuItem(menu, 8083, !s.itemSelectable || busy);
  return menu.m_hMenu;
}

void TrackInstrumentMenu(CInstrument& instrument, CWnd& chart, HMENU popup, CPoint point) {
  if (KeyboardRequest(point)) {
    CRect rect;
    chart.GetWindowRect(&rect);
    point = rect.TopLeft();
  }
  TrackAt(instrument, popup, point);
}

bool MenuRequestInside(CWnd& window, CPoint point) {
  if (KeyboardRequest(point)) return true;
  // Works on the by-value copy of the point. PtInRect leaves out the right and bottom edges, so a
  // client area 200 wide takes x from 0 to 199.
  window.ScreenToClient(&point);
  CRect area;
  window.GetClientRect(&area);
  return area.PtInRect(point);
}

void TrackMenuAtClientCorner(CInstrument& instrument, CWnd* anchor, HMENU popup, CPoint point) {
  if (KeyboardRequest(point)) {
    point = CPoint(0, 0);
    if (anchor && anchor->m_hWnd) anchor->ClientToScreen(&point);
  }
  TrackAt(instrument, popup, point);
}
