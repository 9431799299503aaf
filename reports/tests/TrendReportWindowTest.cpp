// The trend report window over fixture "Statistics.dat" files: the values
// of the three computations, a missing value left out as a gap, the
// statistics list, the X axis's intervals and crossing, the two lists
// following each other, the scale dialog from the chart's menu, Edit
// Virtual Channel Settings handing back the notes, the curves drawn in
// their colours, and the report documents in HTML, PDF and Word.
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "DocxChecks.h"
#include "RecordingOpener.h"
#include "ReviewDialogTest.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "WordServerSupport.h"
#include "docx/DocxBlank.h"
#include "docx/DocxModel.h"
#include "reports/SessionReportGenerator.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionValues.h"
#include "datafiles/StatisticItems.h"
#include "db/ScriptRecords.h"
#include "dialogs/CScaleSettings.h"
#include "gdi/Gdi.h"
#include "reports/CReportFactory.h"
#include "reports/CTrendReport.h"
#include "reports/CXmlDocument.h"
#include "review/CSetODStatistics.h"
#include "review/CTrendGraphColor.h"
#include "reports/ReportOutput.h"
#include "win32/Path.h"
#include "win32/UserCursor.h"
#include "xml/XmlDocument.h"
#include "datafiles/Formatting.h"

namespace {

namespace fs = std::filesystem;
using reviewtest::ListOf;
using reviewtest::SelectOnlyRow;
using reviewtest::Text;

// WriteStatistics puts its files under this client's folder and SetUp makes the same client the
// current one; with two different numbers the window would look elsewhere for the values.
constexpr int kClient = 7;
// PixelsOfColours compares for exact equality, so a curve has to be drawn in precisely this value
// to be counted; a blended edge pixel does not match.
constexpr COLORREF kRed = RGB(220, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 230);

// One stored value in short form. The tests fill it by position, so the order of the fields
// matters; the last three have defaults because a plain step value needs none of them. {1, 2, 101,
// 22.5f} is activity 1, step 2, channel 101, value 22.5.
struct Item {
  int activity;
  int step;
  int channel;
  float value;
  bool interStep = false;
  int statistic = 0;
  int arrayItem = 0;
};

// Sorts the items into one list per activity, saves the lists as the session's "Statistics.dat"
// under the client's folder and frees them again. Items of one activity keep the order in which
// they were given.
void WriteStatistics(int session, const std::vector<Item>& items) {
  TStatisticItemLists lists{};
  for (const Item& source : items) {
    // Activities count from 1 and the lists from 0, so activity 2 goes to lists[1]. An activity of
    // 0 would index before the array. The reference to the pointer makes the list created below
    // land in the array itself.
    CStatisticItemList*& list = lists[source.activity - 1];
    // A list is created at an activity's first item, so an activity without items stays a null
    // pointer when the lists are saved.
    if (list == nullptr) list = new CStatisticItemList;
    auto* item = new TStatisticItem{};
    item->step = int16_t(source.step);
    item->channel = int16_t(source.channel);
    item->interStep = source.interStep ? 1 : 0;
    item->statisticId = source.statistic;
    item->arrayItemIndex = int16_t(source.arrayItem);
    item->value = source.value;
    list->AddTail(item);
  }
  char folder[32];
  // The session number is padded to four digits: session 4 gives "Sess0004".
  std::snprintf(folder, sizeof folder, "Sess%04d", session);
  const fs::path path = sessiontest::DataRoot() / "Clients" / std::to_string(kClient) / folder / "Statistics.dat";
  // The session's folder may not exist yet, since a test can write its first statistics before
  // anything else has made the client's folders.
  fs::create_directories(path.parent_path());
  // EXPECT and not ASSERT, so that a failed save still reaches the line that frees the lists.
  EXPECT_TRUE(SaveStatisticItemsFile(sessiontest::SuitePath(path), lists));
  FreeStatisticItemLists(lists);
}

// Reads the statistics list as text, row by row. The six columns are the trend's description,
// smallest value, largest value, mean, deviation, and the deviation divided by the mean.
std::vector<std::vector<std::u16string>> Rows(HWND hwnd) {
  std::vector<std::vector<std::u16string>> rows;
  CListCtrl& list = ListOf(hwnd, CTrendReport::kStatisticsId);
  for (int row = 0; row < list.GetItemCount(); ++row) {
    rows.emplace_back();
    for (int column = 0; column < 6; ++column) rows.back().emplace_back(list.GetItemText(row, column).GetString());
  }
  return rows;
}

// The pointer is dereferenced at once, so the id has to be that of a chart control in a window
// that is still open.
charts::Chart2D& ChartOf(HWND hwnd, int id) { return *charts::Chart2DOf(::GetDlgItem(hwnd, id)); }

// How many pixels of each colour the window shows as it renders.
std::vector<int> PixelsOfColours(HWND window, const std::vector<COLORREF>& colours) {
  // The window is drawn into a bitmap of its own and the pixels are read from that, so other
  // windows on the screen have no influence on the counts.
  const HBITMAP picture = RenderWindowToBitmap(window);
  const HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ old = SelectObject(dc, picture);
  RECT area{};
  ::GetClientRect(window, &area);
  std::vector<int> counts;
  // One full pass over the picture for each colour, which keeps the counts in the order of the
  // colours asked for.
  for (COLORREF colour : colours) {
    int count = 0;
    for (int py = 0; py < area.bottom; ++py)
      for (int px = 0; px < area.right; ++px) count += (GetPixel(dc, px, py) & 0xFFFFFF) == colour;
    counts.push_back(count);
  }
  // GDI does not delete a bitmap that is still selected into a device context, so the old object
  // goes back first, then the context is deleted and the picture last.
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(picture);
  return counts;
}

// Gives each test a script file "s.prt" that is both a database, into which Define writes a trend
// definition, and a program file with a trailer. Open then runs the window over that definition
// and keeps what it hands back.
class TrendReportWindow : public reviewtest::ReviewDialogTest {
 protected:
  void SetUp() override {
    // The base fixture goes first, and its TearDown last, so that the settings made here lie
    // within its own.
    ReviewDialogTest::SetUp();
    g_nCurrentClientID = kClient;
    g_bHasEditableSettings = true;
    script = reviewtest::CopyTemplate("Protocols.emp", sessiontest::DataRoot() / "Scripts" / "s.prt");
    Program().m_strCurrentScriptFile = _T("s.prt");
    Execute(_T("INSERT INTO Protocol (Description, NumberOfActivities) VALUES ('Breathing script', 2)"));
    TScriptFileInfo info;
    info.Description = _T("Breathing script");
    // The trailer names the channel set "set.chs"; a later test checks that this name does not
    // turn up in a message about the script.
    info.ChannelSet = _T("set.chs");
    info.NumberOfActivities = 2;
    // A fatal failure in SetUp makes the test framework skip the test's body, so no test runs over
    // a script without its trailer.
    ASSERT_TRUE(WriteScriptTrailer(info, script, true));
  }

  void TearDown() override {
    // These are globals of the program and outlive the fixture object, so they are put back for
    // the tests that follow in the same process.
    g_bHasEditableSettings = false;
    Program().m_strCurrentChannelSetFile.Empty();
    ReviewDialogTest::TearDown();
  }

  // Runs one statement over a connection of its own that ends with the call, so tests can change
  // the script between runs and even while a window is open. The ASSERT leaves this helper only,
  // not the test that called it.
  void Execute(const CString& statement) {
    CADODatabase database;
    ASSERT_TRUE(database.Open(script));
    EXPECT_TRUE(database.Execute(statement)) << statement;
  }

