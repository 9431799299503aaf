// Statistics of a script's activities over a ramp recording: channel 1 at
// 256 samples per second whose sample j is j, and channel 103 the mean of
// each block of 16 samples (16 b + 7.5 for block b). The expected values
// below follow from the ramp in closed form.
#include <gtest/gtest.h>

#include "FakeComputation.h"
#include "FakeRecording.h"
#include "ProgressBarLog.h"
#include "ScriptFixtures.h"
#include "TestSet.h"
#include "datafiles/StatisticItems.h"
#include "datafiles/DataFileTrailers.h"
#include "db/ScreenRecords.h"
#include "datafiles/SessionEventStore.h"

#include <algorithm>
#include <set>
#include <tuple>

using namespace scripttest;

namespace {

constexpr int kRate = 256;
constexpr int kSeconds = 8;
constexpr int kMeanChannel = 103;

// The mean of the block that ends at the time.
float MeanOfBlockEndingAt(double seconds) {
  const int block = static_cast<int>(seconds * 16) - 1;
  return 16.0f * block + 7.5f;
}

// One activity of two cycles of steps of 1, 1 and 2 seconds, with step
// statistics of channel 103 at steps 1 and 3 and inter-step statistics of
// channel 1 over steps 2 to 3 relative to step 1's statistic.
ScriptSpec TwoCycleActivity() {
  ScriptSpec spec;
  spec.activities = {{1, 8.0f, 3, 2, true}};
  spec.steps = {{1, 1, 1.0f}, {1, 2, 1.0f}, {1, 3, 2.0f}};
  return spec;
}

struct InterStep {
  int number, kind;
  float percent;
  bool fromPreviousCycle = false;
};

void AddStatistics(std::initializer_list<InterStep> interSteps) {
  const CString script = testenv::SuitePath(testenv::DataRoot() / "Scripts" / "walk.prt");
  for (int step : {1, 3}) {
    AddRow<CRecStatistic>(script, [&](CRecStatistic& r) {
      r.ActivityNumber = 1;
      r.StepNumber = static_cast<short>(step);
      r.VirtualChannelNumber = kMeanChannel;
    }, true);
  }
  CADODatabase database;
  ASSERT_TRUE(database.Open(script));
  for (const InterStep& s : interSteps) {
    CString insert;
    insert.Format(_T("INSERT INTO InterStepStatistics (StatisticNumber, ActivityNumber, StartStepNumber, ")
                  _T("LastIncludedStepNumber, ChannelNumber, BaseStatisticID, FromPreviousCycle, ThresholdValue, ")
                  _T("AlgorithmID) VALUES (%d, 1, 2, 3, 1, 1, %d, %g, %d)"),
                  s.number, s.fromPreviousCycle ? 1 : 0, s.percent, s.kind);
    ASSERT_TRUE(database.Execute(insert)) << Narrow(insert);
  }
}

struct Item {
  int step, id, interStep, count;
  float value, lastValue;
};

std::vector<Item> Items(const CStatisticItemList* list) {
  std::vector<Item> items;
  for (POSITION pos = list->GetHeadPosition(); pos != nullptr;) {
    const TStatisticItem* i = const_cast<CStatisticItemList*>(list)->GetNext(pos);
    items.push_back({i->step, i->statisticId, i->interStep, i->count, i->value, i->lastValue});
  }
  return items;
}

class ScriptStatisticsTest : public ScriptTest {
 protected:
  void SetUp() override { Connect({}); }
  // The ramp's channel set: channel 1, its block mean and the extra channels.
  void Connect(std::initializer_list<acqtest::VirtualSpec> extra) {
    ScriptTest::SetUp();
    ClearSessionSegmentList();
    lists_.fill(nullptr);
    recording_ = acqtest::RampRecording(kRate, kSeconds);
    acqtest::AddEncoder(set_, 1, {{1, kRate}});
    acqtest::AddVirtual(set_, {kMeanChannel, acqtest::FakeComputation::kBlockMean, 1});
    for (const acqtest::VirtualSpec& channel : extra) acqtest::AddVirtual(set_, channel);
    set_.SetDataBuffer(recording_.data(), recording_.size());
    ASSERT_TRUE(set_.ParseRecordingHeader());
    ASSERT_NO_FATAL_FAILURE(acqtest::ConnectReplay(set_));
    ASSERT_TRUE(set_.Start(false));
  }
  void TearDown() override {
    FreeStatisticItemLists(lists_);
    ClearSessionSegmentList();
    ScriptTest::TearDown();
  }
  // The stored-session reader's replay pass over the recording.
  void Replay() {
    reader_ = std::make_unique<CProtocol>(&lists_);
    reader_->LoadScript(nullptr, true);
    ASSERT_TRUE(reader_->IsLoaded());
    reader_->ProcessSessionData(true, &set_);
  }

