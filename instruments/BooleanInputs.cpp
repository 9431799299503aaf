/*
 * Turns the boolean inputs of an instrument into states, menu entries and a connection list, and
 * checks their channels at loading. BuildVirtualChannelEntries fills the entries that
 * AppendVirtualChannelMenu later shows, and its result is suited to that function's editable
 * argument. Inputs, action texts and entries are matched by index, so the three have to keep the
 * same order and length.
 */
#include "instruments/BooleanInputs.h"

#include "acquisition/AcquisitionValues.h"
#include "datafiles/LanguageTexts.h"
#include "instruments/CScreen.h"
#include "instruments/InstrumentMenus.h"
#include "instruments/InstrumentNumbers.h"
#include "mfc/CMenu.h"

namespace {
constexpr double kTrueAbove = 50.0;
}  // namespace

// Searching from the end lets invalid samples at the tail fall back to the last valid one. A
// sample of exactly 50 counts as false, and a count of 0 gives no state.
std::optional<bool> NewestBooleanState(const float* samples, int count) {
  for (int i = count - 1; i >= 0; --i)
    if (acq::IsValid(samples[i])) return samples[i] > kTrueAbove;
  return std::nullopt;
}

std::function<std::optional<int>(int channel)> SettingGroupsOf(const VirtualChannelLookup& lookup) {
  // The lookup is captured by copy, so the returned function does not depend on the caller's
  // object staying alive.
  return [lookup](int channel) -> std::optional<int> {
    const std::optional<VirtualChannelRecord> record = lookup(channel);
    if (!record) return std::nullopt;
    return record->settingGroup;
  };
}

bool BuildVirtualChannelEntries(std::span<const BooleanInput> inputs, const int* actionTexts, int firstCommand,
                                const std::function<std::optional<int>(int channel)>& settingGroup,
                                std::span<VirtualChannelEntry> entries) {
  bool anyEditable = false;
  for (size_t i = 0; i < inputs.size(); ++i) {
    const BooleanInput& input = inputs[i];
    if (input.source == BooleanInput::kNoSource) {
      // An unconnected input gets an empty entry whose command is 0, which the menu skips. Later
      // entries keep their numbers: with firstCommand 100 and the second input empty, the first
      // and third get 100 and 102.
      entries[i] = VirtualChannelEntry{};
      continue;
    }
    bool editable = false;
    if (input.source == BooleanInput::kChannelSource && input.channel >= kFirstVirtualChannel) {
      const std::optional<int> group = settingGroup(input.channel);
      // Editable takes a virtual channel that the lookup finds with a setting group other than 0.
      // Otherwise the entry carries channel 0, which greys it in the menu.
      editable = group && *group != 0;
    }
    anyEditable = anyEditable || editable;
    entries[i] = VirtualChannelEntry{firstCommand + int(i), editable ? input.channel : 0,
                                     LoadLangString(actionTexts[i])};
  }
  return anyEditable;
}

void AppendVirtualChannelMenu(CMenu& menu, std::span<const VirtualChannelEntry> entries, bool editable,
                              int greyedCommand) {
  constexpr int kEditVirtualChannelText = 1054;
  if (!editable) {
    menu.AppendMenu(MF_STRING | MF_GRAYED, greyedCommand, LoadLangString(kEditVirtualChannelText));
    return;
  }
  CMenu popup;
  popup.CreatePopupMenu();
  for (const VirtualChannelEntry& entry : entries)
    if (entry.command != 0) popup.AppendMenu(MF_STRING | Greyed(entry.channel == 0), entry.command, entry.text);
  // Detach hands the popup over to the parent menu; without it, the local CMenu would destroy the
  // popup on leaving this function.
  menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup.Detach()), LoadLangString(kEditVirtualChannelText));
}

CString BooleanInputsText(std::span<const BooleanInput> inputs, const int* actionTexts, bool designMode) {
  CString channels = LoadLangString(1055);
  CString outputs = LoadLangString(1056);
  int channelCount = 0;
  int outputCount = 0;
  for (size_t i = 0; i < inputs.size(); ++i) {
    const BooleanInput& input = inputs[i];
    if (input.source == BooleanInput::kChannelSource) {
      channels += LoadLangString(actionTexts[i]) + u": ";
      if (input.channel != 0) {
        CString label;
        // Channel 105 is listed as "V5".
        label.Format(u"V%d ", input.channel - 100);
        channels += label + input.description + u"\n";
        ++channelCount;
      } else if (designMode) {
        // The designer lists an action whose channel is still to be chosen
        // on a line of its own, by its name alone: channel 0's label would
        // read "V-100".
        channels += u"\n";
        ++channelCount;
      }
    } else if (input.source == BooleanInput::kInstrumentSource) {
      outputs += LoadLangString(actionTexts[i]) + u": " + input.description + u"\n";
      ++outputCount;
    }
  }
  CString text;
  // The text collected for channels or outputs is used only if its count is above 0, so a heading
  // is not shown without an entry below it.
  if (channelCount > 0) text = channels + u"\n";
  if (outputCount > 0) text += outputs;
  if (text.IsEmpty()) text = LoadLangString(1160) + u"\n";
  return text;
}

void CheckBooleanChannels(CScreen& screen, std::span<BooleanInput> inputs, bool inhibitByChannel,
                          int& inhibitChannel, CString& inhibitText) {
  constexpr int kBooleanChannel = 1;
  for (BooleanInput& input : inputs) {
    if (input.channel <= 0 || input.source == BooleanInput::kInstrumentSource) continue;
    // Only the channel number is cleared. The source stays as it was, so the input still counts as
    // a channel input waiting for its channel.
    if (screen.CheckInstrumentChannel(input.channel, kBooleanChannel, input.description) == CScreen::kChannelMissing)
      input.channel = 0;
  }
  if (inhibitByChannel && inhibitChannel > 0 &&
      screen.CheckInstrumentChannel(inhibitChannel, kBooleanChannel, inhibitText) == CScreen::kChannelMissing)
    inhibitChannel = 0;
}
