// The open-display statistics choice: which files each mode rewrites, the
// mode 3 limit and the answers to OK with nothing marked.
#include "ReviewDialogTest.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionValues.h"
#include "db/ClientRecords.h"
#include "db/SettingsRecords.h"
#include "gdi/Gdi.h"
#include "gdi/WindowDc.h"
#include "review/CSetODStatistics.h"
#include "review/CTrendGraphColor.h"

namespace {

namespace fs = std::filesystem;
using reviewtest::AddRow;
using reviewtest::CopyTemplate;
using reviewtest::ListOf;
using reviewtest::Text;
using OD = CSetODStatistics;

// Provides the files that the modes may rewrite: the working settings, the favourite's working
// copy and the stored settings of sessions 5, 6 and 7 of client 2. Session 5 is the current one,
// so a change in session 7 can come only from a choice of several sessions.
class SetODStatistics : public reviewtest::ReviewDialogTest {
 protected:
  void SetUp() override {
    ReviewDialogTest::SetUp();
    AddChannels(reviewtest::MakeChannelSet(), 3);
    const CString clients = CopyTemplate("Main.emp", sessiontest::DataRoot() / "csdb.qzr");
    ASSERT_TRUE(Program().m_dbClients.Open(clients));
    // The option to list all channels starts switched on. The test of the storing order sets it to
    // 0 first so that it can watch the change.
    AddRow<CRecSettings>(clients, [](CRecSettings& row) { row.ShowAll = 1; });
    CopyTemplate("Settings.emp", Working());
    // The favourite's working copy, with the information row its check stamps.
    const CString preset = CopyTemplate("Presets.emp", sessiontest::DataRoot() / "PresetTemp.fvr");
    AddRow<CRecPresetInfo>(preset, [](CRecPresetInfo& r) { r.Description = _T("Favourite"); }, true);
    fs::create_directories(sessiontest::DataRoot() / "Presets");
    g_bSessionStartPending = false;
    g_nCurrentClientID = 2;
    g_nCurrentSessionID = 5;
    for (int session : {5, 6, 7})
      ASSERT_TRUE(WriteSessionFileTrailer(CopyTemplate("Settings.emp", SessionFile(session)), false, true));
    // Mode 3 ends with the trend colours of the statistics it wrote.
    colourRuns = 0;
    // The colour dialog opens while OK of the statistics dialog is still at work, so it has to be
    // answered from inside. The rule notes what it finds and then presses the dialog's close
    // button.
    moreRules = [this](win32::ScriptedResponder& responder) {
      responder.OnDialog(CTrendGraphColor::IDD, [this](HWND colours) -> win32::ModalAnswer {
        colourRows = ListOf(colours, CTrendGraphColor::kListId).GetItemCount();
        // Read from the database while the colour dialog is open, which is the one moment that
        // shows whether the list option was stored before or after it.
        showAllWhileColouring = StoredShowAll();
        ++colourRuns;
        ::SendDlgItemMessage(colours, CTrendGraphColor::kCloseId, BM_CLICK, 0, 0);
        return std::nullopt;
      });
    };
  }
  int colourRuns = 0;
  int colourRows = 0;
  // Neither 0 nor 1, so a colour dialog that never opened cannot be mistaken for a stored 0.
  int showAllWhileColouring = -1;
  // Opens the settings row anew at each call, so it gives what the database holds and not what a
  // dialog remembers.
  static int StoredShowAll() {
    CRecSettings row(&Program().m_dbClients);
    EXPECT_TRUE(CADORecordset::OpenTableChecked(&row, true));
    return row.ShowAll;
  }
  void TearDown() override {
    Program().m_dbClients.Close();
    ReviewDialogTest::TearDown();
  }

