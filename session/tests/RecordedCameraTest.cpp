// The session's cameras through the session window, against camera
// windows that record what they are asked: the screen opens the session
// folder's videos at the replay time (".avi" first), review shows them in
// their instruments at once and moves them with the review, and the
// script's and the replay's camera operations (seek, speed, span, stop,
// close) reach them. A live run's cameras outlive the screens that show
// them, and a change of the video sound opens them before the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <utility>

#include "RecordingCamera.h"
#include "acquisition/CChannelSet.h"
#include "SessionWindowSupport.h"
#include "TempDir.h"
#include "instruments/CMovieInstrument.h"
#include "instruments/CameraSlots.h"
#include "datafiles/GlobalOptions.h"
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
  void Open(int mode, double replayTime, bool openDisplay = true) {
    TheReviewState() = ReviewState{};
    TheReviewState().sessionMode = mode;
    TheReviewState().reviewTime = replayTime;
    frame = new TestSessionWindow(mode, openDisplay);
    ASSERT_TRUE(frame->Create(nullptr, u"Session"));
    frame->m_strSessionFolder = win32::WindowsPath(dir.path().string()).c_str();
    movie = new CMovieInstrument(frame);
    ASSERT_TRUE(movie->Create(CMovieInstrument::kTemplateId, frame->ClientWindow()));
    frame->OpenScreenCameras();
  }
  bool Called(const std::string& call) const { return std::count(g_calls.begin(), g_calls.end(), call) > 0; }
  // Where the call stands among the calls so far; -1 when it was not made.
  long Order(const std::string& call, long after = -1) const {
    const auto from = g_calls.begin() + (after + 1);
    const auto found = std::find(from, g_calls.end(), call);
    return found == g_calls.end() ? -1 : static_cast<long>(found - g_calls.begin());
  }
  // A live window whose launcher chose one camera.
  void OpenLiveWithCamera() {
    ASSERT_NO_FATAL_FAILURE(Open(kSessionLive, 0.0, false));
    frame->m_nCameras = 1;
    frame->m_cameraDevices = {u"/dev/video0"};
  }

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

// Camera videos recorded with their sound replay at the recording's own
// speed while the video sound is on: another speed is refused with a word.
TEST_F(RecordedCameraTest, VideosWithTheirSoundKeepTheReplayAtItsOwnSpeed) {
  std::ofstream(dir.path() / "Camera1.mp3") << "x";
  const int videoSound = GlobalOptions.VideoSound;
  for (const bool soundOn : {true, false}) {
    SCOPED_TRACE(soundOn ? "video sound on" : "video sound off");
    GlobalOptions.VideoSound = soundOn ? 1 : 0;
    ASSERT_NO_FATAL_FAILURE(Open(kSessionReplay, 0.0));
    frame->SetVideoSoundItem();
    g_calls.clear();
    const size_t before = answers.Requests().size();
    frame->SetReplaySpeed(500);
    const std::vector<win32::ModalRequest> asked = answers.Requests();
    if (soundOn) {
      ASSERT_EQ(asked.size(), before + 1);
      EXPECT_EQ(asked.back().text.rfind(u"La velocidad de reproducción se ha ajustado a 1x.", 0), 0u);
      EXPECT_TRUE(Called("1230:SetPlaybackRate(1000)"));
      EXPECT_FALSE(Called("1230:SetPlaybackRate(2000)"));
    } else {
      EXPECT_EQ(asked.size(), before);
      EXPECT_TRUE(Called("1230:SetPlaybackRate(2000)"));
    }
    cameras::CloseCameras();
    frame->DestroyWindow();  // the frame goes with its window
    frame = nullptr;
  }
  GlobalOptions.VideoSound = videoSound;
}

