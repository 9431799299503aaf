// The step and activity statistics: rows by activity and step, the
// rejection time per activity and channel, how each ending answers, the
// current statistics report's document and a picture of a marked range.
#include <array>
#include <fstream>
#include <memory>

#include "DocxChecks.h"
#include "RecordingOpener.h"
#include "ReviewDialogTest.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "com/Activation.h"
#include "docx/DocxModel.h"
#include "win32/Module.h"
#include "win32/Path.h"
#include "datafiles/ClientSessionTexts.h"
#include "datafiles/Formatting.h"
#include "datafiles/ProgramTexts.h"
#include "db/ClientRecords.h"
#include "db/ScriptRecords.h"
#include "db/SettingsRecords.h"
#include "gdi/Gdi.h"
#include "reports/CReportFactory.h"
#include "reports/CXmlDocument.h"
#include "review/CShowStatistics.h"
#include "review/ShowStatisticsReport.h"
#include "scripts/IScriptWindow.h"
#include "datafiles/SessionEventFiles.h"
#include "datafiles/ChannelLabels.h"
#include "win32/Input.h"
#include "win32/UserCursor.h"
#include "win32/Utf.h"

namespace {

using reviewtest::AddRow;
using reviewtest::Click;
using reviewtest::CopyTemplate;
using reviewtest::ListOf;
using reviewtest::Text;
using Dlg = CShowStatistics;
namespace fs = std::filesystem;

// Each test copies template databases into the data root, fills the statistic lists slot by slot,
// and runs the real dialog modally with a callback that reads its list cells or clicks its
// buttons. The lists, the session segments and the current client and session numbers are the
// input the dialog works from, so SetUp and TearDown reset them around each test. Message boxes
// raised meanwhile are looked up in boxes. The report tests also install a recording factory, or
// read back the Word copy, to see what the report button produced.
class ShowStatistics : public reviewtest::ReviewDialogTest {
 protected:
  void SetUp() override {
    ReviewDialogTest::SetUp();
    reviewtest::MakeChannelSet();
    lists.fill(nullptr);
    ClearSessionSegmentList();
    // The session folder "Clients\0\Sess0000" (other tests leave theirs).
    g_nCurrentClientID = 0;
    g_nCurrentSessionID = 0;
  }
  void TearDown() override {
    // The lists belong to the fixture: one test hands the same array to several dialogs in turn,
    // so a dialog must leave them alone and they are freed only by the tests.
    FreeStatisticItemLists(lists);
    ClearSessionSegmentList();
    ReviewDialogTest::TearDown();
  }

  // The script "s.prt" with its activity count and statistics, and the
  // working copy with activity and step descriptions.
  void MakeScript(int activities) {
    // The file name must agree with m_strCurrentScriptFile below, because the program refers to
    // its current script by that name.
    script = CopyTemplate("Protocols.emp", sessiontest::DataRoot() / "Scripts" / "s.prt");
    Program().m_strCurrentScriptFile = _T("s.prt");
    AddRow<CRecProtocol>(script, [&](CRecProtocol& r) { r.NumberOfActivities = short(activities); }, false);
    // Items refer to a statistic by number, and this row supplies the name shown for it: an item
    // with statistic 7 appears as "Mean EMG", one with 8 as "Peak EMG".
    AddRow<CRecStatistic>(script, [&](CRecStatistic& r) { r.StatisticID = 7, r.ChannelDescription = _T("Mean EMG"); }, false);
    AddRow<CRecStatistic>(script, [&](CRecStatistic& r) { r.StatisticID = 8, r.ChannelDescription = _T("Peak EMG"); }, false);
    working = CopyTemplate("Protocol.emp", sessiontest::DataRoot() / "Protocol.dat");
    // All three descriptions are written whatever the activity count passed in, so a test that
    // wants an activity without a description needs its own rows.
    const std::pair<int, const TCHAR*> names[] = {{1, _T("Baseline")}, {2, _T("Training")}, {3, _T("Rest")}};
    for (const auto& [number, name] : names) {
      // The named captures copy the structured bindings, which older language standards do not let
      // a lambda capture by default.
      AddRow<CRecActivityCycles>(working, [&, number = number, name = name](CRecActivityCycles& r) {
        // Sixty seconds per activity is the base of the rejection figures: in review, activities
        // laid end to end cover 0-60, 60-120 and so on, and 10 rejected seconds give 16.67
        // percent.
        r.ActivityNumber = short(number), r.ActivityDescription = name, r.ActivityDuration = 60.0f;
      });
      // Only step 1 of each activity gets a row here; an item added for step 2 has no step
      // description to go with it.
      AddRow<CRecStepDurations>(working, [&, number = number](CRecStepDurations& r) {
        r.ActivityNumber = short(number), r.StepNumber = 1, r.StepDescription = _T("Relax");
      });
    }
  }

