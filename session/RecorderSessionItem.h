// A wearable recorder's stored session as the download dialog lists it, and
// the 504-byte record the device bridge fills for a session file or a
// session on the device. The record comes from outside (a file's header or
// a device's answer): its reader bounds every text to its field and refuses
// a record that is too short or damaged, never reading past it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "com/ComTypes.h"
#include "devices/bridge/Devbridge.h"
#include "mfc/CString.h"

// The buffer handed to the bridge: the bridge writes the record's head, the
// rest stays zero.
inline constexpr size_t kWearableRecordSize = 504;
struct TWearableRecordBuffer {
  WearableSessionRecord head;
  uint8_t tail[kWearableRecordSize - sizeof(WearableSessionRecord)];
};
static_assert(sizeof(TWearableRecordBuffer) == kWearableRecordSize);
static_assert(offsetof(WearableSessionRecord, durationSeconds) == 4);
static_assert(offsetof(WearableSessionRecord, noTime) == 12);
static_assert(offsetof(WearableSessionRecord, flagged) == 13);
static_assert(offsetof(WearableSessionRecord, ownSensorBits) == 14);
static_assert(offsetof(WearableSessionRecord, sensorA) == 16);
static_assert(offsetof(WearableSessionRecord, sensorB) == 20);
static_assert(offsetof(WearableSessionRecord, headerWord168) == 24);
static_assert(offsetof(WearableSessionRecord, headerByte172) == 28);
static_assert(offsetof(WearableSessionRecord, timeWords) == 32);
static_assert(offsetof(WearableSessionRecord, text173) == 44);
static_assert(offsetof(WearableSessionRecord, text36) == 64);

// What the dialog reads of a record.
struct TWearableSessionFacts {
  static constexpr int kDeviceTextField = 10;  // characters with the end
  static constexpr int kClientNameField = 32;
  static constexpr int kNoSensor = 255;

  int32_t kind = 0;      // only kind 1 is listed
  float duration = 0;    // seconds, a multiple of 1/16 s
  bool openSession = false;  // recorded without a script: no cycle data
  bool excluded = false;     // a stored session the device leaves out
  int sensorMask = 0;        // bit 0 the first input, bit 1 the second
  int32_t firstSensor = kNoSensor;
  int32_t secondSensor = kNoSensor;
  int32_t startTime = 0;  // seconds since 1970-01-01 00:00
  bool error = false;
  int32_t cycles = 0;
  int32_t phaseLength1 = 0;  // seconds
  int32_t phaseLength2 = 0;
  CString deviceText;
  CString clientName;
};

// The record's facts; none when the bytes are fewer than the record or the
// record is damaged (a duration that is not a finite, non-negative number, a
// sensor mask outside 0 to 3, or negative cycle fields).
std::optional<TWearableSessionFacts> ReadWearableSessionRecord(std::span<const uint8_t> bytes);

// Whether a script session's cycles fill its recorded duration exactly, in
// single precision.
bool CyclesFillDuration(const TWearableSessionFacts& facts);

// The start time broken down as UTC and taken as it stands, without a
// time-zone conversion.
DATE WearableStartDate(int32_t startTime);

// One listed wearable session; a session list row's item data points at it.
struct RecorderSessionItem {
  bool openSession = false;
  int sensorMask = 0;
  int firstSensor = TWearableSessionFacts::kNoSensor;
  int secondSensor = TWearableSessionFacts::kNoSensor;
  int cycles = 0;
  int phaseLength1 = 0;
  int phaseLength2 = 0;
  float duration = 0;
  int deviceIndex = -1;  // the session's index on the device (source 2)
  CString filePath;      // the session file (source 1)
  CString clientName;
  CString deviceName;
  DATE start = 0;
};
