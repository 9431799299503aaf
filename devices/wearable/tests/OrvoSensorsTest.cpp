// The sensor table and the conversions of raw samples into microvolts and
// mmHg.
#include <gtest/gtest.h>

#include <cmath>

#include "devices/wearable/acquisition/Sensor.h"

namespace {

using namespace QZR::Sensors;

TEST(OrvoSensors, TheTableKnowsEmgAndPressureAndTakesOtherIdsAsUnknown) {
  struct Case {
    int32_t id;
    const char* name;
    int32_t tableId;
    bool enabled;
  };
  const Case cases[] = {
      {0, "Unknown", 0, false}, {1, "Unconnected", 1, false}, {1000, "EXG", 1000, true},
      {1001, "PRESSURE", 1001, true}, {7, "Unknown", 0, false},
  };
  for (const auto& c : cases) {
    const Sensor& sensor = GetSensor(c.id);
    EXPECT_EQ(sensor.name, c.name) << c.id;
    EXPECT_EQ(sensor.id, c.tableId) << c.id;
    EXPECT_EQ(sensor.enabledByDefault, c.enabled) << c.id;
  }
  // An unknown sensor's values pass unscaled.
  EXPECT_FLOAT_EQ(Scale(GetSensor(7), 1234.5f), 1234.5f);
}

TEST(OrvoSensors, RawSamplesBecomeMicrovoltsAndMmHg) {
  struct Case {
    int32_t id;
    int16_t raw;
    float expected;
  };
  const Case cases[] = {
      {1000, 1000, 190.73f},
      {1000, -1000, -190.73f},
      {1001, 20000, 140.28f},
      {1001, 0, 0.0f},      // below the pressure's zero point: clamped
      {1001, 6000, 0.0f},   // 0.458 V: 63.6, under the 71.66 the transform takes off
  };
  for (const auto& c : cases) {
    const Sensor& sensor = GetSensor(c.id);
    EXPECT_NEAR(Scale(sensor, ConvertRaw(sensor, c.raw)), c.expected, 0.005f) << c.id << " " << c.raw;
  }
  // The live path's factors are the converters of the table.
  EXPECT_EQ(EmgMicrovolts(1000), ConvertRaw(GetSensor(1000), 1000));
  EXPECT_EQ(PressureVolts(20000), ConvertRaw(GetSensor(1001), 20000));
}

TEST(OrvoSensors, UnitConversionsWorkBothWaysAndRefuseUnknownPairs) {
  struct Case {
    int32_t from, to;
    float value;
    int32_t status;
    float expected;
  };
  const Case cases[] = {
      {kMicrovolt, kMicrovolt, 5.5f, 0, 5.5f},  {kVolt, kMillivolt, 3000.0f, 0, 3.0f},
      {kMillivolt, kVolt, 3.0f, 0, 3000.0f},     {kMillibar, kMmHg, 100.0f, 0, 2.952998f},
      {kMmHg, kMicrovolt, 1.0f, kNoConversion, -1.0f},
  };
  for (const auto& c : cases) {
    float out = -1.0f;
    EXPECT_EQ(ConvertUnit(c.value, c.from, c.to, &out), c.status) << c.from << "->" << c.to;
    EXPECT_NEAR(out, c.expected, std::abs(c.expected) * 1e-6f + 1e-6f) << c.from << "->" << c.to;
  }
}

}  // namespace
