// The roads a stored session takes from the browser: Review / Report and
// Replay with their working copies, the review set's modes, the session
// notes and the report tool.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <thread>

#include "BrowserTest.h"
#include "ConstantProbe.h"
#include "FakeRecording.h"
#include "ScreenFixtures.h"
#include "VideoDvdSystem.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/CShowFileNamesPopup.h"
#include "acquisition/CDBChannelSet.h"
#include "datafiles/ContentComponentChecks.h"
#include "datafiles/DvdDrive.h"
#include "dialogs/CVCSettings.h"
#include "dialogs/CWarningDlg.h"
#include "export/CExcelExportOptions.h"
#include "gdi/FreeImageApi.h"
#include "win32/DisplayHooks.h"
#include "review/CReviewSet.h"
#include "review/CScreenOrder.h"
#include "review/CScreenPreviewList.h"
#include "review/CSelectReviewScreens.h"
#include "review/CSelectChannelSet.h"
#include "review/CSelectExportType.h"
#include "review/CSetODStatistics.h"
#include "datafiles/SessionValues.h"
#include "datafiles/SessionEventFiles.h"
#include "datafiles/SessionEventStore.h"
#include "session/CSelectSessions.h"
#include "session/CSessionNotes.h"
#include "session/SessionNeeds.h"
#include "HelpKeys.h"
#include "win32/HtmlHelp.h"
#include "win32/Hook.h"
#include "win32/Time.h"
#include "win32/UserCursor.h"

namespace {

using namespace browsertest;
using Dlg = CMainDatabaseDlg;

class SessionRoads : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    WriteSettings(0, 1);
    AddClients({{_T("Ana"), _T("Ruiz"), 1}});
    AddSessions({{1, 1, _T("walk.prt")}, {1, 2, _T("set.chs"), true}});
    // The recorded script copy: an activity of 90 seconds named as the
    // script named it then.
    const CString protocol = reviewtest::CopyTemplate("Protocol.emp", SessionFolder(1, 1) / "Protocol.dat");
    fixture::AddRow<CRecProtocolInfo>(protocol, [](CRecProtocolInfo& r) { r.ProtocolFileName = _T("walk.prt"); });
    fixture::AddRow<CRecActivityCycles>(protocol, [](CRecActivityCycles& r) {
      r.ActivityNumber = 1;
      r.ActivityDescription = _T("Recorded");
      r.ActivityDuration = 90;
    });
    ASSERT_TRUE(WriteSessionFileTrailer(protocol, false, true));
    for (int number : {1, 2}) {
      const CString settings = reviewtest::CopyTemplate("Settings.emp", SessionFolder(1, number) / "Settings.dat");
      fixture::AddRow<CRecSessionSettings>(settings, [&](CRecSessionSettings& r) {
        r.ScriptFileName = number == 1 ? _T("walk.prt") : _T("");
        r.ReviewScriptFileName = number == 1 ? _T("review.prt") : _T("");
        if (number == 1) return;
        // The open-display session was replayed and reviewed on Alpha, Beta.
        r.ODChannelSetFileName = r.RRChannelSetFileName = _T("set.chs");
        r.ODScreen1FileName = r.RRScreen1FileName = _T("a.scr");
        r.ODScreen2FileName = r.RRScreen2FileName = _T("b.scr");
      });
      ASSERT_TRUE(WriteSessionFileTrailer(settings, false, true));
    }
    MakeScript("review.prt", _T("Review"));
    fixture::AddRow<CRecActivity>(sessiontest::SuitePath(Root() / "Scripts" / "review.prt"), [](CRecActivity& r) {
      r.ActivityNumber = 1;
      r.Description = _T("From the review script");
      r.Duration = 5;
    });
    reviewtest::MakeScreen({"a.scr", _T("Alpha")});
    reviewtest::MakeScreen({"b.scr", _T("Beta")});
    // Files of this test's making are older than the program: the notice
    // that they are brought up to date is accepted.
    responder.OnDialog(CShowFileNamesPopup::IDD, IDOK);
  }

  static CRecActivityCycles WorkingActivity() {
    static CADODatabase database;
    database.Close();
    EXPECT_TRUE(database.Open(sessiontest::SuitePath(Root() / "Protocol.dat")));
    CRecActivityCycles row(&database);
    row.Open(CADORecordset::openTable, nullptr, true);
    return row;
  }
};

