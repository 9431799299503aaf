// The browser's two lists: which clients show and how, the session
// statuses, the sorts, the buttons that follow the selections, and the
// client remembered at close.
#include "BrowserTest.h"
#include "acquisition/AcquisitionValues.h"
#include "datafiles/SessionValues.h"
#include "testsupport/ScrollRepaint.h"

namespace {

using namespace browsertest;
using Dlg = CMainDatabaseDlg;

// Each list, scrolled, is drawn anew at once.
TEST_F(BrowserTest, ScrollingRepaintsTheScrolledListAtOnce) {
  WriteSettings(0, 0);
  AddClients({{_T("Ana"), _T("Ruiz")}});
  RunBrowser([](Dlg&, HWND hwnd) {
    for (int id : {Dlg::kClientList, Dlg::kSessionList})
      EXPECT_TRUE(testsupport::ScrollRepaintsTheList(::GetDlgItem(hwnd, id))) << id;
  });
}

// Period 30 against three visible clients: Ruiz at 31 days gets the mark, Pérez at exactly 30
// doesn't, and Gómez, who never had a session, doesn't either. The fourth client is far past the
// period, but being archived keeps the row out of the list altogether.
TEST_F(BrowserTest, ArchivedClientsAreHiddenAndInactivityMarksOnlyPastThePeriod) {
  WriteSettings(30, 0);
  AddClients({{_T("Ana"), _T("Ruiz"), 31},
              {_T("Luis"), _T("Pérez"), 30},
              {_T("Eva"), _T("Gómez")},
              {_T("Old"), _T("Archived"), 400, true}});
  RunBrowser([](Dlg&, HWND hwnd) {
    EXPECT_EQ(Column(hwnd, Dlg::kClientList, 0),
              (std::vector<CString>{_T("Gómez, Eva"), _T("Pérez, Luis"), _T("Ruiz, Ana")}));
    // Rows follow the name order checked above, so the marks read Gómez, Pérez, Ruiz. The ids in
    // the next check run 3, 2, 1 because the clients were added in the opposite order.
    EXPECT_EQ(Column(hwnd, Dlg::kClientList, 3), (std::vector<CString>{_T(""), _T(""), _T("*")}));
    EXPECT_EQ(Column(hwnd, Dlg::kClientList, 1), (std::vector<CString>{_T("3"), _T("2"), _T("1")}));
  });
}

// The user's (Spanish) order: accents and case do not push a name to the
// end, and the masked names still sort by the real ones.
TEST_F(BrowserTest, NamesSortInTheUsersOrderAndMaskedNamesByTheRealOnes) {
  // Confidential is on, so the name column shows masked texts and the order has to be read from
  // the ids in column 1.
  WriteSettings(0, 0, true);
  AddClients({{_T("Zoe"), _T("zapata")}, {_T("Ángel"), _T("Álvarez")}, {_T("Bea"), _T("Núñez")},
              {_T("Ana"), _T("Nuñez")}, {_T("Carl"), _T("Bravo")}});
  RunBrowser([](Dlg& browser, HWND hwnd) {
    // Álvarez, Bravo, Nuñez, Núñez, zapata. A plain comparison of character codes would put
    // Álvarez last, since Á has a higher code than z.
    EXPECT_EQ(Column(hwnd, Dlg::kClientList, 1),
              (std::vector<CString>{_T("2"), _T("5"), _T("4"), _T("3"), _T("1")}));
    EXPECT_EQ(Column(hwnd, Dlg::kClientList, 0)[0], FormatClientName(true, _T("Ángel"), _T("Álvarez")));
    // The check above would also hold if masking returned the name unchanged; this one rules that
    // out.
    EXPECT_NE(Column(hwnd, Dlg::kClientList, 0)[0], CString(_T("Álvarez, Ángel")));
    // The list opens sorted by name, ascending, so a single click on that column already reverses
    // it.
    ClickColumn(hwnd, Dlg::kClientList, 0);  // the same column again: descending
    EXPECT_EQ(Column(hwnd, Dlg::kClientList, 1),
              (std::vector<CString>{_T("1"), _T("3"), _T("4"), _T("5"), _T("2")}));
    browser.FillClientList();  // a refill keeps column and direction
    EXPECT_EQ(Column(hwnd, Dlg::kClientList, 1)[0], CString(_T("1")));
  });
}

// The ids are 1 for Beta, 2 for Alfa and 3 for Gamma. The values differ within each column, so
// there are no ties and descending must be the exact reverse of ascending.
TEST_F(BrowserTest, EveryColumnSortsAscendingFirstThenDescending) {
  // With a period of 10, both 50 and 20 days are past it. Sorting column 3 by its mark alone could
  // not tell those two clients apart, so the expected order shows that the days themselves are
  // compared.
  WriteSettings(10, 0);
  AddClients({{_T("A"), _T("Beta"), 50, false, _T("c-2")},
              {_T("B"), _T("Alfa"), 20, false, _T("c-10")},
              {_T("C"), _T("Gamma"), -1, false, _T("C-1")}});
  struct Case {
    int column;
    std::vector<CString> ascending;  // ids
  };
  const Case cases[] = {
      {0, {_T("2"), _T("1"), _T("3")}},
      {1, {_T("1"), _T("2"), _T("3")}},
      {2, {_T("3"), _T("2"), _T("1")}},  // "C-1" < "c-10" < "c-2", case ignored
      {3, {_T("3"), _T("2"), _T("1")}},  // days: 0, 20, 50
  };
  RunBrowser([&](Dlg&, HWND hwnd) {
    for (const Case& c : cases) {
      // A click on the column already sorted flips its direction, so sorting by a neighbour first
      // makes the next click a fresh, ascending one. The remainder wraps column 3 round to column
      // 0.
      ClickColumn(hwnd, Dlg::kClientList, (c.column + 1) % 4);  // another column first
      ClickColumn(hwnd, Dlg::kClientList, c.column);
      EXPECT_EQ(Column(hwnd, Dlg::kClientList, 1), c.ascending) << c.column;
      ClickColumn(hwnd, Dlg::kClientList, c.column);
      EXPECT_EQ(Column(hwnd, Dlg::kClientList, 1),
                std::vector<CString>(c.ascending.rbegin(), c.ascending.rend()))
          << c.column;
    }
  });
}

// The rows come out by date, not by session number: 45000 to 45005 gives sessions 5, 1, 2, 3, 4,
// 6. The expected columns and the selected row numbers below all use that order.
TEST_F(BrowserTest, SessionStatusesTellMissingUnreadableAndCompressedComponentsOnce) {
  // Client 1 is the remembered one, so the session list is filled at start without selecting a
  // client here.
  WriteSettings(0, 1);
  AddClients({{_T("Ana"), _T("Ruiz"), 1}});
  // The file exists but can't be opened as a database, which must give another status than a file
  // that is absent, as gone.chs is.
  sessiontest::WriteFile(Root() / "Scripts" / "broken.prt", "not a database");
  AddSessions({{1, 1, _T("walk.prt"), false, false, 45001},
               {1, 2, _T("gone.chs"), true, false, 45002},
               {1, 3, _T("broken.prt"), false, false, 45003},
               {1, 4, _T("walk.prt"), false, true, 45004},
               {1, 5, _T("gone.chs"), true, false, 45000},
               {1, 6, _T("set.chs"), true, false, 45005}});
  RunBrowser([](Dlg& browser, HWND hwnd) {
    EXPECT_EQ(Column(hwnd, Dlg::kSessionList, 5),
              (std::vector<CString>{Text(2704).c_str(), _T(""), Text(2704).c_str(), Text(2706).c_str(),
                                    Text(2141).c_str(), _T("")}));
    // The description is read from the script or channel set itself, so it stays blank for missing
    // and unreadable ones. A compressed session still has its script and shows "Walk".
    EXPECT_EQ(Column(hwnd, Dlg::kSessionList, 1),
              (std::vector<CString>{_T(""), _T("Walk"), _T(""), _T(""), _T("Walk"), _T("Set")}));
    EXPECT_EQ(Column(hwnd, Dlg::kSessionList, 2)[5], CString(Text(2140).c_str()));
    // The missing session cannot be opened; the compressed one can be chosen.
    SelectRows(hwnd, Dlg::kSessionList, {0});
    EXPECT_FALSE(Enabled(hwnd, Dlg::kReplay));
    SelectRows(hwnd, Dlg::kSessionList, {4});
    EXPECT_TRUE(Enabled(hwnd, Dlg::kReplay));
    EXPECT_TRUE(browser.m_bCompressedSession);
  });
  ASSERT_GE(boxes.size(), 2u);
  // One box reports both kinds of trouble, the missing files first and the unreadable ones after.
  // Sessions 2 and 5 both use gone.chs, yet it is named once.
  EXPECT_EQ(boxes[0], Text(6331) + u"\n\n\tgone.chs\n" + u"\n\n" + Text(189) + u"\n\n\tbroken.prt\n");
  EXPECT_EQ(boxes[1], Text(2707));
}

TEST_F(BrowserTest, ButtonsAndProgramStateFollowTheSelections) {
  WriteSettings(0, 0);
  AddClients({{_T("Ana"), _T("Ruiz"), 1}, {_T("Eva"), _T("Gómez"), 1}});
  AddSessions({{1, 7, _T("walk.prt")}, {1, 8, _T("set.chs"), true}});
  {
    // The inner block ends the connection's life before the browser opens the same channel set.
    CADODatabase set;
    ASSERT_TRUE(set.Open(sessiontest::SuitePath(Root() / "Channels" / "set.chs")));
    ASSERT_TRUE(set.Execute(_T("UPDATE SetInfo SET NumberOfEncoders = 2")));
  }
  // Both counts start at 1, so the 2 expected later can only come from selecting the session.
  g_nNumberOfEncoders = 1;
  acq::Acquisition().m_values.sessionEncoderCount = 1;
  struct Case {
    std::vector<int> clients;
    bool editable, deletable, sessionsListed;
  };
  // Sorted by name, row 0 is Gómez and row 1 is Ruiz. Commands that need exactly one client go off
  // with two selected, deleting and exporting stay on, and the session list is emptied.
  const Case cases[] = {{{}, false, false, false}, {{1}, true, true, true}, {{1, 0}, false, true, false}};  // Ruiz, then Gómez added
  RunBrowser([&](Dlg& browser, HWND hwnd) {
    for (const Case& c : cases) {
      CListCtrl& list = ListOf(hwnd, Dlg::kClientList);
      // Index -1 addresses every row, which clears what the previous case left selected.
      list.SetItemState(-1, 0, LVIS_SELECTED);
      for (int row : c.clients) list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
      EXPECT_EQ(Enabled(hwnd, Dlg::kEditClient), c.editable);
      EXPECT_EQ(Enabled(hwnd, Dlg::kImportSessions), c.editable);
      EXPECT_EQ(Enabled(hwnd, Dlg::kDeleteClients), c.deletable);
      EXPECT_EQ(Enabled(hwnd, Dlg::kExportClients), c.deletable);
      EXPECT_EQ(ListOf(hwnd, Dlg::kSessionList).GetItemCount(), c.sessionsListed ? 2 : 0);
      EXPECT_TRUE(Enabled(hwnd, Dlg::kAddClient));
    }
    EXPECT_EQ(browser.m_nClientID, 1);  // Ruiz (row 1) stayed the current client
    EXPECT_EQ(g_nCurrentClientID, 1);
    // The last case left two clients selected and no sessions listed; choosing Ruiz alone lists
    // her two sessions again for the checks below.
    SelectRows(hwnd, Dlg::kClientList, {1});
    SelectRows(hwnd, Dlg::kSessionList, {0, 1});
    EXPECT_TRUE(Enabled(hwnd, Dlg::kDeleteSessions));
    EXPECT_FALSE(Enabled(hwnd, Dlg::kReplay));
    // Row 1 is session 8, an open-display session whose own file is the channel set, so no script
    // is involved.
    SelectRows(hwnd, Dlg::kSessionList, {1});
    EXPECT_TRUE(Enabled(hwnd, Dlg::kReplay));
    EXPECT_EQ(g_nCurrentSessionID, 8);
    EXPECT_TRUE(browser.m_bOpenDisplaySession);
    EXPECT_EQ(Program().m_strCurrentChannelSetFile, CString(_T("set.chs")));
    // The session's channel set has two encoders: the session helpers and
    // the channel model both count them.
    EXPECT_EQ(g_nNumberOfEncoders, 2);
    EXPECT_EQ(acq::Acquisition().m_values.sessionEncoderCount, 2);
    SelectRows(hwnd, Dlg::kSessionList, {0});
    EXPECT_EQ(Program().m_strCurrentScriptFile, CString(_T("walk.prt")));
    EXPECT_EQ(Program().m_strCurrentChannelSetFile, CString(_T("set.chs")));  // named by the script
  });
  // The settings row was written with 0. It is read once the browser has closed, as the current
  // client is stored then.
  EXPECT_EQ(StoredSettingsLastClient(), 1);
}

// Only client 2 has a session, so one listed row, with nothing selected by the test, shows that
// the remembered client was picked.
TEST_F(BrowserTest, TheLastClientIsSelectedAtStartAndEnterDoesNotClose) {
  WriteSettings(0, 2);
  AddClients({{_T("Ana"), _T("Ruiz")}, {_T("Eva"), _T("Gómez")}});
  AddSessions({{2, 1, _T("walk.prt")}});
  RunBrowser([](Dlg& browser, HWND hwnd) {
    EXPECT_EQ(ListOf(hwnd, Dlg::kSessionList).GetItemCount(), 1);
    ::SendMessage(hwnd, WM_COMMAND, IDOK, 0);
    // Enter reaches a dialog as IDOK. The modal loop must still be running afterwards; RunBrowser
    // then ends it with Cancel.
    EXPECT_TRUE(browser.ContinueModal());
  });
}

// A fill deletes the setting changes recorded in script sessions' folders,
// whatever the case of their names; open-display sessions keep theirs.
TEST_F(BrowserTest, AFillDeletesTheSettingChangesOfScriptSessionsOnly) {
  WriteSettings(0, 1);
  AddClients({{_T("Ana"), _T("Ruiz")}});
  AddSessions({{1, 1, _T("walk.prt")}, {1, 2, _T("set.chs"), true}, {1, 3, _T("walk.prt")}});
  // AddSessions made the folder as "Sess0003". The new spelling, with the differently cased file
  // name below, matters where the file system tells case apart.
  fs::rename(SessionFolder(1, 3), SessionFolder(1, 3).parent_path() / "SESS0003");
  PutFile(SessionFolder(1, 1) / "MultiSetting.dat", "changes");
  PutFile(SessionFolder(1, 2) / "MultiSetting.dat", "changes");
  PutFile(SessionFolder(1, 3).parent_path() / "SESS0003" / "multisetting.DAT", "changes");
  // Nothing has to be clicked: client 1 is remembered, so opening the browser already fills the
  // session list and triggers the deletion.
  RunBrowser([](Dlg&, HWND hwnd) { EXPECT_EQ(ListOf(hwnd, Dlg::kSessionList).GetItemCount(), 3); });
  EXPECT_FALSE(fs::exists(SessionFolder(1, 1) / "MultiSetting.dat"));
  EXPECT_TRUE(fs::exists(SessionFolder(1, 2) / "MultiSetting.dat"));
  EXPECT_FALSE(fs::exists(SessionFolder(1, 3).parent_path() / "SESS0003" / "multisetting.DAT"));
}

}  // namespace

