// The sound dialogs used on a real X display: the sound manager opened from
// the session window's menu bar, its row picked and Highlight pressed with
// the mouse, and closed with its Close button; then the instrument's sound
// dialog and the wave-file chooser its button opens, a file added with the
// mouse and keyboard and both closed with OK.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "AwaitShown.h"
#include "DialogsOnScreen.h"
#include "ScopedEnvironment.h"
#include "SessionEnvironment.h"
#include "SessionWindowSupport.h"
#include "TestSet.h"
#include "XvfbServer.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/LanguageTexts.h"
#include "db/ScreenRecords.h"
#include "display/DisplayHost.h"
#include "display/PopupMenuWindow.h"
#include "display/ScreenCapture.h"
#include "gdi/MenuLook.h"
#include "instruments/CSoundFileSelect.h"
#include "instruments/CSoundManager.h"
#include "instruments/CSoundSelect.h"
#include "instruments/CTextInstrument.h"
#include "instruments/ReviewState.h"
#include "review/SessionWindowIds.h"
#include "sound/tests/SoundProbe.h"
#include "testsupport/DatabaseRows.h"

namespace soundonscreen {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Two threads share the work. The test thread owns the windows and handles their messages, in
// PumpUntil or in a dialog's own modal loop, while a second thread plays the user: it waits for a
// window, sends X input at its place on the screen and waits for the window to go. What that
// thread saw comes back in atomic flags, checked once it is joined. Two such rounds run on one
// frame and one instrument, tied together by the feedback row of control 5, written first and read
// back last.
constexpr int kSoundingId = 5;

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds patience = 30s) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    MSG msg;
    // PeekMessage comes back at once from an empty queue, where GetMessage would block and neither
    // the condition nor the deadline would be looked at again.
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

using sessiontest::AwaitShown;

// The offset counts from the window's outer corner, borders and caption included, not from its
// client area. With the corner at (100, 100), At(hwnd, 300, 250) gives "400 350", ready to follow
// mousemove.
std::string At(HWND hwnd, int x, int y) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return std::to_string(r.left + x) + " " + std::to_string(r.top + y);
}

std::string CentreOf(HWND item) {
  RECT r{};
  GetWindowRect(item, &r);
  return std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2);
}

