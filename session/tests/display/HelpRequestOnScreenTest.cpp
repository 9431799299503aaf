// F1 typed on the X keyboard over a dialog the display host shows: the
// dialog opens the program's help file, which the desktop's opener gets;
// F1 in a pop-up menu of the dialog asks about a menu item and opens nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

#include "DialogsOnScreen.h"
#include "RecordingOpener.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "XvfbServer.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "display/DisplayHost.h"
#include "display/PopupMenuWindow.h"
#include "instruments/CGenToneSettings.h"
#include "win32/Message.h"
#include "win32/UserMenu.h"
#include "win32/Utf.h"
#include "win32/Window.h"

namespace helponscreen {

bool PumpUntil(const std::function<bool()>& done, HWND dialog,
               std::chrono::milliseconds patience = std::chrono::seconds(20)) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (IsWindow(dialog) && IsDialogMessage(dialog, &msg)) continue;
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

TEST(HelpRequestOnScreen, F1OnADialogHandsTheHelpFileToTheDesktopAndF1InItsMenuDoesNot) {
  ScopedEnvironment env;
  env.Set("SDL_AUDIODRIVER", "dummy");
  testx::XvfbServer server;
  ASSERT_EQ(display::StartDisplayHost(), "");
  TempDir folder;
  const std::filesystem::path helpFile = folder.path() / "Aurelon.chm";
  std::ofstream(helpFile) << "help";
  const CString savedHelp = g_strHelpFilePath;
  g_strHelpFilePath = win32::WindowsPath(helpFile.string()).c_str();
  RecordingOpener opener;
  {
    CGenToneSettings dialog;
    ASSERT_TRUE(dialog.Create(CGenToneSettings::IDD, nullptr));
    dialog.ShowWindow(SW_SHOW);
    ASSERT_TRUE(PumpUntil([&] { return display::XWindowOf(dialog.m_hWnd) != 0; }, dialog.m_hWnd));
    // The pointer rests away from the dialog: the keyboard is the dialog's
    // because it is the active window.
    std::thread user([hwnd = dialog.m_hWnd] {
      testx::Xdo("mousemove 1 1");
      dialogsonscreen::AwaitKeys(hwnd);
      testx::Xdo("key F1");
    });
    const bool opened = PumpUntil([&] { return std::filesystem::exists(opener.Record()); }, dialog.m_hWnd);
    user.join();
    EXPECT_TRUE(opened) << "the help file reached no opener";
    EXPECT_NE(opener.Arguments().find(helpFile.string()), std::string::npos) << opener.Arguments();

    // F1 in a pop-up menu of the dialog asks about a menu item: the dialog
    // opens nothing for it.
    std::filesystem::remove(opener.Record());
    HMENU menu = CreatePopupMenu();
    AppendMenu(menu, MF_STRING, 1, u"&Play");
    std::thread menuUser([] {
      std::atomic<HWND> shown{nullptr};
      for (int i = 0; i < 2000 && !shown.load(); ++i) {
        shown = FindWindowEx(nullptr, nullptr, display::kPopupMenuClass, nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      // The menu takes the keys the dialog gets.
      dialogsonscreen::AwaitShown(shown);
      testx::Xdo("key --delay 30 Down F1");
      display::AwaitInputTaken(shown);
      testx::Xdo("key Escape");
    });
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 50, 50, 0, dialog.m_hWnd, nullptr), 0);
    menuUser.join();
    DestroyMenu(menu);
    PumpUntil([] { return false; }, dialog.m_hWnd, std::chrono::milliseconds(300));
    EXPECT_FALSE(std::filesystem::exists(opener.Record())) << opener.Arguments();
    dialog.DestroyWindow();
  }
  g_strHelpFilePath = savedHelp;
  display::StopDisplayHost();
}

}  // namespace helponscreen
