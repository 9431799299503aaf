// One sensor calibration record: a sensor input of an encoder with its
// zeroing and calibration values. Every stored field may be absent; an
// absent field is neither read by the getters nor written to the file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "com/ComTypes.h"

// Sensor types that mean "no sensor on this input".
inline constexpr int32_t kSensCalNoSensor = 1;
inline constexpr int32_t kSensCalEncoderOffline = -1;

class CQZRSensCalDBChannel {
 public:
  // Same input, sensor and unit of the same encoder (exact serial number).
  bool IsSameSensor(const CQZRSensCalDBChannel& other) const;
  // Whether a sensor that can be zeroed or calibrated is connected.
  bool HasSensor() const;

  int32_t Index() const { return index.value_or(-1); }
  int32_t Unit() const { return unit.value_or(-1); }
  int32_t Type() const { return type.value_or(-1); }
  float Gain() const { return gain.value_or(1.0f); }
  float Offset() const { return offset.value_or(0.0f); }

  int32_t liveChannel = -1;  // the live control's handle, set by the enumeration
  int32_t tag = 0;
  std::optional<int32_t> calibrationScheme;
  std::optional<int32_t> zeroingScheme;
  std::optional<int32_t> index;
  std::optional<int32_t> unit;
  std::optional<int32_t> type;
  std::optional<std::u16string> sensorSN;
  std::optional<bool> active;
  std::optional<DATE> calibrationDate;
  std::optional<DATE> zeroingDate;
  std::optional<float> gain;
  std::optional<float> offset;
  std::optional<int32_t> reminderDays;
  std::optional<std::u16string> encoderSN;
  std::u16string spare;
  // Shown by the wizard's tree while a run is on the record.
  bool beingCalibrated = false;
  bool beingZeroed = false;
};

// The records of a file or of a live enumeration, in order.
using CQZRSensCalDBChannels = std::vector<CQZRSensCalDBChannel>;
