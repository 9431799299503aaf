// The Zentr frame protocol over the sensor simulator's streams: framing,
// seeding and descrambling, lost frames, unit conversions and the key file.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "TempDir.h"
#include "ZentrTestStream.h"

using namespace QZR;
using zentrtest::SensorLink;

namespace {

// The raw temperature word whose conversion gives this many degrees Celsius
// (the conversion rises with the word).
uint16_t TemperatureRaw(double celsius) {
  const auto convert = [](double v) {
    return 1.4406956e-9 * v * v * v - 9.2508235e-6 * v * v + 0.041135423 * v - 42.001625;
  };
  uint32_t low = 0, high = 65535;
  while (low < high) {
    const uint32_t middle = (low + high) / 2;
    if (convert(middle) < celsius) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return static_cast<uint16_t>(low);
}

TEST(ZentrFrames, SynchronisesOnTheSecondSeedPairAndDescramblesEveryValue) {
  SensorLink link;
  int synchronisedAt = -1;
  for (int i = 0; i < 120 && synchronisedAt < 0; ++i) {
    link.Feed(link.sensor.Frames(1));
    if (link.protocol.Synchronised()) synchronisedAt = i;
    if (synchronisedAt < 0) {
      EXPECT_EQ(link.protocol.QueueSize(), 0u) << "queued before synchronisation";
    }
  }
  ASSERT_GE(synchronisedAt, 0);
  const auto first = link.Drain();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_TRUE(first[0]->synchronisationComplete);
  EXPECT_EQ(first[0]->fieldId, 11);
  EXPECT_STREQ(link.record.serialNumber, "Ze123456");

  const auto frames = link.Send(300);
  ASSERT_EQ(frames.size(), 300u);
  int axes = 0, conductance = 0, temperature = 0;
  for (const auto& frame : frames) {
    EXPECT_EQ(frame->status, kFrameValid);
    EXPECT_EQ(frame->primarySample, 900);
    EXPECT_FLOAT_EQ(frame->primaryValue, 35.0f);
    EXPECT_FALSE(frame->synchronisationComplete);
    if (frame->kind == kMeasureThreeAxis) {
      ++axes;
      EXPECT_EQ(frame->rawAxes[0], 64);
      EXPECT_EQ(frame->rawAxes[1], -32);
      EXPECT_EQ(frame->rawAxes[2], 5);
      EXPECT_FLOAT_EQ(frame->axes[1], -0.5f);
    }
    if (frame->kind == kMeasureConductance) conductance += frame->fieldValue == 1000;
    if (frame->kind == kMeasureTemperature) temperature += frame->fieldValue == 1800;
  }
  EXPECT_EQ(axes, 75);
  EXPECT_EQ(conductance, 15);
  EXPECT_EQ(temperature, 15);
}

TEST(ZentrFrames, JoinedAtAnyPointOfTheScheduleEveryFrameAfterSynchronisationIsRight) {
  // Where the key index comes after two seed pairs, synchronisation waits
  // for a seed pair after it: the scrambler steps with the key.
  for (int joinedAt = 0; joinedAt < 64; ++joinedAt) {
    SensorLink link;
    link.sensor.Frames(static_cast<size_t>(joinedAt));  // sent before the receiver listened
    std::vector<QZR::FramePtr> frames;
    for (int i = 0; i < 200 && frames.size() < 40; ++i) {
      link.Feed(link.sensor.Frames(1));
      for (auto& frame : link.Drain()) frames.push_back(frame);
    }
    ASSERT_EQ(frames.size(), 40u) << joinedAt;
    for (const auto& frame : frames) EXPECT_FLOAT_EQ(frame->primaryValue, 35.0f) << joinedAt;
  }
}

TEST(ZentrFrames, WithoutTheSensorsKeyTheStreamStaysScrambled) {
  SensorLink link;
  link.keys.Clear();
  link.Synchronise();
  int plain = 0;
  for (const auto& frame : link.Send(60)) plain += frame->primarySample == 900;
  EXPECT_LT(plain, 5);
}

// Byte-level framing: noise, split frames, broken checksums and wrapping
// sequence numbers, each followed by the frames a receiver must still find.
TEST(ZentrFrames, FramingFindsEveryWholeFrame) {
  struct Case {
    const char* name;
    std::function<void(SensorLink&)> send;
    size_t queued;
    uint32_t lost;  // by the last frame
  };
  const std::vector<Case> cases = {
      {"stray 0x05 before a frame",
       [](SensorLink& l) {
         std::vector<uint8_t> bytes{0x05};
         l.sensor.AppendFrame(bytes);
         l.Feed(bytes);
       },
       1, 0},
      {"seven bytes, then the eighth",
       [](SensorLink& l) {
         const auto bytes = l.sensor.Frames(1);
         l.Feed({bytes.begin(), bytes.begin() + 7});
         EXPECT_EQ(l.protocol.QueueSize(), 0u);
         l.Feed({bytes.begin() + 7, bytes.end()});
       },
       1, 0},
      {"a broken checksum with a frame starting inside it",
       [](SensorLink& l) {
         // A stray zero is taken for a start byte and fails its checksum
         // (queued with its status); the real frame is found one byte on.
         std::vector<uint8_t> bytes{0x00};
         l.sensor.AppendFrame(bytes);
         l.Feed(bytes);
       },
       2, 0},
      {"a frame with its checksum spoilt, queued with its status",
       [](SensorLink& l) {
         l.sensor.CorruptNextChecksum();
         l.Feed(l.sensor.Frames(2));
       },
       2, 1},
      {"sequence numbers 254, 255, 0, 1", [](SensorLink& l) { l.Feed(l.sensor.Frames(4)); }, 4, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SensorLink link;
    link.Synchronise();
    // Bring the sequence to 254 for every case.
    link.Send(static_cast<uint8_t>(254 - link.sensor.NextSequence()));
    c.send(link);
    const auto frames = link.Drain();
    EXPECT_EQ(frames.size(), c.queued);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back()->lostPrimary, c.lost);
    size_t valid = 0;
    for (const auto& frame : frames) {
      if (frame->status != kFrameValid) continue;
      ++valid;
      EXPECT_EQ(frame->primarySample, 900);
    }
    EXPECT_GE(valid, 1u);
  }
}

TEST(ZentrFrames, SpoiltFramesAfterSkippedBytesAreNotQueued) {
  SensorLink link;
  link.Synchronise();
  std::vector<uint8_t> bytes;
  sim::ZentrSensorFrames::AppendStray(bytes, 3);
  link.sensor.CorruptNextChecksum();
  link.sensor.AppendFrame(bytes);
  link.Feed(bytes);
  EXPECT_EQ(link.protocol.QueueSize(), 0u);
}

// Lost frames: counted per stream and the descrambler caught up, or, past
// 150, synchronisation lost; a frame sent twice is dropped.
TEST(ZentrFrames, LostFramesAreCountedOrResynchronise) {
  struct Case {
    uint32_t lost;
    bool keepsSync;
  };
  for (const Case c : {Case{1, true}, Case{20, true}, Case{149, true}, Case{151, false}}) {
    SCOPED_TRACE(c.lost);
    SensorLink link;
    link.Synchronise();
    link.sensor.JumpCounter(c.lost);
    const auto frames = link.Send(1);
    if (!c.keepsSync) {
      EXPECT_TRUE(frames.empty());
      EXPECT_FALSE(link.protocol.Synchronised());
      link.Synchronise();
      const auto after = link.Send(10);
      ASSERT_EQ(after.size(), 10u);
      EXPECT_EQ(after.back()->primarySample, 900);
      continue;
    }
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0]->lostPrimary, c.lost);
    EXPECT_LE(frames[0]->lostTemperature, c.lost / 20 + 1);
    EXPECT_GE(frames[0]->lostTemperature, c.lost / 20);
    EXPECT_LE(frames[0]->lostThreeAxis, c.lost / 4 + 1);
    EXPECT_GE(frames[0]->lostThreeAxis, c.lost / 4);
    // Every scrambled word lost was stepped over: what follows decodes.
    for (const auto& frame : link.Send(40)) {
      EXPECT_EQ(frame->primarySample, 900);
      if (frame->kind == kMeasureTemperature) {
        EXPECT_EQ(frame->fieldValue, 1800);
      }
      if (frame->kind == kMeasureThreeAxis) {
        EXPECT_EQ(frame->rawAxes[2], 5);
      }
    }
  }
}

