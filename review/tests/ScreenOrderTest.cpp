// The screen order: placing the screens again, the checks, and where each
// mode stores the order.
#include "review/CScreenOrder.h"

#include "ScreenFixtures.h"
#include "datafiles/DataFileTrailers.h"
#include "db/SettingsRecords.h"

namespace {

using namespace reviewtest;
namespace fs = std::filesystem;

// Runs the CScreenOrder dialog over files made for each test and checks what its lists show, what
// m_strScreens holds afterwards and what was stored. SetUp makes the channel set and three
// screens; a test that needs the client database or the session's settings file prepares it before
// the run. The lambda given to Run works the open dialog, and the code after Run reads the stores
// back. The first constructor argument is the mode, which decides the store.
class ScreenOrder : public ReviewDialogTest {
 protected:
  void SetUp() override {
    ReviewDialogTest::SetUp();
    MakeChannelSet();
    MakeScreen({"a.scr", _T("Alpha")});
    MakeScreen({"b.scr", _T("Beta")});
    MakeScreen({"c.scr", _T("Gamma")});
    // SessionSettings() spells these two numbers out as Clients/2/Sess0005, so change them
    // together or the dialog and the tests use different files.
    g_nCurrentClientID = 2;
    g_nCurrentSessionID = 5;
  }
  void TearDown() override {
    Program().m_dbClients.Close();
    ReviewDialogTest::TearDown();
  }
  static fs::path SessionSettings() { return sessiontest::DataRoot() / "Clients" / "2" / "Sess0005" / "Settings.dat"; }
  // The session's settings file with its review screens.
  static void MakeSessionSettings(std::initializer_list<const TCHAR*> screens) {
    const CString path = CopyTemplate("Settings.emp", SessionSettings());
    AddRow<CRecSessionSettings>(path, [&](CRecSessionSettings& row) {
      TScreenNames names;
      TakeScreenNames(names, std::vector<CString>(screens.begin(), screens.end()));
      WriteRRScreens(row, int(screens.size()), names);
    });
    // The trailer goes on last, once the row is in the file. A failed ASSERT leaves only this
    // helper; the calling test runs on.
    ASSERT_TRUE(WriteSessionFileTrailer(path, false, true));
  }
  // Opens the file anew, so the names come from disk and not from the dialog. The count is
  // dropped, since unused places read back as empty names.
  static TScreenNames StoredSessionScreens() {
    CADODatabase database;
    EXPECT_TRUE(database.Open(sessiontest::SuitePath(SessionSettings())));
    CRecSessionSettings row(&database);
    row.OpenTable(CADORecordset::openTable, true);
    int count = 0;
    TScreenNames names;
    ReadRRScreens(row, count, names);
    return names;
  }
  // Cleans the order and places the rows of the screen list in that order
  // of their file names.
  static void PlaceAgain(HWND dialog, std::initializer_list<const TCHAR*> files) {
    // After Clean the screens are picked from the screen list again. SelectFiles deselects the
    // other rows, so each Add places one screen and the order of the clicks becomes the order.
    Click(dialog, CScreenOrder::kCleanId);
    for (const TCHAR* file : files) {
      SelectFiles(dialog, CScreenOrder::kScreensId, {file});
      Click(dialog, CScreenOrder::kAddId);
    }
  }
};

TEST_F(ScreenOrder, OkAtOnceKeepsAndStoresTheOrder) {
  OpenClientDatabase();
  CScreenOrder dialog(0, nullptr);
  dialog.m_strScreens = {_T("b.scr"), _T("a.scr"), _T("c.scr"), _T(""), _T("")};
  ASSERT_EQ(Run(dialog, CScreenOrder::IDD, [](HWND hwnd) {
              // Column 1 is the description in this list, but the file name in the screen list
              // that SelectFiles searches.
              EXPECT_EQ(Column(hwnd, CScreenOrder::kOrderId, 1), (std::vector<CString>{_T("Beta"), _T("Alpha"), _T("Gamma")}));
              EXPECT_EQ(ListOf(hwnd, CScreenOrder::kScreensId).GetItemCount(), 0);
              Click(hwnd, IDOK);
            }),
            IDOK);
  const CRecSettings row = StoredSettings();
  EXPECT_EQ(row.ODScreenNumber, 3);
  EXPECT_EQ(row.ODChannelSetFileName, CString(_T("set.chs")));
  EXPECT_EQ(row.ODScreen1FileName, CString(_T("b.scr")));
  EXPECT_EQ(row.ODScreen3FileName, CString(_T("c.scr")));
  EXPECT_EQ(row.ODScreen4FileName, CString());
  EXPECT_EQ(row.ODScreen5FileName, CString());
}

TEST_F(ScreenOrder, PlacedInReverseTheReviewOrderReachesBothStores) {
  OpenClientDatabase();
  MakeSessionSettings({_T("C.SCR"), _T("a.scr"), _T("b.scr")});  // the same screens, names compared without case
  CScreenOrder dialog(2, nullptr);
  dialog.m_strScreens = {_T("a.scr"), _T("b.scr"), _T("c.scr"), _T(""), _T("")};
  ASSERT_EQ(Run(dialog, CScreenOrder::IDD, [](HWND hwnd) {
              PlaceAgain(hwnd, {_T("c.scr"), _T("b.scr"), _T("a.scr")});
              EXPECT_EQ(Column(hwnd, CScreenOrder::kOrderId, 0), (std::vector<CString>{_T("1"), _T("2"), _T("3")}));
              Click(hwnd, IDOK);
            }),
            IDOK);
  const TScreenNames reversed{_T("c.scr"), _T("b.scr"), _T("a.scr"), _T(""), _T("")};
  EXPECT_EQ(dialog.m_strScreens, reversed);
  // The file began as C.SCR, a.scr, b.scr, so finding c.scr, b.scr, a.scr shows that the dialog's
  // order and spelling replaced it.
  EXPECT_EQ(StoredSessionScreens(), reversed);
  EXPECT_EQ(StoredSettings().RRScreen1FileName, CString(_T("c.scr")));
}

TEST_F(ScreenOrder, ASessionWithOtherScreensKeepsItsFile) {
  // Both sides have two screens, so an equal count is not enough: d.scr against b.scr makes the
  // sets differ. d.scr is only a name here, with no screen file made for it.
  MakeSessionSettings({_T("a.scr"), _T("d.scr")});
  CScreenOrder dialog(4, nullptr);
  dialog.m_strScreens = {_T("a.scr"), _T("b.scr"), _T(""), _T(""), _T("")};
  ASSERT_EQ(Run(dialog, CScreenOrder::IDD, [](HWND hwnd) {
              PlaceAgain(hwnd, {_T("b.scr"), _T("a.scr")});
              Click(hwnd, IDOK);
            }),
            IDOK);
  EXPECT_EQ(StoredSessionScreens(), (TScreenNames{_T("a.scr"), _T("d.scr"), _T(""), _T(""), _T("")}));
}

TEST_F(ScreenOrder, EveryScreenMustBePlacedAgainAndTheFavouritesRunTouchesNoDatabase) {
  CScreenOrder dialog(0, nullptr);
  dialog.m_bDoNotStore = true;  // the client database is not even open
  dialog.m_strScreens = {_T("a.scr"), _T("b.scr"), _T(""), _T(""), _T("")};
  ASSERT_EQ(Run(dialog, CScreenOrder::IDD, [&](HWND hwnd) {
              Click(hwnd, CScreenOrder::kCleanId);
              Click(hwnd, CScreenOrder::kAddId);
              Click(hwnd, IDOK);
              // The refused OK must leave the dialog running, or the placing below would have no
              // window to work on.
              EXPECT_TRUE(dialog.ContinueModal());
              PlaceAgain(hwnd, {_T("b.scr"), _T("a.scr")});
              Click(hwnd, IDOK);
            }),
            IDOK);
  EXPECT_EQ(boxes, (std::vector<std::u16string>{Text(315), Text(316)}));
  EXPECT_EQ(dialog.m_strScreens, (TScreenNames{_T("b.scr"), _T("a.scr"), _T(""), _T(""), _T("")}));
}

// Screen names come from databases: one that leads out of the screen
// folder is not read, though the file it names exists.
TEST_F(ScreenOrder, ANameLeadingOutOfTheScreenFolderIsNotRead) {
  CScreenOrder dialog(0, nullptr);
  dialog.m_bDoNotStore = true;
  // This leads back into the same folder, to the a.scr that SetUp made, so the refusal cannot come
  // from a missing file.
  dialog.m_strScreens = {_T("..\\set\\a.scr"), _T("b.scr"), _T(""), _T(""), _T("")};
  Run(dialog, CScreenOrder::IDD, [](HWND hwnd) {
    EXPECT_EQ(Column(hwnd, CScreenOrder::kOrderId, 1), (std::vector<CString>{_T(""), _T("Beta")}));
  });
  EXPECT_EQ(boxes, std::vector<std::u16string>{Text(189) + u"..\\set\\a.scr"});
}

}  // namespace
