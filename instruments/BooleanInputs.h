// What the instruments driven by boolean inputs (the video stream and DVD
// instruments) share: an input's connection and last state, the newest
// state a block carries, the menu entries that edit the inputs' virtual
// channels and the text that lists the connections.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <span>

#include "instruments/InstrumentBlocks.h"
#include "mfc/CString.h"

class CMenu;
class CScreen;

// A boolean input of an instrument.
struct BooleanInput {
  enum Source : int { kNoSource = 0, kChannelSource = 1, kInstrumentSource = 2 };
  // A channel number for a channel source, the control id of the source
  // instrument for an instrument source; 0 when not connected.
  int channel = 0;
  CString description;
  int source = kNoSource;
  // The second of the input's two choices for a true state is taken.
  bool flag = true;
  bool state = false;
  // A state has been received (never cleared again).
  bool seen = false;
};

// The newest state of the block: the newest sample holding data, true
// above 50; none when no sample holds data.
std::optional<bool> NewestBooleanState(const float* samples, int count);

// The menu entries of the inputs, commands from `firstCommand` on, named by
// the inputs' action texts. settingGroup answers a virtual channel's setting
// group, or none when the channel set lacks it. True when an entry is
// editable.
bool BuildVirtualChannelEntries(std::span<const BooleanInput> inputs, const int* actionTexts, int firstCommand,
                                const std::function<std::optional<int>(int channel)>& settingGroup,
                                std::span<VirtualChannelEntry> entries);

// The setting groups of the channels the lookup finds, as
// BuildVirtualChannelEntries asks them.
std::function<std::optional<int>(int channel)> SettingGroupsOf(const VirtualChannelLookup& lookup);

// The context menu's "edit virtual channel" item: a popup of the entries
// when they may be edited, else the greyed item `greyedCommand`.
void AppendVirtualChannelMenu(CMenu& menu, std::span<const VirtualChannelEntry> entries, bool editable,
                              int greyedCommand);

// The connected-channels text: the channels the inputs are connected to,
// then the instruments whose outputs they follow, or text 1160 when none.
// On the designer's canvas an input still waiting for its channel has a
// line of its own (a session lists it with no line of its own).
CString BooleanInputsText(std::span<const BooleanInput> inputs, const int* actionTexts, bool designMode = false);

// Loading's check of the inputs' channels and of the inhibiting channel
// against the screen's channel set: a boolean channel it lacks (after the
// screen's message) is disconnected, a renamed one takes its new name.
// Inputs that follow an instrument's output are not channels.
void CheckBooleanChannels(CScreen& screen, std::span<BooleanInput> inputs, bool inhibitByChannel,
                          int& inhibitChannel, CString& inhibitText);
