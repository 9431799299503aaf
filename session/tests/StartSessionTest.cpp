// The start session dialog on a client database of its own: the clients,
// the sessions of the kind being started, the screens of a session, and
// what its start commands leave behind.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "DialogDriving.h"
#include "HelpKeys.h"
#include "LauncherSupport.h"
#include "SessionEnvironment.h"
#include "datafiles/CShowFileNamesPopup.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/ProgramTexts.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "db/ChannelSetRecords.h"
#include "db/ScreenRecords.h"
#include "db/SettingsRecords.h"
#include "dialogs/CShowPhysicalChannels.h"
#include "datafiles/SessionEventFiles.h"
#include "datafiles/SessionEventStore.h"
#include "session/CStartSession.h"
#include "datafiles/TVirtChannelSettings.h"
#include "testsupport/DatabaseRows.h"
#include "testsupport/ScrollRepaint.h"
#include "tools/upgrade/tests/OldScreens.h"
#include "win32/Utf.h"
#include "win32/Window.h"

namespace fs = std::filesystem;

namespace {

using testsupport::ClickButton;
using testsupport::Enabled;

// LVM_GETITEMTEXT takes the row as its message argument and the column from iSubItem. The buffer
// starts zeroed, so a cell that yields no text reads as an empty string, and it holds 255
// characters before the terminator; longer text comes back cut.
std::u16string ListText(HWND dialog, int id, int row, int column) {
  char16_t text[256] = {};
  LVITEM item{};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = 256;
  ::SendDlgItemMessage(dialog, id, LVM_GETITEMTEXT, WPARAM(row), reinterpret_cast<LPARAM>(&item));
  return text;
}

int ListCount(HWND dialog, int id) { return int(::SendDlgItemMessage(dialog, id, LVM_GETITEMCOUNT, 0, 0)); }

// The state mask limits the change to the selected bit. The list tells its parent of the change
// before the message returns, as it does after a mouse click, so the dialog's own handler has run
// by the next statement, and message boxes it raises have already been answered.
void SelectRow(HWND dialog, int id, int row) {
  LVITEM item{};
  item.stateMask = LVIS_SELECTED;
  item.state = LVIS_SELECTED;
  ::SendDlgItemMessage(dialog, id, LVM_SETITEMSTATE, WPARAM(row), reinterpret_cast<LPARAM>(&item));
}

// Returns the first row whose cell equals the text exactly, case included, or -1 when there is
// none, so callers test for a result of 0 or more.
int RowOf(HWND dialog, int id, int column, const std::u16string& text) {
  for (int row = 0; row < ListCount(dialog, id); ++row)
    if (ListText(dialog, id, row, column) == text) return row;
  return -1;
}

// One row of the Sessions table in short form. The tests fill it by position, so a member moved or
// inserted changes the meaning of their braces.
struct SessionRow {
  int client;
  int session;
  bool openDisplay;
  bool fullSaving;
  // The channel set's file name for an open-display session, the script's for another kind.
  const char16_t* file;
  // At most five names, in the order of the session's screen columns; AddSession has a slot for no
  // more.
  std::vector<const char16_t*> screens;
};

class StartSessionTest : public ::testing::Test {
 protected:
  // Order matters here: the folders must exist before files are copied into them, and the client
  // database before rows are added to it. A test adds its sessions afterwards, since the dialog
  // reads them when it opens.
  void SetUp() override {
    sessiontest::FreshDataRoot();
    const fs::path root = sessiontest::DataRoot();
    fs::create_directories(root / "Channels");
    fs::create_directories(root / "Screens" / "Set");
    database_ = sessiontest::SuitePath(root / "csdb.qzr");
    // A fatal assertion in a called function ends that function only. The wrapper ends SetUp as
    // well, so no rows go into a database that was not made.
    ASSERT_NO_FATAL_FAILURE(sessiontest::MakeClientDatabase(root / "csdb.qzr", Program().m_dbClients));
    // The Settings row that a start with defaults writes its screens into. Its screen names are
    // not set here, which is how a refused start can later be told from one that recorded
    // something.
    fixture::AddRow<CRecSettings>(database_, [](CRecSettings& row) { row.Confidential = FALSE; });
    const CString set = Copy("ChannelSets.emp", root / "Channels" / "Set.chs");
    TChannelSetFileInfo info;
    info.Description = u"The set";
    info.NumberOfEncoders = 1;
    ASSERT_TRUE(WriteChannelSetTrailer(info, set, true));
    for (const char* screen : {"A.scr", "B.scr"}) {
      TScreenFileInfo screenInfo;
      // The description comes from the file's first letter: "A.scr" becomes "Screen A". The screen
      // list shows this description in column 0 and the file name in column 1.
      screenInfo.Description = CString(u"Screen ") + CString(std::u16string(1, char16_t(screen[0])).c_str());
      ASSERT_TRUE(WriteScreenTrailer(screenInfo, Copy("Screens.emp", root / "Screens" / "Set" / screen), true));
    }
    // The clients are chosen to tell the sort orders apart: by last name Abe (10) precedes Zed
    // (2), while numeric id or first name would put Ann (2) first. The third is archived and must
    // not be listed.
    AddClient(2, u"Ann", u"Zed", false);
    AddClient(10, u"Bob", u"Abe", false);
    AddClient(5, u"Old", u"Archived", true);
    // These globals outlive a test, so they are set anew each time: client 2 is the one the dialog
    // opens on, and 0 means no session has been chosen yet.
    g_nCurrentClientID = 2;
    g_nCurrentSessionID = 0;
  }
  // Program() outlives the fixture, so an open client database or a channel set name left in it
  // would reach the next test.
  void TearDown() override {
    Program().m_dbClients.Close();
    Program().m_strCurrentChannelSetFile.Empty();
  }

