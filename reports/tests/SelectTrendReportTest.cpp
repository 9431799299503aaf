// The list of trend report definitions: one kind listed and sorted with
// case ignored, the editors and the colour dialog run from it, deletion of
// several definitions with all their rows, and the choice handed over only
// on OK.
#include <string>
#include <vector>

#include "ReviewDialogTest.h"
#include "datafiles/DataFileTrailers.h"
#include "db/ScriptRecords.h"
#include "reports/CSelectTrendReport.h"

namespace {

using reviewtest::Click;
using reviewtest::ListOf;
using reviewtest::SelectOnlyRow;
using reviewtest::Text;
using TrendListDlg = CSelectTrendReport;

// The script file is itself the database the dialog reads, and each test works on its own copy.
// The editor and the colour dialog are replaced by runners that record how they were called, so a
// test can check what the list hands to them without opening further windows.
class SelectTrendReport : public reviewtest::ReviewDialogTest {
 protected:
  void SetUp() override {
    ReviewDialogTest::SetUp();
    script = reviewtest::CopyTemplate("Protocols.emp", sessiontest::DataRoot() / "Scripts" / "s.prt");
    Program().m_strCurrentScriptFile = _T("s.prt");
    // Type 1: 1 "beta", 2 "Alpha", 3 "alpha b", 5 "Gamma"; type 2: 4 "Inside".
    for (const TCHAR* row : {_T("(1, 'beta', 1)"), _T("(2, 'Alpha', 1)"), _T("(3, 'alpha b', 1)"),
                             _T("(4, 'Inside', 2)"), _T("(5, 'Gamma', 1)")})
      Execute(CString(_T("INSERT INTO TrendReports (ReportID, ReportDescription, ReportType) VALUES ")) + row);
    // Each definition, the one of type 2 included, gets one row in Trends and one in TrendPoints.
    // The deletion test can then expect 0 or 1 in each table.
    for (int report = 1; report <= 5; ++report) {
      CString row;
      row.Format(_T("INSERT INTO Trends (ReportID, VChannelNumber, VChannelDescription) VALUES (%d, 101, 'T')"), report);
      Execute(row);
      row.Format(_T("INSERT INTO TrendPoints (ReportID, ActivityNumber, StepNumber) VALUES (%d, 1, 1)"), report);
      Execute(row);
    }
    TScriptFileInfo info;
    info.Description = _T("Script");
    info.ChannelSet = _T("set.chs");
    // One activity, matching the ActivityNumber of 1 in the trend points above.
    info.NumberOfActivities = 1;
    ASSERT_TRUE(WriteScriptTrailer(info, script, true));
    editorCalls.clear();
    colourCalls.clear();
    // The runner takes the place of the editor dialog. Without an answer it cancels and leaves
    // `edit` untouched; with one it writes back the number and the description and returns OK.
    TrendListDlg::SetEditorRunner([this](CWnd*, bool inside, TTrendDefinitionEdit& edit) -> INT_PTR {
      // Recorded before the answer is written into `edit`, so the list holds what the dialog
      // passed in.
      editorCalls.push_back({inside, edit.edit, edit.reportId, std::u16string(edit.description.GetString())});
      if (!editorAnswer) return IDCANCEL;
      edit.reportId = editorAnswer->first;
      edit.description = editorAnswer->second.c_str();
      return IDOK;
    });
    TrendListDlg::SetColourRunner([this](int32_t report) { colourCalls.push_back(report); });
  }
  void TearDown() override {
    // The runners are static and capture this fixture, so they are taken out before it is
    // destroyed; otherwise a later dialog would call into a dead object.
    TrendListDlg::SetEditorRunner(nullptr);
    TrendListDlg::SetColourRunner(nullptr);
    ReviewDialogTest::TearDown();
  }

  void Execute(const CString& statement) {
    CADODatabase database;
    ASSERT_TRUE(database.Open(script));
    EXPECT_TRUE(database.Execute(statement)) << statement;
  }

