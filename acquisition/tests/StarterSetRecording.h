// A starter channel set recorded live from the devices the bridge has
// opened, and its signals checked against the set's starter screens: the
// acquisition tests and the session start's road share it.
#pragma once

#include "ChannelSetFiles.h"
#include "LiveEncoders.h"
#include "MessageWindow.h"
#include "StarterContentFiles.h"
#include "TempDir.h"
#include "TestSet.h"
#include "acquisition/AcquisitionThread.h"
#include "acquisition/CDBChannelSet.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/FileInfoReaders.h"
#include "datafiles/SessionSettingsTemp.h"
#include "db/ProgramObjects.h"
#include "win32/Utf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string_view>
#include <string>
#include <vector>

namespace acqtest {

inline Collector*& StarterCollector() {
  static Collector* collector = nullptr;
  return collector;
}
inline void DeliverStarter() {
  if (StarterCollector()) StarterCollector()->Take();
}
inline void StopStarterDelivery() { StarterCollector() = nullptr; }

inline constexpr short kStarterEmg = 0;
inline constexpr short kStarterEeg = 3;
inline constexpr short kStarterSkinConductance = 6;
inline constexpr short kStarterTemperature = 7;
inline constexpr short kStarterTrainerEmg = 13;
inline constexpr double kStarterSeconds = 6.0;  // the heart rate comes with the third beat

// The encoder protocol the starter set `name` is stored with.
inline int StoredProtocolOf(const std::string& name) {
  TChannelSetFileInfo info;
  const std::filesystem::path set = starter::kContent / "Channels" / (name + ".chs");
  EXPECT_TRUE(ReadChannelSetFileInfo(info, starter::Windows(set), false)) << set;
  return info.ProtocolID;
}

// Records the starter set `name` live for `seconds` from the devices the
// bridge has opened into `collector`, which holds the samples of each of
// `channels`, the set's channels.
inline void RecordStarterChannels(const std::string& name, const TempDir& dir, const MessageWindow& window,
                                  double seconds, Collector& collector, std::vector<starter::StoredChannel>& channels) {
  const std::filesystem::path set = dir.path() / "Channels" / (name + ".chs");
  std::filesystem::copy_file(starter::kContent / "Channels" / (name + ".chs"), set);
  Program().m_strCurrentChannelSetFile = CString(win32::FromUtf8(name + ".chs").c_str());
  ASSERT_TRUE(CreateSessionSettingsTemp(nullptr, CString()));

  CDBChannelSet live;
  live.SetProcessingMode(acq::kModeLive);
  ASSERT_TRUE(live.ConnectChannelSet(starter::Windows(set), true, nullptr, nullptr));
  channels = starter::ChannelsOf(set);
  for (const starter::StoredChannel& channel : channels) collector.Add(live, channel.number, 0);
  int error = 15000;
  CString message;
  ASSERT_EQ(live.CreateSessionDataFile(error, message, dir.File("Session.dat").c_str()), 0);
  StarterCollector() = &collector;
  acq::RunRecord run{&live, &DeliverStarter, 0, 0, window.hwnd()};
  ASSERT_TRUE(acq::StartAcquisition(&run, 0, 0));
  const bool recorded = PumpUntil([&] { return live.GetSessionTime() >= seconds; }, 60000);
  acq::StopAcquisitionThread(true);
  ASSERT_TRUE(live.Stop(false));
  ASSERT_TRUE(live.CloseDataFile(true, true));
  ASSERT_TRUE(recorded);
}

// The valid samples of a channel after the first `settleSeconds` of
// `seconds` recorded.
inline std::vector<float> ValidSamples(const std::vector<float>& samples, double settleSeconds, double seconds) {
  std::vector<float> values;
  for (size_t k = size_t(double(samples.size()) * settleSeconds / seconds); k < samples.size(); ++k)
    if (acq::IsValid(samples[k])) values.push_back(samples[k]);
  return values;
}

inline bool AnyNonZero(const std::vector<float>& values) {
  return std::any_of(values.begin(), values.end(), [](float v) { return v != 0.0f; });
}

// Whether a value shown with the decimals, as a read-out or a statistic
// prints it, has a digit other than 0.
inline bool ShowsAFigure(float value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
  return std::string_view(text).find_first_of("123456789") != std::string_view::npos;
}

// What a read-out and the statistics show of a channel: the read-out, its
// values at its decimals, some figure; a statistic, the session's last
// value at two decimals; and what comes from an EEG or an EMG is in µV,
// some of it at least 1, where a value in the encoder's volts never is.
inline void ExpectFigures(const starter::StoredChannel& channel, const std::vector<float>& values,
                          const std::map<short, int>& precisions, short source) {
  const auto precision = precisions.find(channel.number);
  if (precision != precisions.end())
    EXPECT_TRUE(std::any_of(values.begin(), values.end(), [&](float v) { return ShowsAFigure(v, precision->second); }))
        << "the read-out shows no figure but 0";
  if (channel.statistic) EXPECT_TRUE(ShowsAFigure(values.back(), 2)) << "the statistic shows 0.00";
  const bool skin = source == kStarterEeg || source == kStarterEmg || source == kStarterTrainerEmg;
  if (skin && (precision != precisions.end() || channel.statistic))
    EXPECT_TRUE(std::any_of(values.begin(), values.end(), [](float v) { return std::abs(v) >= 1.0f; }))
        << "not in µV";
}

// Records the starter set `name` live for kStarterSeconds from the devices
// the bridge has opened, and checks every channel against its starter screens:
// each input inside the scale of its line graph on "Senales.scr" and
// covering a fair part of it, each bar of "BarrasLineas.scr" crossing its
// threshold, each read-out of "Valores.scr" and each statistic showing a
// figure, in µV (µV² for a power) for what comes from an EEG or an EMG. The
// first `settleSeconds` are left out.
inline void RecordStarterSet(const std::string& name, const TempDir& dir, const MessageWindow& window,
                             double settleSeconds = 0) {
  Collector collector;
  std::vector<starter::StoredChannel> channels;
  ASSERT_NO_FATAL_FAILURE(RecordStarterChannels(name, dir, window, kStarterSeconds, collector, channels));

  const std::filesystem::path screens = starter::kContent / "Screens" / name;
  const auto scales = starter::LineScalesOf(screens / "Senales.scr");
  const auto thresholds = starter::BarThresholdsOf(screens / "BarrasLineas.scr");
  const auto precisions = starter::NumericPrecisionsOf(screens / "Valores.scr");
  for (size_t i = 0; i < channels.size(); ++i) {
    const starter::StoredChannel& channel = channels[i];
    SCOPED_TRACE("channel " + std::to_string(channel.number));
    const std::vector<float> values = ValidSamples(collector.Samples(i), settleSeconds, kStarterSeconds);
    ASSERT_TRUE(AnyNonZero(values)) << "no data";
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    // The skin's temperature drifts over minutes and its conductance
    // responds every 20 s or so: in seconds either may stand still.
    const short source = starter::SourceSensorOf(channels, channel);
    const bool slow = source == kStarterTemperature || source == kStarterSkinConductance;
    ExpectFigures(channel, values, precisions, source);
    if (const auto threshold = thresholds.find(channel.number); threshold != thresholds.end() && !slow) {
      EXPECT_LT(*low, threshold->second) << "the bar never falls below its threshold";
      EXPECT_GT(*high, threshold->second) << "the bar never crosses its threshold";
    }
    const auto scale = scales.find(channel.number);
    if (scale == scales.end()) continue;  // a virtual channel, or an input the screen leaves out
    const auto [bottom, top] = scale->second;
    EXPECT_GE(*low, bottom);
    EXPECT_LE(*high, top);
    if (!slow) EXPECT_GT(*high - *low, 0.2 * (top - bottom)) << "a thin trace";
  }
}

}  // namespace acqtest