TEST(ZentrFrames, AFrameSentTwiceIsDropped) {
  SensorLink link;
  link.Synchronise();
  link.Send(1);
  std::vector<uint8_t> again;
  link.sensor.RepeatLast(again);
  link.Feed(again);
  EXPECT_EQ(link.protocol.QueueSize(), 0u);
  const auto next = link.Send(8);
  ASSERT_EQ(next.size(), 8u);
  EXPECT_EQ(next[0]->lostPrimary, 0u);
  for (const auto& frame : next) EXPECT_EQ(frame->primarySample, 900);
}

TEST(ZentrFrames, ALostFrameBetweenTheSeedPairsPutsSynchronisationOffAPair) {
  SensorLink link;
  const auto pairEnds = [&](uint32_t from, uint32_t to) {
    std::vector<uint32_t> ends;
    for (uint32_t i = from; i < to; ++i)
      if (link.sensor.FieldOf(i).first == 10 && link.sensor.FieldOf(i + 1).first == 11) ends.push_back(i + 1);
    return ends;
  };
  const auto ends = pairEnds(0, 200);
  ASSERT_GE(ends.size(), 3u);
  link.Send(ends[0] + 1);  // the first pair
  link.sensor.JumpCounter(1);
  uint32_t index = ends[0] + 2;
  while (!link.protocol.Synchronised() && index < 200) {
    link.Send(1);
    ++index;
  }
  EXPECT_EQ(index - 1, ends[2]) << "synchronised at the third pair";
}

