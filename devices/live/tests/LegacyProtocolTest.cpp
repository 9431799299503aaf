#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "devices/live/CQZREncoder.h"
#include "devices/live/CQZRProtocol3Corvix3.h"
#include "devices/live/CQZRProtocol3Voradori.h"
#include "devices/live/QZRApiTypes.h"
#include "devices/simulators/Corvix3Stream.h"
#include "devices/simulators/MultiplexedStream.h"
#include "devices/simulators/VoradoriStream.h"

namespace {

// What a protocol delivered, call by call.
struct Delivery {
  int layout;
  int channel;
  float a, b, third;
};

class Recorder final : public CQZRPacketCallbacks {
 public:
  void OnStatusUpdate() override { ++statusUpdates; }
  void OnSamples(int layout, float* values, int channel, int) override {
    deliveries.push_back({layout, channel, values[0], values[1], layout == 3 ? values[2] : 0.0f});
  }
  void OnGap(int ticks) override { gaps.push_back(ticks); }
  void OnFrameIndexReset() override {}
  void OnPacket(CQZRPacket3*) override {}
  void OnPacketError(CQZRPacket3*) override { ++errors; }

  // The samples of a channel (0 = A) in delivery order.
  std::vector<float> Channel(int channel) const {
    std::vector<float> out;
    for (const Delivery& d : deliveries) {
      if (channel == 0) out.push_back(d.a);
      if (channel == 1) out.push_back(d.b);
      if (channel >= 2 && d.layout == 3 && d.channel == channel) out.push_back(d.third);
    }
    return out;
  }

