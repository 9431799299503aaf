// The session's camera table against camera windows that record what they
// are asked: which windows a start or an opening makes, camera 1's sound,
// the recorded files it picks, the pairing of cameras with movie
// instruments by their camera flags, the periodic resync and the playing
// speed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "instruments/tests/ProgramTextsSetup.h"
#include "TempDir.h"
#include "datafiles/LanguageTexts.h"
#include "instruments/CMovieInstrument.h"
#include "instruments/CameraSlots.h"
#include "instruments/tests/ScreenSupport.h"
#include "media/CQZVideoCapture.h"
#include "session/CameraRecording.h"
#include "win32/Path.h"
#include "RecordingCamera.h"
#include "win32/Responder.h"

namespace {

namespace fs = std::filesystem;
using camera_test::g_calls;
using camera_test::RecordingCamera;

// Runs the cameras functions against real movie instruments in a test host window, with
// RecordingCamera windows made in place of real cameras. The cameras log what they are asked as
// text in the shared g_calls, which Calls filters, while Shown reads from an instrument which
// window it ended up with. A test usually places its instruments with Movies, then starts or opens
// the cameras, then attaches them. Tests that loop over a table call TearDown and SetUp
// themselves, so that a case begins with closed cameras and an empty log.
class CameraTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadProgramTexts();
    g_calls.clear();
    // Assigning the new responder directly would construct it while the old one still lives, so
    // the old one goes first.
    answers.reset();  // one responder at a time
    answers = std::make_unique<win32::ScriptedResponder>();
    answers->OnMessageBox(u"", IDOK);
    cameras::SetCameraMaker([] { return std::make_unique<RecordingCamera>(); });
    cameras::RearmCameraError();  // as a new session window does
    host = new CTestHost;  // the frame deletes itself with its window
    ASSERT_TRUE(host->Create(nullptr, u"Session"));
  }
  // Works from the inside out: the cameras close while the instruments showing them exist, and the
  // instruments go before their parent window. The maker is shared state outside the fixture, so
  // it is reset for whatever runs next.
  void TearDown() override {
    cameras::CloseCameras();
    cameras::SetCameraMaker(nullptr);
    movies.clear();
    if (host && host->m_hWnd) host->DestroyWindow();
    // DestroyWindow has already deleted the frame, so the pointer is dropped, not deleted.
    host = nullptr;
  }

  // Movie instruments of the screen in order, naming these cameras (0 or 1).
  void Movies(std::vector<int> flags) {
    for (int flag : flags) {
      auto movie = std::make_unique<CMovieInstrument>(host);
      movie->m_cameraFlag = flag;
      ASSERT_TRUE(movie->Create(CMovieInstrument::kTemplateId, host));
      movie->m_autoDelete = false;  // the test owns it
      movies.push_back(std::move(movie));
    }
    // At most the first two instruments are assigned, with null for a missing one. A second call
    // to Movies appends to the list, so movies[0] stays the instrument made first.
    cameras::AssignCameraInstruments(movies.size() > 0 ? movies[0].get() : nullptr,
                                     movies.size() > 1 ? movies[1].get() : nullptr);
  }
  bool Start(int devices, bool soundWanted = false) {
    std::vector<std::u16string> list;
    // One digit is appended, so i = 2 gives /dev/video2; this holds for up to ten devices.
    for (int i = 0; i < devices; ++i) list.push_back(u"/dev/video" + std::u16string(1, char16_t(u'0' + i)));
    // The address of audio goes along so that the start can clear the flag when camera 1 turns out
    // to have no sound.
    return cameras::StartCameraRecording(host, folder, list, cameras::kSessionFrameRate,
                                         cameras::Sound{soundWanted, &audio});
  }
  // The camera window shown by movie instrument n, or its place mat (0).
  int Shown(size_t n) {
    CWnd* attached = movies[n]->m_attached;
    // An instrument showing its own place mat counts as showing no camera. Otherwise the control
    // ID tells the cameras apart: 1230 for camera 1, 1231 for camera 2.
    return attached == &movies[n]->m_placeMat || !attached ? 0 : attached->GetDlgCtrlID();
  }
  // Matches any part of the logged text and keeps the order: "Sound" finds SetSound and GetSound
  // alike, and "Start" would also find SetStartPosition.
  std::vector<std::string> Calls(const std::string& part) {
    std::vector<std::string> found;
    for (const std::string& call : g_calls)
      if (call.find(part) != std::string::npos) found.push_back(call);
    return found;
  }
  // The cast holds while the maker in force makes RecordingCamera objects; slots count from 0, so
  // Camera(0) is window 1230.
  RecordingCamera* Camera(int slot) { return static_cast<RecordingCamera*>(TheCameraSlots()[size_t(slot)].capture); }
  void Touch(const char* name) { std::ofstream(dir.path() / name) << "x"; }

  CTestHost* host = nullptr;
  TempDir dir;
  // Built from dir, which must therefore stay declared above it: members are initialised in
  // declaration order.
  CString folder = win32::WindowsPath(dir.path().string()).c_str();
  bool audio = true;
  std::vector<std::unique_ptr<CMovieInstrument>> movies;
  std::unique_ptr<win32::ScriptedResponder> answers;
};

