// A recorded session file played back as an encoder: the entries walk, the
// seek, the pacing, the playback positions and damaged files.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <random>
#include <vector>

#include "devices/live/CQZRAPI_Exception.h"
#include "devices/live/CQZRChannel.h"
#include "devices/live/CQZREncoder.h"
#include "devices/live/CQZRPacketCallbacks.h"
#include "devices/live/CQZRProtocolSSFRecorded.h"
#include "devices/live/CQZRSession.h"
#include "devices/live/QZRApiTypes.h"
#include "devices/live/tests/EngineSupport.h"
#include "devices/live/tests/SessionFiles.h"
#include "devices/live/tests/TestSupport.h"
#include "devices/simulators/SessionCardBuilder.h"
#include "win32/Utf.h"

namespace {

using live_test::TempDir;

struct PlaybackSample {
  int layout;
  int channel;
  int tick;
  float value;
};

class PlaybackRecorder final : public CQZRPacketCallbacks {
 public:
  void OnStatusUpdate() override { ++ticks; }
  void OnSamples(int layout, float* values, int channel, int count) override {
    samples.push_back({layout, channel, count, values[0]});
  }
  void OnGap(int) override { ++gaps; }
  void OnFrameIndexReset() override {}
  void OnPacket(CQZRPacket3*) override {}
  void OnPacketError(CQZRPacket3*) override {}

  std::vector<PlaybackSample> Of(int channel) const {
    std::vector<PlaybackSample> out;
    for (const PlaybackSample& s : samples)
      if (s.channel == channel) out.push_back(s);
    return out;
  }

  std::vector<PlaybackSample> samples;
  int ticks = 0;
  int gaps = 0;
};

// The builder's session (inputs 0 and 2 at 256 and 128 per second, an event
// byte every tick: 4 bytes a tick) with its tick count recorded.
sim::RecordedSession PlaybackSession(uint32_t ticks) { return live_test::TypicalSessionFile(ticks, {3}); }

class SessionPlayback : public ::testing::Test {
 protected:
  std::u16string Write(const sim::RecordedSession& session, const char* name = "rec.ssf") {
    const std::string path = (dir.Path() / name).string();
    EXPECT_TRUE(sim::WriteFileBytes(path, sim::SessionBytes(session, 0)));
    return std::u16string(path.begin(), path.end());
  }
  void OpenSession(uint32_t ticks) {
    ASSERT_TRUE(player.Open(Write(PlaybackSession(ticks)).c_str()));
    player.SetConsumer(&recorder);
    player.Start();
  }
  // Hands out what the transport offers, `chunk` bytes a read, until it
  // offers nothing.
  void Pump(DWORD chunk) {
    std::vector<uint8_t> buffer(chunk);
    for (DWORD available = 0; player.BytesAvailable(available) && available > 0;) {
      DWORD count = std::min(chunk, available);
      ASSERT_TRUE(player.Read(buffer.data(), count));
      if (count == 0) return;
      player.Parse(buffer.data(), static_cast<int>(count));
    }
  }
  static uint32_t ErrorOf(const std::function<void()>& call) {
    try {
      call();
    } catch (const CQZRAPI_Exception& error) {
      return error.m_eErrorCode;
    }
    return 0;
  }