TEST(ZentrFrames, MeasurementsInTheirUnits) {
  struct Case {
    const char* name;
    std::function<void(sim::ZentrSensorValues&)> set;
    MeasurementKind kind;
    std::function<void(const Zentr_Frame&, const ZentrDeviceRecord&)> check;
  };
  const std::vector<Case> cases = {
      {"battery 3600 mV", [](auto& v) { v.batteryMillivolts = 3600; }, kMeasureBattery,
       [](const Zentr_Frame& f, const ZentrDeviceRecord& r) {
         EXPECT_FLOAT_EQ(f.batteryVoltage, 3.6f);
         EXPECT_FLOAT_EQ(f.batteryPercent, 1.0f);
         EXPECT_FLOAT_EQ(r.batteryPercent, 1.0f);
       }},
      {"battery 4200 mV", [](auto& v) { v.batteryMillivolts = 4200; }, kMeasureBattery,
       [](const Zentr_Frame& f, const ZentrDeviceRecord& r) {
         EXPECT_FLOAT_EQ(f.batteryPercent, 100.0f);
         EXPECT_FLOAT_EQ(r.batteryVoltage, 4.2f);
       }},
      {"conductance raw 0", [](auto& v) { v.conductanceRaw = 0; }, kMeasureConductance,
       [](const Zentr_Frame& f, const ZentrDeviceRecord&) { EXPECT_EQ(f.conductance, 0.0f); }},
      {"conductance raw 1000", [](auto& v) { v.conductanceRaw = 1000; }, kMeasureConductance,
       [](const Zentr_Frame& f, const ZentrDeviceRecord&) {
         EXPECT_NEAR(f.conductance, 3.322259090055013 / (3950.0 / 1000 - 0.12126243114471436), 1e-4);
       }},
      {"three axes of -1 count", [](auto& v) { v.axes = {-1, -1, -1}; }, kMeasureThreeAxis,
       [](const Zentr_Frame& f, const ZentrDeviceRecord&) {
         for (const float a : f.axes) EXPECT_FLOAT_EQ(a, -0.015625f);
       }},
      {"auxiliary", [](auto& v) { v.auxiliary = 4321; }, kMeasureAuxiliary,
       [](const Zentr_Frame& f, const ZentrDeviceRecord&) { EXPECT_FLOAT_EQ(f.auxiliary, 4321.0f); }},
      {"primary limited to 100", [](auto& v) { v.primarySample = 2000; }, kMeasureNone,
       [](const Zentr_Frame& f, const ZentrDeviceRecord&) { EXPECT_FLOAT_EQ(f.primaryValue, 100.0f); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SensorLink link;
    link.Synchronise();
    c.set(link.sensor.Values());
    link.Send(60);  // the new values are on every stream now
    const auto frame = link.NextOfKind(c.kind);
    c.check(*frame, link.record);
  }
}

TEST(ZentrFrames, AnUnpairedSecondAxisWordGivesNoAxes) {
  SensorLink link;
  link.Synchronise();
  while (link.sensor.FieldOf(link.sensor.NextSequence() + 0u).first != 17) link.Send(1);
  link.sensor.JumpCounter(1);  // the first word is lost
  const auto frames = link.Send(1);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0]->fieldId, 18);
  EXPECT_EQ(frames[0]->kind, kMeasureNone);
}

