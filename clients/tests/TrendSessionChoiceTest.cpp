// The trend's session choice over a client database, scripts, a channel set
// and session folders made here as real data files.
#include <gtest/gtest.h>

#include "BrowserTest.h"
#include "datafiles/SessionFolders.h"
#include "session/CSelectSessions.h"
#include "testsupport/ScrollRepaint.h"

namespace trendsessionchoicetest {

using namespace browsertest;
using Dlg = CSelectSessions;

class TrendSessionChoice : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    WriteSettings(0, 1);
    AddClients({{_T("Ana"), _T("Alba")}});
    // One virtual channel of an algorithm of the unit database: the trend
    // has statistics, and the working settings can be built.
    fixture::AddRow<CRecVirtChan>(sessiontest::SuitePath(Root() / "Channels" / "set.chs"), [](CRecVirtChan& r) {
      r.VChannelNumber = 101;
      r.AlgorithmID = 25;
      r.OutputType = 3;
      r.Description = _T("Alpha");
    });
    fixture::AddRow<CRecAlgSettings>(sessiontest::SuitePath(Root() / "Channels" / "set.chs"),
                                     [](CRecAlgSettings& r) { r.VChannelNumber = 101; });
    TChannelSetFileInfo info;
    info.Description = _T("Set");
    info.SetID = 7;
    ASSERT_TRUE(WriteChannelSetTrailer(info, sessiontest::SuitePath(Root() / "Channels" / "set.chs"), true));
    g_nCurrentClientID = 1;
    ASSERT_TRUE(Program().m_dbClients.IsOpen() || Program().m_dbClients.Open(clients));
  }

  // A script session with its copy of the script, recorded with jumps or
  // not.
  void AddScriptSession(int number, double date, bool jumps = false) {
    AddSessions({{1, number, _T("walk.prt"), false, false, date}});
    const CString copy = reviewtest::CopyTemplate("Protocol.emp", SessionFolder(1, number) / "Protocol.dat");
    if (jumps) fixture::AddRow<CRecTransition>(copy, [](CRecTransition& r) { r.Activity = 1; });
  }

  // Runs the dialog; drive works it with its window and ends it.
  INT_PTR Run(Dlg& dialog, const std::function<void(HWND)>& drive) {
    boxes.clear();
    responder.OnMessageBox(u"", IDOK);
    responder.OnDialog(Dlg::IDD, [&](HWND window) -> win32::ModalAnswer {
      drive(window);
      return std::nullopt;
    }, 1);
    const INT_PTR result = dialog.DoModal();
    for (const auto& request : responder.Requests())
      if (request.kind == win32::ModalKind::MessageBox) boxes.push_back(request.text);
    return result;
  }

  static void Ok(HWND window) { ::SendMessage(window, WM_COMMAND, IDOK, 0); }

};

// Each list, scrolled, is drawn anew at once.
TEST_F(TrendSessionChoice, ScrollingRepaintsTheScrolledListAtOnce) {
  AddScriptSession(1, 45001);
  Dlg dialog(nullptr, false);
  Run(dialog, [&](HWND window) {
    SelectRows(window, Dlg::kSourceListId, {0});
    for (int id : {Dlg::kSourceListId, Dlg::kSessionListId})
      EXPECT_TRUE(testsupport::ScrollRepaintsTheList(::GetDlgItem(window, id))) << id;
    ::SendMessage(window, WM_COMMAND, IDCANCEL, 0);
  });
}

TEST_F(TrendSessionChoice, ScriptSessionsLeaveOutCompressedAndJumpedOnesAndNeedOne) {
  AddScriptSession(1, 45001);
  AddScriptSession(2, 45002);
  PutFile(SessionFolder(1, 2) / "Sess0002.cab", "packed");
  AddScriptSession(3, 45003, true);
  AddScriptSession(4, 45004);
  Dlg dialog(nullptr, false);
  std::vector<CString> listed;
  EXPECT_EQ(Run(dialog, [&](HWND window) {
              EXPECT_EQ(Column(window, Dlg::kSourceListId, 1), (std::vector<CString>{_T("walk.prt")}));
              SelectRows(window, Dlg::kSourceListId, {0});
              EXPECT_EQ(g_nCurrentSessionID, 4) << "the highest listed session until one is chosen";
              listed = Column(window, Dlg::kSessionListId, 1);
              Ok(window);  // none chosen: text 390
              SelectRows(window, Dlg::kSessionListId, {1});
              Ok(window);
            }),
            IDOK);
  EXPECT_EQ(listed.size(), 2u) << "Sess0002 is compressed, Sess0003 was recorded with jumps";
  EXPECT_EQ(dialog.m_selectedSessions, (std::vector<int>{4}));
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[0].find(u"grabada con salto"), std::u16string::npos);
  EXPECT_EQ(boxes[1], Text(390));
}

