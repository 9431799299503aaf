// Jump To: the event times given back, the rows of each kind, and the
// answers when nothing can be offered or nothing is chosen.
#include "review/CReplayJumpTo.h"

#include "ReviewDialogTest.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"
#include "mfc/CListCtrl.h"

namespace {

using namespace reviewtest;

// Fills the session's event list or a fake session window, runs the jump dialog by event, by
// activity or by event type, and checks the rows, the message boxes and the choice left in the
// dialog object. The range and sampling rate are set on that object before Run, since the rows
// depend on them. Run collects the boxes after DoModal returns, so tests read them afterwards and
// not in the callback.
class ReplayJumpTo : public ReviewDialogTest {
 protected:
  void SetUp() override {
    ReviewDialogTest::SetUp();
    ClearSessionEventList();
    SessionEventsLoaded = true;  // nothing is read from a session folder
    // Set again for each test because the value is shared and one test lowers it to 40.
    acq::Acquisition().m_values.reviewDuration = 60.0f;
  }
  static CListCtrl& List(HWND dialog) { return ListOf(dialog, CReplayJumpTo::kListId); }
  static void Select(HWND dialog, int row) { SelectOnlyRow(dialog, CReplayJumpTo::kListId, row); }
  static std::vector<std::u16string> Rows(HWND dialog) {
    std::vector<std::u16string> rows;
    for (int i = 0; i < List(dialog).GetItemCount(); ++i) rows.emplace_back(List(dialog).GetItemText(i, 0).GetString());
    return rows;
  }
};

TEST_F(ReplayJumpTo, EventTimesAreCutToWholeSamplesAndTenthsOfAMillisecond) {
  // 12.34567 s at 256 Hz is sample 3160.49, cut to 3160, which lies at 12.34375 s; in units of 0.1
  // ms that is 123437.5, cut to 123437. Without the cut to samples it would be 123456.
  EXPECT_EQ(CReplayJumpTo::EventTimeUnits(12.34567, 256), 123437u);
  EXPECT_EQ(CReplayJumpTo::EventTimeUnits(1.0, 256), 10000u);
  EXPECT_EQ(CReplayJumpTo::EventTimeUnits(0.0, 2048), 0u);
}

TEST_F(ReplayJumpTo, EventsOfTheRangeIncludingItsEndsAreListedAndOneIsChosen) {
  AddSessionEvent(1.0, kEventUserMarker, u"before");
  AddSessionEvent(2.0, kEventUserMarker, u"start");
  AddSessionEvent(12.34567, kEventAreaEntry, u"zone");
  AddSessionEvent(20.0, kEventAreaExit, u"zone");
  AddSessionEvent(20.5, kEventUserMarker, u"after");
  CReplayJumpTo dialog(CReplayJumpTo::kByEvent, nullptr, nullptr);
  dialog.m_fRangeStart = 2.0f;
  dialog.m_fRangeEnd = 20.0f;
  dialog.m_nSamplingRate = 256;
  const INT_PTR result = Run(dialog, CReplayJumpTo::IDD, [&](HWND hwnd) {
    // A user marker shows its own text, while area entry and exit put a language text before the
    // zone's name.
    EXPECT_EQ(Rows(hwnd), (std::vector<std::u16string>{u"start", Text(6081) + u": zone", Text(6082) + u": zone"}));
    Select(hwnd, 1);
    Render(hwnd, "ReplayJumpTo.png");
    Click(hwnd, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  // The chosen time is the cut one, 123437 units, and not the 12.34567 stored with the event.
  EXPECT_DOUBLE_EQ(dialog.m_dChosenTime, 12.3437);
}

TEST_F(ReplayJumpTo, NoEventInTheRangeSaysSoAndCancels) {
  AddSessionEvent(50.0, kEventUserMarker, u"late");
  acq::Acquisition().m_values.reviewDuration = 40.0f;
  struct Case {
    float start, end;
    // The event at 50 s lies outside both ranges. A range that covers the whole 40 s review gets
    // text 2158, a part of it 2151.
    int text;
  } cases[] = {{0.0f, 40.0f, 2158}, {10.0f, 20.0f, 2151}};
  for (const Case& c : cases) {
    CReplayJumpTo dialog(CReplayJumpTo::kByEvent, nullptr, nullptr);
    dialog.m_fRangeStart = c.start;
    dialog.m_fRangeEnd = c.end;
    dialog.m_nSamplingRate = 256;
    // DoModal gives IDCANCEL without opening the window, so the callback fails the test if it is
    // ever called.
    EXPECT_EQ(Run(dialog, CReplayJumpTo::IDD, [](HWND) { ADD_FAILURE() << "the dialog stays closed"; }), IDCANCEL);
    EXPECT_EQ(boxes, std::vector<std::u16string>{Text(c.text)});
  }
}

TEST_F(ReplayJumpTo, ActivitiesComeFromTheSessionWindow) {
  FakeSessionWindow session;
  // The gap between 2 and 5 shows that the numbers are not row positions: row 1 must give back
  // activity 5.
  session.activities = {{2, u"Baseline"}, {5, u"Training"}};
  CReplayJumpTo dialog(CReplayJumpTo::kByActivity, nullptr, &session);
  dialog.m_fRangeEnd = 60.0f;
  const INT_PTR result = Run(dialog, CReplayJumpTo::IDD, [&](HWND hwnd) {
    EXPECT_EQ(Rows(hwnd), (std::vector<std::u16string>{u"Baseline", u"Training"}));
    Select(hwnd, 1);
    // A double click on the selected row has to end the dialog as OK does; otherwise Run would
    // cancel it.
    NMHDR notify{List(hwnd).m_hWnd, UINT_PTR(CReplayJumpTo::kListId), UINT(NM_DBLCLK)};
    ::SendMessage(hwnd, WM_NOTIFY, CReplayJumpTo::kListId, reinterpret_cast<LPARAM>(&notify));
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.m_nChosenActivity, 5);
}

TEST_F(ReplayJumpTo, EventTypesAreElevenFixedRowsAndOkWantsAChoice) {
  CReplayJumpTo dialog(CReplayJumpTo::kByEventType, nullptr, nullptr);
  const INT_PTR result = Run(dialog, CReplayJumpTo::IDD, [&](HWND hwnd) {
    const std::vector<std::u16string> rows = Rows(hwnd);
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows.front(), Text(2560));
    EXPECT_EQ(rows.back(), Text(2561));
    Click(hwnd, IDOK);
    // OK without a selection shows a box and leaves the dialog open, so a second try can follow.
    EXPECT_TRUE(dialog.ContinueModal());
    Select(hwnd, 3);
    Click(hwnd, IDOK);
  });
  // Exactly one box: the second OK, with row 3 selected, shows none.
  EXPECT_EQ(boxes, std::vector<std::u16string>{Text(2157)});
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.m_nChosenType, kEventPause);
}

}  // namespace
