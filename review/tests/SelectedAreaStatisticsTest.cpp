// The selected-area statistics: areas from entry and exit markers and from
// setting changes, each replayed through a channel set over a ramp
// recording (sample j is j, so the block mean a statistic shows is worked
// out here from the samples), the average, the rejection totals, and the
// report's tables of at most six areas.
#include <string>

#include "FakeRecording.h"
#include "datafiles/ChannelLabels.h"
#include "ReviewDialogTest.h"
#include "TestSet.h"
#include "instruments/ReviewState.h"
#include "reports/CXmlDocument.h"
#include "review/CSelectedAreaStatistics.h"
#include "review/SelectedAreaReport.h"
#include "datafiles/SessionEventFiles.h"
#include "datafiles/SessionEventStore.h"
#include "win32/Utf.h"

namespace {

using reviewtest::Click;
using reviewtest::ListOf;
using reviewtest::Text;
using AreaDlg = CSelectedAreaStatistics;

// The recording's length in seconds, also set as the session length. At 256 samples a second it is
// 5120 samples, and the percentages of rejected time below are shares of these 20 seconds.
constexpr int kSeconds = 20;

std::u16string Label(int channel) { return FormatChannelLabel(channel).GetString(); }
constexpr int kRate = 256;  // 16 samples a block

// The statistic at an area's end: the mean of the ramp's last block.
std::u16string BlockMeanAt(double end) {
  // An end of 2.0 gives last = 512, so samples 496 to 511 are averaged to 503.50. In general the
  // result is the end times 256, less 8.5, a shortcut that the average test uses.
  const int last = static_cast<int>(end * kRate);
  double sum = 0;
  for (int j = last - 16; j < last; ++j) sum += j;
  char text[32];
  // The cells are compared as whole strings, so the padding to nine characters matters as much as
  // the digits.
  std::snprintf(text, sizeof text, "%9.2f", sum / 16);
  return win32::FromUtf8(text);
}

// Keeps a channel set ready for replay over the ramp, together with two statistics, one that
// yields values and one that stays silent. The silent one shows whether an empty value keeps its
// place in the list, the average and the report.
class SelectedAreaStatistics : public reviewtest::ReviewDialogTest {
 protected:
  void SetUp() override {
    ReviewDialogTest::SetUp();
    reviewtest::MakeChannelSet();
    // The segment and settings lists are shared by the whole program, so they are emptied before
    // and after each test, or areas and rejections would leak from one test into the next.
    ClearSessionSegmentList();
    ClearMultiSettingsList();
    TheReviewState().sessionMode = kSessionReplay;
    recording_ = acqtest::RampRecording(kRate, kSeconds);
    acqtest::AddEncoder(set_, 1, {{1, kRate}});
    acqtest::AddVirtual(set_, {103, acqtest::FakeComputation::kBlockMean, 1});
    // The steps build on one another: the recording is handed over before its header is parsed,
    // the replay is connected after that, and the set is started last.
    set_.SetDataBuffer(recording_.data(), recording_.size());
    ASSERT_TRUE(set_.ParseRecordingHeader());
    // An ASSERT that fails inside ConnectReplay returns from that function alone. The wrapper
    // makes SetUp stop as well, so no test goes on with a half-connected set.
    ASSERT_NO_FATAL_FAILURE(acqtest::ConnectReplay(set_));
    ASSERT_TRUE(set_.Start(false));
    // The last area of a session cut by setting changes runs up to this value.
    SessionLength = kSeconds;
    // The order of the items gives the order of the value columns: after label, start and
    // duration, channel 103 fills column 3 and channel 104 column 4.
    for (int channel : {103, 104}) {  // 104 yields nothing
      // The list holds plain pointers, and the items are released by DeleteStatisticItemList in
      // TearDown.
      items_.AddTail(new TStatisticItem{});
      items_.GetTail()->channel = int16_t(channel);
    }
    const CString settings = reviewtest::CopyTemplate("Settings.emp", sessiontest::DataRoot() / "SettingsTemp.dat");
    CADODatabase database;
    ASSERT_TRUE(database.Open(settings));
    // Channel 103 is entered twice, once for the recording and once for the review, so a session
    // under review finds a statistic of its own.
    for (const TCHAR* row :
         {_T("INSERT INTO ODStatistics (VirtualChannelNumber, ChannelDescription, Review, AlgorithmID, ItemIndex) ")
          _T("VALUES (103, 'Mean', FALSE, 0, 0)"),
          _T("INSERT INTO ODStatistics (VirtualChannelNumber, ChannelDescription, Review, AlgorithmID, ItemIndex) ")
          _T("VALUES (104, 'Silent', FALSE, 0, 0)"),
          _T("INSERT INTO ODStatistics (VirtualChannelNumber, ChannelDescription, Review, AlgorithmID, ItemIndex) ")
          _T("VALUES (103, 'Reviewed mean', TRUE, 0, 0)")})
      ASSERT_TRUE(database.Execute(row));
  }
  void TearDown() override {
    DeleteStatisticItemList(&items_);
    ClearSessionSegmentList();
    ClearMultiSettingsList();
    // The review state is shared too. One test switches it to review, so it always goes back to
    // live here.
    TheReviewState().sessionMode = kSessionLive;
    ReviewDialogTest::TearDown();
  }