  acqtest::FakeDevices fakes_;
  CDBChannelSet set_;
  std::vector<uint8_t> recording_;
  TStatisticItemLists lists_;
  std::unique_ptr<CProtocol> reader_;
};

TEST_F(ScriptStatisticsTest, StepStatisticsAreAveragedOverTheCycles) {
  WriteScript(TwoCycleActivity());
  AddStatistics({});
  ASSERT_NO_FATAL_FAILURE(Replay());
  ASSERT_NE(lists_[0], nullptr);  // activity 1 in slot 0
  const std::vector<Item> items = Items(lists_[0]);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].step, 1);
  EXPECT_EQ(items[0].count, 2);
  EXPECT_FLOAT_EQ(items[0].value, (MeanOfBlockEndingAt(1.0) + MeanOfBlockEndingAt(5.0)) / 2);
  EXPECT_FLOAT_EQ(items[0].lastValue, MeanOfBlockEndingAt(5.0));
  EXPECT_EQ(items[1].step, 3);
  EXPECT_FLOAT_EQ(items[1].value, (MeanOfBlockEndingAt(4.0) + MeanOfBlockEndingAt(8.0)) / 2);
}

// Time below and above, and the area above, the base statistic times the
// percent, over steps 2 and 3 (from 1 s and from 5 s, 3 s long). The replay
// measures both cycles after stepping through them, so both use the base's
// latest value: step 1's statistic of cycle 2.
TEST_F(ScriptStatisticsTest, InterStepKindsMeasureAgainstTheirBase) {
  WriteScript(TwoCycleActivity());
  AddStatistics({{11, 1, 110.0f}, {12, 2, 100.0f}, {13, 3, 100.0f}, {14, 2, 100.0f, true}});
  ASSERT_NO_FATAL_FAILURE(Replay());
  const std::vector<Item> items = Items(lists_[0]);
  ASSERT_EQ(items.size(), 6u);
  // Step 1's statistic comes first, then the inter-step ones of step 2.
  EXPECT_EQ(items[0].id, 1);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(items[i].interStep, 1) << i;
  const float base = MeanOfBlockEndingAt(5.0);
  constexpr int kSpan = 3 * kRate;
  // Kind 1: the samples of the span, from j = 256 or 1280, until one is not below.
  const auto below = [&](int first, float threshold) {
    int n = 0;
    while (n < kSpan && first + n < threshold) ++n;
    return n / float(kRate);
  };
  const float threshold = base * 110.0f / 100.0f;
  EXPECT_FLOAT_EQ(items[1].value, (below(256, threshold) + below(1280, threshold)) / 2);
  EXPECT_EQ(items[1].count, 2);
  // Kind 2: cycle 1's span lies below the base, cycle 2's above it.
  EXPECT_FLOAT_EQ(items[2].value, (0.0f + 3.0f) / 2);
  // Kind 3: trapezoids between the samples of cycle 2's span.
  double area = 0;
  for (int j = 1281; j < 1280 + kSpan; ++j) area += (2.0 * j - 1) / (2.0 * kRate);
  EXPECT_NEAR(items[3].value, area / 2, 0.01);
  // From the previous cycle: cycle 2 only, a single value never divided.
  EXPECT_EQ(items[4].count, 1);
  EXPECT_FLOAT_EQ(items[4].value, 3.0f);
}

TEST_F(ScriptStatisticsTest, RejectedSegmentMarksTheStepItOverlaps) {
  WriteScript(TwoCycleActivity());
  AddStatistics({});
  AddSessionSegment(0.5, 1.0, 1);
  ASSERT_NO_FATAL_FAILURE(Replay());
  const std::vector<Item> items = Items(lists_[0]);
  ASSERT_EQ(items.size(), 2u);
  // Cycle 1 is processed as rejected: the mean channel holds the last block
  // before the segment.
  EXPECT_FLOAT_EQ(items[0].value, (MeanOfBlockEndingAt(0.4375) + MeanOfBlockEndingAt(5.0)) / 2);
  EXPECT_FLOAT_EQ(items[1].value, (MeanOfBlockEndingAt(4.0) + MeanOfBlockEndingAt(8.0)) / 2);
}