  // Virtual channels 101 on, one value a sample, written in one go.
  static void AddChannels(const CString& set, int count) {
    CADODatabase database;
    ASSERT_TRUE(database.Open(set));
    // Numbers run from 101 to 100 + count, so a count of 3 gives 101, 102 and 103.
    for (int number = 101; number < 101 + count; ++number) {
      CString insert;
      insert.Format(_T("INSERT INTO VirtualChannels (VChannelNumber, OutputType, Description) VALUES (%d, 0, 'V%d')"),
                    number, number);
      database.Execute(insert);
    }
  }
  static fs::path Working() { return sessiontest::DataRoot() / "SettingsTemp.dat"; }
  static fs::path SessionFile(int session) {
    // The zeros are fixed, so this suits sessions of one digit: 5 becomes Sess0005.
    return sessiontest::DataRoot() / "Clients" / "2" / ("Sess000" + std::to_string(session)) / "Settings.dat";
  }

  // The channel numbers of a file's set of the review value.
  static std::vector<int> Rows(const fs::path& file, bool review) {
    // The file is opened afresh, apart from any record the dialog used, so the rows are those
    // really written. A file without rows of the wanted kind gives an empty vector.
    CADODatabase database;
    EXPECT_TRUE(database.Open(sessiontest::SuitePath(file)));
    CRecODStatistics rows(&database, false);
    rows.Open(CADORecordset::openQuery,
              CString(_T("SELECT * FROM ODStatistics WHERE Review = ")) + (review ? _T("TRUE") : _T("FALSE")), true);
    std::vector<int> channels;
    for (; !rows.IsEOF(); rows.MoveNext()) channels.push_back(rows.VirtualChannelNumber);
    return channels;
  }

