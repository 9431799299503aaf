#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "devices/live/CQZRProtocol3AurelonFlex.h"
#include "devices/live/CQZRProtocol3AurelonPro.h"
#include "devices/live/tests/TestSupport.h"
#include "devices/simulators/AurelonStream.h"

namespace {

using live_test::SteppedClockScope;

// Records what a protocol delivers, in stream ticks.
class Consumer final : public CQZRPacketCallbacks {
 public:
  void OnStatusUpdate() override { ++statusUpdates; }
  void OnSamples(int layout, float* values, int, int) override {
    ++ticks;
    firstValues.push_back(values[0]);
    (void)layout;
  }
  void OnGap(int n) override {
    gaps.push_back(n);
    ticks += n;
  }
  void OnFrameIndexReset() override {}
  void OnPacket(CQZRPacket3*) override {}
  void OnPacketError(CQZRPacket3*) override { ++errors; }

  int statusUpdates = 0;
  int errors = 0;
  int64_t ticks = 0;
  std::vector<int> gaps;
  std::vector<float> firstValues;
};

// Channel A carries the low 15 bits of the sequence, so delivered samples
// name their frame.
int16_t SequenceOnA(int channel, uint32_t sequence) {
  return channel == 0 ? static_cast<int16_t>(sequence & 0x7FFF) : static_cast<int16_t>(channel);
}

struct Feeder {
  explicit Feeder(sim::AurelonModel model, uint32_t firstSequence = 0)
      : stream([&] {
          sim::AurelonSettings settings;
          settings.model = model;
          settings.firstSequence = firstSequence;
          return settings;
        }(), SequenceOnA) {
    if (model == sim::AurelonModel::Flex)
      protocol = std::make_unique<CQZRProtocol3AurelonFlex>();
    else
      protocol = std::make_unique<CQZRProtocol3AurelonPro>();
    protocol->Initialize();
    protocol->ResetStatistics();
    protocol->SetConsumer(&consumer);
  }

  // One frame at a time, with the clock moving at the frame rate.
  void Frames(SteppedClockScope& time, int count) {
    for (int i = 0; i < count; ++i) {
      std::vector<uint8_t> bytes;
      stream.AppendFrame(bytes);
      time.clock.Advance(std::chrono::nanoseconds(488281));
      protocol->Parse(bytes.data(), static_cast<int>(bytes.size()));
    }
  }

  sim::AurelonStream stream;
  std::unique_ptr<CQZRProtocol3> protocol;
  Consumer consumer;
};

TEST(AurelonProtocol, SynchronisesAndDescribesTheEncoder) {
  SteppedClockScope time;
  Feeder feeder(sim::AurelonModel::Flex);
  feeder.Frames(time, 1000);
  EXPECT_TRUE(feeder.protocol->IsSynchronised());
  EXPECT_TRUE(feeder.protocol->IsDetected());
  EXPECT_GE(feeder.consumer.statusUpdates, 5);
  EXPECT_EQ(feeder.consumer.errors, 0);
  EXPECT_EQ(std::u16string(feeder.protocol->GetSerialString()), u"DA000001");
  EXPECT_EQ(feeder.protocol->GetStatusWord(), 5300u);
  EXPECT_EQ(feeder.protocol->GetSensorStatus(), 0x3FFu);
  ASSERT_FALSE(feeder.consumer.firstValues.empty());
  EXPECT_EQ(feeder.consumer.firstValues.back(), 999.0f);
}

}  // namespace
