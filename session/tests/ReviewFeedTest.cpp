// Review of a recorded session: the session window reads the recording
// into its instruments' buffers and shows the values at the review time.
#include <gtest/gtest.h>

#include <filesystem>

#include "ProbeInstrument.h"
#include "RecordedSession.h"
#include "SessionEnvironment.h"
#include "win32/Responder.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "ProgressBarLog.h"
#include "TestSet.h"
#include "instruments/CTextInstrument.h"
#include "instruments/ValueBlocks.h"
#include "SessionWindowSupport.h"
#include "acquisition/AcquisitionValues.h"
#include "acquisition/CVirtChannel.h"
#include "datafiles/SessionEventStore.h"

namespace {

using acqtest::FakeBridge;

class ReviewFeedTest : public ::testing::Test {
 protected:
  void SetUp() override { TheReviewState() = ReviewState{}; }
  void TearDown() override {
    TheReviewState() = ReviewState{};
    acq::Acquisition().m_values.reviewDuration = 0.0f;
  }

  // Opens the recording for review in `review`, its stored blocks
  // delivered at the recording's block rate.
  void OpenRecording(CDBChannelSet& review) {
    ASSERT_NO_FATAL_FAILURE(sessiontest::OpenStoredRecording(review, dir.File("Session.dat")));
  }

  // A recording of two seconds of channels 1 and 2 opened for review.
  void OpenTwoSeconds(CDBChannelSet& review) {
    ASSERT_NO_FATAL_FAILURE(Record(32));
    acqtest::AddEncoder(review, 1, {{1, 256}, {2, 256}});
    ASSERT_NO_FATAL_FAILURE(OpenRecording(review));
  }

  // A recording of two seconds opened for review with virtual channel 101,
  // input 1 plus the channel's constant (5).
  void OpenWithConstantChannel(CDBChannelSet& review) {
    ASSERT_NO_FATAL_FAILURE(Record(32));
    acqtest::AddEncoder(review, 1, {{1, 256}, {2, 256}});
    TVirtChannelSettings block = NewVirtChannelSettings();
    block.Coefficient1 = 0.0f;
    block.Coefficient2 = 1.0f;
    auto channel = std::make_unique<CVirtChannel>(101u, 1u, 1, 0, std::make_unique<TVirtChannelSettings>(block),
                                                  u"virtual", int16_t(256), 0);
    ASSERT_TRUE(review.AddVirtChannel(channel));
    ASSERT_TRUE(review.SetChannelValue(101, 5.0f));
    ASSERT_NO_FATAL_FAILURE(OpenRecording(review));
  }

  // What the numeric text of channel 101 shows at the sample.
  static CString ConstantChannelText(int sample, float constant) {
    CString text;
    text.Format(u"%.2f", static_cast<double>(FakeBridge::Sample(1, sample) + constant));
    return text;
  }

  // Records `blocks` live blocks of channels 1 and 2 (256 samples/s).
  void Record(int blocks) { sessiontest::RecordFakeSession(dir.File("Session.dat"), {{1, 256}, {2, 256}}, blocks); }