  // A definition: its trends (channel, description, colour, inter-step) in
  // TrendID order 1, 2, ...; its points (trend, activity, step).
  void Define(int type, const std::vector<std::tuple<int, const char16_t*, COLORREF, bool>>& trends,
              const std::vector<std::tuple<int, int, int>>& points) {
    // Report number 5 is fixed here and in Open, which asks the window for that same number. The
    // texts go into the SQL as they are, so a description must not contain an apostrophe.
    CString row;
    row.Format(_T("INSERT INTO TrendReports (ReportID, ReportDescription, ReportType) VALUES (5, 'Progress', %d)"), type);
    Execute(row);
    // Raised before it is used, so the first trend gets TrendID 1. The points of a definition of
    // type 1 refer to trends by that number.
    int id = 0;
    for (const auto& [channel, description, colour, interStep] : trends) {
      row.Format(_T("INSERT INTO Trends (TrendID, ReportID, VChannelNumber, VChannelDescription, TrendColor, ")
                 _T("InterStepStatistic) VALUES (%d, 5, %d, '%s', %d, %d)"),
                 ++id, channel, description, int(colour), interStep ? -1 : 0);
      Execute(row);
    }
    // The trend number is written as given, without a check that such a trend exists. The tests
    // use this to give 0 in definitions of type 2 and to point at a trend that is not there.
    for (const auto& [trend, activity, step] : points) {
      row.Format(_T("INSERT INTO TrendPoints (ReportID, TrendID, ActivityNumber, StepNumber) VALUES (5, %d, %d, %d)"),
                 trend, activity, step);
      Execute(row);
    }
  }

  // Runs the window over report 5 and calls `drive` with its handle while it is open. Kind 0
  // computes from the script's definition, kind 1 from the open-display statistics under review.
  // The result is the code the window was closed with.
  INT_PTR Open(int kind, std::vector<int> sessions, const std::function<void(HWND)>& drive) {
    CTrendReport window(nullptr, kind, TTrendSessionChoice{std::move(sessions), 5});
    // A known starting text, so a test can tell notes handed back by the window from notes left
    // alone.
    window.m_strNotes = _T("Earlier notes");
    const INT_PTR result = Run(window, CTrendReport::IDD, drive);
    // Read after the run has ended, because the member then holds what the window left there.
    notes = window.m_strNotes.GetString();
    return result;
  }

