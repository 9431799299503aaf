// The launcher while it is shown and when it ends: its button column, the
// commands whose roads are missing, the start-up hint and the exit.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "CursorAtMessageBox.h"
#include "DialogDriving.h"
#include "LauncherSupport.h"
#include "SessionEnvironment.h"
#include "ado/Sqlite.h"
#include "acquisition/AcquisitionValues.h"
#include "clients/CCompactFlash.h"
#include "clients/CMainDatabaseDlg.h"
#include "com/ServerFolder.h"
#include "clients/ClientBrowser.h"
#include "datafiles/CShowFileNamesPopup.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionValues.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "dialogs/CWarningDlg.h"
#include "reports/CAboutDialog.h"
#include "gdi/WindowDc.h"
#include "library/CCategoryEditor.h"
#include "media/CStorageEditor.h"
#include "reports/CSetPreDefinedLabels.h"
#include "review/CEventTypeSettings.h"
#include "session/CSelectOption.h"
#include "session/CTessalyDownloading.h"
#include "session/ClientDatabaseFiles.h"
#include "datafiles/GlobalOptions.h"
#include "win32/Input.h"
#include "win32/Path.h"
#include "win32/Profile.h"
#include "win32/UserCursor.h"
#include "win32/UserMenu.h"
#include "win32/Window.h"

namespace fs = std::filesystem;
using namespace sessiontest;

namespace {

// Where a child sits in its parent's client area.
CRect ClientPlace(CWnd& child) {
  CRect place;
  // GetWindowRect answers in screen coordinates, so the rectangle is converted through the parent
  // to be comparable with a layout inside it.
  child.GetWindowRect(&place);
  child.GetParent()->ScreenToClient(&place);
  return place;
}

TEST(LauncherWindow, ButtonsFormAColumnThatFollowsTheWindowSize) {
  FreshDataRoot();
  win32::ScriptedResponder responder;
  RunLauncher(responder, [](CFocuslineDlg& launcher) {
    // Listed from top to bottom as the column is expected, since the position in this list gives
    // the expected height below.
    const int ids[] = {CFocuslineDlg::kQuickStartButton, CFocuslineDlg::kOpenDisplayButton,
                       CFocuslineDlg::kScriptButton,     CFocuslineDlg::kDatabaseButton,
                       CFocuslineDlg::kDownloadOptionsButton, CFocuslineDlg::kExitButton};
    // A fixed size of 200 by 30 makes the expected places independent of the dialog's font. The
    // position given here does not matter, as the resize below lays the buttons out again.
    for (int id : ids) launcher.GetDlgItem(id)->MoveWindow(0, 0, 200, 30, FALSE);
    // Start-up leaves the launcher maximized, so it is restored before it is given a size of its
    // own.
    launcher.ShowWindow(SW_RESTORE);
    CRect window;
    CRect client;
    launcher.GetWindowRect(&window);
    launcher.GetClientRect(&client);
    // MoveWindow takes the outer size, so the frame and menu bar, measured as window minus client,
    // are added to the client size wanted.
    launcher.MoveWindow(0, 0, 1018 + window.Width() - client.Width(), 682 + window.Height() - client.Height(), TRUE);
    launcher.GetClientRect(&client);
    // The places below hold for exactly this client size. A failed ASSERT returns only from the
    // lambda, and RunLauncher then still closes the launcher.
    ASSERT_EQ(client.Size(), CSize(1018, 682));
    int k = 0;
    for (int id : ids) {
      const CRect place = ClientPlace(*launcher.GetDlgItem(id));
      // The left edge is 1018 - 58 - 200 = 760, which leaves a margin of 58 at the right. The tops
      // are 128, 188, 248, 308, 368 and 428.
      EXPECT_EQ(place, CRect(CPoint(1018 - 58 - 200, 128 + 60 * k), CSize(200, 30))) << "button " << id;
      ++k;
    }
  });
}

TEST(LauncherWindow, ShowsItsBackgroundAndSixButtons) {
  FreshDataRoot();
  win32::ScriptedResponder responder;
  RunLauncher(responder, [](CFocuslineDlg& launcher) {
    fs::create_directories(AURELON_RENDER_DIR);
    const fs::path shot = fs::path(AURELON_RENDER_DIR) / "launcher.png";
    ASSERT_TRUE(RenderWindowToPng(launcher.m_hWnd, shot));
    // The picture is rendered a second time as a bitmap whose pixels can be read; the test owns it
    // and deletes it below.
    const HBITMAP picture = RenderWindowToBitmap(launcher.m_hWnd);
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, picture);
    // The bitmap starts at the top left corner of the window frame, so a child's screen position
    // less the frame's gives its place in the picture.
    const auto probe = [&](CWnd& child, int dx, int dy) {
      CRect place;
      child.GetWindowRect(&place);
      CRect frame;
      launcher.GetWindowRect(&frame);
      return GetPixel(dc, place.left - frame.left + dx, place.top - frame.top + dy);
    };
    // Each button's face is the teal of its bitmap; the background between
    // them is the picture's dark blue, not the dialog grey.
    for (int id : {CFocuslineDlg::kQuickStartButton, CFocuslineDlg::kExitButton}) {
      const COLORREF face = probe(*launcher.GetDlgItem(id), 6, 6);
      EXPECT_GT(GetGValue(face), 100) << id;
      EXPECT_LT(GetRValue(face), 60) << id;
    }
    // The negative offsets lead to a point 40 pixels left of the first button and 20 above it,
    // outside every button.
    const COLORREF background = probe(*launcher.GetDlgItem(CFocuslineDlg::kQuickStartButton), -40, -20);
    EXPECT_LT(GetRValue(background), 60);
    EXPECT_NE(background, ::GetSysColor(COLOR_BTNFACE));
    // The old bitmap is selected back first, because a bitmap cannot be deleted while it is
    // selected into a device context.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(picture);
  });
}

