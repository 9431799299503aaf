// One home-trainer client's sessions brought into the client it stands for.
#include <gtest/gtest.h>

#include "BrowserTest.h"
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
// the sessions in after the client's last one; a second run finds nothing
// left to bring.
TEST_F(HomeTrainerImport, SessionsFollowTheClientsLastAndComeInOnce) {
  ASSERT_TRUE(Import(IDYES)) << (boxes.empty() ? std::string() : win32::ToUtf8(boxes[0]));
  ASSERT_FALSE(boxes.empty());
  EXPECT_NE(boxes[0].find(u"o'hara"), std::u16string::npos) << "question 2360 names the trainer's client";
  EXPECT_EQ(sessiontest::ReadFile(SessionFolder(1, 8) / "Session.dat"), "session 1");
  EXPECT_EQ(sessiontest::ReadFile(SessionFolder(1, 9) / "Session.dat"), "session 2");
  EXPECT_EQ(CountRows(_T("SELECT * FROM Sessions WHERE ClientID = 1")), 3);
  EXPECT_EQ(CountRows(_T("SELECT * FROM Clients WHERE ClientID = 1 AND LastSessionID = 9")), 1);
  EXPECT_TRUE(fs::exists(Root() / "Clients" / "1" / "ClSn.dat"));

  EXPECT_TRUE(Import(IDYES)) << "no sessions left: nothing to do";
  EXPECT_EQ(CountRows(_T("SELECT * FROM Sessions WHERE ClientID = 1")), 3);
  EXPECT_FALSE(fs::exists(SessionFolder(1, 10)));
}

TEST_F(HomeTrainerImport, UnreadableRecordsAndRefusalsBringNothing) {
  EXPECT_FALSE(Import(IDNO)) << "No to the question";
  EXPECT_EQ(CountRows(_T("SELECT * FROM Sessions WHERE ClientID = 1")), 1);
  PutFile(trainer / "5" / "Personal.dat", "short");
  EXPECT_FALSE(Import(IDYES));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], Text(2363));
}

}  // namespace
