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

namespace {

enum class Fault { None, BadChecksum, CounterJump, Silence };

struct CorruptionCase {
  const char* name;
  sim::AurelonModel model;
  Fault fault;
  uint32_t firstSequence;
  uint32_t jump;
  int frameErrors;             // frames the assembler rejected
  std::vector<int> gaps;       // gaps reported, in frames (empty: check only that one came)
  bool resynchronises;         // synchronisation restarted from the status blocks
  int clockTicks = 0;          // ticks the clock counts beyond the frame counter
};

TEST(AurelonProtocol, CorruptionTable) {
  // Frames that follow a rejected one are re-confirmed before use: the frame
  // after the fault only primes the counter check, the next two are the
  // confirmation run, so a bad frame is reported as a gap of 4 and a jump of
  // n counter values as a gap of n + 3 (tick positions stay exact).
  const CorruptionCase cases[] = {
      {"clean stream", sim::AurelonModel::Flex, Fault::None, 0, 0, 0, {}, false},
      {"bad checksum", sim::AurelonModel::Flex, Fault::BadChecksum, 0, 0, 1, {4}, false},
      {"bad checksum, Pro", sim::AurelonModel::Pro, Fault::BadChecksum, 0, 0, 1, {4}, false},
      {"counter jump of 5", sim::AurelonModel::Flex, Fault::CounterJump, 0, 5, 1, {8}, false},
      {"counter jump of 300", sim::AurelonModel::Pro, Fault::CounterJump, 0, 300, 1, {303}, false},
      {"16-bit counter wrap", sim::AurelonModel::Flex, Fault::None, 0x0001FC00, 0, 0, {}, false},
      {"silence over a second", sim::AurelonModel::Flex, Fault::Silence, 0, 3072, 1, {}, true},
      // With the counter held the clock decides the gap: 1.5 s are 3072 ticks.
      {"silence, counter held", sim::AurelonModel::Pro, Fault::Silence, 0, 0, 0, {}, true, 3072},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SteppedClockScope time;
    Feeder feeder(c.model, c.firstSequence);
    feeder.Frames(time, 1000);
    ASSERT_TRUE(feeder.protocol->IsSynchronised());
    // Count from here on; the start-up gap is not what this table is about.
    feeder.consumer.gaps.clear();
    feeder.consumer.ticks = 0;
    feeder.consumer.firstValues.clear();
    const uint32_t firstAfterStartUp = c.firstSequence + 1000;
    switch (c.fault) {
      case Fault::BadChecksum: feeder.stream.CorruptNextChecksum(); break;
      case Fault::CounterJump: feeder.stream.JumpCounter(c.jump); break;
      case Fault::Silence:
        time.clock.Advance(std::chrono::milliseconds(1500));
        feeder.stream.JumpCounter(c.jump);
        break;
      case Fault::None: break;
    }
    // The frame that follows the fault, and the re-confirmation run after it.
    feeder.Frames(time, 4);
    if (c.resynchronises) EXPECT_FALSE(feeder.protocol->IsSynchronised());
    feeder.Frames(time, 996);
    EXPECT_TRUE(feeder.protocol->IsSynchronised());
    EXPECT_EQ(feeder.protocol->GetPacketErrorCount(), c.frameErrors);
    if (c.resynchronises) {
      ASSERT_EQ(feeder.consumer.gaps.size(), 1u);
      const int silence = static_cast<int>(c.jump) + c.clockTicks;
      EXPECT_GT(feeder.consumer.gaps[0], silence) << "the silence and the frames of the resync";
      // The clock's reading of the silence may be a tick short.
      EXPECT_NEAR(static_cast<double>(feeder.consumer.firstValues.size()), 1000 - (feeder.consumer.gaps[0] - silence), 1);
    } else {
      EXPECT_EQ(feeder.consumer.gaps, c.gaps);
    }
    // Every tick since the start-up is accounted for, by a sample or a gap.
    const uint32_t last = feeder.stream.NextSequence() - 1;
    EXPECT_NEAR(static_cast<double>(feeder.consumer.ticks), static_cast<double>(last - firstAfterStartUp + 1 + c.clockTicks),
                c.clockTicks ? 1 : 0);
    EXPECT_EQ(static_cast<uint32_t>(feeder.consumer.firstValues.back()), last & 0x7FFF);
    EXPECT_EQ(feeder.protocol->GetSequence(), last) << "the 32-bit sequence follows the stream";
  }
}

TEST(AurelonProtocol, EightChannelProDropsMultiplexedIAndJ) {
  SteppedClockScope time;
  Feeder feeder(sim::AurelonModel::Pro8);
  feeder.Frames(time, 1000);
  EXPECT_EQ(feeder.protocol->GetEncoderModelType(), 5);
  EXPECT_EQ(feeder.protocol->GetChannelCount(), 8);
  EXPECT_EQ(feeder.protocol->GetByteRate(), 22528);
  EXPECT_EQ(feeder.protocol->GetChannelSampleRate(2), 256.0f);
}

}  // namespace