TEST_F(TrendSessionChoice, OpenDisplaySessionsNeedTwoAndTheLatestBecomesCurrent) {
  AddSessions({{1, 1, _T("set.chs"), true, false, 45003}, {1, 2, _T("SET.chs"), true, false, 45001},
               {1, 3, _T("set.chs"), true, false, 45002}});
  Dlg dialog(nullptr, false);
  dialog.m_nSessionType = 1;
  EXPECT_EQ(Run(dialog, [&](HWND window) {
              EXPECT_EQ(Column(window, Dlg::kSourceListId, 1).size(), 1u) << "names differing in case are one source";
              SelectRows(window, Dlg::kSourceListId, {0});
              // The file name is compared as the client database compares
              // texts, without case: sessions 2, 3 and 1 by date.
              EXPECT_EQ(ListOf(window, Dlg::kSessionListId).GetItemCount(), 3);
              SelectRows(window, Dlg::kSessionListId, {0});
              Ok(window);  // one: text 416
              SelectRows(window, Dlg::kSessionListId, {1, 2});
              Ok(window);
            }),
            IDOK);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], Text(416));
  EXPECT_EQ(dialog.m_selectedSessions, (std::vector<int>{3, 1})) << "sorted by date";
  EXPECT_EQ(g_nCurrentSessionID, 1) << "the latest recorded";
}

// A channel set of an earlier version met once the sessions are chosen:
// the notice asks before it is upgraded, No gives the choice up, and once
// the dialog has gone later file checks are no longer part of it.
TEST_F(TrendSessionChoice, AnOutdatedChannelSetAsksBeforeItIsUpgraded) {
  AddScriptSession(1, 45001);
  g_nShowAutoModifyMessage = 1;
  g_bAutoModifyDeclined = false;
  int notices = 0;
  DeclineUpgradeNotices(notices);
  {
    Dlg dialog(nullptr, false);
    EXPECT_EQ(Run(dialog, [&](HWND window) {
                SelectRows(window, Dlg::kSourceListId, {0});
                SelectRows(window, Dlg::kSessionListId, {0});
                // Without its trailer the set is an earlier version's file.
                reviewtest::CopyTemplate("ChannelSets.emp", Root() / "Channels" / "set.chs");
                Ok(window);
              }),
              IDCANCEL);
  }
  EXPECT_EQ(notices, 1);
  EXPECT_FALSE(g_bSessionStartPending);
}

TEST_F(TrendSessionChoice, AHundredSessionsAreTheMost) {
  std::vector<SessionSpec> sessions;
  for (int number = 1; number <= 101; ++number)
    sessions.push_back({1, number, _T("set.chs"), true, false, 45000.0 + number});
  AddSessions(sessions);
  Dlg dialog(nullptr, false);
  dialog.m_nSessionType = 1;
  Run(dialog, [&](HWND window) {
    SelectRows(window, Dlg::kSourceListId, {0});
    CListCtrl& list = ListOf(window, Dlg::kSessionListId);
    list.SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
    Ok(window);
    list.SetItemState(100, 0, LVIS_SELECTED);
    Ok(window);
  });
  ASSERT_GE(boxes.size(), 1u);
  CString most;
  most.Format(LoadLangString(391), 100);
  EXPECT_EQ(boxes[0], std::u16string(most.GetString()));
  EXPECT_EQ(dialog.m_selectedSessions.size(), 100u);
}

// The home trainer's choice offers the favourites its prescriptions ran, and
// under each only the sessions imported from the trainer (those with a
// prescription), not sessions started here from the same favourite.
TEST_F(TrendSessionChoice, TheHomeTrainerListsOnlyItsImportedSessionsByFavourite) {
  const fs::path favourite = Root() / "Presets" / "calm.fvr";
  fs::create_directories(favourite.parent_path());
  fs::copy_file(sessiontest::AppFolder() / "Presets.emp", favourite);
  TFavouriteFileInfo info;
  info.Description = _T("Calm");
  info.OpenSession = 1;
  ASSERT_TRUE(WriteFavouriteTrailer(info, sessiontest::SuitePath(favourite), true));
  struct Row {
    int number;
    int prescription;
    const TCHAR* favourite;
  };
  for (const Row& row : {Row{1, 3, _T("calm.fvr")}, Row{2, 0, _T("calm.fvr")}, Row{3, 3, _T("CALM.fvr")}}) {
    fixture::AddRow<CRecSessions>(clients, [&](CRecSessions& r) {
      r.ClientID = 1;
      r.SessionID = row.number;
      r.FileName = _T("set.chs");
      r.OpenSession = TRUE;
      r.FullSaving = TRUE;
      r.PrescriptionID = row.prescription;
      r.FavouriteFileName = row.favourite;
      r.DateTime = COleDateTime(45000.0 + row.number);
    });
    fs::create_directories(SessionFolder(1, row.number));
  }
  Dlg dialog(nullptr, true);
  std::vector<CString> sources;
  int sessions = -1;
  Run(dialog, [&](HWND window) {
    sources = Column(window, Dlg::kSourceListId, 0);
    SelectRows(window, Dlg::kSourceListId, {0});
    sessions = ListOf(window, Dlg::kSessionListId).GetItemCount();
    ::SendMessage(window, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(sources, (std::vector<CString>{_T("Calm")})) << "one favourite, whatever the case of its name";
  EXPECT_EQ(sessions, 2) << "sessions 1 and 3 came from the trainer; 2 was started here";
  EXPECT_EQ(dialog.m_nSessionType, 1) << "the favourite's kind";
}

}  // namespace trendsessionchoicetest
