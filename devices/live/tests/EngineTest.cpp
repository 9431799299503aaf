/*
 * Runs an engine over recordings of a simulated encoder, from opening the file through set-up and
 * delivery to the time-out at its end. The tests share one path: write the stream to a RAW file,
 * open it through EngineRun, step until the engine is online, attach channels, step on until it is
 * offline, then compare what the recorder and the channels gathered. The lifetime test leaves that
 * path once the channels are attached and tears things down instead. Channels can be attached only
 * after set-up, because the number of inputs and their sensor types come from the encoder. A
 * stepped clock supplies the time, so long waits cost little real time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "devices/live/CQZRChannel.h"
#include "devices/live/CQZREncoder.h"
#include "devices/live/CQZRSensor.h"
#include "devices/live/QZRApiTypes.h"
#include "devices/live/tests/EngineSupport.h"
#include "devices/simulators/AurelonStream.h"
#include "devices/simulators/EncoderServers.h"
#include "devices/simulators/SessionCardBuilder.h"
#include "win32/Utf.h"

namespace {

using live_test::CheckValues;
using live_test::EngineRun;
using live_test::ModelCase;
using live_test::Source;
using live_test::SteppedClockScope;
using live_test::TempDir;

class EngineModels : public ::testing::TestWithParam<ModelCase> {};

// Takes one recording through an engine's whole life and checks the identity it reads, every
// delivered sample and the single time-out at the end.
TEST_P(EngineModels, RawFileIsDetectedSetUpAndDeliveredThenTimesOutOnce) {
  const ModelCase c = GetParam();
  TempDir dir;
  SteppedClockScope time;
  sim::AurelonSettings settings;
  settings.model = c.model;
  settings.serial = "SN123456";
  settings.firmwareVersion = 0x01040002;
  settings.hardwareVersion = 3;
  sim::AurelonStream stream(settings, Source);
  const std::string path = (dir.Path() / "session.RAW").string();
  // This gives 6144 frames numbered from 0, so the last sequence number is 6143.
  constexpr size_t kFrames = 2048 * 3;
  ASSERT_TRUE(sim::WriteRawFile(path, stream, kFrames));

  EngineRun run(c);
  // Set before Open, so the recorder sees the state changes from the first one on.
  run.owned->SetLiveIntimate(&run.live);
  ASSERT_TRUE(run.owned->Open(win32::FromUtf8(path).c_str()));
  EXPECT_EQ(run.owned->GetTransportKind(), kKindRaw);
  // Each step moves the clock by 10 ms, so 500 steps allow five seconds of engine time for
  // detection and set-up.
  ASSERT_TRUE(run.Until(&time, [&] { return run.owned->GetState() == QZRAPI_ES_ONLINE; }, 500))
      << "state " << run.owned->GetInternalState();

  EXPECT_EQ(run.owned->GetProtocolType(), c.protocol);
  EXPECT_EQ(run.owned->GetModelType(), c.modelType);
  EXPECT_EQ(run.owned->GetPhysicalChannelCount(), c.channels);
  // Building a string from a null pointer is undefined, so the test stops here if there is no
  // serial number.
  ASSERT_NE(run.owned->GetSerialNumber(), nullptr);
  EXPECT_EQ(std::u16string(run.owned->GetSerialNumber()), u"SN123456");
  EXPECT_EQ(run.owned->GetFirmwareVersion(), 0x01040002);
  // The hardware version is kept in the upper 16 bits: the 3 from the settings reads back as
  // 0x30000. The firmware version comes back unchanged.
  EXPECT_EQ(run.owned->GetHardwareVersion(), 3 << 16);
  EXPECT_EQ(run.owned->GetConnectionType(), QZRAPI_CT_FILE);
  EXPECT_EQ(run.owned->Protocol()->GetByteRate(), c.byteRate);
  EXPECT_EQ(run.owned->GetBatteryLevelVolt(), 5.3);
  SYSTEMTIME clock{};
  ASSERT_TRUE(run.owned->GetEncoderTime(clock));
  EXPECT_EQ(clock.wYear, 2026);
  EXPECT_EQ(clock.wMonth, 12);
  EXPECT_EQ(clock.wDay, 16);
  EXPECT_EQ(clock.wHour, 21);

  run.AttachChannels();
  // The settings describe ten inputs and a Pro8 has eight, so only as many types are compared as
  // the model has channels.
  EXPECT_EQ(run.types, std::vector<int32_t>(settings.sensorTypes.begin(), settings.sensorTypes.begin() + c.channels))
      << "sensor types from the status block";
  ASSERT_TRUE(run.Until(&time, [&] { return run.owned->GetState() == QZRAPI_ES_OFFLINE; }, 1000));
  // More passes at the end of the file do not report the time-out again.
  run.Until(&time, [] { return false; }, 300);
  // The 300 steps above add three seconds of engine time after the first time-out, and the count
  // must still be 1.
  EXPECT_EQ(run.live.timeOuts, 1);
  EXPECT_EQ(run.live.dataErrors, 0);
  // Exactly three state changes are reported over the whole run; staying offline at the end of the
  // file adds none.
  EXPECT_EQ(run.live.Snapshot(run.live.states), (std::vector<int32_t>{1, 2, -1}));

  // The last sequence is passed in so that samples lost at the end are noticed. Left to the
  // default, it would be derived from what channel A received, and a short delivery could pass.
  CheckValues(run, kFrames - 1);
}

// The Flex sends every input in each frame. On the Pro and Pro8 the inputs from the third on take
// turns, and CheckValues expects their samples only from the frames that carry them.
INSTANTIATE_TEST_SUITE_P(
    CurrentModels, EngineModels,
    ::testing::Values(ModelCase{sim::AurelonModel::Flex, QZRAPI_PROT_AURELON_FLEX, QZRAPI_ET_AURELON_FLEX, 10, 51200},
                      ModelCase{sim::AurelonModel::Pro, QZRAPI_PROT_AURELON_PRO, QZRAPI_ET_AURELON_FLEX, 10, 22528},
                      ModelCase{sim::AurelonModel::Pro8, QZRAPI_PROT_AURELON_PRO, QZRAPI_ET_AURELON_PRO, 8, 22528}));

}  // namespace

namespace {

// Every bad frame spoils the status block too, also one that comes before
// the block after the last error has begun: each is told twice.
TEST(EngineFaults, EveryBadFrameIsToldWithTheStatusBlockItSpoils) {
  TempDir dir;
  SteppedClockScope time;
  sim::AurelonSettings settings;
  sim::AurelonStream stream(settings, Source);
  // The good frames in front let the engine get through set-up before the first error arrives.
  std::vector<uint8_t> bytes = stream.Frames(3000);
  // The corrupted frames are numbers 3000 and 3020. Twenty frames apart, the second falls into the
  // status block that began after the first, which is the case under test.
  for (int bad = 0; bad < 2; ++bad) {
    stream.CorruptNextChecksum();
    const std::vector<uint8_t> more = stream.Frames(20);
    bytes.insert(bytes.end(), more.begin(), more.end());
  }
  const std::vector<uint8_t> rest = stream.Frames(3000);
  bytes.insert(bytes.end(), rest.begin(), rest.end());
  const std::string path = (dir.Path() / "twice.RAW").string();
  ASSERT_TRUE(sim::WriteFileBytes(path, bytes));
  EngineRun run(ModelCase{sim::AurelonModel::Flex, 7, 6, 10, 51200});
  run.owned->SetLiveIntimate(&run.live);
  ASSERT_TRUE(run.owned->Open(win32::FromUtf8(path).c_str()));
  ASSERT_TRUE(run.Until(&time, [&] { return run.owned->GetState() == QZRAPI_ES_ONLINE; }, 500));
  run.AttachChannels();
  ASSERT_TRUE(run.Until(&time, [&] { return run.owned->GetState() == QZRAPI_ES_OFFLINE; }, 1000));
  EXPECT_EQ(run.live.dataErrors, 4) << "two frames, each with the status block";
}

TEST(EngineFaults, BadFrameBecomesDataErrorsAndAFilledGap) {
  TempDir dir;
  SteppedClockScope time;
  sim::AurelonSettings settings;
  sim::AurelonStream stream(settings, Source);
  const std::string path = (dir.Path() / "faulty.RAW").string();
  std::vector<uint8_t> bytes = stream.Frames(3000);
  // This marks the next frame to be generated, number 3000, the first one of rest.
  stream.CorruptNextChecksum();
  const std::vector<uint8_t> rest = stream.Frames(3000);
  bytes.insert(bytes.end(), rest.begin(), rest.end());
  {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
  EngineRun run(ModelCase{sim::AurelonModel::Flex, 7, 6, 10, 51200});
  run.owned->SetLiveIntimate(&run.live);
  ASSERT_TRUE(run.owned->Open(win32::FromUtf8(path).c_str()));
  ASSERT_TRUE(run.Until(&time, [&] { return run.owned->GetState() == QZRAPI_ES_ONLINE; }, 500));
  run.AttachChannels();
  // The masks are set before any further step, so they are in force by the time the engine reaches
  // the bad frame.
  for (auto& channel : run.channels) {
    channel->Queue().SetEventInsertionMask(QZRAPI_NAB_DATA_GAP);
    channel->Queue().SetShortReadMask(QZRAPI_NAB_DATA_GAP);
  }
  ASSERT_TRUE(run.Until(&time, [&] { return run.owned->GetState() == QZRAPI_ES_OFFLINE; }, 1000));
  EXPECT_EQ(run.live.dataErrors, 2) << "the frame and the status block it spoiled";
  // One bad frame costs four ticks: the gap is reported as 4, and four fill values take the place
  // of the missing samples.
  EXPECT_EQ(run.live.Snapshot(run.live.gaps).back(), 4);
  // The queue gets one event for the whole gap, not one for each missing tick.
  EXPECT_EQ(run.channels[0]->Queue().EventsInserted(), 1);
  const std::vector<float>& a = run.received[0];
  const auto fills = std::count(a.begin(), a.end(), run.live.gapFill);
  EXPECT_EQ(fills, 4) << "the gap reads back as fill values";
  // Samples and fill values together keep every tick in place: the last
  // sample is the last frame's.
  EXPECT_EQ(a.back(), static_cast<float>(live_test::Expected(Source(0, 5999), run.owned->GetCountsToVoltsGain(), run.types[0])));
  // Turns the first delivered value back into its raw count, which on channel A is the sequence
  // number of its frame here. Rounding removes the small error of the float conversion.
  const auto firstValue = static_cast<uint32_t>(std::lround(a.front() * run.owned->GetCountsToVoltsGain() * 3000.0));
  // If the first sample came from frame 2100, for example, A must hold 6000 - 2100 = 3900 entries,
  // the four fill values included.
  EXPECT_EQ(a.size(), 6000u - firstValue);
}

}  // namespace

namespace {

// Once the file runs dry the engine goes on filling the queues at the pace of the clock until the
// time-out takes it offline.
TEST(EngineFaults, LateFillKeepsTheQueuesGoingWhileDataIsLate) {
  TempDir dir;
  SteppedClockScope time;
  sim::AurelonStream stream(sim::AurelonSettings{}, Source);
  const std::string path = (dir.Path() / "short.RAW").string();
  ASSERT_TRUE(sim::WriteRawFile(path, stream, 2048));
  EngineRun run(ModelCase{sim::AurelonModel::Flex, 7, 6, 10, 51200});
  // Late filling is configured in the recorder before the engine is given it, so it applies from
  // the start.
  run.live.lateFill = true;
  run.live.lateFillLatencyMs = 100;
  run.owned->SetLiveIntimate(&run.live);
  ASSERT_TRUE(run.owned->Open(win32::FromUtf8(path).c_str()));
  ASSERT_TRUE(run.Until(&time, [&] { return run.owned->GetState() == QZRAPI_ES_ONLINE; }, 500));
  run.AttachChannels();
  ASSERT_TRUE(run.Until(&time, [&] { return run.owned->GetState() == QZRAPI_ES_OFFLINE; }, 1000));
  // From the end of the data to the time-out, every 100 ms of silence is
  // filled with 100 ms of ticks.
  const std::vector<int32_t> gaps = run.live.Snapshot(run.live.gaps);
  // A period of 100 ms comes to 204 whole ticks, so entries of that size are the late fills among
  // the recorded gaps.
  const auto lateFills = std::count(gaps.begin(), gaps.end(), 204);
  // The number of fills depends on when the time-out falls, so a range is accepted: 8 to 20
  // periods are 0.8 to 2 seconds of silence.
  EXPECT_GE(lateFills, 8);
  EXPECT_LE(lateFills, 20) << "the time-out comes within two periods";
  const std::vector<float>& a = run.received[0];
  // Ties the reports to the data: ten late fills, for example, must have put exactly 10 × 204 =
  // 2040 fill values into channel A.
  EXPECT_EQ(std::count(a.begin(), a.end(), run.live.gapFill), lateFills * 204);
}

}  // namespace

namespace {

// Returns the IDs in input order, so a whole set of inputs can be compared with one list.
std::vector<int32_t> SensorIDs(const EngineRun& run) {
  std::vector<int32_t> ids;
  for (const auto& channel : run.channels) ids.push_back(channel->Sensor().GetSensorID());
  return ids;
}

// Clients check the sensor they expect against a channel's sensor ID, so the
// ID has to be what the encoder reports on the input, follow it when a sensor
// is swapped or unplugged, and read as unconnected or offline whatever stale
// type byte the encoder still sends.
TEST(EngineSensors, ChannelSensorIDsFollowWhatTheEncoderReports) {
  TempDir dir;
  SteppedClockScope time;
  sim::AurelonSettings settings;
  settings.sensorTypes = {2, 7, 6, 5, 2, 17, 10, 8, 9, 13};
  // A state of 0 marks an input with nothing plugged in. Here that is the fifth one, E, whose type
  // byte still says 2.
  settings.sensorStates = {1, 1, 1, 1, 0, 1, 1, 1, 1, 1};
  sim::AurelonStream stream(settings, Source);
  // Frames uses the settings in force when it is called, so these 3000 frames carry the first set
  // of sensors and the ones made after the change carry the second.
  std::vector<uint8_t> bytes = stream.Frames(3000);
  // Then input C's EKG sensor is swapped for an EEG one, B's Kelvra sensor
  // is unplugged and a Kelvra 3 sensor is plugged into E.
  stream.Settings().sensorTypes = {2, 7, 2, 5, 11, 17, 10, 8, 9, 13};
  // B keeps its old type byte 7 and only its state drops to 0, so the engine has to go by the
  // state to see it as unplugged.
  stream.Settings().sensorStates = {1, 0, 1, 1, 1, 1, 1, 1, 1, 1};
  const std::vector<uint8_t> rest = stream.Frames(3000);
  bytes.insert(bytes.end(), rest.begin(), rest.end());
  const std::string path = (dir.Path() / "sensors.RAW").string();
  {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
  EngineRun run(ModelCase{sim::AurelonModel::Flex, QZRAPI_PROT_AURELON_FLEX, QZRAPI_ET_AURELON_FLEX, 10, 51200});
  run.owned->SetLiveIntimate(&run.live);
  ASSERT_TRUE(run.owned->Open(win32::FromUtf8(path).c_str()));
  ASSERT_TRUE(run.Until(&time, [&] { return run.owned->GetState() == QZRAPI_ES_ONLINE; }, 500));
  run.AttachChannels();
  // The IDs equal the type bytes except on E, where 2 gives way to 1, the ID of an unconnected
  // input.
  EXPECT_EQ(SensorIDs(run), (std::vector<int32_t>{2, 7, 6, 5, 1, 17, 10, 8, 9, 13}))
      << "input E has no sensor, though its type byte says EEG";
  EXPECT_EQ(run.channels[2]->Sensor().GetSensorType(), 6);

  // Compared with the first list, B goes from 7 to 1, C from 6 to 2 and E from 1 to 11.
  const std::vector<int32_t> swapped{2, 1, 2, 5, 11, 17, 10, 8, 9, 13};
  // The change is seen only once the engine has read far enough into the second half. Comparing
  // the whole list makes the wait last until all three inputs have followed.
  ASSERT_TRUE(run.Until(&time, [&] { return SensorIDs(run) == swapped; }, 1000))
      << "IDs B, C, E: " << SensorIDs(run)[1] << ", " << SensorIDs(run)[2] << ", " << SensorIDs(run)[4];
  EXPECT_EQ(run.channels[2]->Sensor().GetSensorType(), 2) << "the swapped sensor is also the type in use";
  EXPECT_EQ(run.channels[4]->Sensor().GetSensorType(), 11);
  EXPECT_TRUE(run.channels[4]->Sensor().IsConnected());
  EXPECT_FALSE(run.channels[1]->Sensor().IsConnected());

  ASSERT_TRUE(run.Until(&time, [&] { return run.owned->GetState() == QZRAPI_ES_OFFLINE; }, 1000));
  // Offline is told apart from unplugged: every input reads -1 here, where an empty input of an
  // online encoder reads 1.
  EXPECT_EQ(SensorIDs(run), std::vector<int32_t>(10, -1)) << "an offline encoder's inputs";
}

// Channels and their encoder belong to different owners (the live control,
// a test, a client), so either may go first without the other reaching it.
TEST(EngineLifetime, ChannelsAndTheirEncoderMayGoInEitherOrder) {
  TempDir dir;
  SteppedClockScope time;
  sim::AurelonStream stream(sim::AurelonSettings{}, Source);
  const std::string path = (dir.Path() / "lifetime.RAW").string();
  ASSERT_TRUE(sim::WriteRawFile(path, stream, 2048 * 2));
  // Both orders use the same recording, each with a fresh engine and channels.
  for (const bool channelsFirst : {true, false}) {
    SCOPED_TRACE(channelsFirst ? "channels go first" : "the encoder goes first");
    EngineRun run(ModelCase{sim::AurelonModel::Flex, QZRAPI_PROT_AURELON_FLEX, QZRAPI_ET_AURELON_FLEX, 10, 51200});
    run.owned->SetLiveIntimate(&run.live);
    // Any handle other than -1 would do, since -1 is what a channel returns once it has no
    // encoder.
    run.owned->SetHandle(4);
    ASSERT_TRUE(run.owned->Open(win32::FromUtf8(path).c_str()));
    ASSERT_TRUE(run.Until(&time, [&] { return run.owned->GetState() == QZRAPI_ES_ONLINE; }, 500));
    run.AttachChannels();
    ASSERT_EQ(run.channels[3]->GetEncoderHandle(), 4);
    if (channelsFirst) {
      // Destroying the channels has to take them off the encoder's list, because the encoder holds
      // plain pointers to them and the Close that follows must not reach them.
      run.channels.clear();
      EXPECT_EQ(run.owned->GetFirstChannelHND(), -1) << "the encoder no longer lists them";
      run.owned->Close();
    } else {
      // The encoder goes while its channels live on, so it has to detach them first. At the end of
      // this pass the channels are destroyed as well, and that must work without an encoder.
      run.owned.reset();
      EXPECT_EQ(run.channels[3]->GetEncoderHandle(), -1) << "the channel no longer reads its encoder";
    }
  }
}

}  // namespace
