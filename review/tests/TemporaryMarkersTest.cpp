// Temporary markers: the Boolean channels offered, the chosen channel kept
// between runs, the period checks and what OK stores.
#include "review/CTemporaryMarkers.h"

#include "ReviewDialogTest.h"
#include "datafiles/MessageBoxes.h"
#include "db/ChannelSetRecords.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "mfc/CListCtrl.h"
#include "datafiles/GlobalOptions.h"

namespace {

using namespace reviewtest;

// Each test gets a fresh channel set, a client database with one settings row, and default global
// options, so a period stored by one test can't colour the result of the next.
class TemporaryMarkers : public ReviewDialogTest {
 protected:
  void SetUp() override {
    ReviewDialogTest::SetUp();
    const CString set = MakeChannelSet();
    // V1 and V3 switch ON and OFF; V2 gives numbers. V3's settings can be edited.
    AddVirtualChannel(set, 101, 1, 0, _T("Other"));
    AddVirtualChannel(set, 102, 0, 0, _T("Other"));
    AddVirtualChannel(set, 103, 1, 4, _T("Alpha ON"));
    CopyTemplate("Main.emp", sessiontest::DataRoot() / "csdb.qzr");
    // The database stays open for the whole test, because StoredIdenticalPeriod reads through this
    // same connection. If it can't be opened, the test body doesn't run.
    ASSERT_TRUE(Program().m_dbClients.Open(sessiontest::SuitePath(sessiontest::DataRoot() / "csdb.qzr")));
    AddRow<CRecSettings>(sessiontest::SuitePath(sessiontest::DataRoot() / "csdb.qzr"), [](CRecSettings&) {});
    GlobalOptions = TGlobalOptions();
  }
  void TearDown() override {
    Program().m_dbClients.Close();
    ReviewDialogTest::TearDown();
  }
  static CListCtrl& List(HWND dialog) { return ListOf(dialog, CTemporaryMarkers::kListId); }
  // Reads the period back from the Settings table instead of GlobalOptions, so a value that was
  // only kept in memory would be noticed. It reads the row without an end check and so relies on
  // the row added in SetUp.
  static float StoredIdenticalPeriod() {
    CRecSettings row(&Program().m_dbClients);
    row.Open(CADORecordset::openTable, _T("[Settings]"), true);
    return row.MinTimeBetweenIdenticalEvents;
  }
};

TEST_F(TemporaryMarkers, ListsBooleanChannelsAndKeepsTheChosenOneSelected) {
  FakeSessionWindow session;
  CTemporaryMarkers dialog(nullptr, &session);
  dialog.m_nChosenChannel = 103;
  dialog.m_nCondition = 2;
  const INT_PTR result = Run(dialog, CTemporaryMarkers::IDD, [&](HWND hwnd) {
    // A wrong count leaves the lambda here, before row 1 is read. V2 is left out, which puts V3 in
    // row 1.
    ASSERT_EQ(List(hwnd).GetItemCount(), 2);
    EXPECT_EQ(List(hwnd).GetItemText(1, 0), CString(u"V3"));
    EXPECT_EQ(List(hwnd).GetItemText(1, 1), CString(u"Alpha ON"));
    EXPECT_EQ(List(hwnd).GetNextItem(-1, LVNI_SELECTED), 1);
    EXPECT_EQ(::IsDlgButtonChecked(hwnd, CTemporaryMarkers::kBothId), UINT(BST_CHECKED));
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(hwnd, CTemporaryMarkers::kEditSettingsId)));
    // The click has to come while V3 is still selected: the session must record 103, although OK
    // later stores 101.
    Click(hwnd, CTemporaryMarkers::kEditSettingsId);
    Render(hwnd, "TemporaryMarkers.png");
    List(hwnd).SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);  // V1: settings fixed
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(hwnd, CTemporaryMarkers::kEditSettingsId)));
    Click(hwnd, CTemporaryMarkers::kOnId);
    Click(hwnd, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(session.edited, std::vector<int>{103});
  EXPECT_EQ(session.lastOwner, &dialog);
  EXPECT_EQ(dialog.m_nChosenChannel, 101);
  EXPECT_EQ(dialog.m_nCondition, 1);
}

TEST_F(TemporaryMarkers, PeriodsUpTo300AreStoredAndOthersRefused) {
  CString range = FormatMessageText(LoadLangString(542), {CString(u"0.0"), CString(u"300.0")});
  struct Case {
    const char16_t* identical;
    std::u16string refusal;
  } cases[] = {{u"300", u""}, {u"300.5", range.GetString()}, {u"-1", Text(2451)}, {u"0", u""}};
  for (const Case& c : cases) {
    // Narrowing each unit to a char works because the inputs hold only ASCII digits, a point or a
    // minus sign.
    const std::string identical(c.identical, c.identical + std::char_traits<char16_t>::length(c.identical));
    SCOPED_TRACE(identical);
    CTemporaryMarkers dialog(nullptr, nullptr);
    // With a channel already chosen, OK can only be refused because of the period.
    dialog.m_nChosenChannel = 101;
    const INT_PTR result = Run(dialog, CTemporaryMarkers::IDD, [&](HWND hwnd) {
      ::SetDlgItemText(hwnd, CTemporaryMarkers::kIdenticalPeriodId, c.identical);
      ::SetDlgItemText(hwnd, CTemporaryMarkers::kOppositePeriodId, u"2.5");
      Click(hwnd, IDOK);
    });
    if (c.refusal.empty()) {
      EXPECT_EQ(result, IDOK);
      // The last case follows two refusals, so this holds only if the boxes start afresh with each
      // run.
      EXPECT_TRUE(boxes.empty());
      // 300, 0 and 2.5 have exact float values, so comparing for equality is sound.
      EXPECT_EQ(StoredIdenticalPeriod(), std::stof(identical));
      EXPECT_EQ(GlobalOptions.MinTimeBetweenOppositeEvents, 2.5f);
    } else {
      EXPECT_EQ(result, IDCANCEL);
      EXPECT_EQ(boxes, std::vector<std::u16string>{c.refusal});
    }
  }
}

TEST_F(TemporaryMarkers, OkWithoutAChannelAsksForOneAndClearEndsWithEight) {
  CTemporaryMarkers dialog(nullptr, nullptr);
  EXPECT_EQ(Run(dialog, CTemporaryMarkers::IDD,
                [&](HWND hwnd) {
                  Click(hwnd, IDOK);
                  // The refused OK must leave the dialog open, or the Clear button could no longer
                  // end it.
                  EXPECT_TRUE(dialog.ContinueModal());
                  Click(hwnd, CTemporaryMarkers::kClearId);
                }),
            CTemporaryMarkers::kClearMarkers);
  EXPECT_EQ(boxes, std::vector<std::u16string>{Text(2375)});
}

TEST_F(TemporaryMarkers, AMissingChannelSetLeavesTheListEmpty) {
  // The name is changed after SetUp has made the set, so the dialog finds no file when it opens.
  Program().m_strCurrentChannelSetFile = _T("gone.chs");
  CTemporaryMarkers dialog(nullptr, nullptr);
  Run(dialog, CTemporaryMarkers::IDD, [&](HWND hwnd) { EXPECT_EQ(List(hwnd).GetItemCount(), 0); });
  // Calling back() on an empty vector is undefined, so the test stops here if no box was shown.
  ASSERT_FALSE(boxes.empty());  // the file check names the missing file first
  EXPECT_EQ(boxes.back(), Text(189) + u"gone.chs");
}

}  // namespace
