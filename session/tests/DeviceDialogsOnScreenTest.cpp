// The sensor location and criteria dialogs on a real X display: each shown
// once through the display host and walked by X mouse and keyboard input
// along its main road, with screenshots kept in the renders folder.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "ChannelSetFiles.h"
#include "FocuslineOnScreen.h"
#include "datafiles/ProgramTexts.h"
#include "db/ProgramObjects.h"
#include "db/SettingsRecords.h"
#include "dialogs/CSensorLocations.h"
#include "dialogs/CSessionSensorLocations.h"
#include "dialogs/CSetCriterions.h"
#include "display/DisplayHost.h"
#include "win32/Message.h"
#include "win32/Window.h"

namespace devicedialogsonscreen {

using acqtest::AddRow;
using focuslinex::ScreenRect;

// Where a point of a control of a shown window lies on the X screen.
std::optional<POINT> OnScreen(HWND window, int control, int dx, int dy) {
  // No X window yet, or no geometry for it, gives no point rather than a wrong one.
  const unsigned long x = display::XWindowOf(window);
  if (x == 0) return std::nullopt;
  const auto geometry = focuslinex::GeometryOf(std::to_string(x));
  if (!geometry) return std::nullopt;
  RECT outer{}, item{};
  ::GetWindowRect(window, &outer);
  ::GetWindowRect(::GetDlgItem(window, control), &item);
  // Only the control's offset inside its window is taken from the window rectangles; the origin
  // comes from X, so the two coordinate systems need not agree. With X origin 100, window left 10,
  // control left 30 and dx 5, the point is at 125.
  return POINT{geometry->x + item.left - outer.left + dx, geometry->y + item.top - outer.top + dy};
}

// False means that no click was sent or that it failed. The walks below ignore this, so a lost
// click shows only in what the dialog does or stores afterwards.
bool ClickOn(HWND window, int control, int dx, int dy) {
  const auto at = OnScreen(window, control, dx, dy);
  return at && focuslinex::ClickAt(at->x, at->y);
}

void Shot(const std::string& name) {
  std::filesystem::create_directories(AURELON_RENDER_DIR);
  display::ScreenCapture::Take().SavePng(std::filesystem::path(AURELON_RENDER_DIR) / (name + ".png"));
}

// Waits, on the user's own thread, until the dialog is on the X screen.
bool AwaitShown(const std::atomic<HWND>& window) {
  // Up to 800 waits of 25 ms, about 20 seconds. The handle is read anew each round because another
  // thread sets it.
  for (int i = 0; i < 800; ++i) {
    const HWND hwnd = window.load();
    if (hwnd && display::XWindowOf(hwnd) != 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));  // settled in its place
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return false;
}

// Keeps the calling thread's windows alive while waiting, for about 20 seconds at most. The
// condition is asked again after the loop, so it must bear being called repeatedly, even once it
// has held.
bool Pump(const std::function<bool()>& done) {
  for (int i = 0; i < 800 && !done(); ++i) {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return done();
}

class DeviceDialogsOnScreen : public acqtest::ChannelSetFilesTest {
 public:
  void SetUp() override {
    // Comes first because the set's path and the folder used below belong to the base fixture.
    ChannelSetFilesTest::SetUp();
    Program().m_strCurrentChannelSetFile = u"set.chs";
    // Client 1 and session 1 match the folder "Clients/1/Sess0001" made below.
    g_nCurrentClientID = 1;
    g_nCurrentSessionID = 1;
    for (auto [letter, type] : {std::pair<char, int>{'A', 1}, {'B', 3}}) {
      AddRow<CRecPhysChan>(setPath, [&](CRecPhysChan& r) {
        // 'A' gives channel 1 and 'B' channel 2.
        r.PChannelNumber = short(letter - 'A' + 1);
        r.EncoderNumber = 1;
        r.EncoderChannel = CString(TCHAR(letter));
        r.SensorType = short(type);
        r.Description = letter == 'A' ? _T("Brazo") : _T("Cabeza");
      });
    }
    // The folder has to exist before the settings template is copied into it.
    std::filesystem::create_directories(dir.path() / "Clients" / "1" / "Sess0001");
    settings = CopyTemplate("Settings.emp", "Clients/1/Sess0001/Settings.dat");
    StampSettings(settings);
    StampFiles();
  }
  CString settings;
};

TEST_F(DeviceDialogsOnScreen, TheLocationAndCriteriaDialogsAreWalkedWithRealInput) {
  // Declared before the server, so it is destroyed after it and the variable holds for the
  // server's whole life.
  ScopedEnvironment env;
  env.Set("SDL_AUDIODRIVER", "dummy");
  testx::XvfbServer server;
  ASSERT_EQ(display::StartDisplayHost(), "");

  // Locations: the EMG row chosen with the mouse, a muscle with the keyboard.
  {
    CSensorLocations dialog(nullptr);
    std::atomic<HWND> window{nullptr};
    std::atomic<bool> walked{false};
    // DoModal keeps the test's thread busy until the dialog closes, so the input has to come from
    // a second thread, started beforehand.
    std::thread user([&] {
      if (!AwaitShown(window)) return;
      const HWND hwnd = window.load();
      // The pauses between the steps let the dialog's thread handle one input before the next
      // arrives. This row must be channel 1, as the stored record is checked for it.
      ClickOn(hwnd, CSensorLocations::kListId, 40, 30);
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      ClickOn(hwnd, CSensorLocations::kEmgBoxId, 20, 8);
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      // Down moves to the first muscle in the box just clicked and Return takes it; the stored
      // location is compared with that text.
      testx::Xdo("key Down Return");
      std::this_thread::sleep_for(std::chrono::milliseconds(400));
      Shot("dialogs_SensorLocationsOnScreen");
      ClickOn(hwnd, IDOK, 20, 8);
      walked = true;
    });
    // Only notes the window's handle; giving no answer leaves the dialog to be closed by the click
    // on its button.
    responder.OnDialog(CSensorLocations::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
      window = hwnd;
      return std::nullopt;
    });
    // The dialog's own modal loop runs; the window is known once it is made.
    std::thread watcher([&] {
      // A second way to learn the handle, polled for up to 10 seconds and ended as soon as either
      // side has set it.
      for (int i = 0; i < 400 && !window.load(); ++i) {
        if (dialog.m_hWnd) window = dialog.m_hWnd;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
      }
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Both threads use locals of this block by reference, and destroying a thread that is not
    // joined ends the program, so both are joined before the block closes.
    user.join();
    watcher.join();
    EXPECT_TRUE(walked);
  }
  {
    CADODatabase database;
    ASSERT_TRUE(database.Open(workingCopy));
    CRecSensorLocations rows(&database);
    rows.OpenTable(CADORecordset::openTable, true);
    // Fatal, because the fields below mean nothing without a row.
    ASSERT_FALSE(rows.IsEOF()) << "no location stored";
    EXPECT_EQ(rows.PChannelNumber, 1);
    EXPECT_EQ(rows.Location, LoadLangString(CSensorLocations::kFirstMuscleText));
  }

  // The stored locations in their own window, closed with its button.
  {
    bool forgotten = false;
    auto* window = new CSessionSensorLocations(nullptr, [&] { forgotten = true; });
    ASSERT_TRUE(window->CreateAndFill());
    // The handle is copied while the window exists; after the click only the handle is used, not
    // the pointer.
    const HWND hwnd = window->m_hWnd;
    window->ShowWindow(SW_SHOW);
    // This window has no modal loop, so the test's own thread must dispatch its messages. Being
    // fatal, the check also stands before the thread starts: leaving with an unjoined thread would
    // end the program.
    ASSERT_TRUE(Pump([&] { return display::XWindowOf(hwnd) != 0; }));
    std::thread user([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(400));
      Shot("dialogs_SessionSensorLocationsOnScreen");
      ClickOn(hwnd, IDCANCEL, 20, 8);
    });
    // Not fatal, so that the join below is reached even when the window stays open.
    EXPECT_TRUE(Pump([&] { return !::IsWindow(hwnd); })) << "the window stayed";
    user.join();
    EXPECT_TRUE(forgotten);
  }

  // Criteria: a row picked, its low limit typed, saved and written.
  {
    CSetCriterions dialog(nullptr);
    std::atomic<HWND> window{nullptr};
    std::thread watcher([&] {
      for (int i = 0; i < 400 && !window.load(); ++i) {
        if (dialog.m_hWnd) window = dialog.m_hWnd;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
      }
    });
    responder.OnDialog(CSetCriterions::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
      window = hwnd;
      return std::nullopt;
    });
    std::thread user([&] {
      if (!AwaitShown(window)) return;
      const HWND hwnd = window.load();
      ClickOn(hwnd, CSetCriterions::kListId, 30, 30);
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      ClickOn(hwnd, CSetCriterions::kLowId, 20, 8);
      // Eight BackSpaces from the end clear a value of up to eight characters; anything longer
      // would leave digits in front of the 5.
      testx::Xdo("key End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace type 5");
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      // The limit is saved with its own button before OK closes the dialog.
      ClickOn(hwnd, CSetCriterions::kSaveId, 20, 8);
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      Shot("dialogs_SetCriterionsOnScreen");
      ClickOn(hwnd, IDOK, 20, 8);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    user.join();
    watcher.join();
  }
  {
    CADODatabase database;
    // Reads the session's own settings file made in SetUp, after the dialog is gone, so the check
    // sees what was written and not what the dialog held.
    ASSERT_TRUE(database.Open(settings));
    CRecPhysChCriterions rows(&database);
    rows.Open(CADORecordset::openQuery, _T("SELECT * FROM PhysChCriterions WHERE PChannelNumber = 1"), true);
    ASSERT_FALSE(rows.IsEOF());
    EXPECT_FLOAT_EQ(rows.LowLimit, 5.0f);
  }
  // The display host is stopped while the X server still runs; the server ends only when the
  // test's locals are destroyed.
  display::StopDisplayHost();
}

}  // namespace devicedialogsonscreen
