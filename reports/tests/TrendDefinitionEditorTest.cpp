// The two trend definition editors on a fixture script: the lists and their
// labels, Add and its refusals, the rows OK writes (new TrendIDs, the kind's
// columns), an edited definition loaded back, and a write that fails
// half-way leaving the former definition whole. The list of definitions
// runs them and the colour dialog after a successful OK.
#include <string>
#include <vector>

#include "ReviewDialogTest.h"
#include "datafiles/DataFileTrailers.h"
#include "db/ScriptRecords.h"
#include "reports/CSelectTrendReport.h"
#include "reports/CTrendAcrossSessions.h"
#include "reports/CTrendInsideSession.h"

namespace {

using reviewtest::Click;
using reviewtest::ListOf;
using reviewtest::SelectOnlyRow;
using reviewtest::Text;
using Across = CTrendAcrossSessions;
using Inside = CTrendInsideSession;

std::vector<std::u16string> Column(HWND hwnd, int id, int column = 0) {
  std::vector<std::u16string> texts;
  CListCtrl& list = ListOf(hwnd, id);
  for (int row = 0; row < list.GetItemCount(); ++row) texts.emplace_back(list.GetItemText(row, column).GetString());
  return texts;
}

std::u16string Numbered(int text, int number) { return Text(text) + u" " + std::u16string(CString(std::to_string(number).c_str()).GetString()); }

struct TrendRow {
  int trendId;
  int report;
  int number;
  std::u16string caption;
  bool interStep;
  int algorithm;
  int item;
};

struct PointRow {
  int report;
  int trendId;
  int activity;
  int step;
  bool operator==(const PointRow&) const = default;
};

class TrendDefinitionEditor : public reviewtest::ReviewDialogTest {
 protected:
  void SetUp() override {
    ReviewDialogTest::SetUp();
    script = reviewtest::CopyTemplate("Protocols.emp", sessiontest::DataRoot() / "Scripts" / "s.prt");
    Program().m_strCurrentScriptFile = _T("s.prt");
    Execute(_T("INSERT INTO Activity (ActivityNumber, Description) VALUES (0, 'Baseline'), (1, ''), (2, 'Breathing')"));
    Execute(_T("INSERT INTO Step (ActivityNumber, StepNumber, Description) VALUES (1, 2, ''), (1, 1, 'Rest'), (2, 1, 'Go')"));
    // Channel 101 at three steps; 105 with algorithm 3, item 2; 110 only at activity 0.
    AddStatistic(1, 1, 101, _T("Skin"), 0, 0);
    AddStatistic(1, 1, 105, _T("Band"), 3, 2);
    AddStatistic(1, 2, 101, _T("Skin"), 0, 0);
    AddStatistic(2, 1, 101, _T("Skin"), 0, 0);
    AddStatistic(0, 0, 110, _T("Ghost"), 0, 0);
    // Inter-step 7 and 8 alike but for where they start; a threshold that
    // is no six-decimal number and a yes flag.
    for (int activity : {1, 2})
      reviewtest::AddRow<CRecInterStepStatistics>(
          script,
          [&](CRecInterStepStatistics& r) {
            r.StatisticNumber = 6 + activity;
            r.StatisticDescription = _T("Rise");
            r.ActivityNumber = short(activity);
            r.StartStepNumber = 1;
            r.ChannelNumber = 101;
            r.FromPreviousCycle = TRUE;
            r.ThresholdValue = 0.1f;
            r.AlgorithmID = 2;
          },
          false);
    TScriptFileInfo info;
    info.Description = _T("Script");
    info.ChannelSet = _T("set.chs");
    info.NumberOfActivities = 2;
    ASSERT_TRUE(WriteScriptTrailer(info, script, true));
  }

  void AddStatistic(int activity, int step, int channel, const TCHAR* description, int algorithm, int item) {
    reviewtest::AddRow<CRecStatistic>(
        script,
        [&](CRecStatistic& r) {
          r.ActivityNumber = short(activity);
          r.StepNumber = short(step);
          r.VirtualChannelNumber = short(channel);
          r.ChannelDescription = description;
          r.AlgorithmID = short(algorithm);
          r.ItemIndex = short(item);
        },
        true);
  }

  void Execute(const CString& statement) {
    CADODatabase database;
    ASSERT_TRUE(database.Open(script));
    EXPECT_TRUE(database.Execute(statement)) << statement;
  }