  // Replaces an existing target, which lets a test lay down a fresh "Settings.dat" in each round
  // of a loop. The returned path is in the form the database and trailer helpers take.
  static CString Copy(const char* name, const fs::path& target) {
    fs::copy_file(sessiontest::AppFolder() / name, target, fs::copy_options::overwrite_existing);
    return sessiontest::SuitePath(target);
  }

  void AddClient(int id, const char16_t* first, const char16_t* last, bool archived) {
    fixture::AddRow<CRecClients>(database_, [&](CRecClients& row) {
      row.ClientID = id;
      row.FirstName = first;
      row.LastName = last;
      row.Archived = archived;
    }, false);
  }

  void AddSession(const SessionRow& s) {
    fixture::AddRow<CRecSessions>(database_, [&](CRecSessions& row) {
      row.ClientID = s.client;
      row.SessionID = s.session;
      row.OpenSession = s.openDisplay;
      row.FullSaving = s.fullSaving;
      row.FileName = s.file;
      // The date follows the session number: session 1 falls on day 2 and session 5 on day 6, so
      // no two sessions of a test share a date.
      row.DateTime = COleDateTime(2026, 3, 1 + s.session, 10, 0, 0);
      // Pointers to the record's five screen columns let the names be stored by index. Columns
      // beyond the given names are left untouched, which is how a session with no screens is made.
      CString* slots[] = {&row.Screen1FileName, &row.Screen2FileName, &row.Screen3FileName, &row.Screen4FileName,
                          &row.Screen5FileName};
      for (size_t i = 0; i < s.screens.size(); ++i) *slots[i] = s.screens[i];
    });
  }

  // Runs the dialog; the driver acts on it and ends it (or leaves it to
  // Cancel).
  INT_PTR Run(CStartSession& dialog, const std::function<void(HWND)>& drive) {
    // While StartResult is 0 no start command has succeeded, so the answer is IDCANCEL and the
    // dialog cannot stay open. Otherwise the command has already ended it and the empty answer
    // leaves its result alone. A failed ASSERT inside drive leaves only drive, so the dialog is
    // still closed.
    responder_.OnDialog(CStartSession::IDD, [&](HWND window) -> win32::ModalAnswer {
      drive(window);
      if (dialog.StartResult == 0) return IDCANCEL;
      return std::nullopt;
    }, 1);
    return dialog.DoModal();
  }

  // Texts of the message boxes met so far in this test, in order. The responder records dialogs
  // too, and those are skipped. The record is not emptied between runs, so a test with several
  // runs must count from where the earlier one stopped.
  std::vector<std::u16string> Boxes() const {
    std::vector<std::u16string> texts;
    for (const auto& request : responder_.Requests())
      if (request.kind == win32::ModalKind::MessageBox) texts.push_back(request.text);
    return texts;
  }

