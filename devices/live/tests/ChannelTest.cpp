#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "devices/live/CQZRAPI_Exception.h"
#include "devices/live/CQZRChannel.h"
#include "devices/live/CQZREncoderIntimate.h"
#include "devices/live/tests/TestSupport.h"

namespace {

class FakeEncoder final : public CQZREncoderIntimate {
 public:
  double GetChannelOffsetAdjustment(int32_t) override { return 0; }
  void OnEventSwitch(bool) override {}
  void OnEventOutputFailure(bool) override {}
  int32_t GetBufferLengthMs() const override { return 1000; }
  int32_t GetHandle() const override { return 0; }
  double GetCountsToVoltsGain() const override { return gain; }
  int32_t GetCurrentTickCount() const override { return tick; }
  double gain = 4826.809;
  int32_t tick = 0;
};

struct ConversionCase {
  int32_t sensorType;
  int32_t unit;
  double raw;
  double expected;  // computed by hand from the sensor and unit tables
};

// value = raw / (encoder gain x sensor gain x unit scale) - sensor offset / unit scale - unit offset
double ByTable(double raw, double encoderGain, double sensorGain, double sensorOffset, double unitScale,
               double unitOffset) {
  return raw / (encoderGain * sensorGain * unitScale) - sensorOffset / unitScale - unitOffset;
}

TEST(Channel, SensorTypesByUnits) {
  constexpr double g = 4826.809;
  const ConversionCase cases[] = {
      {2, 3, 1000, ByTable(1000, g, 3000.0, 0, 1, 0)},                       // EEG, sensor volts
      {2, 13, 1000, ByTable(1000, g, 3000.0, 0, 1e-6, 0)},                   // EEG, microvolts
      {2, 12, -500, ByTable(-500, g, 3000.0, 0, 0.001, 0)},                  // EEG, millivolts
      {6, 13, 2000, ByTable(2000, g, 50.0, 0, 1e-6, 0)},                     // EKG, microvolts
      {4, 2, 3000, ByTable(3000, g, 0.0169684911, -50.0, 1, 0)},             // HR/BVP, percent
      {5, 16, 1234, ByTable(1234, g, 41694.4409, -1.7986088e-05, 1e-6, 0)},  // skin conductance, microsiemens
      {17, 5, 1500, ByTable(1500, g, 0.0468705921, -27.67012161, 1, 0)},     // temperature, Celsius
      {17, 6, 1500, ByTable(1500, g, 0.0468705921, -27.67012161, 0.5555555555555556, -32.0)},  // Fahrenheit
      {10, 2, -800, ByTable(-800, g, 0.0093222085, -44.44444444444, 1, 0)},  // respiration, percent
      {9, 15, 700, ByTable(700, g, 4000.0, -0.0002, 1e-6, 0)},               // Pellun Pro 400, microvolts RMS
      {13, 7, 4000, ByTable(4000, g, 0.0033375808, 0, 1, 0)},                // goniometer, degrees
      {18, 18, 2500, ByTable(2500, g, 0.0220462262185, -34.11014625, 0.4535923699997481, 0)},  // pounds
      {133, 20, 900, ByTable(900, g, 0.018894117647058825, -38.742216687422165, 1000, 0)},    // amperes
      {17, 10, 1500, 1500 / g},  // encoder volts on any sensor
      {5, 9, 1500, 1500},        // raw counts on any sensor
  };
  FakeEncoder encoder;
  live_test::RecordingLive live;
  for (const auto& c : cases) {
    CQZRChannel channel;
    ASSERT_TRUE(channel.Init(256, 0, &encoder, &live));
    channel.SetSensorType(c.sensorType);
    channel.SetUnitType(c.unit);
    EXPECT_NEAR(channel.Convert(c.raw), c.expected, std::abs(c.expected) * 1e-12 + 1e-12)
        << "sensor " << c.sensorType << " unit " << c.unit;
  }
}

TEST(Channel, UnitAndSensorValidity) {
  FakeEncoder encoder;
  live_test::RecordingLive live;
  CQZRChannel channel;
  ASSERT_TRUE(channel.Init(256, 0, &encoder, &live));
  channel.SetSensorType(17);
  try {
    channel.SetUnitType(3);
    FAIL() << "sensor volts on a temperature channel";
  } catch (const CQZRAPI_Exception& e) {
    EXPECT_EQ(std::u16string(e.m_szInformation), u"Unit type invalid for sensor type.");
  }
  EXPECT_NO_THROW(channel.SetUnitType(9));
  EXPECT_NO_THROW(channel.SetUnitType(10));
  try {
    channel.SetSensorType(130);
    FAIL() << "sensor type 130 is not in the table";
  } catch (const CQZRAPI_Exception& e) {
    EXPECT_EQ(std::u16string(e.m_szInformation), u"Couldn't find requested Sensor type.");
  }
  // An encoder reporting a type the table lacks is not a reason to stop
  // reading it: the ID says what it reported, the type in use stays.
  EXPECT_NO_THROW(channel.ReportSensor(1, 130));
  EXPECT_EQ(channel.Sensor().GetSensorID(), 130);
  EXPECT_EQ(channel.Sensor().GetSensorType(), 17);
}

TEST(Channel, FahrenheitOffsetsAndAutoZero) {
  FakeEncoder encoder;
  encoder.gain = 1.0;
  live_test::RecordingLive live;
  CQZRChannel channel;
  ASSERT_TRUE(channel.Init(2048, 0, &encoder, &live));
  channel.SetSensorType(17);
  channel.SetUnitType(6);
  // 20 degrees Celsius in class units is 68 Fahrenheit.
  const double rawFor20C = (20.0 + -27.67012161) * 0.0468705921;
  EXPECT_NEAR(channel.Convert(rawFor20C), 68.0, 1e-9);

  channel.SetSensorType(2);
  channel.SetPhysicalChannelOffset(1825.0);
  const double with2995 = channel.GetChannelOffset();
  channel.SetPhysicalChannelOffset(2995.0);
  EXPECT_DOUBLE_EQ(channel.GetChannelOffset(), with2995) << "1825 counts are taken as 2995";
  channel.SetPhysicalChannelOffset(1825.5);
  EXPECT_NE(channel.GetChannelOffset(), with2995);

  channel.SetPhysicalChannelOffset(0);
  channel.SetAutoZero(0.5);
  // The baseline follows with alpha = exp(-1/1024): after one sample of 1
  // volt the output is alpha times it.
  const double y = channel.Convert(3000.0);
  EXPECT_NEAR(y, std::exp(-1.0 / 1024) * 1.0, 1e-12);
}

TEST(Channel, UnconnectedChannelQueuesConvertedFillValue) {
  FakeEncoder encoder;
  encoder.gain = 2.0;
  live_test::RecordingLive live;
  live.running = true;
  live.channelFill = true;
  live.gapFill = 10.0f;
  CQZRChannel channel;
  ASSERT_TRUE(channel.Init(256, 0, &encoder, &live));
  channel.SetSensorType(1);
  channel.SetSensorState(0);
  EXPECT_TRUE(channel.AddSample(1234));
  float value = 0;
  int32_t count = 1;
  channel.ReadData(&value, count);
  ASSERT_EQ(count, 1);
  EXPECT_FLOAT_EQ(value, 5.0f) << "the fill value converted like a raw count";
  live.channelFill = false;
  EXPECT_FALSE(channel.AddSample(1234));
}

// A channel's dump lists its members in a fixed order, the objects it points
// to by address, then the dumps of what it owns.
TEST(Channel, DumpListsEveryMemberInOrder) {
  FakeEncoder encoder;
  live_test::RecordingLive live;
  CQZRChannel channel;
  ASSERT_TRUE(channel.Init(256, 2, &encoder, &live));
  std::ostringstream out;
  channel.Dump(out);
  const std::string text = out.str();
  EXPECT_EQ(text.rfind("Begin class Dump CQZRChannel @ 0x", 0), 0u);
  ASSERT_NO_FATAL_FAILURE(live_test::ExpectInOrder(
      text, {"T_FLT64 m_lfChannelScale", "T_BOOL  m_bAllGo", "T_BOOL  m_bActive", "T_BOOL  m_bOverflowSent",
             "T_FLT64 m_lfLPFalpha", "T_FLT64 m_lfAutoZero", "T_LONG  m_liSampleCount", "T_LONG  m_liTicksPerSample",
             "CQZRLiveIntimate* m_lpQZRLiveIntimate", "CQZREncoderIntimate* m_lpParentEncoder",
             "CQZRDataRuns* m_lpData", "CQZRSensor m_Sensor:\n", "Begin class Dump CQZRSensor",
             "CQZRImpCheck m_ImpCheck:\n", "End class Dump CQZRChannel"}));
  EXPECT_NE(text.find("T_FLT64 m_lfLPFalpha........................................0.001\n"), std::string::npos);
}

}  // namespace
