// One setting change recorded during a session, also the record of a
// session's "MultiSetting.dat", and the program-wide list of them that the
// session's event store fills: ascending time and, for one time, ascending
// channel number.
#pragma once

#include <cstddef>
#include <cstdint>

#include "mfc/CList.h"
#include "vcl/TVirtChannelSettings.h"

#pragma pack(push, 1)
struct TMultiSettings {
  double dTime;       // session seconds
  int32_t nChannel;   // low 16 bits used; above 500 a general constant
  int32_t nKind;      // 1 settings block, 2 value, 3 both
  TVirtChannelSettings settings;
  float fValue;       // 0 unless the kind is 2 or 3
};
#pragma pack(pop)
static_assert(sizeof(TMultiSettings) == 1480);
static_assert(offsetof(TMultiSettings, settings) == 16);
static_assert(offsetof(TMultiSettings, fValue) == 1476);

inline constexpr int32_t kMultiSettingsBlock = 1;
inline constexpr int32_t kMultiSettingsValue = 2;
inline constexpr int32_t kMultiSettingsBoth = 3;

// The list of TMultiSettings pointers; the records belong to the event store.
CPtrList& GetMultiSettingsList();
// Adds a change in time and channel order (the channel as a signed 16-bit
// number); a change for the same time and channel updates the one there
// (settings for kinds 1 and 3, value for 2 and 3; its kind stays). Kind 0
// adds nothing.
void AddMultiSettingsEntry(double time, int channel, int kind, const TVirtChannelSettings& settings, float value);
// Empties the list, deleting every record.
void ClearMultiSettingsList();
