// The Bluetooth link over a fake link component: the component's answers and
// their fallbacks, opening, and the link through the engine.
#include <gtest/gtest.h>

#include "devices/live/CQZRAPI_Exception.h"
#include "devices/live/CQZRBluetoothProtocolDevice.h"
#include "devices/live/CQZREncoder.h"
#include "devices/live/QZRApiTypes.h"
#include "devices/live/tests/FakeBluetoothLink.h"
#include "devices/live/tests/FakeComClass.h"
#include "devices/live/tests/EngineSupport.h"

namespace {

using live_test::FakeBluetoothLink;

class RegisteredBluetoothLink : public live_test::RegisteredFake<FakeBluetoothLink> {
 public:
  RegisteredBluetoothLink() : RegisteredFake(CLSID_QZRBluetoothLink) {}
};

TEST(BluetoothLink, AnswersFromTheComponentWithFallbacks) {
  RegisteredBluetoothLink link;
  CQZRBluetoothProtocolDevice device;
  EXPECT_EQ(std::u16string(device.GetDeviceName()), u"ERROR_GETTING_DEVICE_NAME") << "no component yet";
  EXPECT_EQ(std::u16string(device.GetSerialString()), u"DAXXXXX");
  EXPECT_EQ(device.GetSensorState(0), -1);
  EXPECT_EQ(device.GetEncoderModelType(), -1);
  EXPECT_EQ(device.GetChannelCount(), 0);
  EXPECT_FALSE(device.QueryReady());

  ASSERT_EQ(device.InitializeDriver(), 0);
  ASSERT_EQ(device.InitializeDriver(), 0);
  EXPECT_EQ(link->connects, 1) << "connected once per object";
  EXPECT_FALSE(device.IsDetected());
  ASSERT_TRUE(device.Open(u"HCIBT:AUTO"));
  EXPECT_TRUE(device.IsDetected());
  EXPECT_FALSE(device.Open(u"HCIBT:AUTO"));
  EXPECT_EQ(link->opens, 1) << "a second open does not reach the component";
  EXPECT_TRUE(device.QueryReady());
  EXPECT_EQ(std::u16string(device.GetSerialString()), u"BT000017");
  EXPECT_EQ(device.GetChannelSampleRate(9), 2048.0f);
  EXPECT_EQ(device.GetChannelSampleRate(10), 0.0f);
  EXPECT_EQ(device.GetSensorType(12), -1);

  link->deviceName.reset();
  link->serialText.reset();
  EXPECT_EQ(std::u16string(device.GetDeviceName()), u"ERROR_GETTING_DEVICE_NAME");
  EXPECT_EQ(std::u16string(device.GetSerialString()), u"DAXXXXX");
}

TEST(BluetoothLink, RunsThroughTheEngine) {
  EXPECT_EQ(live_test::OpenErrorCode(u"HCIBT:AUTO"), static_cast<uint32_t>(REGDB_E_CLASSNOTREG))
      << "nothing registered";
  RegisteredBluetoothLink link;
  link->serialText.reset();
  link->timeoutPeriod = 2500;
  live_test::SteppedClockScope time;
  live_test::RecordingLive live;
  CQZREncoder encoder;
  encoder.SetLiveIntimate(&live);
  ASSERT_TRUE(encoder.Open(u"HCIBT:AUTO"));
  auto process = [&](int steps) {
    for (int i = 0; i < steps; ++i) {
      time.clock.Advance(std::chrono::milliseconds(10));
      encoder.Process();
    }
  };
  process(5);
  ASSERT_EQ(encoder.GetState(), QZRAPI_ES_ONLINE);
  EXPECT_EQ(encoder.GetConnectionType(), QZRAPI_CT_HCIBT);
  EXPECT_EQ(std::u16string(encoder.GetSerialNumber()), u"DAXXXXX");
  EXPECT_EQ(std::u16string(encoder.GetConnectionName()), u"HCIBT:00:11:22:AA:BB:CC");
  EXPECT_EQ(encoder.GetTimeoutPeriod(), 2500) << "the link's own time-out";

  CQZRChannel channel;
  channel.SetHandle(0);
  ASSERT_EQ(encoder.AddChannel(&channel, 3), 0u);
  channel.ResetForStart();
  live.running = true;
  encoder.StartChannels(false);
  EXPECT_TRUE(link->IsStreaming());
  process(3);
  float values[1024];
  int32_t count = 1024;
  channel.ReadData(values, count);
  EXPECT_GT(count, 0) << "the component's samples reach the channel";

  link->linkUp = false;
  process(1);
  EXPECT_EQ(encoder.GetState(), QZRAPI_ES_OFFLINE) << "the link went down";
  link->linkUp = true;
  process(3);
  EXPECT_EQ(encoder.GetState(), QZRAPI_ES_ONLINE) << "and came back";
  encoder.StopChannels();
  EXPECT_FALSE(link->IsStreaming());
}

}  // namespace