  int Count(const TCHAR* table, int report) {
    CADODatabase database;
    // EXPECT is used because an ASSERT returns without a value and so compiles only in a void
    // function.
    EXPECT_TRUE(database.Open(script));
    CADORecordset rows(&database);
    CString query;
    query.Format(_T("SELECT * FROM %s WHERE ReportID = %d"), table, report);
    EXPECT_TRUE(rows.Open(CADORecordset::openQuery, query, true));
    int count = 0;
    // The rows are counted by walking to the end; an empty result is at its end from the start and
    // gives 0.
    for (; !rows.IsEOF(); rows.MoveNext()) ++count;
    return count;
  }

  // Copies the first column from top to bottom, so the texts can still be compared after the
  // dialog has closed.
  static std::vector<std::u16string> Rows(HWND hwnd) {
    std::vector<std::u16string> rows;
    CListCtrl& list = ListOf(hwnd, TrendListDlg::kListId);
    for (int row = 0; row < list.GetItemCount(); ++row) rows.emplace_back(list.GetItemText(row, 0).GetString());
    return rows;
  }

  static void Notify(HWND hwnd, UINT code) {
    // All fields but the header are zero, so a column click names column 0 and a double click
    // names item 0, whatever is selected.
    NMLISTVIEW notify{};
    notify.hdr = {::GetDlgItem(hwnd, TrendListDlg::kListId), UINT_PTR(TrendListDlg::kListId), code};
    ::SendMessage(hwnd, WM_NOTIFY, TrendListDlg::kListId, reinterpret_cast<LPARAM>(&notify));
  }

  static std::vector<bool> Buttons(HWND hwnd) {
    std::vector<bool> enabled;
    // The order is edit, colours, delete; the expected triples in the tests are read that way.
    for (int id : {TrendListDlg::kEditId, TrendListDlg::kColoursId, TrendListDlg::kDeleteId})
      enabled.push_back(::IsWindowEnabled(::GetDlgItem(hwnd, id)) != FALSE);
    return enabled;
  }

  struct EditorCall {
    bool inside;
    bool edit;
    int32_t report;
    std::u16string description;
    bool operator==(const EditorCall&) const = default;
  };