  // Path of the script copy; Execute opens it for each statement.
  CString script;
  std::u16string notes;
};

TEST_F(TrendReportWindow, AcrossSessionsTakesEachTrendsStatisticAndLeavesAGapOut) {
  // Trend 1: channel 101 at activity 1, step 2; trend 2: inter-step 7 at activity 2, step 1.
  Define(1, {{101, u"Skin", kRed, false}, {7, u"Rise", kBlue, true}}, {{1, 1, 2}, {2, 2, 1}});
  // The sum is 40 and the mean 5. The squared distances add up to 32, and divided by 7, one less
  // than the count, they give a deviation of 2.14; dividing by 8 would give 2.00.
  const float values[] = {2, 4, 4, 4, 5, 5, 7, 9};
  std::vector<int> sessions;
  for (int session = 1; session <= 8; ++session) {
    sessions.push_back(session);
    // Three of the four items are decoys. Each differs from a wanted one in step, channel or
    // inter-step flag, so a lookup that ignores one of these picks up 100, 50 or 60 and the values
    // below no longer match.
    std::vector<Item> items = {{1, 1, 101, 100},  // another step
                               {1, 2, 101, values[session - 1]},
                               {1, 2, 107, 50},  // another channel
                               {2, 1, 107, 60}};  // not an inter-step statistic
    // Session 3 gets no value for the inter-step trend; this is the gap the test is about. In the
    // other sessions the value equals the session number. The trend's number 7 is the item's
    // statisticId, not its channel.
    if (session != 3) items.push_back({2, 1, 101, float(session), true, 7});
    WriteStatistics(session, items);
  }
  std::vector<std::vector<std::u16string>> rows;
  std::vector<double> first, second;
  std::u16string caption;
  charts::ChartAxis x, y;
  Open(0, sessions, [&](HWND hwnd) {
    // Everything is copied out while the window is open, and the checks follow after it has
    // closed.
    rows = Rows(hwnd);
    charts::Chart2D& chart = ChartOf(hwnd, CTrendReport::kChartId);
    first = chart.Data(1).Ys(1);
    second = chart.Data(1).Ys(2);
    x = chart.Axis(charts::AxisId::X);
    y = chart.Axis(charts::AxisId::Y);
    char16_t text[128] = {};
    ::GetWindowText(hwnd, text, 128);
    caption = text;
  });
  EXPECT_EQ(caption, Text(376) + u": Progress");
  // Trends go by channel number: "Rise" (7) before "Skin" (101).
  EXPECT_EQ(first, (std::vector<double>{1, 2, charts::ChartData::kDefaultHole, 4, 5, 6, 7, 8}));
  // The second curve is "Skin", the trend defined first, as the curves follow the channel numbers
  // and not the TrendIDs.
  EXPECT_EQ(second, (std::vector<double>{2, 4, 4, 4, 5, 5, 7, 9}));
  ASSERT_EQ(rows.size(), 2u);
  // Over the seven values that are there: mean 33 / 7.
  EXPECT_EQ(rows[0], (std::vector<std::u16string>{u"Rise", u"1.00", u"8.00", u"4.71", u"2.56", u"0.54"}));
  // The last column is 2.14 / 5.00 = 0.43. In the row above it is 2.56 / 4.71 = 0.54, with the
  // deviation taken over seven values and not eight.
  EXPECT_EQ(rows[1], (std::vector<std::u16string>{u"Skin", u"2.00", u"9.00", u"5.00", u"2.14", u"0.43"}));
  // With eight sessions the X axis labels every one of them; the test with twelve steps expects a
  // label at intervals of 5 instead.
  EXPECT_EQ((std::vector<double>{x.minimum, x.maximum, x.numberSpacing, x.tickSpacing}),
            (std::vector<double>{1, 8, 1, 1}));
  // The Y axis spans both trends together: 1 is the smallest value of "Rise" and 9 the largest of
  // "Skin".
  EXPECT_EQ((std::vector<double>{y.minimum, y.maximum}), (std::vector<double>{1, 9}));
  EXPECT_EQ(y.origin, charts::OriginPlacement::Minimum);
  // A missing value is not an error, so no message may have been shown.
  EXPECT_TRUE(boxes.empty());
}

TEST_F(TrendReportWindow, InsideOneSessionFollowsTheStepsAndItsAxisCountsThem) {
  std::vector<std::tuple<int, int, int>> points;
  std::vector<Item> items;
  for (int step = 1; step <= 12; ++step) {
    // Integer division puts steps 1 to 6 in activity 1 and steps 7 to 12 in activity 2, so the one
    // curve has to run on across the change of activity.
    points.emplace_back(0, 1 + step / 7, step);
    // The values rise from 1 - 20 = -19 to 12 - 20 = -8, and none of them reaches zero.
    items.push_back({1 + step / 7, step, 103, float(step - 20)});
  }
  // Type 2 follows the steps inside one session, and its points carry trend number 0 although the
  // trend itself is stored as 1.
  Define(2, {{103, u"Heart", kRed, false}}, points);
  WriteStatistics(4, items);
  charts::ChartAxis x, y;
  std::vector<double> heart;
  Open(0, {4}, [&](HWND hwnd) {
    x = ChartOf(hwnd, CTrendReport::kChartId).Axis(charts::AxisId::X);
    y = ChartOf(hwnd, CTrendReport::kChartId).Axis(charts::AxisId::Y);
    heart = ChartOf(hwnd, CTrendReport::kChartId).Data(1).Ys(1);
  });
  // Has to be fatal: front() and back() on an empty vector are undefined.
  ASSERT_EQ(heart.size(), 12u);
  EXPECT_EQ(heart.front(), -19);
  EXPECT_EQ(heart.back(), -8);
  // Twelve points are too many for a label at each, so the numbers stand 5 apart while the ticks
  // stay at every step.
  EXPECT_EQ((std::vector<double>{x.minimum, x.maximum, x.numberSpacing, x.tickSpacing}),
            (std::vector<double>{1, 12, 5, 1}));
  // All values negative: the X axis at the top.
  EXPECT_EQ(y.origin, charts::OriginPlacement::Maximum);
}

TEST_F(TrendReportWindow, DefinitionsThatCannotBeComputedAreTold) {
  struct Case {
    int type;
    std::vector<std::tuple<int, int, int>> points;
    std::vector<int> sessions;
    int text;
  };
  // An across-sessions definition without a point, an inside-session definition with a single
  // point, and a point for trend 9 where only trend 1 exists. The first two are told with the same
  // text.
  const Case cases[] = {{1, {}, {1, 2}, 407}, {2, {{0, 1, 1}}, {1}, 407}, {1, {{9, 1, 1}}, {1, 2}, 403}};
  for (const Case& c : cases) {
    // Define uses report number 5 each time, so rows left from the previous round would join the
    // new definition and hide the case under test.
    Execute(_T("DELETE FROM TrendReports"));
    Execute(_T("DELETE FROM Trends"));
    Execute(_T("DELETE FROM TrendPoints"));
    Define(c.type, {{101, u"Skin", kRed, false}}, c.points);
    std::vector<std::vector<std::u16string>> rows;
    Open(0, c.sessions, [&](HWND hwnd) { rows = Rows(hwnd); });
    // Compared with a list of exactly one message, so the case must be told once and nothing may
    // be left over from the round before.
    EXPECT_EQ(boxes, (std::vector<std::u16string>{Text(c.text)})) << c.text;
    // The trend is listed, without values.
    ASSERT_EQ(rows.size(), 1u);
    // No "Statistics.dat" was written in this test, and the figures still have to read as zero and
    // not as blanks.
    EXPECT_EQ(rows[0][1], u"0.00");
  }
}

// A trend without a point across sessions ends the computation where it
// is met: the trend names list shows the trends before it.
TEST_F(TrendReportWindow, ATrendWithoutAPointLeavesTheTrendsBeforeItNamed) {
  // The second trend has no point but the third has one. "Heart" must be missing from the names
  // all the same, which shows that the computation stops at "Pulse" and does not skip it.
  Define(1, {{101, u"Skin", kRed, false}, {102, u"Pulse", kBlue, false}, {103, u"Heart", kRed, false}},
         {{1, 1, 1}, {3, 1, 1}});
  for (int session : {1, 2}) WriteStatistics(session, {{1, 1, 101, float(session)}});
  std::vector<std::u16string> names;
  Open(0, {1, 2}, [&](HWND hwnd) {
    // The rows are counted rather than assumed, so a name too many is seen as well as one too few.
    const int count = int(::SendDlgItemMessage(hwnd, CTrendReport::kNamesId, LB_GETCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
      char16_t text[128] = {};
      ::SendDlgItemMessage(hwnd, CTrendReport::kNamesId, LB_GETTEXT, row, reinterpret_cast<LPARAM>(text));
      names.push_back(text);
    }
  });
  EXPECT_EQ(boxes, (std::vector<std::u16string>{Text(403)}));
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Skin"}));
}

TEST_F(TrendReportWindow, OpenDisplayOverOneSessionHasNoDeviation) {
  const CString settings = reviewtest::CopyTemplate("Settings.emp", sessiontest::DataRoot() / "SettingsTemp.dat");
  {
    // The connection lives in a block of its own, so it is gone before the window reads the same
    // settings file.
    CADODatabase database;
    ASSERT_TRUE(database.Open(settings));
    // The columns are channel, description, review flag, algorithm and item index. The first two
    // rows share channel 103 and differ in algorithm and item, so they have to come out as two
    // separate trends.
    for (const TCHAR* row : {_T("(103, 'Mean', TRUE, 0, 0)"), _T("(103, 'Item two', TRUE, 3, 2)"),
                             _T("(104, 'Not reviewed', FALSE, 0, 0)")})
      ASSERT_TRUE(database.Execute(
          CString(_T("INSERT INTO ODStatistics (VirtualChannelNumber, ChannelDescription, Review, AlgorithmID, ItemIndex) VALUES ")) +
          row));
  }
  // Open-display values are stored under activity 1, step 0. The second item is array element 2 of
  // channel 103, the one "Item two" asks for; the value 8 of channel 104 may not appear, as its
  // row is not under review.
  WriteStatistics(2, {{1, 0, 103, 12.5f}, {1, 0, 103, 3, false, 0, 2}, {1, 0, 104, 8}});
  std::vector<std::vector<std::u16string>> rows;
  Open(1, {2}, [&](HWND hwnd) { rows = Rows(hwnd); });
  // With a single value the smallest, the largest and the mean are the same. The deviation would
  // divide by a count less one, here zero, and has to read 0.00.
  EXPECT_EQ(rows, (std::vector<std::vector<std::u16string>>{{u"Mean", u"12.50", u"12.50", u"12.50", u"0.00", u"0.00"},
                                                           {u"Item two", u"3.00", u"3.00", u"3.00", u"0.00", u"0.00"}}));
}

TEST_F(TrendReportWindow, TheListsFollowEachOtherAndTheSampleTakesTheTrendsLook) {
  Define(1, {{101, u"Skin", kRed, false}, {102, u"Pulse", kBlue, false}}, {{1, 1, 1}, {2, 1, 1}});
  // "Pulse" gets negative values, -1 and -2, so the two trends cannot be mistaken for each other
  // in the rendered picture.
  for (int session : {1, 2}) WriteStatistics(session, {{1, 1, 101, float(session)}, {1, 1, 102, float(-session)}});
  std::vector<int> names, statistics;
  std::vector<COLORREF> sample;
  std::vector<charts::LinePattern> patterns;
  Open(0, {1, 2}, [&](HWND hwnd) {
    charts::Chart2D& chart = ChartOf(hwnd, CTrendReport::kSampleId);
    // Taken before anything is selected: the sample then shows no line at all.
    patterns.push_back(chart.Style(1, 1).pattern);
    SelectOnlyRow(hwnd, CTrendReport::kStatisticsId, 1);
    // Row 1 of the statistics was selected, so the names list has to have moved to entry 1,
    // "Pulse", by itself.
    names.push_back(int(::SendDlgItemMessage(hwnd, CTrendReport::kNamesId, LB_GETCURSEL, 0, 0)));
    sample.push_back(chart.Style(1, 1).color);
    patterns.push_back(chart.Style(1, 1).pattern);
    ::SendDlgItemMessage(hwnd, CTrendReport::kNamesId, LB_SETCURSEL, 0, 0);
    ::SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(CTrendReport::kNamesId, LBN_SELCHANGE),
                  reinterpret_cast<LPARAM>(::GetDlgItem(hwnd, CTrendReport::kNamesId)));
    // LB_SETCURSEL does not raise LBN_SELCHANGE, so the notification was sent by hand above. What
    // is read here is the way back, from the names list to the statistics list.
    statistics.push_back(ListOf(hwnd, CTrendReport::kStatisticsId).GetNextItem(-1, LVNI_SELECTED));
    // The count shows that the earlier row was released: {0, 1} below means that row 0 is selected
    // and that it is the only one.
    statistics.push_back(int(ListOf(hwnd, CTrendReport::kStatisticsId).GetSelectedCount()));
    names.push_back(int(::SendDlgItemMessage(hwnd, CTrendReport::kNamesId, LB_GETCURSEL, 0, 0)));
    sample.push_back(chart.Style(1, 1).color);
    Render(hwnd, "TrendReportWindow.png");
  });
  EXPECT_EQ(names, (std::vector<int>{1, 0}));
  EXPECT_EQ(statistics, (std::vector<int>{0, 1}));
  EXPECT_EQ(sample, (std::vector<COLORREF>{kBlue, kRed}));
  EXPECT_EQ(patterns.front(), charts::LinePattern::None);
  EXPECT_NE(patterns.back(), charts::LinePattern::None);
}

TEST_F(TrendReportWindow, TheChartsMenuRunsTheScaleDialog) {
  Define(1, {{101, u"Skin", kRed, false}}, {{1, 1, 1}});
  for (int session : {1, 2}) WriteStatistics(session, {{1, 1, 101, float(session * 10)}});
  // A right click (with the shift state given), or the keyboard's request
  // for the context menu.
  struct Case {
    int shift;
    BYTE automatic;
    std::vector<double> range;
    bool keyboard = false;
  };
  // The data run from 10 to 20. A range typed in gives -5 to 50, from the mouse as from the
  // keyboard. With Shift held no dialog runs, and with the automatic box checked the typed range
  // does not apply, so in both cases the axis keeps 10 to 20.
  const Case cases[] = {{0, 0, {-5, 50}}, {1, 0, {10, 20}}, {0, 1, {10, 20}}, {0, 0, {-5, 50}, true}};
  for (const Case& c : cases) {
    int menus = 0;
    // Set anew in each round, because the rules refer to the counter and the case of that round.
    moreRules = [&](win32::ScriptedResponder& responder) {
      responder.OnPopupMenu(CTrendReport::kScaleCommand);
      responder.OnDialog(CScaleSettings::IDD, [&](HWND scale) -> win32::ModalAnswer {
        // Counts how often the scale dialog ran, which is how the test learns whether the click
        // opened the menu.
        ++menus;
        // BM_CLICK turns the box over, whatever its state, so it is clicked only when the state
        // differs from the one wanted.
        if (::IsDlgButtonChecked(scale, CScaleSettings::kAutomaticId) != (c.automatic ? BST_CHECKED : BST_UNCHECKED))
          ::SendDlgItemMessage(scale, CScaleSettings::kAutomaticId, BM_CLICK, 0, 0);
        if (!c.automatic) {
          ::SetDlgItemText(scale, CScaleSettings::kMinimumId, u"-5");
          ::SetDlgItemText(scale, CScaleSettings::kMaximumId, u"50");
        }
        ::SendMessage(scale, WM_COMMAND, IDOK, 0);
        // The IDOK sent above has already closed the dialog through its own handler, so no other
        // answer is given here.
        return std::nullopt;
      });
    };
    charts::ChartAxis y;
    charts::OriginPlacement origin{};
    Open(0, {1, 2}, [&](HWND hwnd) {
      // A right click on the chart, released with the shift state given.
      const HWND chart = ::GetDlgItem(hwnd, CTrendReport::kChartId);
      const WPARAM keys = c.shift ? MK_SHIFT : 0;
      // Windows sends WM_CONTEXTMENU with the position -1, -1 when the menu is asked for from the
      // keyboard, so this goes to the dialog with the chart as the window concerned.
      if (c.keyboard) {
        ::SendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(chart), MAKELPARAM(-1, -1));
      } else {
        ::SendMessage(chart, WM_RBUTTONDOWN, MK_RBUTTON | keys, MAKELPARAM(50, 50));
        ::SendMessage(chart, WM_RBUTTONUP, keys, MAKELPARAM(50, 50));
      }
      y = ChartOf(hwnd, CTrendReport::kChartId).Axis(charts::AxisId::Y);
      origin = ChartOf(hwnd, CTrendReport::kChartId).Axis(charts::AxisId::Y).origin;
    });
    EXPECT_EQ(menus, c.shift ? 0 : 1) << c.shift;
    EXPECT_EQ((std::vector<double>{y.minimum, y.maximum}), c.range) << int(c.automatic);
    // With -5 to 50 zero lies inside the range and the crossing is left to the chart; with 10 to
    // 20 it is fixed at the lower end.
    const charts::OriginPlacement crossing =
        c.range[0] < 0 ? charts::OriginPlacement::Automatic : charts::OriginPlacement::Minimum;
    EXPECT_EQ(origin, crossing);
  }
}

