// The main program numbers sensors its own way (the sensor codes of its
// channel sets); the live control speaks QZRAPI_SENSOR_TYPES. These are the
// translations between the two and the units each sensor reports in.
#pragma once

#include <cstdint>
#include <optional>

namespace bridge {

// The slot's unit choices that decide some sensors' units.
struct UnitChoices {
  bool celsius = false;
  bool currentInMilliamps = false;
  int32_t weightUnit = 0;  // 0 kilograms, 1 pounds, other: none
};

inline constexpr int32_t kSensorCodeUnknown = 254;
inline constexpr int32_t kSensorCodeNone = 255;
inline constexpr int32_t kSensorCodeUnmapped = 253;

// The live sensor type a connected channel must report; -1 for a code
// outside the table.
int32_t MapSensorCodeToType(int32_t code);
// The sensor code of a reported live sensor type (the Corvix internal
// sensor counts as Pellun); 253 for a type without a code.
int32_t MapSensorTypeToCode(int32_t type);
bool IsKnownSensorType(int32_t type);
// What connecting a channel for a sensor code makes of the sensor its
// input reports.
struct SensorCheck {
  enum Result { kAccepted = 0, kUnconnected = 1, kWrongType = 2 };
  Result result = kAccepted;
  int32_t sensorType = 0;  // the type the channel takes when accepted
  bool internal = false;   // the Corvix internal sensor, kept as it is
};
// An input reporting 0 (unknown) or an unknown type takes the wanted type;
// so does any sensor under a volt isolator. EEG, Kelvra and Kelvra 3 stand
// in for each other, keeping the one reported.
SensorCheck CheckSensor(int32_t reported, int32_t sensorCode);

// The unit a channel connected for a sensor code reports in, if any.
std::optional<int32_t> UnitTypeForSensorCode(int32_t code, const UnitChoices& units);
// The unit that goes with a live sensor type set by hand.
int32_t UnitTypeForSensorType(int32_t type);

}  // namespace bridge