  // What a slot means depends on the dialog's mode. In a live run slot 0 is the test activity and
  // slot 2 is activity 2; in review slot 0 is already activity 1.
  void AddItem(int slot, int step, int statistic, float value) {
    // A list is made on first use, so a slot without results stays null. Tests that free the lists
    // and then add again also rely on freed slots being null here.
    if (!lists[size_t(slot)]) lists[size_t(slot)] = new CStatisticItemList;
    auto* item = new TStatisticItem;
    item->step = int16_t(step);
    item->statisticId = statistic;
    item->value = value;
    lists[size_t(slot)]->AddTail(item);
  }

  // The dialog has no Cancel button: one left open is ended as Escape does.
  INT_PTR RunDialog(Dlg& dialog, const std::function<void(HWND)>& drive) {
    // The modal loop would not return by itself once drive is done. ContinueModal tells whether
    // drive has already ended the dialog, in which case a second ending must not be sent, as it
    // could replace the result under test.
    return Run(dialog, Dlg::IDD, [&](HWND hwnd) {
      drive(hwnd);
      if (dialog.ContinueModal()) ::SendMessage(hwnd, WM_COMMAND, IDCANCEL, 0);
    });
  }

  // Gives the texts in row order exactly as displayed, padding included, so one comparison checks
  // content, row count and sorting together.
  std::vector<std::u16string> Column(HWND hwnd, int id, int column) {
    std::vector<std::u16string> texts;
    CListCtrl& list = ListOf(hwnd, id);
    for (int row = 0; row < list.GetItemCount(); ++row) texts.emplace_back(list.GetItemText(row, column).GetString());
    return texts;
  }

  CString script, working;
  // One pointer per activity slot, null where the activity has no results. The dialog takes the
  // bare array, so its length must stay kRunStatisticSlotCount.
  std::array<CStatisticItemList*, kRunStatisticSlotCount> lists{};
};

TEST_F(ShowStatistics, LiveRowsShowTheActivitiesUpToTheFinishedOneMostRecentFirst) {
  MakeScript(3);
  AddItem(0, 1, 7, 99.0f);  // the test activity: not shown
  AddItem(1, 1, 7, 12.5f);
  AddItem(1, 1, 8, 2e38f);  // no data: shown as zero
  AddItem(2, 1, 7, 3.25f);
  // The flags read: a script session, not in review, with activity 2 the last one finished. Review
  // passes -1 as the activity, and an open-display session passes its single list as the second
  // argument in place of the array.
  Dlg dialog(nullptr, nullptr, lists.data(), true, false, 2, nullptr);
  RunDialog(dialog, [&](HWND hwnd) {
    Render(hwnd, "ShowStatisticsLive.png");
    EXPECT_EQ(Column(hwnd, Dlg::kListId, 0), (std::vector<std::u16string>{u"2", u"1", u"1"}));
    EXPECT_EQ(Column(hwnd, Dlg::kListId, 1), (std::vector<std::u16string>{u"Training", u"Baseline", u"Baseline"}));
    EXPECT_EQ(Column(hwnd, Dlg::kListId, 3), (std::vector<std::u16string>{u"Relax", u"Relax", u"Relax"}));
    EXPECT_EQ(Column(hwnd, Dlg::kListId, 4), (std::vector<std::u16string>{u"Mean EMG", u"Mean EMG", u"Peak EMG"}));
    // Values have two decimals and are padded on the left to a common width, so 3.25 carries one
    // blank more than 12.50.
    EXPECT_EQ(Column(hwnd, Dlg::kListId, 5),
              (std::vector<std::u16string>{u"            3.25", u"           12.50", u"            0.00"}));
    // Close and the rejection list belong to review; a live run ends through Repeat or Continue
    // instead.
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(hwnd, Dlg::kCloseId)));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(hwnd, Dlg::kRejectionListId)));
    // Sorting by value orders by the raw value: the no-data row last.
    NMLISTVIEW click{};
    // The notification is built by hand as the list's header click would send it: the list's
    // window, its control id and the code, with the clicked column in iSubItem.
    click.hdr = NMHDR{::GetDlgItem(hwnd, Dlg::kListId), UINT_PTR(Dlg::kListId), UINT(LVN_COLUMNCLICK)};
    click.iSubItem = 5;
    ::SendMessage(hwnd, WM_NOTIFY, Dlg::kListId, reinterpret_cast<LPARAM>(&click));
    // The raw values 12.5, 2e38 and 3.25 sort to 3.25, 12.5, 2e38. Sorting the displayed text
    // would put the 0.00 row first, which is what these two checks rule out.
    EXPECT_EQ(Column(hwnd, Dlg::kListId, 5).back(), u"            0.00");
    EXPECT_EQ(Column(hwnd, Dlg::kListId, 5).front(), u"            3.25");
  });
}