  // Marks the first `count` rows and presses OK.
  INT_PTR MarkAndOk(OD& dialog, int count, INT_PTR boxAnswer = IDOK) {
    // Gives IDOK when the dialog accepted the choice. When OK was refused the dialog stays open,
    // and the tests then see IDCANCEL. boxAnswer is the reply to the message boxes on the way.
    return Run(
        dialog, OD::IDD,
        [&](HWND hwnd) {
          CListCtrl& list = ListOf(hwnd, OD::kListId);
          // This adds marks and removes none, so with a count of 0 the dialog keeps whatever it
          // marked itself on opening.
          for (int row = 0; row < count; ++row) list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
          ::SendMessage(hwnd, WM_COMMAND, IDOK, 0);
        },
        boxAnswer);
  }
};

TEST_F(SetODStatistics, EachModeRewritesItsFiles) {
  const std::vector<int> two{101, 102};
  const std::vector<int> none;
  struct Case {
    int mode;
    BOOL review;
    std::vector<int> workingRecording, workingReview, session5Review, session7Review, presetRecording;
  };
  // Mode 0 fills the recording set of the working settings. Modes 1 and 3 fill the review set
  // there and in the current session, mode 2 does so in all the chosen sessions, and mode 4
  // touches the favourite's working copy alone. The empty columns matter as much, as they show
  // which files must be left unchanged.
  const Case cases[] = {
      // Mode 0 always writes the recording set, whatever the flag.
      {0, TRUE, two, none, none, none, none},
      {1, TRUE, none, two, two, none, none},
      {2, TRUE, none, two, two, two, none},
      {3, TRUE, none, two, two, none, none},
      {4, FALSE, none, none, none, none, two},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    // Each case needs untouched files, so the fixture is set up and taken down by hand within the
    // loop.
    SetUp();
    OD dialog(nullptr, c.mode, c.review);
    if (c.mode == 2) dialog.m_selectedSessions = {5, 6, 7};
    EXPECT_EQ(MarkAndOk(dialog, 2), IDOK);
    EXPECT_EQ(Rows(Working(), false), c.workingRecording);
    EXPECT_EQ(Rows(Working(), true), c.workingReview);
    EXPECT_EQ(Rows(SessionFile(5), true), c.session5Review);
    EXPECT_EQ(Rows(SessionFile(7), true), c.session7Review);
    EXPECT_EQ(Rows(sessiontest::DataRoot() / "PresetTemp.fvr", false), c.presetRecording);
    EXPECT_EQ(dialog.m_bStatisticsWritten, c.mode == 0 || c.mode == 4);
    // Mode 2 leaves the last of the sessions current.
    EXPECT_EQ(g_nCurrentSessionID, c.mode == 2 ? 7 : 5);
    TearDown();
  }
  // The last pass has already torn the fixture down, and the test framework will do so once more
  // after the test. This gives it something to take down.
  SetUp();
}

// The trend's colours are chosen before the list option is stored.
TEST_F(SetODStatistics, TheListOptionIsStoredAfterTheTrendColours) {
  {
    // The inner block closes this record before the dialog opens the same settings.
    CRecSettings row(&Program().m_dbClients);
    ASSERT_TRUE(CADORecordset::OpenTableChecked(&row, false));
    row.ShowAll = 0;
    row.Update();
  }
  OD dialog(nullptr, 3, TRUE);
  EXPECT_EQ(Run(dialog, OD::IDD,
                [&](HWND hwnd) {
                  reviewtest::Click(hwnd, OD::kShowAllId);
                  CListCtrl& list = ListOf(hwnd, OD::kListId);
                  // Marking row 0 needs a filled list. If this fails the callback ends without OK,
                  // and the comparison with IDOK fails as well.
                  ASSERT_EQ(list.GetItemCount(), 3);
                  list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
                  ::SendMessage(hwnd, WM_COMMAND, IDOK, 0);
                }),
            IDOK);
  EXPECT_EQ(colourRuns, 1);
  // Still 0 while the colours were being chosen and 1 afterwards, so the option was stored last.
  EXPECT_EQ(showAllWhileColouring, 0);
  EXPECT_EQ(StoredShowAll(), 1);
}

// Scrolling draws the statistics list anew at once; the dialog around it
// is left as it is.
TEST_F(SetODStatistics, ScrollingRepaintsTheListAtOnce) {
  OD dialog(nullptr, 1, TRUE);
  Run(dialog, OD::IDD, [&](HWND hwnd) {
    const HWND list = ::GetDlgItem(hwnd, OD::kListId);
    ASSERT_EQ(ListOf(hwnd, OD::kListId).GetItemCount(), 3);
    const reviewtest::PaintCount paints({hwnd, list});
    ::SendMessage(list, WM_VSCROLL, SB_LINEDOWN, 0);
    // Checked directly after the scroll message, before any waiting paint could be handled by a
    // message loop.
    EXPECT_EQ(paints.Of(hwnd), 0);
    EXPECT_GE(paints.Of(list), 1);
  });
}

// The channel list sits in a sunken edge: shadow along its top and left,
// light along its bottom and right.
TEST_F(SetODStatistics, TheChannelListIsSunkenIntoTheDialog) {
  OD dialog(nullptr, 1, TRUE);
  Run(dialog, OD::IDD, [&](HWND hwnd) {
    const HWND list = ::GetDlgItem(hwnd, OD::kListId);
    // The edge lies outside the client area, so the size is taken from the whole window.
    RECT window;
    ::GetWindowRect(list, &window);
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    const HBITMAP shot = RenderWindowToBitmap(list);
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, shot);
    // Each side is tested at its middle, away from the corners where shadow and light meet.
    EXPECT_EQ(GetPixel(dc, 0, height / 2), GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(GetPixel(dc, width / 2, 0), GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(GetPixel(dc, width - 1, height / 2), GetSysColor(COLOR_3DHILIGHT));
    EXPECT_EQ(GetPixel(dc, width / 2, height - 1), GetSysColor(COLOR_3DHILIGHT));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(shot);
  });
}

// A working copy gone by the time of OK is named with its full path, and
// the dialog stays open.
TEST_F(SetODStatistics, AWorkingCopyThatCannotBeOpenedOnOkIsNamedByItsPath) {
  for (const int mode : {0, 4}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    // Each of the two modes writes to a working copy of its own, and the message must name the
    // right one.
    const CString name = mode == 0 ? _T("SettingsTemp.dat") : _T("PresetTemp.fvr");
    OD dialog(nullptr, mode, FALSE);
    bool stayedOpen = false;
    EXPECT_EQ(Run(dialog, OD::IDD,
                  [&](HWND hwnd) {
                    // A row is marked so that OK gets past the question about an empty choice and
                    // goes on to the file.
                    ListOf(hwnd, OD::kListId).SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
                    // The file is removed only now, after the dialog has opened with it in place,
                    // so the failure arises at OK.
                    fs::remove(sessiontest::DataRoot() / win32::ToUtf8(name.GetString()));
                    ::SendMessage(hwnd, WM_COMMAND, IDOK, 0);
                    // Asked right after OK, while the dialog still exists. The answer of Run alone
                    // would not tell a dialog that stayed open from one that closed itself with
                    // IDCANCEL.
                    stayedOpen = dialog.ContinueModal() != FALSE;
                  }),
              IDCANCEL);
    EXPECT_TRUE(stayedOpen);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), Text(189) + (g_strDataRoot + _T("\\") + name).GetString());
  }
}

