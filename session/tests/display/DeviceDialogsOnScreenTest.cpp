// The sensor location, criteria and sensor connection check dialogs on a
// real X display: each shown once through the display host and walked by X
// mouse and keyboard input along its main road, with screenshots kept in
// the renders folder.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "ChannelSetFiles.h"
#include "DialogsOnScreen.h"
#include "FocuslineOnScreen.h"
#include "acquisition/AcquisitionValues.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionValues.h"
#include "db/ChannelSetRecords.h"
#include "db/ProgramObjects.h"
#include "db/SettingsRecords.h"
#include "db/UnitRecords.h"
#include "dialogs/CInputString.h"
#include "dialogs/CPhysChannelConfig.h"
#include "dialogs/CSensorLocations.h"
#include "dialogs/CSessionSensorLocations.h"
#include "dialogs/CSetCriterions.h"
#include "display/DisplayHost.h"
#include "win32/Message.h"
#include "win32/Window.h"

namespace devicedialogsonscreen {

using acqtest::AddRow;
using focuslinex::ScreenRect;
using namespace dialogsonscreen;

// Lays out a channel set with two inputs and a session's settings file, then lets real X input
// work the dialogs while the test's own thread runs their message loops. A second thread plays the
// user, and it learns the window handle through an atomic that a responder or a polling thread
// fills. Once the loop ends, the threads are joined and the results are read back from the
// database files or the program's globals. The display host has to be started before a dialog is
// shown and is stopped after the last one.
class DeviceDialogsOnScreen : public acqtest::ChannelSetFilesTest {
 public:
  void SetUp() override {
    ChannelSetFilesTest::SetUp();
    Program().m_strCurrentChannelSetFile = u"set.chs";
    g_nCurrentClientID = 1;
    g_nCurrentSessionID = 1;
    // Input A becomes channel 1 with sensor type 1, and B becomes channel 2 ('B' - 'A' + 1) with
    // type 3. The tests below rely on these numbers.
    for (auto [letter, type] : {std::pair<char, int>{'A', 1}, {'B', 3}}) {
      AddRow<CRecPhysChan>(setPath, [&, letter = letter, type = type](CRecPhysChan& r) {
        r.PChannelNumber = short(letter - 'A' + 1);
        r.EncoderNumber = 1;
        r.EncoderChannel = CString(TCHAR(letter));
        r.SensorType = short(type);
        r.Description = letter == 'A' ? _T("Brazo") : _T("Cabeza");
      });
    }
    // The folder has to exist before the template is copied into it. Its path follows the client
    // and session numbers set to 1 above.
    std::filesystem::create_directories(dir.path() / "Clients" / "1" / "Sess0001");
    settings = CopyTemplate("Settings.emp", "Clients/1/Sess0001/Settings.dat");
    StampSettings(settings);
    StampFiles();
  }
  CString settings;
};

TEST_F(DeviceDialogsOnScreen, TheLocationAndCriteriaDialogsAreWalkedWithRealInput) {
  ScopedEnvironment env;
  env.Set("SDL_AUDIODRIVER", "dummy");
  testx::XvfbServer server;
  ASSERT_EQ(display::StartDisplayHost(), "");

  // Locations: the EMG row chosen with the mouse, a muscle with the keyboard.
  {
    CSensorLocations dialog(nullptr);
    std::atomic<HWND> window{nullptr};
    std::atomic<bool> walked{false};
    // Runs beside DoModal, which holds the test's thread until the dialog closes. An early return
    // leaves walked false, which the check after the joins reports.
    std::thread user([&] {
      if (!AwaitShown(window)) return;
      const HWND hwnd = window.load();
      ClickOn(hwnd, CSensorLocations::kListId, 40, 30);
      // Waits between the clicks so that the list's choice is handled before the box that depends
      // on it is clicked.
      display::AwaitInputTaken(hwnd);
      ClickOn(hwnd, CSensorLocations::kEmgBoxId, 20, 8);
      display::AwaitInputTaken(hwnd);
      testx::Xdo("key Down Return");
      AwaitDrawn(hwnd);
      Shot("dialogs_SensorLocationsOnScreen");
      ClickOn(hwnd, IDOK, 20, 8);
      walked = true;
    });
    responder.OnDialog(CSensorLocations::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
      window = hwnd;
      // An empty answer leaves the dialog to its own modal loop instead of ending it with a
      // scripted button.
      return std::nullopt;
    });
    // The dialog's own modal loop runs; the window is known once it is made.
    std::thread watcher([&] {
      // Polls for at most 400 x 25 ms = 10 seconds, and stops sooner once either this thread or
      // the responder has stored the handle.
      for (int i = 0; i < 400 && !window.load(); ++i) {
        if (dialog.m_hWnd) window = dialog.m_hWnd;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
      }
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Both threads hold references to locals of this block, so they must end before it does.
    user.join();
    watcher.join();
    EXPECT_TRUE(walked);
  }
  {
    CADODatabase database;
    ASSERT_TRUE(database.Open(workingCopy));
    CRecSensorLocations rows(&database);
    rows.OpenTable(CADORecordset::openTable, true);
    ASSERT_FALSE(rows.IsEOF()) << "no location stored";
    // The row clicked was input A's, hence channel 1, and a single Down in the muscle box reached
    // the first muscle.
    EXPECT_EQ(rows.PChannelNumber, 1);
    EXPECT_EQ(rows.Location, LoadLangString(CSensorLocations::kFirstMuscleText));
  }

  // The stored locations in their own window, closed with its button.
  {
    bool forgotten = false;
    auto* window = new CSessionSensorLocations(nullptr, [&] { forgotten = true; });
    ASSERT_TRUE(window->CreateAndFill());
    // The handle is copied out because the later checks ask about the window after it has closed,
    // when the object should no longer be touched.
    const HWND hwnd = window->m_hWnd;
    window->ShowWindow(SW_SHOW);
    // The user thread asks for the X window's id straight away, so that id must exist before the
    // thread starts.
    ASSERT_TRUE(Pump([&] { return display::XWindowOf(hwnd) != 0; }));
    std::thread user([&] {
      focuslinex::AwaitSettled(std::to_string(display::XWindowOf(hwnd)));
      AwaitDrawn(hwnd);
      Shot("dialogs_SessionSensorLocationsOnScreen");
      ClickOn(hwnd, IDCANCEL, 20, 8);
    });
    // This window has no modal loop, so the test's thread has to pump messages itself for the
    // user's click to be handled.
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
      display::AwaitInputTaken(hwnd);
      ClickOn(hwnd, CSetCriterions::kLowId, 20, 8);
      // End puts the caret behind the text and eight BackSpaces clear up to eight characters, so
      // the field holds just 5 when Save is clicked.
      testx::Xdo("key End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace type 5");
      ClickOn(hwnd, CSetCriterions::kSaveId, 20, 8);
      AwaitDrawn(hwnd);
      Shot("dialogs_SetCriterionsOnScreen");
      ClickOn(hwnd, IDOK, 20, 8);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    user.join();
    watcher.join();
  }
  {
    CADODatabase database;
    ASSERT_TRUE(database.Open(settings));
    CRecPhysChCriterions rows(&database);
    // Channel 1 is the row picked in the list; the 5 typed there must come back as 5.0 from the
    // session's settings file.
    rows.Open(CADORecordset::openQuery, _T("SELECT * FROM PhysChCriterions WHERE PChannelNumber = 1"), true);
    ASSERT_FALSE(rows.IsEOF());
    EXPECT_FLOAT_EQ(rows.LowLimit, 5.0f);
  }
  display::StopDisplayHost();
}

// The connection check with the sensor of input B missing: the user
// double-clicks its row, types the constant that stands in for it and
// starts with OK; the table of replaced inputs holds it at the protocol's
// rate of that input.
TEST_F(DeviceDialogsOnScreen, TheConnectionCheckTakesAConstantForAMissingSensor) {
  {
    CADODatabase database;
    ASSERT_TRUE(database.Open(setPath));
    CRecChannelSetInfo info(&database, true);
    info.OpenTable(CADORecordset::openTable, false);
    info.AddNew();
    info.NumberOfEncoders = 1;
    info.EncoderID = 1;
    info.ProtocolID = 0;
    info.Encoder1PhysChanStatus = 0b11;
    info.Update();
  }
  // SetUp stamped the files already, but the channel set has gained a row since.
  StampFiles();
  // The types are those that SetUp gave inputs A and B.
  for (int type : {1, 3}) AddSensor(type, 0, 1, 0);
  // Protocol 0 is the one named by the channel set and by the global below. The two rates differ,
  // so the 256 checked at the end can only be the second input's.
  AddRow<CRecEncoderProtocol>(unitPath, [](CRecEncoderProtocol& r) {
    r.ProtocolID = 0;
    r.RateChannel1 = 2048;
    r.RateChannel2 = 256;
  });
  DeviceFunctionTable& device = acq::Acquisition().m_deviceFunctions;
  // The function table is shared by the whole program, so a copy is kept and put back after the
  // dialog.
  const DeviceFunctionTable kept = device;
  device.GetSensorStatus = [](int32_t) { return int32_t(0b01); };  // only input A's sensor
  device.GetSensorCode = [](int32_t channel) { return int32_t(channel == 0 ? 1 : 254); };
  g_nNumberOfEncoders = 1;
  g_nCurrentEncoderProtocol = 0;
  g_nEncoderModelChannelCount = 10;
  // Inputs A and B are both needed (0b11) while the status reports 0b01, which leaves bit 1, input
  // B, as the missing one.
  g_nNeededInputMask[0] = 0b11;
  ClearReplacedInputs();

  ScopedEnvironment env;
  env.Set("SDL_AUDIODRIVER", "dummy");
  testx::XvfbServer server;
  ASSERT_EQ(display::StartDisplayHost(), "");
  std::atomic<HWND> window{nullptr}, input{nullptr};
  // The zeroed left field also serves as the request: LVM_GETITEMRECT reads it as LVIR_BOUNDS and
  // returns the whole row.
  RECT missingRow{};  // input B's row, in the list's client coordinates
  responder.OnDialog(CPhysChannelConfig::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
    ::SendMessage(::GetDlgItem(hwnd, CPhysChannelConfig::kListId), LVM_GETITEMRECT, 1,
                  reinterpret_cast<LPARAM>(&missingRow));
    // Stored after the rectangle is filled, because the user thread starts on this handle and then
    // reads missingRow.
    window = hwnd;
    return std::nullopt;
  });
  responder.OnDialog(CInputString::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
    input = hwnd;
    return std::nullopt;
  });
  std::atomic<bool> typed{false};
  std::thread user([&] {
    if (!AwaitShown(window)) return;
    const HWND hwnd = window.load();
    Shot("dialogs_PhysChannelConfigOnScreen");
    const auto row = OnScreen(hwnd, CPhysChannelConfig::kListId, missingRow.left + 30,
                              (missingRow.top + missingRow.bottom) / 2 + 2);
    if (!row) return;
    // Two clicks 60 ms apart at one spot, close enough to count as a double-click.
    testx::Xdo("mousemove " + std::to_string(row->x) + " " + std::to_string(row->y) + " click --repeat 2 --delay 60 1");
    if (!AwaitShown(input)) return;
    testx::Xdo("key ctrl+a BackSpace type 3");
    AwaitDrawn(input.load());
    Shot("dialogs_PhysChannelConfigConstantOnScreen");
    testx::Xdo("key Return");
    typed = true;
    // OK in the dialog beneath is clicked only once the constant's box is gone, so the click does
    // not meet a window still held by that box.
    if (!AwaitGone(input.load())) return;
    AwaitDrawn(hwnd);
    Shot("dialogs_PhysChannelConfigTakenOnScreen");
    ClickOn(hwnd, IDOK, 20, 8);
  });
  CPhysChannelConfig dialog(nullptr);
  const INT_PTR result = dialog.DoModal();
  user.join();
  display::StopDisplayHost();
  // The globals are restored before the checks, while the replaced inputs stay until the checks
  // have read them.
  device = kept;
  g_nNeededInputMask[0] = 0;
  g_nNumberOfEncoders = 0;
  g_nEncoderModelChannelCount = 0;
  EXPECT_TRUE(typed) << "the constant's box did not come";
  EXPECT_EQ(result, IDOK);
  // Channels count from 1 here, so input B is 2. The -1 in the next entry shows that no second
  // input was replaced.
  EXPECT_EQ(g_ReplacedInputs[0].nChannel, 2);
  EXPECT_FLOAT_EQ(g_ReplacedInputs[0].fValue, 3.0f);
  EXPECT_EQ(g_ReplacedInputs[0].nRate, 256);
  EXPECT_EQ(g_ReplacedInputs[1].nChannel, -1);
  ClearReplacedInputs();
}

}  // namespace devicedialogsonscreen
