// What a sensor plugged into a recorder's channel is: its name, the quantity
// and unit of its values, and how a raw sample becomes a physical value and
// a physical value the value shown to the application. The table of known
// sensors is built once and never changes.
#pragma once

#include <cstdint>
#include <string>

namespace QZR::Sensors {

// Sensor type identifiers the recorder reports.
inline constexpr int32_t kSensorUnknown = 0;
inline constexpr int32_t kSensorUnconnected = 1;
inline constexpr int32_t kSensorEmg = 1000;
inline constexpr int32_t kSensorPressure = 1001;

// Unit codes (0 none, 1 uV, 2 mV, 3 V, 4 mbar, 5 mmHg).
enum Unit : int32_t { kNoUnit = 0, kMicrovolt = 1, kMillivolt = 2, kVolt = 3, kMillibar = 4, kMmHg = 5 };
// Quantity codes.
enum Quantity : int32_t { kNoQuantity = 0, kVoltage = 1, kPressure = 2 };

// ConvertUnit's result for a pair of units it cannot convert.
inline constexpr int32_t kNoConversion = 106;

class Sensor {
 public:
  virtual ~Sensor() = default;

  std::string name;
  int32_t quantity = kNoQuantity;
  int32_t nativeUnit = kNoUnit;
  int32_t id = kSensorUnknown;
  float scale = 1.0f;
  float offset = 0.0f;
  bool enabledByDefault = false;
  float (*transform)(float) = nullptr;
  float (*rawConverter)(int16_t) = nullptr;
};

// The description of an identifier; one equal to "Unknown" for an
// identifier the table does not hold.
const Sensor& GetSensor(int32_t id);
// The raw converter's result; the caller checks that there is one.
float ConvertRaw(const Sensor& sensor, int16_t raw);
// A physical value as the application sees it, in its quantity's default unit.
float Scale(const Sensor& sensor, float value);
// status 0 with the converted value, or kNoConversion and value untouched.
int32_t ConvertUnit(float value, int32_t from, int32_t to, float* converted);

// The live path's raw factors, the same as the converters of the table.
float EmgMicrovolts(int16_t raw);
float PressureVolts(int16_t raw);

}  // namespace QZR::Sensors