  static std::vector<std::u16string> Row(HWND dialog, int row, int columns = 5) {
    std::vector<std::u16string> cells;
    for (int column = 0; column < columns; ++column)
      cells.emplace_back(ListOf(dialog, AreaDlg::kAreaListId).GetItemText(row, column).GetString());
    return cells;
  }

  // Declared ahead of the channel set, so it is built before the set and destroyed after it.
  acqtest::FakeDevices fakes_;
  CDBChannelSet set_;
  std::vector<uint8_t> recording_;
  CStatisticItemList items_;
};

TEST_F(SelectedAreaStatistics, MarkedAreasShowTheirValuesAndTheirAverage) {
  // Kind 9 opens an area and kind 10 closes the one with the same label. The setting changes of
  // the later test are kind 11.
  AddSessionEvent(1.0, 9, _T("A"));
  AddSessionEvent(2.0, 10, _T("a"));  // pairs with "A": case is ignored
  AddSessionEvent(3.0, 9, _T("B"));
  AddSessionEvent(5.5, 10, _T("B"));
  AddSessionEvent(6.0, 9, _T("Open"));  // no exit marker
  AreaDlg dialog(nullptr, &items_, AreaDlg::kSelectedAreas, set_);
  // The results are copied out while the dialog runs, because its list is gone once Run returns.
  std::vector<std::vector<std::u16string>> rows;
  std::vector<std::u16string> average;
  std::vector<std::u16string> shownBoxes;
  int rowsAfterChange = 0;
  Run(dialog, AreaDlg::IDD, [&](HWND hwnd) {
    CListCtrl& list = ListOf(hwnd, AreaDlg::kAreaListId);
    for (int row = 0; row < list.GetItemCount(); ++row) rows.push_back(Row(hwnd, row));
    reviewtest::SelectOnlyRow(hwnd, AreaDlg::kAreaListId, 0);
    Click(hwnd, AreaDlg::kAverageId);  // one row: refused
    Click(hwnd, AreaDlg::kSelectAllId);
    Click(hwnd, AreaDlg::kAverageId);
    // The average is added below the three areas, hence row 3.
    average = Row(hwnd, 3);
    Render(hwnd, "selected_area_statistics.png");
    reviewtest::SelectOnlyRow(hwnd, AreaDlg::kAreaListId, 1);
    rowsAfterChange = list.GetItemCount();
  });
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], (std::vector<std::u16string>{u"A", u"00:00:01.0000", u"00:00:01.0000", BlockMeanAt(2.0), u""}));
  // From 3.0 to 5.5 is 2.5 seconds, and the value is the block ending at 5.5: 1408 less 8.5, or
  // 1399.50.
  EXPECT_EQ(rows[1], (std::vector<std::u16string>{u"B", u"00:00:03.0000", u"00:00:02.5000", BlockMeanAt(5.5), u""}));
  // Listed without duration or values, instead of measured from 0.
  EXPECT_EQ(rows[2], (std::vector<std::u16string>{u"Open", u"00:00:06.0000", u"", u"", u""}));
  // The open area has no value and stays out of the mean.
  char mean[32];
  // The two block means are 503.50 and 1399.50, which average to 951.50. Had the open area been
  // counted as zero, the result would be 634.33.
  std::snprintf(mean, sizeof mean, "%9.2f", (2.0 * kRate - 8.5 + 5.5 * kRate - 8.5) / 2);
  EXPECT_EQ(average, (std::vector<std::u16string>{Text(2386), u"", u"", win32::FromUtf8(mean), u""}));
  EXPECT_EQ(rowsAfterChange, 3) << "a new selection removes the average row";
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], Text(2385));
}

