// The launcher's session window: opened over a disabled launcher, and the
// launcher given back with its buttons when it closes without a restart.
#include <gtest/gtest.h>

#include <chrono>

#include "LauncherSupport.h"
#include "SessionEnvironment.h"
#include "session/CMainFrame.h"
#include "session/SessionDevices.h"
#include "datafiles/Formatting.h"

namespace {

constexpr int kLauncherButtons[] = {CFocuslineDlg::kDatabaseButton,  CFocuslineDlg::kOpenDisplayButton,
                                    CFocuslineDlg::kScriptButton,    CFocuslineDlg::kQuickStartButton,
                                    CFocuslineDlg::kDownloadOptionsButton, CFocuslineDlg::kExitButton};

int VisibleButtons(CFocuslineDlg& launcher) {
  int visible = 0;
  for (int id : kLauncherButtons) visible += launcher.GetDlgItem(id)->IsWindowVisible() ? 1 : 0;
  return visible;
}

TEST(LauncherSessionWindow, OpensOverADisabledLauncherAndClosingWithoutARestartGivesTheButtonsBack) {
  sessiontest::FreshDataRoot();
  win32::ScriptedResponder responder;
  sessiontest::RunLauncher(responder, [](CFocuslineDlg& launcher) {
    launcher.ShowLauncherButtons(false);
    EXPECT_EQ(VisibleButtons(launcher), 0);
    ASSERT_TRUE(launcher.OpenSessionWindow(true, 0, 0, false, false, false));
    ASSERT_NE(launcher.m_hSessionWindow, nullptr);
    EXPECT_TRUE(::IsWindowVisible(launcher.m_hSessionWindow));
    EXPECT_EQ(CMainFrame::GetSessionWindowHandle(), launcher.m_hSessionWindow);
    EXPECT_FALSE(launcher.IsWindowEnabled());

    TheSessionDeviceState().calibrationCreated = true;
    launcher.OnSessionWindowClosed();
    EXPECT_EQ(launcher.m_hSessionWindow, nullptr);
    EXPECT_TRUE(launcher.IsWindowEnabled());
    EXPECT_EQ(VisibleButtons(launcher), 6);
    EXPECT_EQ(::GetFocus(), launcher.GetDlgItem(CFocuslineDlg::kExitButton)->m_hWnd);
    EXPECT_FALSE(TheSessionDeviceState().calibrationCreated);
    EXPECT_TRUE(launcher.m_bReleaseTimerStarted);
    // The release timer takes the closed window's object away.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (launcher.m_pSessionWindow != nullptr && std::chrono::steady_clock::now() < end) {
      PumpWaitingMessages();
      Sleep(10);
    }
    EXPECT_EQ(launcher.m_pSessionWindow, nullptr);
    EXPECT_EQ(CMainFrame::Current(), nullptr);
  });
}

}  // namespace