// Temperatures out of 0 to 50 degrees fall back to the last valid one, or
// 30 before any; the unit applies after the fall-back.
TEST(ZentrFrames, TemperatureFallBacksAndUnits) {
  struct Case {
    const char* name;
    std::vector<double> celsius;  // sent in turn
    int32_t unit;
    float expected;
  };
  const std::vector<Case> cases = {
      {"51 first", {51}, kCelsius, 30.0f},
      {"36 then 60", {36, 60}, kCelsius, 36.0f},
      {"36 in Kelvin", {36}, kKelvin, 309.15f},
      {"36 in Fahrenheit", {36}, kFahrenheit, 96.8f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SensorLink link;
    link.protocol.SetTemperatureUnit(c.unit);
    link.sensor.Values().temperatureRaw = TemperatureRaw(c.celsius.front());
    link.Synchronise();
    float last = 0;
    for (const double celsius : c.celsius) {
      link.sensor.Values().temperatureRaw = TemperatureRaw(celsius);
      last = link.NextOfKind(kMeasureTemperature)->temperature;
    }
    EXPECT_NEAR(last, c.expected, 0.05f);
  }
}

TEST(ZentrFrames, ChunksLargerThanTheBufferArePartedWithNothingLost) {
  SensorLink link;
  link.Synchronise();
  std::vector<uint8_t> bytes;
  sim::ZentrSensorFrames::AppendStray(bytes, 3000);
  for (int i = 0; i < 700; ++i) link.sensor.AppendFrame(bytes);
  link.Feed(bytes);
  const auto frames = link.Drain();
  ASSERT_EQ(frames.size(), 700u);
  for (const auto& frame : frames) EXPECT_EQ(frame->primarySample, 900);
}

TEST(ZentrFrames, NothingIsParsedWhileStopped) {
  SensorLink link;
  link.protocol.Stop();
  link.Feed(link.sensor.Frames(200));
  EXPECT_FALSE(link.protocol.Synchronised());
}

TEST(ZentrFrames, KeyFile) {
  TempDir dir;
  const auto file = dir.path() / ZentrKeyTable::kFileName;
  const sim::ZentrSensorSettings sensor;
  struct Case {
    const char* name;
    std::optional<std::string> text;  // none: no file
    bool loads;
  };
  const std::vector<Case> cases = {
      {"present", zentrtest::KeyFileText(sensor), true},
      {"present with CRLF and blank lines", "\r\n" + zentrtest::KeyFileText(sensor) + "\r\n", true},
      {"missing", std::nullopt, false},
      {"eight lines", zentrtest::KeyFileText(sensor).substr(zentrtest::KeyFileText(sensor).find('\n') + 1), false},
      {"not hexadecimal", "zz 1\n" + zentrtest::KeyFileText(sensor).substr(zentrtest::KeyFileText(sensor).find('\n') + 1), false},
      {"ten lines", zentrtest::KeyFileText(sensor) + "7 7\n", false},
      {"a key over 32 bits", "1 123456789\n" + zentrtest::KeyFileText(sensor).substr(zentrtest::KeyFileText(sensor).find('\n') + 1), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(file);
    if (c.text) std::ofstream(file, std::ios::binary) << *c.text;
    ZentrKeyTable table;
    ASSERT_TRUE(table.Parse(zentrtest::KeyFileText(sensor)));
    EXPECT_EQ(table.Load(file), c.loads);
    EXPECT_EQ(table.KeyFor(sensor.keyIndex), c.loads ? sensor.key : 0u);
    EXPECT_EQ(table.KeyFor(0x7777), 0u);
  }
}

}  // namespace