TEST_F(SetODStatistics, ReopeningMarksTheRowsOfTheLastOk) {
  OD first(nullptr, 1, TRUE);
  MarkAndOk(first, 3);
  // A new object, so the three marks can come only from what the first one stored.
  OD again(nullptr, 1, TRUE);
  Run(again, OD::IDD, [&](HWND hwnd) {
    EXPECT_EQ(ListOf(hwnd, OD::kListId).GetItemCount(), 3);
    EXPECT_EQ(ListOf(hwnd, OD::kListId).GetSelectedCount(), 3u);
  });
}

TEST_F(SetODStatistics, TheTrendReportTakesAtMost132Statistics) {
  CADODatabase set;
  ASSERT_TRUE(set.Open(sessiontest::SuitePath(sessiontest::DataRoot() / "Channels" / "set.chs")));
  set.Execute(_T("DELETE FROM VirtualChannels"));
  // Closed before AddChannels opens the same file through a database object of its own.
  set.Close();
  // 140 channels leave enough rows to mark 133, one more than the limit.
  AddChannels(sessiontest::SuitePath(sessiontest::DataRoot() / "Channels" / "set.chs"), 140);
  OD tooMany(nullptr, 3, TRUE);
  EXPECT_EQ(MarkAndOk(tooMany, 133), IDCANCEL);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find(u"132"), std::u16string::npos);
  // The refusal comes before anything is written, and no colour dialog has opened either.
  EXPECT_TRUE(Rows(Working(), true).empty());
  EXPECT_EQ(colourRuns, 0);
  OD enough(nullptr, 3, TRUE);
  // Exactly 132 is still accepted, so the two runs enclose the limit from both sides.
  EXPECT_EQ(MarkAndOk(enough, 132), IDOK);
  EXPECT_EQ(colourRuns, 1);
  EXPECT_EQ(colourRows, 132) << "the colour dialog lists the statistics just written";

  EXPECT_EQ(Rows(Working(), true).size(), 132u);
  EXPECT_EQ(Rows(SessionFile(5), true).size(), 132u);
}

TEST_F(SetODStatistics, OkWithNothingMarkedAsksOrRefusesByMode) {
  OD keep(nullptr, 0, FALSE);
  // Answering No keeps the dialog open, so the user can still mark something.
  EXPECT_EQ(MarkAndOk(keep, 0, IDNO), IDCANCEL);
  EXPECT_EQ(boxes, (std::vector<std::u16string>{Text(646)}));
  OD empty(nullptr, 0, FALSE);
  EXPECT_EQ(MarkAndOk(empty, 0, IDYES), IDOK);
  // Yes ends the dialog with IDOK, yet the flag stays false because no statistics were chosen.
  EXPECT_FALSE(empty.m_bStatisticsWritten);
  OD exportChoice(nullptr, 2, TRUE);
  // Mode 2 does not ask: it refuses with text 846, and the dialog stays open.
  EXPECT_EQ(MarkAndOk(exportChoice, 0), IDCANCEL);
  EXPECT_EQ(boxes, (std::vector<std::u16string>{Text(846)}));
}

}  // namespace
