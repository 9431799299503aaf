// The records of the session event store: markers on the session's time
// axis, rejection segments, audio-video sync marks, blood-pressure readings
// and recorded settings changes. The session files hold the same bytes, so
// padding and reserved bytes are part of each layout.
#pragma once

#include <cstddef>
#include <cstdint>

#include "datafiles/TVirtChannelSettings.h"

inline constexpr int kEventLabelUnits = 64;
inline constexpr int kSyncFileUnits = 256;

#pragma pack(push, 1)
struct TSessionEvent {
  int32_t type;  // 0 to 12, see the event type constants below
  uint8_t padding[4];
  double time;  // seconds from the start of the session
  char16_t label[kEventLabelUnits];
};
static_assert(sizeof(TSessionEvent) == 144);
static_assert(offsetof(TSessionEvent, time) == 8 && offsetof(TSessionEvent, label) == 16);

// Rejects the data of one channel (-1: all channels) between start and end.
struct TSessionSegment {
  double start;
  double end;
  int32_t channel;
  uint8_t padding[4];
};
static_assert(sizeof(TSessionSegment) == 24);

struct TAVSync {
  int32_t channel;  // the virtual channel whose sync algorithm made the entry
  uint8_t padding[4];
  double time;
  char16_t label[kEventLabelUnits];  // stimulus code: "A", "B", "A1", ...
  char16_t file[kSyncFileUnits];     // picture shown, relative to the Stims folder
  uint8_t reserved[256];
};
static_assert(sizeof(TAVSync) == 912);
static_assert(offsetof(TAVSync, label) == 16 && offsetof(TAVSync, file) == 144 && offsetof(TAVSync, reserved) == 656);

struct TBloodPressure {
  float time;
  float value1;
  float value2;
  float value3;
};
static_assert(sizeof(TBloodPressure) == 16);

// One settings change made while recording.
struct TMultiSettings {
  double time;
  int16_t number;  // virtual channel 101 to 500, general constant above 500
  uint8_t padding[2];
  int32_t kind;  // kMultiSettingsBlock, kMultiSettingsValue or kMultiSettingsBoth
  TVirtChannelSettings settings;  // all zero when only the value changed
  float value;                    // 0 when only the settings changed
};
#pragma pack(pop)
static_assert(sizeof(TMultiSettings) == 1480);
static_assert(offsetof(TMultiSettings, number) == 8 && offsetof(TMultiSettings, kind) == 12);
static_assert(offsetof(TMultiSettings, settings) == 16 && offsetof(TMultiSettings, value) == 1476);

inline constexpr int32_t kMultiSettingsBlock = 1;
inline constexpr int32_t kMultiSettingsValue = 2;
inline constexpr int32_t kMultiSettingsBoth = 3;

inline bool ChangesSettings(int32_t kind) { return kind == kMultiSettingsBlock || kind == kMultiSettingsBoth; }
inline bool ChangesValue(int32_t kind) { return kind == kMultiSettingsValue || kind == kMultiSettingsBoth; }

// Event types.
enum SessionEventType : int32_t {
  kEventUnspecified = 0,
  kEventUserMarker = 1,
  kEventScriptActivity = 2,
  kEventScriptStep = 3,
  kEventScriptPhase = 4,
  kEventPause = 5,
  kEventScreenChanged = 6,
  kEventTemporaryOn = 7,
  kEventTemporaryOff = 8,
  kEventAreaEntry = 9,
  kEventAreaExit = 10,
  kEventSettingsChanged = 11,
  kEventAVSync = 12,
};
inline constexpr int kLastEventType = kEventAVSync;

// Segment channel meaning every channel.
inline constexpr int32_t kAllChannels = -1;