  // The path of the client database, not an open connection; rows are added through it.
  CString database_;
  win32::ScriptedResponder responder_;
};

// Of the five sessions, 2 is not fully saved and 3 is a script session, which leaves three rows.
// Sessions 4 and 5 name the same missing file in different case: both stay listed, but the file is
// reported once.
TEST_F(StartSessionTest, ListsTheClientsAndTheFullySavedSessionsOfTheKindNamingAMissingSetOnce) {
  AddSession({2, 1, true, true, u"Set.chs", {u"A.scr", u"B.scr"}});
  AddSession({2, 2, true, false, u"Set.chs", {u"A.scr"}});
  AddSession({2, 3, false, true, u"Script.prt", {}});
  AddSession({2, 4, true, true, u"Gone.chs", {u"A.scr"}});
  AddSession({2, 5, true, true, u"gone.CHS", {u"A.scr"}});
  responder_.OnMessageBox(u"", IDOK);
  CStartSession dialog(nullptr, true, 0);
  Run(dialog, [&](HWND window) {
    // Archived clients are left out; the names sort by last name.
    ASSERT_EQ(ListCount(window, CStartSession::kClientListId), 2);
    EXPECT_EQ(ListText(window, CStartSession::kClientListId, 0, 1), u"10");
    EXPECT_EQ(ListText(window, CStartSession::kClientListId, 1, 0), u"Zed, Ann");
    // The current client is selected and its sessions listed.
    EXPECT_EQ(ListCount(window, CStartSession::kSessionListId), 3);
    // With no session selected yet a new one can be defined, but there is nothing to start as
    // selected.
    EXPECT_TRUE(Enabled(window, CStartSession::kNewSessionId));
    EXPECT_FALSE(Enabled(window, CStartSession::kStartId));
  });
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  // The box gives one file name per line, so the line break is part of the match. The spelling met
  // first is the one shown.
  EXPECT_NE(boxes[0].find(u"Gone.chs\n"), std::u16string::npos);
  EXPECT_EQ(boxes[0].find(u"gone.CHS"), std::u16string::npos);
}

// Listing the sessions reads the files they name only to describe them: a
// channel set of an earlier layout is reported, never upgraded on the way.
TEST_F(StartSessionTest, AnOutdatedSetOfAListedSessionIsReportedNotUpgraded) {
  const fs::path old = sessiontest::DataRoot() / "Channels" / "Old.chs";
  Copy("ChannelSets.emp", old);
  {
    CADODatabase set;
    ASSERT_TRUE(set.Open(sessiontest::SuitePath(old)));
    // Dropping a column gives the set the layout of an earlier version while it still opens as a
    // database.
    set.Execute(u"ALTER TABLE SetInfo DROP COLUMN DateModified");
    set.Close();
  }
  // Read after the column is dropped and the database closed, so the comparison at the end covers
  // only what the dialog does to the file.
  const std::string before = sessiontest::ReadFile(old);
  AddSession({2, 1, true, true, u"Old.chs", {u"A.scr"}});
  // The upgrade notice is switched on and not yet declined, so an attempt to upgrade would show
  // the popup. It would be answered OK and go ahead, and both the request check and the byte
  // comparison would then fail.
  g_nShowAutoModifyMessage = 1;
  g_bAutoModifyDeclined = false;
  responder_.OnMessageBox(u"", IDOK);
  responder_.OnDialog(CShowFileNamesPopup::IDD, IDOK);
  CStartSession dialog(nullptr, true, 0);
  Run(dialog, [&](HWND window) { EXPECT_EQ(ListCount(window, CStartSession::kSessionListId), 1); });
  for (const auto& request : responder_.Requests())
    EXPECT_FALSE(request.kind == win32::ModalKind::Dialog && request.templateId == CShowFileNamesPopup::IDD)
        << "an upgrade was offered while the list filled";
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[1].find(u"Old.chs\n"), std::u16string::npos) << "named among the files that could not be read";
  // Compared as a plain truth value, so a mismatch does not print two whole database files.
  EXPECT_TRUE(sessiontest::ReadFile(old) == before);
}

// A.scr is named first and third, so three names give two rows and a screen count of 2. The
// session has to be selected before the button is clicked, because the session number and channel
// set checked afterwards come from that selection.
TEST_F(StartSessionTest, ASelectedSessionListsItsScreensAndDefiningANewSessionEndsWithFour) {
  AddSession({2, 1, true, true, u"Set.chs", {u"A.scr", u"B.scr", u"A.scr"}});
  CStartSession dialog(nullptr, true, 0);
  EXPECT_EQ(Run(dialog, [&](HWND window) {
              SelectRow(window, CStartSession::kSessionListId, 0);
              // A screen named twice is listed once.
              EXPECT_EQ(ListCount(window, CStartSession::kScreenListId), 2);
              EXPECT_GE(RowOf(window, CStartSession::kScreenListId, 1, u"B.scr"), 0);
              EXPECT_TRUE(Enabled(window, CStartSession::kStartId));
              EXPECT_TRUE(Enabled(window, CStartSession::kStartDefaultsId));
              ClickButton(window, CStartSession::kNewSessionId);
            }),
            IDOK);
  EXPECT_EQ(dialog.StartResult, CStartSession::kDefineNewSession);
  // SetUp left this at 0; selecting the row made it 1.
  EXPECT_EQ(g_nCurrentSessionID, 1);
  EXPECT_EQ(Program().m_strCurrentChannelSetFile, CString(u"Set.chs"));
  EXPECT_EQ(dialog.m_nScreenCount, 2);
  EXPECT_TRUE(Boxes().empty());

  // Shown again in start mode 2, the dialog selects the session itself.
  CStartSession again(nullptr, true, 2);
  // This run selects no row, so the enabled button and the two screens can only come from the
  // dialog's own selection. The current session number is still 1 from the first run.
  Run(again, [&](HWND window) {
    EXPECT_TRUE(Enabled(window, CStartSession::kStartId));
    EXPECT_EQ(ListCount(window, CStartSession::kScreenListId), 2);
  });
}

// Each list, scrolled, is drawn anew at once.
TEST_F(StartSessionTest, ScrollingRepaintsTheScrolledListAtOnce) {
  AddSession({2, 1, true, true, u"Set.chs", {u"A.scr", u"B.scr"}});
  CStartSession dialog(nullptr, true, 0);
  Run(dialog, [&](HWND window) {
    // The screen list is filled by a selected session, so this gives it rows before the scrolling
    // is tried.
    SelectRow(window, CStartSession::kSessionListId, 0);
    for (int id : {CStartSession::kClientListId, CStartSession::kSessionListId, CStartSession::kScreenListId})
      EXPECT_TRUE(testsupport::ScrollRepaintsTheList(::GetDlgItem(window, id))) << id;
  });
}

