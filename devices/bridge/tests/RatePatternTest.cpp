// The pieces of the bridge that need no library: the sensor code tables and
// the Corvix3 rate pattern.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "devices/bridge/CCorvix3RatePattern.h"
#include "devices/bridge/SensorCodes.h"

namespace {

using bridge::CCorvix3RatePattern;

TEST(SensorCodes, EveryCodeTravelsToItsTypeAndBack) {
  for (int32_t code = 0; code <= 24; ++code) {
    if (code == 21 || code == 24) continue;  // 21 is the unknown sensor, 24 has no way back
    EXPECT_EQ(bridge::MapSensorTypeToCode(bridge::MapSensorCodeToType(code)), code) << "code " << code;
  }
  struct Case {
    int32_t value;
    int32_t type;  // code to type
    int32_t code;  // the value taken as a type, to code
  };
  const Case cases[] = {
      {21, 0, 20},     {254, 0, 253}, {255, 1, 253}, {128, -1, 0},   // the Corvix internal sensor reads as Pellun
      {3, 2, 253},     {129, -1, 13}, {133, -1, 18}, {25, -1, 253},  {-1, -1, 253},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bridge::MapSensorCodeToType(c.value), c.type) << "code " << c.value;
    EXPECT_EQ(bridge::MapSensorTypeToCode(c.value), c.code) << "type " << c.value;
  }
}

TEST(SensorCodes, ConnectingChecksTheReportedSensor) {
  using Check = bridge::SensorCheck;
  struct Case {
    const char* what;
    int32_t reported;
    int32_t code;
    Check::Result result;
    int32_t type;
  };
  const Case cases[] = {
      {"EEG on EEG", 2, 3, Check::kAccepted, 2},
      {"EEG on Kelvra takes Kelvra", 7, 3, Check::kAccepted, 7},
      {"Kelvra on Kelvra 3 takes Kelvra 3", 11, 12, Check::kAccepted, 11},
      {"Kelvra 3 on EEG takes EEG", 2, 15, Check::kAccepted, 2},
      {"Pellun on EKG", 6, 0, Check::kWrongType, 8},
      {"EEG on Pellun", 8, 3, Check::kWrongType, 2},
      {"volt isolator on anything", 5, 11, Check::kAccepted, 16},
      {"unknown sensor reported", 0, 4, Check::kAccepted, 6},
      {"a type the bridge does not know", 3, 4, Check::kAccepted, 6},
      {"nothing connected", 1, 3, Check::kUnconnected, 2},
      {"Corvix internal counts as Pellun", 128, 0, Check::kAccepted, 128},
      {"Corvix internal under another code", 128, 3, Check::kWrongType, 128},
      {"sensor type 22 on EEG", 2, 22, Check::kWrongType, 22},
      {"sensor type 22 on an unknown sensor", 0, 22, Check::kAccepted, 22},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Check check = bridge::CheckSensor(c.reported, c.code);
    EXPECT_EQ(check.result, c.result);
    if (c.result != Check::kUnconnected) {
      EXPECT_EQ(check.sensorType, c.type);
    }
    EXPECT_EQ(check.internal, c.reported == 128);
  }
}

TEST(SensorCodes, UnitsFollowTheSlotsChoices) {
  const bridge::UnitChoices fahrenheit{false, false, 0};
  const bridge::UnitChoices celsiusPounds{true, true, 1};
  const bridge::UnitChoices noWeight{false, false, 2};
  EXPECT_EQ(bridge::UnitTypeForSensorCode(7, fahrenheit), 6);
  EXPECT_EQ(bridge::UnitTypeForSensorCode(7, celsiusPounds), 5);
  EXPECT_EQ(bridge::UnitTypeForSensorCode(16, fahrenheit), 17);
  EXPECT_EQ(bridge::UnitTypeForSensorCode(16, celsiusPounds), 18);
  EXPECT_EQ(bridge::UnitTypeForSensorCode(16, noWeight), std::nullopt);
  EXPECT_EQ(bridge::UnitTypeForSensorCode(18, fahrenheit), 20);
  EXPECT_EQ(bridge::UnitTypeForSensorCode(18, celsiusPounds), 21);
  EXPECT_EQ(bridge::UnitTypeForSensorCode(3, fahrenheit), 13);
  EXPECT_EQ(bridge::UnitTypeForSensorCode(21, fahrenheit), std::nullopt);
  EXPECT_EQ(bridge::UnitTypeForSensorType(128), 13);
  EXPECT_EQ(bridge::UnitTypeForSensorType(133), 20);
  EXPECT_EQ(bridge::UnitTypeForSensorType(4), 2);
}

// Raw samples 1, 2, 3, ... as the control would deliver them.
class RawStream {
 public:
  CCorvix3RatePattern::RawReader Reader() {
    return [this](float* buffer, int32_t count) {
      for (int32_t i = 0; i < count; ++i) buffer[i] = static_cast<float>(++last_);
      taken += count;
      return count;
    };
  }
  int32_t taken = 0;

 private:
  int last_ = 0;
};

TEST(Corvix3RatePattern, FiveRawSamplesBecomeEight) {
  CCorvix3RatePattern pattern;
  EXPECT_EQ(pattern.Available(1, 8), 13) << "2+1+2+1+2 then 2+1+2";
  RawStream raw;
  std::vector<float> out(12);
  EXPECT_EQ(pattern.Read(1, out.data(), 12, raw.Reader()), 12);
  EXPECT_EQ(raw.taken, 8);
  EXPECT_EQ(out, (std::vector<float>{1, 1, 2, 3, 3, 4, 5, 5, 6, 6, 7, 8}));
  EXPECT_EQ(pattern.Available(1, 0), 1) << "the second copy of 8 is held";
  std::vector<float> next(3);
  EXPECT_EQ(pattern.Read(1, next.data(), 3, raw.Reader()), 3);
  EXPECT_EQ(next, (std::vector<float>{8, 9, 10}));
}

TEST(Corvix3RatePattern, ChannelOneHasAStreamOfItsOwnAndResetForgetsBoth) {
  CCorvix3RatePattern pattern;
  RawStream first;
  RawStream second;
  std::vector<float> out(3);
  pattern.Read(1, out.data(), 2, first.Reader());
  EXPECT_EQ(pattern.Available(1, 1), 1) << "after phase 1 comes a single copy";
  EXPECT_EQ(pattern.Available(7, 1), 2) << "channel 7 starts at phase 0";
  pattern.Read(7, out.data(), 1, second.Reader());
  EXPECT_EQ(pattern.Available(3, 0), 1) << "channels other than 1 share the held copy";
  pattern.Reset();
  EXPECT_EQ(pattern.Available(3, 0), 0);
  EXPECT_EQ(pattern.Available(1, 1), 2);
}

TEST(Corvix3RatePattern, ARefusedReadDeliversNothing) {
  CCorvix3RatePattern pattern;
  std::vector<float> out(160);
  EXPECT_EQ(pattern.Read(1, out.data(), 16, [](float*, int32_t) { return -1; }), 0);
  RawStream raw;
  EXPECT_EQ(pattern.Read(1, out.data(), 160, raw.Reader()), 160);
  EXPECT_EQ(raw.taken, CCorvix3RatePattern::kMaxRaw);
}

}  // namespace