TEST_F(TrendReportWindow, EditVirtualChannelSettingsHandsBackTheNotes) {
  Define(1, {{101, u"Skin", kRed, false}}, {{1, 1, 1}});
  // The button itself has to close the window with IDOK; the test sends no other command for it.
  const INT_PTR result = Open(0, {1, 2}, [&](HWND hwnd) {
    ::SetDlgItemText(hwnd, CTrendReport::kNotesId, u"Typed notes");
    ::SendDlgItemMessage(hwnd, CTrendReport::kEditSettingsId, BM_CLICK, 0, 0);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(notes, u"Typed notes");
  // A second window shows that the notes travel inwards as well, and that a plain close is told
  // apart from the button by its result.
  const INT_PTR closed = Open(0, {1, 2}, [&](HWND hwnd) {
    EXPECT_EQ(reviewtest::ItemText(hwnd, CTrendReport::kNotesId), u"Earlier notes");
    ::SendMessage(hwnd, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(closed, IDCANCEL);
}

TEST_F(TrendReportWindow, CurvesAreDrawnInTheirColoursAndTheLegendNamesThem) {
  Define(1, {{101, u"Skin", kRed, false}, {102, u"Pulse", kBlue, false}}, {{1, 1, 1}, {2, 1, 1}});
  // "Skin" climbs from 1 to 5 while "Pulse" falls from 5 to 1. The curves meet only at session 3,
  // where both are 3, so neither hides the other for long.
  for (int session = 1; session <= 5; ++session)
    WriteStatistics(session, {{1, 1, 101, float(session)}, {1, 1, 102, float(6 - session)}});
  std::vector<int> counts;
  std::vector<std::u16string> labels;
  Open(0, {1, 2, 3, 4, 5}, [&](HWND hwnd) {
    const HWND chart = ::GetDlgItem(hwnd, CTrendReport::kChartId);
    std::filesystem::create_directories(AURELON_RENDER_DIR);
    RenderWindowToPng(chart, std::filesystem::path(AURELON_RENDER_DIR) / "TrendReportChart.png");
    // Only the chart is measured, not the whole window, so colour in the legend or the sample
    // cannot make up for a missing curve.
    counts = PixelsOfColours(chart, {kRed, kBlue});
    // The legend is a chart control of its own, so its labels are read there and not from the
    // graph.
    labels = ChartOf(hwnd, CTrendReport::kLegendId).SeriesLabels(1);
  });
  // Each curve crosses the plot: well over a hundred pixels of its colour.
  EXPECT_GT(counts[0], 100);
  EXPECT_GT(counts[1], 100);
  EXPECT_EQ(labels, (std::vector<std::u16string>{u"Skin", u"Pulse"}));
}

}  // namespace

namespace {

// Keeps what the report factory was asked to build: the type, the builder
// kind, the path and the document's text, and the cursor shown meanwhile.
struct BuiltReport {
  int type;
  int builder;
  std::string path;
  std::string xml;
  UINT_PTR cursor;
};

// Stands in for the factory that writes report files: it records the request and produces nothing.
// The records go to the fixture's vector through a reference, so that vector has to outlive the
// factory.
class KeepingFactory : public QZRReports::CReportFactory {
 public:
  explicit KeepingFactory(std::vector<BuiltReport>& built) : built_(built) {}
  void BuildReport(int type, CXmlDocument* document, int, int builder, int, int, std::u16string path) override {
    // The document is turned to text during the call, so the tests need not rely on it once the
    // report has been made. The cursor is read here too, as this is the moment the work is going
    // on.
    built_.push_back({type, builder, win32::ToUtf8(path), document->Tree().ToText(), win32::ShownCursorShape()});
  }
  // Left empty so that no viewer is started for a report that was never written.
  void OpenReport() override {}

 private:
  std::vector<BuiltReport>& built_;
};

std::vector<std::u16string> Texts(const std::vector<xml::XmlElement>& elements) {
  std::vector<std::u16string> texts;
  for (const xml::XmlElement& element : elements) texts.push_back(element.Text());
  return texts;
}

// An empty element gives an empty string and is not skipped, so the tests see a blank column at
// its place.
std::vector<std::u16string> ChildTexts(const xml::XmlElement& element) {
  std::vector<std::u16string> texts;
  for (const xml::XmlElement& child : element.ChildElements()) texts.push_back(child.Text());
  return texts;
}

// Adds report output to the window fixture: the built documents are kept in `built`, and Generate
// parses the latest of them for the tests to look into.
class TrendReportDocuments : public TrendReportWindow {
 protected:
  void SetUp() override {
    TrendReportWindow::SetUp();
    InstallReportFactory(std::make_unique<KeepingFactory>(built));
    g_AcquisitionConfig.ReportFormat = 7;  // unknown: HTML from now on
  }
  void TearDown() override {
    // The factory holds a reference to `built`, so it is taken out before the fixture's members
    // are destroyed.
    InstallReportFactory(nullptr);
    g_AcquisitionConfig.ReportFormat = 0;
    TrendReportWindow::TearDown();
  }

  // Opens the window and presses Generate Report; the document built is
  // loaded into `document`.
  void Generate(int kind, std::vector<int> sessions, const char16_t* notesText = u"") {
    // The notes are typed before the button is pressed, so they have to be read from the control
    // and not from the member the window was opened with.
    Open(kind, std::move(sessions), [&](HWND hwnd) {
      ::SetDlgItemText(hwnd, CTrendReport::kNotesId, notesText);
      ::SendDlgItemMessage(hwnd, CTrendReport::kGenerateId, BM_CLICK, 0, 0);
    });
    // When no report was built the document stays as it was; tests of refused reports look at
    // `built` and the messages instead.
    if (!built.empty()) EXPECT_TRUE(document.LoadXml(win32::FromUtf8(built.back().xml)));
  }

  // Open-display statistics under review (channel, description, colour)
  // in the session's "SettingsTemp.dat" over the current channel set.
  void ReviewStatistics(const std::vector<std::tuple<int, const TCHAR*, COLORREF>>& statistics) {
    // The channel set is made first because the settings are read together with it. The ASSERTs
    // leave this helper only, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
    reviewtest::MakeChannelSet();
    const CString settings = reviewtest::CopyTemplate("Settings.emp", sessiontest::DataRoot() / "SettingsTemp.dat");
    CADODatabase database;
    ASSERT_TRUE(database.Open(settings));
    for (const auto& [channel, description, colour] : statistics) {
      CString row;
      row.Format(_T("INSERT INTO ODStatistics (VirtualChannelNumber, ChannelDescription, Review, TrendColor, ")
                 _T("AlgorithmID, ItemIndex) VALUES (%d, '%s', TRUE, %d, 0, 0)"),
                 channel, description, int(colour));
      ASSERT_TRUE(database.Execute(row)) << win32::ToUtf8(row.GetString());
    }
  }

  std::vector<BuiltReport> built;
  xml::XmlDocument document;
};

TEST_F(TrendReportDocuments, AcrossScriptSessionsNamesEveryPointAndGivesEachTrendItsSessions) {
  const CString set = reviewtest::MakeChannelSet();
  reviewtest::AddVirtualChannel(set, 101, 0, 0, _T("Skin conductance"));
  // The point of "Rise" lies in activity 2, for which no description is added below, and no
  // session has a value for it. The report therefore has to cope with a trend that is empty
  // throughout.
  Define(1, {{101, u"Skin", kRed, false}, {7, u"Rise", kBlue, true}}, {{1, 1, 2}, {2, 2, 1}});
  Execute(_T("INSERT INTO Activity (ActivityNumber, Description) VALUES (1, 'Rest')"));
  Execute(_T("INSERT INTO Step (ActivityNumber, StepNumber, Description) VALUES (1, 2, 'Eyes closed')"));
  WriteStatistics(1, {{1, 2, 101, 22.5f}});
  WriteStatistics(2, {{1, 2, 101, -3}});
  WriteStatistics(3, {{1, 2, 101, 1234.5678f}});
  Generate(0, {1, 2, 3}, u"Seen twice");
  // The unknown format 7 set in SetUp has been replaced by 0 in the configuration itself, not just
  // for this one report.
  EXPECT_EQ(g_AcquisitionConfig.ReportFormat, 0);
  ASSERT_EQ(built.size(), 1u);
  // 7 is the type built for a report across script sessions; the one inside a session is expected
  // as 6.
  EXPECT_EQ(built[0].type, 7);
  EXPECT_EQ(built[0].builder, QZRReports::CReportFactory::kHtml);
  // The working folder: the kind name, the seconds and a number.
  EXPECT_TRUE(std::regex_search(built[0].path, std::regex(R"(QZR_TREND_ACROSS[0-9]+_[0-9]+[\\/]REPORT\.HTML$)")))
      << built[0].path;
  EXPECT_EQ(built[0].cursor, reinterpret_cast<UINT_PTR>(IDC_WAIT)) << "the wait cursor while the report is made";
  const xml::XmlElement root = document.Root();
  const xml::XmlElement header = root.FirstDescendant(u"HEADER");
  EXPECT_EQ(header.FirstDescendant(u"DESCRIPTION").Text(),
            Text(376) + u": Progress (" + Text(167) + u": Breathing script)");
  EXPECT_EQ(header.FirstDescendant(u"REPORT_TYPE").Text(), Text(652));
  EXPECT_EQ(header.Children(u"DATE").size(), 2u);
  EXPECT_EQ(header.FirstDescendant(u"SESSION_COUNT").Text(), u"N\u00famero de sesiones comparadas: 3");
  EXPECT_EQ(root.FirstDescendant(u"SESSIONS").Children(u"DATA").size(), 3u);
  // Point rows in activity and step order; the trend point of "Rise" names
  // an activity the script does not have.
  const auto scripts = root.FirstDescendant(u"SCRIPTS").Children(u"DATA");
  // Guards the indexes below: without it a missing row would be read past the end of the vector.
  ASSERT_EQ(scripts.size(), 2u);
  EXPECT_EQ(ChildTexts(scripts[0]),
            (std::vector<std::u16string>{u"Skin", u"V 1", u"Skin conductance", u"Rest (1)", u"Eyes closed (2)"}));
  // The channel column shows the number less 100: 101 gives "V 1", and the inter-step number 7
  // gives "V -93". The names the channel set and the script do not have stay empty.
  EXPECT_EQ(ChildTexts(scripts[1]), (std::vector<std::u16string>{u"Rise", u"V -93", u"", u"", u""}));
  EXPECT_EQ(root.FirstDescendant(u"NOTES").FirstDescendant(u"VALUE").Text(), u"Seen twice");
  // Statistics in eight characters with two decimals.
  const auto statistics = root.FirstDescendant(u"STATISTICS").Children(u"DATA");
  ASSERT_EQ(statistics.size(), 2u);
  // "Skin" is second here, by channel number, but first among the script rows, which go by
  // activity. The values 22.5, -3 and 1234.5678 have the mean 1254.0678 / 3 = 418.02, and the
  // deviation 707.26 over it is 1.69.
  EXPECT_EQ(ChildTexts(statistics[1]),
            (std::vector<std::u16string>{u"Skin", u"   -3.00", u" 1234.57", u"  418.02", u"  707.26", u"    1.69"}));
  // Three columns: each trend spans one row per session; a session without
  // a value leaves its value empty.
  const auto points = root.FirstDescendant(u"POINTS").Children(u"DATA");
  ASSERT_EQ(points.size(), 2u);
  const xml::XmlElement skin = points[1].FirstDescendant(u"COLUMN1");
  EXPECT_EQ(skin.Attribute(u"VALUE"), std::u16string(u"Skin"));
  EXPECT_EQ(Texts(skin.Descendants(u"COLUMN2")), (std::vector<std::u16string>{u"    1", u"    2", u"    3"}));
  // Point values take nine characters with three decimals, unlike the statistics above: 1234.5678
  // becomes " 1234.568".
  EXPECT_EQ(Texts(skin.Descendants(u"COLUMN3")),
            (std::vector<std::u16string>{u"   22.500", u"   -3.000", u" 1234.568"}));
  EXPECT_EQ(Texts(points[0].Descendants(u"COLUMN3")), (std::vector<std::u16string>{u"", u"", u""}));
  // The two pictures are files of their own beside the page.
  const std::u16string legend = root.FirstDescendant(u"LEGEND").Text();
  const std::u16string graph = root.FirstDescendant(u"GRAPH4").Text();
  EXPECT_FALSE(legend.empty());
  // Two equal names would mean that one picture had overwritten the other.
  EXPECT_NE(legend, graph);
  EXPECT_EQ(root.FirstDescendant(u"GRAPH4").Attribute(u"WIDTH"), std::u16string(u"660"));
  for (const std::u16string& picture : {legend, graph})
    EXPECT_TRUE(fs::exists(win32::NativePath(picture))) << win32::ToUtf8(picture);
}

TEST_F(TrendReportDocuments, AcrossScriptSessionsWithoutItsChannelSetMakesNoReport) {
  Program().m_strCurrentChannelSetFile = _T("gone.chs");
  Define(1, {{101, u"Skin", kRed, false}}, {{1, 1, 1}});
  Generate(0, {1, 2});
  EXPECT_TRUE(built.empty());
  // The file check tells first that the file is missing.
  ASSERT_FALSE(boxes.empty());
  // The report's own message comes last and names the channel set, so back() is compared and not
  // the first one.
  EXPECT_EQ(boxes.back(), Text(189) + u"gone.chs");
}

TEST_F(TrendReportDocuments, InsideOneSessionWritesAnEmptyLineForEachOneTheSessionLacks) {
  std::vector<std::tuple<int, int, int>> steps;
  for (int step = 1; step <= 3; ++step) steps.emplace_back(0, 1, step);
  Define(2, {{105, u"Band", kRed, false}}, steps);
  // Only step 2 gets a description, and no activity does, so the rows have both filled and empty
  // names to show.
  Execute(_T("INSERT INTO Step (ActivityNumber, StepNumber, Description) VALUES (1, 2, 'Middle')"));
  // Step 2 has no value, which has to give an empty line between the two others and not a shorter
  // list.
  WriteStatistics(4, {{1, 1, 105, 3.14159f}, {1, 3, 105, 1}});
  Generate(0, {4});
  ASSERT_EQ(built.size(), 1u);
  EXPECT_EQ(built[0].type, 6);
  const xml::XmlElement root = document.Root();
  // No client or session rows: six lines, all empty, and the report made.
  const xml::XmlElement session = root.FirstDescendant(u"SESSION");
  std::vector<std::u16string> names;
  for (const xml::XmlElement& child : session.ChildElements()) names.push_back(child.Name());
  EXPECT_EQ(names, (std::vector<std::u16string>{u"CLIENT", u"DESCRIPTION", u"DATE", u"TIME", u"DURATION",
                                                u"TRAININGCODE"}));
  const auto scripts = root.FirstDescendant(u"SCRIPTS").Children(u"DATA");
  ASSERT_EQ(scripts.size(), 3u);
  // The running number, the activity's description, which is missing, and the step's description
  // with its number.
  EXPECT_EQ(ChildTexts(scripts[1]), (std::vector<std::u16string>{u"2", u"", u"Middle (2)"}));
  const auto points = root.FirstDescendant(u"POINTS").Children(u"DATA");
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points[0].FirstDescendant(u"COLUMN1").Text(), u"V 5");
  // 3.14159 is rounded to three decimals, and the step without a value keeps its place as an empty
  // text.
  EXPECT_EQ(Texts(points[0].Descendants(u"COLUMN4")), (std::vector<std::u16string>{u"    3.142", u"", u"    1.000"}));
  EXPECT_EQ(root.FirstDescendant(u"HEADER").FirstDescendant(u"REPORT_TYPE").Text(), Text(653));
}

// A script whose step table cannot be opened is told as outdated and gives
// no report.
TEST_F(TrendReportDocuments, AScriptWithoutItsStepTableIsToldAndGivesNoReport) {
  // Two points, because an inside-session definition with only one is refused before any report
  // can be asked for; the dropped table has to be the only thing wrong.
  Define(2, {{105, u"Band", kRed, false}}, {{0, 1, 1}, {0, 1, 2}});
  Execute(_T("DROP TABLE Step"));
  WriteStatistics(4, {{1, 1, 105, 1}, {1, 2, 105, 2}});
  Generate(0, {4});
  EXPECT_TRUE(built.empty());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].starts_with(Text(1052))) << win32::ToUtf8(boxes[0]);
}

// A step table lost after the command's check, when the report across
// script sessions opens it again, is told under the script's name, not the
// channel set's, and gives no report.
TEST_F(TrendReportDocuments, AStepTableLostBeforeTheReportAcrossSessionsIsToldUnderTheScriptsName) {
  reviewtest::MakeChannelSet();
  Define(1, {{101, u"Skin", kRed, false}}, {{1, 1, 1}});
  // Built here and not through Open, since the test needs the object itself to call the report's
  // method, passing by the check made by the button's command.
  CTrendReport window(nullptr, 0, TTrendSessionChoice{{1, 2}, 5});
  // Starts as true, so the check below also fails when the callback was not run at all.
  bool made = true;
  Run(window, CTrendReport::IDD, [&](HWND) {
    // Dropped with the window already open, after it has computed its trends from the intact
    // script.
    Execute(_T("DROP TABLE Step"));
    made = window.GenerateTrendAcrossReport(CString());
  });
  EXPECT_FALSE(made);
  EXPECT_TRUE(built.empty());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].starts_with(Text(1052))) << win32::ToUtf8(boxes[0]);
  EXPECT_NE(boxes[0].find(u"s.prt"), std::u16string::npos) << win32::ToUtf8(boxes[0]);
  // The channel set exists and is in order, so its name in the message would send the user to the
  // wrong file.
  EXPECT_EQ(boxes[0].find(u"set.chs"), std::u16string::npos) << win32::ToUtf8(boxes[0]);
}