TEST_F(CameraTableTest, ALiveStartOpensOneWindowPerCameraUpToTwo) {
  struct Case {
    int devices;
    std::vector<std::string> bases;
    std::vector<int> shown;  // by the two movie instruments after the attach
  } cases[] = {
      {1, {"1230:SetOutputBase(camera1)"}, {1230, 0}},
      {2, {"1230:SetOutputBase(camera1)", "1231:SetOutputBase(camera2)"}, {1230, 1231}},
      {3, {"1230:SetOutputBase(camera1)", "1231:SetOutputBase(camera2)"}, {1230, 1231}},
  };
  for (const Case& c : cases) {
    // Also undoes the SetUp that the test framework ran before the first case.
    TearDown();
    SetUp();
    Movies({0, 1});
    ASSERT_TRUE(Start(c.devices));
    EXPECT_EQ(Calls("SetOutputBase"), c.bases) << c.devices;
    EXPECT_EQ(Calls("Start").size(), c.bases.size());
    cameras::AttachCameraVideos(false);
    EXPECT_EQ(Shown(0), c.shown[0]) << c.devices;
    EXPECT_EQ(Shown(1), c.shown[1]) << c.devices;
  }
}

TEST_F(CameraTableTest, OnlyCameraOneRecordsSoundAndOnlyWhenWanted) {
  struct Case {
    bool wanted;
    int answer;
    std::vector<std::string> asked;
    size_t boxes;
    bool audioAfter;
  } cases[] = {
      {true, 1, {"1230:SetSound(1)", "1230:GetSound", "1231:SetSound(0)"}, 0, true},
      {true, 0, {"1230:SetSound(1)", "1230:GetSound", "1231:SetSound(0)"}, 1, false},
      // No voice-capture device: nothing asked, nothing told.
      {false, 0, {"1230:SetSound(0)", "1231:SetSound(0)"}, 0, true},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    // Neither SetUp nor TearDown restores this flag, and the second case leaves it false.
    audio = true;
    // Must follow SetUp, which installs the plain maker. The lambda refers to c, so it may run
    // only during this pass of the loop.
    cameras::SetCameraMaker([&c] {
      auto camera = std::make_unique<RecordingCamera>();
      camera->soundAnswer = c.answer;
      return camera;
    });
    ASSERT_TRUE(Start(2, c.wanted));
    EXPECT_EQ(Calls("Sound"), c.asked);
    EXPECT_EQ(answers->Requests().size(), c.boxes);
    if (c.boxes == 1) EXPECT_EQ(answers->Requests()[0].text, std::u16string(LoadLangString(2294).GetString()));
    EXPECT_EQ(audio, c.audioAfter);
  }
}

TEST_F(CameraTableTest, CameraFlagsPairTwoCamerasWithTheirInstruments) {
  struct Case {
    std::vector<int> flags;
    std::vector<int> shown;
  } cases[] = {
      {{0, 1}, {1230, 1231}},
      {{1, 0}, {1231, 1230}},
      {{1, 1}, {1231, 1230}},  // both name camera 2: the second shows camera 1
      {{1}, {1231}},           // the only one names camera 2
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    Movies(c.flags);
    // Two devices in all cases, so with the single flag {1} camera 1 runs without an instrument to
    // show it.
    ASSERT_TRUE(Start(2));
    cameras::AttachCameraVideos(false);
    for (size_t i = 0; i < c.flags.size(); ++i) EXPECT_EQ(Shown(i), c.shown[i]) << c.flags[0] << c.flags.back() << i;
  }
}

TEST_F(CameraTableTest, ARecordedSessionOpensItsFilesAtTheReplayTime) {
  Movies({0, 1});
  Touch("Camera1.m4v");
  Touch("Camera1.avi");
  Touch("Camera2.m4v");
  Touch("Camera1.mp3");
  EXPECT_TRUE(cameras::HasRecordedCameraAudio(folder));
  cameras::OpenRecordedCameraVideos(host, folder, 12.5, true, cameras::Sound{true, &audio});
  // Camera 1 has both an .avi and an .m4v, and the .avi wins; camera 2 falls back to its .m4v.
  EXPECT_EQ(Calls("OpenFile"), (std::vector<std::string>{"1230:OpenFile(Camera1.avi)", "1231:OpenFile(Camera2.m4v)"}));
  EXPECT_EQ(Calls("SetStartPosition").front(), "1230:SetStartPosition(12.5)");
  EXPECT_EQ(Shown(0), 1230) << "review shows them at once";
  EXPECT_EQ(Shown(1), 1231);
}