// The Database button runs the browser over the launcher, whose buttons
// are hidden meanwhile and come back when the browser is closed.
TEST(LauncherWindow, TheDatabaseButtonShowsTheBrowserAndComesBackToTheLauncher) {
  FreshDataRoot();
  RegisterClientBrowser();  // as the program's entry does
  RegisterRecorderCard();
  win32::ScriptedResponder responder;
  bool browserShown = false;
  bool buttonsHidden = false;
  // Filled in by the check before it presses the button; the browser's rule holds it by reference
  // and reads it only when the browser opens.
  HWND exitButton = nullptr;
  responder.OnDialog(CMainDatabaseDlg::IDD, [&](HWND browser) -> win32::ModalAnswer {
    // The state is recorded in flags here, while the browser is up, and judged after the command
    // has returned.
    browserShown = ::IsWindowVisible(browser) && ::GetDlgItem(browser, CMainDatabaseDlg::kClientList) != nullptr;
    buttonsHidden = !::IsWindowVisible(exitButton);
    ::SendMessage(browser, WM_COMMAND, IDCANCEL, 0);
    // The browser was closed through its own Cancel command, so the empty answer leaves the result
    // to the dialog.
    return std::nullopt;
  });
  RunLauncher(responder, [&](CFocuslineDlg& launcher) {
    CWnd* database = launcher.GetDlgItem(CFocuslineDlg::kDatabaseButton);
    ASSERT_TRUE(database->IsWindowEnabled());
    EXPECT_FALSE(::GetMenuState(::GetMenu(launcher.m_hWnd), CFocuslineDlg::kDatabaseCommand, MF_BYCOMMAND) &
                 MF_GRAYED);
    exitButton = launcher.GetDlgItem(CFocuslineDlg::kExitButton)->m_hWnd;
    // This is the message the button itself sends when clicked. SendMessage returns only after the
    // modal browser has ended, so the lines below see the launcher as it is afterwards.
    launcher.SendMessage(WM_COMMAND, MAKEWPARAM(CFocuslineDlg::kDatabaseButton, BN_CLICKED),
                         reinterpret_cast<LPARAM>(database->m_hWnd));
    EXPECT_TRUE(browserShown);
    EXPECT_TRUE(buttonsHidden);
    EXPECT_TRUE(::IsWindowVisible(exitButton));
    EXPECT_TRUE(launcher.IsWindowEnabled());
  });
}