TEST_F(TrendReportDocuments, AcrossOpenDisplaySessionsRendersAsPdf) {
  // Takes the recording factory out again, so that a real file is written.
  InstallReportFactory(nullptr);
  ASSERT_NO_FATAL_FAILURE(ReviewStatistics({{103, _T("Mean"), RGB(255, 0, 0)}}));
  for (int session = 1; session <= 4; ++session) WriteStatistics(session, {{1, 0, 103, float(session * session)}});
  g_AcquisitionConfig.ReportFormat = kOutputPdf;
  Generate(1, {1, 2, 3, 4}, u"Open display");
  std::vector<fs::path> pdfs;
  // The working folder's name is made up at run time, so the PDF is searched for below the reports
  // folder.
  for (const auto& entry : fs::recursive_directory_iterator(sessiontest::DataRoot() / "temp" / "reports"))
    if (entry.path().filename() == "REPORT.PDF") pdfs.push_back(entry.path());
  ASSERT_EQ(pdfs.size(), 1u);
  EXPECT_NE(pdfs[0].parent_path().filename().string().find("QZR_ACROSS_OD"), std::string::npos);
  EXPECT_GT(fs::file_size(pdfs[0]), 1000u);
  // The pictures went into the PDF; their files are gone.
  for (const auto& entry : fs::directory_iterator(pdfs[0].parent_path())) EXPECT_NE(entry.path().extension(), ".tmp");
  fs::create_directories(AURELON_RENDER_DIR);
  fs::copy_file(pdfs[0], fs::path(AURELON_RENDER_DIR) / "TrendReportAcrossOpenDisplay.pdf",
                fs::copy_options::overwrite_existing);
}

