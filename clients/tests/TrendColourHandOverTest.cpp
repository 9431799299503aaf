// The browser hands the trend report list its colour dialog: Edit Trend
// Colors opens the trend colours of the chosen definition.
#include "BrowserTest.h"
#include "reports/CSelectTrendReport.h"
#include "review/CTrendGraphColor.h"

namespace {

using namespace browsertest;

TEST_F(BrowserTest, TheTrendListOpensTheColoursOfTheChosenDefinition) {
  const CString script = sessiontest::SuitePath(Root() / "Scripts" / "walk.prt");
  {
    // The inner block ends this connection before the dialogs read the same script.
    CADODatabase database;
    ASSERT_TRUE(database.Open(script));
    EXPECT_TRUE(database.Execute(_T("INSERT INTO TrendReports (ReportID, ReportDescription, ReportType) VALUES (7, 'Mine', 1)")));
    EXPECT_TRUE(database.Execute(
        _T("INSERT INTO Trends (ReportID, VChannelNumber, VChannelDescription) VALUES (7, 101, 'Heart')")));
  }
  Program().m_strCurrentScriptFile = _T("walk.prt");
  // The browser is only constructed, not run: its constructor has to be enough for the list to
  // find the colour dialog.
  CMainDatabaseDlg browser(nullptr);
  CSelectTrendReport list(nullptr);
  std::vector<std::u16string> trends;
  win32::ScriptedResponder responder;
  // Both answers must be in place before DoModal. The colour dialog opens inside the click on
  // kColoursId, so this one runs nested in the list's answer below, collects the descriptions and
  // cancels.
  responder.OnDialog(CTrendGraphColor::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
    CListCtrl& rows = reviewtest::ListOf(hwnd, CTrendGraphColor::kListId);
    for (int row = 0; row < rows.GetItemCount(); ++row) trends.emplace_back(rows.GetItemText(row, 1).GetString());
    ::SendMessage(hwnd, WM_COMMAND, IDCANCEL, 0);
    return std::nullopt;
  });
  responder.OnDialog(CSelectTrendReport::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
    reviewtest::SelectOnlyRow(hwnd, CSelectTrendReport::kListId, 0);
    reviewtest::Click(hwnd, CSelectTrendReport::kColoursId);
    ::SendMessage(hwnd, WM_COMMAND, IDCANCEL, 0);
    return std::nullopt;
  });
  list.DoModal();
  EXPECT_EQ(trends, (std::vector<std::u16string>{u"Heart"}));
  // Row 0 is the report inserted above, and its number stays readable although the list was ended
  // with Cancel.
  EXPECT_EQ(list.m_nReportID, 7);
}

}  // namespace
