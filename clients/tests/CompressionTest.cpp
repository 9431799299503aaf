// The browser's Compress / Uncompress command on real session folders.
#include <gtest/gtest.h>

#include <set>

#include "BrowserTest.h"
#include "datafiles/MessageBoxes.h"
#include "library/CCabinetArchive.h"
#include "session/CSaveSession.h"

namespace {

using namespace browsertest;
using Dlg = CMainDatabaseDlg;

// Drives the session list's Compress / Uncompress command through the browser and checks what it
// leaves behind: the files in each session folder, and the FullSaving flag in both the clients
// database and the client's own ClSn.dat. SetUp makes sessions 1 and 3 full and session 2 already
// compressed, so one selection can mix both kinds. Choose has to be called before RunBrowser,
// because the question comes up while the browser is running.
class CompressionTest : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    WriteSettings(0, 1);
    AddClients({{_T("Ana"), _T("Alba")}});
    AddSessions({{1, 1, _T("walk.prt"), false, false, 45001},
                 {1, 2, _T("walk.prt"), false, true, 45002},
                 {1, 3, _T("walk.prt"), false, false, 45003}});
    own = reviewtest::CopyTemplate("ClSn.emp", Root() / "Clients" / "1" / "ClSn.dat");
    // The client's own database repeats the three sessions, since the tests expect the flag to
    // change in both places.
    for (int number : {1, 2, 3})
      fixture::AddRow<CRecSessions>(own, [&](CRecSessions& r) {
        r.ClientID = 1;
        r.SessionID = number;
        r.FullSaving = number != 2;
      });
    // Session 2 gets rows but no folder here, so Files must not be called for it. The contents
    // differ per session: 5001 times 'b' for session 1, 5003 times 'd' for session 3.
    for (int number : {1, 3}) {
      sessiontest::WriteFile(SessionFolder(1, number) / "Session.dat", std::string(5000 + number, char('a' + number)));
      sessiontest::WriteFile(SessionFolder(1, number) / "Events.dat", "events");
      // A file that packing must leave alone: the tests expect it beside the cabinet and again
      // after unpacking.
      sessiontest::WriteFile(SessionFolder(1, number) / "README", "no extension");
    }
  }

  // Chooses the button of the compress / uncompress question when it comes.
  void Choose(int button) {
    // The button's command is sent to the real dialog, so the dialog's own handling decides what
    // follows.
    responder.OnDialog(CSaveSession::IDD, [button](HWND hwnd) -> win32::ModalAnswer {
      ::SendMessage(hwnd, WM_COMMAND, button, 0);
      return std::nullopt;
    }, 1);
  }

  // A set, because directory iteration has no fixed order. Subfolders would be listed too.
  static std::set<std::string> Files(int number) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(SessionFolder(1, number))) names.insert(entry.path().filename().string());
    return names;
  }

  // Reads the flag from the database file over a connection of its own, so it sees what was
  // stored, not what the browser shows. The query filters by session number alone, which is enough
  // with a single client.
  bool FullSaving(const CString& database, int number) {
    CADODatabase db;
    EXPECT_TRUE(db.Open(database));
    CRecSessions row(&db);
    CString query;
    query.Format(_T("SELECT * FROM Sessions WHERE SessionID = %d"), number);
    row.Open(CADORecordset::openQuery, query, true);
    EXPECT_FALSE(row.IsEOF());
    return row.FullSaving != FALSE;
  }

  CString own;
};

