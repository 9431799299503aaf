// A recorded session's cameras through the session window, against camera
// windows that record what they are asked: the screen opens the session
// folder's videos at the replay time (".avi" first), review shows them in
// their instruments at once and moves them with the review, and the
// script's and the replay's camera operations (seek, speed, span, stop,
// close) reach them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "RecordingCamera.h"
#include "SessionWindowSupport.h"
#include "TempDir.h"
#include "instruments/CMovieInstrument.h"
#include "instruments/CameraSlots.h"
#include "instruments/tests/ProgramTextsSetup.h"
#include "session/CameraRecording.h"
#include "win32/Path.h"
#include "win32/Responder.h"

namespace {

using camera_test::g_calls;
using camera_test::RecordingCamera;

class RecordedCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadProgramTexts();
    g_calls.clear();
    answers.OnMessageBox(u"", IDOK);
    cameras::SetCameraMaker([] { return std::make_unique<RecordingCamera>(); });
    for (const char* name : {"Camera1.avi", "Camera1.m4v"}) std::ofstream(dir.path() / name) << "x";
  }
  void TearDown() override {
    cameras::CloseCameras();
    cameras::SetCameraMaker(nullptr);
    if (frame && frame->m_hWnd) frame->DestroyWindow();
    TheReviewState() = ReviewState{};
  }

  // A session window of the mode over a screen with one movie instrument,
  // its session folder holding camera 1's videos.
  void Open(int mode, double replayTime) {
    TheReviewState() = ReviewState{};
    TheReviewState().sessionMode = mode;
    TheReviewState().reviewTime = replayTime;
    frame = new TestSessionWindow(mode);
    ASSERT_TRUE(frame->Create(nullptr, u"Session"));
    frame->m_strSessionFolder = win32::WindowsPath(dir.path().string()).c_str();
    movie = new CMovieInstrument(frame);
    ASSERT_TRUE(movie->Create(CMovieInstrument::kTemplateId, frame->ClientWindow()));
    frame->OpenScreenCameras();
  }
  bool Called(const std::string& call) const { return std::count(g_calls.begin(), g_calls.end(), call) > 0; }

  TempDir dir;
  win32::ScriptedResponder answers;
  CMainFrame* frame = nullptr;
  CMovieInstrument* movie = nullptr;
};

TEST_F(RecordedCameraTest, AReplaysScreenOpensTheVideoAtTheReplayTimeAndTheReplayDrivesIt) {
  ASSERT_NO_FATAL_FAILURE(Open(kSessionReplay, 3.0));
  EXPECT_TRUE(Called("1230:OpenFile(Camera1.avi)"));
  EXPECT_FALSE(Called("1230:OpenFile(Camera1.m4v)"));
  EXPECT_TRUE(Called("1230:SetStartPosition(3)"));
  EXPECT_TRUE(frame->CameraRecorded());
  EXPECT_TRUE(frame->ShowsRecordedCameraVideo());
  frame->SeekCameraPlayers(7.5);
  EXPECT_TRUE(Called("1230:Seek(7.5)"));
  // Speeds as the replay period: 500 ms a block is twice as fast.
  frame->SetReplaySpeed(500);
  EXPECT_TRUE(Called("1230:SetPlaybackRate(2000)"));
  frame->SetReplaySpeed(2000);
  EXPECT_TRUE(Called("1230:SetPlaybackRate(500)"));
  frame->SetCameraSpan(2.0, 4.0);
  frame->StopCameraPlayers(false);
  EXPECT_TRUE(Called("1230:PausePlayback"));
  frame->CloseCameraPlayers();
  EXPECT_FALSE(frame->CameraRecorded());
}

TEST_F(RecordedCameraTest, AReviewShowsTheVideoInItsInstrumentAtOnce) {
  ASSERT_NO_FATAL_FAILURE(Open(kSessionReview, 12.0));
  auto* camera = dynamic_cast<RecordingCamera*>(movie->m_attached);
  ASSERT_NE(camera, nullptr) << "the place mat still shows";
  EXPECT_EQ(camera->GetDlgCtrlID(), CQZVideoCapture::kCamera1Id);
  EXPECT_TRUE(Called("1230:SetStartPosition(12)"));
  // The review moved: the video follows to the new time.
  frame->SetReviewTime(20.5, false);
  EXPECT_TRUE(Called("1230:Seek(20.5)"));
}

TEST_F(RecordedCameraTest, ALiveScreenLeavesTheCamerasToTheRecording) {
  ASSERT_NO_FATAL_FAILURE(Open(kSessionLive, 0.0));
  EXPECT_TRUE(g_calls.empty());
  EXPECT_FALSE(frame->CameraRecorded());
}

}  // namespace