// The statistics of an open-display trend chosen again, as the browser
// asks before the report, keep the trend colours the favourite gave them:
// the colour dialog that follows shows each statistic's in its swatch, and
// the report draws each curve in its own.
TEST_F(TrendReportDocuments, OpenDisplayTrendsKeepTheFavouritesColoursThroughTheStatisticsChoice) {
  ASSERT_NO_FATAL_FAILURE(ReviewStatistics({{103, _T("Mean"), kRed}, {105, _T("Peak"), kBlue}}));
  const CString set = sessiontest::SuitePath(sessiontest::DataRoot() / "Channels" / "set.chs");
  reviewtest::AddVirtualChannel(set, 103, 0, 0, _T("Mean"));
  reviewtest::AddVirtualChannel(set, 105, 0, 0, _T("Peak"));
  for (int session = 1; session <= 3; ++session)
    WriteStatistics(session, {{1, 0, 103, float(session * session)}, {1, 0, 105, float(10 - session)}});
  // The choice of statistics works on the settings of a current session, so session 1 is made
  // current and gets a settings file with a trailer of its own.
  g_nCurrentSessionID = 1;
  const fs::path sessionSettings = sessiontest::DataRoot() / "Clients" / std::to_string(kClient) / "Sess0001" / "Settings.dat";
  ASSERT_TRUE(WriteSessionFileTrailer(reviewtest::CopyTemplate("Settings.emp", sessionSettings), false, true));
  std::vector<COLORREF> swatches;
  moreRules = [&](win32::ScriptedResponder& responder) {
    responder.OnDialog(CTrendGraphColor::IDD, [&](HWND colours) -> win32::ModalAnswer {
      for (int row = 0; row < 2; ++row) {
        // The swatch shows the colour of the selected statistic, so each row is selected before
        // its pixel is read.
        SelectOnlyRow(colours, CTrendGraphColor::kListId, row);
        const HWND swatch = ::GetDlgItem(colours, CTrendGraphColor::kSwatchId);
        RECT area{};
        ::GetClientRect(swatch, &area);
        const HBITMAP picture = RenderWindowToBitmap(swatch);
        const HDC dc = CreateCompatibleDC(nullptr);
        const HGDIOBJ old = SelectObject(dc, picture);
        // The middle of the swatch lies clear of its border. The mask leaves the three colour
        // bytes for the comparison.
        swatches.push_back(GetPixel(dc, area.right / 2, area.bottom / 2) & 0xFFFFFF);
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(picture);
      }
      ::SendDlgItemMessage(colours, CTrendGraphColor::kCloseId, BM_CLICK, 0, 0);
      return std::nullopt;
    });
  };
  CSetODStatistics choice(nullptr, 3, TRUE);
  ASSERT_EQ(Run(choice, CSetODStatistics::IDD, [](HWND hwnd) {
              CListCtrl& list = ListOf(hwnd, CSetODStatistics::kListId);
              // Both statistics stay chosen, so what is tested is that choosing them again does
              // not reset their colours.
              for (int row = 0; row < list.GetItemCount(); ++row) list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
              ::SendMessage(hwnd, WM_COMMAND, IDOK, 0);
            }),
            IDOK);
  // The rules refer to this test's local swatches and belong to the colour dialog alone; the
  // report window that follows needs none.
  moreRules = nullptr;
  EXPECT_EQ(swatches, (std::vector<COLORREF>{kRed, kBlue}));
  std::vector<int> counts;
  Open(1, {1, 2, 3}, [&](HWND hwnd) { counts = PixelsOfColours(::GetDlgItem(hwnd, CTrendReport::kChartId), {kRed, kBlue}); });
  ASSERT_EQ(counts.size(), 2u);
  EXPECT_GT(counts[0], 100) << "the first curve in its red";
  EXPECT_GT(counts[1], 100) << "the second curve in its blue";
}

