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
#include "devices/simulators/PhysiologySignals.h"
#include "win32/Utf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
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
inline constexpr short kStarterEcg = 4;
inline constexpr short kStarterPulse = 5;
inline constexpr short kStarterSkinConductance = 6;
inline constexpr short kStarterTemperature = 7;
inline constexpr short kStarterBreathing = 8;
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
// `channels`, the set's channels. `starting` runs right before the
// recording starts.
inline void RecordStarterChannels(const std::string& name, const TempDir& dir, const MessageWindow& window,
                                  double seconds, Collector& collector, std::vector<starter::StoredChannel>& channels,
                                  const std::function<void()>& starting = {}) {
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
  if (starting) starting();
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

// The simulator's slow signals (the skin's temperature and conductance,
// the slow waves) at 64 times their pace, the others as they come: the
// seconds a test records then span the slow ones' whole cycles, and the
// ranges they take are those of a session of minutes. (The breathing keeps
// its pace: the channel smooths it as a breath, and hurried it would show
// less than it spans.)
inline constexpr uint32_t kHurry = 64;
inline bool IsSlowInput(int channel) { return channel == 3 || channel == 4 || channel >= 8; }
inline int16_t HurriedPhysiologySample(int channel, uint32_t sequence) {
  return sim::PhysiologySample(channel, IsSlowInput(channel) ? sequence * kHurry : sequence);
}
// The Zentr's skin conductance and temperature registers, likewise.
inline int32_t HurriedZentrSample(int channel, uint32_t sequence) {
  return sim::PhysiologyZentrSample(channel, channel == 1 || channel == 2 ? sequence * kHurry : sequence);
}

// The unit a channel of a starter set delivers in, as the devices and the
// computation library give it: the older serial-line encoders' inputs in
// their volts, the others' in the unit the bridge asks the live control
// for by sensor code (the Zentr's motion in g); a virtual channel's from
// its algorithm and what it computes from (the sets scale the older
// encoders' EEG and EMG to µV).
inline std::u16string UnitOfStarterChannel(const std::vector<starter::StoredChannel>& channels,
                                           const starter::StoredChannel& channel, int protocol) {
  if (channel.sensor >= 0) {
    if (protocol == 2 || protocol == 3) return u"V";
    // The bridge's unit by sensor code, in Celsius.
    switch (channel.sensor) {
      case 0:
      case 3:
      case 13: return u"µV";
      case 4: return u"mV";
      case 5:
      case 8: return u"%";
      case 6: return u"µS";
      case 7: return u"°C";
      case 9: return u"°";
      case 21: return u"g";
      default: return u"?";
    }
  }
  const auto input = std::find_if(channels.begin(), channels.end(),
                                  [&](const starter::StoredChannel& c) { return c.number == channel.input; });
  if (input == channels.end()) return u"?";
  const std::u16string of = UnitOfStarterChannel(channels, *input, protocol);
  const short source = starter::SourceSensorOf(channels, channel);
  switch (channel.algorithm) {
    case 1: return source == kStarterEeg || source == kStarterEmg || source == kStarterTrainerEmg ? u"µV" : of;
    case 28: return of + u"²";  // a power spectrum; its band's power is in its unit
    case 35: return u"ms";
    case 39: return u"lpm";
    default: return of;  // an amplitude, a running statistic
  }
}

// Every instrument of every starter screen of the set names its channel
// with the channel's unit in a label of its screen, and the values
// recorded lie within the range it shows them in.
inline void ExpectEveryScreenShowsItsFiguresInTheirUnitsAndScales(const std::string& name,
                                                                  const std::vector<starter::StoredChannel>& channels,
                                                                  const std::vector<std::vector<float>>& values) {
  const int protocol = StoredProtocolOf(name);
  for (const auto& entry : std::filesystem::directory_iterator(starter::kContent / "Screens" / name)) {
    SCOPED_TRACE(entry.path().filename().string());
    const std::vector<std::u16string> labels = starter::LabelsOf(entry.path());
    for (const starter::ShownChannel& shown : starter::InstrumentsOf(entry.path())) {
      SCOPED_TRACE("instrument of channel " + std::to_string(shown.channel));
      const auto channel = std::find_if(channels.begin(), channels.end(),
                                        [&](const starter::StoredChannel& c) { return c.number == shown.channel; });
      ASSERT_NE(channel, channels.end()) << "a channel the set lacks";
      const std::u16string unit = UnitOfStarterChannel(channels, *channel, protocol);
      EXPECT_TRUE(channel->description.ends_with(u" (" + unit + u")"))
          << win32::ToUtf8(channel->description) << " is not in " << win32::ToUtf8(unit);
      EXPECT_NE(std::find(labels.begin(), labels.end(), channel->description), labels.end())
          << "no label names " << win32::ToUtf8(channel->description);
      if (!shown.range) continue;
      const std::vector<float>& recorded = values[size_t(channel - channels.begin())];
      const auto [low, high] = std::minmax_element(recorded.begin(), recorded.end());
      EXPECT_GE(*low, shown.range->first) << "the trace runs out of its range below";
      EXPECT_LE(*high, shown.range->second) << "the trace runs out of its range above";
    }
  }
}

// Records the starter set `name` live for kStarterSeconds from the devices
// the bridge has opened, and checks every channel against its starter screens:
// each input inside the scale of its line graph on "Senales.scr" and
// covering a fair part of it, each bar of "BarrasLineas.scr" crossing its
// threshold, each read-out of "Valores.scr" and each statistic showing a
// figure, in µV (µV² for a power) for what comes from an EEG or an EMG; and
// on every screen each figure named with its unit and within its scale.
// The first `settleSeconds` are left out.
inline void RecordStarterSet(const std::string& name, const TempDir& dir, const MessageWindow& window,
                             double settleSeconds = 0) {
  Collector collector;
  std::vector<starter::StoredChannel> channels;
  ASSERT_NO_FATAL_FAILURE(RecordStarterChannels(name, dir, window, kStarterSeconds, collector, channels));

  const std::filesystem::path screens = starter::kContent / "Screens" / name;
  const auto scales = starter::LineScalesOf(screens / "Senales.scr");
  const auto thresholds = starter::BarThresholdsOf(screens / "BarrasLineas.scr");
  const auto precisions = starter::NumericPrecisionsOf(screens / "Valores.scr");
  std::vector<std::vector<float>> recorded;
  for (size_t i = 0; i < channels.size(); ++i) {
    const starter::StoredChannel& channel = channels[i];
    SCOPED_TRACE("channel " + std::to_string(channel.number));
    const std::vector<float> values = ValidSamples(collector.Samples(i), settleSeconds, kStarterSeconds);
    recorded.push_back(values);
    // The spread of a figure that holds still (the simulator's steady heart)
    // is rightly a zero.
    if (channel.algorithm == starter::kRunningDeviation) continue;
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
  ExpectEveryScreenShowsItsFiguresInTheirUnitsAndScales(name, channels, recorded);
}

}  // namespace acqtest
