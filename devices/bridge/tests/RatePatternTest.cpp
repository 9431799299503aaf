// The pieces of the bridge that need no library: the sensor code tables and
// the Corvix3 and Zentr rate patterns.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <vector>

#include "devices/bridge/CCorvix3RatePattern.h"
#include "devices/bridge/CZentrRatePattern.h"
#include "devices/bridge/SensorCodes.h"

namespace {

using bridge::CCorvix3RatePattern;

// Codes and types are two separate numberings, so the test goes from code to type and back. The
// way back cannot work for every code: 21 and 254 both lead to type 0, which can return to one
// code at most.
TEST(SensorCodes, EveryCodeTravelsToItsTypeAndBack) {
  for (int32_t code = 0; code <= 24; ++code) {
    if (code == 21 || code == 24) continue;  // 21 is the unknown sensor, 24 has no way back
    EXPECT_EQ(bridge::MapSensorTypeToCode(bridge::MapSensorCodeToType(code)), code) << "code " << code;
  }
  // Each row uses its value for two unrelated lookups, once as a code and once as a type; the row
  // is not a round trip. Value 3 as a code is type 2, while 3 as a type has no code of its own and
  // gives 253.
  struct Case {
    int32_t value;
    int32_t type;  // code to type
    int32_t code;  // the value taken as a type, to code
  };
  // In these rows -1 is the type given for a value that is no code, and 253 the code given for a
  // type without one. 128, 129 and 133 are types alone: they lead to codes 0, 13 and 18 but are
  // not accepted as codes.
  const Case cases[] = {
      {21, 0, 20},     {254, 0, 253}, {255, 1, 253}, {128, -1, 0},   // the Corvix internal sensor reads as Pellun
      {3, 2, 253},     {129, -1, 13}, {133, -1, 18}, {25, -1, 253},  {-1, -1, 253},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bridge::MapSensorCodeToType(c.value), c.type) << "code " << c.value;
    EXPECT_EQ(bridge::MapSensorTypeToCode(c.value), c.code) << "type " << c.value;
  }
}

// Shows which type the channel ends up with. Types 2, 7 and 11 replace one another, and there the
// reported type wins: code 3 on a reported 7 gives 7. Otherwise the type follows the code, even on
// a refusal, so code 0 on a reported 6 gives 8. Type 128 is the exception and stays 128, accepted
// or refused.
TEST(SensorCodes, ConnectingChecksTheReportedSensor) {
  using Check = bridge::SensorCheck;
  // Here reported and type are sensor types, whereas code is a sensor code in the other numbering.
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
    // With nothing connected the resulting type is not compared, so the type in that row has no
    // effect.
    if (c.result != Check::kUnconnected) {
      EXPECT_EQ(check.sensorType, c.type);
    }
    // The flag depends on the reported type alone and is set even when the code is refused.
    EXPECT_EQ(check.internal, c.reported == 128);
  }
}

// The noWeight choices differ from fahrenheit in the third member only, so that member alone takes
// the unit from code 16. A code without a unit yields nullopt, not a number.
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
  // Lookup by sensor type takes no choices. Type 133, whose code is 18, gets 20, the unit code 18
  // has under the fahrenheit choices.
  EXPECT_EQ(bridge::UnitTypeForSensorType(128), 13);
  EXPECT_EQ(bridge::UnitTypeForSensorType(133), 20);
  EXPECT_EQ(bridge::UnitTypeForSensorType(4), 2);
}

// Raw samples 1, 2, 3, ... as the control would deliver them.
class RawStream {
 public:
  // The reader refers to this object, which must outlive it. Readers from the same stream continue
  // one count, so consecutive reads show whether a sample was lost or taken twice. It never
  // returns fewer samples than asked.
  CCorvix3RatePattern::RawReader Reader() {
    return [this](float* buffer, int32_t count) {
      for (int32_t i = 0; i < count; ++i) buffer[i] = static_cast<float>(++last_);
      taken += count;
      return count;
    };
  }
  // Raw samples handed out over all reads, to check that the pattern takes no more than it needs.
  int32_t taken = 0;

 private:
  int last_ = 0;
};

// Raw samples are copied 2, 1, 2, 1, 2 times in turn, so five become eight. A read may end between
// two copies; the second is then held and comes first in the next read.
TEST(Corvix3RatePattern, FiveRawSamplesBecomeEight) {
  CCorvix3RatePattern pattern;
  EXPECT_EQ(pattern.Available(1, 8), 13) << "2+1+2+1+2 then 2+1+2";
  RawStream raw;
  std::vector<float> out(12);
  // Seven raw samples give 8 + 2 + 1 = 11, so the twelfth value is the first copy of raw sample 8.
  EXPECT_EQ(pattern.Read(1, out.data(), 12, raw.Reader()), 12);
  EXPECT_EQ(raw.taken, 8);
  EXPECT_EQ(out, (std::vector<float>{1, 1, 2, 3, 3, 4, 5, 5, 6, 6, 7, 8}));
  EXPECT_EQ(pattern.Available(1, 0), 1) << "the second copy of 8 is held";
  std::vector<float> next(3);
  // The held 8 comes first, then 9 at a single phase, then the first copy of 10, whose second copy
  // is held in turn.
  EXPECT_EQ(pattern.Read(1, next.data(), 3, raw.Reader()), 3);
  EXPECT_EQ(next, (std::vector<float>{8, 9, 10}));
}