TEST_F(StartSessionTest, TheMouseOverStartAsSelectedShowsItsTip) {
  AddSession({2, 1, true, true, u"Set.chs", {u"A.scr"}});
  CStartSession dialog(nullptr, true, 0);
  std::u16string shown;
  Run(dialog, [&](HWND window) {
    SelectRow(window, CStartSession::kSessionListId, 0);
    // The move is handed straight to PreTranslateMessage, where the dialog sees messages before
    // they are dispatched. Point 4, 4 is in the button's own coordinates, just inside its corner.
    MSG move{::GetDlgItem(window, CStartSession::kStartId), WM_MOUSEMOVE, 0, MAKELPARAM(4, 4)};
    dialog.PreTranslateMessage(&move);
    // A tooltip is a top-level window, so it is looked for by class under no parent.
    const HWND tip = ::FindWindowEx(nullptr, nullptr, TOOLTIPS_CLASS, nullptr);
    ASSERT_NE(tip, nullptr);
    // A tip appears only after a delay, by way of a timer message, so the loop must go on
    // dispatching messages while it waits. The deadline keeps a tip that never shows from hanging
    // the run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!::IsWindowVisible(tip) && std::chrono::steady_clock::now() < deadline) {
      MSG msg;
      while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    char16_t text[256] = {};
    ::GetWindowText(tip, text, 256);
    // Copied out while the dialog is alive; the tip's window does not outlast it.
    shown = text;
  });
  EXPECT_EQ(shown, std::u16string(LoadLangString(2044).GetString()));
}

// F1 on the client list asks the help file for the start dialog's topic.
TEST_F(StartSessionTest, F1OnTheClientListAsksTopicTen) {
  // Has to exist before the key is pressed, since it collects the help requests made from then on.
  testsupport::HelpRequests help;
  CStartSession dialog(nullptr, true, 0);
  Run(dialog, [&](HWND window) {
    ::SetFocus(::GetDlgItem(window, CStartSession::kClientListId));
    // The last argument tells when to stop waiting: as soon as one request has been seen.
    testsupport::PressF1(window, window, [&] { return !help.seen.empty(); });
  });
  ASSERT_EQ(help.seen.size(), 1u);
  // With HH_HELP_CONTEXT the data is the number of the topic itself, not a pointer.
  EXPECT_EQ(help.seen[0].command, static_cast<UINT>(HH_HELP_CONTEXT));
  EXPECT_EQ(help.seen[0].data, 10u);
}

// A downloaded open-display session has no screens yet: the box says how
// to choose them, naming the button by its text.
TEST_F(StartSessionTest, AnOpenDisplaySessionWithoutScreensSaysHowToChooseThem) {
  AddSession({2, 1, true, true, u"Set.chs", {}});
  responder_.OnMessageBox(u"", IDOK);
  CStartSession dialog(nullptr, true, 0);
  Run(dialog, [&](HWND window) {
    SelectRow(window, CStartSession::kSessionListId, 0);
    EXPECT_EQ(ListCount(window, CStartSession::kScreenListId), 0);
  });
  // Comparing the whole list also proves there was exactly one box.
  EXPECT_EQ(Boxes(), (std::vector<std::u16string>{
                         u"No hay pantallas asociadas a la sesión seleccionada.\n"
                         u"-Probablemente, la sesión descargada desde Tessaly o Compact Flash.\n"
                         u"-Pulse el botón 'Definir nueva sesión' y seleccione hasta 5 pantallas."}));
}

// Lost.scr and lost.scr are one file to the dialog, so the box names it once, in the first
// spelling. One missing screen is enough to disable both starts that would show the session's
// screens, while keeping the settings stays possible because new screens are chosen then.
TEST_F(StartSessionTest, MissingScreensAreToldAndBlockStartingAsSelected) {
  AddSession({2, 1, true, true, u"Set.chs", {u"A.scr", u"Lost.scr", u"lost.scr"}});
  responder_.OnMessageBox(u"", IDOK);
  CStartSession dialog(nullptr, true, 0);
  Run(dialog, [&](HWND window) {
    SelectRow(window, CStartSession::kSessionListId, 0);
    EXPECT_FALSE(Enabled(window, CStartSession::kStartId));
    EXPECT_FALSE(Enabled(window, CStartSession::kStartDefaultsId));
    EXPECT_TRUE(Enabled(window, CStartSession::kKeepSettingsId));
  });
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  // rfind with position 0 can match only at the very start, so this says the box begins with text
  // 3335.
  EXPECT_EQ(boxes[0].rfind(testsupport::Text(3335), 0), 0u);
  EXPECT_NE(boxes[0].find(u"Lost.scr\n"), std::u16string::npos);
  EXPECT_EQ(boxes[0].find(u"lost.scr"), std::u16string::npos);
}