// The engine repeats the activity on IDOK and goes on otherwise: Repeat
// and the close box repeat, Continue and Escape go on.
TEST_F(ShowStatistics, RepeatAndTheCloseBoxRepeatALiveActivity) {
  MakeScript(3);
  struct Ending {
    const char* name;
    std::function<void(HWND)> end;
    INT_PTR result;
  };
  const Ending endings[] = {
      {"Repeat", [](HWND hwnd) { Click(hwnd, Dlg::kRepeatId); }, IDOK},
      {"Continue", [](HWND hwnd) { Click(hwnd, Dlg::kContinueId); }, IDCANCEL},
      {"close box", [](HWND hwnd) { ::SendMessage(hwnd, WM_CLOSE, 0, 0); }, IDOK},
      {"Escape", [](HWND hwnd) { ::SendMessage(hwnd, WM_COMMAND, IDCANCEL, 0); }, IDCANCEL},
  };
  AddItem(1, 1, 7, 1.0f);
  for (const Ending& ending : endings) {
    SCOPED_TRACE(ending.name);
    Dlg dialog(nullptr, nullptr, lists.data(), true, false, 1, nullptr);
    EXPECT_EQ(RunDialog(dialog, ending.end), ending.result);
  }
  // Nothing to show: the message, and the script goes on.
  FreeStatisticItemLists(lists);
  // With all slots null the dialog must answer IDCANCEL without ever being shown; the callback
  // fails the test if it runs.
  Dlg empty(nullptr, nullptr, lists.data(), true, false, 1, nullptr);
  EXPECT_EQ(RunDialog(empty, [](HWND) { FAIL() << "shown without statistics"; }), IDCANCEL);
  // Compares the whole list of messages, so it also proves that none of the four endings above
  // raised one.
  EXPECT_EQ(boxes, (std::vector<std::u16string>{Text(2598)}));
  // Only the test activity has results: nothing is shown either.
  AddItem(0, 1, 7, 1.0f);
  Dlg testOnly(nullptr, nullptr, lists.data(), true, false, 1, nullptr);
  EXPECT_EQ(RunDialog(testOnly, [](HWND) {}), IDCANCEL);
  // In review Close answers IDOK, which no caller reads.
  AddItem(1, 1, 7, 1.0f);
  Dlg review(nullptr, nullptr, lists.data(), true, true, -1, nullptr);
  EXPECT_EQ(RunDialog(review, [](HWND hwnd) { Click(hwnd, Dlg::kCloseId); }), IDOK);
}

// A session window the dialog can be shown over.
class SessionParent : public CWnd, public reviewtest::FakeSessionWindow {};