namespace {

using namespace browsertest;

// The criteria command works on the one selected session, and not on a
// compressed one.
TEST_F(BrowserTest, TheCriteriaCommandOpensTheDialogForTheSelectedSessionOnly) {
  WriteSettings(0, 1);
  AddClients({{_T("Ana"), _T("Ruiz"), 1}});
  // By date, row 0 is session 1, which can be worked on, and row 1 is session 2, the compressed
  // one.
  AddSessions({{1, 1, _T("set.chs"), true, false, 45001}, {1, 2, _T("walk.prt"), false, true, 45002}});
  {
    CADODatabase set;
    ASSERT_TRUE(set.Open(CString((Root() / "Channels" / "set.chs").u16string().c_str())));
    ASSERT_TRUE(set.Execute(_T("INSERT INTO PhysicalChannels (PChannelNumber, EncoderNumber, EncoderChannel, SensorType) ")
                            _T("VALUES (1, 1, 'A', 1)")));
  }
  RunBrowser([](CMainDatabaseDlg&, HWND hwnd) {
    // SendMessage returns only after the command is handled, including any dialog it runs, so the
    // boxes are recorded in the order of the three calls: no session, the compressed one, the
    // usable one.
    const auto criteria = [hwnd] { ::SendMessage(hwnd, WM_COMMAND, CMainDatabaseDlg::kCriterionsCommand, 0); };
    SelectRows(hwnd, CMainDatabaseDlg::kSessionList, {});
    criteria();
    SelectRows(hwnd, CMainDatabaseDlg::kSessionList, {1});
    criteria();
    SelectRows(hwnd, CMainDatabaseDlg::kSessionList, {0});
    criteria();
    EXPECT_EQ(g_nCurrentSessionID, 1);
  });
  // The dialog ran once, for the selected session, whose folder holds no
  // settings file here.
  std::vector<std::u16string> seen;
  // Other boxes may appear during the run, so only the three texts of interest are kept. Comparing
  // the whole filtered list checks their order and that none of them came twice.
  for (const auto& box : boxes)
    if (box == Text(2254) || box == Text(919) || box == Text(189) + u"Settings.dat") seen.push_back(box);
  EXPECT_EQ(seen, (std::vector<std::u16string>{Text(2254), Text(919), Text(189) + u"Settings.dat"}));
}

}  // namespace
