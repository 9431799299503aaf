/*
 * Drives the Zentr and OskrEEG protocols with a simulated frame stream and checks the samples,
 * gaps, errors and states that reach a consumer. ZentrFeeder ties the parts together: it builds a
 * stream, creates a protocol for the same or the other model, and passes frames on one at a time
 * while stepping the clock at the stream's frame rate. Clock and frame counter must move together,
 * because the protocol compares the two to size a gap. The parser goes from frame sync to waiting
 * for fields and then to detected, so tests feed enough frames for the state they need. The last
 * tests use the battery monitor, the device description and random bytes directly.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "devices/live/CQZRProtocol3OskrEEG.h"
#include "devices/live/CQZRProtocol3Zentr.h"
#include "devices/live/QZRApiTypes.h"
#include "devices/live/tests/TestSupport.h"
#include "devices/simulators/ZentrStream.h"

namespace {

using live_test::SteppedClockScope;
using namespace com_veltrane_zentr_parser;

// Records the layout-12 samples by input, and the gaps.
class ZentrConsumer final : public CQZRPacketCallbacks {
 public:
  void OnStatusUpdate() override { ++statusUpdates; }
  // Only the first value is kept, filed under its input. The count is compared with the protocol's
  // packet count later on, so it numbers packets rather than values.
  void OnSamples(int layout, float* values, int channel, int count) override {
    EXPECT_EQ(layout, 12);
    samples[channel].push_back(values[0]);
    lastCount = count;
  }
  void OnGap(int n) override { gaps.push_back(n); }
  void OnFrameIndexReset() override { ++syncsFound; }
  void OnPacket(CQZRPacket3*) override {}
  void OnPacketError(CQZRPacket3*) override { ++errors; }

  int statusUpdates = 0;
  int syncsFound = 0;
  int errors = 0;
  int lastCount = 0;
  std::vector<int> gaps;
  std::map<int, std::vector<float>> samples;
};

struct ZentrFeeder {
  // The stream and the protocol have separate models, so that a protocol can be fed the other
  // type's frames. The source supplies the sample values, and firstSequence lets a test start just
  // before the counter wraps.
  ZentrFeeder(sim::ZentrModel streamModel, sim::ZentrModel protocolModel, sim::ZentrSource source = sim::ZentrDefaultSample,
         uint32_t firstSequence = 0)
      : stream(
            [&] {
              sim::ZentrSettings settings;
              settings.model = streamModel;
              settings.firstSequence = firstSequence;
              return settings;
            }(),
            std::move(source)) {
    if (protocolModel == sim::ZentrModel::Zentr)
      protocol = std::make_unique<CQZRProtocol3Zentr>();
    else
      protocol = std::make_unique<CQZRProtocol3OskrEEG>();
    protocol->Initialize();
    // The protocol calls back into a member of this struct, so the feeder has to stay where it was
    // built.
    protocol->SetConsumer(&consumer);
  }

  // One frame at a time, the clock moving at the stream's frame rate.
  void Frames(SteppedClockScope& time, int count) {
    for (int i = 0; i < count; ++i) {
      std::vector<uint8_t> bytes;
      stream.AppendFrame(bytes);
      // The clock moves before the frame is parsed, so the frame arrives at the time it would on a
      // real link. With a standing clock, the counter would run ahead of time and distort the size
      // of a gap.
      Elapse(time, 1);
      protocol->Parse(bytes.data(), static_cast<int>(bytes.size()));
    }
  }
  // Lets time pass without delivering frames. Called by itself, it plays a link that is out of
  // range.
  void Elapse(SteppedClockScope& time, int frames) {
    time.clock.Advance(std::chrono::nanoseconds(static_cast<int64_t>(frames * 1e9 / stream.FrameRate())));
  }
  // Exposes the parser's own state, which tells a stream that has only synchronised from one whose
  // fields are still awaited. IsDetected is false for both.
  int32_t State() const { return protocol->Parser()->Packet().GetState(); }

  sim::ZentrStream stream;
  std::unique_ptr<CQZRProtocol3ZentrBase> protocol;
  ZentrConsumer consumer;
};

TEST(ZentrProtocol, RoundTripFromFramesToInputs) {
  SteppedClockScope time;
  ZentrFeeder feeder(sim::ZentrModel::Zentr, sim::ZentrModel::Zentr);
  CQZRProtocol3ZentrBase& protocol = *feeder.protocol;
  // The length is given explicitly, since a plain conversion would stop at the first null and
  // could not show that all eight characters are null.
  EXPECT_EQ(std::u16string(protocol.GetSerialString(), 8), std::u16string(8, u'\0'));
  EXPECT_EQ(protocol.GetFirmwareVersion(), 0);
  feeder.Frames(time, 600);
  ASSERT_TRUE(protocol.IsDetected());
  EXPECT_EQ(protocol.GetProtocolType(), QZRAPI_PROT_ZENTR);
  EXPECT_EQ(protocol.GetEncoderModelType(), QZRAPI_ET_ZENTR);
  EXPECT_EQ(protocol.GetChannelCount(), 7);
  EXPECT_EQ(protocol.GetByteRate(), 2100);
  EXPECT_EQ(std::u16string(protocol.GetSerialString()), u"ZT000001");
  EXPECT_EQ(protocol.GetFirmwareVersion(), 26);
  EXPECT_EQ(protocol.GetHardwareVersion(), 3);
  EXPECT_EQ(protocol.GetStatusWord(), 4100u);
  // 127 has its seven lowest bits set, one for each of the seven channels.
  EXPECT_EQ(protocol.GetSensorStatus(), 127u);
  EXPECT_GT(feeder.consumer.statusUpdates, 0);
  EXPECT_EQ(feeder.consumer.errors, 0);
  EXPECT_EQ(feeder.consumer.lastCount, protocol.GetPacketCount());
  const float rates[7] = {300, 15, 15, 75, 75, 75, 15};
  const int sensorTypes[8] = {4, 5, 17, 0, 0, 0, 0, 1};
  for (int input = 0; input < 8; ++input) {
    // The table of rates has seven entries, while the sensor types cover eight inputs, hence the
    // guard.
    if (input < 7) EXPECT_EQ(protocol.GetChannelSampleRate(input), rates[input]) << input;
    EXPECT_EQ(protocol.GetSensorType(input), sensorTypes[input]) << input;
  }
  auto& samples = feeder.consumer.samples;
  ASSERT_FALSE(samples[0].empty());
  // The default pulse sample is the frame's sequence number, so after 600 frames counted from 0
  // the last one reads 599.
  EXPECT_EQ(samples[0].back(), 599.0f) << "the pulse of the last frame";
  const float expected[7] = {0,
                             static_cast<float>(CQZRProtocol3Zentr::SkinConductance(2000)),
                             static_cast<float>(CQZRProtocol3Zentr::Temperature(2400)),
                             -5, 100, 511, 1234};
  for (int input = 1; input < 7; ++input) {
    ASSERT_FALSE(samples[input].empty()) << input;
    EXPECT_FLOAT_EQ(samples[input].back(), expected[input]) << input;
  }
  // count is used because indexing the map would create the entry. Input 7 has a sensor type but
  // delivers no samples.
  EXPECT_EQ(samples.count(7), 0u);
  // The skin's inputs run at a twentieth of the pulse's rate, the
  // accelerometer's at a fourth.
  EXPECT_NEAR(static_cast<double>(samples[0].size()) / samples[1].size(), 20.0, 1.0);
  // The expected ratios follow from the rates: 300 / 15 = 20 and 300 / 75 = 4. The tolerance
  // covers cycles cut off at the start and the end.
  EXPECT_NEAR(static_cast<double>(samples[0].size()) / samples[3].size(), 4.0, 0.2);
}

TEST(ZentrProtocol, RegisterLimitsAndConversions) {
  struct Case {
    int32_t skinConductance, temperature;
    double deliveredSc, deliveredTemp;
  };
  // Values outside a register's range are brought to its nearest limit before conversion:
  // temperature 1000 becomes 1773 and 4000 becomes 3127, and skin conductance 5000 becomes 4018. A
  // skin conductance of 0 is delivered as -3620.
  const Case cases[] = {
      {0, 1773, -3620.0, CQZRProtocol3Zentr::Temperature(1773)},
      {5000, 1000, CQZRProtocol3Zentr::SkinConductance(4018), CQZRProtocol3Zentr::Temperature(1773)},
      {4018, 4000, CQZRProtocol3Zentr::SkinConductance(4018), CQZRProtocol3Zentr::Temperature(3127)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skinConductance);
    SteppedClockScope time;
    ZentrFeeder feeder(sim::ZentrModel::Zentr, sim::ZentrModel::Zentr, [&](int channel, uint32_t sequence) {
      // Only channels 1 and 2 are replaced, and the rest keep their default samples so that the
      // stream can still be detected.
      return channel == 1 ? c.skinConductance : channel == 2 ? c.temperature : sim::ZentrDefaultSample(channel, sequence);
    });
    feeder.Frames(time, 300);
    ASSERT_FALSE(feeder.consumer.samples[1].empty());
    EXPECT_FLOAT_EQ(feeder.consumer.samples[1].back(), static_cast<float>(c.deliveredSc));
    EXPECT_FLOAT_EQ(feeder.consumer.samples[2].back(), static_cast<float>(c.deliveredTemp));
  }
  // The conversions' own scale: skin conductance rises with the register,
  // and the temperature register's middle reads a room-to-body temperature.
  EXPECT_LT(CQZRProtocol3Zentr::SkinConductance(1000), CQZRProtocol3Zentr::SkinConductance(3000));
  EXPECT_LT(CQZRProtocol3Zentr::Temperature(1773), CQZRProtocol3Zentr::Temperature(3127));
}

TEST(ZentrProtocol, StreamsOfTheOtherTypeNeverSynchronise) {
  struct Case {
    sim::ZentrModel stream, protocol;
  };
  for (const Case& c : {Case{sim::ZentrModel::OskrEEG, sim::ZentrModel::Zentr},
                        Case{sim::ZentrModel::Zentr, sim::ZentrModel::OskrEEG}}) {
    SteppedClockScope time;
    ZentrFeeder feeder(c.stream, c.protocol);
    // 500 frames are well above the 300 with which a matching protocol is detected in other tests,
    // so a missing sync is not for lack of data.
    feeder.Frames(time, 500);
    EXPECT_FALSE(feeder.protocol->IsDetected());
    EXPECT_EQ(feeder.protocol->GetPacketCount(), 0);
    EXPECT_EQ(feeder.consumer.syncsFound, 0);
  }
}

TEST(ZentrProtocol, OskrEegArrivesOnInputsCAndDOfAProEncoder) {
  SteppedClockScope time;
  ZentrFeeder feeder(sim::ZentrModel::OskrEEG, sim::ZentrModel::OskrEEG, [](int channel, uint32_t sequence) {
    // Channels 7 and 8 of the stream come out as inputs 2 and 3. One carries a large negative
    // number to check the sign, the other the sequence number to check the order.
    return channel == 7 ? -8000000 : channel == 8 ? static_cast<int32_t>(sequence) : sim::ZentrDefaultSample(channel, sequence);
  });
  feeder.Frames(time, 600);
  CQZRProtocol3ZentrBase& protocol = *feeder.protocol;
  ASSERT_TRUE(protocol.IsDetected());
  EXPECT_EQ(protocol.GetProtocolType(), QZRAPI_PROT_AURELON_PRO);
  EXPECT_EQ(protocol.GetEncoderModelType(), QZRAPI_ET_AURELON_PRO);
  // 12 has bits 2 and 3 set, the two inputs in use.
  EXPECT_EQ(protocol.GetSensorStatus(), 12u);
  EXPECT_EQ(protocol.GetSensorType(2), 2);
  EXPECT_EQ(protocol.GetSensorType(0), 1);
  EXPECT_EQ(protocol.GetChannelSampleRate(0), 2048.0f);
  EXPECT_EQ(protocol.GetChannelSampleRate(3), 256.0f);
  auto& samples = feeder.consumer.samples;
  EXPECT_EQ(samples.count(0), 0u);
  EXPECT_EQ(samples.count(1), 0u);
  ASSERT_FALSE(samples[2].empty());
  // The comparison can be exact, because a float holds every whole number up to 16777216.
  EXPECT_EQ(samples[2].back(), -8000000.0f);
  EXPECT_EQ(samples[3].back(), 599.0f);
  EXPECT_EQ(samples[2].size(), samples[3].size());
}

TEST(ZentrProtocol, StartedMidFrameSynchronisesOnTheFirstWholeFrame) {
  SteppedClockScope time;
  ZentrFeeder feeder(sim::ZentrModel::Zentr, sim::ZentrModel::Zentr);
  // The first frame lacks three bytes and cannot be used, which leaves 39 packets out of 40
  // frames.
  feeder.stream.DropFromNextFrame(3);
  feeder.Frames(time, 40);
  EXPECT_EQ(feeder.consumer.syncsFound, 1);
  EXPECT_EQ(feeder.protocol->GetPacketCount(), 39);
  EXPECT_EQ(feeder.State(), ZENTR_PST_WAITING_FIELDS) << "32 good frames after the sync";
  feeder.Frames(time, 100);
  EXPECT_TRUE(feeder.protocol->IsDetected());
  // The broken first frame is not counted as an error, since the parser had not yet synchronised
  // when it came.
  EXPECT_EQ(feeder.consumer.errors, 0);
}

TEST(ZentrProtocol, BadChecksumLosesSyncUntilTheNextGoodFrames) {
  SteppedClockScope time;
  ZentrFeeder feeder(sim::ZentrModel::Zentr, sim::ZentrModel::Zentr);
  feeder.Frames(time, 300);
  ASSERT_TRUE(feeder.protocol->IsDetected());
  // One bad checksum is enough to drop the parser back to its search for frame sync, even from the
  // detected state.
  feeder.stream.CorruptNextChecksum();
  feeder.Frames(time, 1);
  EXPECT_EQ(feeder.consumer.errors, 1);
  EXPECT_EQ(feeder.protocol->GetPacketErrorCount(), 1);
  EXPECT_EQ(feeder.State(), ZENTR_PST_WAITING_FRAME_SYNC);
  feeder.Frames(time, 300);
  EXPECT_TRUE(feeder.protocol->IsDetected());
  ASSERT_EQ(feeder.consumer.gaps.size(), 1u);
  // Counter and clock agree on the frames that were not delivered: the bad
  // frame, the 32 of the resync and the wait for the next counter.
  EXPECT_GT(feeder.consumer.gaps[0], 33);
  // The upper bound is 33 + 64 + 2 = 99 frames, which leaves room for the wait until a counter
  // register comes round again.
  EXPECT_LT(feeder.consumer.gaps[0], 33 + 2 * 32 + 2);
}

// A counter jump while the clock goes on (a link out of range) is a gap of
// the counter's advance; across the 16-bit wrap it is the same gap. A jump
// the clock does not confirm gives the time-based count (the 4 % rule).
TEST(ZentrProtocol, CounterMismatchGapsByCounterOrByTime) {
  struct Case {
    const char* name;
    uint32_t firstSequence;
    uint32_t jump;
    bool clockFollows;
  };
  // The second case starts at 64536. After some 300 frames, the jump of 900 carries the counter
  // past 65536, so the 16-bit value becomes smaller although the count went up.
  const Case cases[] = {
      {"link out of range", 0, 900, true},
      {"out of range across the counter wrap", 65536 - 1000, 900, true},
      {"counter jump the clock does not confirm", 0, 900, false},
  };
  std::vector<int> gaps;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SteppedClockScope time;
    ZentrFeeder feeder(sim::ZentrModel::Zentr, sim::ZentrModel::Zentr, sim::ZentrDefaultSample, c.firstSequence);
    feeder.Frames(time, 300);
    ASSERT_TRUE(feeder.protocol->IsDetected());
    ASSERT_TRUE(feeder.consumer.gaps.empty());
    // Jump right after a frame-counter register, so the gap counts from there.
    while (true) {
      uint8_t index = 0;
      uint16_t value = 0;
      // NextSequence() - 1 is the frame sent last. Frames go on one by one until that frame
      // carried the counter register.
      feeder.stream.RegisterOf(feeder.stream.NextSequence() - 1, index, value);
      if (index == ZENTR_RR_INDEX_FRAME_COUNT) break;
      feeder.Frames(time, 1);
    }
    feeder.stream.JumpCounter(c.jump);
    // If the clock is left alone, the counter has moved 900 frames further than time allows, and
    // the protocol must trust the time.
    if (c.clockFollows) feeder.Elapse(time, static_cast<int>(c.jump));
    feeder.Frames(time, 40);
    // The jump itself does no damage to the frames. It is noticed only when the next counter
    // register arrives, which happens within these 40 frames.
    EXPECT_EQ(feeder.State(), ZENTR_PST_WAITING_FIELDS) << "the next counter register disagreed";
    feeder.Frames(time, 100);
    EXPECT_TRUE(feeder.protocol->IsDetected());
    ASSERT_EQ(feeder.consumer.gaps.size(), 1u);
    gaps.push_back(feeder.consumer.gaps[0]);
  }
  // From the last good counter to the first frame back in the normal state.
  EXPECT_GT(gaps[0], 900);
  // The 80 covers the frames spent waiting for the counter and resynchronising, which the gap
  // includes.
  EXPECT_LT(gaps[0], 900 + 80);
  EXPECT_EQ(gaps[1], gaps[0]) << "a wrap adds a full turn of 65536";
  EXPECT_EQ(gaps[2], gaps[0] - 900) << "only the frames the clock saw";
}

TEST(ZentrParser, BatteryLevelsAndTheirHoldOff) {
  struct Case {
    uint16_t millivolts;
    int32_t level;
  };
  // The level number rises as the voltage falls, and a fresh monitor takes its level from the
  // first update at once.
  for (const Case& c : {Case{4000, 2}, Case{3950, 3}, Case{3700, 4}, Case{3650, 5}, Case{3599, 6}}) {
    BatteryLevelMonitor monitor;
    monitor.Update(c.millivolts);
    EXPECT_EQ(monitor.GetLevel(), c.level) << c.millivolts;
  }
  BatteryLevelMonitor monitor;
  monitor.Update(3650);
  // With the first update this makes 600 in all. The higher voltage has been seen 599 times, yet
  // level 5 still holds, so brief rises do not make the display jump.
  for (int i = 1; i < 600; ++i) monitor.Update(4100);
  EXPECT_EQ(monitor.GetLevel(), 5) << "held for 600 updates";
  monitor.Update(4100);
  monitor.Update(4100);
  EXPECT_EQ(monitor.GetLevel(), 2);
}

TEST(ZentrParser, DeviceDescriptionFields) {
  ZentrDeviceInfo info;
  EXPECT_FALSE(info.SetNFRD(5, 10)) << "field 5 has no divisor";
  EXPECT_EQ(info.NFRD(0), 0.0f);
  // Field 17 sets the divisor for inputs 3 to 5 together. After it, input 0 reads 1 instead of the
  // 0 it had before anything was set.
  EXPECT_TRUE(info.SetNFRD(17, 4));
  EXPECT_EQ(info.NFRD(3), 4.0f);
  EXPECT_EQ(info.NFRD(5), 4.0f);
  EXPECT_EQ(info.NFRD(0), 1.0f);
  int32_t axes[3];
  // X = -5 (0x3FB), Y = 100 (0x064), Z = 511 (0x1FF).
  ZentrProtocol::UnpackAccelerometer(0xFB64, 0xFF13, axes);
  // The low eight bits of X, Y and Z are 0xFB, 0x64 and 0xFF. The last byte, 0x13, holds the top
  // two bits of each from the bottom up: 3 for X, 0 for Y and 1 for Z. X is then 0x3FB = 1019, and
  // as a signed 10-bit number 1019 - 1024 = -5.
  EXPECT_EQ(axes[0], -5);
  EXPECT_EQ(axes[1], 100);
  EXPECT_EQ(axes[2], 511);
}

// Seeded random bytes, and clean streams with random bytes overwritten, into
// both protocols: nothing crashes, and garbage alone never reaches the
// normal state (a checksum of chance is possible, a whole register cycle of
// them is not).
TEST(ZentrParser, RandomStreamsNeverCrashTheParser) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    // Fixed seeds make a failing run repeatable, and the trace names the seed.
    std::mt19937 random(seed);
    for (sim::ZentrModel model : {sim::ZentrModel::Zentr, sim::ZentrModel::OskrEEG}) {
      SteppedClockScope time;
      ZentrFeeder garbage(model, model);
      std::vector<uint8_t> bytes(1 << 16);
      for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
      // Pieces of 97 bytes cut the data at arbitrary places, so the parser has to carry partial
      // frames over from call to call.
      for (size_t at = 0; at < bytes.size(); at += 97)
        garbage.protocol->Parse(bytes.data() + at, static_cast<int>(std::min<size_t>(97, bytes.size() - at)));
      EXPECT_FALSE(garbage.protocol->IsDetected());
      EXPECT_TRUE(garbage.consumer.samples.empty());

      ZentrFeeder damaged(model, model);
      // The whole stream goes into one Parse call, the opposite extreme of the small pieces above,
      // and the clock does not move at all.
      std::vector<uint8_t> stream = damaged.stream.Frames(3000);
      for (int i = 0; i < 40; ++i) stream[random() % stream.size()] = static_cast<uint8_t>(random());
      damaged.protocol->Parse(stream.data(), static_cast<int>(stream.size()));
      // Packets count as soon as sync is back, not only in the detected state, so 40 damaged bytes
      // cost far fewer than 1000 of the 3000 frames.
      EXPECT_GT(damaged.protocol->GetPacketCount(), 2000);
    }
  }
}

}  // namespace