// A fill that met missing screens keeps its rows as the session names
// them: a click on a column header does not sort them.
TEST_F(StartSessionTest, ScreensListedBesideMissingOnesKeepTheirOrder) {
  // The missing screen stands between the two good ones, and B comes before A, so a sort by
  // description would visibly swap the rows.
  AddSession({2, 1, true, true, u"Set.chs", {u"B.scr", u"Lost.scr", u"A.scr"}});
  responder_.OnMessageBox(u"", IDOK);
  CStartSession dialog(nullptr, true, 0);
  Run(dialog, [&](HWND window) {
    SelectRow(window, CStartSession::kSessionListId, 0);
    const auto order = [&] {
      std::vector<std::u16string> shown;
      for (int row = 0; row < ListCount(window, CStartSession::kScreenListId); ++row)
        shown.push_back(ListText(window, CStartSession::kScreenListId, row, 0));
      return shown;
    };
    const std::vector<std::u16string> named = {u"Screen B", u"Screen A"};
    EXPECT_EQ(order(), named) << "as the session names them";
    // The notification a list sends when its header is clicked, built by hand. The zeroed
    // structure leaves the column at 0, the description.
    NMLISTVIEW click{};
    click.hdr = NMHDR{::GetDlgItem(window, CStartSession::kScreenListId), UINT_PTR(CStartSession::kScreenListId),
                      UINT(LVN_COLUMNCLICK)};
    ::SendMessage(window, WM_NOTIFY, CStartSession::kScreenListId, reinterpret_cast<LPARAM>(&click));
    EXPECT_EQ(order(), named) << "after a header click";
  });
}

// A screen file that cannot be read is left out without a word; the
// others start as selected.
TEST_F(StartSessionTest, AnUnreadableScreenIsLeftOutSilently) {
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // the dialog reads it. It exists but is no screen database, which the dialog treats differently
  // from a missing file.
  std::ofstream(sessiontest::DataRoot() / "Screens" / "Set" / "Bad.scr") << "not a screen";
  AddSession({2, 1, true, true, u"Set.chs", {u"A.scr", u"Bad.scr"}});
  CStartSession dialog(nullptr, true, 0);
  Run(dialog, [&](HWND window) {
    SelectRow(window, CStartSession::kSessionListId, 0);
    EXPECT_EQ(ListCount(window, CStartSession::kScreenListId), 1);
    EXPECT_TRUE(Enabled(window, CStartSession::kStartId));
  });
  // A box would mean the screen was reported after all; its text becomes the failure message.
  for (const auto& box : Boxes()) ADD_FAILURE() << win32::ToUtf8(box);
}

// The session names B before A, so the recorded columns show that the screens keep the session's
// order and not an alphabetical one.
TEST_F(StartSessionTest, StartingWithDefaultSettingsRecordsTheScreensAndBuildsTheWorkingSettings) {
  AddSession({2, 1, true, true, u"Set.chs", {u"B.scr", u"A.scr"}});
  CStartSession dialog(nullptr, true, 0);
  Run(dialog, [&](HWND window) {
    SelectRow(window, CStartSession::kSessionListId, 0);
    ClickButton(window, CStartSession::kStartDefaultsId);
  });
  for (const auto& box : Boxes()) ADD_FAILURE() << win32::ToUtf8(box);
  EXPECT_EQ(dialog.StartResult, CStartSession::kStartWithDefaults);
  EXPECT_TRUE(fs::exists(sessiontest::DataRoot() / "SettingsTemp.dat"));
  // Neither screen was given a movie, so no camera is needed.
  EXPECT_EQ(dialog.m_nCamerasNeeded, 0);
  CRecSettings row(&Program().m_dbClients);
  ASSERT_TRUE(CADORecordset::OpenTableChecked(&row, true));
  EXPECT_EQ(row.ODScreenNumber, 2);
  EXPECT_EQ(row.ODScreen1FileName, CString(u"B.scr"));
  EXPECT_EQ(row.ODScreen2FileName, CString(u"A.scr"));
  EXPECT_EQ(row.ODChannelSetFileName, CString(u"Set.chs"));
}

