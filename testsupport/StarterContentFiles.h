// The starter content the build writes into the program folder's "Content"
// folder, as the tests of its channel sets and screens read it: a set's
// channels, and the scale each line graph of a screen shows its channel in.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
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
  int algorithm = 0;  // a virtual channel's
  std::u16string description;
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
    channels.push_back({physical.PChannelNumber, physical.SensorType, physical.SamplingRate, 0, false, 0,
                        physical.Description.GetString()});
  physical.Close();
  CRecVirtChan virtuals(&database);
  EXPECT_TRUE(virtuals.Open(CADORecordset::openTable, _T("[VirtualChannels]"), true));
  for (; !virtuals.IsEOF(); virtuals.MoveNext())
    channels.push_back({virtuals.VChannelNumber, -1, 0, virtuals.Input1, virtuals.StatisticalChannel != 0,
                        virtuals.AlgorithmID, virtuals.Description.GetString()});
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

// An instrument of a screen file: the channel it shows and, for those that
// draw a scale, the range of it.
struct ShownChannel {
  short channel;
  std::optional<std::pair<double, double>> range;
};

template <class Record>
short ChannelShownBy(const Record& row) {
  if constexpr (requires { row.Channel1Number; })
    return row.Channel1Number;
  else
    return row.ChannelNumber;
}

template <class Record>
void AddShown(CADODatabase& database, std::vector<ShownChannel>& shown, bool ranged) {
  Record rows(&database);
  EXPECT_TRUE(rows.OpenTable(CADORecordset::openTable, true));
  for (; !rows.IsEOF(); rows.MoveNext()) {
    ShownChannel instrument{ChannelShownBy(rows), std::nullopt};
    if constexpr (requires { rows.YMin; })
      if (ranged) instrument.range = std::pair<double, double>{rows.YMin, rows.YMax};
    shown.push_back(instrument);
  }
  rows.Close();
}

// Every instrument of a screen file that shows a channel: its bars, line
// graphs and growing shapes with their ranges, its figures and spectra.
inline std::vector<ShownChannel> InstrumentsOf(const std::filesystem::path& screen) {
  std::vector<ShownChannel> shown;
  CADODatabase database;
  EXPECT_TRUE(database.Open(Windows(screen))) << screen;
  AddShown<CRecBargraph>(database, shown, true);
  AddShown<CRecLinegraph>(database, shown, true);
  AddShown<CRecGrowingShape>(database, shown, true);
  AddShown<CRecNumericInfo>(database, shown, false);
  AddShown<CRecSpectrum>(database, shown, false);
  return shown;
}

// The texts of a screen file's labels.
inline std::vector<std::u16string> LabelsOf(const std::filesystem::path& screen) {
  std::vector<std::u16string> labels;
  CADODatabase database;
  EXPECT_TRUE(database.Open(Windows(screen))) << screen;
  CRecLabelInfo rows(&database);
  EXPECT_TRUE(rows.OpenTable(CADORecordset::openTable, true));
  for (; !rows.IsEOF(); rows.MoveNext()) labels.emplace_back(rows.Text.GetString());
  rows.Close();
  return labels;
}

// The computation library's running statistics a starter set computes over
// its figures.
inline constexpr int kRunningMinimum = 23, kRunningMaximum = 24, kRunningMean = 25, kRunningDeviation = 26;

// What a running statistic is over the values a figure took, worked out
// here from the values themselves: their mean, smallest, largest, or
// standard deviation (of a sample); nothing for another algorithm or too
// few values.
inline std::optional<double> StatisticOver(int algorithm, const std::vector<float>& values) {
  if (values.empty()) return std::nullopt;
  double sum = 0;
  for (float v : values) sum += v;
  const double mean = sum / double(values.size());
  switch (algorithm) {
    case kRunningMinimum: return *std::min_element(values.begin(), values.end());
    case kRunningMaximum: return *std::max_element(values.begin(), values.end());
    case kRunningMean: return mean;
    case kRunningDeviation: {
      if (values.size() < 2) return std::nullopt;
      double squares = 0;
      for (float v : values) squares += (v - mean) * (v - mean);
      return std::sqrt(squares / double(values.size() - 1));
    }
    default: return std::nullopt;
  }
}

}  // namespace starter