  CString script;
  std::vector<EditorCall> editorCalls;
  std::vector<int32_t> colourCalls;
  // Empty means the editor is cancelled.
  std::optional<std::pair<int32_t, std::u16string>> editorAnswer;
};

TEST_F(SelectTrendReport, ListsOneKindSortedWithCaseIgnoredAndEachColumnClickReverses) {
  struct Case {
    BYTE inside;
    std::vector<std::u16string> ascending;
  };
  // Ignoring case matters here: by character codes the order would be Alpha, Gamma, alpha b, beta.
  // The second kind has a single row and checks the filter by type, as its order cannot change.
  const Case cases[] = {{0, {u"Alpha", u"alpha b", u"beta", u"Gamma"}}, {1, {u"Inside"}}};
  for (const Case& c : cases) {
    TrendListDlg dialog(nullptr);
    dialog.m_bInsideSession = c.inside;
    // Holds three orders: as opened, after one column click, and after a second click that brings
    // the first order back.
    std::vector<std::vector<std::u16string>> orders;
    std::vector<bool> buttons;
    Run(dialog, TrendListDlg::IDD, [&](HWND hwnd) {
      orders.push_back(Rows(hwnd));
      buttons = Buttons(hwnd);
      Notify(hwnd, LVN_COLUMNCLICK);
      orders.push_back(Rows(hwnd));
      Notify(hwnd, LVN_COLUMNCLICK);
      orders.push_back(Rows(hwnd));
    });
    const std::vector<std::u16string> descending(c.ascending.rbegin(), c.ascending.rend());
    EXPECT_EQ(orders, (std::vector<std::vector<std::u16string>>{c.ascending, descending, c.ascending})) << int(c.inside);
    EXPECT_EQ(buttons, (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(boxes.empty());
  }
}

TEST_F(SelectTrendReport, ButtonsFollowTheSelection) {
  // The kind is left at its default, which lists the definitions of type 1.
  TrendListDlg dialog(nullptr);
  std::vector<std::vector<bool>> states;
  Run(dialog, TrendListDlg::IDD, [&](HWND hwnd) {
    CListCtrl& list = ListOf(hwnd, TrendListDlg::kListId);
    SelectOnlyRow(hwnd, TrendListDlg::kListId, 0);
    states.push_back(Buttons(hwnd));
    // Adds row 2 to the selection without touching row 0, so two rows are selected now. Editing
    // and colours need exactly one, while deletion takes several.
    list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    states.push_back(Buttons(hwnd));
    // A row losing its selection disables all three, others still selected.
    list.SetItemState(2, 0, LVIS_SELECTED);
    states.push_back(Buttons(hwnd));
  });
  EXPECT_EQ(states, (std::vector<std::vector<bool>>{{true, true, true}, {false, false, true}, {false, false, false}}));
}

TEST_F(SelectTrendReport, DeletingAsksOnceWithTheCountAndTakesEveryRowOfTheDefinitions) {
  // Answers the message for an empty selection. The question about deleting gets its answer from
  // the IDYES passed to Run.
  moreRules = [](win32::ScriptedResponder& responder) { responder.OnMessageBox(Text(170), IDOK); };
  TrendListDlg dialog(nullptr);
  std::vector<std::u16string> left;
  Run(
      dialog, TrendListDlg::IDD,
      [&](HWND hwnd) {
        // The button is disabled then; the command with none selected says so.
        ::SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(TrendListDlg::kDeleteId, BN_CLICKED), 0);
        CListCtrl& list = ListOf(hwnd, TrendListDlg::kListId);
        // In sorted order these rows are reports 2, 1 and 5; row 1, "alpha b", stays.
        for (int row : {0, 2, 3}) list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);  // Alpha, beta, Gamma
        ::SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(TrendListDlg::kDeleteId, BN_CLICKED), 0);
        left = Rows(hwnd);
      },
      IDYES);
  // The question carries the number of definitions, 3, and appears once for all of them.
  CString question;
  question.Format(LoadLangString(169).GetString(), 3);
  EXPECT_EQ(boxes, (std::vector<std::u16string>{Text(170), question.GetString()}));
  EXPECT_EQ(left, (std::vector<std::u16string>{u"alpha b"}));
  for (int report : {1, 2, 5})
    for (const TCHAR* table : {_T("TrendReports"), _T("Trends"), _T("TrendPoints")})
      EXPECT_EQ(Count(table, report), 0) << report;
  // Report 3 is of the same kind but was not selected, and report 4 is of the other kind; both
  // keep their rows in all three tables.
  for (int report : {3, 4})
    for (const TCHAR* table : {_T("TrendReports"), _T("Trends"), _T("TrendPoints")})
      EXPECT_EQ(Count(table, report), 1) << report;
}

TEST_F(SelectTrendReport, AnsweringNoKeepsEverything) {
  TrendListDlg dialog(nullptr);
  std::vector<std::u16string> left;
  Run(
      dialog, TrendListDlg::IDD,
      [&](HWND hwnd) {
        SelectOnlyRow(hwnd, TrendListDlg::kListId, 0);
        Click(hwnd, TrendListDlg::kDeleteId);
        left = Rows(hwnd);
      },
      IDNO);
  EXPECT_EQ(left.size(), 4u);
  // Row 0 is "Alpha", whose report number is 2.
  EXPECT_EQ(Count(_T("TrendReports"), 2), 1);
}

