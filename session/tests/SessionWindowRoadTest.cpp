// The launcher's session window: opened over a disabled launcher, and the
// launcher given back with its buttons when it closes without a restart.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "LauncherSupport.h"
#include "SessionEnvironment.h"
#include "session/CMainFrame.h"
#include "session/SessionDevices.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/Formatting.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "db/SettingsRecords.h"
#include "testsupport/DatabaseRows.h"

namespace {

// Exactly six ids, which is where the count of 6 expected after the close comes from; a button
// added here changes that number too.
constexpr int kLauncherButtons[] = {CFocuslineDlg::kDatabaseButton,  CFocuslineDlg::kOpenDisplayButton,
                                    CFocuslineDlg::kScriptButton,    CFocuslineDlg::kQuickStartButton,
                                    CFocuslineDlg::kDownloadOptionsButton, CFocuslineDlg::kExitButton};

// Each id must exist in the dialog, since the pointer is used unchecked. IsWindowVisible also
// looks at the parents, so a full count needs the launcher itself to be showing.
int VisibleButtons(CFocuslineDlg& launcher) {
  int visible = 0;
  for (int id : kLauncherButtons) visible += launcher.GetDlgItem(id)->IsWindowVisible() ? 1 : 0;
  return visible;
}

TEST(LauncherSessionWindow, OpensOverADisabledLauncherAndClosingWithoutARestartGivesTheButtonsBack) {
  sessiontest::FreshDataRoot();
  win32::ScriptedResponder responder;
  sessiontest::RunLauncher(responder, [](CFocuslineDlg& launcher) {
    // Hidden first, so that the six buttons counted later can only have come back through the
    // close.
    launcher.ShowLauncherButtons(false);
    EXPECT_EQ(VisibleButtons(launcher), 0);
    ASSERT_TRUE(launcher.OpenSessionWindow(true, 0, 0, false, false, false));
    ASSERT_NE(launcher.m_hSessionWindow, nullptr);
    EXPECT_TRUE(::IsWindowVisible(launcher.m_hSessionWindow));
    EXPECT_EQ(CMainFrame::GetSessionWindowHandle(), launcher.m_hSessionWindow);
    EXPECT_FALSE(launcher.IsWindowEnabled());

    // Set by hand so that finding it false after the close proves a reset and not merely a default
    // value.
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
    // The timer's messages arrive only while the queue is pumped. The three second limit turns a
    // release that never comes into a failed check instead of a hang.
    while (launcher.m_pSessionWindow != nullptr && std::chrono::steady_clock::now() < end) {
      PumpWaitingMessages();
      Sleep(10);
    }
    EXPECT_EQ(launcher.m_pSessionWindow, nullptr);
    EXPECT_EQ(CMainFrame::Current(), nullptr);
  });
}

}  // namespace

namespace {

// A review after a save: the working settings name three review screens,
// which are checked and kept in the Settings row with two empty names.
TEST(LauncherSessionWindow, AReviewRestartTakesTheRecordedReviewScreens) {
  namespace fs = std::filesystem;
  sessiontest::FreshDataRoot();
  const fs::path root = sessiontest::DataRoot();
  fs::create_directories(root / "Channels");
  fs::create_directories(root / "Screens" / "Set");
  // Copies an empty template into the data root and returns its path in the suite's form. The copy
  // throws if the target already exists, so each target is used once per fresh root.
  auto copy = [](const char* name, const fs::path& target) {
    fs::copy_file(sessiontest::AppFolder() / name, target);
    return sessiontest::SuitePath(target);
  };
  ASSERT_TRUE(WriteChannelSetTrailer(TChannelSetFileInfo{}, copy("ChannelSets.emp", root / "Channels" / "Set.chs"), true));
  for (const char* screen : {"A.scr", "B.scr", "C.scr"})
    ASSERT_TRUE(WriteScreenTrailer(TScreenFileInfo{}, copy("Screens.emp", root / "Screens" / "Set" / screen), true));
  const CString working = copy("Settings.emp", root / "SettingsTemp.dat");
  fixture::AddRow<CRecSessionSettings>(working, [](CRecSessionSettings& row) {
    // The names carry no folder, though the files lie in Channels and in Screens/Set.
    row.ODChannelSetFileName = u"Set.chs";
    row.RRChannelSetFileName = u"Set.chs";
    row.RRScreenNumber = 3;
    row.RRScreen1FileName = u"A.scr";
    row.RRScreen2FileName = u"B.scr";
    row.RRScreen3FileName = u"C.scr";
  });
  ASSERT_TRUE(WriteSessionFileTrailer(working, false, true));
  win32::ScriptedResponder responder;
  sessiontest::RunLauncher(responder, [](CFocuslineDlg& launcher) {
    {
      // The inner scope ends this recordset before the close works on the same table.
      CRecSettings row(&Program().m_dbClients);
      ASSERT_TRUE(CADORecordset::OpenTableChecked(&row, false));
      row.Edit();
      // A leftover fourth name: with only three screens recorded it must be emptied, and the check
      // below would prove nothing had it started empty.
      row.RRScreen4FileName = u"Old.scr";
      row.Update();
    }
    launcher.m_bOpenDisplaySession = true;
    launcher.m_bRestartRequested = true;
    launcher.m_nRestartMode = 2;
    // With a restart requested, the same call that gave the launcher back in the first test ends
    // with a session window open and the request cleared.
    launcher.OnSessionWindowClosed();
    EXPECT_NE(launcher.m_hSessionWindow, nullptr);
    EXPECT_FALSE(launcher.m_bRestartRequested);
    CRecSettings row(&Program().m_dbClients);
    ASSERT_TRUE(CADORecordset::OpenTableChecked(&row, true));
    EXPECT_EQ(row.RRScreenNumber, 3);
    EXPECT_EQ(row.RRScreen3FileName, CString(u"C.scr"));
    EXPECT_TRUE(row.RRScreen4FileName.IsEmpty());
    EXPECT_EQ(row.RRChannelSetFileName, CString(u"Set.chs"));
    row.Close();
    // The window is destroyed directly and the pointer cleared, so the last call, with no restart
    // pending, takes the plain closing path without touching the old object.
    launcher.m_pSessionWindow->DestroyWindow();
    launcher.m_pSessionWindow = nullptr;
    launcher.OnSessionWindowClosed();
  });
}

}  // namespace