  // A write of TrendPoints that the database refuses, half-way through OK.
  void RefusePoints() {
    Execute(_T("CREATE TRIGGER refuse BEFORE INSERT ON TrendPoints BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  }

  std::vector<TrendRow> Trends(int report) {
    std::vector<TrendRow> rows;
    CADODatabase database;
    EXPECT_TRUE(database.Open(script));
    CRecTrends trends(&database, true);
    CString query;
    query.Format(_T("SELECT * FROM Trends WHERE ReportID = %d ORDER BY TrendID"), report);
    EXPECT_TRUE(trends.Open(CADORecordset::openQuery, query, true));
    for (; !trends.IsEOF(); trends.MoveNext())
      rows.push_back({trends.TrendID, trends.ReportID, trends.VChannelNumber, trends.VChannelDescription.GetString(),
                      trends.InterStepStatistic != FALSE, trends.AlgorithmID, trends.ItemIndex});
    return rows;
  }

  std::vector<PointRow> Points(int report) {
    std::vector<PointRow> rows;
    CADODatabase database;
    EXPECT_TRUE(database.Open(script));
    CRecTrendPoints points(&database, true);
    CString query;
    query.Format(_T("SELECT * FROM TrendPoints WHERE ReportID = %d ORDER BY PointID"), report);
    EXPECT_TRUE(points.Open(CADORecordset::openQuery, query, true));
    for (; !points.IsEOF(); points.MoveNext())
      rows.push_back({points.ReportID, points.TrendID, points.ActivityNumber, points.StepNumber});
    return rows;
  }

  std::vector<std::pair<std::u16string, int>> Reports() {
    std::vector<std::pair<std::u16string, int>> rows;
    CADODatabase database;
    EXPECT_TRUE(database.Open(script));
    CRecTrendReports reports(&database, true);
    EXPECT_TRUE(reports.Open(CADORecordset::openQuery, _T("SELECT * FROM TrendReports ORDER BY ReportID"), true));
    for (; !reports.IsEOF(); reports.MoveNext())
      rows.emplace_back(reports.ReportDescription.GetString(), reports.ReportType);
    return rows;
  }

  // Picks activity, step and statistic rows in the across-sessions editor.
  static void Pick(HWND hwnd, int activity, int step, int statistic) {
    SelectOnlyRow(hwnd, Across::kActivityListId, activity);
    SelectOnlyRow(hwnd, Across::kStepListId, step);
    SelectOnlyRow(hwnd, Across::kStatisticListId, statistic);
  }

  static bool Enabled(HWND hwnd, int id) { return ::IsWindowEnabled(::GetDlgItem(hwnd, id)) != FALSE; }

  // A type-1 definition of two trends, written through the editor.
  int32_t MakeAcrossDefinition() {
    Across editor(nullptr);
    const INT_PTR result = Run(editor, Across::IDD, [&](HWND hwnd) {
      ::SetDlgItemText(hwnd, Across::kDescriptionId, u"  Skin over sessions ");
      Pick(hwnd, 0, 0, 0);  // activity 1, step "Rest", V 1
      ::SetDlgItemText(hwnd, Across::kCaptionId, u" zeta ");
      Click(hwnd, Across::kAddId);
      Pick(hwnd, 0, 0, 2);  // S 7
      Click(hwnd, Across::kAddId);
      Click(hwnd, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(std::u16string(editor.m_strDescription.GetString()), u"Skin over sessions");
    return editor.m_nReportID;
  }

  CString script;
};

TEST_F(TrendDefinitionEditor, AcrossSessionsListsLabelsAndProposesTheStatisticsDescription) {
  Across editor(nullptr);
  std::vector<std::u16string> activities, steps, labels, descriptions;
  std::vector<DWORD> data;
  std::vector<bool> addEnabled;
  std::u16string proposed;
  Run(editor, Across::IDD, [&](HWND hwnd) {
    activities = Column(hwnd, Across::kActivityListId);
    addEnabled.push_back(Enabled(hwnd, Across::kAddId));
    SelectOnlyRow(hwnd, Across::kActivityListId, 0);
    steps = Column(hwnd, Across::kStepListId);
    SelectOnlyRow(hwnd, Across::kStepListId, 0);
    labels = Column(hwnd, Across::kStatisticListId);
    descriptions = Column(hwnd, Across::kStatisticListId, 1);
    for (int row = 0; row < ListOf(hwnd, Across::kStatisticListId).GetItemCount(); ++row)
      data.push_back(static_cast<DWORD>(ListOf(hwnd, Across::kStatisticListId).GetItemData(row)));
    SelectOnlyRow(hwnd, Across::kStatisticListId, 1);
    addEnabled.push_back(Enabled(hwnd, Across::kAddId));
    proposed = reviewtest::ItemText(hwnd, Across::kCaptionId);
    Click(hwnd, Across::kAddId);
    Render(hwnd, "TrendAcrossSessions.png");
    // Another step takes the caption and Add away again.
    SelectOnlyRow(hwnd, Across::kStepListId, 1);
    addEnabled.push_back(Enabled(hwnd, Across::kAddId) || Enabled(hwnd, Across::kCaptionId));
  });
  EXPECT_EQ(activities, (std::vector<std::u16string>{Numbered(2030, 1), u"Breathing"}));
  EXPECT_EQ(steps, (std::vector<std::u16string>{u"Rest", Numbered(2031, 2)}));
  EXPECT_EQ(labels, (std::vector<std::u16string>{u"V 1", u"V 5", u"S 7"}));
  EXPECT_EQ(descriptions, (std::vector<std::u16string>{u"Skin", u"Band", u"Rise"}));
  EXPECT_EQ(data, (std::vector<DWORD>{0, 131075, 7}));
  EXPECT_EQ(proposed, u"Band");
  EXPECT_EQ(addEnabled, (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(TrendDefinitionEditor, AcrossSessionsRefusesWhatCannotBeStored) {
  Across editor(nullptr);
  Run(editor, Across::IDD, [&](HWND hwnd) {
    Click(hwnd, IDOK);  // no description
    ::SetDlgItemText(hwnd, Across::kDescriptionId, u"Report");
    Click(hwnd, IDOK);  // no trend
    Pick(hwnd, 0, 0, 0);
    ::SetDlgItemText(hwnd, Across::kCaptionId, u"   ");
    Click(hwnd, Across::kAddId);
  });
  EXPECT_EQ(boxes, (std::vector<std::u16string>{Text(397), Text(402), Text(400)}));
  EXPECT_TRUE(Reports().empty());
}

TEST_F(TrendDefinitionEditor, AcrossSessionsTakesAtMost132Trends) {
  Across editor(nullptr);
  int listed = 0;
  Run(editor, Across::IDD, [&](HWND hwnd) {
    Pick(hwnd, 0, 0, 0);
    for (int each = 0; each < 133; ++each) Click(hwnd, Across::kAddId);  // the same statistic every time
    listed = ListOf(hwnd, Across::kTrendListId).GetItemCount();
  });
  CString text;
  text.Format(LoadLangString(700).GetString(), 132);
  EXPECT_EQ(listed, 132);
  EXPECT_EQ(boxes, (std::vector<std::u16string>{text.GetString()}));
}

TEST_F(TrendDefinitionEditor, AcrossSessionsOkWritesEachTrendWithItsPoint) {
  const int32_t report = MakeAcrossDefinition();
  ASSERT_GT(report, 0);
  EXPECT_EQ(Reports(), (std::vector<std::pair<std::u16string, int>>{{u"Skin over sessions", 1}}));
  const std::vector<TrendRow> trends = Trends(report);
  ASSERT_EQ(trends.size(), 2u);
  // In the list's order, which a new definition keeps as added.
  EXPECT_EQ(trends[0].caption, u"zeta");
  EXPECT_EQ((std::vector<int>{trends[0].number, trends[0].interStep, trends[0].algorithm, trends[0].item}),
            (std::vector<int>{101, 0, 0, 0}));
  EXPECT_EQ(trends[1].caption, u"Rise");
  EXPECT_EQ((std::vector<int>{trends[1].number, trends[1].interStep, trends[1].algorithm, trends[1].item}),
            (std::vector<int>{7, 1, 0, 0}));
  EXPECT_EQ(Points(report), (std::vector<PointRow>{{report, trends[0].trendId, 1, 1}, {report, trends[1].trendId, 1, 1}}));
}

TEST_F(TrendDefinitionEditor, AcrossSessionsEditLoadsSortedSelectsTheStatisticAndRewritesWithNewIds) {
  const int32_t report = MakeAcrossDefinition();
  const std::vector<TrendRow> before = Trends(report);
  Across editor(nullptr);
  editor.m_bEditReport = true;
  editor.m_nReportID = report;
  std::vector<std::u16string> listed;
  std::u16string description, caption;
  std::vector<int> selected;
  const INT_PTR result = Run(editor, Across::IDD, [&](HWND hwnd) {
    listed = Column(hwnd, Across::kTrendListId);
    description = reviewtest::ItemText(hwnd, Across::kDescriptionId);
    SelectOnlyRow(hwnd, Across::kTrendListId, 1);  // "zeta": V 1 at activity 1, step "Rest"
    for (int id : {Across::kActivityListId, Across::kStepListId, Across::kStatisticListId})
      selected.push_back(ListOf(hwnd, id).GetNextItem(-1, LVNI_SELECTED));
    caption = reviewtest::ItemText(hwnd, Across::kCaptionId);
    // A statistic with algorithm and item.
    Pick(hwnd, 0, 0, 1);
    Click(hwnd, Across::kAddId);
    Click(hwnd, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(listed, (std::vector<std::u16string>{u"Rise", u"zeta"}));
  EXPECT_EQ(description, u"Skin over sessions");
  EXPECT_EQ(selected, (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(caption, u"Skin");
  const std::vector<TrendRow> after = Trends(report);
  ASSERT_EQ(after.size(), 3u);
  for (const TrendRow& row : after) EXPECT_GT(row.trendId, before.back().trendId);
  EXPECT_EQ(after[2].caption, u"Band");
  EXPECT_EQ((std::vector<int>{after[2].number, after[2].algorithm, after[2].item}), (std::vector<int>{105, 3, 2}));
  EXPECT_EQ(Points(report).size(), 3u);
}

TEST_F(TrendDefinitionEditor, AnEditWhoseWritingFailsKeepsTheFormerDefinition) {
  const int32_t report = MakeAcrossDefinition();
  const std::vector<TrendRow> before = Trends(report);
  const std::vector<PointRow> pointsBefore = Points(report);
  RefusePoints();
  Across editor(nullptr);
  editor.m_bEditReport = true;
  editor.m_nReportID = report;
  bool stillOpen = false;
  Run(editor, Across::IDD, [&](HWND hwnd) {
    ::SetDlgItemText(hwnd, Across::kDescriptionId, u"Renamed");
    Click(hwnd, IDOK);
    stillOpen = editor.ContinueModal() != FALSE;
  });
  EXPECT_TRUE(stillOpen);
  ASSERT_EQ(boxes.size(), 1u);  // the outdated-data-file message
  EXPECT_EQ(Reports(), (std::vector<std::pair<std::u16string, int>>{{u"Skin over sessions", 1}}));
  const std::vector<TrendRow> after = Trends(report);
  ASSERT_EQ(after.size(), before.size());
  for (size_t each = 0; each < after.size(); ++each) EXPECT_EQ(after[each].trendId, before[each].trendId);
  EXPECT_EQ(Points(report), pointsBefore);

  // A new definition whose writing fails leaves no report row behind.
  Across added(nullptr);
  Run(added, Across::IDD, [&](HWND hwnd) {
    ::SetDlgItemText(hwnd, Across::kDescriptionId, u"New");
    Pick(hwnd, 0, 0, 0);
    Click(hwnd, Across::kAddId);
    Click(hwnd, IDOK);
  });
  EXPECT_EQ(added.m_nReportID, 0);
  EXPECT_EQ(Reports().size(), 1u);
}

TEST_F(TrendDefinitionEditor, AcrossSessionsEditOfWhatIsGone) {
  const int32_t report = MakeAcrossDefinition();
  struct Case {
    const TCHAR* damage;
    INT_PTR result;
    int text;
  };
  const Case cases[] = {{_T("DELETE FROM TrendReports"), IDCANCEL, 399}, {_T("DELETE FROM TrendPoints"), IDCANCEL, 403}};
  for (const Case& c : cases) {
    Execute(c.damage);
    Across editor(nullptr);
    editor.m_bEditReport = true;
    editor.m_nReportID = report;
    const INT_PTR result = Run(editor, Across::IDD, [&](HWND hwnd) {
      if (!editor.ContinueModal()) return;
      // Without the report row the editor opens empty; OK then finds nothing.
      ::SetDlgItemText(hwnd, Across::kDescriptionId, u"Again");
      Pick(hwnd, 0, 0, 0);
      Click(hwnd, Across::kAddId);
      Click(hwnd, IDOK);
    });
    EXPECT_EQ(result, c.result) << c.text;
    EXPECT_EQ(boxes, (std::vector<std::u16string>{Text(c.text)})) << c.text;
  }
  EXPECT_TRUE(Reports().empty());
}

TEST_F(TrendDefinitionEditor, InsideSessionListsDistinctStatisticsAndTheStepsAllChosenOnesHave) {
  Inside editor(nullptr);
  std::vector<std::u16string> labels;
  std::vector<std::vector<std::u16string>> steps;
  Run(editor, Inside::IDD, [&](HWND hwnd) {
    labels = Column(hwnd, Inside::kStatisticListId);
    // ListOf hands out one list object: each use names its list again.
    SelectOnlyRow(hwnd, Inside::kStatisticListId, 0);  // V 1
    steps.push_back(Column(hwnd, Inside::kStepListId, 1));
    ListOf(hwnd, Inside::kStatisticListId).SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);  // and S 7
    steps.push_back(Column(hwnd, Inside::kStepListId, 1));
    ListOf(hwnd, Inside::kStatisticListId).SetItemState(3, 0, LVIS_SELECTED);  // deselecting one empties the list
    steps.push_back(Column(hwnd, Inside::kStepListId, 1));
    ListOf(hwnd, Inside::kStatisticListId).SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
    Render(hwnd, "TrendInsideSession.png");
    SelectOnlyRow(hwnd, Inside::kStatisticListId, 2);  // V 10: only at activity 0
    steps.push_back(Column(hwnd, Inside::kStepListId, 1));
  });
  EXPECT_EQ(labels, (std::vector<std::u16string>{u"V 1", u"V 5", u"V 10", u"S 7"}));
  EXPECT_EQ(steps, (std::vector<std::vector<std::u16string>>{
                       {u"Rest", Numbered(2031, 2), u"Go"}, {u"Rest", u"Go"}, {}, {}}));
}

TEST_F(TrendDefinitionEditor, InsideSessionRefusalsThenRowsWrittenAndLoadedBack) {
  Inside editor(nullptr);
  const INT_PTR result = Run(editor, Inside::IDD, [&](HWND hwnd) {
    Click(hwnd, IDOK);  // no statistic
    CListCtrl& statistics = ListOf(hwnd, Inside::kStatisticListId);
    for (int row : {0, 3}) statistics.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    Click(hwnd, IDOK);  // no description
    ::SetDlgItemText(hwnd, Inside::kDescriptionId, u" Inside ");
    SelectOnlyRow(hwnd, Inside::kStepListId, 0);
    Click(hwnd, IDOK);  // one step
    ListOf(hwnd, Inside::kStepListId).SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    Click(hwnd, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(boxes, (std::vector<std::u16string>{Text(402), Text(397), Text(398)}));
  const int32_t report = editor.m_nReportID;
  EXPECT_EQ(Reports(), (std::vector<std::pair<std::u16string, int>>{{u"Inside", 2}}));
  const std::vector<TrendRow> trends = Trends(report);
  ASSERT_EQ(trends.size(), 2u);
  EXPECT_EQ((std::vector<int>{trends[0].number, trends[0].interStep}), (std::vector<int>{101, 0}));
  EXPECT_EQ((std::vector<int>{trends[1].number, trends[1].interStep, trends[1].algorithm}),
            (std::vector<int>{101, 1, 0}));
  EXPECT_EQ(trends[1].caption, u"Rise");
  EXPECT_EQ(Points(report), (std::vector<PointRow>{{report, 0, 1, 1}, {report, 0, 2, 1}}));

  Inside edit(nullptr);
  edit.m_bEditReport = true;
  edit.m_nReportID = report;
  std::vector<int> statistics, points;
  Run(edit, Inside::IDD, [&](HWND hwnd) {
    for (int id : {Inside::kStatisticListId, Inside::kStepListId}) {
      std::vector<int>& rows = id == Inside::kStatisticListId ? statistics : points;
      CListCtrl& list = ListOf(hwnd, id);
      for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list.GetNextItem(row, LVNI_SELECTED))
        rows.push_back(row);
    }
  });
  EXPECT_EQ(statistics, (std::vector<int>{0, 3}));
  EXPECT_EQ(points, (std::vector<int>{0, 1}));
}

TEST_F(TrendDefinitionEditor, InsideSessionEditWithoutTrendsAndAFailedRewrite) {
  Execute(_T("INSERT INTO TrendReports (ReportID, ReportDescription, ReportType) VALUES (9, 'Empty', 2), (10, 'Kept', 2)"));
  Execute(_T("INSERT INTO Trends (ReportID, VChannelNumber, VChannelDescription, InterStepStatistic) VALUES (10, 105, 'Band', 0)"));
  Execute(_T("UPDATE Trends SET AlgorithmID = 3, ItemIndex = 2"));
  Execute(_T("INSERT INTO TrendPoints (ReportID, TrendID, ActivityNumber, StepNumber) VALUES (10, 0, 1, 1), (10, 0, 2, 1)"));
  Inside empty(nullptr);
  empty.m_bEditReport = true;
  empty.m_nReportID = 9;
  EXPECT_EQ(Run(empty, Inside::IDD, [&](HWND) { EXPECT_FALSE(empty.ContinueModal()); }), IDCANCEL);
  EXPECT_EQ(boxes, (std::vector<std::u16string>{Text(399)}));

  RefusePoints();
  Inside kept(nullptr);
  kept.m_bEditReport = true;
  kept.m_nReportID = 10;
  std::vector<std::u16string> chosen;
  Run(kept, Inside::IDD, [&](HWND hwnd) {
    CListCtrl& statistics = ListOf(hwnd, Inside::kStatisticListId);
    chosen.emplace_back(statistics.GetItemText(statistics.GetNextItem(-1, LVNI_SELECTED), 0).GetString());
    ::SetDlgItemText(hwnd, Inside::kDescriptionId, u"Changed");
    Click(hwnd, IDOK);
  });
  EXPECT_EQ(chosen, (std::vector<std::u16string>{u"V 5"}));
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(Trends(10).size(), 1u);
  EXPECT_EQ(Points(10).size(), 2u);
  EXPECT_EQ(Reports()[1], (std::pair<std::u16string, int>{u"Kept", 2}));
}

// Scrolling a list of either editor draws that list anew at once; the
// dialog around it is left as it is.
TEST_F(TrendDefinitionEditor, ScrollingRepaintsTheScrolledListAtOnce) {
  auto check = [](HWND hwnd, int listId) {
    SCOPED_TRACE(listId);
    const HWND list = ::GetDlgItem(hwnd, listId);
    const reviewtest::PaintCount paints({hwnd, list});
    ::SendMessage(list, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(paints.Of(hwnd), 0);
    EXPECT_GE(paints.Of(list), 1);
  };
  Across across(nullptr);
  Run(across, Across::IDD, [&](HWND hwnd) {
    for (int id : {Across::kActivityListId, Across::kStepListId, Across::kStatisticListId, Across::kTrendListId})
      check(hwnd, id);
  });
  Inside inside(nullptr);
  Run(inside, Inside::IDD, [&](HWND hwnd) {
    for (int id : {Inside::kStepListId, Inside::kStatisticListId}) check(hwnd, id);
  });
}

TEST_F(TrendDefinitionEditor, TheListRunsTheEditorOfItsKindThenTheColours) {
  std::vector<int32_t> colours;
  CSelectTrendReport::SetColourRunner([&](int32_t report) { colours.push_back(report); });
  moreRules = [](win32::ScriptedResponder& responder) {
    responder.OnDialog(Across::IDD, [](HWND hwnd) -> win32::ModalAnswer {
      ::SetDlgItemText(hwnd, Across::kDescriptionId, u"Listed");
      SelectOnlyRow(hwnd, Across::kActivityListId, 0);
      SelectOnlyRow(hwnd, Across::kStepListId, 0);
      SelectOnlyRow(hwnd, Across::kStatisticListId, 0);
      Click(hwnd, Across::kAddId);
      Click(hwnd, IDOK);
      return std::nullopt;
    });
  };
  CSelectTrendReport list(nullptr);
  std::vector<std::u16string> rows;
  Run(list, CSelectTrendReport::IDD, [&](HWND hwnd) {
    Click(hwnd, CSelectTrendReport::kAddId);
    rows = Column(hwnd, CSelectTrendReport::kListId);
  });
  CSelectTrendReport::SetColourRunner(nullptr);
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(rows, (std::vector<std::u16string>{u"Listed"}));
  ASSERT_EQ(colours.size(), 1u);
  EXPECT_EQ(Trends(colours[0]).size(), 1u);
}

}  // namespace
