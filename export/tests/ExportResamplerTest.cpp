// The rows a block gives at the output rate: which sample of each channel
// lands on which row, how missing samples are bridged, and the interval's
// root mean square.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "acquisition/AcquisitionConstants.h"
#include "acquisition/CChannel.h"
#include "export/ExportResampler.h"

namespace {

constexpr float kMissing = acq::kNoData;

std::unique_ptr<CChannel> Channel(uint32_t number, uint32_t rate, std::vector<float> block) {
  auto channel = std::make_unique<CChannel>(number, number > 100 ? kVirtualChannel : kPhysicalChannel, u"c");
  channel->rate = rate;
  channel->samplesPerBlock = int32_t(block.size());
  channel->data = std::move(block);
  return channel;
}

std::vector<float> Ramp(int count, float first) {
  std::vector<float> values(size_t(count), 0.0f);
  for (int i = 0; i < count; ++i) values[size_t(i)] = first + float(i);
  return values;
}

struct Row {
  float time;
  ExportResampler::Cells cells;
};

std::vector<Row> Rows(ExportResampler& resampler, float blockStart) {
  std::vector<Row> rows;
  resampler.Block(blockStart, [&](float time, const ExportResampler::Cells& cells) { rows.push_back({time, cells}); });
  return rows;
}

// 2048/s thinned to 256/s beside a 256/s and a 32/s channel, one block of
// a sixteenth of a second: 16 rows; the fast channel gives the last of
// each eight samples, the 256/s one every sample, the 32/s one each of
// its two samples on eight rows in a row.
TEST(ExportResampler, EachChannelGivesTheSampleThatEndsTheRowsInterval) {
  auto fast = Channel(1, 2048, Ramp(128, 0));
  auto same = Channel(101, 256, Ramp(16, 1000));
  auto slow = Channel(2, 32, Ramp(2, 5000));
  ExportResampler resampler(256, 2048, 16, false);
  EXPECT_EQ(resampler.Add(fast.get()).kind, 2);
  EXPECT_EQ(resampler.Add(same.get()).kind, 0);
  EXPECT_EQ(resampler.Add(slow.get()).kind, 1);
  const std::vector<Row> rows = Rows(resampler, 2.0f);
  ASSERT_EQ(rows.size(), 16u);
  for (int m = 0; m < 16; ++m) {
    SCOPED_TRACE(m);
    EXPECT_FLOAT_EQ(rows[m].time, 2.0f + float(m + 1) / 256.0f);
    EXPECT_EQ(rows[m].cells[0], std::optional<float>(float(8 * m + 7)));
    EXPECT_EQ(rows[m].cells[1], std::optional<float>(1000.0f + float(m)));
    EXPECT_EQ(rows[m].cells[2], std::optional<float>(5000.0f + float(m / 8)));
  }
}

TEST(ExportResampler, RootMeanSquareOfTheIntervalAndAMissingSampleSpoilsIt) {
  std::vector<float> block = Ramp(128, 1);
  block[20] = kMissing;  // in the third interval
  auto fast = Channel(1, 2048, block);
  ExportResampler resampler(256, 2048, 16, false);
  resampler.Add(fast.get()).rms = true;
  const std::vector<Row> rows = Rows(resampler, 0.0f);
  ASSERT_EQ(rows.size(), 16u);
  float sum = 0.0f;
  for (int k = 1; k <= 8; ++k) sum += float(k * k);
  EXPECT_FLOAT_EQ(*rows[0].cells[0], float(std::sqrt(double(sum) / 8)));
  EXPECT_FALSE(rows[2].cells[0].has_value());
  EXPECT_TRUE(rows[3].cells[0].has_value());
}

// How a faster channel bridges missing samples, with and without "Padding
// Data": within its interval always, across intervals only with padding,
// and 0 when it never had a value.
TEST(ExportResampler, MissingSamplesAreBridgedAsThePaddingChoiceSays) {
  const float M = kMissing;
  struct Case {
    const char* name;
    bool padding;
    std::vector<float> block;  // 32 samples at 128/s: four rows at 16/s
    std::vector<std::optional<float>> cells;
  };
  auto block = [](std::initializer_list<std::pair<int, float>> set) {
    std::vector<float> values(32, kMissing);
    for (auto [at, value] : set) values[size_t(at)] = value;
    return values;
  };
  const Case cases[] = {
      {"last missing, earlier valid", false, block({{5, 7.5f}, {15, 9.0f}}), {7.5f, 9.0f, std::nullopt, std::nullopt}},
      {"padding repeats across rows", true, block({{5, 7.5f}, {15, 9.0f}}), {7.5f, 9.0f, 9.0f, 9.0f}},
      {"never a value, padded", true, std::vector<float>(32, M), {0.0f, 0.0f, 0.0f, 0.0f}},
      {"never a value", false, std::vector<float>(32, M), {std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto fast = Channel(1, 128, c.block);
    ExportResampler resampler(16, 128, 4, c.padding);
    resampler.Add(fast.get());
    const std::vector<Row> rows = Rows(resampler, 0.0f);
    ASSERT_EQ(rows.size(), c.cells.size());
    for (size_t m = 0; m < rows.size(); ++m) EXPECT_EQ(rows[m].cells[0], c.cells[m]) << m;
  }
}

TEST(ExportResampler, AnInactiveVirtualChannelIsMissingOnEveryRow) {
  auto channel = Channel(120, 16, Ramp(1, 3));
  channel->active = 0;
  ExportResampler resampler(16, 16, 16, false);
  resampler.Add(channel.get());
  const std::vector<Row> rows = Rows(resampler, 0.0f);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_FALSE(rows[0].cells[0].has_value());
}

// A channel slower than the block rate (8/s at 16 blocks/s), chosen alone:
// its ticks run across blocks, so every second block ends a tick and gives
// the row of the sample it holds, at the time that sample ends; a block
// without a sample of the channel gives a missing cell, never a read past it.
TEST(ExportResampler, AChannelSlowerThanTheBlockRateGivesItsRowsAtTheirTimes) {
  auto slow = Channel(3, 8, {});
  ExportResampler resampler(8, 8, 16, false);
  resampler.Add(slow.get());
  std::vector<Row> rows;
  for (int block = 0; block < 8; ++block) {
    slow->data = {float(100 + block)};
    slow->samplesPerBlock = block == 5 ? 0 : 1;
    for (Row& row : Rows(resampler, float(block) / 16.0f)) rows.push_back(row);
  }
  ASSERT_EQ(rows.size(), 4u);
  const std::optional<float> cells[] = {101.0f, 103.0f, std::nullopt, 107.0f};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    EXPECT_FLOAT_EQ(rows[size_t(k)].time, float(k + 1) / 8.0f);
    EXPECT_EQ(rows[size_t(k)].cells[0], cells[k]);
  }
}

}  // namespace