// Word output through the suite's word processor: the trend report
// template's copy in the data root's "Temp", filled at its bookmarks.
class TrendReportWord : public TrendReportDocuments {
 protected:
  void SetUp() override {
    TrendReportDocuments::SetUp();
    // Has to come before the registration below, which is meant to land in the temporary folder
    // and not in the user's own registry data.
    env.Set("AURELON_REGISTRY_DIR", registry.path().string());
    ASSERT_NO_FATAL_FAILURE(wordtest::RegisterWordServer());
    fs::create_directories(sessiontest::DataRoot() / "Temp");
    // A mixed pattern on purpose: options put back all on, all off or in the wrong order would not
    // match it.
    proofing.Set(TRUE, FALSE, TRUE);
    // Set after the base fixture, which leaves an unknown format behind for its HTML tests.
    g_AcquisitionConfig.ReportFormat = kOutputWord;
  }
  void TearDown() override {
    // The word processor's options are let go while the rest of the fixture is still in place.
    proofing.Release();
    TrendReportDocuments::TearDown();
  }

  std::vector<BOOL> OptionValues() { return proofing.Values(); }

  // Two open-display statistics under review over three sessions.
  void OpenDisplayStatistics() {
    ASSERT_NO_FATAL_FAILURE(ReviewStatistics({{103, _T("Mean"), RGB(255, 0, 0)}, {105, _T("Peak"), RGB(0, 0, 255)}}));
    // "Mean" gets 1, 4 and 9, and "Peak" gets 9, 8 and 7; the Word test looks for figures made
    // from these.
    for (int session = 1; session <= 3; ++session)
      WriteStatistics(session, {{1, 0, 103, float(session * session)}, {1, 0, 105, float(10 - session)}});
  }

  fs::path Copy() const { return sessiontest::DataRoot() / "Temp" / "TrendReport.docx"; }

  // Declared before the environment, because members are destroyed in reverse order: the variable
  // that names this folder is given up before the folder goes.
  TempDir registry;
  ScopedEnvironment env;
  wordtest::UserProofingOptions proofing;
  RecordingOpener opener;
};

// Across open-display sessions in Word: every bookmark filled, the tables
// with their widths, each trend's channel and description merged down its
// points, the graph 660 points wide (within the page's text) in its own
// proportions, the word processor shown with the user's options back, and
// no working folder left. On the printed pages the legend keeps to its
// graph's page and no heading of the statistics splits inside a word.
TEST_F(TrendReportWord, AcrossOpenDisplaySessionsFillTheTemplate) {
  ASSERT_NO_FATAL_FAILURE(OpenDisplayStatistics());
  Generate(1, {1, 2, 3}, u"Open display");
  EXPECT_NE(opener.Arguments().find("TrendReport.docx"), std::string::npos) << "the report is shown";
  EXPECT_EQ(OptionValues(), (std::vector<BOOL>{TRUE, FALSE, TRUE}));
  const auto word = office::DocxDocument::FromFile(Copy().string());
  // Sessions, statistics and points. The report across script sessions has a fourth table, that of
  // the trend points, at index 1.
  ASSERT_EQ(word->TableCount(), 3);
  const office::Table& sessions = word->TableById(word->TableIdAt(0));
  EXPECT_EQ(sessions.rows.size(), 4u) << "heading and three sessions";
  // Statistics: the description at most 250 points, the five statistics
  // sharing the rest of the text's width.
  const office::Table& statistics = word->TableById(word->TableIdAt(1));
  // A heading and the two statistics. The count is checked first because the widths and cells
  // below are read by index.
  ASSERT_EQ(statistics.rows.size(), 3u);
  ASSERT_EQ(statistics.widths.size(), 6u);
  EXPECT_LE(statistics.widths[0], 250.01);
  for (size_t c = 2; c < 6; ++c) EXPECT_NEAR(statistics.widths[c], statistics.widths[1], 0.1);
  // Points: one row per point, channel and description merged per trend,
  // widths a half, two and a half, a half and a half of the first's.
  const office::Table& points = word->TableById(word->TableIdAt(2));
  ASSERT_EQ(points.rows.size(), 7u) << "heading and three points of each trend";
  ASSERT_EQ(points.widths.size(), 4u);
  // Two and a half against a half is a factor of 5.
  EXPECT_NEAR(points.widths[1], 5 * points.widths[0], 0.1) << "widths are kept in twips";
  EXPECT_NEAR(points.widths[2], points.widths[0], 0.1);
  double statisticsWidth = 0;
  double pointsWidth = 0;
  for (double width : statistics.widths) statisticsWidth += width;
  for (double width : points.widths) pointsWidth += width;
  EXPECT_NEAR(statisticsWidth, pointsWidth, 0.3) << "both tables keep the text's width";
  using office::VMerge;
  for (int column : {0, 1}) {
    std::vector<VMerge> merges;
    for (size_t row = 1; row < points.rows.size(); ++row) merges.push_back(points.rows[row].cells[column].merge);
    // A merge starts at each trend's first point and goes on over its other two, so it restarts at
    // rows 1 and 4 and does not run from one trend into the next.
    EXPECT_EQ(merges, (std::vector<VMerge>{VMerge::kRestart, VMerge::kContinue, VMerge::kContinue, VMerge::kRestart,
                                           VMerge::kContinue, VMerge::kContinue}))
        << "column " << column + 1;
  }
  ASSERT_EQ(word->Pictures().size(), 2u) << "legend and graph";
  // As wide as asked, but within the page's text, and in its proportions.
  EXPECT_DOUBLE_EQ(word->Pictures()[1].width, std::min(660.0, word->TextWidth()));
  docx_checks::ExpectPicturesInTheirProportions(Copy());
  const std::u16string text = word->Text({0, word->Length()});
  // "4.67" is the mean of 1, 4 and 9, 14 / 3, in the statistics' format. "9.000" is a point value
  // with three decimals, and "V 5" is channel 105.
  for (const std::u16string& part : {Text(652), Text(377) + u":", std::u16string(u"Open display"),
                                     std::u16string(u"    4.67"), std::u16string(u"    9.000"), std::u16string(u"V 5")})
    EXPECT_NE(text.find(part), std::u16string::npos) << win32::ToUtf8(part);
  for (const auto& entry : fs::recursive_directory_iterator(sessiontest::DataRoot()))
    EXPECT_EQ(entry.path().filename().string().find("QZR_ACROSS_OD"), std::string::npos) << entry.path();
  docx_checks::CheckPackage(Copy());
  const fs::path pdf = docx_checks::ConvertToPdf(Copy());
  // Fatal, as the text, the page pictures and the page numbers below are all taken from this file.
  ASSERT_FALSE(pdf.empty());
  const std::string pages = docx_checks::PdfText(pdf);
  EXPECT_NE(pages.find("Open display"), std::string::npos);
  EXPECT_NE(pages.find("Peak"), std::string::npos);
  fs::create_directories(AURELON_RENDER_DIR);
  fs::copy_file(docx_checks::PdfPage(pdf, 1, "word-trend-report"),
                fs::path(AURELON_RENDER_DIR) / "word-trend-report.png", fs::copy_options::overwrite_existing);
  fs::copy_file(docx_checks::PdfPage(pdf, 2, "word-trend-report-2"),
                fs::path(AURELON_RENDER_DIR) / "word-trend-report-2.png", fs::copy_options::overwrite_existing);
  // The legend keeps to its graph's page: the two pictures share one.
  const std::vector<int> pictures = docx_checks::PdfPicturePages(pdf);
  ASSERT_EQ(pictures.size(), 2u) << "legend and graph";
  EXPECT_EQ(pictures[0], pictures[1]) << "the legend on page " << pictures[0] << ", its graph on " << pictures[1];
  // Every word of the statistics' headings stands whole on the page.
  for (int heading : {1410, 1411, 1021, 1022, 1023}) {
    // The heading is looked up word by word, because a line break between two words is allowed and
    // only one inside a word is not.
    std::istringstream words(win32::ToUtf8(Text(heading)));
    for (std::string part; words >> part;) EXPECT_NE(pages.find(part), std::string::npos) << part << " split";
  }
}