TEST(SoundDialogsOnScreen, TheManagerOpensFromTheSessionMenuAndHighlightsThePickedInstrument) {
  ScopedEnvironment env;
  env.Set("SDL_AUDIODRIVER", "dummy");
  testx::XvfbServer server;
  ASSERT_EQ(display::StartDisplayHost(), "");
  sessiontest::FreshDataRoot();
  // The review state is global, so it is reset here and again at the end to keep one test's
  // selection out of the next.
  TheReviewState() = ReviewState{};
  const fs::path folder = sessiontest::DataRoot() / "Screens" / "set";
  fs::create_directories(folder);
  fs::copy_file(sessiontest::AppFolder() / "Screens.emp", folder / "Main.scr");
  const CString screenPath = sessiontest::SuitePath(folder / "Main.scr");
  fixture::AddRow<CRecFeedback>(screenPath, [](CRecFeedback& r) {
    r.ControlID = kSoundingId;
    r.AudioAbove = kWaveFiles;
    r.FileNameAbove1 = u"a.wav";
  });
  ASSERT_TRUE(WriteScreenTrailer(TScreenFileInfo{}, screenPath, true));
  // The manager is later found by this title alone; an empty one would match an untitled window
  // instead, so it is ruled out first.
  const CString caption = LoadLangString(6012);
  ASSERT_FALSE(caption.IsEmpty());

  CDBChannelSet set;
  BoundChannelSet bound(set);
  CMainFrame& frame = *NewSessionWindow(kSessionLive);  // deletes itself with its window
  ASSERT_TRUE(frame.Create(nullptr, u"Session", WS_OVERLAPPEDWINDOW, CRect(100, 100, 700, 500)));
  ::SetMenu(frame.m_hWnd, ::LoadMenu(AfxGetInstanceHandle(), MAKEINTRESOURCE(sessionwnd::kMenu)));
  ASSERT_TRUE(OpenDataFile(frame.ScreenDatabase(), screenPath));
  frame.m_strScreenName = u"Main.scr";
  {
    // The instrument is built on the frame, so this block ends its life before the frame is
    // destroyed below.
    CTextInstrument sounding(&frame, CTextInstrument::kNumeric);
    sounding.m_controlId = kSoundingId;
    frame.ShowWindow(SW_SHOW);
    ASSERT_TRUE(PumpUntil([&] { return display::XWindowOf(frame.m_hWnd) != 0; }));
    ASSERT_TRUE(testx::Xdo("mousemove " + At(frame.m_hWnd, 300, 250) + " click 1"));
    ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == frame.m_hWnd; }));

    std::atomic<bool> managerShown{false}, managerGone{false}, rowHighlighted{false};
    // Runs on the second thread and gives up at the first window that does not come. Flags not yet
    // set then stay false and show how far it got.
    const auto walk = [&] {
      // Tools is the fifth menu of the bar; Sound Manager its third item.
      // The pointer picks them where the menu look places them.
      const RECT tools = gdi::MenuBarItemRect(frame.m_hWnd, 4);
      testx::Xdo("mousemove " + std::to_string((tools.left + tools.right) / 2) + " " +
                 std::to_string((tools.top + tools.bottom) / 2) + " click 1");
      HWND dropDown = AwaitShown([] { return FindWindowEx(nullptr, nullptr, display::kPopupMenuClass, nullptr); });
      if (!dropDown) return;
      // Positions count from zero: 4 is the fifth menu, 2 its third item. The top is used as an
      // offset within the drop-down, and 6 pixels more put the pointer inside the item instead of
      // on its edge.
      const int itemTop = gdi::PopupMenuItemTop(GetSubMenu(GetMenu(frame.m_hWnd), 4), 2);
      testx::Xdo("mousemove " + At(dropDown, 20, itemTop + 6) + " click 1");
      HWND manager = AwaitShown([&] { return FindWindowEx(nullptr, nullptr, nullptr, caption); });
      if (!manager) return;
      managerShown = true;
      HWND list = GetDlgItem(manager, CSoundManager::kListId);
      // The first row lies under the list's header.
      testx::Xdo("mousemove " + At(list, 150, 30) + " click 1");
      {
        RECT r{};
        GetWindowRect(list, &r);
        display::ScreenCapture screen = display::ScreenCapture::Take();
        // Up to 400 tries of 50 ms, some 20 seconds plus the captures. The pixel tested lies at
        // the clicked height, 100 pixels right of the pointer (250 against 150), and must match
        // the highlight colour exactly. The last picture is saved either way.
        for (int i = 0; i < 400 && !rowHighlighted; ++i) {
          std::this_thread::sleep_for(50ms);
          screen = display::ScreenCapture::Take();
          rowHighlighted = screen.At(r.left + 250, r.top + 30) == GetSysColor(COLOR_HIGHLIGHT);
        }
        screen.SavePng(fs::path(AURELON_RENDER_DIR) / "sound_dialogs_on_screen_manager.png");
      }
      testx::Xdo("mousemove " + CentreOf(GetDlgItem(manager, CSoundManager::kHighlightId)) + " click 1");
      // Close has to wait for the blinking to end, as that is when the instrument gets selected;
      // 1000 ms leaves 400 to spare.
      std::this_thread::sleep_for(1000ms);  // the blinking takes 600 ms
      testx::Xdo("mousemove " + CentreOf(GetDlgItem(manager, IDOK)) + " click 1");
      for (int i = 0; i < 2000 && IsWindow(manager); ++i) std::this_thread::sleep_for(10ms);
      managerGone = !IsWindow(manager);
    };
    std::thread user([&] {
      walk();
      // Whatever the walk left open (a menu, a dialog) is closed, so that a
      // failure ends the test instead of holding it.
      for (int i = 0; i < 4 && !managerGone; ++i) testx::Xdo("key Escape");
    });
    const bool finished = PumpUntil([&] { return managerGone.load(); });
    // The join comes before the checks: the thread uses this scope's variables by reference, and a
    // std::thread destroyed while still joinable ends the whole process.
    user.join();
    EXPECT_TRUE(managerShown) << "the menu item opened no sound manager";
    EXPECT_TRUE(finished) << "the sound manager was not closed";
    EXPECT_TRUE(rowHighlighted) << "the clicked row was not selected";
    // The blinking ends with the instrument selected.
    EXPECT_EQ(TheReviewState().currentInstrument, &sounding);
    // The instrument is a local of this block, so the global state must not go on pointing at it.
    TheReviewState().currentInstrument = nullptr;

    // The instrument's sound dialog: its above side's button opens the
    // chooser of wave files, where the second file is picked and added.
    fs::create_directories(sessiontest::DataRoot() / "Waves");
    for (const char* name : {"a.wav", "b.wav"})
      sound_test::WriteToneWav((sessiontest::DataRoot() / "Waves" / name).string(), 440.0, sound_test::kRate,
                               sound_test::kRate / 10);
    std::atomic<bool> selectGone{false}, filesShown{false};
    const auto choose = [&] {
      HWND select = AwaitShown([] { return FindWindowEx(nullptr, nullptr, nullptr, LoadLangString(1336)); });
      if (!select) return;
      display::ScreenCapture::Take().SavePng(fs::path(AURELON_RENDER_DIR) / "sound_dialogs_on_screen_select.png");
      testx::Xdo("mousemove " + CentreOf(GetDlgItem(select, CSoundSelect::kAboveSettingsId)) + " click 1");
      HWND files = AwaitShown([] { return FindWindowEx(nullptr, nullptr, nullptr, LoadLangString(1374)); });
      if (!files) return;
      filesShown = true;
      // The click lands on the first row and Down moves on to the second, the file that Add then
      // takes over.
      testx::Xdo("mousemove " + At(GetDlgItem(files, CSoundFileSelect::kAvailableId), 30, 6) + " click 1");
      testx::Xdo("key Down");
      testx::Xdo("mousemove " + CentreOf(GetDlgItem(files, CSoundFileSelect::kAddId)) + " click 1");
      dialogsonscreen::AwaitDrawn(files);
      display::ScreenCapture::Take().SavePng(fs::path(AURELON_RENDER_DIR) / "sound_dialogs_on_screen_files.png");
      testx::Xdo("mousemove " + CentreOf(GetDlgItem(files, IDOK)) + " click 1");
      // Waits up to 5 seconds (500 times 10 ms) for the chooser to go, since a click on the dialog
      // beneath could be lost while the modal chooser is still open.
      for (int i = 0; i < 500 && IsWindow(files); ++i) std::this_thread::sleep_for(10ms);
      testx::Xdo("mousemove " + CentreOf(GetDlgItem(select, IDOK)) + " click 1");
      for (int i = 0; i < 500 && IsWindow(select); ++i) std::this_thread::sleep_for(10ms);
      selectGone = !IsWindow(select);
    };
    // Started ahead of DoModal, which keeps the test thread busy until the dialog ends; AwaitShown
    // spans the time before the dialog is there.
    std::thread chooser([&] {
      choose();
      for (int i = 0; i < 4 && !selectGone; ++i) testx::Xdo("key Escape");
    });
    CSoundSelect select(&sounding, &frame);
    select.ThresholdInput = 1;
    select.SoundPresent = 1;
    const INT_PTR answer = select.DoModal();
    chooser.join();
    EXPECT_TRUE(filesShown) << "the file chooser did not open";
    EXPECT_EQ(answer, IDOK);
    // Read back through the database, not the dialog, to show that OK wrote the choice. a.wav
    // keeps the first place and b.wav takes the second, so adding extends the list and replaces
    // nothing.
    CRecFeedback row(&frame.ScreenDatabase());
    ASSERT_TRUE(CADORecordset::OpenTableChecked(&row, true));
    // The literal 5 has to stay equal to kSoundingId.
    ASSERT_TRUE(row.Find(u"ControlID = 5"));
    EXPECT_EQ(row.AudioAbove, kWaveFiles);
    EXPECT_EQ(row.FileNameAbove1, CString(u"a.wav"));
    EXPECT_EQ(row.FileNameAbove2, CString(u"b.wav"));
  }
  frame.DestroyWindow();
  display::StopDisplayHost();
  TheReviewState() = ReviewState{};
}

}  // namespace soundonscreen