TEST_F(SessionRoads, ReviewOfAScriptSessionTakesTheReviewScriptsTextsAndKeepsTheRecordedDurations) {
  responder.OnDialog(CReviewSet::IDD, IDOK);
  const INT_PTR result = RunBrowser([](Dlg& browser, HWND hwnd) {
    SelectRows(hwnd, Dlg::kSessionList, {0});
    Click(hwnd, Dlg::kReviewReport);
    EXPECT_EQ(browser.m_nReviewMode, 2);
    EXPECT_FALSE(browser.m_bOpenDisplaySession);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(Program().m_strCurrentScriptFile, CString(_T("review.prt")));
  const CRecActivityCycles activity = WorkingActivity();
  EXPECT_EQ(activity.ActivityDescription, CString(_T("From the review script")));
  EXPECT_FLOAT_EQ(activity.ActivityDuration, 90);
  EXPECT_EQ(StoredSettingsLastClient(), 1);
}

// A script session whose settings do not name their script yet is given
// the one its Sessions row names when it is reviewed.
TEST_F(SessionRoads, ReviewNamesTheRecordedScriptInSettingsThatLackIt) {
  const CString settings = sessiontest::SuitePath(SessionFolder(1, 1) / "Settings.dat");
  {
    CADODatabase database;
    ASSERT_TRUE(database.Open(settings));
    ASSERT_TRUE(database.Execute(_T("UPDATE SessionSettings SET ScriptFileName = ''")));
  }
  responder.OnDialog(CReviewSet::IDD, IDCANCEL);
  RunBrowser([](Dlg&, HWND hwnd) {
    SelectRows(hwnd, Dlg::kSessionList, {0});
    Click(hwnd, Dlg::kReviewReport);
  });
  CADODatabase database;
  ASSERT_TRUE(database.Open(settings));
  CRecSessionSettings row(&database);
  row.Open(CADORecordset::openTable, nullptr, true);
  ASSERT_FALSE(row.IsEOF());
  EXPECT_EQ(row.ScriptFileName, CString(_T("walk.prt")));
}

// With a review script the working copy's steps show that script's screens
// and screen kinds for the recorded durations; a script row the recording
// has no row for stops the review with text 583, the browser open and the
// rows before it already rewritten.
TEST_F(SessionRoads, AReviewScriptRewritesTheRecordedRowsAndStopsAtOneItLacks) {
  const CString review = sessiontest::SuitePath(Root() / "Scripts" / "review.prt");
  const CString recorded = sessiontest::SuitePath(SessionFolder(1, 1) / "Protocol.dat");
  fixture::AddRow<CRecStep>(review, [](CRecStep& r) {
    r.ActivityNumber = 1;
    r.StepNumber = 1;
    r.Description = _T("Look");
    r.ScreenType = 2;
    r.InstrumentScreen = _T("b.scr");
  });
  fixture::AddRow<CRecStepDurations>(recorded, [](CRecStepDurations& r) {
    r.ActivityNumber = 1;
    r.StepNumber = 1;
    r.StepDuration = 30;
    r.StepType = 0;
    r.ScreenName = _T("a.scr");
  });
  ASSERT_TRUE(WriteSessionFileTrailer(recorded, false, true));
  responder.OnDialog(CReviewSet::IDD, IDOK);
  auto runReview = [&] {
    return RunBrowser([](Dlg&, HWND hwnd) {
      SelectRows(hwnd, Dlg::kSessionList, {0});
      Click(hwnd, Dlg::kReviewReport);
    });
  };
  ASSERT_EQ(runReview(), IDOK);
  {
    CADODatabase database;
    ASSERT_TRUE(database.Open(sessiontest::SuitePath(Root() / "Protocol.dat")));
    CRecStepDurations step(&database);
    step.Open(CADORecordset::openTable, nullptr, true);
    ASSERT_FALSE(step.IsEOF());
    EXPECT_EQ(step.StepDescription, CString(_T("Look")));
    EXPECT_EQ(step.StepType, 2);
    EXPECT_EQ(step.ScreenName, CString(_T("b.scr")));
    EXPECT_FLOAT_EQ(step.StepDuration, 30);
  }

  fixture::AddRow<CRecActivity>(review, [](CRecActivity& r) {
    r.ActivityNumber = 2;
    r.Description = _T("Not recorded");
  });
  fs::remove(Root() / "Protocol.dat");
  EXPECT_NE(runReview(), IDOK);
  EXPECT_EQ(boxes, std::vector<std::u16string>{Text(583)});
  EXPECT_EQ(WorkingActivity().ActivityDescription, CString(_T("From the review script")));
}

TEST_F(SessionRoads, ReplayOfAnOpenDisplaySessionCopiesNoScriptAndStartsNoCheck) {
  responder.OnDialog(CReviewSet::IDD, IDOK);
  const INT_PTR result = RunBrowser([](Dlg& browser, HWND hwnd) {
    SelectRows(hwnd, Dlg::kSessionList, {1});
    Click(hwnd, Dlg::kReplay);
    EXPECT_EQ(browser.m_nReviewMode, 1);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_FALSE(fs::exists(Root() / "Protocol.dat"));
}

TEST_F(SessionRoads, ACancelledReviewSetKeepsTheBrowserOpen) {
  responder.OnDialog(CReviewSet::IDD, IDCANCEL);
  RunBrowser([](Dlg& browser, HWND hwnd) {
    SelectRows(hwnd, Dlg::kSessionList, {1});
    Click(hwnd, Dlg::kReviewReport);
    EXPECT_TRUE(browser.ContinueModal());
  });
}

// What each mode of the review set writes when OK is pressed on the screens
// Beta, Alpha (open-display session 2).
class ReviewSetModes : public SessionRoads {
 protected:
  INT_PTR RunReviewSet(int mode, const std::function<void(HWND)>& drive) {
    EXPECT_TRUE(Program().m_dbClients.IsOpen() || Program().m_dbClients.Open(clients));
    g_nCurrentClientID = 1;
    g_nCurrentSessionID = 2;
    Program().m_strCurrentChannelSetFile = _T("set.chs");
    CReviewSet dialog(nullptr, mode, true);
    responder.OnMessageBox(u"", IDOK);
    // One rule per run: the rule holds this run's driver and dialog.
    responder.OnDialog(
        CReviewSet::IDD,
        [&](HWND hwnd) -> win32::ModalAnswer {
          drive(hwnd);
          if (dialog.ContinueModal()) ::SendMessage(hwnd, WM_COMMAND, IDCANCEL, 0);
          return std::nullopt;
        },
        1);
    PlaceScreensAsBetaAlpha();
    return dialog.DoModal();
  }
  // The screen order is placed again as Beta, Alpha.
  void PlaceScreensAsBetaAlpha() {
    responder.OnDialog(CScreenOrder::IDD, [](HWND order) -> win32::ModalAnswer {
      Click(order, CScreenOrder::kCleanId);
      for (const TCHAR* file : {_T("b.scr"), _T("a.scr")}) {
        reviewtest::SelectFiles(order, CScreenOrder::kScreensId, {file});
        Click(order, CScreenOrder::kAddId);
      }
      Click(order, IDOK);
      return std::nullopt;
    });
  }
  void SessionRowScreens(const TCHAR* first, const TCHAR* second) {
    fixture::AddRow<CRecSessions>(clients, [](CRecSessions&) {});  // a row of no session: never touched
    CADODatabase database;
    ASSERT_TRUE(database.Open(clients));
    ASSERT_TRUE(database.Execute(CString(_T("UPDATE Sessions SET Screen1FileName = '")) + first +
                                 _T("', Screen2FileName = '") + second + _T("' WHERE SessionID = 2")));
  }
  CString SessionSettingsText(const TCHAR* column) {
    CADODatabase database;
    EXPECT_TRUE(database.Open(sessiontest::SuitePath(SessionFolder(1, 2) / "Settings.dat")));
    CADORecordset row(&database);
    row.Open(CADORecordset::openQuery, CString(_T("SELECT ")) + column + _T(" FROM SessionSettings"), true);
    CString text;
    row.GetFieldTextAt(0, text);
    return text;
  }
  // Coefficient1 of channel 101 in a settings file, by default the working
  // copy "SettingsTemp.dat".
  static float ChannelCoefficient(const std::filesystem::path& file = Root() / "SettingsTemp.dat") {
    CADODatabase database;
    EXPECT_TRUE(database.Open(sessiontest::SuitePath(file)));
    CRecVCSettings row(&database);
    row.Open(CADORecordset::openQuery, _T("SELECT * FROM VCSettings WHERE VChannelNumber = 101"), true);
    return row.IsEOF() ? 0.0f : row.Coefficient1;
  }
  CString SessionRowText(const TCHAR* column) {
    CADODatabase database;
    EXPECT_TRUE(database.Open(clients));
    CADORecordset row(&database);
    row.Open(CADORecordset::openQuery, CString(_T("SELECT ")) + column + _T(" FROM Sessions WHERE SessionID = 2"),
             true);
    CString text;
    row.GetFieldTextAt(0, text);
    return text;
  }
};

TEST_F(ReviewSetModes, EachModeWritesItsOwnPlace) {
  SessionRowScreens(_T("a.scr"), _T("b.scr"));
  struct Case {
    int mode;
    const TCHAR* settingsOD;  // Settings row of the program
    const TCHAR* settingsRR;
    const TCHAR* sessionRow;  // Screen1FileName of the session's row
    const TCHAR* sessionFile;  // ODScreen1FileName of the session's Settings.dat
  };
  const Case cases[] = {
      {1, _T("b.scr"), _T(""), _T("a.scr"), _T("a.scr")},
      {2, _T("b.scr"), _T("b.scr"), _T("a.scr"), _T("a.scr")},
      {4, _T("b.scr"), _T("b.scr"), _T("b.scr"), _T("b.scr")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunReviewSet(c.mode, [](HWND hwnd) {
                Click(hwnd, CReviewSet::kScreenOrder);
                Click(hwnd, IDOK);
              }),
              IDOK)
        << c.mode;
    CADODatabase database;
    ASSERT_TRUE(database.Open(clients));
    CRecSettings settings(&database);
    settings.OpenTable(CADORecordset::openTable, true);
    EXPECT_EQ(settings.ODScreen1FileName, CString(c.settingsOD)) << c.mode;
    EXPECT_EQ(settings.RRScreen1FileName, CString(c.settingsRR)) << c.mode;
    EXPECT_EQ(SessionRowText(_T("Screen1FileName")), CString(c.sessionRow)) << c.mode;
    EXPECT_EQ(SessionSettingsText(_T("ODScreen1FileName")), CString(c.sessionFile)) << c.mode;
  }
}

// The order placed again is stored where the mode keeps its screens as soon
// as the order dialog closes: a review set cancelled afterwards leaves it
// stored.
TEST_F(ReviewSetModes, ANewScreenOrderIsStoredAtOnceEvenWhenTheSetIsCancelled) {
  SessionRowScreens(_T("a.scr"), _T("b.scr"));
  {
    // The session's file counts its two screens, so the order may be put in.
    CADODatabase session;
    ASSERT_TRUE(session.Open(sessiontest::SuitePath(SessionFolder(1, 2) / "Settings.dat")));
    ASSERT_TRUE(session.Execute(_T("UPDATE SessionSettings SET ODScreenNumber = 2, RRScreenNumber = 2")));
  }
  struct Case {
    int mode;
    const TCHAR* settingsRR;  // RRScreen1FileName of the program's Settings row
    const TCHAR* sessionOD;   // ODScreen1FileName of the session's Settings.dat
  };
  // Run one after the other: review first (the program's review screens),
  // then replay (the session's own open-display screens).
  const Case cases[] = {
      {2, _T("b.scr"), _T("a.scr")},
      {1, _T("b.scr"), _T("b.scr")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunReviewSet(c.mode, [](HWND hwnd) {
                Click(hwnd, CReviewSet::kScreenOrder);
                Click(hwnd, IDCANCEL);
              }),
              IDCANCEL)
        << c.mode;
    CADODatabase database;
    ASSERT_TRUE(database.Open(clients));
    CRecSettings settings(&database);
    settings.OpenTable(CADORecordset::openTable, true);
    EXPECT_EQ(settings.RRScreen1FileName, CString(c.settingsRR)) << c.mode;
    EXPECT_EQ(SessionSettingsText(_T("ODScreen1FileName")), CString(c.sessionOD)) << c.mode;
  }
}

// The review set opens under the wait cursor: a box its opening shows is
// shown with it, and the arrow is back afterwards.
TEST_F(ReviewSetModes, TheSetOpensUnderTheWaitCursor) {
  fs::remove(SessionFolder(1, 2) / "Settings.dat");
  UINT_PTR atBox = 0;
  responder.OnMessageBox(u"", [&] {
    atBox = win32::ShownCursorShape();
    return INT_PTR(IDOK);
  });
  ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
  EXPECT_EQ(RunReviewSet(1, [](HWND) {}), IDCANCEL);
  EXPECT_EQ(atBox, reinterpret_cast<UINT_PTR>(IDC_WAIT));
  EXPECT_EQ(win32::ShownCursorShape(), reinterpret_cast<UINT_PTR>(IDC_ARROW));
}

TEST_F(ReviewSetModes, TheBrowsersOverwriteRewritesTheSessionAndRefreshesItsRow) {
  SessionRowScreens(_T("a.scr"), _T("b.scr"));
  PlaceScreensAsBetaAlpha();
  responder.OnDialog(CReviewSet::IDD, [](HWND set) -> win32::ModalAnswer {
    Click(set, CReviewSet::kScreenOrder);
    Click(set, IDOK);
    return std::nullopt;
  });
  RunBrowser([](Dlg&, HWND hwnd) {
    SelectRows(hwnd, Dlg::kSessionList, {1});
    ::SendMessage(hwnd, WM_COMMAND, Dlg::kOverwriteCommand, 0);
    EXPECT_EQ(Column(hwnd, Dlg::kSessionList, 1)[1], CString(_T("Set")));
  });
  EXPECT_EQ(boxes, std::vector<std::u16string>{Text(2249)});
  EXPECT_EQ(SessionRowText(_T("Screen1FileName")), CString(_T("b.scr")));
  EXPECT_EQ(SessionSettingsText(_T("ODScreen2FileName")), CString(_T("a.scr")));
}

TEST_F(ReviewSetModes, AFailingOverwriteLeavesTheSessionAsItWas) {
  SessionRowScreens(_T("a.scr"), _T("b.scr"));
  const std::string before = sessiontest::ReadFile(SessionFolder(1, 2) / "Settings.dat");
  fs::create_directories(SessionFolder(1, 2) / "Settings.dat.new");  // the copy cannot be written
  EXPECT_EQ(RunReviewSet(4, [](HWND hwnd) {
              Click(hwnd, CReviewSet::kScreenOrder);
              Click(hwnd, IDOK);
            }),
            IDCANCEL);
  EXPECT_EQ(SessionRowText(_T("Screen1FileName")), CString(_T("a.scr")));
  EXPECT_TRUE(sessiontest::ReadFile(SessionFolder(1, 2) / "Settings.dat") == before);
}

// The overwrite fails before anything is written (the new settings cannot
// be put beside the old) and after the Sessions row was (the old settings
// cannot be set aside): either way the program's Settings row, the
// Sessions row and the session's "Settings.dat" stay as they were, and the
// failure is told with text 566.
TEST_F(ReviewSetModes, AnOverwriteFailingBeforeOrAfterTheRowLeavesEveryPlaceAsItWas) {
  SessionRowScreens(_T("a.scr"), _T("b.scr"));
  const auto programScreens = [&] {
    CADODatabase database;
    EXPECT_TRUE(database.Open(clients));
    CRecSettings settings(&database);
    settings.OpenTable(CADORecordset::openTable, true);
    return std::make_pair(settings.ODScreen1FileName, settings.RRScreen1FileName);
  };
  const auto programBefore = programScreens();
  const fs::path settingsFile = SessionFolder(1, 2) / "Settings.dat";
  const std::string before = sessiontest::ReadFile(settingsFile);
  for (const char* blocker : {"Settings.dat.new", "Settings.dat.old"}) {
    SCOPED_TRACE(blocker);
    // A folder with a file in it: nothing can be copied or moved onto it.
    const fs::path blocked = SessionFolder(1, 2) / blocker;
    fs::create_directories(blocked / "kept");
    const size_t shown = responder.Requests().size();
    EXPECT_EQ(RunReviewSet(4, [](HWND hwnd) {
                Click(hwnd, CReviewSet::kScreenOrder);
                Click(hwnd, IDOK);
              }),
              IDCANCEL);
    const auto requests = responder.Requests();
    EXPECT_TRUE(std::any_of(requests.begin() + long(shown), requests.end(), [](const win32::ModalRequest& r) {
      return r.kind == win32::ModalKind::MessageBox && r.text == Text(566);
    }));
    EXPECT_EQ(programScreens(), programBefore);
    EXPECT_EQ(SessionRowText(_T("Screen1FileName")), CString(_T("a.scr")));
    EXPECT_TRUE(sessiontest::ReadFile(settingsFile) == before);
    fs::remove_all(blocked);
    EXPECT_FALSE(fs::exists(SessionFolder(1, 2) / "Settings.dat.new")) << "no new settings are left beside the old";
  }
}

// Mode 4 stores the channel set chosen: another one replaces the session's
// and empties its screens (they belong to a channel set); the same one,
// in any case, keeps them but still counts as a change.
TEST_F(ReviewSetModes, TheChosenChannelSetIsTheSessionsAndAnotherOneEmptiesTheScreens) {
  SessionRowScreens(_T("a.scr"), _T("b.scr"));
  fs::copy_file(Root() / "Channels" / "set.chs", Root() / "Channels" / "other.chs");
  for (const char* set : {"set.chs", "other.chs"}) ASSERT_NO_FATAL_FAILURE(WriteChannelSetInfo(set));
  const struct {
    const TCHAR* chosen;
    const TCHAR* screen;  // the session row's first screen afterwards
  } cases[] = {{_T("set.chs"), _T("a.scr")}, {_T("other.chs"), _T("")}};
  const TCHAR* chosen = nullptr;
  responder.OnDialog(CSelectChannelSet::IDD, [&](HWND choice) -> win32::ModalAnswer {
    EXPECT_EQ(Column(choice, CSelectChannelSet::kListId, 1), (std::vector<CString>{_T("other.chs"), _T("set.chs")}));
    reviewtest::SelectFiles(choice, CSelectChannelSet::kListId, {chosen});
    Click(choice, IDOK);
    return std::nullopt;
  });
  for (const auto& c : cases) {
    chosen = c.chosen;
    EXPECT_EQ(RunReviewSet(4, [](HWND hwnd) {
                EXPECT_TRUE(Enabled(hwnd, CReviewSet::kSelectChannelSet));
                Click(hwnd, CReviewSet::kSelectChannelSet);
                Click(hwnd, IDOK);
              }),
              IDOK)
        << CString(c.chosen);
    EXPECT_EQ(SessionRowText(_T("FileName")), CString(c.chosen));
    EXPECT_EQ(SessionRowText(_T("Screen1FileName")), CString(c.screen));
    EXPECT_EQ(SessionSettingsText(_T("ODChannelSetFileName")), CString(c.chosen));
  }
}

// Mode 4 offers the statistics of an open-display session whose channel
// set has virtual channels; a statistics choice alone is a change that OK
// writes into the session, a cancelled one is not.
TEST_F(ReviewSetModes, TheStatisticsChoiceAloneRewritesTheSession) {
  SessionRowScreens(_T("a.scr"), _T("b.scr"));
  const CString set = sessiontest::SuitePath(Root() / "Channels" / "set.chs");
  fixture::AddRow<CRecVirtChan>(set, [](CRecVirtChan& r) {
    r.VChannelNumber = 1;
    r.AlgorithmID = 64;
    r.Description = _T("Generator");
  });
  fixture::AddRow<CRecAlgSettings>(set, [](CRecAlgSettings& r) { r.VChannelNumber = 1; });
  for (const INT_PTR answer : {IDCANCEL, IDOK}) {
    responder.OnDialog(CSetODStatistics::IDD, answer, 1);
    bool offered = false;
    EXPECT_EQ(RunReviewSet(4, [&](HWND hwnd) {
                offered = testsupport::Visible(hwnd, CReviewSet::kStatistics);
                Click(hwnd, CReviewSet::kStatistics);
                Click(hwnd, IDOK);
              }),
              IDOK);
    EXPECT_TRUE(offered);
    const auto requests = responder.Requests();
    const bool rewritten = std::any_of(requests.begin(), requests.end(), [](const win32::ModalRequest& r) {
      return r.kind == win32::ModalKind::MessageBox && r.text == Text(2249);
    });
    EXPECT_EQ(rewritten, answer == IDOK);
  }
}

// The statistics chosen in mode 4 and the recorded set put back in mode 1
// are the session's own at once: a cancelled set takes neither back.
TEST_F(ReviewSetModes, StatisticsAndThePutBackSetReachTheSessionsSettingsAtOnce) {
  SessionRowScreens(_T("b.scr"), _T("a.scr"));
  const CString set = sessiontest::SuitePath(Root() / "Channels" / "set.chs");
  fixture::AddRow<CRecVirtChan>(set, [](CRecVirtChan& r) {
    r.VChannelNumber = 101;
    r.AlgorithmID = 64;
    r.Description = _T("Generator");
  });
  fixture::AddRow<CRecAlgSettings>(set, [](CRecAlgSettings& r) { r.VChannelNumber = 101; });
  responder.OnDialog(CSetODStatistics::IDD, [](HWND statistics) -> win32::ModalAnswer {
    SelectRows(statistics, CSetODStatistics::kListId, {0});
    Click(statistics, IDOK);
    return std::nullopt;
  });
  for (const int mode : {4, 1}) {
    EXPECT_EQ(RunReviewSet(mode, [](HWND hwnd) {
                Click(hwnd, CReviewSet::kStatistics);
                Click(hwnd, IDCANCEL);
              }),
              IDCANCEL)
        << mode;
  }
  EXPECT_EQ(SessionSettingsText(_T("ODScreen1FileName")), CString(_T("b.scr")));
  CADODatabase database;
  ASSERT_TRUE(database.Open(sessiontest::SuitePath(SessionFolder(1, 2) / "Settings.dat")));
  CRecODStatistics statistics(&database, false);
  statistics.Open(CADORecordset::openQuery, _T("SELECT * FROM ODStatistics WHERE Review = FALSE"), true);
  ASSERT_FALSE(statistics.IsEOF());
  EXPECT_EQ(statistics.VirtualChannelNumber, 101);
}

// Recorded setting changes that drive the review keep the channel set the
// session was recorded on: it cannot be chosen, and the set is the
// session's own, its screens those of its row.
TEST_F(ReviewSetModes, RecordedSettingChangesKeepTheRecordedChannelSet) {
  SessionRowScreens(_T("b.scr"), _T(""));
  ClearMultiSettingsList();
  AddMultiSettingsEntry(10.0, 1, 2, TVirtChannelSettings{}, 5.0f);
  ASSERT_TRUE(SaveMultiSettingsFile(sessiontest::SuitePath(SessionFolder(1, 2) / "MultiSetting.dat")));
  ClearMultiSettingsList();
  {
    // A review set stored for another channel set does not apply.
    CADODatabase settings;
    ASSERT_TRUE(settings.Open(sessiontest::SuitePath(SessionFolder(1, 2) / "Settings.dat")));
    ASSERT_TRUE(settings.Execute(_T("UPDATE SessionSettings SET RRChannelSetFileName = 'other.chs'")));
    // Nor do the program's review defaults, even for the recorded set.
    CADODatabase program;
    ASSERT_TRUE(program.Open(clients));
    ASSERT_TRUE(program.Execute(_T("UPDATE Settings SET RRChannelSetFileName = 'set.chs', RRScreen1FileName = 'a.scr'")));
  }
  g_bODMultiSetting = true;
  std::vector<std::u16string> shown;
  EXPECT_EQ(RunReviewSet(2, [&](HWND hwnd) {
              EXPECT_FALSE(Enabled(hwnd, CReviewSet::kSelectChannelSet));
              shown.push_back(reviewtest::ItemText(hwnd, CReviewSet::kFirstScreenBox));
              Click(hwnd, IDCANCEL);
            }),
            IDCANCEL);
  g_bODMultiSetting = false;
  EXPECT_EQ(shown, std::vector<std::u16string>{u"Beta"});
  EXPECT_EQ(GetMultiSettingsCount(), 0);  // Cancel empties the list
}

// The settings editor is offered for a channel set whose virtual channels
// have settings to edit; it runs over the session's recording and the
// working copy of its settings, made from the session's own with the
// channel's row the unit database's algorithm gives it. What it saves
// reaches the working copy; the session's "Settings.dat" stays as it was
// when the review set is cancelled.
TEST_F(ReviewSetModes, TheSettingsEditorWorksOverTheSessionsRecordingAndItsWorkingCopy) {
  bool offered = true;
  RunReviewSet(1, [&](HWND hwnd) { offered = Enabled(hwnd, CReviewSet::kEditVCSettings); });
  EXPECT_FALSE(offered) << "no virtual channels";
  const CString set = sessiontest::SuitePath(Root() / "Channels" / "set.chs");
  fixture::AddRow<CRecPhysChan>(set, [](CRecPhysChan& r) {
    r.PChannelNumber = 1;
    r.EncoderNumber = 1;
    r.SensorType = 9;
    r.SamplingRate = 256;
    r.Description = _T("input");
  });
  // Algorithm 1 has settings of group 1 in the unit database.
  fixture::AddRow<CRecVirtChan>(set, [](CRecVirtChan& r) {
    r.VChannelNumber = 101;
    r.AlgorithmID = 1;
    r.Input1 = 1;
    r.Input2 = 1;
    r.InputSamplingRate = r.SamplingRate = 256;
    r.Description = _T("scaled");
  });
  fixture::AddRow<CRecAlgSettings>(set, [](CRecAlgSettings& r) {
    r.VChannelNumber = 101;
    r.SettingGroup = 1;
    r.Coefficient1 = 2.0f;
  });
  std::vector<uint8_t> recording = acqtest::RecordingHeader(1, 256);
  recording.resize(recording.size() + 2 * 256 * sizeof(float), 0);
  PutFile(SessionFolder(1, 2) / "session.dat", std::string(recording.begin(), recording.end()));
  std::vector<std::u16string> listed;
  responder.OnDialog(CVCSettings::IDD, [&](HWND editor) -> win32::ModalAnswer {
    CListCtrl& list = ListOf(editor, CVCSettings::kList);
    for (int row = 0; row < list.GetItemCount(); ++row) listed.push_back(list.GetItemText(row, 0).GetString());
    SelectRows(editor, CVCSettings::kList, {0});
    EXPECT_EQ(testsupport::DialogItemText(editor, CVCSettings::kEdit1), u"2") << "the channel set's coefficient";
    ::SetDlgItemText(editor, CVCSettings::kEdit1, u"3");
    Click(editor, CVCSettings::kApply);
    Click(editor, IDOK);
    return std::nullopt;
  });
  EXPECT_EQ(RunReviewSet(1, [&](HWND hwnd) {
              offered = Enabled(hwnd, CReviewSet::kEditVCSettings);
              Click(hwnd, CReviewSet::kEditVCSettings);
              EXPECT_FLOAT_EQ(ChannelCoefficient(), 3.0f);
              Click(hwnd, IDCANCEL);
            }),
            IDCANCEL);
  EXPECT_TRUE(offered);
  EXPECT_EQ(listed, std::vector<std::u16string>{u"V 1"});
  // The session's settings were brought in line with the channel set; the
  // edit stays in the working copy.
  EXPECT_FLOAT_EQ(ChannelCoefficient(SessionFolder(1, 2) / "Settings.dat"), 2.0f);
}

// The screen boxes only show the screens: a box given the focus hands it
// to OK. Help on the dialog opens its topic; help on a menu does not.
TEST_F(ReviewSetModes, TheScreenBoxesPassTheFocusOnAndHelpOpensTheSetsTopic) {
  SessionRowScreens(_T("a.scr"), _T("b.scr"));
  testsupport::HelpRequests help;
  HWND focused = nullptr, ok = nullptr;
  RunReviewSet(2, [&](HWND hwnd) {
    ::SetFocus(::GetDlgItem(hwnd, CReviewSet::kFirstScreenBox + 1));
    focused = ::GetFocus();
    ok = ::GetDlgItem(hwnd, IDOK);
    HELPINFO info{sizeof(HELPINFO), HELPINFO_WINDOW, CReviewSet::kFirstScreenBox, nullptr, 0, {}};
    ::SendMessage(hwnd, WM_HELP, 0, LPARAM(&info));
    info.iContextType = HELPINFO_MENUITEM;
    ::SendMessage(hwnd, WM_HELP, 0, LPARAM(&info));
  });
  EXPECT_EQ(focused, ok);
  ASSERT_EQ(help.seen.size(), 1u);
  EXPECT_EQ(help.seen[0].command, UINT(HH_HELP_CONTEXT));
  EXPECT_EQ(help.seen[0].data, DWORD_PTR(9));
}

// A stored session keeps the screen its stimuli were recorded with: a new
// choice of screens without it is refused with its name.
TEST_F(ReviewSetModes, ANewScreenChoiceMustKeepTheRecordedStimulusScreen) {
  reviewtest::MakeScreen({"s.scr", _T("Stimuli"), _T(""), 0, {_T("INSERT INTO EPInstrument (StimTypeA1) VALUES (1)")}});
  SessionRowScreens(_T("s.scr"), _T("b.scr"));
  responder.OnDialog(CSelectReviewScreens::IDD, [](HWND selection) -> win32::ModalAnswer {
    reviewtest::SelectFiles(selection, CScreenPreviewList::kListId, {_T("b.scr")});
    Click(selection, IDOK);
    return IDCANCEL;
  }, 1);
  RunReviewSet(4, [](HWND hwnd) { Click(hwnd, CReviewSet::kSelectScreens); });
  const std::u16string refusal = reviewtest::Text(546) + u"\n" + reviewtest::Text(440) + u": s.scr";
  const auto& shown = responder.Requests();
  EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const win32::ModalRequest& request) {
    return request.kind == win32::ModalKind::MessageBox && request.text == refusal;
  }));
}

// A session made from a favourite, reviewed on another channel set than it
// was recorded on: the working copy is rebuilt with the favourite's
// statistics.
TEST_F(ReviewSetModes, AReviewOnAnotherChannelSetTakesTheSessionsFavourite) {
  fs::copy_file(Root() / "Channels" / "set.chs", Root() / "Channels" / "other.chs");
  for (const char* set : {"set.chs", "other.chs"}) ASSERT_NO_FATAL_FAILURE(WriteChannelSetInfo(set));
  const CString favourite = reviewtest::CopyTemplate("Presets.emp", Root() / "Presets" / "fav.fvr");
  fixture::AddRow<CRecPresetInfo>(favourite, [](CRecPresetInfo& r) { r.OpenSession = TRUE; }, true);
  fixture::AddRow<CRecODStatistics>(favourite, [](CRecODStatistics& r) {
    r.VirtualChannelNumber = 150;
    r.ChannelDescription = _T("From the favourite");
    r.Review = TRUE;
  }, false);
  {
    CADODatabase database;
    ASSERT_TRUE(database.Open(clients));
    ASSERT_TRUE(database.Execute(
        _T("UPDATE Sessions SET FavouriteBased = TRUE, FavouriteFileName = 'fav.fvr' WHERE SessionID = 2")));
    CADODatabase settings;
    ASSERT_TRUE(settings.Open(sessiontest::SuitePath(SessionFolder(1, 2) / "Settings.dat")));
    ASSERT_TRUE(settings.Execute(_T("UPDATE SessionSettings SET RRChannelSetFileName = 'other.chs'")));
  }
  g_strCurrentFavourite.Empty();
  RunReviewSet(2, [](HWND) {});
  CADODatabase working;
  ASSERT_TRUE(working.Open(sessiontest::SuitePath(Root() / "SettingsTemp.dat")));
  CRecODStatistics rows(&working, false);
  rows.Open(CADORecordset::openQuery, _T("SELECT * FROM ODStatistics WHERE VirtualChannelNumber = 150"), true);
  EXPECT_EQ(rows.GetRecordCount(), 1);
  rows.Close();
  g_strCurrentFavourite.Empty();
}

// A review on another channel set than the recorded one takes none of the
// session's stored values into the channel set it runs on, until sessions
// or an export are chosen next; a review on the recorded set takes them.
TEST_F(ReviewSetModes, AReviewOnAnotherChannelSetTakesNoStoredValuesUntilSessionsOrAnExportAreChosen) {
  SessionRowScreens(_T("a.scr"), _T("b.scr"));
  fs::copy_file(Root() / "Channels" / "set.chs", Root() / "Channels" / "other.chs");
  for (const char* set : {"set.chs", "other.chs"}) ASSERT_NO_FATAL_FAILURE(WriteChannelSetInfo(set));
  reviewtest::MakeScreen({"a.scr", _T("Alpha")}, 45000.0, "other");
  reviewtest::MakeScreen({"b.scr", _T("Beta")}, 45000.0, "other");
  const auto reviewOn = [&](const TCHAR* reviewSet) {
    {
      CADODatabase settings;
      ASSERT_TRUE(settings.Open(sessiontest::SuitePath(SessionFolder(1, 2) / "Settings.dat")));
      ASSERT_TRUE(settings.Execute(CString(_T("UPDATE SessionSettings SET RRChannelSetFileName = '")) + reviewSet +
                                   _T("'")));
    }
    // The set's screens belong to the channel set it runs on: one is chosen.
    responder.OnDialog(CSelectReviewScreens::IDD, [](HWND selection) -> win32::ModalAnswer {
      reviewtest::SelectFiles(selection, CScreenPreviewList::kListId, {_T("b.scr")});
      Click(selection, IDOK);
      return std::nullopt;
    }, 1);
    EXPECT_EQ(RunReviewSet(2, [](HWND hwnd) {
                Click(hwnd, CReviewSet::kSelectScreens);
                Click(hwnd, IDOK);
              }),
              IDOK)
        << CString(reviewSet);
  };
  reviewOn(_T("set.chs"));
  EXPECT_FLOAT_EQ(acqtest::ConstantAfterGivingNine(), 9.0f) << "on the recorded set";
  // A new choice of sessions, or of an export, ends what the review kept.
  const std::function<void()> choices[] = {
      [] { CSelectSessions choice(nullptr, false); },
      [] { CSelectExportType choice(true, nullptr); },
  };
  for (size_t i = 0; i < std::size(choices); ++i) {
    reviewOn(_T("other.chs"));
    EXPECT_FLOAT_EQ(acqtest::ConstantAfterGivingNine(), 2.0f) << "on another set, choice " << i;
    choices[i]();
    EXPECT_FLOAT_EQ(acqtest::ConstantAfterGivingNine(), 9.0f) << "after choice " << i;
  }
}

// Without a readable Sessions table the set is not offered: the client
// database is reported as outdated. The session's settings are brought in
// line with the channel set first: when they cannot be, that is what the
// user is told, and the Sessions row is never read.
TEST_F(ReviewSetModes, AnUnreadableSessionsTableEndsTheSetAtOnce) {
  {
    CADODatabase database;
    ASSERT_TRUE(database.Open(clients));
    ASSERT_TRUE(database.Execute(_T("DROP TABLE Sessions")));
  }
  const fs::path settings = SessionFolder(1, 2) / "Settings.dat";
  struct Case {
    const char* what;
    std::function<void()> spoil;
    std::u16string told;
    std::u16string untold;
  };
  const Case cases[] = {
      {"the Sessions table dropped", [] {}, u"csdb.qzr", u"Settings.dat"},
      {"and the session's settings gone", [&] { fs::remove(settings); }, u"Settings.dat", u"csdb.qzr"},
  };
  for (const Case& c : cases) {
    c.spoil();
    const size_t before = responder.Requests().size();
    bool shown = false;
    EXPECT_EQ(RunReviewSet(2, [&](HWND) { shown = true; }), IDCANCEL) << c.what;
    EXPECT_FALSE(shown) << c.what;
    const auto requests = responder.Requests();
    const auto told = [&](const std::u16string& part) {
      return std::any_of(requests.begin() + before, requests.end(), [&](const win32::ModalRequest& request) {
        return request.kind == win32::ModalKind::MessageBox && request.text.find(part) != std::u16string::npos;
      });
    };
    EXPECT_TRUE(told(c.told)) << c.what;
    EXPECT_FALSE(told(c.untold)) << c.what;
  }
}

// A working copy whose review set cannot be read ends the loading after the
// outdated-file report: the set opens with what it had, not with the
// session's row.
TEST_F(ReviewSetModes, AnUnreadableWorkingCopyLeavesTheScreensAsTheyWere) {
  SessionRowScreens(_T("a.scr"), _T("b.scr"));
  {
    CADODatabase settings;
    ASSERT_TRUE(settings.Open(sessiontest::SuitePath(SessionFolder(1, 2) / "Settings.dat")));
    ASSERT_TRUE(settings.Execute(_T("DROP TABLE SessionSettings")));
  }
  std::u16string first = u"(not shown)";
  EXPECT_EQ(RunReviewSet(1, [&](HWND hwnd) {
              first = reviewtest::ItemText(hwnd, CReviewSet::kFirstScreenBox);
              Click(hwnd, IDCANCEL);
            }),
            IDCANCEL);
  EXPECT_EQ(first, u"");
  const auto requests = responder.Requests();
  EXPECT_TRUE(std::any_of(requests.begin(), requests.end(), [](const win32::ModalRequest& request) {
    return request.kind == win32::ModalKind::MessageBox && request.text.rfind(Text(1052), 0) == 0;
  })) << "the outdated-file report";
}

TEST_F(ReviewSetModes, CancelLeavesTheSessionsSettingsUntouched) {
  const std::string before = sessiontest::ReadFile(SessionFolder(1, 2) / "Settings.dat");
  EXPECT_EQ(RunReviewSet(1, [](HWND hwnd) { Click(hwnd, CReviewSet::kScreenOrder); }), IDCANCEL);
  EXPECT_TRUE(sessiontest::ReadFile(SessionFolder(1, 2) / "Settings.dat") == before);
}

TEST_F(SessionRoads, NotesReachTheListTheDatabaseAndTheClientsOwnCopy) {
  responder.OnDialog(CSessionNotes::IDD, [](HWND notes) -> win32::ModalAnswer {
    ::SetDlgItemText(notes, CSessionNotes::kCodeId, _T("90901"));
    ::SetDlgItemText(notes, CSessionNotes::kDescriptionId, _T("Second try"));
    ::SendMessage(notes, WM_COMMAND, IDOK, 0);
    return std::nullopt;
  });
  RunBrowser([](Dlg&, HWND hwnd) {
    SelectRows(hwnd, Dlg::kSessionList, {1});
    Click(hwnd, Dlg::kSessionNotes);
    EXPECT_EQ(Column(hwnd, Dlg::kSessionList, 4)[1], CString(_T("Second try")));
  });
  EXPECT_EQ(CountRows(_T("SELECT * FROM Sessions WHERE Description = 'Second try' AND CPTCode = '90901'")), 1);
  CADODatabase own;
  ASSERT_TRUE(own.Open(sessiontest::SuitePath(Root() / "Clients" / "1" / "ClSn.dat")));
  CADORecordset rows(&own);
  rows.Open(CADORecordset::openQuery, _T("SELECT * FROM Sessions WHERE SessionID = 2 AND Description = 'Second try'"),
            true);
  EXPECT_EQ(rows.GetRecordCount(), 1);
}

TEST_F(SessionRoads, TheReportToolGetsClientSessionAndKind) {
  // An application folder like the tests' own, with the report tool.
  const fs::path programs = Root() / "programs";
  fs::create_directories(programs);
  for (const auto& entry : fs::directory_iterator(sessiontest::AppFolder()))
    fs::create_symlink(entry.path(), programs / entry.path().filename());
  fs::create_symlink(AURELON_STAND_IN_PROGRAM, programs / "hrv_report_tool.exe");
  setenv("AURELON_TEST_DATA_ROOT", Root().c_str(), 1);
  const CString appFolder = g_strAppFolder;
  g_strAppFolder = sessiontest::SuitePath(programs);
  RunBrowser([](Dlg&, HWND hwnd) {
    for (int row : {0, 1}) {
      SelectRows(hwnd, Dlg::kSessionList, {row});
      ASSERT_TRUE(Enabled(hwnd, Dlg::kSelectReport));
      const auto start = win32::CurrentClock().Steady();
      Click(hwnd, Dlg::kSelectReport);
      EXPECT_GE(win32::CurrentClock().Steady() - start, std::chrono::milliseconds(1000))
          << "the browser holds still a second after the tool ended";
    }
  });
  g_strAppFolder = appFolder;
  EXPECT_EQ(sessiontest::ReadFile(Root() / "programs.txt"), "hrv_report_tool.exe 1 1 0\nhrv_report_tool.exe 1 2 1\n");
  EXPECT_TRUE(fs::exists(Root() / "Protocol.dat"));  // the script session's copy was put in place first
}

// The report tool and the prescription packager block the browser: a
// click the user makes on it while one runs is lost, so the report tool is
// not started from within that run.
TEST_F(SessionRoads, TheBrowserTakesNoClickWhileAnOutsideProgramRuns) {
  const fs::path programs = Root() / "programs";
  fs::create_directories(programs);
  for (const auto& entry : fs::directory_iterator(sessiontest::AppFolder()))
    fs::create_symlink(entry.path(), programs / entry.path().filename());
  for (const char* program : {"hrv_report_tool.exe", "prescription_packager.exe"})
    fs::create_symlink(AURELON_STAND_IN_PROGRAM, programs / program);
  setenv("AURELON_TEST_DATA_ROOT", Root().c_str(), 1);
  const fs::path handled = Root() / "click-handled";
  setenv("AURELON_STAND_IN_HOLD", handled.c_str(), 1);
  const CString appFolder = g_strAppFolder;
  g_strAppFolder = sessiontest::SuitePath(programs);
  const struct {
    WPARAM command;
    const char* started;
  } cases[] = {{Dlg::kSelectReport, "hrv_report_tool.exe 1 2 1\n"},
               {Dlg::kPrescriptionPackagerCommand, "prescription_packager.exe\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.started);
    fs::remove(handled);
    fs::remove(Root() / "programs.txt");
    RunBrowser([&](Dlg&, HWND hwnd) {
      SelectRows(hwnd, Dlg::kSessionList, {1});
      RECT button;
      GetWindowRect(GetDlgItem(hwnd, Dlg::kSelectReport), &button);
      for (auto event : {win32::DeviceEvent::ButtonDown, win32::DeviceEvent::ButtonUp}) {
        win32::DeviceInput click;
        click.event = event;
        click.top = hwnd;
        click.screen = {(button.left + button.right) / 2, (button.top + button.bottom) / 2};
        click.button = 1;
        ASSERT_TRUE(win32::PostDeviceInput(std::move(click)));
      }
      // The program ends once the browser has taken the click.
      win32::DeviceInput mark;
      mark.event = win32::DeviceEvent::Reached;
      mark.top = hwnd;
      mark.reached = [handled] { std::ofstream(handled) << "x"; };
      ASSERT_TRUE(win32::PostDeviceInput(std::move(mark)));
      ::SendMessage(hwnd, WM_COMMAND, c.command, 0);
    });
    EXPECT_EQ(sessiontest::ReadFile(Root() / "programs.txt"), c.started);
  }
  unsetenv("AURELON_STAND_IN_HOLD");
  g_strAppFolder = appFolder;
}

// The prescription packager runs from the application folder, in it, with
// no arguments; the browser goes on only a second after it ended.
TEST_F(SessionRoads, ThePrescriptionPackagerRunsAndTheBrowserSettlesAfterIt) {
  const fs::path programs = Root() / "programs";
  fs::create_directories(programs);
  for (const auto& entry : fs::directory_iterator(sessiontest::AppFolder()))
    fs::create_symlink(entry.path(), programs / entry.path().filename());
  fs::create_symlink(AURELON_STAND_IN_PROGRAM, programs / "prescription_packager.exe");
  setenv("AURELON_TEST_DATA_ROOT", Root().c_str(), 1);
  const CString appFolder = g_strAppFolder;
  g_strAppFolder = sessiontest::SuitePath(programs);
  RunBrowser([](Dlg&, HWND hwnd) {
    const auto start = win32::CurrentClock().Steady();
    ::SendMessage(hwnd, WM_COMMAND, Dlg::kPrescriptionPackagerCommand, 0);
    EXPECT_GE(win32::CurrentClock().Steady() - start, std::chrono::milliseconds(1000));
  });
  g_strAppFolder = appFolder;
  EXPECT_EQ(sessiontest::ReadFile(Root() / "programs.txt"), "prescription_packager.exe\n");
}

}  // namespace

namespace {

// The replay of a script session checks its components on a worker behind
// the wait dialog; what the check finds, and what the computer answers for
// the media the screens need, decide whether the browser hands the session
// over.
class ScriptReplayCheck : public SessionRoads {
 protected:
  void SetUp() override {
    SessionRoads::SetUp();
    reviewtest::MakeScreen({"dvd.scr", _T("Disc"), _T(""), 0, {_T("INSERT INTO DVD (ZoomActionSource) VALUES (0)")}});
    reviewtest::MakeScreen(
        {"cd.scr", _T("Music"), _T(""), 0, {_T("INSERT INTO Sound (AudioAbove, AudioBelow) VALUES (6, 0)")}});
    responder.OnDialog(CWarningDlg::IDD, [](HWND) -> win32::ModalAnswer { return std::nullopt; });
    SessionNeedsProbes& probes = TheSessionNeedsProbes();
    probes.countCdDrives = [this] { return cdDrives; };
    probes.findAudioCd = [] { return true; };
    probes.chooseAudioCdDrive = [](HWND) { return true; };
    probes.scanDvdDrives = [this] { return dvdDrives; };
    probes.lockDvdTray = [this](bool lock) { trayLocked = lock; };
    // The wait box's hourglass frames would be this process's first
    // pictures, and opening the image library for them takes longer than
    // these checks' workers: the box would end before it is up. A program
    // has opened it by then, for its first window's pictures.
    FreeImage_GetFIFFromFormat("PNG");
  }
  void TearDown() override {
    ResetSessionNeedsProbes();
    SessionRoads::TearDown();
  }
  // Counts the dialogs made over the browser (the wait box the check runs
  // behind) while the replay is asked for: one is made for every check,
  // however soon its worker ends, while a box whose worker ended before the
  // thread first went idle is never answered.
  static LRESULT CALLBACK CountDialogs(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
      const CREATESTRUCT* window = reinterpret_cast<const CBT_CREATEWND*>(lParam)->lpcs;
      if (window->hwndParent == browserWindow && window->lpszClass && std::u16string_view(window->lpszClass) == u"#32770")
        ++waitShown;
    }
    return CallNextHookEx(countingHook, code, wParam, lParam);
  }
  static void ClickReplayCountingWaits(HWND browser) {
    browserWindow = browser;
    countingHook = SetWindowsHookEx(WH_CBT, CountDialogs, nullptr, GetCurrentThreadId());
    Click(browser, Dlg::kReplay);
    UnhookWindowsHookEx(countingHook);
  }
  // The recorded script copy shows the screen in its one step.
  static void RecordedScreen(const TCHAR* screen) {
    CADODatabase database;
    ASSERT_TRUE(database.Open(sessiontest::SuitePath(SessionFolder(1, 1) / "Protocol.dat")));
    ASSERT_TRUE(database.Execute(_T("DELETE FROM StepDurations")));
    CString row;
    row.Format(_T("INSERT INTO StepDurations (ActivityNumber, StepNumber, StepType, ScreenName) VALUES (1, 1, 0, '%s')"),
               screen);
    ASSERT_TRUE(database.Execute(row));
  }

  static inline HWND browserWindow = nullptr;
  static inline HHOOK countingHook = nullptr;
  static inline int waitShown = 0;
  int cdDrives = 1;
  int dvdDrives = 1;
  bool trayLocked = false;
};

TEST_F(ScriptReplayCheck, WhatTheCheckFindsDecidesTheReplay) {
  const std::u16string missing =
      std::u16string((LoadLangString(189) + g_strDataRoot + _T("\\Screens\\set\\gone.scr")).GetString());
  struct Case {
    const TCHAR* screen;
    int cdDrives;
    int dvdDrives;
    std::vector<std::u16string> boxes;
    bool checked;  // the components were found: the working settings are made
    bool replayed;
    bool trayLocked;
  };
  const Case cases[] = {
      {_T("a.scr"), 1, 1, {}, true, true, false},
      {_T("gone.scr"), 1, 1, {missing}, false, false, false},
      {_T("dvd.scr"), 1, 1, {}, true, true, true},
      {_T("dvd.scr"), 1, 0, {Text(538) + Text(711)}, true, false, false},  // answered No
      {_T("cd.scr"), 0, 1, {Text(778)}, true, false, false},
  };
  const std::thread::id uiThread = std::this_thread::get_id();
  for (const Case& c : cases) {
    ASSERT_NO_FATAL_FAILURE(RecordedScreen(c.screen));
    fs::remove(Root() / "SettingsTemp.dat");
    cdDrives = c.cdDrives;
    dvdDrives = c.dvdDrives;
    trayLocked = false;
    waitShown = 0;
    const INT_PTR result = RunBrowser(
        [](Dlg&, HWND hwnd) {
          SelectRows(hwnd, Dlg::kSessionList, {0});
          ClickReplayCountingWaits(hwnd);
        },
        IDNO);
    const CString screen(c.screen);
    EXPECT_EQ(waitShown, 1) << screen;
    EXPECT_EQ(result, c.replayed ? IDOK : IDCANCEL) << screen;
    EXPECT_EQ(boxes, c.boxes) << screen;
    EXPECT_EQ(fs::exists(Root() / "SettingsTemp.dat"), c.checked) << screen;
    EXPECT_EQ(trayLocked, c.trayLocked) << screen;
    for (const std::thread::id& thread : boxThreads) EXPECT_EQ(thread, uiThread) << screen;
  }
  // The needs the launcher reads after the replay are those of the last
  // screens checked.
  EXPECT_FALSE(g_SessionMediaNeeds.dvdInstrument);
  EXPECT_TRUE(g_SessionMediaNeeds.audioKind6);
}

// A replay that locked the tray and then ended before a session ran leaves
// the tray marked locked; the next replay of a DVD screen locks the tray
// of the drive it finds all the same.
TEST_F(ScriptReplayCheck, ATrayLeftMarkedLockedIsLockedAgainForTheNextReplay) {
  const testsupport::VideoDvdSystem computer(Root() / "dvd system");
  SessionNeedsProbes& probes = TheSessionNeedsProbes();
  probes.scanDvdDrives = &ScanDvdDrives;
  probes.lockDvdTray = [](bool lock) { LockDvdTray(lock ? 1 : 0); };
  LockDvdTray(1);  // the earlier replay's lock
  ASSERT_TRUE(IsDvdTrayLocked());
  testsupport::VideoDvdSystem::TrayRequests().clear();
  ASSERT_NO_FATAL_FAILURE(RecordedScreen(_T("dvd.scr")));
  const INT_PTR result = RunBrowser([](Dlg&, HWND hwnd) {
    SelectRows(hwnd, Dlg::kSessionList, {0});
    Click(hwnd, Dlg::kReplay);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(testsupport::VideoDvdSystem::TrayRequests(), std::vector<bool>{true}) << "the tray is locked for the replay";
  EXPECT_TRUE(IsDvdTrayLocked());
}

}  // namespace

namespace {

TEST(ExcelExportOptions, TheExportFileNameBecomesATextFileNameOrIsRefused) {
  const struct {
    const TCHAR* typed;
    const TCHAR* stored;  // nullptr: refused
  } cases[] = {
      {_T("report"), _T("report.txt")}, {_T("report.csv"), _T("report.txt")}, {_T("a.b.c"), _T("a.txt")},
      {_T("report."), _T("report.txt")}, {_T("50%"), nullptr},              {_T("a|b"), nullptr},
      {_T("..\\up"), nullptr},
  };
  for (const auto& c : cases) {
    CString name = c.typed;
    EXPECT_EQ(CExcelExportOptions::NormaliseExportFileName(name), c.stored != nullptr) << CString(c.typed);
    if (c.stored != nullptr) EXPECT_EQ(name, CString(c.stored)) << CString(c.typed);
  }
}

// The browser opens the options of an open-display session, which keep
// them in its own settings; a script session's are its script's.
TEST_F(SessionRoads, ExcelOptionsAreKeptInTheOpenDisplaySessionsSettings) {
  PutFile(Root() / "ExcelReports" / "Week.xlsx", "workbook");
  responder.OnDialog(CExcelExportOptions::IDD, [](HWND options) -> win32::ModalAnswer {
    ::SetDlgItemText(options, CExcelExportOptions::kFileNameEdit, _T("  week.csv "));
    Click(options, CExcelExportOptions::kAutoLaunchBox);  // checks it and opens the workbook list
    EXPECT_TRUE(Enabled(options, CExcelExportOptions::kWorkbookList));
    ::SendDlgItemMessage(options, CExcelExportOptions::kWorkbookList, CB_SETCURSEL, 0, 0);
    Click(options, IDOK);
    return std::nullopt;
  });
  RunBrowser([](Dlg&, HWND hwnd) {
    SelectRows(hwnd, Dlg::kSessionList, {0});
    ::SendMessage(hwnd, WM_COMMAND, Dlg::kExcelOptionsCommand, 0);
    SelectRows(hwnd, Dlg::kSessionList, {1});
    ::SendMessage(hwnd, WM_COMMAND, Dlg::kExcelOptionsCommand, 0);
  });
  EXPECT_EQ(boxes, std::vector<std::u16string>{Text(260)});
  CADODatabase database;
  ASSERT_TRUE(database.Open(sessiontest::SuitePath(SessionFolder(1, 2) / "Settings.dat")));
  CRecSessionSettings row(&database);
  row.Open(CADORecordset::openTable, nullptr, true);
  EXPECT_EQ(row.ExportFileName, CString(_T("week.txt")));
  EXPECT_EQ(row.ExcelFileName, CString(_T("Week.xlsx")));
  EXPECT_TRUE(row.AutoExcelLaunch);
}

}  // namespace