TEST_F(CompressionTest, CompressingPacksTheFullSessionsAndUncompressingRestoresThem) {
  // Kept from before packing, to compare byte for byte after the round trip.
  const std::string session1 = sessiontest::ReadFile(SessionFolder(1, 1) / "Session.dat");
  Choose(CSaveSession::kSecondId);  // Compress
  RunBrowser([](Dlg&, HWND hwnd) {
    SelectRows(hwnd, Dlg::kSessionList, {0, 1, 2});
    Click(hwnd, Dlg::kCompress);
    EXPECT_EQ(ListOf(hwnd, Dlg::kSessionList).GetSelectedCount(), 0u);
    EXPECT_EQ(Column(hwnd, Dlg::kSessionList, 5),
              (std::vector<CString>{LoadLangString(2141), LoadLangString(2141), LoadLangString(2141)}));
  }, IDYES);
  ASSERT_GE(boxes.size(), 2u);
  CString question;
  // Three rows are selected but session 2 is already compressed, so the question speaks of 1 and 2
  // and asks about 2.
  question.Format(LoadLangString(884), 2);
  EXPECT_EQ(boxes[0], std::u16string(FormatMessageText(LoadLangString(883), {1, 2}) + question));
  EXPECT_EQ(boxes.back(), Text(2298));
  EXPECT_EQ(boxes.size(), 2u) << "no failure was reported";
  EXPECT_EQ(Files(1), (std::set<std::string>{"Sess0001.cab", "README"}));
  EXPECT_EQ(Files(3), (std::set<std::string>{"Sess0003.cab", "README"}));
  for (int number : {1, 3}) {
    EXPECT_FALSE(FullSaving(clients, number));
    EXPECT_FALSE(FullSaving(own, number));
  }

  Choose(CSaveSession::kFirstId);  // Uncompress
  RunBrowser([](Dlg&, HWND hwnd) {
    SelectRows(hwnd, Dlg::kSessionList, {0, 2});
    Click(hwnd, Dlg::kCompress);
    // Row 1 is session 2, which was not selected and keeps its compressed text; the two unpacked
    // rows become blank.
    EXPECT_EQ(Column(hwnd, Dlg::kSessionList, 5), (std::vector<CString>{CString(), LoadLangString(2141), CString()}));
  }, IDYES);
  EXPECT_EQ(Files(1), (std::set<std::string>{"Session.dat", "Events.dat", "README"}));
  EXPECT_EQ(sessiontest::ReadFile(SessionFolder(1, 1) / "Session.dat"), session1);
  for (int number : {1, 3}) {
    EXPECT_TRUE(FullSaving(clients, number));
    EXPECT_TRUE(FullSaving(own, number));
  }
}

TEST_F(CompressionTest, NothingOfTheKindCancelOrNoChangeNothing) {
  struct Case {
    int button;           // in the choice dialog
    INT_PTR answer;       // to the confirmation
    std::vector<int> rows;
    int text;             // the first box, 0 for none
    UINT selectedAfter;   // a request to choose again keeps the choice
  } cases[] = {
      {CSaveSession::kSecondId, IDYES, {1}, 881, 1},     // only a compressed session to compress
      {CSaveSession::kFirstId, IDYES, {0, 2}, 882, 2},   // only full ones to uncompress
      {CSaveSession::kNoId, IDYES, {0, 1, 2}, 0, 3},     // cancelled
      {CSaveSession::kSecondId, IDNO, {0, 2}, 0, 0},     // No to the question
  };
  // The cases share one data root, so a case that did change session 1 would also upset those
  // after it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Choose(c.button);
    RunBrowser([&](Dlg&, HWND hwnd) {
      SelectRows(hwnd, Dlg::kSessionList, {});
      for (int row : c.rows) ListOf(hwnd, Dlg::kSessionList).SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
      Click(hwnd, Dlg::kCompress);
      EXPECT_EQ(ListOf(hwnd, Dlg::kSessionList).GetSelectedCount(), c.selectedAfter);
    }, c.answer);
    // With 0 the boxes go unchecked, because in the No case the confirmation is itself a box.
    if (c.text != 0) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0], Text(c.text));
    }
    EXPECT_EQ(Files(1), (std::set<std::string>{"Session.dat", "Events.dat", "README"}));
    EXPECT_TRUE(FullSaving(clients, 1));
  }
}

TEST_F(CompressionTest, AFailingCabinetIsReportedAndTheSessionStaysAsItWas) {
  // A folder holding the cabinet's name keeps a file of that name from being created, which makes
  // session 1 fail while session 3 can still be packed.
  fs::create_directories(SessionFolder(1, 1) / "Sess0001.cab");  // where the cabinet must go
  Choose(CSaveSession::kSecondId);
  RunBrowser([](Dlg&, HWND hwnd) {
    SelectRows(hwnd, Dlg::kSessionList, {0, 2});
    Click(hwnd, Dlg::kCompress);
  }, IDYES);
  // The question comes first and the failure for session 1 second, with one more box after them.
  ASSERT_EQ(boxes.size(), 3u);
  CString failure;
  failure.Format(LoadLangString(453), _T("Sess0001"));
  EXPECT_EQ(boxes[1], std::u16string(failure + _T(" ") + CCabinetArchive::ErrorText(6)));
  EXPECT_TRUE(FullSaving(clients, 1));
  EXPECT_TRUE(fs::exists(SessionFolder(1, 1) / "Session.dat"));
  EXPECT_FALSE(FullSaving(clients, 3)) << "the next session is still packed";
}

}  // namespace