  TempDir dir;
  CQZRProtocolSSFRecorded player;
  PlaybackRecorder recorder;
};

TEST_F(SessionPlayback, DescribesTheRecordingAsAnEncoder) {
  OpenSession(40);
  EXPECT_TRUE(player.IsDetected());
  EXPECT_EQ(player.GetChannelCount(), 4);
  EXPECT_TRUE(player.IsSensorConnected(0));
  EXPECT_FALSE(player.IsSensorConnected(1));
  EXPECT_EQ(player.GetSensorType(2), 9);
  EXPECT_FLOAT_EQ(player.GetChannelSampleRate(2), 128.0f);
  EXPECT_EQ(player.GetPlaybackEndPosition(), 39);
  EXPECT_EQ(std::u16string(player.GetSerialString()), u"AB12-34?");
  EXPECT_EQ(player.GetStatusWord(), 0x0C80u);
  // Recorded 2011-06-15 13:05:09: BCD fields, the year byte from (0xDB + 48) mod 256.
  const uint8_t* clock = player.GetDeviceClock();
  const uint8_t expected[] = {0x09, 0x05, 0x13, 0x15, 0x06};
  EXPECT_EQ(std::vector<uint8_t>(clock, clock + 5), std::vector<uint8_t>(std::begin(expected), std::end(expected)));
  EXPECT_EQ(clock[6], 0x11);
}

// Reads of 3 bytes split the 2-byte entries, which are carried and decoded
// once; every sample carries its tick, and playing once holds at the end.
TEST_F(SessionPlayback, PlaysEveryEntryOnceThroughSplitReads) {
  OpenSession(40);
  player.SetPlaybackSpeed(-1.0f);
  Pump(3);
  const auto input0 = recorder.Of(0);
  ASSERT_EQ(input0.size(), 40u);
  for (int tick = 0; tick < 40; ++tick) {
    EXPECT_EQ(input0[tick].tick, tick);
    EXPECT_EQ(input0[tick].value, static_cast<float>(tick));
  }
  const auto input2 = recorder.Of(2);
  ASSERT_EQ(input2.size(), 20u);
  EXPECT_EQ(input2[1].tick, 2);
  EXPECT_EQ(input2[1].value, static_cast<float>(0x55AA));
  const auto events = recorder.Of(-1);
  ASSERT_EQ(events.size(), 40u);
  EXPECT_EQ(events[3].layout, 13);
  EXPECT_EQ(events[3].value, 3.0f);
  EXPECT_EQ(player.GetPacketCount(), 40);
  EXPECT_EQ(player.GetPlaybackPosition(), 39);
  EXPECT_TRUE(player.IsAtEnd());
}

// Each channel has floor((phase + T) / divider) entries before tick T.
TEST_F(SessionPlayback, SeeksToTheEntriesOfEarlierTicks) {
  OpenSession(40);
  player.SetPlaybackSpeed(-1.0f);
  for (const int tick : {0, 1, 7, 10, 39}) {
    SCOPED_TRACE(tick);
    recorder.samples.clear();
    player.SetPlaybackPosition(tick);
    // Input 0 (divider 1) and input 2 (divider 2, phase 1): 2 + 1 byte a tick
    // on average, plus the event byte.
    EXPECT_EQ(player.GetBytesForTicks(4), 4u * 2 + 2 * 2 + 4);
    std::vector<uint8_t> entry(4);
    DWORD count = 4;
    ASSERT_TRUE(player.Read(entry.data(), count));
    player.Parse(entry.data(), static_cast<int>(count));
    ASSERT_FALSE(recorder.Of(0).empty());
    EXPECT_EQ(recorder.Of(0)[0].value, static_cast<float>(tick));
    EXPECT_EQ(recorder.Of(0)[0].tick, tick);
  }
}

TEST_F(SessionPlayback, PacesTheBytesByTheSpeed) {
  live_test::SteppedClockScope time;
  OpenSession(1024);
  struct PaceCase {
    float speed;
    DWORD expected;
  };
  // 1024 bytes a second at the recording's pace; a negative speed offers the
  // whole data area (4 bytes a tick and the zeros padding its last sector).
  const PaceCase cases[] = {{1.0f, 1024}, {2.0f, 2048}, {0.0f, 0}};
  for (const PaceCase& c : cases) {
    SCOPED_TRACE(c.speed);
    player.SetPlaybackSpeed(c.speed);
    player.SetPlaybackPosition(0);
    time.clock.Advance(std::chrono::seconds(1));
    DWORD available = 0;
    ASSERT_TRUE(player.BytesAvailable(available));
    EXPECT_EQ(available, c.expected);
  }
  player.SetPlaybackSpeed(-1.0f);
  DWORD all = 0;
  ASSERT_TRUE(player.BytesAvailable(all));
  EXPECT_GE(all, 4096u);
}

TEST_F(SessionPlayback, LoopsFromStartToEndWithoutAGap) {
  OpenSession(40);
  player.SetPlaybackSpeed(-1.0f);
  player.SetPlaybackEndPosition(9);
  player.SetPlaybackStartPosition(4);
  player.SetPlaybackMode(QZRAPI_PBM_LOOP);
  std::vector<uint8_t> buffer(4);
  for (int read = 0; read < 20; ++read) {
    DWORD count = 4;
    ASSERT_TRUE(player.Read(buffer.data(), count));
    player.Parse(buffer.data(), static_cast<int>(count));
  }
  std::vector<float> values;
  for (const PlaybackSample& s : recorder.Of(0)) values.push_back(s.value);
  ASSERT_GE(values.size(), 8u);
  const std::vector<float> expected{4, 5, 6, 7, 8, 9, 4, 5};
  EXPECT_EQ(std::vector<float>(values.begin(), values.begin() + 8), expected);
  EXPECT_EQ(recorder.gaps, 0);
  EXPECT_EQ(player.GetPlaybackMode(), QZRAPI_PBM_LOOP);
  player.SetPlaybackMode(QZRAPI_PBM_STOP);
  EXPECT_EQ(player.GetPlaybackMode(), QZRAPI_PBM_STOP);
}

TEST_F(SessionPlayback, RefusesPositionsOutsideTheRecording) {
  OpenSession(40);
  EXPECT_EQ(ErrorOf([&] { player.SetPlaybackEndPosition(40); }), 0x800400FDu);
  EXPECT_EQ(ErrorOf([&] { player.SetPlaybackPosition(40); }), 0x800400FDu);
  EXPECT_EQ(ErrorOf([&] { player.SetPlaybackStartPosition(-1); }), 0x800400FDu);
  player.SetPlaybackStartPosition(10);
  EXPECT_EQ(ErrorOf([&] { player.SetPlaybackEndPosition(9); }), 0x800400FDu);
  EXPECT_EQ(ErrorOf([&] { player.SetPlaybackPosition(5); }), 0x800400FDu);
  EXPECT_EQ(ErrorOf([&] { player.SetPlaybackEndPosition(39); }), 0u);
}

// Sessions whose entries the playback cannot decode safely do not open.
TEST_F(SessionPlayback, RefusesDamagedSessions) {
  struct DamageCase {
    const char* name;
    T_CIT_Entry entry;
  };
  const DamageCase cases[] = {
      {"int16 entry of one byte", {1, 1, 1, 0}},
      {"entry larger than the carry", {11, 40000, 1, 0}},
      {"float entry of two bytes", {15, 2, 1, 0}},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    sim::RecordedSession session;
    session.tuples.AddText(QZR_TID_SZ_G_ENCSERIAL, "CD56-78")
        .Add<uint8_t>(QZR_TID_BY_G_PROTTYPE, 7)
        .Add<uint16_t>(QZR_TID_WO_G_CHANNELSTATUS, 1)
        .Add<uint8_t>(QZR_TID_BY_G_ENCTYPE, 5)
        .Add<uint16_t>(QZR_TID_WO_G_ENCCHANCOUNT, 1)
        .Add<uint16_t>(QZR_TID_WO_G_CHANCOUNT, 1)
        .Add<float>(QZR_TID_FL_G_TICKRATE, 256.0f)
        .Add<uint16_t>(QZR_TID_WO_CH_CITPOS, 0)
        .Add(QZR_TID_ST_CIT_ENTRY, c.entry)
        .Add<uint16_t>(QZR_TID_WO_CH_PHYSCHAN, 0)
        .Add<uint32_t>(QZR_TID_DW_G_SESSION_SIZE, 8);
    session.stream.assign(64, 0);
    CQZRProtocolSSFRecorded damaged;
    EXPECT_FALSE(damaged.Open(Write(session, "damaged.ssf").c_str()));
    EXPECT_FALSE(damaged.IsDetected());
  }
  sim::RecordedSession noTicks = sim::TypicalSession(8);
  EXPECT_FALSE(CQZRProtocolSSFRecorded().Open(Write(noTicks, "noticks.ssf").c_str()));
  std::vector<uint8_t> firstVersion = sim::SessionBytes(PlaybackSession(8), 0);
  firstVersion[15] = 1;
  const std::string firstVersionPath = (dir.Path() / "version1.ssf").string();
  ASSERT_TRUE(sim::WriteFileBytes(firstVersionPath, firstVersion));
  CQZRSession firstVersionSession;
  EXPECT_EQ(ErrorOf([&] { firstVersionSession.Open(win32::FromUtf8(firstVersionPath).c_str()); }), QZRAPI_E_BAD_SESSION);
  EXPECT_FALSE(CQZRProtocolSSFRecorded().Open(win32::FromUtf8(firstVersionPath).c_str()));
}

// A session whose encoder status word was not recorded has nothing to start
// the playback's status from: the session opens, but asking it for the word
// fails, and so does playing it.
TEST_F(SessionPlayback, RefusesASessionWithoutItsStatusWord) {
  const std::u16string path = Write(live_test::SessionFileWithoutStatusWord(40), "nostatus.ssf");
  CQZRSession session;
  ASSERT_EQ(ErrorOf([&] { session.Open(path.c_str()); }), 0u);
  EXPECT_EQ(ErrorOf([&] { session.GetStatusWord(); }), QZRAPI_E_DATA_NOT_AVAILABLE);
  EXPECT_FALSE(player.Open(path.c_str()));
  EXPECT_FALSE(player.IsDetected());
}

// Seeded damage anywhere in a session file: it opens or is refused, and what
// opens plays to its end without reading past its tables or the file.
TEST_F(SessionPlayback, SurvivesRandomDamage) {
  const std::vector<uint8_t> good = sim::SessionBytes(PlaybackSession(64), 0);
  std::mt19937 random(1234);
  for (int round = 0; round < 100; ++round) {
    std::vector<uint8_t> bytes = good;
    const int flips = 1 + static_cast<int>(random() % 8);
    for (int i = 0; i < flips; ++i) bytes[random() % 600] = static_cast<uint8_t>(random());
    const std::string path = (dir.Path() / "random.ssf").string();
    ASSERT_TRUE(sim::WriteFileBytes(path, bytes));
    CQZRProtocolSSFRecorded damaged;
    if (!damaged.Open(std::u16string(path.begin(), path.end()).c_str())) continue;
    damaged.SetConsumer(&recorder);
    damaged.SetPlaybackSpeed(-1.0f);
    damaged.Start();
    std::vector<uint8_t> buffer(37);
    DWORD available = 0;
    for (int reads = 0; reads < 10000 && damaged.BytesAvailable(available) && available > 0; ++reads) {
      DWORD count = std::min<DWORD>(37, available);
      if (!damaged.Read(buffer.data(), count) || count == 0) break;
      damaged.Parse(buffer.data(), static_cast<int>(count));
    }
  }
}

// Writes the playback session as "card.SSF" and opens the engine on its
// name, until the engine is online.
void OpenPlaybackEngine(const TempDir& dir, live_test::SteppedClockScope& time, live_test::EngineRun& run) {
  const std::string path = (dir.Path() / "card.SSF").string();
  ASSERT_TRUE(sim::WriteFileBytes(path, sim::SessionBytes(PlaybackSession(4096), 0)));
  run.owned->SetLiveIntimate(&run.live);
  ASSERT_TRUE(run.owned->Open(win32::FromUtf8(path).c_str()));
  EXPECT_EQ(run.owned->GetTransportKind(), kKindSsf);
  ASSERT_TRUE(run.Until(&time, [&] { return run.owned->GetState() == QZRAPI_ES_ONLINE; }, 500))
      << "state " << run.owned->GetInternalState();
}

// The session file opened and played on input 2's channel; played is its
// recorded-session protocol.
void StartPlaybackOfInput2(const TempDir& dir, live_test::SteppedClockScope& time, live_test::EngineRun& run,
                           CQZRProtocolSSFRecorded*& played) {
  ASSERT_NO_FATAL_FAILURE(OpenPlaybackEngine(dir, time, run));
  played = dynamic_cast<CQZRProtocolSSFRecorded*>(run.owned->Protocol());
  ASSERT_NE(played, nullptr);
  run.channels.push_back(std::make_unique<CQZRChannel>());
  ASSERT_EQ(run.owned->AddChannel(run.channels.back().get(), 2), 0u);
  run.live.running = true;
  run.owned->StartChannels(false);
}

// The engine opens a session file by its name and plays it at the
// recording's pace.
TEST(SessionPlaybackEngine, OpensAnSsfNameAndPlaysItAtItsPace) {
  TempDir dir;
  live_test::SteppedClockScope time;
  live_test::EngineRun run(live_test::ModelCase{sim::AurelonModel::Flex, 7, 5, 4, 1024});
  ASSERT_NO_FATAL_FAILURE(OpenPlaybackEngine(dir, time, run));
  EXPECT_EQ(run.owned->GetConnectionType(), QZRAPI_CT_SSF);
  EXPECT_EQ(run.owned->GetPhysicalChannelCount(), 4);
  EXPECT_TRUE(run.owned->Protocol()->IsSensorConnected(2));
  EXPECT_FALSE(run.owned->Protocol()->IsSensorConnected(1));
  std::vector<std::unique_ptr<CQZRChannel>> channels;
  for (const int32_t input : {0, 2}) {
    channels.push_back(std::make_unique<CQZRChannel>());
    ASSERT_EQ(run.owned->AddChannel(channels.back().get(), input), 0u);
  }
  run.live.running = true;
  run.owned->StartChannels(false);
  // At the recording's pace: about 256 ticks a second of the stepped clock.
  const int32_t before = run.owned->Protocol()->GetPacketCount();
  run.Until(&time, [] { return false; }, 100);
  EXPECT_NEAR(run.owned->Protocol()->GetPacketCount() - before, 256, 16);
  EXPECT_EQ(run.owned->GetState(), QZRAPI_ES_ONLINE);
}

// Stopping the channels pauses the recording where it stands; the next start
// goes on from there.
TEST(SessionPlaybackEngine, StoppingTheChannelsPausesThePlayback) {
  TempDir dir;
  live_test::SteppedClockScope time;
  live_test::EngineRun run(live_test::ModelCase{sim::AurelonModel::Flex, 7, 5, 4, 1024});
  CQZRProtocolSSFRecorded* played = nullptr;
  ASSERT_NO_FATAL_FAILURE(StartPlaybackOfInput2(dir, time, run, played));
  run.Until(&time, [] { return false; }, 50);
  run.owned->StopChannels();
  run.live.running = false;
  const int32_t stoppedAt = played->GetPlaybackPosition();
  EXPECT_GT(stoppedAt, 0);
  run.Until(&time, [] { return false; }, 50);
  EXPECT_EQ(played->GetPlaybackPosition(), stoppedAt) << "half a second later";

  run.live.running = true;
  run.owned->StartChannels(false);
  ASSERT_TRUE(run.Until(&time, [&] { return played->GetPlaybackPosition() > stoppedAt; }, 50));
  EXPECT_LT(played->GetPlaybackPosition(), stoppedAt + 64) << "from where it stood";
}

// The recorded samples reach the channel queues in order and at the
// recording's rates: input 0 recorded the tick counter every tick, input 2
// one constant every second tick.
TEST(SessionPlaybackEngine, DeliversTheRecordedSamplesToTheChannelQueues) {
  TempDir dir;
  live_test::SteppedClockScope time;
  live_test::EngineRun run(live_test::ModelCase{sim::AurelonModel::Flex, 7, 5, 4, 1024});
  ASSERT_NO_FATAL_FAILURE(OpenPlaybackEngine(dir, time, run));
  for (const int32_t input : {0, 2}) {
    run.channels.push_back(std::make_unique<CQZRChannel>());
    run.channels.back()->SetHandle(input);
    ASSERT_EQ(run.owned->AddChannel(run.channels.back().get(), input), 0u);
    run.channels.back()->ResetForStart();
  }
  run.live.running = true;
  run.owned->StartChannels(false);
  run.Until(&time, [] { return false; }, 100);

  const std::vector<float>& counter = run.received[0];
  const std::vector<float>& constant = run.received[1];
  EXPECT_NEAR(static_cast<double>(counter.size()), 256, 16) << "a second of ticks";
  EXPECT_NEAR(static_cast<double>(constant.size()), 128, 8) << "every second tick";
  ASSERT_GE(counter.size(), 2u);
  const double step = counter[1] - counter[0];
  EXPECT_NE(step, 0.0);
  for (size_t i = 1; i < counter.size(); ++i)
    ASSERT_NEAR(counter[i] - counter[0], step * static_cast<double>(i), std::abs(step) * 1e-3) << "tick " << i;
  ASSERT_FALSE(constant.empty());
  for (const float value : constant) ASSERT_EQ(value, constant[0]);
  EXPECT_NE(constant[0], counter[0]) << "each input keeps its own samples";
}

}  // namespace

