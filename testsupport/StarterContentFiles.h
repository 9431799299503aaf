// The starter content the build writes into the program folder's "Content"
// folder, as the tests of its channel sets and screens read it: a set's
// channels, and the scale each line graph of a screen shows its channel in.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <utility>
#include <vector>

#include "db/CADODatabase.h"
#include "db/ChannelSetRecords.h"
#include "db/ScreenRecords.h"
#include "win32/Path.h"

namespace starter {

inline const std::filesystem::path kContent = std::filesystem::path(AURELON_PROGRAM_DIR) / "Content";

inline CString Windows(const std::filesystem::path& path) {
  return CString(std::u16string_view(win32::WindowsPath(path.string())));
}

struct StoredChannel {
  short number;
  short sensor;  // -1 for a virtual channel
  short rate;    // 0 for a virtual channel: the rate it computes at
  short input = 0;  // the channel a virtual channel computes from
  bool statistic = false;  // a virtual channel the set marks as a statistic
};

// The sensor whose signal a channel carries or computes from.
inline short SourceSensorOf(const std::vector<StoredChannel>& channels, const StoredChannel& channel) {
  const StoredChannel* at = &channel;
  // A chain of virtual channels never runs longer than the set.
  for (size_t step = 0; at->sensor < 0 && step < channels.size(); ++step) {
    const auto next = std::find_if(channels.begin(), channels.end(),
                                   [&](const StoredChannel& c) { return c.number == at->input; });
    if (next == channels.end()) return -1;
    at = &*next;
  }
  return at->sensor;
}

// The physical channels, then the virtual ones, of a channel-set file.
inline std::vector<StoredChannel> ChannelsOf(const std::filesystem::path& set) {
  std::vector<StoredChannel> channels;
  CADODatabase database;
  EXPECT_TRUE(database.Open(Windows(set))) << set;
  CRecPhysChan physical(&database);
  EXPECT_TRUE(physical.Open(CADORecordset::openTable, _T("[PhysicalChannels]"), true));
  for (; !physical.IsEOF(); physical.MoveNext())
    channels.push_back({physical.PChannelNumber, physical.SensorType, physical.SamplingRate});
  physical.Close();
  CRecVirtChan virtuals(&database);
  EXPECT_TRUE(virtuals.Open(CADORecordset::openTable, _T("[VirtualChannels]"), true));
  for (; !virtuals.IsEOF(); virtuals.MoveNext())
    channels.push_back({virtuals.VChannelNumber, -1, 0, virtuals.Input1, virtuals.StatisticalChannel != 0});
  virtuals.Close();
  return channels;
}

// The channel each line graph of a screen file shows, with its range.
inline std::map<short, std::pair<double, double>> LineScalesOf(const std::filesystem::path& screen) {
  std::map<short, std::pair<double, double>> scales;
  CADODatabase database;
  EXPECT_TRUE(database.Open(Windows(screen))) << screen;
  CRecLinegraph lines(&database);
  EXPECT_TRUE(lines.Open(CADORecordset::openTable, _T("[Linegraph]"), true));
  for (; !lines.IsEOF(); lines.MoveNext()) scales[lines.ChannelNumber] = {lines.YMin, lines.YMax};
  lines.Close();
  return scales;
}

// The channel each bar of a screen file shows, with its threshold.
inline std::map<short, double> BarThresholdsOf(const std::filesystem::path& screen) {
  std::map<short, double> thresholds;
  CADODatabase database;
  EXPECT_TRUE(database.Open(Windows(screen))) << screen;
  CRecBargraph bars(&database);
  EXPECT_TRUE(bars.Open(CADORecordset::openTable, _T("[Bargraph]"), true));
  for (; !bars.IsEOF(); bars.MoveNext())
    if (bars.Threshold) thresholds[bars.ChannelNumber] = bars.ThresholdValue;
  bars.Close();
  return thresholds;
}

// The channel each numeric read-out of a screen file shows, with the
// decimals it shows it with.
inline std::map<short, int> NumericPrecisionsOf(const std::filesystem::path& screen) {
  std::map<short, int> precisions;
  CADODatabase database;
  EXPECT_TRUE(database.Open(Windows(screen))) << screen;
  CRecNumericInfo numbers(&database);
  EXPECT_TRUE(numbers.OpenTable(CADORecordset::openTable, true));
  for (; !numbers.IsEOF(); numbers.MoveNext()) precisions[numbers.ChannelNumber] = numbers.Precision;
  numbers.Close();
  return precisions;
}

}  // namespace starter