TEST_F(ScriptStatisticsTest, ReplayedListsRoundTripThroughTheStatisticsFile) {
  ScriptSpec spec = TwoCycleActivity();
  spec.activities[0].duration = 4.0f;
  spec.activities[0].cycles = 1;
  spec.activities.push_back({2, 4.0f, 1, 1, true});
  spec.steps.push_back({2, 1, 4.0f});
  WriteScript(spec);
  AddStatistics({});
  AddRow<CRecStatistic>(testenv::SuitePath(testenv::DataRoot() / "Scripts" / "walk.prt"), [](CRecStatistic& r) {
    r.ActivityNumber = 2;
    r.StepNumber = 1;
    r.VirtualChannelNumber = kMeanChannel;
  }, true);
  ASSERT_NO_FATAL_FAILURE(Replay());
  ASSERT_NE(lists_[1], nullptr);
  EXPECT_FLOAT_EQ(Items(lists_[0])[0].value, MeanOfBlockEndingAt(1.0));  // one cycle: never averaged
  EXPECT_FLOAT_EQ(Items(lists_[1])[0].value, MeanOfBlockEndingAt(8.0));
  const CString path = testenv::SuitePath(testenv::FreshFolder("stats") / "Statistics.dat");
  ASSERT_TRUE(SaveStatisticItemsFile(path, lists_));
  TStatisticItemLists loaded;
  loaded.fill(nullptr);
  ASSERT_TRUE(LoadStatisticItemsFile(path, loaded));
  for (int slot : {0, 1}) {
    ASSERT_NE(loaded[slot], nullptr);
    const std::vector<Item> a = Items(lists_[slot]), b = Items(loaded[slot]);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].value, b[i].value);
  }
  FreeStatisticItemLists(loaded);
}

TEST_F(ScriptStatisticsTest, ReprocessingToTheCurrentTimeEqualsAStraightReplay) {
  WriteScript(TwoCycleActivity());
  CProtocol protocol(&lists_);
  protocol.ProcessSessionData(false, &set_);  // makes the set the object's
  set_.SeekTo(0.0, true);
  set_.ResetAllProcessing();
  while (set_.GetSessionTime() < 3.0) ASSERT_EQ(set_.AcquireBlock(false, false), 0);
  float straight = 0;
  ASSERT_TRUE(set_.GetCurrentValue(kMeanChannel, straight, 0, 0));
  protocol.ReprocessToCurrentTime();
  EXPECT_DOUBLE_EQ(set_.GetSessionTime(), 3.0);
  EXPECT_FLOAT_EQ(protocol.GetChannelCurrentValue(kMeanChannel), straight);
}

// While the replay pass recomputes the statistics, its progress box
// ("Procesando los datos de la sesión...") shows how far it has come: the
// bar, read by the computation of each block, climbs to the end of the data.
class ReplayProgressTest : public ScriptStatisticsTest {
 protected:
  void SetUp() override {
    ScriptStatisticsTest::SetUp();
    acq::SetComputationLibrary(&log_);
  }
  void TearDown() override {
    acq::SetComputationLibrary(&fakes_.computation);
    ScriptStatisticsTest::TearDown();
  }
  acqtest::ProgressBarLog log_;
};

TEST_F(ReplayProgressTest, TheBarClimbsWithTheBlocksReplayed) {
  WriteScript(TwoCycleActivity());
  AddStatistics({});
  ASSERT_NO_FATAL_FAILURE(Replay());
  log_.ExpectClimbedTo(kSeconds * 16);
}

// The evoked-potential stimulus of the replay: each activity's generator is
// the channel of the first evoked-potential instrument on its screens (a
// sequence step's screens are its phases'), every other generator rests,
// and an active one takes the activity's stored seed.
class StimulusReplayTest : public ScriptStatisticsTest {
 protected:
  // Which generator computed at which session time.
  struct StimulusLog : acqtest::FakeComputation {
    int ProcessVirtualChannel(uint32_t algorithm, float* input1, float* input2, float* output, uint32_t length1,
                              uint32_t length2, TVirtChannelSettings* settings, uint32_t rate,
                              TPrivateData** data) override {
      if (algorithm == kStimulus) computed.emplace_back(channel, time);
      return FakeComputation::ProcessVirtualChannel(algorithm, input1, input2, output, length1, length2, settings,
                                                    rate, data);
    }
    void SetCurrentVCNumber(int32_t number) override { channel = number; }
    void SetCurrentTime(double seconds) override { time = seconds; }
    int channel = 0;
    double time = 0;
    std::vector<std::pair<int, double>> computed;
  };