// A new speed leaves the videos where the old one had them: a running
// replay puts a video that drifted back at the replay's time, a stopped
// or paused one leaves it.
TEST_F(RecordedCameraTest, ASpeedChangeOfARunningReplayPutsTheVideosBackAtTheReplayTime) {
  ASSERT_NO_FATAL_FAILURE(Open(kSessionReplay, 0.0));
  auto* camera = static_cast<RecordingCamera*>(TheCameraSlots()[0].capture);
  ASSERT_NE(camera, nullptr);
  // The replay stands 12 s into a recording of 256 values a second.
  CChannelSet& set = *frame->ChannelSet();
  const auto valuesPerSecond = std::exchange(set.valuesPerSecond, 256);
  const auto position = std::exchange(set.position, set.segmentStart + 12 * 4 * 256);
  EXPECT_DOUBLE_EQ(set.GetSessionTime(), 12.0);
  struct Case {
    const char* name;
    bool running, paused;
    double videoAt;
    bool putBack;
  };
  for (const Case& c : {Case{"running, drifted", true, false, 14.0, true},
                        Case{"running, in step", true, false, 12.25, false},
                        Case{"paused", true, true, 14.0, false},
                        Case{"stopped", false, false, 14.0, false}}) {
    SCOPED_TRACE(c.name);
    frame->m_bRunning = c.running;
    frame->m_bPaused = c.paused;
    camera->position = c.videoAt;
    g_calls.clear();
    frame->SetReplaySpeed(250);
    const long faster = Order("1230:SetPlaybackRate(4000)");
    ASSERT_GE(faster, 0);
    EXPECT_EQ(Order("1230:Seek(12)", faster) > faster, c.putBack);
    EXPECT_DOUBLE_EQ(camera->position, c.putBack ? 12.0 : c.videoAt);
  }
  frame->m_bRunning = frame->m_bPaused = false;
  set.valuesPerSecond = valuesPerSecond;
  set.position = position;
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

// Leaving a screen while the run records: the camera window leaves the
// movie instrument before it goes, hidden in the session window and still
// recording, and the next screen's movie instrument shows it.
TEST_F(RecordedCameraTest, ALiveRunsCameraOutlivesTheScreenThatShowedIt) {
  ASSERT_NO_FATAL_FAILURE(OpenLiveWithCamera());
  frame->m_bRunning = true;
  frame->StartSessionCameras();
  auto* camera = dynamic_cast<RecordingCamera*>(movie->m_attached);
  ASSERT_NE(camera, nullptr);
  frame->m_strScreenName = u"One.scr";
  frame->ReloadScreen();
  EXPECT_TRUE(frame->Instruments().empty());
  ASSERT_TRUE(IsWindow(camera->m_hWnd)) << "the camera went with its instrument";
  EXPECT_EQ(GetParent(camera->m_hWnd), frame->m_hWnd);
  EXPECT_FALSE(IsWindowVisible(camera->m_hWnd));
  EXPECT_FALSE(Called("1230:Stop"));
  g_calls.clear();
  movie = new CMovieInstrument(frame);
  ASSERT_TRUE(movie->Create(CMovieInstrument::kTemplateId, frame->ClientWindow()));
  frame->OpenScreenCameras();
  EXPECT_EQ(movie->m_attached, camera);
  EXPECT_EQ(GetParent(camera->m_hWnd), movie->m_hWnd);
  EXPECT_TRUE(Called("1230:Attach"));
  EXPECT_FALSE(Called("1230:BindDevice")) << "the open camera is kept";
  frame->m_bRunning = false;
}

// Video sound before the run: the camera opens at once with the new choice
// and shows in its instrument, but records nothing until the Start.
TEST_F(RecordedCameraTest, VideoSoundOpensALiveCameraThatRecordsFromTheStart) {
  const int before = GlobalOptions.VideoSound;
  GlobalOptions.VideoSound = 0;
  ASSERT_NO_FATAL_FAILURE(OpenLiveWithCamera());
  frame->OnVideoSound();
  EXPECT_EQ(GlobalOptions.VideoSound, 1);
  auto* camera = dynamic_cast<RecordingCamera*>(movie->m_attached);
  ASSERT_NE(camera, nullptr) << "the place mat still shows";
  const long started = Order("1230:Start");
  ASSERT_GE(started, 0);
  const long paused = Order("1230:Pause", started);
  EXPECT_GT(paused, started) << "the camera waits for the run";
  EXPECT_EQ(Order("1230:Start", started), -1);
  frame->StartSessionCameras();
  EXPECT_GT(Order("1230:Start", paused), paused) << "the run starts the camera";
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "1230:BindDevice"), 1) << "and opens no other";
  GlobalOptions.VideoSound = before;
}

// Camera 1 given up while camera 2 records: camera 2 still ends its
// recording with the session and goes on after a pause, so that its video
// is complete when the save moves it.
TEST_F(RecordedCameraTest, ACameraGivenUpLeavesTheOtherRecordingToTheEnd) {
  ASSERT_NO_FATAL_FAILURE(Open(kSessionLive, 0.0, false));
  frame->m_nCameras = 2;
  frame->m_cameraDevices = {u"/dev/video0", u"/dev/video1"};
  frame->m_bRunning = true;
  frame->StartSessionCameras();
  ASSERT_TRUE(Called("1231:Start"));
  frame->SendMessage(cameras::DeleteRecordedVideoMessage(), cameras::CameraIdentity(0), 0);
  EXPECT_EQ(cameras::CameraIdentity(0), 0u);
  g_calls.clear();
  cameras::AttachCameraVideos(false);
  EXPECT_TRUE(Called("1231:Attach"));
  cameras::EndCameraRecording();
  EXPECT_TRUE(Called("1231:Pause"));
  EXPECT_TRUE(Called("1231:Stop"));
  frame->m_bRunning = false;
}

// A camera given up during a run stays given up for the window: opened
// again (the video sound switched after the stop) it records no more, and
// its instrument shows the place mat.
TEST_F(RecordedCameraTest, ACameraGivenUpIsNotOpenedAgainInTheSameWindow) {
  const int before = GlobalOptions.VideoSound;
  ASSERT_NO_FATAL_FAILURE(OpenLiveWithCamera());
  frame->m_bRunning = true;
  frame->StartSessionCameras();
  ASSERT_TRUE(Called("1230:Start"));
  frame->SendMessage(cameras::DeleteRecordedVideoMessage(), cameras::CameraIdentity(0), 0);
  frame->m_bRunning = false;
  g_calls.clear();
  frame->OnVideoSound();
  EXPECT_FALSE(Called("1230:BindDevice"));
  EXPECT_EQ(dynamic_cast<RecordingCamera*>(movie->m_attached), nullptr) << "the place mat shows";
  GlobalOptions.VideoSound = before;
}

}  // namespace
