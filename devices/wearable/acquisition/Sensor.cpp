/*
 * Turns raw 16-bit samples into physical values and those into the values shown to the
 * application. A sensor's row in a constant table supplies the raw converter and either a
 * transform or a scale and offset. Scale applies these, then asks ConvertUnit for the default unit
 * of the sensor's quantity. Both tables are built on first use and only read afterwards, so
 * references into them stay valid.
 */
#include "devices/wearable/acquisition/Sensor.h"

#include <algorithm>
#include <map>
#include <vector>

namespace QZR::Sensors {

namespace {

// The factors are 32-bit floats and each step is done in 32-bit floats, in
// the order written, so values match the recorder maker's to the last bit.
constexpr float kEmgPerCount = 0.19073f;
constexpr float kPressurePerCount = 76.294f;
constexpr float kMicro = 1000000.0f;
constexpr float kVoltsPerMmHg = 0.0071994234f;
constexpr float kPressureZero = 16.664999f;
constexpr float kPressureOffset = 55.0f;

float PressureMmHg(float volts) {
  // The two offsets together take off about 71.665 mmHg, so readings below roughly 0.516 V come
  // out as 0, not negative. A raw 10000 is 0.76294 V, which gives about 105.97 before the offsets
  // and 34.31 after.
  const float mmHg = volts / kVoltsPerMmHg - kPressureZero - kPressureOffset;
  return std::max(0.0f, mmHg);
}

Sensor Describe(const char* name, int32_t quantity, int32_t unit, int32_t id, float scale, bool enabled,
                float (*transform)(float), float (*raw)(int16_t)) {
  Sensor sensor;
  sensor.name = name;
  sensor.quantity = quantity;
  sensor.nativeUnit = unit;
  sensor.id = id;
  sensor.scale = scale;
  sensor.enabledByDefault = enabled;
  sensor.transform = transform;
  sensor.rawConverter = raw;
  return sensor;
}

const std::map<int32_t, Sensor>& SensorTable() {
  static const std::map<int32_t, Sensor> table = {
      {kSensorUnknown, Describe("Unknown", kNoQuantity, kNoUnit, kSensorUnknown, 1.0f, false, nullptr, nullptr)},
      {kSensorUnconnected,
       Describe("Unconnected", kNoQuantity, kNoUnit, kSensorUnconnected, 1.0f, false, nullptr, nullptr)},
      {kSensorEmg, Describe("EXG", kVoltage, kMicrovolt, kSensorEmg, 1.0f, true, nullptr, &EmgMicrovolts)},
      // The pressure transform replaces the division, so its scale of 0 is
      // never used.
      {kSensorPressure,
       Describe("PRESSURE", kPressure, kMmHg, kSensorPressure, 0.0f, true, &PressureMmHg, &PressureVolts)},
  };
  return table;
}

struct QuantityUnits {
  std::vector<int32_t> units;
  int32_t defaultUnit;
};

const std::map<int32_t, QuantityUnits>& QuantityTable() {
  static const std::map<int32_t, QuantityUnits> table = {
      {kNoQuantity, {{kNoUnit}, kNoUnit}},
      {kVoltage, {{kVolt, kMicrovolt, kMillivolt}, kMicrovolt}},
      {kPressure, {{kMmHg, kMillibar}, kMmHg}},
  };
  return table;
}

struct Conversion {
  int32_t from;
  int32_t to;
  float (*apply)(float);
};

// No sensor of the table asks for a conversion between different units;
// these serve a future sensor whose native unit is not its default one.
constexpr Conversion kConversions[] = {
    {kVolt, kMillivolt, [](float x) { return x / 1000.0f; }},
    {kVolt, kMicrovolt, [](float x) { return x / 1000000.0f; }},
    {kMillivolt, kMicrovolt, [](float x) { return x / 1000.0f; }},
    {kMillibar, kMmHg, [](float x) { return x * 0.02952998f; }},
};

}  // namespace

float EmgMicrovolts(int16_t raw) { return static_cast<float>(raw) * kEmgPerCount; }
float PressureVolts(int16_t raw) { return static_cast<float>(raw) * kPressurePerCount / kMicro; }

const Sensor& GetSensor(int32_t id) {
  const auto& table = SensorTable();
  const auto found = table.find(id);
  // The fallback row carries id 0, not the id asked for. It must stay in the table, since at
  // throws without it.
  return found != table.end() ? found->second : table.at(kSensorUnknown);
}

float ConvertRaw(const Sensor& sensor, int16_t raw) { return sensor.rawConverter(raw); }

float Scale(const Sensor& sensor, float value) {
  // A transform replaces scale and offset entirely, which keeps the pressure row's scale of 0 out
  // of the division.
  const float y = sensor.transform ? sensor.transform(value) : value / sensor.scale - sensor.offset;
  const auto& quantities = QuantityTable();
  const auto quantity = quantities.find(sensor.quantity);
  if (quantity == quantities.end()) return y;
  float converted = y;
  // Every row's native unit is already its quantity's default, so this returns y unchanged; a pair
  // without a conversion also falls back to y.
  return ConvertUnit(y, sensor.nativeUnit, quantity->second.defaultUnit, &converted) == 0 ? converted : y;
}

int32_t ConvertUnit(float value, int32_t from, int32_t to, float* converted) {
  if (from == to) {
    *converted = value;
    return 0;
  }
  for (const auto& conversion : kConversions) {
    if (conversion.from == from && conversion.to == to) {
      *converted = conversion.apply(value);
      return 0;
    }
    // A row also serves the opposite direction, by dividing by what it gives for 1. That holds
    // only while conversions are pure factors; one with an offset would need a row for each
    // direction.
    if (conversion.from == to && conversion.to == from) {
      *converted = value / conversion.apply(1.0f);
      return 0;
    }
  }
  return kNoConversion;
}

}  // namespace QZR::Sensors