// The labels editor works on "Labels.dat", made from its template the
// first time.
TEST(LauncherWindow, TheEventLabelsCommandEditsTheLabelsDatabase) {
  FreshDataRoot();
  win32::ScriptedResponder responder;
  bool edited = false;
  responder.OnDialog(CSetPreDefinedLabels::IDD, [&](HWND dialog) -> win32::ModalAnswer {
    // The rows are counted as soon as the responder is given the dialog, so the list must already
    // be filled by then.
    edited = ::SendDlgItemMessage(dialog, CSetPreDefinedLabels::kListId, LVM_GETITEMCOUNT, 0, 0) == 36;
    return win32::ModalAnswer(IDCANCEL);
  });
  RunLauncher(responder, [](CFocuslineDlg& launcher) {
    launcher.SendMessage(WM_COMMAND, CFocuslineDlg::kLabelsCommand, 0);
  });
  EXPECT_TRUE(edited);
  EXPECT_TRUE(std::filesystem::exists(DataRoot() / "Labels.dat"));
}

// The description and category editor opens on the channel sets, with no
// channel set current for its screens view, and leaves no script or
// favourite current for the road after it.
TEST(LauncherWindow, TheCategoryEditorCommandOpensTheEditorWithoutAChannelSet) {
  FreshDataRoot();
  win32::ScriptedResponder responder;
  // All three are given a value beforehand; otherwise finding them empty at the end would prove
  // nothing.
  Program().m_strCurrentChannelSetFile = _T("set.chs");
  Program().m_strCurrentScriptFile = _T("walk.prt");
  g_strCurrentFavourite = _T("morning.fvr");
  bool onChannelSets = false;
  responder.OnDialog(CCategoryEditor::IDD, [&](HWND editor) -> win32::ModalAnswer {
    // The radio button shows which kind of file is chosen, and the visible Save button that the
    // editor's page is up and not just its frame.
    onChannelSets = ::IsDlgButtonChecked(editor, CCategoryEditor::kChannelSetRadio) == BST_CHECKED &&
                    ::IsWindowVisible(::GetDlgItem(editor, CCategoryEditor::kSave));
    return win32::ModalAnswer(IDCANCEL);
  });
  RunLauncher(responder, [](CFocuslineDlg& launcher) {
    EXPECT_FALSE(::GetMenuState(::GetMenu(launcher.m_hWnd), CFocuslineDlg::kCategoryEditorCommand, MF_BYCOMMAND) &
                 MF_GRAYED);
    launcher.SendMessage(WM_COMMAND, CFocuslineDlg::kCategoryEditorCommand, 0);
  });
  EXPECT_TRUE(onChannelSets);
  EXPECT_TRUE(Program().m_strCurrentChannelSetFile.IsEmpty());
  EXPECT_TRUE(Program().m_strCurrentScriptFile.IsEmpty());
  EXPECT_TRUE(g_strCurrentFavourite.IsEmpty());
}