// A screen of an earlier version met when starting as selected: the
// notice asks first; No refuses the start, and the next start asks again,
// where Yes upgrades the screen with the real utilities and starts.
TEST_F(StartSessionTest, AnOutdatedScreenAsksOnEveryStartAndIsUpgradedOnYes) {
  const fs::path old = sessiontest::DataRoot() / "Screens" / "Set" / "A.scr";
  // The old screen replaces the current A.scr that SetUp made. The helper returns its problems as
  // texts, and each is reported here.
  for (const std::string& failure : upgradetest::MakeOldScreen(sessiontest::AppFolder() / "Screens.emp", old, 0))
    ADD_FAILURE() << failure;
  AddSession({2, 1, true, true, u"Set.chs", {u"A.scr", u"B.scr"}});
  // The folder is a global, pointed at the real program's folder while this test runs so that the
  // upgrade utilities are found there, and put back at the end.
  const CString appFolder = g_strAppFolder;
  g_strAppFolder = sessiontest::SuitePath(AURELON_PROGRAM_DIR);
  g_nShowAutoModifyMessage = 1;
  g_bAutoModifyDeclined = false;
  responder_.OnMessageBox(u"", IDOK);
  int notices = 0;
  // The button is captured by value because the stored handler runs long after this call has
  // returned. The click itself ends the popup, so the handler gives no answer of its own.
  const auto answerNotice = [&](int button) {
    responder_.OnDialog(CShowFileNamesPopup::IDD, [&notices, button](HWND popup) -> win32::ModalAnswer {
      ++notices;
      ::SendDlgItemMessage(popup, button, BM_CLICK, 0, 0);
      return std::nullopt;
    }, 1);
  };
  // Each attempt uses a new dialog, so nothing but the globals and the files carries over from the
  // refused start.
  const auto startAsSelected = [&] {
    CStartSession dialog(nullptr, true, 0);
    Run(dialog, [&](HWND window) {
      SelectRow(window, CStartSession::kSessionListId, 0);
      ClickButton(window, CStartSession::kStartId);
    });
    return dialog.StartResult;
  };
  answerNotice(IDCANCEL);
  EXPECT_EQ(startAsSelected(), 0) << "refused";
  EXPECT_EQ(notices, 1);
  // The refusal must leave the screen as old as it was, or the second start would have nothing to
  // ask about.
  EXPECT_NE(CheckScreenTrailer(sessiontest::SuitePath(old)), trailerCurrent);
  // What the session's start reads besides its screens.
  const fs::path session = sessiontest::DataRoot() / "Clients" / "2" / "Sess0001";
  fs::create_directories(session);
  ASSERT_TRUE(WriteSessionFileTrailer(Copy("Settings.emp", session / "Settings.dat"), false, true));
  fs::create_directories(sessiontest::DataRoot() / "Flash");
  sessiontest::WriteFile(sessiontest::DataRoot() / "Flash" / "Waves.swf", "movie");
  // The refused start may have shown boxes of its own. Only those after this count belong to the
  // second start, which must show none.
  const size_t refusalBoxes = Boxes().size();
  answerNotice(IDOK);
  EXPECT_EQ(startAsSelected(), CStartSession::kStartAsSelected);
  EXPECT_EQ(notices, 2) << "the next start asks again";
  EXPECT_EQ(CheckScreenTrailer(sessiontest::SuitePath(old)), trailerCurrent);
  const auto boxes = Boxes();
  for (size_t i = refusalBoxes; i < boxes.size(); ++i) ADD_FAILURE() << win32::ToUtf8(boxes[i]);
  g_strAppFolder = appFolder;
}

// Cancel is the dialog's default button: Enter in a list leaves the road
// as Cancel does, never as a start with nothing prepared.
TEST_F(StartSessionTest, EnterInTheListsIsCancel) {
  AddSession({2, 1, true, true, u"Set.chs", {u"A.scr"}});
  for (const int list : {CStartSession::kClientListId, CStartSession::kSessionListId}) {
    CStartSession dialog(nullptr, true, 0);
    // Run is not used here: it answers IDCANCEL itself when nothing was started, which would hide
    // what the key does. With no answer given, only Enter can close the dialog.
    responder_.OnDialog(CStartSession::IDD, [&](HWND window) -> win32::ModalAnswer {
      SelectRow(window, CStartSession::kSessionListId, 0);
      ::SetFocus(::GetDlgItem(window, list));
      // IsDialogMessage is what turns Enter into a press of the default button; sending the key to
      // the list directly would bypass that.
      MSG message{::GetFocus(), WM_KEYDOWN, VK_RETURN, 1, 0, {}};
      EXPECT_TRUE(::IsDialogMessage(window, &message));
      return std::nullopt;
    }, 1);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL) << list;
    EXPECT_EQ(dialog.StartResult, 0);
  }
}

// The find box holds every start command until it is closed.
TEST_F(StartSessionTest, TheStartCommandsWaitWhileTheFindBoxIsOpen) {
  AddSession({2, 1, true, true, u"Set.chs", {u"A.scr"}});
  responder_.OnMessageBox(testsupport::Text(2696), IDOK);
  CStartSession dialog(nullptr, true, 0);
  Run(dialog, [&](HWND window) {
    SelectRow(window, CStartSession::kSessionListId, 0);
    testsupport::Click(window, CStartSession::kClientSearchId);
    // The find box stays open beside the dialog and is found by its title.
    const HWND box = ::FindWindow(nullptr, LoadLangString(2688));
    ASSERT_NE(box, nullptr);
    // Each of these four commands must be held back with one box, so StartResult stays 0 and four
    // equal texts are collected.
    for (int command : {CStartSession::kStartId, CStartSession::kStartDefaultsId, CStartSession::kKeepSettingsId,
                        CStartSession::kNewSessionId})
      ClickButton(window, command);
    EXPECT_EQ(dialog.StartResult, 0);
    // Closing the find box releases the commands: the next click on the new session button takes
    // effect and adds no fifth box.
    testsupport::Click(box, IDCANCEL);
    ClickButton(window, CStartSession::kNewSessionId);
  });
  EXPECT_EQ(dialog.StartResult, CStartSession::kDefineNewSession);
  EXPECT_EQ(Boxes(), std::vector<std::u16string>(4, testsupport::Text(2696)));
}