TEST_F(SelectedAreaStatistics, SettingChangesCutTheSessionIntoAreas) {
  struct Case {
    const char* name;
    std::vector<std::pair<double, const TCHAR*>> changes;
    std::vector<std::vector<std::u16string>> rows;  // label, start, duration
  };
  // A change at time 0 leaves no room for a start area, and the three changes at 4 become one area
  // with joined labels that lasts the remaining 16 seconds. A first change at 3 is preceded by a
  // start area, and the change at 20 falls on the end of the session and opens nothing.
  const Case cases[] = {
      {"none: the whole session", {}, {{u"", u"00:00:00.0000", u"00:00:20.0000"}}},
      {"at 0 and three at one instant",
       {{0, _T("X")}, {4, _T("A")}, {4, _T("B")}, {4, _T("C")}},
       {{u"X", u"00:00:00.0000", u"00:00:04.0000"}, {u"A, B, C", u"00:00:04.0000", u"00:00:16.0000"}}},
      {"later: a start area first, none after the end",
       {{3, _T("X")}, {20, _T("End")}},
       {{Text(915), u"00:00:00.0000", u"00:00:03.0000"}, {u"X", u"00:00:03.0000", u"00:00:17.0000"}}},
  };
  for (const Case& c : cases) {
    // All cases run in one test, so the changes of the case before have to go first.
    ClearSessionEventList();
    for (const auto& [time, label] : c.changes) AddSessionEvent(time, 11, label);
    AreaDlg dialog(nullptr, &items_, AreaDlg::kSettingChanges, set_);
    std::vector<std::vector<std::u16string>> rows;
    std::vector<std::u16string> values;
    // Starts as true so that a callback that never ran cannot pass for a hidden button.
    bool selectAllShown = true;
    Run(dialog, AreaDlg::IDD, [&](HWND hwnd) {
      for (int row = 0; row < ListOf(hwnd, AreaDlg::kAreaListId).GetItemCount(); ++row) {
        std::vector<std::u16string> cells = Row(hwnd, row);
        // The value is taken before the row is cut to label, start and duration, the three cells
        // that the cases list.
        values.push_back(cells[3]);
        cells.resize(3);
        rows.push_back(cells);
      }
      selectAllShown = ::IsWindowVisible(::GetDlgItem(hwnd, AreaDlg::kSelectAllId));
    });
    EXPECT_EQ(rows, c.rows) << c.name;
    // Guards the call of back() below, which is not allowed on an empty vector.
    ASSERT_FALSE(values.empty()) << c.name;
    // In each case the last area ends with the session, so the value is 5120 less 8.5, or 5111.50.
    EXPECT_EQ(values.back(), BlockMeanAt(kSeconds)) << c.name;
    EXPECT_FALSE(selectAllShown) << c.name;
  }
}

TEST_F(SelectedAreaStatistics, AReviewTotalsTheRejectedTimePerChannel) {
  TheReviewState().sessionMode = kSessionReview;
  // Start, end and channel of a rejected stretch. Channel 3 has 1 and 0.5 seconds, together 1.5 or
  // 7.50 percent of 20. Channel 5 has 0.5 seconds or 2.50 percent, and the stretch with channel -1
  // has 2 seconds or 10.00 percent and is listed under text 1161.
  AddSessionSegment(1, 2, 3);
  AddSessionSegment(2.5, 3, 5);
  AddSessionSegment(4, 4.5, 3);
  AddSessionSegment(6, 8, -1);
  AddSessionEvent(1.0, 9, _T("A"));
  AddSessionEvent(2.0, 10, _T("A"));
  AreaDlg dialog(nullptr, &items_, AreaDlg::kSelectedAreas, set_);
  std::vector<std::u16string> rejection, header;
  Run(dialog, AreaDlg::IDD, [&](HWND hwnd) {
    CListCtrl& list = ListOf(hwnd, AreaDlg::kRejectionListId);
    for (int row = 0; row < list.GetItemCount(); ++row)
      rejection.push_back(std::u16string(list.GetItemText(row, 0).GetString()) + u"|" +
                          list.GetItemText(row, 2).GetString() + u"|" + list.GetItemText(row, 3).GetString());
    header.emplace_back(ListOf(hwnd, AreaDlg::kAreaListId).GetItemText(0, 3).GetString());
  });
  // Sorting makes the comparison independent of the order in which the list shows the channels.
  std::sort(rejection.begin(), rejection.end());
  EXPECT_EQ(rejection, (std::vector<std::u16string>{Label(3) + u"|00:00:01.5000|7.50",
                                                    Label(5) + u"|00:00:00.5000|2.50",
                                                    Text(1161) + u"|00:00:02.0000|10.00"}));
  ASSERT_EQ(header.size(), 1u);
  EXPECT_FALSE(header[0].empty()) << "the reviewed session's statistic";
}

