// The trend colours: the statistics of the trend across open-display
// sessions take the channel set's colours when they open, and a chosen
// colour is stored at once in every place that keeps it; the trends of a
// trend report are listed in channel order; the custom colours are kept.
#include <filesystem>

#include "ReviewDialogTest.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/Formatting.h"
#include "db/ScriptRecords.h"
#include "db/SettingsRecords.h"
#include "review/CTrendGraphColor.h"

namespace {

namespace fs = std::filesystem;
using reviewtest::AddRow;
using reviewtest::ListOf;
using reviewtest::Text;
using ColourDlg = CTrendGraphColor;

// A COLORREF keeps red in its lowest byte, so this is pure red, the same value as the 255 that
// SetUp writes for channel 105.
constexpr COLORREF kSetColour = 0x0000FF;
constexpr COLORREF kChosen = 0x00AA00;

class TrendGraphColor : public reviewtest::ReviewDialogTest {
 protected:
  void SetUp() override {
    ReviewDialogTest::SetUp();
    set = reviewtest::MakeChannelSet();
    reviewtest::AddVirtualChannel(set, 105, 0, 0, _T("Mean"));
    reviewtest::AddVirtualChannel(set, 120, 5, 0, _T("Bands"));
    Execute(set, _T("UPDATE VirtualChannels SET TrendColor = 255 WHERE VChannelNumber = 105"));
    settings = reviewtest::CopyTemplate("Settings.emp", sessiontest::DataRoot() / "SettingsTemp.dat");
    // Channel 130 is not in the channel set; the row marked for the
    // recording is not listed.
    for (const TCHAR* row : {
             // The colours are the greys 0x111111, 0x222222 and 0x333333, so a swatch shows which
             // row it came from. The fourth column decides the listing: 'Live only' has FALSE
             // there and must not appear.
             _T("(105, 'Mean', 1118481, TRUE, 0, 0)"), _T("(120, 'Bands 3', 2236962, TRUE, 2, 3)"),
             _T("(130, 'Gone', 3355443, TRUE, 0, 0)"), _T("(106, 'Live only', 0, FALSE, 0, 0)")})
      Execute(settings, CString(_T("INSERT INTO ODStatistics (VirtualChannelNumber, ChannelDescription, TrendColor, ")
                                _T("Review, AlgorithmID, ItemIndex) VALUES ")) + row);
    // Removing a leftover file makes the later size check prove that this run wrote it. A file
    // that isn't there is no error.
    fs::remove(sessiontest::DataRoot() / "colors.ini");
  }

  // ASSERT_TRUE needs a function returning void. It leaves only this helper, so the calling test
  // goes on after a failed open.
  static void Execute(const CString& path, const CString& statement) {
    CADODatabase database;
    ASSERT_TRUE(database.Open(path));
    EXPECT_TRUE(database.Execute(statement)) << statement;
  }

  // Returns the TrendColor of the first row found, or -1 if there is none. No COLORREF compared
  // here is negative, so a missing row can't pass for a colour.
  static int Colour(const CString& path, const CString& query) {
    CADODatabase database;
    EXPECT_TRUE(database.Open(path));
    CADORecordset rows(&database);
    EXPECT_TRUE(rows.Open(CADORecordset::openQuery, query, true));
    if (rows.IsEOF()) return -1;
    long value = 0;
    rows.GetFieldLong(_T("TrendColor"), value);
    return static_cast<int>(value);
  }