  std::vector<Delivery> deliveries;
  std::vector<int> gaps;
  int statusUpdates = 0;
  int errors = 0;
};

// A protocol as the engine creates it, ready for bytes.
std::unique_ptr<CQZRProtocol3> Make(int32_t type) {
  std::unique_ptr<CQZRProtocol3> protocol = CQZREncoder::CreateProtocol(type);
  protocol->Initialize();
  protocol->ResetStatistics();
  return protocol;
}

std::unique_ptr<sim::EncoderStream> StreamOf(int32_t type, sim::LegacySettings settings = {},
                                             sim::LegacySource source = sim::LegacyRampSample) {
  switch (type) {
    case QZRAPI_PROT_VORADORI: return std::make_unique<sim::VoradoriStream>(settings, source);
    case QZRAPI_PROT_SOMNEXA: return std::make_unique<sim::MultiplexedStream>(sim::MultiplexedModel::Somnexa, settings, source);
    case QZRAPI_PROT_BREVANT: return std::make_unique<sim::MultiplexedStream>(sim::MultiplexedModel::Brevant, settings, source);
    case QZRAPI_PROT_LUMERIC: return std::make_unique<sim::MultiplexedStream>(sim::MultiplexedModel::Lumeric, settings, source);
    default: return std::make_unique<sim::Corvix3Stream>(settings, false, source);
  }
}

struct LegacyLink {
  explicit LegacyLink(int32_t type, sim::LegacySettings settings = {}, sim::LegacySource source = sim::LegacyRampSample)
      : protocol(Make(type)), stream(StreamOf(type, settings, std::move(source))) {
    protocol->SetConsumer(&recorder);
  }
  void Frames(size_t count) {
    const std::vector<uint8_t> bytes = stream->Frames(count);
    protocol->Parse(bytes.data(), static_cast<int>(bytes.size()));
  }
  std::unique_ptr<CQZRProtocol3> protocol;
  std::unique_ptr<sim::EncoderStream> stream;
  Recorder recorder;
};

// A channel's value that says which channel and tick it came from.
int32_t Marked(int channel, uint32_t tick) { return channel * 500 + static_cast<int32_t>(tick % 400) - 2000; }

// Generated frames round-trip to the samples, status and serial number the
// generator put in, on the protocol's own layouts and rates.
TEST(LegacyProtocols, RoundTripFromGeneratedFrames) {
  struct Case {
    int32_t type;
    size_t frames;
    int32_t model, channels, byteRate;
    float tickRate, slowRate;
    uint32_t sensorStatus;
    size_t slowPerFrame;  // frames per sample of C to H
  };
  const Case cases[] = {
      {QZRAPI_PROT_VORADORI, 40, QZRAPI_ET_QUORVELPLUS, 8, 1280, 200, 20, 0xFF, 1},
      {QZRAPI_PROT_SOMNEXA, 24 * 8, QZRAPI_ET_QUORVELPLUS, 8, 1536, 256, 32, 0xA5, 8},
      {QZRAPI_PROT_BREVANT, 30 * 8, QZRAPI_ET_QUORVELPLUS, 8, 1200, 200, 20, 0xA5, 10},
      {QZRAPI_PROT_LUMERIC, 24 * 8, QZRAPI_ET_QUORVELPLUS, 8, 2048, 256, 32, 0xA5, 8},
      {QZRAPI_PROT_CORVIX3, 80, QZRAPI_ET_CORVIX3, 2, 180, 20, 0, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    sim::LegacySettings settings;
    settings.serialNumber = 2345;
    settings.statusWord = 3210;
    settings.sensorStatus = static_cast<uint8_t>(c.sensorStatus);
    const bool corvix = c.type == QZRAPI_PROT_CORVIX3;
    LegacyLink link(c.type, settings, corvix ? sim::LegacySource([](int ch, uint32_t t) { return ch * 5000 + static_cast<int32_t>(t); })
                                       : sim::LegacySource(Marked));
    link.Frames(c.frames);
    CQZRProtocol3& protocol = *link.protocol;
    EXPECT_TRUE(protocol.IsDetected());
    EXPECT_EQ(protocol.GetProtocolType(), c.type);
    EXPECT_EQ(protocol.GetEncoderModelType(), c.model);
    EXPECT_EQ(protocol.GetChannelCount(), c.channels);
    EXPECT_EQ(protocol.GetByteRate(), c.byteRate);
    EXPECT_EQ(protocol.GetTickRate(), c.tickRate);
    EXPECT_EQ(protocol.GetChannelSampleRate(0), c.tickRate);
    EXPECT_EQ(protocol.GetChannelSampleRate(1), c.tickRate);
    EXPECT_EQ(protocol.GetChannelSampleRate(7), c.slowRate);
    EXPECT_EQ(protocol.GetSerialNumber(), 2345);
    EXPECT_EQ(std::u16string(protocol.GetSerialString()), u"PC+02345");
    EXPECT_EQ(protocol.GetStatusWord(), 3210u);
    EXPECT_EQ(protocol.GetSensorStatus(), c.sensorStatus);
    EXPECT_EQ(link.recorder.errors, 0);
    EXPECT_GT(link.recorder.statusUpdates, 0);
    const std::vector<float> a = link.recorder.Channel(0);
    ASSERT_FALSE(a.empty());
    if (corvix) {
      EXPECT_EQ(a.back(), static_cast<float>(c.frames - 1));
      EXPECT_EQ(link.recorder.Channel(1).back(), static_cast<float>(5000 + c.frames - 1));
      EXPECT_EQ(protocol.GetSensorType(0), QZRAPI_SENS_TYPE_CORVIX3_INTERNAL);
      continue;
    }
    // Every tick's A and B, the last one the last tick made.
    const uint32_t ticks = c.type == QZRAPI_PROT_VORADORI ? static_cast<uint32_t>(c.frames * 10) : static_cast<uint32_t>(c.frames);
    EXPECT_EQ(a.back(), static_cast<float>(Marked(0, ticks - 1)));
    EXPECT_EQ(link.recorder.Channel(1).back(), static_cast<float>(Marked(1, ticks - 1)));
    for (int channel = 2; channel < 8; ++channel) {
      const std::vector<float> slow = link.recorder.Channel(channel);
      ASSERT_FALSE(slow.empty()) << channel;
      // Each slow sample keeps the channel it was made for.
      EXPECT_EQ(static_cast<int>(std::lround((slow.back() + 2000) / 500 - 0.4)), channel) << slow.back();
    }
  }
}

// Voradori packets are as long as their flag byte says; a packet without
// channels still makes ten ticks, of 0.0.
TEST(LegacyProtocols, VoradoriPacketLengthFollowsTheFlagByte) {
  struct Case {
    uint8_t flags;
    size_t length;
  };
  for (const Case& c : {Case{0x00, 12}, Case{0xFF, 64}, Case{0x05, 34}}) {
    SCOPED_TRACE(static_cast<int>(c.flags));
    sim::LegacySettings settings;
    settings.sensorStatus = c.flags;
    LegacyLink link(QZRAPI_PROT_VORADORI, settings, [](int, uint32_t) { return 77; });
    EXPECT_EQ(link.stream->FrameSize(), c.length);
    EXPECT_EQ(CQZRPacket3Voradori::DataWordCount(c.flags) * 2 + 12, static_cast<int32_t>(c.length));
    link.Frames(12);
    EXPECT_EQ(link.protocol->GetPacketCount(), 12);
    EXPECT_EQ(link.recorder.deliveries.size(), 120u);
    const Delivery& first = link.recorder.deliveries.front();
    EXPECT_EQ(first.layout, 3);
    EXPECT_EQ(first.channel, 2);
    EXPECT_EQ(first.a, c.flags & 1 ? 77.0f : 0.0f);
    EXPECT_EQ(first.b, c.flags & 2 ? 77.0f : 0.0f);
    EXPECT_EQ(first.third, c.flags & 4 ? 77.0f : 0.0f);
    EXPECT_EQ(link.recorder.deliveries[6].layout, 2);
  }
}

// A skipped packet counter is one packet error while synchronised; a packet
// cut short by the next start byte is another, and the packet at that start
// byte synchronises afresh.
TEST(LegacyProtocols, VoradoriCounterAndCutPackets) {
  LegacyLink link(QZRAPI_PROT_VORADORI);
  link.Frames(15);
  ASSERT_EQ(link.recorder.errors, 0);
  link.stream->JumpCounter(1);
  link.Frames(3);
  EXPECT_EQ(link.recorder.errors, 1);
  const int32_t before = link.protocol->GetPacketCount();
  link.stream->DropFromNextFrame(0);
  std::vector<uint8_t> bytes = link.stream->Frames(1);
  bytes.resize(20);  // the rest of this packet is lost
  const std::vector<uint8_t> next = link.stream->Frames(2);
  bytes.insert(bytes.end(), next.begin(), next.end());
  link.protocol->Parse(bytes.data(), static_cast<int>(bytes.size()));
  EXPECT_EQ(link.recorder.errors, 2);
  EXPECT_EQ(link.protocol->GetPacketCount(), before + 2);
  link.Frames(12);
  EXPECT_EQ(link.recorder.errors, 2);
  EXPECT_EQ(link.protocol->GetPacketCount(), before + 14);
}

// The identification text, one character a packet, is learnt once and then
// checked: a device whose text changes is a packet error.
TEST(LegacyProtocols, VoradoriIdentificationTextIsCheckedOnceLearnt) {
  LegacyLink link(QZRAPI_PROT_VORADORI);
  link.stream = std::make_unique<sim::VoradoriStream>(sim::LegacySettings{}, sim::LegacyRampSample, "ABC");
  link.Frames(12);
  EXPECT_EQ(link.recorder.errors, 0);
  EXPECT_STREQ(static_cast<CQZRPacket3Voradori*>(link.protocol->MainPacket())->GetIdentificationText(), "ABC");
  sim::VoradoriStream changed(sim::LegacySettings{}, sim::LegacyRampSample, "ABD");
  changed.JumpCounter(12);
  const std::vector<uint8_t> bytes = changed.Frames(4);
  link.protocol->Parse(bytes.data(), static_cast<int>(bytes.size()));
  EXPECT_EQ(link.recorder.errors, 1) << "the 'D' where a 'C' was learnt";
}

// Before the first valid superframe only A and B arrive, one layout-2 call
// per frame; the frame that completes it is its last (A and B only), and
// the next frame is index 0 with channel C.
TEST(LegacyProtocols, SuperframeStartsTheSlowChannels) {
  struct Case {
    int32_t type;
    size_t perSuperframe;
  };
  for (const Case& c : {Case{QZRAPI_PROT_SOMNEXA, 24}, Case{QZRAPI_PROT_LUMERIC, 24}, Case{QZRAPI_PROT_BREVANT, 30}}) {
    SCOPED_TRACE(c.type);
    LegacyLink link(c.type);
    link.stream->JumpCounter(5);  // start in the middle of a superframe
    const size_t beforeComplete = c.perSuperframe - 5 + c.perSuperframe - 1;
    link.Frames(beforeComplete);
    EXPECT_EQ(link.protocol->GetStatusBlockCount(), 0u);
    EXPECT_EQ(link.recorder.deliveries.size(), beforeComplete);
    for (const Delivery& d : link.recorder.deliveries) EXPECT_EQ(d.layout, 2);
    link.Frames(1);
    EXPECT_EQ(link.protocol->GetStatusBlockCount(), 1u);
    EXPECT_EQ(link.recorder.deliveries.back().layout, 2) << "the completing frame is the last of its superframe";
    link.Frames(1);
    EXPECT_EQ(link.recorder.deliveries.back().layout, 3);
    EXPECT_EQ(link.recorder.deliveries.back().channel, 2);
    EXPECT_EQ(link.recorder.errors, 0);
  }
}

// The serial number comes from the first superframe only; the status word
// and sensor status follow every one.
TEST(LegacyProtocols, SerialNumberOnlyFromTheFirstSuperframe) {
  for (int32_t type : {QZRAPI_PROT_SOMNEXA, QZRAPI_PROT_BREVANT, QZRAPI_PROT_LUMERIC}) {
    SCOPED_TRACE(type);
    sim::LegacySettings settings;
    settings.serialNumber = 101;
    settings.statusWord = 1000;
    settings.sensorStatus = 0x0F;
    LegacyLink link(type, settings);
    const size_t n = type == QZRAPI_PROT_BREVANT ? 30 : 24;
    link.Frames(n * 2);
    ASSERT_GE(link.protocol->GetStatusBlockCount(), 1u);
    auto& stream = static_cast<sim::MultiplexedStream&>(*link.stream);
    stream.Settings().serialNumber = 202;
    stream.Settings().statusWord = 2000;
    stream.Settings().sensorStatus = 0xF0;
    link.Frames(n * 3);
    EXPECT_EQ(link.protocol->GetSerialNumber(), 101);
    EXPECT_EQ(link.protocol->GetStatusWord(), 2000u);
    EXPECT_EQ(link.protocol->GetSensorStatus(), 0xF0u);
  }
}

// A Brevant detect word of -3046 means a sensor, -3045 none.
TEST(LegacyProtocols, BrevantSensorDetectThreshold) {
  sim::LegacySettings settings;
  settings.sensorStatus = 0;
  LegacyLink link(QZRAPI_PROT_BREVANT, settings);
  auto& stream = static_cast<sim::MultiplexedStream&>(*link.stream);
  stream.SetDetectWord(0, -3046);
  stream.SetDetectWord(1, -3045);
  stream.SetDetectWord(5, -4096);
  stream.SetDetectWord(6, 4095);
  link.Frames(30 * 3);
  EXPECT_EQ(link.protocol->GetSensorStatus(), 0x21u);
}

// A bad frame costs both assemblers their lock and is reported once: no slow
// sample is delivered under a frame index that no longer holds; delivery of
// all channels resumes after a new superframe.
TEST(LegacyProtocols, FrameErrorsReturnToTheSearch) {
  for (int32_t type : {QZRAPI_PROT_SOMNEXA, QZRAPI_PROT_LUMERIC, QZRAPI_PROT_BREVANT}) {
    SCOPED_TRACE(type);
    LegacyLink link(type);
    const size_t n = type == QZRAPI_PROT_BREVANT ? 30 : 24;
    link.Frames(n * 2);
    ASSERT_GE(link.protocol->GetStatusBlockCount(), 1u);
    link.stream->CorruptNextChecksum();
    link.Frames(1);
    EXPECT_EQ(link.recorder.errors, 1);
    link.recorder.deliveries.clear();
    link.Frames(3);
    for (const Delivery& d : link.recorder.deliveries) EXPECT_EQ(d.layout, 2);
    EXPECT_EQ(link.recorder.Channel(2).size(), 0u);
    // Six-byte frames may lock two bytes off for a while (a sample word
    // looks like the multiplexed word); the first control word ends that.
    link.Frames(n * 3);
    EXPECT_FALSE(link.recorder.Channel(7).empty()) << "all channels again";
  }
}

// Corvix3: samples flow before the serial number is known; the serial
// arrives bit by bit; a frame error inside it discards it; model bits 2 and
// 3 make no frame.
TEST(LegacyProtocols, Corvix3SerialNumberAndFlags) {
  sim::LegacySettings settings;
  settings.serialNumber = 0xBEEF;
  LegacyLink link(QZRAPI_PROT_CORVIX3, settings);
  link.Frames(8);
  EXPECT_EQ(link.protocol->GetSerialNumber(), -1);
  EXPECT_EQ(link.protocol->GetEncoderModelType(), QZRAPI_ET_CORVIX3);
  EXPECT_EQ(link.recorder.deliveries.size(), 8u) << "every frame from the first";
  EXPECT_FALSE(link.protocol->HasStatusBlock());
  link.stream->CorruptNextChecksum();
  link.Frames(8);
  EXPECT_EQ(link.recorder.errors, 1);
  EXPECT_EQ(link.protocol->GetSerialNumber(), -1) << "the number in progress is discarded";
  link.Frames(16);
  EXPECT_EQ(link.protocol->GetSerialNumber(), 0xBEEF);
  EXPECT_EQ(link.protocol->GetStatusBlockCount(), 1u);

  LegacyLink graphic(QZRAPI_PROT_CORVIX3);
  graphic.stream = std::make_unique<sim::Corvix3Stream>(sim::LegacySettings{}, true);
  graphic.Frames(20);
  EXPECT_EQ(graphic.protocol->GetEncoderModelType(), QZRAPI_ET_CORVIX3G);

  CQZRPacket3Corvix3Frame frame;
  frame.Init();
  for (uint8_t flags : {0x86, 0x87}) {
    const uint8_t bytes[9] = {flags, 1, 2, 3, 4, 5, 6, 7, 8};
    frame.Init();
    for (int i = 0; i < 9; ++i) EXPECT_FALSE(frame.SeekSync(bytes[i]) && i == 8) << static_cast<int>(flags);
  }
}

// Serial bits that keep coming past sixteen without a new first bit go on
// into the same number: the number reported is all of them, not the last 16.
TEST(LegacyProtocols, Corvix3SerialNumberKeepsEveryBitOfItsRun) {
  const std::unique_ptr<CQZRProtocol3> protocol = Make(QZRAPI_PROT_CORVIX3);
  std::vector<uint8_t> bytes;
  const auto sendBits = [&](uint32_t value, bool first) {
    for (int bit = 15; bit >= 0; --bit) {
      uint8_t flags = 0x85;
      if (first && bit == 15) flags |= 0x10;
      if ((value >> bit) & 1) flags |= 0x08;
      bytes.insert(bytes.end(), {flags, 0, 1, 0, 2, 0, 0, 0, 0});
    }
  };
  sendBits(0x0001, true);
  sendBits(0x0002, false);
  protocol->Parse(bytes.data(), static_cast<int>(bytes.size()));
  EXPECT_EQ(protocol->GetSerialNumber(), 0x00010002);
  EXPECT_EQ(std::u16string(protocol->GetSerialString()), u"PC+65538");
}

// Seeded random bytes, and generated streams with random damage, never
// crash a parser or read past its input; clean streams after them still
// synchronise.
TEST(LegacyProtocols, RandomBytesNeverCrashAParser) {
  for (int32_t type : {QZRAPI_PROT_VORADORI, QZRAPI_PROT_SOMNEXA, QZRAPI_PROT_BREVANT, QZRAPI_PROT_LUMERIC,
                       QZRAPI_PROT_CORVIX3}) {
    SCOPED_TRACE(type);
    std::mt19937 random(static_cast<uint32_t>(type) * 7919u);
    LegacyLink link(type);
    for (int round = 0; round < 200; ++round) {
      std::vector<uint8_t> bytes = link.stream->Frames(1 + random() % 5);
      for (size_t i = 0; i < bytes.size(); ++i)
        if (random() % 8 == 0) bytes[i] = static_cast<uint8_t>(random());
      if (random() % 4 == 0) bytes.resize(random() % (bytes.size() + 1));
      const auto copy = std::make_unique<uint8_t[]>(bytes.size() + 1);
      std::copy(bytes.begin(), bytes.end(), copy.get());
      link.protocol->Parse(copy.get(), static_cast<int>(bytes.size()));
    }
    std::vector<uint8_t> garbage(4096);
    for (uint8_t& byte : garbage) byte = static_cast<uint8_t>(random());
    link.protocol->Parse(garbage.data(), static_cast<int>(garbage.size()));
    LegacyLink clean(type);
    clean.protocol->Parse(garbage.data(), static_cast<int>(garbage.size()));
    clean.Frames(120);
    EXPECT_TRUE(clean.protocol->IsDetected());
  }
}

}  // namespace