// Scrolling the areas draws their rows anew at once; the dialog around
// them is left as it is.
TEST_F(SelectedAreaStatistics, ScrollingRepaintsTheAreaListAtOnce) {
  AddSessionEvent(1.0, 9, _T("A"));
  AddSessionEvent(2.0, 10, _T("A"));
  AreaDlg dialog(nullptr, &items_, AreaDlg::kSelectedAreas, set_);
  Run(dialog, AreaDlg::IDD, [&](HWND hwnd) {
    const HWND areas = ::GetDlgItem(hwnd, AreaDlg::kAreaListId);
    ASSERT_EQ(ListOf(hwnd, AreaDlg::kAreaListId).GetItemCount(), 1);
    const PaintCount paints({hwnd, areas});
    ::SendMessage(areas, WM_VSCROLL, SB_LINEDOWN, 0);
    // No messages are pumped between the scroll and these checks, so the list must have painted
    // within the scroll message.
    EXPECT_EQ(paints.Of(hwnd), 0);
    EXPECT_GE(paints.Of(areas), 1);
  });
}

TEST_F(SelectedAreaStatistics, ThirteenAreasMakeTablesOfSixSixAndOne) {
  for (int area = 0; area < 13; ++area) {
    const CString label = CString(_T("Area ")) + CString(std::to_string(area + 1).c_str());
    // Each area lasts half a second and ends before the next begins. The last runs from 13.0 to
    // 13.5, well within the 20 seconds, so every area gets a value.
    AddSessionEvent(area + 1.0, 9, label);
    AddSessionEvent(area + 1.5, 10, label);
  }
  AreaDlg dialog(nullptr, &items_, AreaDlg::kSelectedAreas, set_);
  std::vector<std::u16string> columns, firstHeadings, counts, multisettings;
  std::u16string tableCount;
  Run(dialog, AreaDlg::IDD, [&](HWND hwnd) {
    Click(hwnd, AreaDlg::kSelectAllId);
    Click(hwnd, AreaDlg::kAverageId);  // never in the report
    CXmlDocument report;
    report.LoadXml(_T("<QZR_REPORT></QZR_REPORT>"));
    // The list has fourteen rows by now, the last being the average. Passing 13 keeps that row out
    // of the tables.
    AppendSelectedAreaTables(report, ListOf(hwnd, AreaDlg::kAreaListId), 13, 2);
    const xml::XmlElement root = report.Tree().Root();
    const xml::XmlElement areaTable = root.FirstDescendant(u"MULTISETTINGS");
    for (const xml::XmlElement& heading : areaTable.FirstDescendant(u"TABLE_HEADING").Children(u"COLUMN1"))
      multisettings.push_back(heading.Attribute(u"width").value_or(u""));
    const xml::XmlElement statistics = root.FirstDescendant(u"SELECTEDAREASTATS");
    tableCount = statistics.Attribute(u"COUNT").value_or(u"");
    for (const char16_t* name : {u"TABLE1", u"TABLE2", u"TABLE3"}) {
      const xml::XmlElement table = statistics.FirstDescendant(name);
      columns.push_back(table.FirstDescendant(u"TABLE_COLUMNS").Text());
      firstHeadings.push_back(table.FirstDescendant(u"TABLE_HEADING").FirstDescendant(u"COLUMN2").Text());
      // The silent statistic keeps its empty cells in place.
      const auto data = table.Children(u"DATA");
      // Gives the number of data rows and the number of second cells in the silent statistic's
      // row. "2/1" means that both statistics are there and that the empty cell was written too,
      // without which later columns would move left.
      counts.push_back(win32::FromUtf8(std::to_string(data.size()) + "/" +
                                       std::to_string(data[1].Children(u"COLUMN2").size())));
    }
    // One row for each area, so the average has not slipped in here either.
    EXPECT_EQ(root.FirstDescendant(u"MULTISETTINGS").Children(u"DATA").size(), 13u);
  });
  EXPECT_EQ(tableCount, u"3");
  // Each table has a leading column besides its areas, so six, six and one areas make 7, 7 and 2
  // columns.
  EXPECT_EQ(columns, (std::vector<std::u16string>{u"7", u"7", u"2"}));
  const std::u16string area = Text(1061) + u" ";
  // COLUMN2 is the first area of a table. The numbering runs on from table to table, so the tables
  // begin with areas 1, 7 and 13.
  EXPECT_EQ(firstHeadings, (std::vector<std::u16string>{area + u"1", area + u"7", area + u"13"}));
  EXPECT_EQ(counts, (std::vector<std::u16string>{u"2/1", u"2/1", u"2/1"}));
  EXPECT_EQ(multisettings, std::vector<std::u16string>{u"35"});
}

}  // namespace
