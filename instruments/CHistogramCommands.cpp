// The user's side of the trend histogram: its context menu and commands.
#include <algorithm>
#include <array>

#include "datafiles/ChannelLabels.h"
#include "datafiles/ChannelNumberRanges.h"
#include "datafiles/LanguageTexts.h"
#include "db/ScreenRecords.h"
#include "dialogs/CVisibleScaleSettings.h"
#include "instruments/CHistogramInstrument.h"
#include "instruments/CScreen.h"
#include "instruments/InstrumentMenus.h"
#include "instruments/InstrumentNumbers.h"
#include "instruments/InstrumentRows.h"
#include "instruments/ReviewState.h"
#include "instruments/SpectrumMenu.h"

// Adapts the loaded spectrum menu to the histogram, mostly by position, so the order of the steps
// matters. The returned handle belongs to a submenu of loaded, which must stay alive while the
// menu is in use. Returns null if the menu cannot be loaded.
HMENU CHistogramInstrument::BuildContextMenu(CMenu& loaded) {
  if (!LoadSpectrumMenu(loaded)) return nullptr;
  CMenu& menu = *loaded.GetSubMenu(0);
  const ReviewState& state = TheReviewState();
  const bool review = state.sessionMode == kSessionReview;
  // Settings are locked while a live session runs, unless it is paused on
  // a live (not frozen) picture.
  const bool locked = !review && state.running && (!state.paused || state.frozen);
  // The second call also uses position 0 because the first moved everything up. All positions
  // below count from after these deletions.
  menu.DeleteMenu(0, MF_BYPOSITION);
  menu.DeleteMenu(0, MF_BYPOSITION);
  menu.DeleteMenu(kEditVirtualSettings, MF_BYCOMMAND);
  menu.ModifyMenu(0, MF_BYPOSITION | MF_STRING, kShowConnection, LoadLangString(1053));
  // A greyed submenu keeps the resource's items; an open one lists the
  // entries, each greyed without a channel to edit.
  CMenu& entries = *menu.GetSubMenu(1);
  const bool editable = m_editableVirtualChannel && !locked;
  if (editable) {
    while (entries.GetMenuItemCount() > 0) entries.DeleteMenu(0, MF_BYPOSITION);
    // An entry with command 0 stands for an absent slot and is left out; channel 0 with a command
    // gives a greyed line.
    for (const VirtualChannelEntry& entry : m_virtualEntries)
      if (entry.command != 0) entries.AppendMenu(MF_STRING | Enabled(entry.channel != 0), entry.command, entry.text);
  }
  menu.ModifyMenu(1, MF_BYPOSITION | MF_POPUP | Enabled(editable), reinterpret_cast<UINT_PTR>(entries.m_hMenu),
                  LoadLangString(1054));
  menu.ModifyMenu(2, MF_BYPOSITION | MF_STRING | Enabled(review), kVisiblePoints, LoadLangString(1068));
  menu.ModifyMenu(4, MF_BYPOSITION | MF_STRING, kAutoScale, LoadLangString(1040));
  // Addressed by command, so it has to follow the ModifyMenu call that gives the item this id.
  menu.CheckMenuItem(kAutoScale, MF_BYCOMMAND | (m_autoScaling ? MF_CHECKED : MF_UNCHECKED));
  menu.ModifyMenu(5, MF_BYPOSITION | MF_STRING, kHide, LoadLangString(2307));
  if (review)
    menu.ModifyMenu(6, MF_BYPOSITION | MF_STRING, kStepControl, LoadLangString(1079));
  else
    menu.DeleteMenu(6, MF_BYPOSITION);
  const bool arrays = m_arrayMode[0] || m_arrayMode[1];
  // Addressed from the end, because the menu is one item shorter when the step control item has
  // been deleted. Choosing items needs at least one group in array mode and unlocked settings.
  menu.ModifyMenu(menu.GetMenuItemCount() - 1, MF_BYPOSITION | MF_STRING | Enabled(arrays && !locked), kSelectItem,
                  LoadLangString(1098));
  return menu.m_hMenu;
}