TEST(Corvix3RatePattern, ChannelOneHasAStreamOfItsOwnAndResetForgetsBoth) {
  CCorvix3RatePattern pattern;
  RawStream first;
  RawStream second;
  std::vector<float> out(3);
  // Two values are both copies of the first raw sample, so channel 1 moves to phase 1 with nothing
  // held.
  pattern.Read(1, out.data(), 2, first.Reader());
  EXPECT_EQ(pattern.Available(1, 1), 1) << "after phase 1 comes a single copy";
  EXPECT_EQ(pattern.Available(7, 1), 2) << "channel 7 starts at phase 0";
  // One value of a doubled sample leaves its second copy held for the channels other than 1.
  pattern.Read(7, out.data(), 1, second.Reader());
  EXPECT_EQ(pattern.Available(3, 0), 1) << "channels other than 1 share the held copy";
  pattern.Reset();
  EXPECT_EQ(pattern.Available(3, 0), 0);
  EXPECT_EQ(pattern.Available(1, 1), 2);
}

// A negative count from the reader counts as nothing delivered, and the pattern can still be read
// afterwards.
TEST(Corvix3RatePattern, ARefusedReadDeliversNothing) {
  CCorvix3RatePattern pattern;
  std::vector<float> out(160);
  EXPECT_EQ(pattern.Read(1, out.data(), 16, [](float*, int32_t) { return -1; }), 0);
  RawStream raw;
  // 160 values are 20 cycles of eight and need 20 * 5 = 100 raw samples, which ties the largest
  // read to kMaxRaw.
  EXPECT_EQ(pattern.Read(1, out.data(), 160, raw.Reader()), 160);
  EXPECT_EQ(raw.taken, CCorvix3RatePattern::kMaxRaw);
}

// Live channels of a Zentr sensor: each handle's samples count up from its
// handle times 1000, and every read is recorded.
struct ZentrChannels {
  // Samples left per handle. A handle that was never set counts as 0, because the map creates the
  // entry on first use.
  std::map<int32_t, int32_t> waiting;
  std::map<int32_t, int32_t> next;
  // Counts actually delivered, not those asked for, one entry per call of the reader.
  std::vector<int32_t> reads;

  bridge::CZentrRatePattern::RawCount Count() {
    return [this](int32_t h) { return waiting[h]; };
  }
  bridge::CZentrRatePattern::RawReader Reader() {
    return [this](int32_t h, float* buffer, int32_t count) {
      // Delivers no more than is waiting, so a short handle shows as a short count.
      const int32_t n = std::min(count, waiting[h]);
      for (int32_t i = 0; i < n; ++i) buffer[i] = static_cast<float>(h * 1000 + next[h]++);
      waiting[h] -= n;
      reads.push_back(n);
      return n;
    };
  }
};

