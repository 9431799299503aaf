// The channel rate converter: its first frames after a reset, the missing
// counts of lost frames, and the output rates over a generated stream.
#include <gtest/gtest.h>

#include <cmath>

#include "ZentrTestStream.h"
#include "devices/wireless/ZentrChannelRateConverter.h"

using namespace QZR;

namespace {

constexpr uint64_t kDevice = 7;

Zentr_Frame FrameOf(MeasurementKind kind, float value = 1.0f) {
  Zentr_Frame frame{};
  frame.kind = kind;
  frame.primaryValue = 50;
  frame.conductance = frame.temperature = value;
  frame.axes[0] = frame.axes[1] = frame.axes[2] = value;
  return frame;
}

int Passed(const std::array<float, 3>& values) {
  return static_cast<int>(std::count_if(values.begin(), values.end(), [](float v) { return !std::isnan(v); }));
}

struct ZentrRates : ::testing::Test {
  ZentrRates() { converter.Create(kDevice); }
  ZentrChannelRateConverter converter;
};

TEST_F(ZentrRates, PrimaryPasses256OfEvery300AfterAReset) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const auto frame = FrameOf(kMeasureNone);
    EXPECT_TRUE(std::isnan(converter.Convert(kDevice, frame).primary));
    EXPECT_EQ(converter.Convert(kDevice, frame).primary, 50.0f);
    int passed = 1;
    for (int i = 2; i < 300; ++i) passed += !std::isnan(converter.Convert(kDevice, frame).primary);
    EXPECT_EQ(passed, 255);
    EXPECT_FALSE(std::isnan(converter.Convert(kDevice, frame).primary));
    converter.ResetAll();
  }
}

TEST_F(ZentrRates, SlowChannelsAreInterpolatedThenDecimated) {
  // The first value after a reset gives three equal values, of which the
  // second and third pass; the next rises linearly from the one before.
  const auto first = converter.Convert(kDevice, FrameOf(kMeasureConductance, 27));
  EXPECT_TRUE(std::isnan(first.conductance[0]));
  EXPECT_EQ(first.conductance[1], 27.0f);
  EXPECT_EQ(first.conductance[2], 27.0f);
  EXPECT_EQ(Passed(first.temperature), 0);
  Interpolator<3> up;
  up.Interpolate(27);
  const auto& rising = up.Interpolate(30);
  EXPECT_EQ(rising, (std::array<float, 3>{28, 29, 30}));
  // The temperature has its own state.
  EXPECT_EQ(Passed(converter.Convert(kDevice, FrameOf(kMeasureTemperature, 36)).temperature), 2);
}

TEST_F(ZentrRates, TheFirstThreeAxisFrameGivesOneValuePerAxis) {
  const auto out = converter.Convert(kDevice, FrameOf(kMeasureThreeAxis, -0.5f));
  for (const auto& axis : out.axes) {
    EXPECT_TRUE(std::isnan(axis[0]));
    EXPECT_EQ(axis[1], -0.5f);
  }
}

TEST_F(ZentrRates, LostFramesGiveMissingOutputCounts) {
  struct Case {
    const char* name;
    int framesBefore;
    std::function<void(Zentr_Frame&)> lose;
    std::function<int32_t(const ConvertedValues&)> missing;
    int32_t expected;
  };
  const std::vector<Case> cases = {
      {"10 primary from 0", 0, [](Zentr_Frame& f) { f.lostPrimary = 10; },
       [](const ConvertedValues& v) { return v.missingPrimary; }, 8},
      {"10 primary from 0.853", 1, [](Zentr_Frame& f) { f.lostPrimary = 10; },
       [](const ConvertedValues& v) { return v.missingPrimary; }, 9},
      {"2 conductance", 0, [](Zentr_Frame& f) { f.lostConductance = 2; },
       [](const ConvertedValues& v) { return v.missingConductance; }, 4},
      {"1 temperature", 0, [](Zentr_Frame& f) { f.lostTemperature = 1; },
       [](const ConvertedValues& v) { return v.missingTemperature; }, 2},
      {"5 three-axis", 0, [](Zentr_Frame& f) { f.lostThreeAxis = 5; },
       [](const ConvertedValues& v) { return v.missingThreeAxis; }, 5},
      {"none", 0, [](Zentr_Frame&) {}, [](const ConvertedValues& v) { return v.missingPrimary; }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    converter.ResetAll();
    for (int i = 0; i < c.framesBefore; ++i) converter.Convert(kDevice, FrameOf(kMeasureNone));
    auto frame = FrameOf(kMeasureNone);
    c.lose(frame);
    EXPECT_EQ(c.missing(converter.Convert(kDevice, frame)), c.expected);
  }
}

TEST_F(ZentrRates, CreatingAgainKeepsTheState) {
  converter.Convert(kDevice, FrameOf(kMeasureNone));
  converter.Create(kDevice);
  EXPECT_FALSE(std::isnan(converter.Convert(kDevice, FrameOf(kMeasureNone)).primary));
}

// Ten seconds of a generated sensor, through the protocol and the
// converter: 256, 32 and 80 values a second, also across lost frames once
// their missing counts are added.
TEST_F(ZentrRates, GeneratedStreamComesOutAtTheFixedRates) {
  for (const uint32_t lost : {0u, 37u}) {
    SCOPED_TRACE(lost);
    zentrtest::SensorLink link;
    link.Synchronise();
    ZentrChannelRateConverter rates;
    rates.Create(kDevice);
    int64_t primary = 0, conductance = 0, temperature = 0, axes = 0;
    const auto count = [&](const ConvertedValues& v) {
      primary += !std::isnan(v.primary) + v.missingPrimary;
      conductance += Passed(v.conductance) + v.missingConductance;
      temperature += Passed(v.temperature) + v.missingTemperature;
      axes += !std::isnan(v.axes[0][0]) + !std::isnan(v.axes[0][1]) + v.missingThreeAxis;
    };
    for (int second = 0; second < 10; ++second) {
      if (second == 5) link.sensor.JumpCounter(lost);
      for (const auto& frame : link.Send(second == 5 ? 300 - lost : 300)) count(rates.Convert(kDevice, *frame));
    }
    EXPECT_NEAR(primary, 2560, 1);
    EXPECT_NEAR(conductance, 320, 3);
    EXPECT_NEAR(temperature, 320, 3);
    EXPECT_NEAR(axes, 800, 2);
  }
}

}  // namespace