// Works in two passes: it first classifies the slots and the control channel, then rewrites the
// menu entries if at least one is editable. BuildContextMenu and OnCommand later read
// m_virtualEntries, where the index is the command minus kFirstEntry.
bool CHistogramInstrument::TakeVirtualChannels(const VirtualChannelLookup& lookup) {
  // A slot without a channel (or on a general constant) has no entry; a
  // physical channel, or a virtual one the set lacks or the screen's
  // settings instrument keeps, is listed greyed.
  enum class Entry { kAbsent, kGreyed, kEditable };
  auto signalEntry = [&](int channel) {
    if (channel <= 0 || acq::IsConstantNumber(channel)) return Entry::kAbsent;
    return m_screen->MayEditVirtualSignal(channel, lookup) ? Entry::kEditable : Entry::kGreyed;
  };
  std::array<Entry, kSlots + 1> entries{};
  for (int slot = 0; slot < kSlots; ++slot) entries[slot] = signalEntry(m_channel[slot]);
  // The control channel's settings open only for a channel of a setting group.
  entries[kSlots] = Entry::kGreyed;
  if (acq::IsVirtualNumber(m_controlChannel))
    if (const std::optional<VirtualChannelRecord> record = lookup(m_controlChannel))
      if (record->settingGroup != 0) entries[kSlots] = Entry::kEditable;
  m_editableVirtualChannel = std::find(entries.begin(), entries.end(), Entry::kEditable) != entries.end();
  // With nothing editable the entries keep what they offered.
  if (!m_editableVirtualChannel) return true;
  for (int slot = 0; slot < kSlots; ++slot) {
    VirtualChannelEntry& entry = m_virtualEntries[slot];
    // Cleared first, so a slot that has lost its channel does not keep the old command and text.
    entry = VirtualChannelEntry{};
    if (entries[slot] == Entry::kAbsent) continue;
    // Channel 0 marks the entry as greyed. Slot 2 with an editable channel 105 gets command
    // kFirstEntry + 2 and channel 105; if the channel may not be edited, the command is the same
    // and the channel is 0.
    entry = {kFirstEntry + slot, entries[slot] == Entry::kEditable ? m_channel[slot] : 0, m_description[slot]};
  }
  // The control channel follows the slots. OnCommand finds it by subtraction, which relies on
  // kLastEntry being kFirstEntry + kSlots.
  m_virtualEntries[kSlots] = {kLastEntry, entries[kSlots] == Entry::kEditable ? m_controlChannel : 0,
                              LoadLangString(1062)};
  return true;
}

// Builds the text in blocks: a heading for each group in use with its channels, then the control
// channel. If the first group is empty the short text is returned at once, without looking at the
// second.
CString CHistogramInstrument::ConnectionText() const {
  if (m_groupChannels[0] == 0) return LoadLangString(1171) + u"\n";
  CString text = LoadLangString(1055);
  for (int group = 0; group < 2; ++group) {
    if (m_groupChannels[group] == 0) continue;
    CString heading;
    heading.Format(LoadLangString(1059), group + 1);
    text += (group == 1 ? u"\n" : u"") + heading + u":\n";
    const int first = group * kSlotsPerGroup;
    if (m_arrayMode[group]) {
      CString label;
      // Virtual channels are shown by their number less 100, so channel 105 reads V5.
      label.Format(u"V%d ", m_channel[first] - 100);
      text += label + m_description[first] + u":\n";
      // An input algorithm other than 0 takes precedence, since the item names depend on it.
      const int algorithm = m_inputAlgorithm[group] ? m_inputAlgorithm[group] : m_algorithm[group];
      // In array mode the group's slots share the channel of the first one and differ in their
      // item; a negative item marks an unused slot.
      for (int slot = first; slot < first + kSlotsPerGroup; ++slot)
        if (m_arrayItem[slot] >= 0)
          text += u"\t" + GetArrayItemName(static_cast<uint8_t>(algorithm), m_arrayItem[slot], false, m_channel[first],
                                           m_screen->GetChannelSetName()) + u"\n";
      continue;
    }
    for (int slot = first; slot < first + m_groupChannels[group]; ++slot)
      text += FormatChannelLabel(m_channel[slot]) + m_description[slot] + u"\n";
  }
  text += u"\n" + LoadLangString(1062) + u": \n";
  text += m_controlChannel ? FormatChannelLabel(m_controlChannel) + m_controlDescription : LoadLangString(1160);
  return text + u"\n";
}