// The card command opens the recorder card dialog with the device bridge
// and its session manager loaded, and unloads them after; without a bridge
// in the program folder nothing opens.
TEST(LauncherWindow, TheCardCommandRunsTheCardDialogWithTheBridgeLoaded) {
  // Both rounds run the same command on a fresh data root, so the bridge in the program folder is
  // the only difference between them.
  for (const bool withBridge : {false, true}) {
    SCOPED_TRACE(withBridge);
    FreshDataRoot();
    RegisterClientBrowser();
    RegisterRecorderCard();
    // The program folder outlives the test: other tests may have left the
    // bridge there.
    const std::filesystem::path bridge = AppFolder() / "libDevbridge.so";
    // Removing a file that does not exist is no error, so this works whether or not an earlier
    // test left the link. It must come before create_symlink, which fails on an existing name.
    std::filesystem::remove(bridge);
    if (withBridge) {
      // The servers in the program's build folder are registered too; fewer than one would leave
      // the round without what it is to test.
      ASSERT_GE(com::RegisterFolderServers(win32::WindowsPath(AURELON_PROGRAM_DIR)), 1);
      std::filesystem::create_symlink(AURELON_REAL_DEVBRIDGE, bridge);
    }
    win32::ScriptedResponder responder;
    int cardShown = 0;
    bool bridgeReady = false;
    responder.OnDialog(CCompactFlash::IDD, [&](HWND card) -> win32::ModalAnswer {
      ++cardShown;
      // A function pointer that is set while the dialog is up shows that the bridge was loaded
      // before the dialog opened.
      bridgeReady = acq::Acquisition().m_deviceFunctions.RebuildMasterSessionFile != nullptr;
      EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(card, CCompactFlash::kDownloadButton)));
      EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(card, CCompactFlash::kPrepareButton)));
      return IDCANCEL;
    });
    RunLauncher(responder, [](CFocuslineDlg& launcher) {
      launcher.SendMessage(WM_COMMAND, CFocuslineDlg::kRecorderCardCommand, 0);
    });
    // Without the bridge the rule for the dialog must never be asked, and the flag keeps its
    // initial false.
    EXPECT_EQ(cardShown, withBridge ? 1 : 0);
    EXPECT_EQ(bridgeReady, withBridge);
    // Checked in both rounds: a pointer left set would outlive the library it points into and
    // spoil the next round.
    EXPECT_EQ(acq::Acquisition().m_deviceFunctions.RebuildMasterSessionFile, nullptr) << "unloaded after";
  }
}

// The download option button asks for the road: the wearable recorder's
// (its download dialog, which hands the import folder back to the
// launcher) or the card's (the card dialog with the bridge loaded).
TEST(LauncherWindow, TheDownloadOptionLeadsToTheWearableRoadOrTheCard) {
  FreshDataRoot();
  RegisterClientBrowser();
  RegisterRecorderCard();
  const std::filesystem::path bridge = AppFolder() / "libDevbridge.so";
  std::filesystem::remove(bridge);
  ASSERT_GE(com::RegisterFolderServers(win32::WindowsPath(AURELON_PROGRAM_DIR)), 1);
  // The link is made once, before the loop, and serves both choices.
  std::filesystem::create_symlink(AURELON_REAL_DEVBRIDGE, bridge);
  for (const int choice : {CSelectOption::kWearableRecorder, CSelectOption::kMemoryCard}) {
    SCOPED_TRACE(choice);
    // Each round has its own responder, so no rule or count from the first choice reaches into the
    // second.
    win32::ScriptedResponder responder;
    bool untouchedChoosesWearable = false;
    responder.OnDialog(CSelectOption::IDD, [&](HWND option) -> win32::ModalAnswer {
      // Read before a radio button is touched, so it shows the dialog's own preselection. In the
      // wearable round nothing is changed at all, and OK acts on that preselection.
      untouchedChoosesWearable = ::IsDlgButtonChecked(option, CSelectOption::kWearableId) == BST_CHECKED;
      if (choice == CSelectOption::kMemoryCard)
        ::CheckRadioButton(option, CSelectOption::kWearableId, CSelectOption::kThirdId, CSelectOption::kCardId);
      ::SendMessage(option, WM_COMMAND, IDOK, 0);
      return std::nullopt;
    }, 1);
    int wearableShown = 0;
    int cardShown = 0;
    // Rules are set for both dialogs in both rounds, so a wrong turn is counted and reported
    // below.
    responder.OnDialog(CTessalyDownloading::IDD, [&](HWND) -> win32::ModalAnswer {
      ++wearableShown;
      return IDCANCEL;
    });
    responder.OnDialog(CCompactFlash::IDD, [&](HWND) -> win32::ModalAnswer {
      ++cardShown;
      return IDCANCEL;
    });
    RunLauncher(responder, [](CFocuslineDlg& launcher) {
      launcher.SendMessage(WM_COMMAND, MAKEWPARAM(CFocuslineDlg::kDownloadOptionsButton, BN_CLICKED), 0);
    });
    EXPECT_TRUE(untouchedChoosesWearable);
    EXPECT_EQ(wearableShown, choice == CSelectOption::kWearableRecorder ? 1 : 0);
    EXPECT_EQ(cardShown, choice == CSelectOption::kMemoryCard ? 1 : 0);
  }
}

