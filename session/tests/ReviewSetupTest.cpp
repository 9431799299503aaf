// A recorded session opened for review: its unnamed events take their
// default labels, and a rejection rule marks the recorded samples beyond
// its threshold.
#include <gtest/gtest.h>

#include <vector>

#include "CursorAtMessageBox.h"
#include "RecordedSession.h"
#include "SessionWindowSupport.h"
#include "TempDir.h"
#include "TestSet.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/SessionEventFiles.h"
#include "datafiles/SessionEventStore.h"
#include "session/ArtifactDetectors.h"
#include "acquisition/AcquisitionValues.h"
#include "win32/Responder.h"
#include "win32/UserCursor.h"

namespace {

using acqtest::FakeBridge;

// Each test records a fake session, opens it for review and runs one review step of the window,
// then checks what that step left behind. Events and rejected segments live in process-wide lists,
// and the review state and duration are global too, so the fixture resets them around each test.
// The order is fixed: record and open, bind the channel set, build the window, act, and close the
// data file last. Expected values come from the source that fed the recording, so they follow the
// fake data if it changes.
constexpr uint32_t kSetupRate = 256;

class ReviewSetupTest : public ::testing::Test {
 protected:
  // Cleared before as well as after each test, because these globals may still hold what another
  // test in the same process left.
  void SetUp() override {
    TheReviewState() = ReviewState{};
    ClearSessionEventList();
    ClearSessionSegmentList();
  }
  void TearDown() override {
    ClearSessionEventList();
    ClearSessionSegmentList();
    TheReviewState() = ReviewState{};
    acq::Acquisition().m_values.reviewDuration = 0.0f;
  }

  // Records the blocks of channel 1 and opens the recording for review.
  void RecordAndOpen(int blocks) {
    // A fatal failure inside a helper only returns from that helper. The macro makes this method
    // stop too, and callers wrap it the same way.
    ASSERT_NO_FATAL_FAILURE(sessiontest::RecordFakeSession(dir.File("Session.dat"), {{1, kSetupRate}}, blocks));
    acqtest::AddEncoder(review, 1, {{1, kSetupRate}});
    ASSERT_NO_FATAL_FAILURE(sessiontest::OpenStoredRecording(review, dir.File("Session.dat")));
    // Sixteen blocks make a second, so 16 blocks give 1.0 s and 64 give 4.0 s. The divisor is a
    // double because an integer division would lose the fraction of other counts.
    TheReviewState().sessionLength = blocks / 16.0;
    acq::Acquisition().m_values.reviewDuration = static_cast<float>(blocks / 16.0);
  }