TEST_F(CameraTableTest, ASessionWithoutCameraFilesOpensNothingAndSaysNothing) {
  Movies({0});
  cameras::OpenRecordedCameraVideos(host, folder, 0.0, true, cameras::Sound{true, &audio});
  // No message box either, although sound is wanted: missing files are not an error.
  EXPECT_TRUE(g_calls.empty());
  EXPECT_FALSE(cameras::AnyCameraOpen());
  EXPECT_TRUE(answers->Requests().empty());
  EXPECT_EQ(Shown(0), 0);
  EXPECT_FALSE(cameras::HasRecordedCameraAudio(folder));
}

// A camera whose window the system refuses.
class RefusedCamera : public RecordingCamera {
 public:
  // Returning FALSE here makes MFC give up creating the window, so the camera object exists but
  // its window does not.
  BOOL PreCreateWindow(CREATESTRUCT&) override { return FALSE; }
};

// A camera that cannot be made is told once for the session window, also
// when the cameras are opened again for another screen; a reload of the
// screens tells it again.
TEST_F(CameraTableTest, ACameraThatCannotBeMadeIsToldOnceUntilTheScreensReload) {
  cameras::SetCameraMaker([] { return std::make_unique<RefusedCamera>(); });
  Touch("Camera1.m4v");
  const auto openForAScreen = [&] {
    cameras::CloseCameras();
    Movies({0});
    cameras::OpenRecordedCameraVideos(host, folder, 0.0, false, cameras::Sound{});
  };
  openForAScreen();
  openForAScreen();
  ASSERT_EQ(answers->Requests().size(), 1u);
  EXPECT_EQ(answers->Requests()[0].text, std::u16string(LoadLangString(2335).GetString()));
  cameras::RearmCameraError();
  openForAScreen();
  // Requests accumulate: one from the first two openings, one more after the rearm.
  EXPECT_EQ(answers->Requests().size(), 2u);
}

TEST_F(CameraTableTest, DriftIsCorrectedAtTheTenSecondChecksOnly) {
  Touch("Camera1.m4v");
  cameras::OpenRecordedCameraVideos(host, folder, 0.0, false, cameras::Sound{});
  cameras::ResumeCameras(false);  // the check starts over
  RecordingCamera* camera = Camera(0);
  ASSERT_NE(camera, nullptr);
  // Drops what opening and resuming logged, so that a Seek found below comes from a resync.
  g_calls.clear();
  camera->position = 10.4;
  cameras::ResyncCamerasPeriodically(10.0);
  EXPECT_TRUE(Calls("Seek").empty()) << "0.4 s is close enough";
  camera->position = 15.0;
  // 5.6 s after the check at 10.0, so the 0.6 s of drift is left alone for now.
  cameras::ResyncCamerasPeriodically(15.6);
  EXPECT_TRUE(Calls("Seek").empty()) << "not yet 10 s since the last check";
  camera->position = 20.0;
  // 10.6 s after the last check and again 0.6 s off, which is now too much: the camera is sent to
  // the session's time, 20.6.
  cameras::ResyncCamerasPeriodically(20.6);
  EXPECT_EQ(Calls("Seek"), std::vector<std::string>{"1230:Seek(20.6)"});
  EXPECT_EQ(cameras::GetCameraPosition(), 20);
}

TEST_F(CameraTableTest, ThePlayingSpeedGoesToTheCamerasInThousandths) {
  Touch("Camera1.m4v");
  Touch("Camera2.m4v");
  cameras::OpenRecordedCameraVideos(host, folder, 0.0, false, cameras::Sound{});
  cameras::SetCameraPlaybackRate(2.0);
  cameras::SetCameraPlaybackRate(0.5);
  // 2.0 becomes 2000 and 0.5 becomes 500, and a rate reaches both cameras before the next one is
  // sent.
  EXPECT_EQ(Calls("SetPlaybackRate"), (std::vector<std::string>{"1230:SetPlaybackRate(2000)",
                                                                "1231:SetPlaybackRate(2000)",
                                                                "1230:SetPlaybackRate(500)",
                                                                "1231:SetPlaybackRate(500)"}));
  EXPECT_TRUE(answers->Requests().empty());
}

TEST_F(CameraTableTest, AStopShowsThePlaceMatsAndTheNextAttachRelaysTheCameras) {
  Movies({0});
  ASSERT_TRUE(Start(1));
  cameras::AttachCameraVideos(false);
  cameras::EndCameraRecording();
  EXPECT_EQ(Calls("Pause").size(), 1u);
  EXPECT_EQ(Calls("Stop").size(), 1u);
  EXPECT_EQ(Shown(0), 0);
  // The camera window outlived the stop: resuming puts 1230 back without a new start.
  cameras::ResumeCameras(false);
  EXPECT_EQ(Shown(0), 1230);
}

}  // namespace
