// One home-trainer client's sessions brought into the client it stands for.
#include <gtest/gtest.h>

#include <algorithm>

#include "BrowserTest.h"
#include "session/CSelectClient.h"
#include "win32/Utf.h"

namespace {

using namespace browsertest;
using Dlg = CMainDatabaseDlg;

class HomeTrainerImport : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    WriteSettings(0, 1);
    AddClients({{_T("Ana"), _T("O'Hara")}, {_T("Bea"), _T("Bravo")}});
    SetBirthDate(1, 30000.0);
    SetBirthDate(2, 31000.0);
    AddSessions({{1, 7, _T("walk.prt")}});
    trainer = Root() / "trainer";
    trainerDb = reviewtest::CopyTemplate("ClSn.emp", trainer / "Clients.dat");
    for (int number : {1, 2}) {
      fixture::AddRow<CRecSessions>(trainerDb, [&](CRecSessions& r) {
        r.ClientID = 5;
        r.SessionID = number;
        r.FileName = _T("walk.prt");
        r.FullSaving = TRUE;
      });
      PutFile(trainer / "5" / ("Sess000" + std::to_string(number)) / "Session.dat", "session " + std::to_string(number));
    }
    Personal(u"ANA", u"o'hara", 30000.0);
  }

  void Personal(const std::u16string& first, const std::u16string& last, double date) {
    PutHomeTrainerPersonal(trainer / "5" / "Personal.dat", first, last, date);
  }

  bool Import(INT_PTR answer) {
    bool imported = false;
    RunBrowser([&](Dlg& browser, HWND) {
      imported = browser.ImportHomeTrainerClient(sessiontest::SuitePath(trainer), _T("5"));
    }, answer);
    return imported;
  }

  fs::path trainer;
  CString trainerDb;
};

// The names match whatever their case (a quote in them changes nothing of
// the query) and the birth date exactly: the question comes, and Yes brings
// the sessions in after the client's last one. The trainer's database is
// read, never written: its file is the same byte for byte afterwards.
TEST_F(HomeTrainerImport, SessionsFollowTheClientsLastAndTheTrainerFileStaysAsItWas) {
  const std::string trainerBefore = sessiontest::ReadFile(trainer / "Clients.dat");
  ASSERT_TRUE(Import(IDYES)) << (boxes.empty() ? std::string() : win32::ToUtf8(boxes[0]));
  ASSERT_FALSE(boxes.empty());
  EXPECT_NE(boxes[0].find(u"o'hara"), std::u16string::npos) << "question 2360 names the trainer's client";
  EXPECT_EQ(sessiontest::ReadFile(SessionFolder(1, 8) / "Session.dat"), "session 1");
  EXPECT_EQ(sessiontest::ReadFile(SessionFolder(1, 9) / "Session.dat"), "session 2");
  EXPECT_EQ(CountRows(_T("SELECT * FROM Sessions WHERE ClientID = 1")), 3);
  EXPECT_EQ(CountRows(_T("SELECT * FROM Clients WHERE ClientID = 1 AND LastSessionID = 9")), 1);
  EXPECT_TRUE(fs::exists(Root() / "Clients" / "1" / "ClSn.dat"));
  EXPECT_TRUE(sessiontest::ReadFile(trainer / "Clients.dat") == trainerBefore) << "the trainer's rows stay";
}

// An import that stops at its second session (a file stands where that
// session's folder goes) keeps the first, and the client's last session
// number stays where it was.
TEST_F(HomeTrainerImport, AnInterruptedImportKeepsWhatCameIn) {
  PutFile(Root() / "Clients" / "1" / "Sess0009", "in the way");
  EXPECT_FALSE(Import(IDYES));
  EXPECT_EQ(sessiontest::ReadFile(SessionFolder(1, 8) / "Session.dat"), "session 1");
  EXPECT_EQ(CountRows(_T("SELECT * FROM Sessions WHERE ClientID = 1")), 2);
  EXPECT_EQ(CountRows(_T("SELECT * FROM Clients WHERE ClientID = 1 AND LastSessionID = 9")), 0);
}

// A trainer database without a readable prescription table is of a layout
// this version does not know: the sessions already brought in stay, with the
// client's last number, but the answer is no, which stops the report's loop.
// The file has no upgrade utility, so its outdated report shows nothing.
TEST_F(HomeTrainerImport, AnUnreadableTrainerClientsTableAnswersNoAfterTheSessionsCameIn) {
  {
    CADODatabase database;
    ASSERT_TRUE(database.Open(trainerDb));
    ASSERT_TRUE(database.Execute(_T("DROP TABLE Clients")));
  }
  EXPECT_FALSE(Import(IDYES));
  EXPECT_EQ(boxes.size(), 1u) << "the question only";
  EXPECT_EQ(sessiontest::ReadFile(SessionFolder(1, 9) / "Session.dat"), "session 2");
  EXPECT_EQ(CountRows(_T("SELECT * FROM Sessions WHERE ClientID = 1")), 3);
  EXPECT_EQ(CountRows(_T("SELECT * FROM Clients WHERE ClientID = 1 AND LastSessionID = 9")), 1);
}