// Live, the settings editor is offered when, and only when, the session
// window would offer its own command for it.
TEST_F(ShowStatistics, TheSettingsEditorIsOfferedAsTheSessionWindowOffersIt) {
  MakeScript(3);
  AddItem(1, 1, 7, 1.0f);
  // One object is both a window and the fake session, so the CWnd pointer given to the dialog
  // leads to the same object whose editable flag is set and whose edited list is read below.
  SessionParent session;
  ASSERT_TRUE(session.CreateEx(0, nullptr, u"Session", WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0));
  struct Case {
    const char* name;
    CWnd* parent;
    bool offered;
    bool expected;
  };
  const Case cases[] = {
      {"no session window", nullptr, true, false},
      {"editor not offered", &session, false, false},
      {"editor offered", &session, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    session.editable = c.offered;
    // The session window is shared by all cases, so requests recorded in the previous round have
    // to be dropped first.
    session.edited.clear();
    Dlg dialog(c.parent, nullptr, lists.data(), true, false, 1, nullptr);
    RunDialog(dialog, [&](HWND hwnd) {
      EXPECT_EQ(::IsWindowEnabled(::GetDlgItem(hwnd, Dlg::kEditSettingsId)) != FALSE, c.expected);
      if (c.expected) Click(hwnd, Dlg::kEditSettingsId);
    });
    // Exactly one request, carrying -1, is expected when the editor is offered; in the other cases
    // the list must stay empty.
    EXPECT_EQ(session.edited, c.expected ? std::vector<int>{-1} : std::vector<int>{});
  }
}

// A live script whose working copy cannot give the activity and step
// descriptions: the copy is named and the script goes on.
TEST_F(ShowStatistics, AnUnreadableWorkingCopyIsNamedAndNothingIsShown) {
  struct Case {
    const char* name;
    std::function<void()> spoil;
  };
  const Case cases[] = {
      {"no working copy", [] { std::filesystem::remove(sessiontest::DataRoot() / "Protocol.dat"); }},
      {"working copy without step durations", [&] {
         CADODatabase database;
         // A failed ASSERT_TRUE returns from this lambda only, not from the test; the lambda has
         // to return void for that to compile.
         ASSERT_TRUE(database.Open(working));
         database.Execute(_T("DROP TABLE StepDurations"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The script is made anew in each round because the previous case removed or damaged the
    // working copy.
    MakeScript(3);
    AddItem(1, 1, 7, 1.0f);
    c.spoil();
    Dlg dialog(nullptr, nullptr, lists.data(), true, false, 1, nullptr);
    EXPECT_EQ(RunDialog(dialog, [](HWND) { FAIL() << "shown without its descriptions"; }), IDCANCEL);
    // Messages gather over both cases, so only the newest is compared. The empty check is needed
    // because back() on an empty vector is undefined.
    EXPECT_EQ(boxes.empty() ? std::u16string() : boxes.back(), Text(189) + u"Protocol.dat");
    // Without this the second round would add its item to the list left over from the first.
    FreeStatisticItemLists(lists);
  }
}

// The wheel scrolls the statistics only after the user pressed in them: a
// press beside the lists leaves the rejection list the one in use.
TEST_F(ShowStatistics, TheWheelScrollsTheStatisticsOnlyAfterAPressInThem) {
  MakeScript(3);
  // Forty rows are meant to exceed one page, since a list that fits its window has nothing to
  // scroll. In review slot 0 is activity 1, so these rows are shown.
  for (int i = 0; i < 40; ++i) AddItem(0, 1, 7, float(i));
  AddSessionSegment(10.0, 20.0, 1);
  Dlg dialog(nullptr, nullptr, lists.data(), true, true, -1, nullptr);
  RunDialog(dialog, [&](HWND hwnd) {
    const HWND statistics = ::GetDlgItem(hwnd, Dlg::kListId);
    const HWND rejection = ::GetDlgItem(hwnd, Dlg::kRejectionListId);
    const auto press = [](HWND window) {
      ::SendMessage(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
      ::SendMessage(window, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    };
    // The wheel message goes to the statistics list every time, so a different outcome can only
    // come from where the last press was. The high word holds the signed distance: -120 is stored
    // as 65416 and read back as a short.
    const auto wheelDown = [&] {
      ::SendMessage(statistics, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA)), 0);
      return ListOf(hwnd, Dlg::kListId).GetTopIndex();
    };
    // Guards the checks below: if all rows fitted, a top index of 0 would say nothing about the
    // press.
    ASSERT_GT(ListOf(hwnd, Dlg::kListId).GetItemCount(), ListOf(hwnd, Dlg::kListId).GetCountPerPage());
    press(rejection);
    press(hwnd);
    EXPECT_EQ(wheelDown(), 0) << "a press beside the lists";
    press(statistics);
    EXPECT_GT(wheelDown(), 0) << "a press in the statistics";
  });
}

// A scroll of the rejection list draws it anew at once; the statistics
// are scrolled without it, and neither draws the dialog around them.
TEST_F(ShowStatistics, ScrollingRepaintsOnlyTheRejectionListAtOnce) {
  MakeScript(3);
  for (int i = 0; i < 40; ++i) AddItem(0, 1, 7, float(i));
  AddSessionSegment(10.0, 20.0, 1);
  Dlg dialog(nullptr, nullptr, lists.data(), true, true, -1, nullptr);
  RunDialog(dialog, [&](HWND hwnd) {
    const HWND statistics = ::GetDlgItem(hwnd, Dlg::kListId);
    const HWND rejection = ::GetDlgItem(hwnd, Dlg::kRejectionListId);
    ::UpdateWindow(hwnd);
    ::UpdateWindow(statistics);
    ::UpdateWindow(rejection);
    // Counting begins after the pending paints have been flushed above, so whatever is counted
    // comes from the two scrolls that follow.
    const reviewtest::PaintCount paints({hwnd, statistics, rejection});
    ::SendMessage(statistics, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_GT(ListOf(hwnd, Dlg::kListId).GetTopIndex(), 0);
    // The list has moved but its paint is still waiting: sent messages do not run the message
    // loop, so only a forced update could have been counted here.
    EXPECT_EQ(paints.Of(statistics), 0);
    ::SendMessage(rejection, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_GE(paints.Of(rejection), 1);
    EXPECT_EQ(paints.Of(hwnd), 0);
  });
}

TEST_F(ShowStatistics, ReviewShowsRejectionTimePerActivityLeavingJumpedOverActivitiesOut) {
  MakeScript(3);
  // Activity 2 was jumped over to 3: it does not count and takes no time.
  const CString sessionScript = CopyTemplate(
      "Protocol.emp", sessiontest::DataRoot() / "Clients" / "0" / "Sess0000" / "Protocol.dat");
  // The jump is stored in the session's own script copy, in the folder for client 0 and session 0
  // that SetUp selects, not in the working copy MakeScript fills.
  AddRow<CRecTransition>(sessionScript, [](CRecTransition& r) { r.Activity = 2, r.JumpedTo = 3; });
  AddItem(0, 1, 7, 1.0f);  // review: slot 0 is activity 1
  // Channel 1 from 50 to 70 s: 10 s in activity 1 (0-60), 10 s in activity 3
  // (60-120, activity 2 being left out); all channels 100-130 s.
  AddSessionSegment(50.0, 70.0, 1);
  // Channel -1 stands for all channels. The segment runs 10 s past the end of activity 3 at 120 s,
  // yet adds just one row, for activity 3.
  AddSessionSegment(100.0, 130.0, -1);
  Dlg dialog(nullptr, nullptr, lists.data(), true, true, -1, nullptr);
  RunDialog(dialog, [&](HWND hwnd) {
    EXPECT_EQ(Column(hwnd, Dlg::kRejectionListId, 0), (std::vector<std::u16string>{u"1", u"3", u"3"}));
    EXPECT_EQ(Column(hwnd, Dlg::kRejectionListId, 2), (std::vector<std::u16string>{u"60.00", u"60.00", u"60.00"}));
    const auto channels = Column(hwnd, Dlg::kRejectionListId, 3);
    EXPECT_EQ(channels[0], std::u16string(FormatChannelLabel(1).GetString()));
    // The order of the two rows of activity 3 is left open, so the all-channels label may stand in
    // either.
    EXPECT_TRUE(channels[1] == u" " + Text(1161) || channels[2] == u" " + Text(1161));
    const auto percentages = Column(hwnd, Dlg::kRejectionListId, 6);
    // The segment 50-70 s overlaps activity 1 (0-60 s) for 10 s, and 10 / 60 gives 16.67. The same
    // 10 s is checked as a time in column 5.
    EXPECT_EQ(percentages[0], u"16.67");
    EXPECT_EQ(Column(hwnd, Dlg::kRejectionListId, 5)[0], std::u16string(FormatSecondsHMS(10.0f).GetString()));
  });
}

TEST_F(ShowStatistics, OpenDisplayReviewTotalsEachChannelOverTheSession) {
  const CString settings = CopyTemplate("Settings.emp", sessiontest::DataRoot() / "SettingsTemp.dat");
  AddRow<CRecODStatistics>(settings, [](CRecODStatistics& r) {
    r.VirtualChannelNumber = 101, r.ChannelDescription = _T("Alpha"), r.Review = TRUE;
  }, true);
  CopyTemplate("Main.emp", sessiontest::DataRoot() / "csdb.qzr");
  // The length the rejection share is taken from, as there are no activities: channel 2 loses 20 s
  // twice, and 40 of 200 s is 20.00 percent in a single row.
  SessionLength = 200.0;
  AddItem(0, 0, 0, 4.0f);
  // AddItem knows no channels, so the number is set on the item afterwards. The first item is the
  // head; the second, added behind it, is the tail.
  lists[0]->GetHead()->channel = 101;
  AddItem(0, 0, 0, 5.0f);
  lists[0]->GetTail()->channel = 102;  // no row of the review set: left out
  AddSessionSegment(10.0, 30.0, 2);
  AddSessionSegment(40.0, 60.0, 2);
  Dlg dialog(nullptr, lists[0], nullptr, false, true, 0, nullptr);
  RunDialog(dialog, [&](HWND hwnd) {
    EXPECT_EQ(Column(hwnd, Dlg::kListId, 4), (std::vector<std::u16string>{u"Alpha"}));
    EXPECT_EQ(Column(hwnd, Dlg::kRejectionListId, 6), (std::vector<std::u16string>{u"20.00"}));
    EXPECT_EQ(Column(hwnd, Dlg::kRejectionListId, 0), (std::vector<std::u16string>{u""}));
  });
  // Other messages are allowed; only one naming the script copy would be wrong.
  for (const std::u16string& box : boxes)
    EXPECT_EQ(box.find(u"Protocol.dat"), std::u16string::npos) << "an open-display session has no script copy to look for";
}

// A drag over the grid marks its cells: drawn on the highlight, the others
// plain.
TEST_F(ShowStatistics, AMarkedRangeIsDrawnOnTheHighlight) {
  MakeScript(3);
  for (int i = 0; i < 4; ++i) AddItem(1, 1, 7, 10.0f + float(i));
  Dlg dialog(nullptr, nullptr, lists.data(), true, false, 1, nullptr);
  RunDialog(dialog, [&](HWND hwnd) {
    CListCtrl& list = ListOf(hwnd, Dlg::kListId);
    // The extent is measured with two blanks before the text, the measure by which the grid
    // decides whether a drag meets a cell.
    auto cellText = [&](int row, int column) {
      return dialog.m_grid.CellTextRect(row, column, u"  " + list.GetItemText(row, column));
    };
    // From row 0, column 4 to row 1, column 5 marks a block of four cells. Below, (0, 4) and (1,
    // 4) are probed inside it, (2, 4) under it and (0, 3) left of it.
    const CRect from = cellText(0, 4);
    const CRect to = cellText(1, 5);
    win32::test::Drag(list.m_hWnd, from.CenterPoint(), to.CenterPoint());
    list.Invalidate();
    Render(hwnd, "ShowStatisticsMarked.png");
    const HBITMAP shot = RenderWindowToBitmap(list.m_hWnd);
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, shot);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    // The left edge of a marked text extent, which no glyph covers.
    EXPECT_EQ(GetPixel(dc, from.left + 1, from.top + 2), highlight);
    EXPECT_EQ(GetPixel(dc, cellText(1, 4).left + 1, cellText(1, 4).top + 2), highlight);
    EXPECT_NE(GetPixel(dc, cellText(2, 4).left + 1, cellText(2, 4).top + 2), highlight);
    EXPECT_NE(GetPixel(dc, cellText(0, 3).left + 1, cellText(0, 3).top + 2), highlight);
    // The bitmap has to leave the device context before it is deleted, as a selected bitmap cannot
    // be.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(shot);
  });
}

// What the factory was asked to build, and the cursor shown meanwhile.
class RecordingFactory : public QZRReports::CReportFactory {
 public:
  explicit RecordingFactory(std::vector<std::string>& built, std::vector<UINT_PTR>* cursors = nullptr)
      : built_(built), cursors_(cursors) {}
  void BuildReport(int type, CXmlDocument* document, int, int kind, int, int, std::u16string path) override {
    // Each report adds two entries: first type, kind and path in one string, then the document. A
    // test expecting one report therefore finds two strings.
    built_.push_back(std::to_string(type) + " " + std::to_string(kind) + " " + win32::ToUtf8(path));
    // Kept as text because the document is the caller's and need not outlive this call.
    built_.push_back(document->Tree().ToText());
    // The shape has to be read during the call; once the dialog has control again the cursor may
    // already be restored.
    if (cursors_) cursors_->push_back(win32::ShownCursorShape());
  }
  void OpenReport() override {}

 private:
  // These refer to local vectors of the test while the factory is installed program-wide, so
  // ReleaseReportFactory must run before the vectors go out of scope.
  std::vector<std::string>& built_;
  std::vector<UINT_PTR>* cursors_;
};

TEST_F(ShowStatistics, TheCurrentStatisticsReportNestsActivitiesAndSteps) {
  MakeScript(3);
  AddItem(1, 1, 7, 12.5f);
  AddItem(1, 1, 8, 2.0f);
  AddItem(2, 1, 7, 3.25f);
  std::vector<std::string> built;
  InstallReportFactory(std::make_unique<RecordingFactory>(built));
  g_AcquisitionConfig.ReportFormat = 0;
  Dlg dialog(nullptr, nullptr, lists.data(), true, false, 2, nullptr);
  RunDialog(dialog, [&](HWND hwnd) { Click(hwnd, Dlg::kReportId); });
  ASSERT_EQ(built.size(), 2u);
  EXPECT_EQ(built[0].substr(0, 5), "12 1 ");
  EXPECT_NE(built[0].find("QZR_CURRENT_STATISTICS_HTML"), std::string::npos);
  EXPECT_EQ(built[0].substr(built[0].size() - 11), "REPORT.HTML");
  xml::XmlDocument document;
  ASSERT_TRUE(document.LoadXml(win32::FromUtf8(built[1])));
  const xml::XmlElement root = document.Root();
  std::vector<std::u16string> widths;
  // Collects 27 for the one COLUMN1 child, then 27, 36 and 10 for the others, which add up to 100.
  // A second COLUMN1 heading would lengthen the list and fail the comparison.
  for (const auto& heading : root.FirstDescendant(u"TABLE_HEADING").Children(u"COLUMN1"))
    widths.push_back(*heading.Attribute(u"width"));
  for (const char16_t* tag : {u"COLUMN2", u"COLUMN3", u"COLUMN4"})
    widths.push_back(*root.FirstDescendant(u"TABLE_HEADING").FirstDescendant(tag).Attribute(u"width"));
  EXPECT_EQ(widths, (std::vector<std::u16string>{u"27", u"27", u"36", u"10"}));
  // Live order, most recent first: activity 2 and then activity 1 with its
  // one step holding two statistics.
  const auto activities = root.FirstDescendant(u"STATISTICS").Children(u"DATA");
  ASSERT_EQ(activities.size(), 2u);
  EXPECT_EQ(*activities[0].FirstDescendant(u"COLUMN1").Attribute(u"VALUE"), Text(294) + u" 2: Training");
  // Steps nest as DATA elements inside the activity's COLUMN1. Two statistics of the same step
  // must share one such element, hence one step with two COLUMN4 values.
  const auto steps = activities[1].FirstDescendant(u"COLUMN1").Children(u"DATA");
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(*steps[0].FirstDescendant(u"COLUMN2").Attribute(u"VALUE"), Text(296) + u" 1: Relax");
  EXPECT_EQ(steps[0].Descendants(u"COLUMN4").size(), 2u);
  EXPECT_EQ(steps[0].FirstDescendant(u"COLUMN4").Text(), u"           12.50");
  EXPECT_EQ(root.FirstDescendant(u"SESSION_TYPE").Text(), u"PROTOCOL");
  ReleaseReportFactory();
}

// The report is made under the wait cursor, as HTML or PDF; a report kind
// the program does not know makes no report at all.
TEST_F(ShowStatistics, TheCurrentStatisticsReportIsMadeUnderTheWaitCursorInAKnownKindOnly) {
  MakeScript(3);
  AddItem(1, 1, 7, 12.5f);
  // Format 0 is HTML, 1 is PDF and 3 is no known kind. Format 2, Word, is tested separately below.
  const struct {
    int format;
    size_t reports;
  } cases[] = {{0, 1}, {1, 1}, {3, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    std::vector<std::string> built;
    std::vector<UINT_PTR> cursors;
    InstallReportFactory(std::make_unique<RecordingFactory>(built, &cursors));
    g_AcquisitionConfig.ReportFormat = c.format;
    Dlg dialog(nullptr, nullptr, lists.data(), true, false, 2, nullptr);
    RunDialog(dialog, [&](HWND hwnd) { Click(hwnd, Dlg::kReportId); });
    // The setting is global and would otherwise carry over into later tests.
    g_AcquisitionConfig.ReportFormat = 0;
    // One cursor is recorded per BuildReport call, so this counts the reports; for format 3 the
    // loop below then has nothing to check.
    EXPECT_EQ(cursors.size(), c.reports);
    for (UINT_PTR cursor : cursors) EXPECT_EQ(cursor, reinterpret_cast<UINT_PTR>(IDC_WAIT));
    ReleaseReportFactory();
  }
}

// A report that is made puts the dialog below the other windows, so the
// report comes to the front; one stopped before it is begun (a Word copy
// still held open, text 1166) leaves the dialog where it was.
TEST_F(ShowStatistics, OnlyAMadeReportSendsTheDialogBehindTheOtherWindows) {
  MakeScript(3);
  AddItem(1, 1, 7, 12.5f);
  const fs::path copy = fs::path(win32::NativePath(g_strDataRoot.GetString())) / "Temp" / "CurrentStatistics.docx";
  const struct {
    int format;
    bool held;
    bool behind;
  } cases[] = {{0, false, true}, {2, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    std::vector<std::string> built;
    InstallReportFactory(std::make_unique<RecordingFactory>(built));
    fs::create_directories(copy.parent_path());
    const fs::path lock = copy.parent_path() / ".~lock.CurrentStatistics.docx#";
    if (c.held) {
      // Both streams are temporaries, closed at the end of their statements, so the files are on
      // disk before the report is asked for.
      std::ofstream(copy) << "held";
      std::ofstream(lock) << "lock";
    }
    g_AcquisitionConfig.ReportFormat = c.format;
    // A plain visible window that serves only as a mark in the stacking order.
    HWND other = ::CreateWindowEx(0, _T("Static"), _T(""), WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, nullptr, nullptr,
                                  nullptr, nullptr);
    Dlg dialog(nullptr, nullptr, lists.data(), true, false, 2, nullptr);
    bool behind = false;
    RunDialog(dialog, [&](HWND hwnd) {
      Click(hwnd, Dlg::kReportId);
      // Top-level windows are walked from the front until the dialog is reached. Meeting the other
      // window on the way means the dialog now lies behind it.
      for (HWND top = ::GetWindow(::GetDesktopWindow(), GW_CHILD); top && top != hwnd;
           top = ::GetWindow(top, GW_HWNDNEXT))
        behind = behind || top == other;
    });
    g_AcquisitionConfig.ReportFormat = 0;
    EXPECT_EQ(behind, c.behind);
    // Messages are counted over both rounds, which works because the case without one comes first.
    ASSERT_EQ(boxes.size(), c.held ? 1u : 0u);
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the message.
    if (c.held) EXPECT_EQ(boxes[0].rfind(u"Acceso denegado al archivo ", 0), 0u) << win32::ToUtf8(boxes[0]);
    ::DestroyWindow(other);
    // A lock left here would stop the Word report of another test, which writes to the same path.
    // Removing one that was never made is harmless.
    fs::remove(lock);
    ReleaseReportFactory();
  }
}

// In Word a script session's activities and steps are cells merged down
// their groups of the one table under the heading.
TEST_F(ShowStatistics, TheWordReportMergesTheActivityAndStepCellsOfTheirGroups) {
  TempDir registry;
  ScopedEnvironment env;
  // Has to come before the server registers itself below, as registration writes registry entries.
  env.Set("AURELON_REGISTRY_DIR", registry.path().string());
  HMODULE server = LoadLibrary(win32::WindowsPath(AURELON_PROGRAM_DIR "/libAurelonWord.so").c_str());
  ASSERT_NE(server, nullptr);
  ASSERT_EQ(reinterpret_cast<LPFNREGISTERSERVER>(GetProcAddress(server, "DllRegisterServer"))(), S_OK);
  std::filesystem::create_directories(sessiontest::DataRoot() / "Temp");
  RecordingOpener opener;
  MakeScript(3);
  AddItem(1, 1, 7, 12.5f);
  AddItem(1, 1, 8, 2.0f);
  // A second step with a single statistic makes the activity's group, three rows, longer than the
  // step's group of two, so the two merges end at different rows.
  AddItem(1, 2, 7, 4.0f);
  AddItem(2, 1, 7, 3.25f);
  g_AcquisitionConfig.ReportFormat = 2;
  Dlg dialog(nullptr, nullptr, lists.data(), true, false, 2, nullptr);
  moreRules = [](win32::ScriptedResponder& responder) { responder.OnMessageBox(u"", IDOK); };
  RunDialog(dialog, [&](HWND hwnd) { Click(hwnd, Dlg::kReportId); });
  g_AcquisitionConfig.ReportFormat = 0;
  const std::filesystem::path copy = sessiontest::DataRoot() / "Temp" / "CurrentStatistics.docx";
  EXPECT_NE(opener.Arguments().find("CurrentStatistics.docx"), std::string::npos);
  const auto document = office::DocxDocument::FromFile(copy.string());
  ASSERT_EQ(document->TableCount(), 1);
  const office::Table& table = document->TableById(document->TableIdAt(0));
  ASSERT_EQ(table.rows.size(), 5u);
  using office::VMerge;
  std::vector<std::pair<VMerge, VMerge>> merges;
  for (const office::Row& row : table.rows) merges.emplace_back(row.cells[0].merge, row.cells[1].merge);
  // Row by row: the heading; activity 2, alone and unmerged; activity 1, step 1, where both merges
  // start; its second statistic, where both go on; and step 2, which continues the activity cell
  // but is a group of one, so its step cell stays unmerged.
  EXPECT_EQ(merges, (std::vector<std::pair<VMerge, VMerge>>{{VMerge::kNone, VMerge::kNone},
                                                            {VMerge::kNone, VMerge::kNone},
                                                            {VMerge::kRestart, VMerge::kRestart},
                                                            {VMerge::kContinue, VMerge::kContinue},
                                                            {VMerge::kContinue, VMerge::kNone}}));
  EXPECT_EQ(table.widths[0], 140);
  EXPECT_EQ(table.widths[1], 140);
  EXPECT_EQ(table.widths[3], 120);
  EXPECT_TRUE(Program().m_listReportCells.IsEmpty()) << "the merges are applied and freed";
  docx_checks::CheckPackage(copy);
  const std::filesystem::path pdf = docx_checks::ConvertToPdf(copy);
  ASSERT_FALSE(pdf.empty());
  EXPECT_NE(docx_checks::PdfText(pdf).find("12.50"), std::string::npos);
  std::filesystem::create_directories(AURELON_RENDER_DIR);
  std::filesystem::copy_file(docx_checks::PdfPage(pdf, 1, "statistics"),
                             std::filesystem::path(AURELON_RENDER_DIR) / "word-current-statistics.png",
                             std::filesystem::copy_options::overwrite_existing);
}

TEST_F(ShowStatistics, TheOpenDisplayReportHasTwoColumns) {
  // No client database is open here; the header's client line may say so.
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"", IDOK);
  CListCtrl list;
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, nullptr, u"", WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0));
  ASSERT_TRUE(list.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 300, 200), &host, 1));
  // Six columns as in the dialog's list, because the report reads by column position: the name
  // from column 4 and the value from column 5.
  for (int column = 0; column < 6; ++column) list.InsertColumn(column, u"", LVCFMT_LEFT, 40);
  list.InsertItem(0, u"");
  list.SetItemText(0, 4, u"Alpha");
  list.SetItemText(0, 5, u"1.5");
  CXmlDocument report;
  // The last argument says this is no script session, which drops the activity and step levels and
  // leaves two columns, 80 and 20 wide.
  BuildCurrentStatisticsDocument(report, list, false);
  const xml::XmlElement root = report.Tree().Root();
  EXPECT_EQ(*root.FirstDescendant(u"TABLE_HEADING").FirstDescendant(u"COLUMN1").Attribute(u"width"), u"80");
  EXPECT_EQ(*root.FirstDescendant(u"TABLE_HEADING").FirstDescendant(u"COLUMN2").Attribute(u"width"), u"20");
  // The cell text "1.5" comes out padded and with two decimals, so the builder formats the value
  // anew instead of copying the cell.
  EXPECT_EQ(root.FirstDescendant(u"STATISTICS").Children(u"DATA")[0].FirstDescendant(u"COLUMN2").Text(),
            u"            1.50");
  // The children of the root and of the header come in their order.
  EXPECT_NE(report.Tree().ToText().find("<QZR_REPORT><TYPE>12</TYPE><HEADER><SESSION>"), std::string::npos);
  EXPECT_EQ(root.Children(u"HEADER")[0].Children(u"TYPE")[0].Text(), u"12");
}

}  // namespace