  acqtest::FakeDevices fakes;
  TempDir dir;
};

TEST_F(ReviewFeedTest, TheReviewTimeShowsTheRecordedValuesOfThatTime) {
  CDBChannelSet review;
  ASSERT_NO_FATAL_FAILURE(OpenTwoSeconds(review));

  BoundChannelSet bound(review);
  TestSessionWindow frame(kSessionReview);
  CTextInstrument first(&frame, CTextInstrument::kNumeric);
  CTextInstrument second(&frame, CTextInstrument::kNumeric);
  first.SourceID = 1;
  second.SourceID = 2;
  second.Precision = 0;
  ASSERT_TRUE(frame.ReadRecordingForReview(2.0));
  EXPECT_EQ(frame.WiredInputCount(), 2);

  struct Case {
    double time;
    int sample;
  } cases[] = {{0.5, 128}, {1.25, 320}, {0.0, 0}, {1.99, 509}};
  for (const Case& c : cases) {
    frame.SetReviewTime(c.time, false);
    CString expected;
    expected.Format(u"%.2f", static_cast<double>(FakeBridge::Sample(1, c.sample)));
    EXPECT_EQ(first.Text(), expected) << c.time;
    expected.Format(u"%d", static_cast<int>(FakeBridge::Sample(2, c.sample)));
    EXPECT_EQ(second.Text(), expected) << c.time;
  }
  frame.SetReviewTime(5.0, false);  // past the recording: nothing to show
  EXPECT_EQ(first.Text(), CString(u""));
  review.CloseDataFile(false, false);
}

// A numeric text of one element of an array channel (four bands a block,
// the first four samples of input 1) shows the element's value at the
// review time; where the recording lacks the element, its last value.
TEST_F(ReviewFeedTest, ANumericTextOfAnArrayElementShowsItsLatestRecordedValue) {
  constexpr int kElement = 2;
  // The element's samples are missing in the first two blocks and through
  // the second half-second.
  const auto missing = [](uint64_t index) {
    return (index < 32 || (index >= 128 && index < 256)) && index % 16 == kElement;
  };
  FakeBridge::Instance().SetSource([missing](int number, uint64_t index) {
    return number == 1 && missing(index) ? acq::kNoData : FakeBridge::Sample(number, index);
  });
  ASSERT_NO_FATAL_FAILURE(Record(32));
  CDBChannelSet review;
  acqtest::AddEncoder(review, 1, {{1, 256}, {2, 256}});
  acqtest::AddVirtual(review, {102, acqtest::FakeComputation::kBands, 1});
  ASSERT_NO_FATAL_FAILURE(OpenRecording(review));

  BoundChannelSet bound(review);
  TestSessionWindow frame(kSessionReview);
  CTextInstrument element(&frame, CTextInstrument::kNumeric);
  element.SourceID = 102;
  element.UseArrayElement(kElement, 4);
  ASSERT_TRUE(frame.ReadRecordingForReview(2.0));

  struct Case {
    double time;
    int sample;  // of input 1, the element of the block shown; -1 none yet
  } cases[] = {{0.0625, -1},
               {0.25, 4 * 16 + kElement},
               {0.5, 7 * 16 + kElement},
               {0.8, 7 * 16 + kElement},
               {1.5, 24 * 16 + kElement}};
  for (const Case& c : cases) {
    frame.SetReviewTime(c.time, false);
    const float value = c.sample < 0 ? 0.0f : FakeBridge::Sample(1, c.sample);
    CString expected;
    if (c.sample >= 0) expected.Format(u"%.2f", static_cast<double>(value));
    EXPECT_EQ(element.Text(), expected) << c.time;
    // What a bar graph, a scale or a percentage of the element shows.
    EXPECT_EQ(ReviewTimeValue(frame, 102, true, kElement, c.time), value) << c.time;
  }
  review.CloseDataFile(false, false);
}

// The report's graph writers show one span of the recording at a time and
// rewind afterwards: the frame is the span's whole seconds, the instruments
// show the span's start, and the rewind goes back to the recording's start.
TEST_F(ReviewFeedTest, ReportSpansShowTheirStartAndRewindToTheRecordingStart) {
  CDBChannelSet review;
  ASSERT_NO_FATAL_FAILURE(OpenTwoSeconds(review));
  BoundChannelSet bound(review);
  TestSessionWindow frame(kSessionReview);
  CTextInstrument value(&frame, CTextInstrument::kNumeric);
  value.SourceID = 1;
  ASSERT_TRUE(frame.ReadRecordingForReview(2.0));

  frame.ShowReviewSpan(1.25, 1.75);
  EXPECT_EQ(TheReviewState().timeWindow, 1) << "whole seconds of the span";
  EXPECT_DOUBLE_EQ(TheReviewState().reviewTime, 1.25);
  CString expected;
  expected.Format(u"%.2f", static_cast<double>(FakeBridge::Sample(1, 320)));
  EXPECT_EQ(value.Text(), expected);

  frame.RewindReview(33082);
  EXPECT_DOUBLE_EQ(TheReviewState().reviewTime, 0.0);
  expected.Format(u"%.2f", static_cast<double>(FakeBridge::Sample(1, 0)));
  EXPECT_EQ(value.Text(), expected);
  review.CloseDataFile(false, false);
}

// Back at the recording's start the instruments are drawn anew from there:
// reset, then given the data of the first window.
TEST_F(ReviewFeedTest, ARewindDrawsTheInstrumentsAgainFromTheStart) {
  CDBChannelSet review;
  ASSERT_NO_FATAL_FAILURE(OpenTwoSeconds(review));
  BoundChannelSet bound(review);
  TestSessionWindow frame(kSessionReview);
  CProbeInstrument graph(&frame, 4, {1});
  ASSERT_TRUE(frame.ReadRecordingForReview(2.0));
  frame.ShowReviewSpan(1.25, 1.75);
  graph.samples.clear();
  const int resets = graph.displayResets;
  frame.RewindReview(33082);
  EXPECT_GT(graph.displayResets, resets);
  ASSERT_FALSE(graph.samples.empty());
  EXPECT_FLOAT_EQ(graph.samples.front(), FakeBridge::Sample(1, 0));
  review.CloseDataFile(false, false);
}

// An instrument that cleared itself in review (another array element
// chosen) asks the window to draw it again: it shows the recording at the
// replay cursor once more.
TEST_F(ReviewFeedTest, AnInstrumentClearedInReviewIsDrawnAgainAtTheReplayCursor) {
  CDBChannelSet review;
  ASSERT_NO_FATAL_FAILURE(OpenTwoSeconds(review));
  BoundChannelSet bound(review);
  TestSessionWindow frame(kSessionReview);
  CTextInstrument value(&frame, CTextInstrument::kNumeric);
  value.SourceID = 1;
  ASSERT_TRUE(frame.ReadRecordingForReview(2.0));
  frame.SetReviewTime(1.25, false);
  CString expected;
  expected.Format(u"%.2f", static_cast<double>(FakeBridge::Sample(1, 320)));
  ASSERT_EQ(value.Text(), expected);
  value.ResetDisplay();
  ASSERT_NE(value.Text(), expected);
  static_cast<CScreen&>(frame).RefreshAtCurrentTime();
  EXPECT_EQ(value.Text(), expected);
  review.CloseDataFile(false, false);
}

// A redraw of the review (the restore of the line graphs, the end of a
// report) draws the instruments anew over the window they show.
TEST_F(ReviewFeedTest, ARedrawGivesTheInstrumentsTheirWindowAgain) {
  CDBChannelSet review;
  ASSERT_NO_FATAL_FAILURE(OpenTwoSeconds(review));
  BoundChannelSet bound(review);
  TestSessionWindow frame(kSessionReview);
  CProbeInstrument graph(&frame, 4, {1});
  ASSERT_TRUE(frame.ReadRecordingForReview(2.0));
  frame.ShowReviewSpan(1.0, 1.0);
  const std::vector<float> shown = graph.samples;
  graph.samples.clear();
  const int resets = graph.displayResets;
  // A report's capture of another span leaves the consumers there.
  review.SeekConsumers(0.0);
  frame.RedrawReview();
  EXPECT_GT(graph.displayResets, resets);
  EXPECT_EQ(graph.samples, shown);
  EXPECT_DOUBLE_EQ(TheReviewState().reviewTime, 1.0);
  review.CloseDataFile(false, false);
}

// After the settings of a reviewed channel changed, the whole recording is
// processed again: the instruments show the channel computed with the new
// setting, and the view stays at the time it showed.
TEST_F(ReviewFeedTest, ProcessingAReviewAgainShowsTheNewSettingsAtTheSameTime) {
  CDBChannelSet review;
  ASSERT_NO_FATAL_FAILURE(OpenWithConstantChannel(review));
  BoundChannelSet bound(review);
  TestSessionWindow frame(kSessionReview);
  CTextInstrument shown(&frame, CTextInstrument::kNumeric);
  shown.SourceID = 101;
  ASSERT_TRUE(frame.ReadRecordingForReview(2.0));
  TheReviewState().sessionLength = 2.0;
  const auto expected = &ConstantChannelText;
  frame.SetReviewTime(1.25, false);
  ASSERT_EQ(shown.Text(), expected(320, 5.0f));

  ASSERT_TRUE(review.SetChannelValue(101, 42.0f));
  frame.RecomputeReview();
  EXPECT_DOUBLE_EQ(TheReviewState().reviewTime, 1.25);
  EXPECT_EQ(shown.Text(), expected(320, 42.0f));
  frame.SetReviewTime(0.5, false);
  EXPECT_EQ(shown.Text(), expected(128, 42.0f)) << "from the recording's start";
  review.CloseDataFile(false, false);
}

// The whole-session statistics after a review change read the recording
// through the processing again first; without a change they do not.
TEST_F(ReviewFeedTest, WholeSessionStatisticsAfterAReviewChangeProcessTheRecordingAgain) {
  // The review's working settings, with no statistics chosen.
  sessiontest::FreshDataRoot();
  std::filesystem::copy_file(sessiontest::AppFolder() / "Settings.emp", sessiontest::DataRoot() / "SettingsTemp.dat");
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"", IDOK);  // none to show
  CDBChannelSet review;
  ASSERT_NO_FATAL_FAILURE(OpenWithConstantChannel(review));
  BoundChannelSet bound(review);
  TestSessionWindow frame(kSessionReview);
  CTextInstrument shown(&frame, CTextInstrument::kNumeric);
  shown.SourceID = 101;
  ASSERT_TRUE(frame.ReadRecordingForReview(2.0));
  TheReviewState().sessionLength = 2.0;
  const auto expected = [](float constant) { return ConstantChannelText(320, constant); };
  frame.SetReviewTime(1.25, false);
  ASSERT_TRUE(review.SetChannelValue(101, 7.0f));
  frame.OnWholeSessionStatistics();
  EXPECT_EQ(shown.Text(), expected(5.0f)) << "no change: the recording is not read again";