TEST_F(HomeTrainerImport, UnreadableRecordsAndRefusalsBringNothing) {
  int listsShown = 0;
  responder.OnDialog(CSelectClient::IDD, [&](HWND) -> win32::ModalAnswer {
    ++listsShown;
    return IDCANCEL;
  }, 1);
  EXPECT_FALSE(Import(IDNO)) << "No to the question, then Cancel in the list";
  EXPECT_EQ(listsShown, 1) << "No to the question offers the list";
  EXPECT_EQ(CountRows(_T("SELECT * FROM Sessions WHERE ClientID = 1")), 1);
  fs::remove(trainer / "5" / "Personal.dat");
  EXPECT_FALSE(Import(IDYES));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], Text(2363));
}

// A trainer that wrote its record without the birth date: the names are
// read and the date counts as zero, so the client born on that day is the
// one asked about, and Yes brings the sessions in.
TEST_F(HomeTrainerImport, AShortRecordIsReadWithItsRestAsZeros) {
  SetBirthDate(1, 0.0);
  fs::resize_file(trainer / "5" / "Personal.dat", 104);
  ASSERT_TRUE(Import(IDYES)) << (boxes.empty() ? std::string() : win32::ToUtf8(boxes[0]));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find(u"o'hara"), std::u16string::npos) << "question 2360 names the trainer's client";
  EXPECT_EQ(CountRows(_T("SELECT * FROM Sessions WHERE ClientID = 1")), 3);
}

// Which client the trainer's client stands for: the same number with the
// same names and birth date is taken without a question; names and birth
// date matching one other client ask first, and No there leaves the choice
// among the clients of those names; no such client, or several, leave the
// choice to the user from a list of the candidates.
TEST_F(HomeTrainerImport, TheClientIsMatchedByNumberByNamesOrChosenFromAList) {
  AddClients({{_T("Ana"), _T("O'Hara")}});  // client 3, named like client 1
  for (const char* client : {"2", "3"}) fs::create_directories(Root() / "Clients" / client);
  struct Case {
    const char* name;
    int folder;
    std::u16string first, last;
    double birth;
    double twinBirth;  // client 3's birth date
    bool asked;        // question 2360
    size_t offered;    // rows of the list choice, 0: no list
    int target;        // where the sessions go, chosen from the list if offered
    INT_PTR answer = IDYES;  // to the question
  };
  const Case cases[] = {
      {"number, names and birth date", 2, u"bea", u"BRAVO", 31000.0, 29000.0, false, 0, 2},
      {"same number, another birth date: by names", 1, u"Ana", u"O'Hara", 29000.0, 29000.0, true, 0, 3},
      {"names of nobody: every client", 5, u"Eva", u"Nadie", 30000.0, 29000.0, false, 3, 2},
      {"two with the names and birth date", 6, u"Ana", u"O'Hara", 30000.0, 30000.0, false, 2, 3},
      {"names and birth date of one, not that one: the names' list", 7, u"Ana", u"O'Hara", 29000.0, 29000.0, true, 2,
       1, IDNO},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetBirthDate(3, c.twinBirth);
    const fs::path folder = trainer / std::to_string(c.folder);
    if (c.folder != 5) {  // folder 5 holds two sessions already
      fixture::AddRow<CRecSessions>(trainerDb, [&](CRecSessions& r) {
        r.ClientID = c.folder;
        r.SessionID = 1;
        r.FileName = _T("walk.prt");
        r.FullSaving = TRUE;
      });
      PutFile(folder / "Sess0001" / "Session.dat", c.name);
    }
    PutHomeTrainerPersonal(folder / "Personal.dat", c.first, c.last, c.birth);
    std::vector<CString> listed;
    if (c.offered > 0) {
      responder.OnDialog(CSelectClient::IDD, [&](HWND dialog) -> win32::ModalAnswer {
        listed = Column(dialog, CSelectClient::kListId, 1);  // the numbers
        const auto chosen = std::find(listed.begin(), listed.end(), CString(std::to_string(c.target).c_str()));
        if (chosen != listed.end()) SelectRows(dialog, CSelectClient::kListId, {int(chosen - listed.begin())});
        ::SendMessage(dialog, WM_COMMAND, IDOK, 0);
        return std::nullopt;
      }, 1);
    }
    CString query;
    query.Format(_T("SELECT * FROM Sessions WHERE ClientID = %d"), c.target);
    const int before = CountRows(query);
    const int brought = c.folder == 5 ? 2 : 1;
    bool imported = false;
    RunBrowser([&](Dlg& browser, HWND) {
      imported = browser.ImportHomeTrainerClient(sessiontest::SuitePath(trainer), CString(std::to_string(c.folder).c_str()));
    }, c.answer);
    std::string shown;
    for (const std::u16string& box : boxes) shown += win32::ToUtf8(box) + "\n";
    EXPECT_TRUE(imported) << shown;
    EXPECT_EQ(boxes.size(), c.asked ? 1u : 0u) << shown;
    EXPECT_EQ(listed.size(), c.offered) << "the list choice's rows";
    EXPECT_EQ(CountRows(query), before + brought);
  }
}

}  // namespace
