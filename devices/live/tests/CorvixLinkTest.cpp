// The EMG trainer link over a fake live object: frame decoding and where the
// samples go, synchronisation, the fallback values of failing queries, the
// tables checked when the device opens, and the link through the engine.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "devices/live/CQZRAPI_Exception.h"
#include "devices/live/CQZRAurelonCorvixProtocolDevice.h"
#include "devices/live/CQZREncoder.h"
#include "devices/live/QZRApiTypes.h"
#include "devices/live/tests/FakeAurelonCorvixLive.h"
#include "devices/live/tests/FakeComClass.h"
#include "devices/live/tests/EngineSupport.h"

namespace {

using live_test::FakeAurelonCorvixLive;

// What the protocol hands its consumer: the layout-12 samples by input.
class SampleSink final : public CQZRPacketCallbacks {
 public:
  void OnStatusUpdate() override {}
  void OnSamples(int layout, float* values, int channel, int count) override {
    EXPECT_EQ(layout, 12);
    samples[channel].push_back(values[0]);
    ticks[channel].push_back(count);
  }
  void OnGap(int) override {}
  void OnFrameIndexReset() override {}
  void OnPacket(CQZRPacket3*) override {}
  void OnPacketError(CQZRPacket3*) override { ++errors; }

  std::map<int, std::vector<float>> samples;
  std::map<int, std::vector<int>> ticks;
  int errors = 0;
};

// A fake trainer registered under the live object's class id.
class Trainer : public live_test::RegisteredFake<FakeAurelonCorvixLive> {
 public:
  Trainer() : RegisteredFake(CLSID_QZRAurelonCorvixLive) {}
};

// Reads everything the trainer has sent through the transport into the protocol.
void Pump(CQZRAurelonCorvixProtocolDevice& link) {
  uint8_t buffer[4096];
  for (;;) {
    DWORD count = sizeof buffer;
    ASSERT_TRUE(link.Read(buffer, count));
    if (count == 0) return;
    link.Parse(buffer, static_cast<int>(count));
  }
}

// A 14-bit value per channel and frame, negative ones included.
int Value(int k, int f) { return (f % 3000) * (k + 1) - 4000; }

struct FrameCase {
  const char* name;
  std::vector<LONG> activeToPhysical;
  std::map<int, int> inputOfActive;  // active channel -> input it lands on
};

TEST(CorvixLink, FramesOfTwoBytesPerActiveChannelLandOnTheirReportedInputs) {
  const FrameCase cases[] = {
      {"third pair to input 3", {0, 1, 3}, {{0, 0}, {1, 1}, {2, 3}}},
      {"no physical index", {2, -1, 0}, {{0, 2}, {2, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Trainer trainer;
    trainer->activeToPhysical = c.activeToPhysical;
    CQZRAurelonCorvixProtocolDevice link;
    ASSERT_EQ(link.InitializeDriver(), 0);
    ASSERT_TRUE(link.Open(u"HID:1"));
    EXPECT_EQ(std::u16string(link.GetDeviceName()), u"HID:1");
    link.Initialize();
    SampleSink sink;
    link.SetConsumer(&sink);
    EXPECT_EQ(link.MainPacket()->GetLength(), 7);
    EXPECT_EQ(link.GetByteRate(), 7 * 2048);

    trainer->PushFrames(127, Value);
    Pump(link);
    EXPECT_FALSE(link.IsSynchronised()) << "127 good frames";
    trainer->PushFrames(1, Value);
    Pump(link);
    EXPECT_TRUE(link.IsSynchronised()) << "the 128th";
    trainer->PushFrames(72, Value);
    Pump(link);

    std::map<int, int> activeOfInput;
    for (const auto& [active, input] : c.inputOfActive) activeOfInput[input] = active;
    ASSERT_EQ(sink.samples.size(), c.inputOfActive.size()) << "a channel without an index is not delivered";
    for (const auto& [input, values] : sink.samples) {
      SCOPED_TRACE("input " + std::to_string(input));
      EXPECT_EQ(values.size(), 73u) << "every frame from the synchronising one on, once";
      ASSERT_FALSE(values.empty());
      EXPECT_EQ(values.back(), Value(activeOfInput.at(input), 199));
      EXPECT_LT(values.back(), 0.0f) << "14-bit two's complement";
      EXPECT_EQ(sink.ticks[input].back(), static_cast<int>(link.GetSequence())) << "ticked by the frame count";
    }
    EXPECT_EQ(link.GetStatusBlockCount(), link.GetSequence() + 1) << "the synchronising frame counted";
    EXPECT_EQ(sink.errors, 0);

    trainer->PushBytes({0x80, 1, 2, 0x90, 4, 5, 6});  // bit 7 inside the frame
    Pump(link);
    EXPECT_EQ(sink.errors, 1) << "errors after counting reach the consumer";
  }
}

TEST(CorvixLink, QueriesFallBackWhenTheLiveObjectFails) {
  Trainer trainer;
  CQZRAurelonCorvixProtocolDevice link;
  ASSERT_EQ(link.InitializeDriver(), 0);
  ASSERT_TRUE(link.Open(u"HID:0"));
  EXPECT_EQ(link.GetStatusWord(), 4250u);
  EXPECT_EQ(link.GetChannelGain(1), 1.5);
  EXPECT_EQ(std::u16string(link.GetSerialString()), u"EMG00042");
  EXPECT_EQ(link.GetEncoderModelType(), 7);
  EXPECT_EQ(link.GetSensorStatus(), 0b1101u);
  const std::pair<int32_t, int32_t> sensorStates[] = {{0, 1}, {1, 0}, {3, 1}, {4, -1}, {-1, -1}};
  for (const auto& [input, state] : sensorStates) EXPECT_EQ(link.GetSensorState(input), state) << input;
  EXPECT_TRUE(link.IsChannelConnected(2));
  EXPECT_FALSE(link.IsChannelConnected(1));

  trainer->failQueries = true;
  EXPECT_EQ(link.GetChannelGain(1), 33333);
  EXPECT_EQ(link.GetChannelOffset(1), -11111);
  EXPECT_EQ(link.GetChannelOffsetAdjustment(1), -11111);
  EXPECT_EQ(link.GetStatusWord(), 5000u);
  EXPECT_EQ(link.GetFirmwareVersion(), 0);
  EXPECT_EQ(link.GetHardwareVersion(), 0);
}

TEST(CorvixLink, OpeningChecksTheDeviceTables) {
  struct Case {
    const char* name;
    const char16_t* connection;
    std::vector<LONG> activeToPhysical;
    bool failOpen;
    bool opens;
  };
  const Case cases[] = {
      {"three channels", u"HID:3", {0, 1, 2}, false, true},
      {"index beyond the physical channels", u"HID:3", {0, 4, 2}, false, false},
      {"seventeen active channels", u"HID:3", std::vector<LONG>(17, 0), false, false},
      {"no HID port in the name", u"USB:3", {0}, false, false},
      {"device refuses", u"HID:3", {0}, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Trainer trainer;
    trainer->activeToPhysical = c.activeToPhysical;
    trainer->failOpen = c.failOpen;
    CQZRAurelonCorvixProtocolDevice link;
    ASSERT_EQ(link.InitializeDriver(), 0);
    EXPECT_EQ(link.Open(c.connection), c.opens);
    EXPECT_EQ(link.IsDetected(), c.opens);
    if (c.opens) EXPECT_FALSE(link.Open(c.connection)) << "a second open";
  }
}

TEST(CorvixLink, RunsThroughTheEngine) {
  // A registry of its own: the program registers its controls in the user's
  // registry when it starts, and other tests start it.
  TempDir registry;
  ScopedEnvironment environment;
  environment.Set("AURELON_REGISTRY_DIR", registry.path().string());
  EXPECT_EQ(live_test::OpenErrorCode(u"HID:0"), 0x800400DCu) << "nothing registered";
  Trainer trainer;
  live_test::SteppedClockScope time;
  live_test::RecordingLive live;
  CQZREncoder encoder;
  encoder.SetLiveIntimate(&live);
  ASSERT_TRUE(encoder.Open(u"HID:2"));
  for (int i = 0; i < 50 && encoder.GetState() == QZRAPI_ES_DETECTING; ++i) {
    time.clock.Advance(std::chrono::milliseconds(10));
    encoder.Process();
  }
  ASSERT_EQ(encoder.GetState(), QZRAPI_ES_ONLINE);
  EXPECT_EQ(encoder.GetProtocolType(), QZRAPI_PROT_AURELON_CORVIX);
  EXPECT_EQ(encoder.GetPhysicalChannelCount(), 4);
  EXPECT_EQ(std::u16string(encoder.GetConnectionName()), u"HID:2");

  CQZRChannel channel;
  channel.SetHandle(0);
  ASSERT_EQ(encoder.AddChannel(&channel, 2), 0u);
  channel.ResetForStart();
  live.running = true;
  encoder.StartChannels(false);
  EXPECT_TRUE(trainer->IsStreaming());
  trainer->PushFrames(300, [](int k, int) { return k == 2 ? 1000 : 0; });
  time.clock.Advance(std::chrono::milliseconds(10));
  encoder.Process();
  float values[512];
  int32_t count = 512;
  channel.ReadData(values, count);
  EXPECT_GT(count, 100);
  encoder.Close();
  EXPECT_FALSE(trainer->IsOpen());
}

}  // namespace