  TheReviewState().reviewChanged = true;
  frame.OnWholeSessionStatistics();
  EXPECT_FALSE(TheReviewState().reviewChanged);
  EXPECT_DOUBLE_EQ(TheReviewState().reviewTime, 1.25);
  EXPECT_EQ(shown.Text(), expected(7.0f));
  review.CloseDataFile(false, false);
}

// A session whose settings changed is processed with its recorded changes,
// and the next replay takes them again from the first one.
TEST_F(ReviewFeedTest, ProcessingASessionWithSettingChangesLeavesTheirReplayAtTheFirst) {
  CDBChannelSet review;
  ASSERT_NO_FATAL_FAILURE(OpenWithConstantChannel(review));
  BoundChannelSet bound(review);
  TestSessionWindow frame(kSessionReview);
  ASSERT_TRUE(frame.ReadRecordingForReview(2.0));
  ClearMultiSettingsList();
  AddMultiSettingsEntry(1.0, 101, kMultiSettingsValue, NewVirtChannelSettings(), 9.0f);
  acq::Acquisition().m_values.applyRecordedChanges = true;
  TheReviewState().multiSettingsSession = true;
  ASSERT_TRUE(frame.ProcessOpenDisplayData(true));
  EXPECT_FLOAT_EQ(review.FindVirtChannel(101)->settableValue, 9.0f) << "the change was replayed";
  EXPECT_EQ(review.changeCursor, -1);
  EXPECT_DOUBLE_EQ(review.lastAppliedChangeTime, 0.0);
  acq::Acquisition().m_values.applyRecordedChanges = false;
  ClearMultiSettingsList();
  review.CloseDataFile(false, false);
}