  acqtest::FakeDevices fakes;
  TempDir dir;
  // Declared last, so it is destroyed first, while the temporary folder and the fake devices still
  // exist.
  CDBChannelSet review;
};

TEST_F(ReviewSetupTest, UnnamedEventsTakeTheLabelsOfTheirTypes) {
  ASSERT_NO_FATAL_FAILURE(RecordAndOpen(16));
  AddSessionEvent(0.1, kEventUserMarker, CString());
  AddSessionEvent(0.2, kEventUserMarker, _T("Breath"));
  // The named marker before this one does not use up a number: this third marker is expected as
  // UM2, not UM3.
  AddSessionEvent(0.3, kEventUserMarker, CString());
  AddSessionEvent(0.4, kEventPause, CString());
  AddSessionEvent(0.5, kEventScreenChanged, CString());
  const CString events = CString(dir.File("Events.dat").c_str());
  ASSERT_TRUE(SaveSessionEventsFile(events));
  // With the list emptied, the events that the window labels can come only from the file saved in
  // its session folder.
  ClearSessionEventList();

  BoundChannelSet bound(review);
  TestSessionWindow frame(kSessionReview);
  frame.m_strSessionFolder = dir.File("").c_str();
  frame.m_strSessionFolder.TrimRight(_T("\\/"));
  frame.m_bAllowAutoRejection = false;  // no working settings with rules here
  ASSERT_TRUE(frame.PrepareReviewData());
  const std::vector<CString> expected = {_T("UM1"), _T("Breath"), _T("UM2"), LoadLangString(435), LoadLangString(442)};
  // Copies the labels out under the store's lock, so the comparison works on its own strings after
  // the lock has gone.
  auto labels = [] {
    std::vector<CString> found;
    SessionEventStoreLock lock;
    CPtrList& list = GetSessionEventList();
    for (POSITION p = list.GetHeadPosition(); p;)
      found.push_back(EventLabelText(static_cast<const TSessionEvent*>(list.GetNext(p))->label));
    return found;
  };
  EXPECT_EQ(labels(), expected);
  // Five labels are expected again, so this also fails if loading added to the listed events
  // instead of replacing them.
  ASSERT_TRUE(LoadSessionEventsFile(events));  // the labels were written back
  EXPECT_EQ(labels(), expected);
  review.CloseDataFile(false, false);
}

TEST_F(ReviewSetupTest, ARuleMarksTheRecordedSamplesBeyondItsThreshold) {
  ASSERT_NO_FATAL_FAILURE(RecordAndOpen(64));  // four seconds
  BoundChannelSet bound(review);
  TestSessionWindow frame(kSessionReview);
  ASSERT_TRUE(frame.ReadRecordingForReview(4.0));
  frame.ApplyAutoRejection(1, 0, 1900.0, 0, 0);

  std::vector<float> recorded;
  // Four seconds at 256 samples a second are samples 0 to 1023, the same indexes the recording was
  // made from.
  for (uint64_t i = 0; i < 4 * kSetupRate; ++i) recorded.push_back(FakeBridge::Sample(1, i));
  const auto expected = DetectThresholdExcursions(recorded.data(), recorded.size(), kSetupRate, 0, 1900.0, 1);
  // Fatal, because the first element is read below. One excursion also means that a single segment
  // must be in the store.
  ASSERT_EQ(expected.size(), 1u);
  // Held to the end of the test, since the segment examined below still belongs to the shared
  // list.
  SessionEventStoreLock lock;
  CPtrList& segments = GetSessionSegmentList();
  ASSERT_EQ(segments.GetCount(), 1);
  const auto* found = static_cast<const TSessionSegment*>(segments.GetHead());
  EXPECT_DOUBLE_EQ(found->start, expected[0].start);
  EXPECT_DOUBLE_EQ(found->end, expected[0].end);
  EXPECT_EQ(found->channel, 1);
  review.CloseDataFile(false, false);
}

// The count of the markers placed is shown once the wait cursor of their
// search has gone.
TEST_F(ReviewSetupTest, TheCountOfTemporaryMarkersShowsOverTheNormalCursor) {
  ASSERT_NO_FATAL_FAILURE(RecordAndOpen(64));
  BoundChannelSet bound(review);
  TestSessionWindow frame(kSessionReview);
  ASSERT_TRUE(frame.ReadRecordingForReview(4.0));
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"marcadores temporales", IDOK, 1);
  // Zero is not the arrow's value, so the check below cannot pass on a shape that was never read.
  UINT_PTR cursorAtBox = 0;
  {
    CursorAtMessageBox cursor;
    frame.PlaceTemporaryMarkers(1, 2);
    cursorAtBox = cursor.Shape();
  }
  EXPECT_EQ(responder.Requests().size(), 1u);
  EXPECT_EQ(cursorAtBox, reinterpret_cast<UINT_PTR>(IDC_ARROW));
  review.CloseDataFile(false, false);
}

// A channel that recorded nothing at all gives no marker and no count.
TEST_F(ReviewSetupTest, AChannelWithoutDataPlacesNoMarkerAndTellsNothing) {
  // Set before recording, because the samples are drawn from the source while the blocks are made.
  FakeBridge::Instance().SetSource([](int, uint64_t) { return acq::kNoData; });
  ASSERT_NO_FATAL_FAILURE(RecordAndOpen(32));
  BoundChannelSet bound(review);
  TestSessionWindow frame(kSessionReview);
  ASSERT_TRUE(frame.ReadRecordingForReview(2.0));
  win32::ScriptedResponder responder;
  // The answer is registered although no box is expected: one that does appear is answered and
  // then fails the check on the requests.
  responder.OnMessageBox(u"marcadores temporales", IDOK);
  frame.PlaceTemporaryMarkers(1, 2);
  EXPECT_TRUE(responder.Requests().empty());
  EXPECT_TRUE(GetSessionEventList().IsEmpty());
  review.CloseDataFile(false, false);
}

}  // namespace
