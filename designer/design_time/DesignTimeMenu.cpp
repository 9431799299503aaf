/*
 * Builds an instrument's context menu from a registered skeleton and tracks it. Open marks the
 * instrument busy and calls Build, which loads the skeleton, gives the items their captions, then
 * greys, checks or removes items according to the DesignOffer and to whether a template is being
 * edited. Text instruments, the settings instrument, the table and offers with their own items
 * each leave Build by an earlier return. The order inside Build matters: captions come before
 * states, and a removal by position comes before the removals that would shift it.
 */
#include "designer/design_time/DesignTimeMenu.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>
#include <vector>

#include "designer/PanelsmithTexts.h"
#include "designer/design_time/InstrumentBusy.h"
#include "instruments/CInstrument.h"
#include "instruments/CScreen.h"
#include "instruments/CTextInstrument.h"
#include "instruments/ReviewState.h"
#include "mfc/CPoint.h"
#include "win32/UserMenu.h"

namespace design {

namespace {

using MenuItem = win32::MenuResourceItem;
using Menu = DesignTimeMenu;

// Zero marks a separator in the id lists here. It is also what GetMenuItemID answers for a
// separator, which DropEmptySections relies on, so no command may have the id 0.
constexpr UINT kSeparator = 0;
constexpr int kApplyingTemplate = 2;
// In the graph menu the separator before "Restore 3D Settings", which goes
// with it.
constexpr UINT kRestoreSeparatorPosition = 6;
// A popup item has no command id and must be reached by position. Register puts kFont at 0 and the
// alignment popup at 1 in the text menu; inserting an item before it there means changing this
// number.
constexpr UINT kAlignPopupPosition = 1;
constexpr int kAlignText = 432;
constexpr int kShowHideDescriptionText = 251;
constexpr int kShowText = 245;
constexpr int kHideText = 246;

// Each command gets the placeholder caption "Item", which stays visible unless a later step
// renames it. A new command therefore needs an entry in kItemTexts or a Rename of its own.
std::vector<MenuItem> MenuItems(std::initializer_list<UINT> ids) {
  std::vector<MenuItem> items;
  for (UINT id : ids) items.push_back(id == kSeparator ? MenuItem(u"", 0, MF_SEPARATOR) : MenuItem(u"Item", id));
  return items;
}

// The captions every menu shares; the text instrument's signal colour is
// its text colour.
struct ItemText {
  UINT command;
  int text;
};
constexpr std::array<ItemText, 14> kItemTexts = {{
    {Menu::kBackgroundColor, 156}, {Menu::kSettings, 177}, {Menu::kSound, 187}, {Menu::kAutoScale, 1040},
    {Menu::kLargeFont, 508}, {Menu::kDelete, 159}, {Menu::kDuplicate, 142}, {Menu::kFont, 154},
    {Menu::kSetText, 1178}, {Menu::kTransparent, 526}, {Menu::kAlignLeft, 433}, {Menu::kAlignCentre, 434},
    {Menu::kAlignRight, 435}, {Menu::kShowConnected, 169},
}};
constexpr int kGraphColorText = 346;
constexpr int kTextColorText = 155;
constexpr int kSetChannelsText = 157;
constexpr int kRefreshText = 339;
constexpr int kShowComputationsText = 310;
constexpr int kReshowComputationsText = 336;
constexpr int kSetChannelText = 175;
constexpr int kShowConnectedChannelText = 176;
constexpr int kRestoreViewText = 264;
// The number that Build formats into the caption of kRestore3D.
constexpr int kSpectrumDimensions = 3;
constexpr int kScaleToGuidesText = 6276;
// The z-score table's own connections item, captioned as in the main
// program's menu of the table.
constexpr UINT kTableConnections = 8055;
constexpr int kTableConnectionsText = 1053;

// What each kind of text instrument offers on its menu, and how its input
// items read: outside template editing, and in it (no caption: both input
// items go).
enum class TextSound { kGreyed, kWithoutSplitter, kAlways };
// The flags tell whether an item is enabled, not whether it is present: outside template editing a
// false one is greyed and stays on the menu. A templateText of 0 stands for no caption.
struct TextKindItems {
  int kind;
  bool textColor, settings, setChannels, showConnected, setText;
  TextSound sound;
  int setChannelsText, showConnectedText, templateText;
};
using Text = ::CTextInstrument;
constexpr int kShowDescriptionText = 672;
constexpr int kSelectParentText = 731;
constexpr int kShowConnectedInstrumentText = 317;
constexpr int kSelectShowParentText = 233;
constexpr int kSoundText = 187;
// ArrangeTextMenu looks a row up by its kind, so the order of the rows is free, but a kind without
// a row keeps the plain captioned menu.
constexpr std::array<TextKindItems, 7> kTextKinds = {{
    {Text::kPrompt, true, false, false, false, false, TextSound::kGreyed, kSetChannelText,
     kShowConnectedChannelText, 0},
    {Text::kLabel, true, false, true, false, true, TextSound::kGreyed, kShowDescriptionText,
     kShowConnectedChannelText, 0},
    {Text::kNumeric, true, true, true, true, false, TextSound::kGreyed, kSetChannelText, kShowConnectedChannelText,
     kShowComputationsText},
    {Text::kCounter, true, true, false, false, false, TextSound::kGreyed, kSetChannelText,
     kShowConnectedChannelText, 0},
    {Text::kTargetCounter, true, true, false, false, false, TextSound::kWithoutSplitter, kSetChannelText,
     kShowConnectedChannelText, 0},
    {Text::kTimeAbove, true, true, false, false, false, TextSound::kWithoutSplitter, kSetChannelText,
     kShowConnectedChannelText, 0},
    {Text::kNumericChild, false, false, true, true, false, TextSound::kAlways, kSelectParentText,
     kShowConnectedInstrumentText, kSelectShowParentText},
}};

void Enable(CMenu& menu, UINT command, bool enabled) {
  menu.EnableMenuItem(command, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

// GetMenuState answers -1 as an unsigned value when the menu has no such command.
bool HasItem(const CMenu& menu, UINT command) {
  return menu.GetMenuState(command, MF_BYCOMMAND) != static_cast<UINT>(-1);
}

// Skips commands the menu lacks, which lets one caption table serve every menu. ModifyMenu
// replaces the item's flags too, and MF_STRING alone means enabled and unchecked, so greying and
// checking have to come after the renaming.
void Rename(CMenu& menu, UINT command, int text) {
  if (HasItem(menu, command)) menu.ModifyMenu(command, MF_BYCOMMAND | MF_STRING, command, PanelsmithText(text));
}

// Shown while the menu is tracked, whichever way the tracking ends.
class MenuShownScope {
 public:
  explicit MenuShownScope(CInstrument& instrument) : m_instrument(instrument) { m_instrument.m_bMenuShown = true; }
  ~MenuShownScope() { m_instrument.m_bMenuShown = false; }
  MenuShownScope(const MenuShownScope&) = delete;
  MenuShownScope& operator=(const MenuShownScope&) = delete;

 private:
  CInstrument& m_instrument;
};

}  // namespace

void DesignTimeMenu::Register() {
  // The initialiser of a function-local static runs once, so Build can call this before every load
  // and the menus are still registered a single time.
  static const bool registered = [] {
    std::vector<MenuItem> graph =
        MenuItems({kBackgroundColor, kSignalColor, kSettings, kSound, kAutoScale, kLargeFont, kSeparator, kRestore3D,
                   kSeparator, kSetChannels, kShowConnected, kSeparator, kDelete, kDuplicate});
    // The items sit inside one outer popup because a tracked menu must be a popup; Build reaches
    // it with GetSubMenu(0).
    win32::RegisterMenuResource(MAKEINTRESOURCE(DesignOffer::kGraphMenu),
                                {MenuItem(u"Graph", 0, MF_POPUP, std::move(graph))});
    std::vector<MenuItem> text = MenuItems({kFont});
    text.push_back(MenuItem(u"Align", 0, MF_POPUP, MenuItems({kAlignLeft, kAlignCentre, kAlignRight})));
    for (MenuItem& item : MenuItems({kSignalColor, kTransparent, kBackgroundColor, kSound, kSeparator, kSetText,
                                     kSettings, kSetChannels, kShowConnected, kSeparator, kDelete, kDuplicate}))
      text.push_back(std::move(item));
    win32::RegisterMenuResource(MAKEINTRESOURCE(DesignOffer::kTextMenu),
                                {MenuItem(u"TextControl", 0, MF_POPUP, std::move(text))});
    win32::RegisterMenuResource(
        MAKEINTRESOURCE(DesignOffer::kInvisibleMenu),
        {MenuItem(u"InvisibleControl", 0, MF_POPUP, MenuItems({kSettings, kSeparator, kDelete, kDuplicate}))});
    return true;
  }();
  (void)registered;
}

bool DesignTimeMenu::InTemplateEditing(CInstrument& instrument) {
  // Mode 1 alone is not enough: with a template state of 2 the answer is false, and the menu is
  // captioned for channels.
  return ConversionMode == 1 && instrument.m_screen->GetTemplateState() != kApplyingTemplate;
}

void DesignTimeMenu::Caption(CMenu& menu, const DesignOffer& offer, bool templateEditing) {
  // The shared captions go first, since the lines below overwrite some of them, such as kSound
  // when the instrument refreshes from its parent.
  for (const ItemText& item : kItemTexts) Rename(menu, item.command, item.text);
  Rename(menu, kSignalColor, offer.menu == DesignOffer::kTextMenu ? kTextColorText : kGraphColorText);
  Rename(menu, kSetChannels, templateEditing ? kShowComputationsText : kSetChannelsText);
  if (offer.refreshesFromParent) Rename(menu, kSound, kRefreshText);
  // Only the text menu has a popup at this position; in the graph menu position 1 is kSignalColor.
  // MF_POPUP takes the sub-menu's handle in place of an id, so the present handle is passed back
  // along with the new text.
  if (offer.menu == DesignOffer::kTextMenu)
    menu.ModifyMenu(kAlignPopupPosition, MF_BYPOSITION | MF_POPUP,
                    reinterpret_cast<UINT_PTR>(menu.GetSubMenu(kAlignPopupPosition)->m_hMenu),
                    PanelsmithText(kAlignText));
}

// Fills the given menu directly, without a registered skeleton or an outer popup, so Build answers
// this menu itself and not its first sub-menu. The "Item" placeholders are replaced by the Caption
// call that follows, while kTableConnections gets its text here because Caption does not know it.
bool DesignTimeMenu::BuildTableMenu(CMenu& menu, bool templateEditing) {
  if (!menu.CreatePopupMenu()) return false;
  for (UINT command : std::initializer_list<UINT>{kBackgroundColor, kFont, kSettings, kSeparator, kSetChannels})
    menu.AppendMenu(command == kSeparator ? MF_SEPARATOR : MF_STRING, command, u"Item");
  // Template editing has computations, not channels, to show.
  if (!templateEditing) menu.AppendMenu(MF_STRING, kTableConnections, PanelsmithText(kTableConnectionsText));
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING, kDelete, u"Item");
  return true;
}

// Empties the menu from position 0, as the remaining items move up after each deletion, and then
// adds the instrument's own list. The items bring their captions and greying with them, so Build
// returns straight afterwards.
void DesignTimeMenu::Refill(CMenu& menu, const std::vector<DesignOffer::Item>& items) {
  while (menu.GetMenuItemCount() > 0) menu.DeleteMenu(0, MF_BYPOSITION);
  for (const DesignOffer::Item& item : items) {
    if (item.command == kSeparator)
      menu.AppendMenu(MF_SEPARATOR);
    else
      menu.AppendMenu(MF_STRING | (item.greyed ? MF_GRAYED : 0), item.command, PanelsmithText(item.text));
  }
}

void DesignTimeMenu::ArrangeTextMenu(CMenu& menu, const DesignOffer::TextItems& text, bool templateEditing) {
  const auto items = std::find_if(kTextKinds.begin(), kTextKinds.end(),
                                  [&text](const TextKindItems& k) { return k.kind == text.kind; });
  if (items == kTextKinds.end()) return;
  Enable(menu, kSignalColor, items->textColor);
  Enable(menu, kBackgroundColor, !text.transparent);
  if (text.transparent) menu.CheckMenuItem(kTransparent, MF_BYCOMMAND | MF_CHECKED);
  // The three alignment commands are consecutive, so the alignment is an offset from the first: 1
  // gives 6012, kAlignCentre. The clamp keeps a stray value inside the group, so 7 is shown as 2,
  // kAlignRight.
  if (CMenu* justify = menu.GetSubMenu(kAlignPopupPosition))
    justify->CheckMenuRadioItem(kAlignLeft, kAlignRight, kAlignLeft + UINT(std::clamp(text.align, 0, 2)),
                                MF_BYCOMMAND);
  Rename(menu, kSound, items->sound == TextSound::kAlways ? kRefreshText : kSoundText);
  // Must follow the renaming above, which would enable the item again. A kWithoutSplitter kind has
  // sound only while no splitter is present, and a kGreyed kind never has it.
  Enable(menu, kSound,
         items->sound == TextSound::kAlways ||
             (items->sound == TextSound::kWithoutSplitter && !TheReviewState().splitterPresent));
  Enable(menu, kSetText, items->setText);
  Enable(menu, kSettings, items->settings);
  Enable(menu, kDuplicate, text.duplicable);
  if (templateEditing) {
    // A screen template shows the computations of the read-out and the
    // parent of its child; the other kinds have no input to show there.
    menu.DeleteMenu(kShowConnected, MF_BYCOMMAND);
    // For example, kPrompt has 0 here and loses both input items, while kNumeric keeps
    // kSetChannels under the caption kShowComputationsText.
    if (items->templateText == 0) {
      menu.DeleteMenu(kSetChannels, MF_BYCOMMAND);
      return;
    }
    Rename(menu, kSetChannels, items->templateText);
    Enable(menu, kSetChannels, true);
    return;
  }
  Rename(menu, kSetChannels, items->setChannelsText);
  Enable(menu, kSetChannels, items->setChannels);
  Rename(menu, kShowConnected, items->showConnectedText);
  Enable(menu, kShowConnected, items->showConnected);
}

// Turns the text menu's alignment popup into a choice between showing and hiding the description.
// The command ids stay the same, so a pick of kAlignLeft from this menu means show and
// kAlignCentre means hide. The offer must have descriptionHidden set and the menu must be the text
// menu, because both are used unchecked.
void DesignTimeMenu::CaptionSettingsMenu(CMenu& menu, const DesignOffer& offer, bool templateEditing) {
  const bool hidden = *offer.descriptionHidden != FALSE;
  CMenu* choice = menu.GetSubMenu(kAlignPopupPosition);
  choice->ModifyMenu(kAlignLeft, MF_BYCOMMAND | MF_STRING, kAlignLeft, PanelsmithText(kShowText));
  choice->ModifyMenu(kAlignCentre, MF_BYCOMMAND | MF_STRING, kAlignCentre, PanelsmithText(kHideText));
  choice->DeleteMenu(kAlignRight, MF_BYCOMMAND);
  // The mark goes on after the two items are renamed, since ModifyMenu would clear it.
  choice->CheckMenuRadioItem(kAlignLeft, kAlignCentre, hidden ? kAlignCentre : kAlignLeft, MF_BYCOMMAND);
  menu.ModifyMenu(kAlignPopupPosition, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(choice->m_hMenu),
                  PanelsmithText(kShowHideDescriptionText));
  for (UINT unused : {kTransparent, kSound, kSetText, kSettings}) menu.EnableMenuItem(unused, MF_BYCOMMAND | MF_GRAYED);
  if (templateEditing) {
    // Here kSetChannels keeps the computations caption that Caption gave it; only the second input
    // item needs a new text, and with a general constant it is removed altogether.
    Rename(menu, kShowConnected, kReshowComputationsText);
    if (offer.generalConstant) menu.DeleteMenu(kShowConnected, MF_BYCOMMAND);
    return;
  }
  Rename(menu, kSetChannels, kSetChannelText);
  Rename(menu, kShowConnected, kShowConnectedChannelText);
  menu.EnableMenuItem(kShowConnected, MF_BYCOMMAND | MF_GRAYED);
}

// The answered handle belongs to the loaded menu, so the caller has to keep that object alive for
// as long as the popup is used. Null means the menu could not be created or loaded.
HMENU DesignTimeMenu::Build(CMenu& loaded, CInstrument& instrument, const DesignOffer& offer) {
  Register();
  const bool templateEditing = InTemplateEditing(instrument);
  if (offer.menu == DesignOffer::kTableMenu) {
    if (!BuildTableMenu(loaded, templateEditing)) return nullptr;
    Caption(loaded, offer, templateEditing);
    return loaded.m_hMenu;
  }
  if (!loaded.LoadMenu(offer.menu)) return nullptr;
  CMenu& menu = *loaded.GetSubMenu(0);
  if (!offer.ownItems.empty()) {
    Refill(menu, offer.ownItems);
    return menu.m_hMenu;
  }
  Caption(menu, offer, templateEditing);
  // Text instruments are arranged by their kind alone; none of the offer's settings further down
  // reach them.
  if (offer.textItems) {
    ArrangeTextMenu(menu, *offer.textItems, templateEditing);
    return menu.m_hMenu;
  }
  // An item that refreshes from the parent stays enabled even with a splitter present, as it does
  // not offer sound then.
  if (HasItem(menu, kSound) && !offer.refreshesFromParent && (TheReviewState().splitterPresent || offer.soundless))
    menu.EnableMenuItem(kSound, MF_BYCOMMAND | MF_GRAYED);
  if (offer.autoScaling && *offer.autoScaling) menu.CheckMenuItem(kAutoScale, MF_BYCOMMAND | MF_CHECKED);
  // Three cases: a set value checks the item, a false one leaves it unchecked, and an absent one
  // removes the item further down.
  if (offer.largeFont && *offer.largeFont) menu.CheckMenuItem(kLargeFont, MF_BYCOMMAND | MF_CHECKED);
  if (HasItem(menu, kRestore3D) && offer.restores3D) {
    CString restore;
    restore.Format(PanelsmithText(kRestoreViewText).GetString(), kSpectrumDimensions);
    menu.ModifyMenu(kRestore3D, MF_BYCOMMAND | MF_STRING, kRestore3D, restore);
  } else if (HasItem(menu, kRestore3D) && offer.scalesToGuides) {
    // The kRestore3D item doubles as the scale-to-guides switch, so the same command id has two
    // meanings depending on the offer.
    menu.ModifyMenu(kRestore3D, MF_BYCOMMAND | MF_STRING, kRestore3D, PanelsmithText(kScaleToGuidesText));
    if (*offer.scalesToGuides) menu.CheckMenuItem(kRestore3D, MF_BYCOMMAND | MF_CHECKED);
  } else if (HasItem(menu, kRestore3D)) {
    menu.DeleteMenu(kRestore3D, MF_BYCOMMAND);
    // This position is right only while the six items before it are all present: 0 to 5 are
    // kBackgroundColor to kLargeFont, 6 is the separator and 7 was kRestore3D. The removals of
    // kLargeFont, kSound, kAutoScale and kSettings must therefore stay below.
    menu.DeleteMenu(kRestoreSeparatorPosition, MF_BYPOSITION);
  }
  if (!offer.largeFont) menu.DeleteMenu(kLargeFont, MF_BYCOMMAND);
  if (offer.withoutSound) menu.DeleteMenu(kSound, MF_BYCOMMAND);
  if (offer.withoutAutoScale) menu.DeleteMenu(kAutoScale, MF_BYCOMMAND);
  if (offer.withoutSettings) menu.DeleteMenu(kSettings, MF_BYCOMMAND);
  if (offer.signalColorGreyed) menu.EnableMenuItem(kSignalColor, MF_BYCOMMAND | MF_GRAYED);
  if (offer.descriptionHidden) {
    CaptionSettingsMenu(menu, offer, templateEditing);
    return menu.m_hMenu;
  }
  // Template editing shows the computations instead of channels.
  if (templateEditing) menu.DeleteMenu(kShowConnected, MF_BYCOMMAND);
  if (offer.withoutChannelChoice) menu.DeleteMenu(kSetChannels, MF_BYCOMMAND);
  // When both input items are gone, the separators around them meet, and one of the two is dropped
  // here.
  DropEmptySections(menu);
  return menu.m_hMenu;
}

// Walks from the last item to the first, so a deletion only moves positions already checked. With
// separators at 5 and 6, the one at 6 goes and 5 is compared with 4 next. The sub-menu tests keep
// popup items from being taken for separators.
void DesignTimeMenu::DropEmptySections(CMenu& menu) {
  // A section whose items were all removed leaves two separators together.
  for (int position = menu.GetMenuItemCount() - 1; position > 0; --position)
    if (menu.GetMenuItemID(position) == kSeparator && menu.GetMenuItemID(position - 1) == kSeparator &&
        !menu.GetSubMenu(position) && !menu.GetSubMenu(position - 1))
      menu.DeleteMenu(position, MF_BYPOSITION);
}

void DesignTimeMenu::Open(CInstrument& instrument, const DesignOffer& offer, CPoint point) {
  if (!instrument.IsDesignMode()) return;
  // Declared before the menu and the shown flag, so it is destroyed last: the instrument becomes
  // ready only after the flag is cleared and the menu released, on the early return too.
  InstrumentBusy busy(instrument);
  CMenu loaded;
  const HMENU popup = Build(loaded, instrument, offer);
  if (!popup) return;
  // Both values must be -1; a click at -1, 200 on a screen left of the main one keeps its point.
  if (point.x == -1 && point.y == -1) {
    point = CPoint(0, 0);
    // An offer may name a child control to open at; without one, or when the child is not found,
    // the instrument itself serves.
    CWnd* anchor = offer.keyboardAnchor ? instrument.GetDlgItem(offer.keyboardAnchor) : nullptr;
    (anchor ? *anchor : static_cast<CWnd&>(instrument)).ClientToScreen(&point);
  }
  MenuShownScope shown(instrument);
  ::TrackPopupMenu(popup, TPM_RIGHTBUTTON, point.x, point.y, 0, instrument.m_hWnd, nullptr);
}

}  // namespace design