// A recording with rejection segments is processed with them on every
// step; one without is read straight through.
TEST_F(ReviewFeedTest, ProcessingWithSegmentsPassesThemToEveryStep) {
  CDBChannelSet review;
  ASSERT_NO_FATAL_FAILURE(OpenWithConstantChannel(review));
  BoundChannelSet bound(review);
  TestSessionWindow frame(kSessionReview);
  ASSERT_TRUE(frame.ReadRecordingForReview(2.0));
  ClearSessionSegmentList();
  ASSERT_TRUE(frame.ProcessOpenDisplayData(true));
  EXPECT_TRUE(review.RejectionSegments().empty());
  EXPECT_EQ(review.position, review.dataSize) << "to the recording's end";
  AddSessionSegments({TSessionSegment{0.5, 0.75, 1, {}}});
  ASSERT_TRUE(frame.ProcessOpenDisplayData(true));
  ASSERT_EQ(review.RejectionSegments().size(), 1u) << "the last step had them";
  EXPECT_DOUBLE_EQ(review.RejectionSegments()[0].start, 0.5);
  ClearSessionSegmentList();
  review.CloseDataFile(false, false);
}

// Each pass through the reviewed recording, the first reading and a
// processing again, reads its blocks behind the progress box ("Procesando
// los datos de la sesión..."): its bar climbs with the blocks read, out of
// the recording's 32.
TEST_F(ReviewFeedTest, EveryPassThroughTheRecordingShowsItsBlocksInTheProgressBox) {
  for (const bool again : {false, true}) {
    SCOPED_TRACE(again ? "processed again" : "opened for review");
    CDBChannelSet review;
    ASSERT_NO_FATAL_FAILURE(OpenWithConstantChannel(review));
    BoundChannelSet bound(review);
    TestSessionWindow frame(kSessionReview);
    CTextInstrument shown(&frame, CTextInstrument::kNumeric);
    shown.SourceID = 101;
    acqtest::ProgressBarLog log;
    if (again) ASSERT_TRUE(frame.ReadRecordingForReview(2.0));
    acq::SetComputationLibrary(&log);
    const bool done = again ? frame.ProcessOpenDisplayData(true) : frame.ReadRecordingForReview(2.0);
    acq::SetComputationLibrary(&fakes.computation);
    ASSERT_TRUE(done);
    log.ExpectClimbedTo(32);
    review.CloseDataFile(false, false);
  }
}

}  // namespace

namespace {

TEST(SessionSound, TheSoundSystemOpensOnTheAudioDriverAndTheSwitchSilencesFeedback) {
  ScopedEnvironment env;
  env.Set("SDL_AUDIODRIVER", "dummy");
  CDBChannelSet set;
  {
    BoundChannelSet bound(set);
    TestSessionWindow frame;
    ASSERT_TRUE(frame.OpenSoundSystem());
    EXPECT_NE(TheProgramFeedback().system, nullptr);
    EXPECT_TRUE(TheProgramFeedback().soundOn);
    frame.ToggleProgramSound();
    EXPECT_FALSE(TheProgramFeedback().soundOn);
    frame.ToggleProgramSound();
  }
  EXPECT_EQ(TheProgramFeedback().system, nullptr);  // closed with its window
}

}  // namespace