// The hardware button shows the selected session's channel set.
TEST_F(StartSessionTest, TheHardwareButtonShowsTheSessionsChannelSet) {
  const CString set = sessiontest::SuitePath(sessiontest::DataRoot() / "Channels" / "Set.chs");
  fixture::AddRow<CRecChannelSetInfo>(set, [](CRecChannelSetInfo& r) {
    r.Description = u"The set";
    r.NumberOfEncoders = 1;
    r.ProtocolID = 2;
  }, true);
  AddSession({2, 1, true, true, u"Set.chs", {u"A.scr"}});
  std::u16string shown;
  responder_.OnDialog(CShowPhysicalChannels::IDD, [&](HWND view) -> win32::ModalAnswer {
    // Read while the view is open, since its controls are gone once it has been answered.
    shown = testsupport::DialogItemText(view, CShowPhysicalChannels::kDescriptionId);
    return IDOK;
  });
  CStartSession dialog(nullptr, true, 0);
  Run(dialog, [&](HWND window) {
    // Without a selected session there is no channel set to show.
    EXPECT_FALSE(Enabled(window, CStartSession::kHardwareId));
    SelectRow(window, CStartSession::kSessionListId, 0);
    testsupport::Click(window, CStartSession::kHardwareId);
  });
  EXPECT_EQ(shown, u"The set");
}

// Starting as selected (1) and keeping the settings for new screens (3)
// both work on the earlier session's "Settings.dat" with the changes
// recorded during it; only the first checks what the screens need.
TEST_F(StartSessionTest, StartsFromTheEarlierSettingsWithTheirRecordedChanges) {
  const fs::path root = sessiontest::DataRoot();
  const CString set = sessiontest::SuitePath(root / "Channels" / "Set.chs");
  // Channel 101 and constant 501 exist both in the set and in the earlier settings, so the
  // recorded changes have rows to apply to.
  fixture::AddRow<CRecVirtChan>(set, [](CRecVirtChan& r) {
    r.VChannelNumber = 101;
    r.AlgorithmID = 6;  // no settings page of its own
    r.Input1 = 1;
  });
  fixture::AddRow<CRecGeneralConstant>(set, [](CRecGeneralConstant& r) {
    r.ConstantNumber = 501;
    r.Description = u"Gain";
    r.Value = 0.5f;
  });
  TChannelSetFileInfo info;
  info.Description = u"The set";
  info.NumberOfEncoders = 1;
  ASSERT_TRUE(WriteChannelSetTrailer(info, set, true));
  // One movie on the screen. A start as selected counts it and needs 1 camera; keeping the
  // settings for new screens skips the check and leaves 0.
  fixture::AddRow<CRecMovie>(sessiontest::SuitePath(root / "Screens" / "Set" / "A.scr"),
                             [](CRecMovie& row) { row.CameraFlag = 0; });
  AddSession({2, 1, true, true, u"Set.chs", {u"A.scr"}});
  const fs::path earlier = root / "Clients" / "2" / "Sess0001";
  fs::create_directories(earlier);

  // A command to click, with the StartResult and camera count it must give.
  struct Case {
    int command;
    int result;
    int cameras;
  };
  for (const Case& c : {Case{CStartSession::kStartId, CStartSession::kStartAsSelected, 1},
                        Case{CStartSession::kKeepSettingsId, CStartSession::kSelectNew, 0}}) {
    // Copied afresh in each round, so that changes made by the first command cannot help the
    // second pass.
    const CString settings = Copy("Settings.emp", earlier / "Settings.dat");
    fixture::AddRow<CRecVCSettings>(settings, [](CRecVCSettings& r) {
      r.VChannelNumber = 101;
      r.AlgorithmID = 6;
      r.Input2 = TRUE;
      r.InputMin = -5.0f;
    });
    fixture::AddRow<CRecGeneralConstant>(settings, [](CRecGeneralConstant& r) {
      r.ConstantNumber = 501;
      r.Description = u"Gain";
      r.Value = 0.5f;
    });
    ASSERT_TRUE(WriteSessionFileTrailer(settings, false, true));
    // Two recorded changes: at 1.0 the settings of channel 101 become a block with InputMin 6, and
    // at 2.0 constant 501 becomes 2.5. The earlier file holds -5 and 0.5, so an unapplied change
    // shows at once.
    TVirtChannelSettings block = NewVirtChannelSettings();
    block.InputMin = 6.0f;
    // The list is shared by the whole program. It is emptied before it is filled, and again once
    // saved, so the dialog can learn of the changes only from "MultiSetting.dat".
    ClearMultiSettingsList();
    AddMultiSettingsEntry(1.0, 101, kMultiSettingsBlock, block, 0.0f);
    AddMultiSettingsEntry(2.0, 501, kMultiSettingsValue, block, 2.5f);
    ASSERT_TRUE(SaveMultiSettingsFile(sessiontest::SuitePath(earlier / "MultiSetting.dat")));
    ClearMultiSettingsList();
    // Removed so that finding it later proves this round made it. Nothing happens when it does not
    // exist, as in the first round.
    fs::remove(root / "SettingsTemp.dat");

    CStartSession dialog(nullptr, true, 0);
    Run(dialog, [&](HWND window) {
      SelectRow(window, CStartSession::kSessionListId, 0);
      testsupport::Click(window, c.command);
    });
    for (const auto& box : Boxes()) ADD_FAILURE() << win32::ToUtf8(box);
    EXPECT_EQ(dialog.StartResult, c.result);
    EXPECT_EQ(dialog.m_nCamerasNeeded, c.cameras);
    const CString working = sessiontest::SuitePath(root / "SettingsTemp.dat");
    ASSERT_TRUE(fs::exists(root / "SettingsTemp.dat")) << c.result;
    CADODatabase database;
    ASSERT_TRUE(database.Open(working));
    CRecVCSettings channel(&database);
    ASSERT_TRUE(CADORecordset::OpenTableChecked(&channel, true));
    ASSERT_FALSE(channel.IsEOF());
    EXPECT_EQ(channel.VChannelNumber, 101);
    // 6 and 2.5 have exact float values, so plain equality is enough for both figures.
    EXPECT_EQ(channel.InputMin, 6.0f) << c.result;
    CRecGeneralConstant constant(&database);
    ASSERT_TRUE(CADORecordset::OpenTableChecked(&constant, true));
    ASSERT_FALSE(constant.IsEOF());
    EXPECT_EQ(constant.Value, 2.5f) << c.result;
    // Empties whatever the start loaded, so the next round begins with no recorded changes in
    // memory.
    ClearMultiSettingsList();
  }
}

}  // namespace