TEST(LauncherWindow, EveryRoadIsEnabled) {
  FreshDataRoot();
  win32::ScriptedResponder responder;
  RunLauncher(responder, [](CFocuslineDlg& launcher) {
    const HMENU menu = ::GetMenu(launcher.m_hWnd);
    // GetMenuState answers -1 for an item that does not exist, which has the MF_GRAYED bit set
    // too, so these checks fail for a missing command as well as for a disabled one.
    EXPECT_FALSE(::GetMenuState(menu, CFocuslineDlg::kRecorderCardCommand, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(::GetMenuState(menu, CFocuslineDlg::kWearableDownloadCommand, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(::GetMenuState(menu, CFocuslineDlg::kFavouritesEditorCommand, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(::GetMenuState(menu, CFocuslineDlg::kLabelsCommand, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(::GetMenuState(menu, CFocuslineDlg::kPreferencesCommand, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(launcher.GetDlgItem(CFocuslineDlg::kDownloadOptionsButton)->IsWindowEnabled());
    EXPECT_TRUE(launcher.GetDlgItem(CFocuslineDlg::kExitButton)->IsWindowEnabled());
    CString text;
    launcher.GetDlgItemText(CFocuslineDlg::kExitButton, text);
    EXPECT_EQ(text, LoadLangString(6045));
    // The system menu's About item comes after a separator and opens the
    // About box like the Help menu's.
    const HMENU systemMenu = ::GetSystemMenu(launcher.m_hWnd, FALSE);
    const int count = ::GetMenuItemCount(systemMenu);
    // Guards the positions count - 2 and count - 1 used below.
    ASSERT_GE(count, 2);
    // The separator is addressed by its position, as it has no command of its own to look it up
    // by.
    EXPECT_TRUE(::GetMenuState(systemMenu, count - 2, MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_EQ(::GetMenuItemID(systemMenu, count - 1), CFocuslineDlg::kAboutSystemCommand);
    EXPECT_FALSE(::GetMenuState(systemMenu, CFocuslineDlg::kAboutSystemCommand, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(::GetMenuState(menu, CFocuslineDlg::kAboutCommand, MF_BYCOMMAND) & MF_GRAYED);
    TCHAR about[64] = {};
    ::GetMenuString(systemMenu, CFocuslineDlg::kAboutSystemCommand, about, 64, MF_BYCOMMAND);
    // The caption must be the one from the language texts and not a fixed English one.
    EXPECT_EQ(CString(about), LoadLangString(1001));
  });
}

TEST(LauncherWindow, TheHelpMenuAndTheSystemMenuOpenTheAboutBox) {
  FreshDataRoot();
  win32::ScriptedResponder responder;
  int shown = 0;
  // The rule carries no count, as it has to answer the box twice.
  responder.OnDialog(CAboutDialog::IDD, [&](HWND about) -> win32::ModalAnswer {
    ++shown;
    TCHAR version[32] = {};
    ::GetDlgItemText(about, 4215, version, 32);
    EXPECT_EQ(CString(version), CAboutDialog::ProgramVersionText());
    return IDOK;
  });
  RunLauncher(responder, [](CFocuslineDlg& launcher) {
    launcher.SendMessage(WM_COMMAND, CFocuslineDlg::kAboutCommand);
    // Items of the system menu arrive as WM_SYSCOMMAND and not WM_COMMAND, so this takes a
    // different handler to the same box.
    launcher.SendMessage(WM_SYSCOMMAND, CFocuslineDlg::kAboutSystemCommand);
  });
  EXPECT_EQ(shown, 2);
}

// The menu bar sits above the client area, and the column of buttons
// shows whole below it.
TEST(LauncherWindow, TheMenuBarLeavesTheButtonColumnWhole) {
  FreshDataRoot();
  win32::ScriptedResponder responder;
  bool barShown = false;
  // Starts with an entry so that the comparison with an empty list fails if the check never runs.
  std::vector<int> cut{-1};
  RunLauncher(responder, [&](CFocuslineDlg& launcher) {
    barShown = ::GetMenu(launcher.m_hWnd) != nullptr;
    // Taken at the size start-up gave the window, with no resizing by the test.
    cut = testsupport::ControlsCutOffAtTheBottom(launcher.m_hWnd);
  });
  EXPECT_TRUE(barShown);
  EXPECT_EQ(cut, std::vector<int>{});
}

TEST(LauncherWindow, VideoStorageOpensTheStorageEditorOverMadeFolders) {
  FreshDataRoot();
  win32::ScriptedResponder responder;
  int opened = 0;
  responder.OnDialog(CStorageEditor::IDD, [&](HWND editor) -> win32::ModalAnswer {
    ++opened;
    // The data root was fresh, so the folders must have been made by the command before the editor
    // came up.
    EXPECT_TRUE(std::filesystem::is_directory(DataRoot() / "Video" / "meta"));
    ::SendMessage(editor, WM_COMMAND, MAKEWPARAM(CStorageEditor::kClose, BN_CLICKED), 0);
    return std::nullopt;
  });
  RunLauncher(responder, [](CFocuslineDlg& launcher) {
    EXPECT_FALSE(::GetMenuState(::GetMenu(launcher.m_hWnd), CFocuslineDlg::kStorageEditorCommand, MF_BYCOMMAND) &
                 MF_GRAYED);
    launcher.SendMessage(WM_COMMAND, CFocuslineDlg::kStorageEditorCommand);
  });
  // Counted outside the rule, because the expectations inside it would pass silently if the editor
  // never opened.
  EXPECT_EQ(opened, 1);
}

TEST(LauncherWindow, EventTypeSettingsOpensTheEventTypeDialog) {
  FreshDataRoot();
  win32::ScriptedResponder responder;
  int opened = 0;
  responder.OnDialog(CEventTypeSettings::IDD, [&](HWND) -> win32::ModalAnswer {
    ++opened;
    return IDCANCEL;
  });
  RunLauncher(responder, [](CFocuslineDlg& launcher) {
    // The menu item must be enabled as well, since a command sent directly would reach its handler
    // even with the item greyed.
    EXPECT_FALSE(::GetMenuState(::GetMenu(launcher.m_hWnd), CFocuslineDlg::kEventTypesCommand, MF_BYCOMMAND) &
                 MF_GRAYED);
    launcher.SendMessage(WM_COMMAND, CFocuslineDlg::kEventTypesCommand);
  });
  EXPECT_EQ(opened, 1);
}

TEST(LauncherWindow, EnterAndEscapeDoNotEndTheLauncher) {
  FreshDataRoot();
  win32::ScriptedResponder responder;
  RunLauncher(responder, [](CFocuslineDlg& launcher) {
    // Enter and Escape reach a dialog as the commands IDOK and IDCANCEL, whose default handling
    // ends it. Both are sent, not posted, so they have been dealt with before the window is
    // checked.
    launcher.SendMessage(WM_COMMAND, IDOK);
    launcher.SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_TRUE(::IsWindow(launcher.m_hWnd));
    EXPECT_TRUE(launcher.IsWindowVisible());
  });
}

TEST(LauncherWindow, TheFileNamesHintCanBeTurnedOff) {
  FreshDataRoot();
  // Built directly and not through RunLauncher, which would cancel the hint and close the launcher
  // by itself. It comes before the rules because the hint's rule refers to it.
  CFocuslineDlg launcher(CString(), nullptr);
  win32::ScriptedResponder responder;
  // Shown and left alone: the start-up timer brings the hint.
  responder.OnDialog(CFocuslineDlg::IDD, [](HWND) -> win32::ModalAnswer { return std::nullopt; }, 1);
  responder.OnDialog(CShowFileNamesPopup::IDD, [&](HWND hint) -> win32::ModalAnswer {
    CString text;
    CWnd::FromHandle(hint)->GetWindowText(text);
    EXPECT_EQ(text, LoadLangString(305));
    ::SendDlgItemMessage(hint, CShowFileNamesPopup::kDontShowAgainId, BM_CLICK, 0, 0);
    ::SendDlgItemMessage(hint, IDOK, BM_CLICK, 0, 0);
    // Posted, not sent, so the launcher is not closed from within this rule while the hint is
    // still ending.
    launcher.PostMessage(WM_CLOSE);
    return std::nullopt;
  }, 1);
  EXPECT_EQ(launcher.DoModal(), IDOK);
  // A new database holds TRUE here and the hint comes up; ticking the box turns the value to 0,
  // which the exit must also save to the row read below.
  EXPECT_EQ(GlobalOptions.NotShowFileNamesPopup, 0);
  CADODatabase database;
  ASSERT_TRUE(database.Open(SuitePath(DataRoot() / "csdb.qzr")));
  CRecSettings row(&database);
  ASSERT_TRUE(row.Open(CADORecordset::openTable, _T("[Settings]"), true));
  EXPECT_EQ(row.NotShowFileNamesPopup, FALSE);
}

// Written by the worker's thread and read by the test's, hence atomic.
std::atomic<bool> g_workerEnded{false};

// A worker that posts its end and then still takes a while to return.
DWORD SlowWorker(LPVOID launcher) {
  ::PostMessage(static_cast<CFocuslineDlg*>(launcher)->m_hWnd, CFocuslineDlg::kWorkerFinishedMessage, 0, 1);
  // The long pause after the post opens a gap: a wait box that closed on the message alone would
  // be gone while the flag is still false.
  std::this_thread::sleep_for(std::chrono::milliseconds(1600));
  g_workerEnded = true;
  return 0;
}

TEST(LauncherWindow, AFinishedWorkerIsWaitedForNeverKilled) {
  FreshDataRoot();
  win32::ScriptedResponder responder;
  // The wait box is left to its own loop, so only the launcher can end it.
  responder.OnDialog(CWarningDlg::IDD, [](HWND) -> win32::ModalAnswer { return std::nullopt; });
  RunLauncher(responder, [](CFocuslineDlg& launcher) {
    CWarningDlg wait(2634, &launcher);
    // Set before the worker starts, because the worker posts its end message at once and the
    // launcher needs to know the box by then.
    launcher.m_pWaitDialog = &wait;
    ASSERT_TRUE(launcher.StartWorker(SlowWorker));
    // The box's message loop also delivers the worker's posted message to the launcher, which then
    // ends the box with IDOK.
    EXPECT_EQ(wait.DoModal(), IDOK);
    // The wait box closed only once the worker had returned by itself.
    EXPECT_TRUE(g_workerEnded);
    // The box is a local of this lambda, so the launcher must not keep a pointer to it.
    launcher.m_pWaitDialog = nullptr;
  });
}

TEST(LauncherExit, BacksUpTheDatabaseAndCleansTheDataRoot) {
  FreshDataRoot();
  win32::ScriptedResponder responder;
  RunLauncher(responder, [](CFocuslineDlg&) {
    // The four camera files are to be removed at exit; the fifth has the same extension but
    // another name and must survive.
    for (const char* name : {"Camera1.m4v", "Camera1.mp3", "Camera2.m4v", "Camera2.mp3", "Other.m4v"}) {
      WriteFile(DataRoot() / name, "frames");
    }
    WriteFile(DataRoot() / "Temp" / "left.tmp", "x");
    // Both values are changed only in memory, so finding them in the row and in the settings file
    // afterwards shows that the exit saved them.
    GlobalOptions.PictureView = 1;
    GlobalOptions.DVD_Ratio = 1;
  });
  for (const char* name : {"Camera1.m4v", "Camera1.mp3", "Camera2.m4v", "Camera2.mp3"}) {
    EXPECT_FALSE(fs::exists(DataRoot() / name)) << name;
  }
  EXPECT_TRUE(fs::exists(DataRoot() / "Other.m4v"));
  EXPECT_FALSE(fs::exists(DataRoot() / "Temp" / "left.tmp"));
  EXPECT_FALSE(Program().m_dbClients.IsOpen());
  EXPECT_EQ(ReadFile(DataRoot() / "Clients" / "BackupMain.qzr"), ReadFile(DataRoot() / "csdb.qzr"));
  // No temporary file may be left beside the finished backup.
  EXPECT_FALSE(fs::exists(DataRoot() / "Clients" / "BackupMain.qzr.tmp"));
  EXPECT_EQ(fs::file_size(DataRoot() / "QZConfig.dat"), 404u);
  CADODatabase database;
  ASSERT_TRUE(database.Open(SuitePath(DataRoot() / "csdb.qzr")));
  CRecSettings row(&database);
  ASSERT_TRUE(row.Open(CADORecordset::openTable, _T("[Settings]"), true));
  EXPECT_EQ(row.PictureView, TRUE);
  TCHAR ratio[8] = {};
  // The empty fallback makes a key that was never written fail the comparison with 1.
  GetPrivateProfileString(_T("VIDEO_STREAM_GLOBAL_OPTIONS"), _T("DVD_Ratio"), _T(""), ratio, 8,
                          SuitePath(DataRoot() / "Focusline.ini"));
  EXPECT_EQ(CString(ratio), CString(_T("1")));
}

TEST(LauncherExit, ADamagedDatabaseNeverReplacesTheBackup) {
  FreshDataRoot();
  fs::create_directories(DataRoot() / "Clients");
  fs::copy_file(AppFolder() / "Main.emp", DataRoot() / "Clients" / "BackupMain.qzr");
  const std::string goodBackup = ReadFile(DataRoot() / "Clients" / "BackupMain.qzr");
  std::string damaged = ReadFile(AppFolder() / "Main.emp");
  // A page of the file overwritten: still "a database", but not a sound one.
  std::fill(damaged.begin() + 4096, damaged.begin() + 8192, '\x7F');
  WriteFile(DataRoot() / "csdb.qzr", damaged);
  // Makes sure the premise holds: if the overwritten bytes were not noticed, the rest of the test
  // would say nothing.
  ASSERT_EQ(ado::CheckDatabaseFile((DataRoot() / "csdb.qzr").string()), ado::DatabaseFileState::Damaged);
  win32::ScriptedResponder responder;
  responder.OnMessageBox(TextWithNumber(634, 1392), IDOK, 1);
  // Called directly, because a launcher run would deal with the damaged database at start-up,
  // before any exit could back it up.
  BackUpClientDatabase(nullptr);
  EXPECT_EQ(responder.Requests().size(), 1u);
  // The bytes of the good backup must be the same as before the call.
  EXPECT_TRUE(ReadFile(DataRoot() / "Clients" / "BackupMain.qzr") == goodBackup);
}

TEST(LauncherExit, ShowsTheBusyCursorWhileItBacksUpAndPutsThePreviousOneBack) {
  FreshDataRoot();
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"No se puede copiar el archivo", IDOK, 1);
  // The backup's failure box is asked for while the exit works: the
  // cursor at that moment is the one the exit shows.
  UINT_PTR cursorAtBox = 0;
  {
    // Lives only in this block, so the shape it caught is copied out before the block ends.
    CursorAtMessageBox cursor;
    RunLauncher(responder, [](CFocuslineDlg&) {
      // A folder where the backup goes cannot be replaced by a file.
      fs::create_directories(DataRoot() / "Clients" / "BackupMain.qzr" / "kept");
    });
    cursorAtBox = cursor.Shape();
  }
  EXPECT_EQ(cursorAtBox, reinterpret_cast<UINT_PTR>(IDC_WAIT));
  // Once the launcher has ended, the arrow must be back although the backup failed.
  EXPECT_EQ(win32::ShownCursorShape(), reinterpret_cast<UINT_PTR>(IDC_ARROW));
  const auto requests = responder.Requests();
  // Only message boxes are counted, as the requests also include dialogs such as the launcher
  // itself.
  EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                          [](const win32::ModalRequest& r) { return r.kind == win32::ModalKind::MessageBox; }),
            1);
}

TEST(LauncherExit, WithoutAClientsFolderNothingIsBackedUp) {
  FreshDataRoot();
  // A sound database is in place, so the missing folder is the only reason left for not making a
  // backup.
  fs::copy_file(AppFolder() / "Main.emp", DataRoot() / "csdb.qzr");
  win32::ScriptedResponder responder;
  BackUpClientDatabase(nullptr);
  // The folder must not be created on the way, and no box may report its absence.
  EXPECT_FALSE(fs::exists(DataRoot() / "Clients"));
  EXPECT_TRUE(responder.Requests().empty());
}

}  // namespace