  CString set;
  CString settings;
};

TEST_F(TrendGraphColor, StatisticsTakeTheSetsColoursAndStoreChosenOnesEverywhere) {
  // The rule must be in place before Run, since the colour dialog opens from a click inside it.
  moreRules = [](win32::ScriptedResponder& responder) { responder.OnColorDialog(kChosen); };
  ColourDlg dialog(nullptr, true);
  std::vector<std::u16string> rows;
  std::vector<COLORREF> swatches;
  // Starts as true so that the later check fails if the lambda never gets to read the button.
  bool buttonAtStart = true;
  Run(dialog, ColourDlg::IDD, [&](HWND hwnd) {
    CListCtrl& list = ListOf(hwnd, ColourDlg::kListId);
    for (int row = 0; row < list.GetItemCount(); ++row)
      rows.push_back(std::u16string(list.GetItemText(row, 0).GetString()) + u"|" +
                     list.GetItemText(row, 1).GetString() + u"|" + list.GetItemText(row, 2).GetString());
    // Read before the loop selects a row, while nothing is selected yet.
    buttonAtStart = ::IsWindowEnabled(::GetDlgItem(hwnd, ColourDlg::kColourId));
    for (int row : {0, 1, 2}) {
      reviewtest::SelectOnlyRow(hwnd, ColourDlg::kListId, row);
      // The colour is taken before the click, so the list holds the colours found at opening. Row
      // 0 is never clicked, which leaves its stored value to show what opening alone did.
      swatches.push_back(dialog.CurrentColour());
      if (row > 0) reviewtest::Click(hwnd, ColourDlg::kColourId);
    }
    // Index -1 addresses all items, so this clears the whole selection, and the swatch must fall
    // back to the button face colour.
    list.SetItemState(-1, 0, LVIS_SELECTED);
    swatches.push_back(dialog.CurrentColour());
    reviewtest::Click(hwnd, ColourDlg::kCloseId);
  });
  // The labels show the channel number less 100, so 105 becomes V 5. Only the row with item index
  // 3 fills the third column; the others end in a bare separator.
  EXPECT_EQ(rows, (std::vector<std::u16string>{u"V 5|Mean|", u"V 20|Bands 3|3", u"V 30|Gone|"}));
  EXPECT_FALSE(buttonAtStart);
  // Channel 105 shows the set's red instead of its stored 0x111111. Channel 130 has no entry in
  // the set and keeps 0x333333, and 120 keeps 0x222222 because its item has no colour row in the
  // set yet.
  EXPECT_EQ(swatches, (std::vector<COLORREF>{kSetColour, 0x222222, 0x333333, GetSysColor(COLOR_BTNFACE)}));
  const auto statistic = [&](int channel) {
    CString query;
    query.Format(_T("SELECT * FROM ODStatistics WHERE VirtualChannelNumber = %d"), channel);
    return Colour(settings, query);
  };
  EXPECT_EQ(statistic(105), int(kSetColour)) << "the channel set's colour wins at opening";
  EXPECT_EQ(statistic(120), int(kChosen));
  EXPECT_EQ(statistic(130), int(kChosen));
  EXPECT_EQ(Colour(set, _T("SELECT * FROM ArrayItemColors WHERE VChannelNumber = 120 AND ItemIndex = 3")), int(kChosen))
      << "the item's row is added";
  // A colour chosen for one item of channel 120 goes to that item's row and must leave the
  // channel's own colour alone.
  EXPECT_EQ(Colour(set, _T("SELECT * FROM VirtualChannels WHERE VChannelNumber = 120")), 0);
  // The Windows colour dialog works with 16 custom colours of four bytes each, which gives 64
  // bytes.
  EXPECT_EQ(fs::file_size(sessiontest::DataRoot() / "colors.ini"), 64u);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(TrendGraphColor, TrendsOfAReportAreListedByChannelAndAReportWithoutThemSaysSo) {
  const CString script = reviewtest::CopyTemplate("Protocols.emp", sessiontest::DataRoot() / "Scripts" / "s.prt");
  Program().m_strCurrentScriptFile = _T("s.prt");
  // Channel 110 is inserted before 102, so insertion order would fail the test. The row of report
  // 8 must stay out of the list for report 7.
  for (const TCHAR* row : {_T("(7, 110, 'Second', 5, 0)"), _T("(7, 102, 'First', 6, 1)"), _T("(8, 101, 'Other', 7, 0)")})
    Execute(script, CString(_T("INSERT INTO Trends (ReportID, VChannelNumber, VChannelDescription, TrendColor, ")
                            _T("ItemIndex) VALUES ")) + row);
  TScriptFileInfo info;
  info.Description = _T("Script");
  info.ChannelSet = _T("set.chs");
  info.NumberOfActivities = 1;
  ASSERT_TRUE(WriteScriptTrailer(info, script, true));
  moreRules = [](win32::ScriptedResponder& responder) { responder.OnColorDialog(kChosen); };
  struct Case {
    int report;
    std::vector<std::u16string> descriptions;
    std::vector<std::u16string> messages;
  };
  // Report 7 has two trends and needs no message; report 9 has none, so its list is empty and one
  // message appears.
  const Case cases[] = {{7, {u"First", u"Second"}, {}}, {9, {}, {Text(399)}}};
  for (const Case& c : cases) {
    ColourDlg dialog(nullptr, false);
    dialog.m_nReportID = c.report;
    std::vector<std::u16string> descriptions;
    Run(dialog, ColourDlg::IDD, [&](HWND hwnd) {
      CListCtrl& list = ListOf(hwnd, ColourDlg::kListId);
      for (int row = 0; row < list.GetItemCount(); ++row) descriptions.emplace_back(list.GetItemText(row, 1).GetString());
      // Report 9 has no row to select. For report 7, row 1 is 'Second', since channel 102 is
      // listed ahead of 110.
      if (list.GetItemCount() > 0) {
        reviewtest::SelectOnlyRow(hwnd, ColourDlg::kListId, 1);
        reviewtest::Click(hwnd, ColourDlg::kColourId);
      }
      reviewtest::Click(hwnd, ColourDlg::kCloseId);
    });
    EXPECT_EQ(descriptions, c.descriptions) << c.report;
    EXPECT_EQ(boxes, c.messages) << c.report;
  }
  EXPECT_EQ(Colour(script, _T("SELECT * FROM Trends WHERE VChannelDescription = 'Second'")), int(kChosen));
  // The row that wasn't selected keeps its inserted 6, so the update must pick out a single trend
  // and not the whole report.
  EXPECT_EQ(Colour(script, _T("SELECT * FROM Trends WHERE VChannelDescription = 'First'")), 6);
}

// Scrolling draws the list of trends anew at once; the dialog around it is
// left as it is.
TEST_F(TrendGraphColor, ScrollingRepaintsTheListAtOnce) {
  const CString script = reviewtest::CopyTemplate("Protocols.emp", sessiontest::DataRoot() / "Scripts" / "s.prt");
  Program().m_strCurrentScriptFile = _T("s.prt");
  Execute(script, _T("INSERT INTO Trends (ReportID, VChannelNumber, VChannelDescription) VALUES (7, 101, 'T')"));
  TScriptFileInfo info;
  info.Description = _T("Script");
  info.ChannelSet = _T("set.chs");
  info.NumberOfActivities = 1;
  ASSERT_TRUE(WriteScriptTrailer(info, script, true));
  ColourDlg dialog(nullptr, false);
  dialog.m_nReportID = 7;
  Run(dialog, ColourDlg::IDD, [&](HWND hwnd) {
    const HWND list = ::GetDlgItem(hwnd, ColourDlg::kListId);
    ASSERT_EQ(ListOf(hwnd, ColourDlg::kListId).GetItemCount(), 1);
    // Counting starts once the list is filled, so painting done while the dialog opened doesn't
    // matter.
    const reviewtest::PaintCount paints({hwnd, list});
    ::SendMessage(list, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(paints.Of(hwnd), 0);
    // SendMessage returns when the list has handled the scroll, and no messages are pumped before
    // the counts are read. A repaint merely left for a later WM_PAINT would therefore give 0 here.
    EXPECT_GE(paints.Of(list), 1);
  });
}

}  // namespace