namespace {

// The media put on screens A and B, and what a start with default settings must make of them.
struct ScreenNeedsCase {
  const char* name;
  std::vector<int> movieFlagsA;  // one movie instrument per flag
  std::vector<int> movieFlagsB;
  bool stimulusA;
  bool stimulusB;
  int result;  // StartResult, 0 when the start was refused
  int cameras;
};

// Cameras follow the kinds of movie across screens, but the number within one: flags 0 and 1 on
// two screens need 2, flag 0 on both needs 1, and flag 0 twice on the first screen needs 2.
// Stimulus screens are limited to one per session, so the last case is refused.
const ScreenNeedsCase kScreenNeedsCases[] = {
    {"MoviesOfTwoKindsNeedTwoCameras", {0}, {1}, false, false, CStartSession::kStartWithDefaults, 2},
    {"MoviesOfOneKindNeedOne", {0}, {0}, false, false, CStartSession::kStartWithDefaults, 1},
    {"AFirstScreenWithTwoMoviesNeedsTwo", {0, 0}, {}, false, false, CStartSession::kStartWithDefaults, 2},
    {"ASecondStimulusScreenIsRefused", {}, {}, true, true, 0, 0},
};

// Takes the client database, the set and the two screens from StartSessionTest and adds only the
// media of its case.
class PrepareNeeds : public StartSessionTest, public ::testing::WithParamInterface<ScreenNeedsCase> {
 protected:
  static CString ScreenPath(const char* name) {
    return sessiontest::SuitePath(sessiontest::DataRoot() / "Screens" / "Set" / name);
  }
  // Writes one movie row per flag and, when asked, one instrument with a stimulus type, which is
  // what makes the screen a stimulus screen. An empty flag list adds no movie.
  static void AddMedia(const char* screen, const std::vector<int>& movieFlags, bool stimulus) {
    for (int flag : movieFlags)
      fixture::AddRow<CRecMovie>(ScreenPath(screen), [flag](CRecMovie& row) { row.CameraFlag = BYTE(flag); });
    if (stimulus)
      fixture::AddRow<CRecEPInstrument>(ScreenPath(screen), [](CRecEPInstrument& row) { row.StimTypeA1 = 1; });
  }
};

TEST_P(PrepareNeeds, FollowTheScreensMedia) {
  const ScreenNeedsCase& c = GetParam();
  AddMedia("A.scr", c.movieFlagsA, c.stimulusA);
  AddMedia("B.scr", c.movieFlagsB, c.stimulusB);
  AddSession({2, 1, true, true, u"Set.chs", {u"A.scr", u"B.scr"}});
  responder_.OnMessageBox(u"", IDOK);
  CStartSession dialog(nullptr, true, 0);
  Run(dialog, [&](HWND window) {
    SelectRow(window, CStartSession::kSessionListId, 0);
    ClickButton(window, CStartSession::kStartDefaultsId);
  });
  EXPECT_EQ(dialog.StartResult, c.result);
  // The cases that start must do so without a message; the checks after this branch are for the
  // refused one.
  if (c.result != 0) {
    EXPECT_EQ(dialog.m_nCamerasNeeded, c.cameras);
    EXPECT_TRUE(Boxes().empty());
    return;
  }
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], testsupport::Text(311));
  // The refused start left the Settings row as it was.
  CRecSettings row(&Program().m_dbClients);
  ASSERT_TRUE(CADORecordset::OpenTableChecked(&row, true));
  // SetUp gave the row no screen names, so an empty first name shows that the refusal came before
  // anything was recorded.
  EXPECT_TRUE(row.ODScreen1FileName.IsEmpty());
}

// The case's name becomes part of the test's name, so it must be unique among the cases and hold
// only letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, PrepareNeeds, ::testing::ValuesIn(kScreenNeedsCases),
                         [](const ::testing::TestParamInfo<ScreenNeedsCase>& info) { return std::string(info.param.name); });

}  // namespace