TEST_F(SelectTrendReport, AddAndEditRunTheEditorThenTheColoursAndCancelChangesNothing) {
  TrendListDlg dialog(nullptr);
  dialog.m_bInsideSession = 0;
  std::vector<std::u16string> afterAdd;
  std::vector<std::u16string> afterEdit;
  int selectedAfterAdd = -1;
  Run(dialog, TrendListDlg::IDD, [&](HWND hwnd) {
    Click(hwnd, TrendListDlg::kAddId);  // cancelled
    // From here on the editor answers OK. The new definition gets number 42.
    editorAnswer = {{42, u"Added"}};
    SelectOnlyRow(hwnd, TrendListDlg::kListId, 1);
    Click(hwnd, TrendListDlg::kAddId);
    afterAdd = Rows(hwnd);
    CListCtrl& list = ListOf(hwnd, TrendListDlg::kListId);
    // Gives -1 unless exactly one row is selected, so this also checks that the earlier selection
    // of row 1 was cleared.
    selectedAfterAdd = list.GetSelectedCount() == 1 ? list.GetNextItem(-1, LVNI_SELECTED) : -1;
    // The answer's number is 0 on purpose: an edit must keep the definition's own number, and the
    // colour dialog is expected to get 1 afterwards.
    editorAnswer = {{0, u"Renamed"}};
    SelectOnlyRow(hwnd, TrendListDlg::kListId, 2);  // beta
    Click(hwnd, TrendListDlg::kEditId);
    afterEdit = Rows(hwnd);
    // The added row stands at the end, index 4, because a new definition is appended and not
    // sorted in. Its number must still be 42 after the edit.
    SelectOnlyRow(hwnd, TrendListDlg::kListId, 4);  // the added one, after the rows were copied
    Click(hwnd, TrendListDlg::kColoursId);
    Click(hwnd, IDOK);
  });
  // Adding passes no number and no text, even with a row selected; editing passes the number and
  // description of that row.
  EXPECT_EQ(editorCalls, (std::vector<EditorCall>{
                             {false, false, 0, u""}, {false, false, 0, u""}, {false, true, 1, u"beta"}}));
  EXPECT_EQ(afterAdd, (std::vector<std::u16string>{u"Alpha", u"alpha b", u"beta", u"Gamma", u"Added"}));
  EXPECT_EQ(selectedAfterAdd, 4);
  EXPECT_EQ(afterEdit[2], u"Renamed");
  // The colour dialog follows the add with 42 and the edit with 1, and its own button gives 42
  // again. The cancelled add leaves no entry.
  EXPECT_EQ(colourCalls, (std::vector<int32_t>{42, 1, 42}));
  EXPECT_EQ(dialog.m_nReportID, 42);
}

TEST_F(SelectTrendReport, OkHandsOverOnlyOneSelectedDefinition) {
  struct Case {
    std::vector<int> rows;
    bool doubleClick;
    INT_PTR result;
    std::vector<std::u16string> boxes;
  };
  // No row or two rows bring message 392, and the dialog stays open until Run cancels it. Row 3 is
  // "Gamma", report 5. Its double click names item 0 in the notification, so the result shows that
  // the selection decides.
  const Case cases[] = {{{}, false, IDCANCEL, {Text(392)}},
                        {{}, true, IDCANCEL, {Text(392)}},
                        {{0, 1}, false, IDCANCEL, {Text(392)}},
                        {{3}, true, IDOK, {}}};
  for (const Case& c : cases) {
    TrendListDlg dialog(nullptr);
    const INT_PTR result = Run(dialog, TrendListDlg::IDD, [&](HWND hwnd) {
      for (int row : c.rows) ListOf(hwnd, TrendListDlg::kListId).SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
      if (c.doubleClick)
        Notify(hwnd, NM_DBLCLK);
      else
        Click(hwnd, IDOK);
    });
    EXPECT_EQ(result, c.result) << c.rows.size();
    EXPECT_EQ(boxes, c.boxes) << c.rows.size();
    if (result == IDOK) EXPECT_EQ(dialog.m_nReportID, 5) << "Gamma";
  }
}

// Scrolling draws the list of definitions anew at once; the dialog around
// it is left as it is.
TEST_F(SelectTrendReport, ScrollingRepaintsTheListAtOnce) {
  TrendListDlg dialog(nullptr);
  Run(dialog, TrendListDlg::IDD, [&](HWND hwnd) {
    const HWND list = ::GetDlgItem(hwnd, TrendListDlg::kListId);
    ASSERT_EQ(ListOf(hwnd, TrendListDlg::kListId).GetItemCount(), 4);
    // The counting starts after the dialog has opened, just before the scroll. The checks follow
    // at once with no message loop between them, so a repaint that was merely queued would not be
    // counted.
    const reviewtest::PaintCount paints({hwnd, list});
    ::SendMessage(list, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(paints.Of(hwnd), 0);
    EXPECT_GE(paints.Of(list), 1);
  });
}

}  // namespace