// Available answers in converted samples, in whole blocks of 16 for the pulse and the axes and in
// pairs for the slow channels. A pulse block takes 19 raw samples, or 18 at phases 3, 7, 11 and
// 15, so a cycle takes 12 * 19 + 4 * 18 = 300. A slow cycle takes 15, since phase 15 repeats the
// last sample: 15 * 2 + 2 = 32.
TEST(ZentrRatePattern, BlocksOfSixteenFromTheDeviceRates) {
  struct Case {
    const char* what;
    int32_t channelNumber;
    int32_t raw;       // samples waiting on each handle
    int32_t priorPulseBlocks;  // blocks a read of channel 1 moved the phase by
    int32_t available;
  };
  const Case cases[] = {
      {"pulse: 300 raw give 16 blocks", 1, 300, 0, 256},
      {"pulse: 18 raw are short at phase 0", 1, 18, 0, 0},
      {"pulse: 18 raw are a block at phase 3", 1, 18, 3, 16},
      {"slow: 15 raw give the whole cycle", 12, 15, 0, 32},
      {"slow: nothing waiting at phase 15 still gives the repeat", 13, 0, 15, 2},
      {"axes: 75 raw on each give 16 blocks", 24, 75, 0, 256},
      {"axes: 4 raw are a block at phase 0", 4, 4, 0, 16},
      {"an unknown kind", 5, 100, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bridge::CZentrRatePattern pattern;
    ZentrChannels channels;
    if (c.priorPulseBlocks) {
      // Enough for the longest lead in the table, 15 blocks of at most 19, or 285. Handle 1 is not
      // among the handles counted below, so its leftovers do not matter.
      channels.waiting[1] = 400;
      // Each block read moves the phase by one, and the phase also governs the slow channels: 15
      // blocks put channel 13 at phase 15. The temporary buffer lives until the call returns.
      pattern.Read(1, 1, std::vector<float>(16 * c.priorPulseBlocks).data(), 16 * c.priorPulseBlocks, channels.Reader());
    }
    // An axes channel reads three consecutive handles beginning at the one passed, so all three
    // are filled.
    for (int32_t h = 10; h < 13; ++h) channels.waiting[h] = c.raw;
    EXPECT_EQ(pattern.Available(c.channelNumber, 10, channels.Count()), c.available);
  }
}

TEST(ZentrRatePattern, ReadsDropStretchAndRepeat) {
  bridge::CZentrRatePattern pattern;
  ZentrChannels channels;
  // The pulse: 19 raw lose positions 0, 6 and 12; a cycle takes 300.
  channels.waiting[1] = 300;
  std::vector<float> out(256);
  // The first block reads 1000 to 1018 and drops 1000, 1006 and 1012, which leaves 16 values;
  // hence 1005 is followed by 1007.
  ASSERT_EQ(pattern.Read(1, 1, out.data(), 256, channels.Reader()), 256);
  EXPECT_EQ(out[0], 1001.0f);
  EXPECT_EQ(out[4], 1005.0f);
  EXPECT_EQ(out[5], 1007.0f);
  EXPECT_EQ(channels.waiting[1], 0) << "16 blocks take 300 raw samples";

  // The axes: phase 0 takes four, stretched to five around the midpoint of
  // the third and fourth, scaled; position 15 is 0.
  bridge::CZentrRatePattern axes;
  // Two blocks take 4 + 5 = 9 of the ten samples on each axis.
  for (int32_t h = 20; h < 23; ++h) channels.waiting[h] = 10;
  float block[32];
  // A block holds five triples, one value per axis, and a closing 0. Index 9 is the first axis of
  // the fourth triple, and index 16 opens the second block.
  ASSERT_EQ(axes.Read(4, 20, block, 32, channels.Reader()), 32);
  const float k = bridge::CZentrRatePattern::kAxisScale;
  EXPECT_FLOAT_EQ(block[0], 20000 * k);
  EXPECT_FLOAT_EQ(block[1], 21000 * k);
  EXPECT_FLOAT_EQ(block[9], 20002.5f * k) << "the inserted midpoint";
  EXPECT_FLOAT_EQ(block[12], 20003 * k);
  EXPECT_EQ(block[15], 0.0f);
  EXPECT_FLOAT_EQ(block[16], 20004 * k) << "phase 1 takes five";
  channels.waiting[21] = 2;
  EXPECT_EQ(axes.Read(4, 20, block, 16, channels.Reader()), 0) << "one axis short delivers nothing";

  // A slow channel: each sample twice, and phase 15 repeats the last.
  bridge::CZentrRatePattern slow;
  channels.waiting[30] = 100;
  std::vector<float> values(32);
  ASSERT_EQ(slow.Read(12, 30, values.data(), 32, channels.Reader()), 32);
  EXPECT_EQ(values[0], values[1]);
  EXPECT_EQ(values[28], 30014.0f);
  EXPECT_EQ(values[30], 30014.0f) << "phase 15 repeats";
  // 32 values used 15 raw samples, as the pair at phase 15 takes none.
  EXPECT_EQ(channels.waiting[30], 85);
}

// One pulse read longer than a cycle: only the blocks at phases 3, 7, 11
// and 15 of its first cycle take 18 raw samples; every later block takes 19.
TEST(ZentrRatePattern, ALongPulseReadTakesShortBlocksInItsFirstCycleOnly) {
  bridge::CZentrRatePattern pattern;
  ZentrChannels channels;
  channels.waiting[1] = 700;
  std::vector<float> out(512);
  ASSERT_EQ(pattern.Read(1, 1, out.data(), 512, channels.Reader()), 512);
  // The pattern calls the reader once per block, so each entry is the raw size of one block.
  ASSERT_EQ(channels.reads.size(), 32u);
  for (size_t block = 0; block < channels.reads.size(); ++block)
    EXPECT_EQ(channels.reads[block], block < 16 && block % 4 == 3 ? 18 : 19) << "block " << block;
  // The first cycle takes 300 and the second 16 * 19 = 304, which leaves 96 of the 700.
  EXPECT_EQ(channels.waiting[1], 700 - 4 * 18 - 28 * 19);
}

}  // namespace
