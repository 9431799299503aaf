// The stimulus control's display: the pictures and the marker on windowed
// renders, full screen on a set two-monitor layout with the stimulus
// window's broadcasts, and the shown picture's name in shared memory.
#include <cstring>
#include <filesystem>

#include "ChildProcess.h"
#include "FileLock.h"
#include "StimuluxHost.h"
#include "vcl/StimulusPicture.h"
#include "win32/FileMapping.h"
#include "win32/KernelObject.h"
#include "win32/Message.h"
#include "win32/Sync.h"
#include "win32/Wait.h"
#include "win32/Window.h"

namespace stimulux_test {

using StimDisplay = StimuluxTest;

// The broadcasts that reach a top-level window of the process.
class BroadcastListener {
 public:
  BroadcastListener() {
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = &BroadcastListener::Proc;
    windowClass.lpszClassName = u"StimBroadcastListener";
    RegisterClass(&windowClass);
    window_ = CreateWindowEx(0, u"StimBroadcastListener", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    SetWindowLongPtr(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~BroadcastListener() { DestroyWindow(window_); }
  int Count(const char16_t* name) {
    win32::test::PumpMessages();
    const UINT id = RegisterWindowMessage(name);
    return static_cast<int>(std::count(received_.begin(), received_.end(), id));
  }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<BroadcastListener*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
    if (self != nullptr && message >= 0xC000) self->received_.push_back(message);
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
  HWND window_ = nullptr;
  std::vector<UINT> received_;
};

constexpr const char16_t* kFull = u"QZR_VCL_STIM_FULL_SCREEN";
constexpr const char16_t* kNotFull = u"QZR_VCL_STIM_NOT_FULL_SCREEN";

TEST_F(StimDisplay, FocusPictureAndMarkerInTheWindow) {
  SetAllPictures();
  SetSlot(1, 1, 0.2f);
  stim_->put_DelayPeriod(1.0f);
  ASSERT_EQ(stim_->Play(), S_OK);
  NextPark();
  const Render render(host_->ControlWindow());
  render.Save("stimulux-focus");
  // The 400 x 200 frame at half size: the marker square covers x < 50 and
  // 25 <= y < 75, the picture the rest.
  EXPECT_EQ(render.At(160, 90), kColours[0]);
  EXPECT_EQ(render.At(49, 25), kBlack);
  EXPECT_EQ(render.At(49, 74), kBlack);
  EXPECT_EQ(render.At(50, 50), kColours[0]);
  EXPECT_EQ(render.At(10, 24), kColours[0]);
  EXPECT_EQ(render.At(10, 75), kColours[0]);
  stim_->Stop();
  // Idle, the control shows its background colour.
  stim_->put_BgColor(RGB(10, 20, 30));
  EXPECT_EQ(Render(host_->ControlWindow()).At(100, 50), RGB(10, 20, 30));
}

TEST_F(StimDisplay, TheProtocolStartsInFullScreenAndItsEndLeavesIt) {
  SetAllPictures();
  SetSlot(1, 1, 0.2f);
  stim_->put_DelayPeriod(1.0f);
  stim_->SetStartInFullScreen(-1);
  BroadcastListener listener;
  ASSERT_EQ(stim_->Play(), S_OK);
  HWND stimWindow = FindWindow(u"Stim Window", u"Stim Window");
  ASSERT_NE(stimWindow, nullptr);
  NextPark();
  EXPECT_EQ(Render(stimWindow).At(200, 20), kColours[0]);
  Drive({{true, false, 1.0f, 0.0f}});
  EXPECT_EQ(FindWindow(u"Stim Window", u"Stim Window"), nullptr);
  EXPECT_EQ(listener.Count(kNotFull), 1);
  // Still playing: Play starts nothing until Stop.
  EXPECT_EQ(stim_->Play(), S_OK);
  EXPECT_EQ(FindWindow(u"Stim Window", u"Stim Window"), nullptr);
  EXPECT_EQ(stim_->Stop(), S_OK);
}

TEST_F(StimDisplay, AMinimisedStimulusWindowComesBackWhileAProtocolPlays) {
  SetAllPictures();
  SetSlot(1, 1, 0.2f);
  stim_->SetStartInFullScreen(-1);
  ASSERT_EQ(stim_->Play(), S_OK);
  const LONG startUp = NextPark();
  HWND first = FindWindow(u"Stim Window", u"Stim Window");
  ASSERT_NE(first, nullptr);
  BroadcastListener listener;
  ::SendMessage(first, WM_SIZE, SIZE_MINIMIZED, 0);
  EXPECT_EQ(listener.Count(kNotFull), 1);
  // Timer 1 (10 ms) makes a new stimulus window; its sizing is silent and
  // timer 2 (30 ms) shows the focus picture on it again.
  for (int step = 0; step < 10; ++step) {
    clock_.Advance(std::chrono::milliseconds(10));
    for (int i = 0; i < 5; ++i) {
      win32::test::PumpMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  HWND second = FindWindow(u"Stim Window", u"Stim Window");
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(IsWindow(first));
  EXPECT_EQ(listener.Count(kFull), 0);
  EXPECT_EQ(Render(second).At(200, 20), kColours[0]);
  // The protocol goes on: its start-up wait ends as it would have.
  AdvanceTo(startUp);
  for (int i = 0; i < 2000 && EPInit() != 1; ++i) std::this_thread::sleep_for(std::chrono::microseconds(500));
  EXPECT_EQ(EPInit(), 1);
  stim_->Stop();
  EXPECT_EQ(FindWindow(u"Stim Window", u"Stim Window"), nullptr);
}

// A paused protocol stays paused while its display goes full screen and
// back to the window: nothing of it goes on until the host resumes it.
TEST_F(StimDisplay, APauseHoldsWhileTheDisplayChanges) {
  SetAllPictures();
  OpenLog();
  SetSlot(1, 1, 1.0f);
  ASSERT_EQ(stim_->Play(), S_OK);
  const LONG startUp = NextPark();
  AdvanceTo(startUp);
  Feed({true, false, 3.0f, 0.0f});
  const LONG shown = NextPark(startUp);  // the picture's 1000 ms
  stim_->Pause();
  VARIANT_BOOL result = 0;
  ASSERT_EQ(stim_->SetFullScreenMode(-1, &result), S_OK);
  const HWND stimWindow = FindWindow(u"Stim Window", u"Stim Window");
  ASSERT_NE(stimWindow, nullptr);
  ::SendMessage(stimWindow, WM_KEYDOWN, VK_ESCAPE, 0);
  clock_.Advance(std::chrono::seconds(3));
  win32::test::PumpMessages();
  ASSERT_TRUE(clock_.SettleAll());
  const std::string held = LogText();
  const size_t paused = held.rfind("\n\nPAUSE\n\n");
  ASSERT_NE(paused, std::string::npos);
  EXPECT_EQ(held.find("Actual Waiting Time", paused), std::string::npos) << held.substr(paused);

  // Resumed after the whole wait's length: the rest of it, 1000 ms.
  stim_->Resume();
  const LONG release = NextPark(shown);
  EXPECT_EQ(release - static_cast<LONG>(timeGetTime()), 1000);
  AdvanceTo(release);
  WaitUntilMoved(release);
  EXPECT_NE(LogText().find("\n\nRESUME\n\nActual Waiting Time was:  4000 \n", paused), std::string::npos);
  stim_->Stop();
}

class StimTwoMonitors : public StimuluxTest {
 protected:
  void SetUp() override {
    environment_.Set("SDL_AUDIODRIVER", "dummy");
    // The secondary monitor right of the primary, each with a panel at the
    // bottom of its work area.
    win32::SetMonitorLayout({{{0, 0, 400, 200}, {0, 0, 400, 180}}, {{400, 0, 700, 300}, {400, 0, 700, 280}}});
    ASSERT_GE(controls_test::RegisterControls(), 1);
    MakeControl();
    SetAllPictures();
  }
  void MoveHost(int x) { ::SetWindowPos(host_->m_hWnd, nullptr, x, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }
  HWND StimWindow() { return FindWindow(u"Stim Window", u"Stim Window"); }
  VARIANT_BOOL FullScreen(VARIANT_BOOL on, HRESULT expected) {
    VARIANT_BOOL result = -5;
    EXPECT_EQ(stim_->SetFullScreenMode(on, &result), expected);
    return result;
  }
};

using StimDisplayTwoMonitors = StimTwoMonitors;

TEST_F(StimDisplayTwoMonitors, AControlAcrossThePrimaryEdgeStaysWindowed) {
  MoveHost(300);
  EXPECT_EQ(FullScreen(-1, S_FALSE), 0);
  EXPECT_EQ(StimWindow(), nullptr);
}

TEST_F(StimDisplayTwoMonitors, RightOfThePrimaryTheSecondaryGoesFullScreen) {
  BroadcastListener listener;
  MoveHost(450);
  EXPECT_EQ(FullScreen(-1, S_OK), 1);
  HWND stimWindow = StimWindow();
  ASSERT_NE(stimWindow, nullptr);
  RECT area{};
  GetWindowRect(stimWindow, &area);
  EXPECT_EQ(area.left, 400);
  EXPECT_EQ(area.right, 700);
  EXPECT_EQ(area.bottom, 300);
  // The first resize of a new stimulus window is silent.
  EXPECT_EQ(listener.Count(kFull), 0);
  // The focus picture at the secondary's work-area size (300 x 280), its
  // marker at the left edge, centred on the picture.
  {
    const Render render(stimWindow);
    render.Save("stimulux-secondary");
    EXPECT_EQ(render.At(200, 140), kColours[0]);
    EXPECT_EQ(render.At(50, 140), kBlack);
    EXPECT_EQ(render.At(50, 89), kColours[0]);
    EXPECT_EQ(render.At(150, 290), kWhite);
  }
  ::SetWindowPos(stimWindow, nullptr, 400, 0, 300, 290, SWP_NOZORDER);
  EXPECT_EQ(listener.Count(kFull), 1);

  // Escape: windowed again, the stimulus window gone.
  ::SendMessage(stimWindow, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(listener.Count(kNotFull), 1);
  EXPECT_EQ(StimWindow(), nullptr);
  VARIANT_BOOL result = 0;
  EXPECT_EQ(stim_->SetFullScreenMode(0, &result), S_OK);  // already windowed: nothing
  EXPECT_EQ(result, 1);
}

TEST_F(StimDisplayTwoMonitors, EscapeShowsTheFocusPictureWindowed) {
  MoveHost(450);
  SetSlot(1, 1, 0.2f);
  ASSERT_EQ(stim_->Play(), S_OK);
  NextPark();
  EXPECT_EQ(FullScreen(-1, S_OK), 1);
  HWND stimWindow = StimWindow();
  ASSERT_NE(stimWindow, nullptr);
  BroadcastListener listener;
  ::SendMessage(stimWindow, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(listener.Count(kNotFull), 1);
  EXPECT_EQ(StimWindow(), nullptr);
  const auto [picture, marker] = Shown();
  EXPECT_EQ(picture, kColours[0]);
  EXPECT_EQ(marker, kBlack);
  stim_->Stop();
}

// The picture names' mapping and mutex are every process's: the tests that
// publish take turns with the computation library's tests.
testx::FileLock PictureObjectsLock() {
  return testx::FileLock(testx::MachineLockFolder() / "aurelon-stimulus-picture-objects.lock");
}

class StimDisplayShared : public StimuluxTest {
 protected:
  // Shows A1, the picture ...\Stims\face01.bmp, once.
  void ShowFace(SHORT sessionMode) {
    std::filesystem::create_directories(dir_.path() / "Stims");
    const std::filesystem::path face = dir_.path() / "Stims" / "face01.bmp";
    std::filesystem::copy_file(dir_.path() / "picture1.bmp", face);
    ASSERT_EQ(SetPicture(1, dir_.File("Stims\\face01.bmp")), 1);
    stim_->SetSessionMode(sessionMode);
    SetSlot(1, 1, 0.2f);
    stim_->put_DelayPeriod(1.0f);
    ASSERT_EQ(stim_->Play(), S_OK);
    Drive({{true, false, 1.0f, 0.0f}});
  }
  // The name as the computation library's reader sees it from another
  // process.
  std::string ReadInAnotherProcess() {
    const std::string out = (dir_.path() / "read.txt").string();
    testx::ChildProcess child(AURELON_STIM_CHILD, {"read", out});
    EXPECT_EQ(child.WaitFor(std::chrono::seconds(20)), 0);
    std::ifstream in(out);
    std::string name;
    std::getline(in, name);
    return name;
  }
};

TEST_F(StimDisplayShared, TheShownPictureNameIsPublished) {
  const testx::FileLock objects = PictureObjectsLock();
  SetAllPictures();
  ShowFace(0);
  HANDLE mapping = OpenFileMapping(FILE_MAP_READ, FALSE, vcl::StimulusPicture::kMappingName);
  ASSERT_NE(mapping, nullptr);
  const auto* block = static_cast<const char16_t*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 256));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(std::u16string(block, 10), u"face01.bmp");
  const auto* bytes = reinterpret_cast<const uint8_t*>(block);
  EXPECT_EQ(std::count(bytes + 20, bytes + 256, 0), 236);
  UnmapViewOfFile(block);
  CloseHandle(mapping);
  EXPECT_EQ(ReadInAnotherProcess(), "face01.bmp");
  BSTR current = nullptr;
  stim_->GetCurrentImage(&current);
  EXPECT_EQ(std::u16string(current), u"face01.bmp");
  SysFreeString(current);
}

TEST_F(StimDisplayShared, SessionModeOneCreatesNothing) {
  const testx::FileLock objects = PictureObjectsLock();
  SetAllPictures();
  ShowFace(1);
  EXPECT_EQ(OpenMutex(MUTEX_ALL_ACCESS, FALSE, vcl::StimulusPicture::kMutexName), nullptr);
  EXPECT_EQ(OpenFileMapping(FILE_MAP_READ, FALSE, vcl::StimulusPicture::kMappingName), nullptr);
}

TEST_F(StimDisplayShared, AMutexHeldElsewhereSkipsThePicture) {
  const testx::FileLock objects = PictureObjectsLock();
  SetAllPictures();
  OpenLog();
  const std::filesystem::path held = dir_.path() / "held", done = dir_.path() / "done";
  testx::ChildProcess child(AURELON_STIM_CHILD, {"hold", held.string(), done.string()});
  for (int i = 0; i < 4000 && !std::filesystem::exists(held); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(std::filesystem::exists(held));
  // The protocol thread waits two seconds of the stepped clock for the
  // mutex when it shows A1; the clock is moved on while it does.
  std::thread mover([&] {
    for (int i = 0; i < 400 && LogText().find("Could not get Mutex") == std::string::npos; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      BOOL waiting = FALSE;
      LONG until = 0;
      probe_->ProtocolWait(&waiting, &until);
      if (!waiting && EPInit() == 1 && Status() == 0) clock_.Advance(std::chrono::milliseconds(100));
    }
  });
  ShowFace(0);
  mover.join();
  std::ofstream(done) << "done";
  EXPECT_EQ(child.WaitFor(std::chrono::seconds(20)), 0);
  EXPECT_NE(LogText().find("!!!ERROR: Could not get Mutex after 2 seconds.We will not write to shared memory!!!\n"),
            std::string::npos);
}

}  // namespace stimulux_test