  void SetUp() override {
    Connect({{101, acqtest::FakeComputation::kStimulus, 1, 0, kRate}, {102, acqtest::FakeComputation::kStimulus, 1, 0, kRate}});
    set_.hasProtocolGenerator = 1;
    acq::SetComputationLibrary(&log_);
    std::filesystem::create_directories(testenv::DataRoot() / "Screens" / "set");
    Screen("ep101.scr", 101);
    Screen("ep102.scr", 102);
    Screen("plain.scr", 0);
  }
  void TearDown() override {
    acq::SetComputationLibrary(&fakes_.computation);
    ScriptStatisticsTest::TearDown();
  }
  // A screen of the channel set "set.chs"; with a channel, one
  // evoked-potential instrument on it.
  static void Screen(const char* name, int channel) {
    const CString path = testenv::MakeDatabase("Screens.emp", testenv::DataRoot() / "Screens" / "set" / name);
    if (channel != 0) {
      AddRow<CRecEPInstrument>(path, [channel](CRecEPInstrument& r) {
        r.ControlID = 1;
        r.ChannelNumber = static_cast<short>(channel);
      });
    }
    ASSERT_TRUE(WriteScreenTrailer(TScreenFileInfo{}, path, true));
  }
  // Which generators ran within [from, to) of session time.
  std::set<int> GeneratorsBetween(double from, double to) const {
    std::set<int> channels;
    for (auto [channel, time] : log_.computed)
      if (time >= from && time < to) channels.insert(channel);
    return channels;
  }
  StimulusLog log_;
};

TEST_F(StimulusReplayTest, EachActivityRunsTheGeneratorOfItsScreensWithItsSeed) {
  ScriptSpec spec;
  spec.activities = {{1, 2.0f, 1}, {2, 2.0f, 1}, {3, 2.0f, 1}};
  // Activity 2's sequence step names the first screen itself, but only its
  // phase's screen counts.
  spec.steps = {{1, 1, 2.0f, kInstrumentStep, 0, false, 0, 0, {}, 0, _T("ep101.scr")},
                {2, 1, 2.0f, kSequenceStep, 1, false, 0, 0, {}, 0, _T("ep101.scr")},
                {3, 1, 2.0f, kInstrumentStep, 0, false, 0, 0, {}, 0, _T("plain.scr")}};
  spec.prompts = {{2, 1, 1, 2.0f, _T("ep102.scr")}};
  WriteScript(spec);
  TScriptFileInfo info;
  info.ChannelSet = _T("set.chs");
  ASSERT_TRUE(WriteScriptTrailer(info, testenv::SuitePath(testenv::DataRoot() / "Scripts" / "walk.prt"), true));
  StoreSessionCopy({});
  const CString settings = testenv::MakeDatabase("Settings.emp", SessionFolder() / "Settings.dat");
  struct StoredSeed {
    short activity, channel;
    int32_t seed;
  };
  for (const StoredSeed stored : {StoredSeed{1, 101, 11}, {2, 102, 22}, {3, 101, 33}, {3, 102, 33}}) {
    AddRow<CRecVCSeeds>(settings, [&](CRecVCSeeds& r) {
      r.ActivityNumber = stored.activity;
      r.VChannelNumber = stored.channel;
      r.Seed = stored.seed;
    });
  }
  ASSERT_TRUE(WriteSessionFileTrailer(settings, false, true));

  ASSERT_NO_FATAL_FAILURE(Replay());
  EXPECT_EQ(GeneratorsBetween(0.1, 1.9), std::set<int>{101});
  EXPECT_EQ(GeneratorsBetween(2.1, 3.9), std::set<int>{102});
  EXPECT_TRUE(GeneratorsBetween(4.1, 5.9).empty()) << "a screen without the instrument rests both";
  for (auto [channel, seed] : {std::pair{101, 11.0f}, {102, 22.0f}}) {
    TVirtChannelSettings restored{};
    ASSERT_TRUE(set_.FindVirtChannel(channel)->GetSettings(restored));
    EXPECT_FLOAT_EQ(restored.InputMin, seed) << channel << " keeps the seed of the activity it ran in";
  }
}

}  // namespace