// Across script sessions in Word: the trend points' table at "Table", the
// three-column points with each description merged down its sessions.
TEST_F(TrendReportWord, AcrossScriptSessionsMergeEachDescriptionDownItsSessions) {
  const CString set = reviewtest::MakeChannelSet();
  reviewtest::AddVirtualChannel(set, 101, 0, 0, _T("Skin conductance"));
  Define(1, {{101, u"Skin", kRed, false}}, {{1, 1, 2}});
  for (int session = 1; session <= 2; ++session) WriteStatistics(session, {{1, 2, 101, float(session)}});
  Generate(0, {1, 2});
  const auto word = office::DocxDocument::FromFile(Copy().string());
  ASSERT_EQ(word->TableCount(), 4);
  const office::Table& scripts = word->TableById(word->TableIdAt(1));
  ASSERT_EQ(scripts.rows.size(), 2u);
  // 1.5 / 0.5 = 3.
  EXPECT_NEAR(scripts.widths[0], 3 * scripts.widths[1], 0.2) << "one and a half against a half";
  const office::Table& points = word->TableById(word->TableIdAt(3));
  // A heading and one row for each of the two sessions; the description is merged over the two.
  ASSERT_EQ(points.rows.size(), 3u);
  EXPECT_EQ(points.rows[1].cells[0].merge, office::VMerge::kRestart);
  EXPECT_EQ(points.rows[2].cells[0].merge, office::VMerge::kContinue);
  EXPECT_NEAR(points.widths[0], 4 * points.widths[1], 0.2);
  const std::u16string text = word->Text({0, word->Length()});
  EXPECT_NE(text.find(u"Skin conductance"), std::u16string::npos);
  EXPECT_NE(text.find(u"  " + Text(336)), std::u16string::npos);
}

// What stops a Word report: a document still open in the word processor
// (text 1166, the document untouched), a report across script sessions
// without its channel set, and an automation failure inside the legend
// step (a template without the "Legend" bookmark). The two failures leave
// the copy unsaved, nothing shown, the user's options back and the charts
// where they were.
TEST_F(TrendReportWord, AReportThatCannotBeMadeLeavesNoDocument) {
  // A short text that no report would contain, so any writing to the document shows.
  std::ofstream(Copy()) << "held";
  const fs::path lock = Copy().parent_path() / ".~lock.TrendReport.docx#";
  // A lock file of this name beside the document is how the word processor marks it as open.
  std::ofstream(lock) << "lock";
  Define(1, {{101, u"Skin", kRed, false}}, {{1, 1, 1}});
  Generate(0, {1, 2});
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].rfind(u"Acceso denegado al archivo " + std::u16string(win32::WindowsPath(Copy().string())), 0), 0u)
      << win32::ToUtf8(boxes[0]);
  EXPECT_EQ(docx_checks::ReadFile(Copy()), "held");
  // Without this the next report would stop at the lock again and not get as far as the channel
  // set.
  fs::remove(lock);

  Program().m_strCurrentChannelSetFile = _T("gone.chs");
  Generate(0, {1, 2});
  const std::string pristine = docx_checks::ReadFile(fs::path(AURELON_PROGRAM_DIR) / "PrintTemplates" /
                                                     "TrendReportTemplate.docx");
  // Equal byte for byte to the template: the copy had been made but nothing filled in was saved to
  // it.
  EXPECT_EQ(docx_checks::ReadFile(Copy()), pristine) << "closed unsaved";
  EXPECT_EQ(OptionValues(), (std::vector<BOOL>{TRUE, FALSE, TRUE}));
  EXPECT_FALSE(ReportGenerator().open);

  // The channel set is put back, so that the third report gets past that check and fails at the
  // bookmark.
  reviewtest::MakeChannelSet();
  // A program folder like the test's, but for its templates.
  TempDir program;
  const fs::path appFolder = win32::NativePath(g_strAppFolder.GetString());
  // The other entries are linked by their full paths and not copied. The templates' folder is left
  // out because a real one with the altered template takes its place.
  for (const auto& entry : fs::directory_iterator(appFolder))
    if (entry.path().filename() != "PrintTemplates")
      fs::create_symlink(fs::canonical(entry.path()), program.path() / entry.path().filename());
  office::PackageParts parts = office::UnzipPackage(pristine);
  std::string& body = parts["word/document.xml"];
  // The 8 is the length of the name with its two quotes. If the template had no such bookmark,
  // find would give npos and replace would throw, so the test cannot pass over an unaltered
  // template.
  body.replace(body.find("\"Legend\""), 8, "\"Legenda\"");
  fs::create_directories(program.path() / "PrintTemplates");
  std::ofstream(program.path() / "PrintTemplates" / "TrendReportTemplate.docx", std::ios::binary)
      << office::ZipPackage(parts);
  // The program's folder is a global, so it is kept here and put back right after the run, before
  // the checks that may end the test.
  const CString ownFolder = g_strAppFolder;
  g_strAppFolder = win32::WindowsPath(program.path().string()).c_str();
  bool chartShown = false;
  bool legendHidden = false;
  Open(0, {1, 2}, [&](HWND hwnd) {
    ::SendDlgItemMessage(hwnd, CTrendReport::kGenerateId, BM_CLICK, 0, 0);
    // Reads the control's own style bit. IsWindowVisible would also depend on the windows around
    // it.
    auto shown = [&](int id) { return (::GetWindowLong(::GetDlgItem(hwnd, id), GWL_STYLE) & WS_VISIBLE) != 0; };
    chartShown = shown(CTrendReport::kChartId);
    // The legend is hidden in normal use, so it has to be hidden again after the failure, just as
    // the graph has to be showing.
    legendHidden = !shown(CTrendReport::kLegendId);
  });
  g_strAppFolder = ownFolder;
  ASSERT_FALSE(boxes.empty());
  EXPECT_NE(boxes.back().find(u"bookmark \"Legend\""), std::u16string::npos)
      << "the automation failure is told: " << win32::ToUtf8(boxes.back());
  EXPECT_TRUE(chartShown);
  EXPECT_TRUE(legendHidden);
  EXPECT_EQ(OptionValues(), (std::vector<BOOL>{TRUE, FALSE, TRUE}));
  const auto word = office::DocxDocument::FromFile(Copy().string());
  // A filled report has four tables, the untouched template none.
  EXPECT_EQ(word->TableCount(), 0) << "closed unsaved";
  EXPECT_EQ(opener.Arguments(), "") << "nothing shown";
}

// A report across script sessions given up for want of its channel set
// leaves its working folder behind, empty, in Word as in the other outputs:
// the folder was made before the channel set was looked for.
TEST_F(TrendReportWord, AcrossScriptSessionsWithoutItsChannelSetLeavesItsFolderEmpty) {
  Program().m_strCurrentChannelSetFile = _T("gone.chs");
  Define(1, {{101, u"Skin", kRed, false}}, {{1, 1, 1}});
  Generate(0, {1, 2});
  std::vector<fs::path> folders;
  for (const auto& entry : fs::recursive_directory_iterator(sessiontest::DataRoot()))
    if (entry.path().filename().string().rfind("QZR_TREND_ACROSS", 0) == 0) folders.push_back(entry.path());
  // Exactly one folder, so the index below is valid and the report was not started twice.
  ASSERT_EQ(folders.size(), 1u);
  EXPECT_TRUE(fs::is_empty(folders[0]));
  EXPECT_EQ(opener.Arguments(), "") << "nothing shown";
}

}  // namespace

