#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "devices/live/CQZRChannel.h"
#include "devices/live/CQZREncoder.h"
#include "devices/live/CQZRSensor.h"
#include "devices/live/QZRApiTypes.h"
#include "devices/live/tests/TestSupport.h"
#include "devices/simulators/AurelonStream.h"
#include "devices/simulators/EncoderServers.h"
#include "win32/Utf.h"

namespace {

using live_test::RecordingLive;
using live_test::SteppedClockScope;
using live_test::TempDir;

// A value unique per frame on channel A, so delivered samples can be placed.
int16_t Source(int channel, uint32_t sequence) {
  if (channel == 0) return static_cast<int16_t>(sequence % 30000);
  return static_cast<int16_t>((static_cast<int>(sequence) * (channel + 3)) % 4000 - 2000);
}

struct ModelCase {
  sim::AurelonModel model;
  int32_t protocol;
  int32_t modelType;
  int32_t channels;
  double byteRate;
};

// The channel's value of a raw count, from the sensor and unit tables alone.
double Expected(double raw, double encoderGain, int32_t sensorType) {
  const auto& sensor = CQZRSensor::SensorDescriptor(CQZRSensor::GetSensorTypeDescriptorIndex(sensorType));
  const auto& unit = CQZRSensor::UnitDescriptor(CQZRSensor::GetUnitTypeDescriptorIndex(sensor.baseUnit));
  return raw / (encoderGain * sensor.gain * unit.scale) - sensor.offset / unit.scale - unit.offset;
}

class EngineRun {
 public:
  explicit EngineRun(const ModelCase& c) : model(c) {}

  // Processes in 10 ms steps of the stepped clock until the predicate holds.
  template <typename Predicate>
  bool Until(SteppedClockScope& time, Predicate done, int maxSteps) {
    for (int i = 0; i < maxSteps; ++i) {
      time.clock.Advance(std::chrono::milliseconds(10));
      encoder.Process();
      Drain();
      if (done()) return true;
    }
    return false;
  }

  void AttachChannels() {
    for (int32_t input = 0; input < encoder.GetPhysicalChannelCount(); ++input) {
      auto channel = std::make_unique<CQZRChannel>();
      channel->SetHandle(input);
      ASSERT_EQ(encoder.AddChannel(channel.get(), input), 0u);
      channel->ResetForStart();
      types.push_back(channel->Sensor().GetSensorType());
      channels.push_back(std::move(channel));
    }
    live.running = true;
    encoder.StartChannels(false);
  }

  void Drain() {
    for (size_t i = 0; i < channels.size(); ++i) {
      float buffer[4096];
      int32_t count = 4096;
      channels[i]->ReadData(buffer, count);
      received[i].insert(received[i].end(), buffer, buffer + count);
    }
  }