namespace {

// A recording has no time-out: played once, it goes offline (lost, with
// the time-out notice) as it reaches its end position, and back online the
// moment its position moves away; stopped or looping, it stays online
// however long it waits.
TEST(SessionPlaybackEngine, GoesOfflineAtTheEndOfAPlayOnceAndBackWhenThePositionMoves) {
  TempDir dir;
  live_test::SteppedClockScope time;
  live_test::EngineRun run(live_test::ModelCase{sim::AurelonModel::Flex, 7, 5, 4, 1024});
  CQZRProtocolSSFRecorded* played = nullptr;
  ASSERT_NO_FATAL_FAILURE(StartPlaybackOfInput2(dir, time, run, played));

  for (const int32_t mode : {QZRAPI_PBM_STOP, QZRAPI_PBM_LOOP}) {
    SCOPED_TRACE(mode);
    played->SetPlaybackMode(mode);
    // A stopped playback goes on only when started again.
    if (mode != QZRAPI_PBM_STOP) ASSERT_TRUE(played->Start());
    run.Until(&time, [] { return false; }, 300);
    EXPECT_EQ(run.owned->GetState(), QZRAPI_ES_ONLINE) << "three seconds without an end";
  }
  EXPECT_EQ(run.live.timeOuts, 0);

  played->SetPlaybackMode(QZRAPI_PBM_ONCE);
  played->SetPlaybackPosition(played->GetPlaybackEndPosition() - 8);
  ASSERT_TRUE(run.Until(&time, [&] { return run.owned->GetState() == QZRAPI_ES_OFFLINE; }, 20))
      << "well before the one-second time-out";
  EXPECT_EQ(run.owned->GetInternalState(), 101);
  EXPECT_EQ(run.live.timeOuts, 1);
  EXPECT_EQ(run.channels[0]->Sensor().GetState(), -1);

  played->SetPlaybackPosition(0);
  ASSERT_TRUE(run.Until(&time, [&] { return run.owned->GetState() == QZRAPI_ES_ONLINE; }, 1));
  EXPECT_EQ(run.channels[0]->Sensor().GetState(), 1) << "the recorded sensor, connected again";
  EXPECT_EQ(run.live.states, (std::vector<int32_t>{QZRAPI_ES_DETECTING, QZRAPI_ES_ONLINE, QZRAPI_ES_OFFLINE,
                                                   QZRAPI_ES_ONLINE}));
}

}  // namespace
