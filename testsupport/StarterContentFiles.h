// The starter content the build writes into the program folder's "Content"
// folder, as the tests of its channel sets and screens read it: a set's
// channels, and the scale each line graph of a screen shows its channel in.
#pragma once

#include <gtest/gtest.h>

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
};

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
  for (; !virtuals.IsEOF(); virtuals.MoveNext()) channels.push_back({virtuals.VChannelNumber, -1, 0});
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

}  // namespace starter