  ModelCase model;
  RecordingLive live;
  CQZREncoder encoder;
  std::vector<std::unique_ptr<CQZRChannel>> channels;
  std::map<size_t, std::vector<float>> received;
  std::vector<int32_t> types;  // as set up from the status block (offline resets them)
};

void CheckValues(EngineRun& run, const sim::AurelonStream& stream, uint32_t lastSequence) {
  const double gain = run.encoder.GetCountsToVoltsGain();
  // Place the first delivered sample of A by its unique value.
  const std::vector<float>& a = run.received[0];
  ASSERT_FALSE(a.empty());
  const int32_t typeA = run.types[0];
  uint32_t first = 0;
  bool placed = false;
  for (uint32_t s = 0; s <= lastSequence && !placed; ++s) {
    if (std::abs(Expected(Source(0, s), gain, typeA) - a[0]) <= 1e-6 * std::abs(a[0]) + 1e-9) {
      first = s;
      placed = true;
    }
  }
  ASSERT_TRUE(placed);
  for (size_t c = 0; c < run.channels.size(); ++c) {
    SCOPED_TRACE("channel " + std::to_string(c));
    const int32_t type = run.types[c];
    const bool slow = run.model.model != sim::AurelonModel::Flex && c >= 2;
    std::vector<uint32_t> sequences;
    for (uint32_t s = first; s <= lastSequence; ++s)
      if (!slow || sim::AurelonStream::MultiplexedChannel(s) == static_cast<int>(c)) sequences.push_back(s);
    const std::vector<float>& got = run.received[c];
    ASSERT_EQ(got.size(), sequences.size());
    for (size_t i = 0; i < got.size(); ++i) {
      const double expected = Expected(Source(static_cast<int>(c), sequences[i]), gain, type);
      ASSERT_NEAR(got[i], expected, std::abs(expected) * 1e-6 + 1e-9) << "sample " << i;
    }
  }
}

class EngineModels : public ::testing::TestWithParam<ModelCase> {};

TEST_P(EngineModels, RawFileIsDetectedSetUpAndDeliveredThenTimesOutOnce) {
  const ModelCase c = GetParam();
  TempDir dir;
  SteppedClockScope time;
  sim::AurelonSettings settings;
  settings.model = c.model;
  settings.serial = "SN123456";
  settings.firmwareVersion = 0x01040002;
  settings.hardwareVersion = 3;
  sim::AurelonStream stream(settings, Source);
  const std::string path = (dir.Path() / "session.RAW").string();
  constexpr size_t kFrames = 2048 * 3;
  ASSERT_TRUE(sim::WriteRawFile(path, stream, kFrames));

  EngineRun run(c);
  run.encoder.SetLiveIntimate(&run.live);
  ASSERT_TRUE(run.encoder.Open(win32::FromUtf8(path).c_str()));
  EXPECT_EQ(run.encoder.GetTransportKind(), kKindRaw);
  ASSERT_TRUE(run.Until(time, [&] { return run.encoder.GetState() == QZRAPI_ES_ONLINE; }, 500))
      << "state " << run.encoder.GetInternalState();

  EXPECT_EQ(run.encoder.GetProtocolType(), c.protocol);
  EXPECT_EQ(run.encoder.GetModelType(), c.modelType);
  EXPECT_EQ(run.encoder.GetPhysicalChannelCount(), c.channels);
  ASSERT_NE(run.encoder.GetSerialNumber(), nullptr);
  EXPECT_EQ(std::u16string(run.encoder.GetSerialNumber()), u"SN123456");
  EXPECT_EQ(run.encoder.GetFirmwareVersion(), 0x01040002);
  EXPECT_EQ(run.encoder.GetHardwareVersion(), 3 << 16);
  EXPECT_EQ(run.encoder.GetConnectionType(), QZRAPI_CT_FILE);
  EXPECT_EQ(run.encoder.Protocol()->GetByteRate(), c.byteRate);
  EXPECT_EQ(run.encoder.GetBatteryLevelVolt(), 5.3);

  run.AttachChannels();
  EXPECT_EQ(run.types, std::vector<int32_t>(settings.sensorTypes.begin(), settings.sensorTypes.begin() + c.channels))
      << "sensor types from the status block";
  ASSERT_TRUE(run.Until(time, [&] { return run.encoder.GetState() == QZRAPI_ES_OFFLINE; }, 1000));
  // More passes at the end of the file do not report the time-out again.
  run.Until(time, [] { return false; }, 300);
  EXPECT_EQ(run.live.timeOuts, 1);
  EXPECT_EQ(run.live.dataErrors, 0);
  EXPECT_EQ(run.live.Snapshot(run.live.states), (std::vector<int32_t>{1, 2, -1}));

  CheckValues(run, stream, kFrames - 1);
}

INSTANTIATE_TEST_SUITE_P(
    CurrentModels, EngineModels,
    ::testing::Values(ModelCase{sim::AurelonModel::Flex, QZRAPI_PROT_AURELON_FLEX, QZRAPI_ET_AURELON_FLEX, 10, 51200},
                      ModelCase{sim::AurelonModel::Pro, QZRAPI_PROT_AURELON_PRO, QZRAPI_ET_AURELON_FLEX, 10, 22528},
                      ModelCase{sim::AurelonModel::Pro8, QZRAPI_PROT_AURELON_PRO, QZRAPI_ET_AURELON_PRO, 8, 22528}));

}  // namespace