// Returns true when the command has been dealt with, and false so that the caller can go on
// looking.
bool CHistogramInstrument::OnCommand(int command) {
  switch (command) {
    case kShowConnection:
    case kDesignShowConnection: ShowConnectedChannels(ConnectionText(), 0); return true;
    case kEditSettings: m_screen->EditVirtChannelSettings(-1); return true;
    case kVisiblePoints: EditVisiblePoints(); return true;
    case kAutoScale: ToggleDisplayOption(); return true;
    case kHide: HideFromScreen(); return true;
    case kStepControl: OpenStepControl(this, m_segment, m_pointsHeld, m_viewLength); return true;
    case kSelectItem: SelectArrayItems(); return true;
    // Reported as handled although nothing is done for them here.
    case 6000: case 6001: case 6002: case 6003: case 6007: case 6019: case 6020: case 8590: return true;
    default: break;
  }
  if (command >= kFirstEntry && command <= kLastEntry) {
    // The range test above keeps the index inside the entries. A greyed entry cannot be chosen
    // from the menu, so its channel 0 does not arrive that way.
    m_screen->EditVirtChannelSettings(m_virtualEntries[command - kFirstEntry].channel);
    return true;
  }
  return false;
}

// Asks for the items of each group in array mode, working on a copy so that a cancelled choice
// leaves m_arrayItem as it was. Cancelling skips to the next group, while a refusal ends the
// method.
void CHistogramInstrument::SelectArrayItems() {
  bool changed = false;
  for (int group = 0; group < 2; ++group) {
    if (!m_arrayMode[group]) continue;
    std::array<int, 4> items{};
    std::copy_n(m_arrayItem.begin() + group * kSlotsPerGroup, kSlotsPerGroup, items.begin());
    const ItemChoice choice = ChooseArrayItemGroup(m_algorithm[group], m_channel[group * kSlotsPerGroup],
                                                   m_inputAlgorithm[group], group + 1, items);
    if (choice == ItemChoice::kCancelled) continue;
    if (choice == ItemChoice::kRefused) return;
    if (choice == ItemChoice::kUnchanged) continue;
    // Copies back the whole array of four, so this relies on kSlotsPerGroup being 4.
    std::copy(items.begin(), items.end(), m_arrayItem.begin() + group * kSlotsPerGroup);
    changed = true;
  }
  // In review the steps on show belong to the old items, so they are cleared before the screen is
  // refreshed at the current time. Outside review only the items change.
  if (!changed || !Reviewing()) return;
  ClearSteps();
  m_screen->RefreshAtCurrentTime();
}

void CHistogramInstrument::EditVisiblePoints() {
  CVisibleScaleSettings dialog(m_screen, m_controlId, CVisibleScaleSettings::kVisiblePoints);
  // The dialog's minimum field carries the view length here, and its total maximum the number of
  // points held.
  dialog.m_minimum = m_viewLength;
  dialog.m_totalMaximum = m_pointsHeld;
  if (dialog.DoModal() != IDOK) return;
  // A view shows at least one step.
  m_viewLength = std::max(1, static_cast<int>(dialog.m_minimum));
  CRecHistogram row(&m_screen->ScreenDatabase());
  // If the row cannot be opened the new length is not stored, but the view below still uses it.
  if (OpenInstrumentRow(row, m_controlId, false) == kLoaded) {
    row.Edit();
    row.XMax = m_viewLength;
    row.Update();
  }
  // Returns to the first segment, because a segment number chosen with the old length would point
  // to different steps.
  m_segment = 1;
  ViewSteps(0, m_viewLength);
}
