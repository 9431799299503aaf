// The session window's text report: the sections the shown screen and the
// session offer, the choices stored even when the options dialog is
// cancelled, and an HTML report written with what was chosen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DialogDriving.h"
#include "KeptReportFactory.h"
#include "SessionEnvironment.h"
#include "SessionWindowSupport.h"
#include "TestSet.h"
#include "datafiles/CProgressDialog.h"
#include "datafiles/DataFileStamping.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionEventStore.h"
#include "datafiles/TextNumbers.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "db/ScreenRecords.h"
#include "db/ScriptRecords.h"
#include "db/SettingsRecords.h"
#include "dialogs/DialogParts.h"
#include "reports/CPrintSession.h"
#include "review/CSetODStatistics.h"
#include "review/SessionWindowIds.h"
#include "scripts/CProtocol.h"
#include "testsupport/DatabaseRows.h"
#include "win32/Hook.h"
#include "win32/Responder.h"

namespace session_report_test {

namespace fs = std::filesystem;

// Builds a small data root (channel set, screen and settings working copy), opens a session window
// over it in review mode, and lets a test ask for the offered sections or send the text report
// command. Tests change what is offered by adding rows to the screen or the working copy and
// events to the session's list. The responder answers the modal dialogs and boxes that open inside
// such a call, so its answers must be registered beforehand. Review state, event list and program
// objects are global: SetUp resets them before the window is made, and TearDown clears them again.
class SessionReportCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes before everything that asks for DataRoot(). The plain copy_file calls below throw when
    // their target exists, so they rely on a root without earlier copies.
    sessiontest::FreshDataRoot();
    // The state outlives a test: a reviewChanged flag set by one would otherwise reach the next.
    // The mode is set after this reset, which would wipe it.
    TheReviewState() = ReviewState{};
    TheReviewState().sessionMode = kSessionReview;
    ClearSessionEventList();
    const fs::path root = sessiontest::DataRoot();
    fs::create_directories(root / "Channels");
    fs::copy_file(sessiontest::AppFolder() / "ChannelSets.emp", root / "Channels" / "set.chs");
    Program().m_strCurrentChannelSetFile = u"set.chs";
    fs::create_directories(root / "Screens" / "set");
    screen = root / "Screens" / "set" / "Main.scr";
    fs::copy_file(sessiontest::AppFolder() / "Screens.emp", screen);
    // The screen is a fresh copy of a template and gets its trailer here, before the window that
    // reads it is created.
    ASSERT_TRUE(WriteScreenTrailer(TScreenFileInfo{}, sessiontest::SuitePath(screen), true));
    workingCopy = root / "SettingsTemp.dat";
    fs::copy_file(sessiontest::AppFolder() / "Settings.emp", workingCopy);
    ASSERT_TRUE(WriteSessionFileTrailer(sessiontest::SuitePath(workingCopy), false, true));
    frame = NewSessionWindow(kSessionReview);  // deletes itself with its window
    ASSERT_TRUE(frame->Create(nullptr, u"Session"));
    // The file name goes into slot 0 while the current screen is number 1. Rows added to Main.scr
    // are found through this pair.
    frame->m_strScreenFiles[0] = u"Main.scr";
    frame->m_nCurrentScreen = 1;
  }
  // The window goes first, while the state it was built on still stands. It deletes itself, so
  // there is no delete here and the pointer must not be used afterwards.
  void TearDown() override {
    frame->DestroyWindow();
    ClearSessionEventList();
    Program().m_dbClients.Close();
    Program().m_strCurrentChannelSetFile.Empty();
    TheReviewState() = ReviewState{};
  }
  // The type decides which report section the screen offers. The counter is raised before use, so
  // the first instrument of a test gets ControlID 1 and each later one the next number.
  void AddInstrument(int type) {
    fixture::AddRow<CRecControlInfo>(sessiontest::SuitePath(screen), [&](CRecControlInfo& r) {
      r.Type = static_cast<short>(type);
      r.ControlID = static_cast<short>(++controls);
    });
  }
  // A filter instrument lives in another record type than the controls but draws its ControlID
  // from the same counter, so the two kinds do not share a number on one screen.
  void AddFilterInstrument() {
    fixture::AddRow<CRecSettingsInstr>(sessiontest::SuitePath(screen), [&](CRecSettingsInstr& r) {
      r.SettingsType = 0;
      r.ControlID = static_cast<short>(++controls);
    });
  }

  fs::path screen, workingCopy;
  int controls = 0;
  CDBChannelSet set;
  // Built from the set above, which must therefore stay declared before it.
  BoundChannelSet bound{set};
  win32::ScriptedResponder responder;
  // Not owned: the window deletes itself when TearDown destroys it.
  CMainFrame* frame = nullptr;
};

// Notes always; each graph family, the filters, statistics and markers as
// the screen and the session have them. Temporary markers are no markers.
TEST_F(SessionReportCommand, TheOfferedSectionsFollowTheScreenAndTheSession) {
  using P = CPrintSession;
  // The comparison is with a filled optional, so a result without a value fails too, instead of
  // passing for an empty set of sections.
  EXPECT_EQ(frame->AvailableReportSections(), std::optional<int>(P::kNotes)) << "an empty screen";
  struct Step {
    const char* what;
    std::function<void()> add;
    // The section flag that this step must add; 0 for a step that must change nothing.
    int gained;
  };
  // The steps build on one another and run in this order on one screen and one session. A step put
  // elsewhere in the list changes what the later ones start from.
  const Step steps[] = {
      {"a templated line graph", [&] { AddInstrument(34); }, P::kGraphs},
      {"a histogram", [&] { AddInstrument(16); }, P::kHistograms},
      {"an event average", [&] { AddInstrument(20); }, P::kSea},
      {"a Lissajous figure", [&] { AddInstrument(27); }, P::kLissajous},
      {"a filter settings instrument", [&] { AddFilterInstrument(); }, P::kFilters},
      {"a temporary marker", [&] { AddSessionEvent(1.0, kEventTemporaryOn, u"T"); }, 0},
      {"a user marker", [&] { AddSessionEvent(2.0, kEventUserMarker, u"UM1"); }, P::kMarkers},
      {"statistics chosen in the review",
       [&] {
         // The choice stores its row in the working settings; the window
         // counts the review's rows again.
         fixture::AddRow<CRecODStatistics>(sessiontest::SuitePath(workingCopy), [](CRecODStatistics& r) {
           r.VirtualChannelNumber = 101;
           r.Review = TRUE;
         }, true);
         // The row was added after SetUp wrote the trailer, so the trailer is written again before
         // the window reads the file.
         ASSERT_TRUE(WriteSessionFileTrailer(sessiontest::SuitePath(workingCopy), false, true));
         ASSERT_TRUE(WriteChannelSetTrailer(
             TChannelSetFileInfo{}, sessiontest::SuitePath(sessiontest::DataRoot() / "Channels" / "set.chs"), true));
         // The dialog opens and ends inside OnConfigureStatistics, so both answers have to be
         // waiting before that call.
         responder.OnDialog(CSetODStatistics::IDD, IDOK);
         responder.OnMessageBox(u"", IDOK);  // the empty set has no channels to offer
         frame->OnConfigureStatistics();
       },
       P::kStatistics},
      {"a sensor location",
       [&] {
         // Asked before and after the row is added: the change from false to true shows that the
         // row makes the difference.
         EXPECT_FALSE(CMainFrame::HasSensorLocations(nullptr));
         fixture::AddRow<CRecSensorLocations>(sessiontest::SuitePath(workingCopy),
                                              [](CRecSensorLocations& r) { r.PChannelNumber = 1; });
         ASSERT_TRUE(WriteSessionFileTrailer(sessiontest::SuitePath(workingCopy), false, true));
         EXPECT_TRUE(CMainFrame::HasSensorLocations(nullptr));
       },
       P::kSensorLocations},
  };
  // Flags gather with OR. After the first two steps the window must offer notes, graphs and
  // histograms together; the temporary marker's 0 leaves the value as the step before it had it.
  int expected = P::kNotes;
  for (const Step& step : steps) {
    step.add();
    expected |= step.gained;
    EXPECT_EQ(frame->AvailableReportSections(), std::optional<int>(expected)) << step.what;
  }
}

// A working copy that cannot be opened is told when the report's sections
// are worked out, and the report goes on without the sensor locations; the
// menu, which asks at every opening, says nothing.
TEST_F(SessionReportCommand, AnUnreadableWorkingCopyIsToldOnlyByTheReport) {
  fs::remove(workingCopy);
  responder.OnMessageBox(u"", IDOK);
  // Gathers the texts of the message boxes shown so far, in order. Two calls that give equal lists
  // show that no box opened between them.
  const auto boxes = [&] {
    std::vector<std::u16string> texts;
    for (const auto& request : responder.Requests())
      if (request.kind == win32::ModalKind::MessageBox) texts.push_back(request.text);
    return texts;
  };
  EXPECT_EQ(frame->AvailableReportSections(), std::optional<int>(CPrintSession::kNotes));
  // A copy taken before the menu's question is asked, for the comparison after it.
  const std::vector<std::u16string> told = boxes();
  ASSERT_FALSE(told.empty());
  // The last box is the one checked, so earlier boxes would not disturb the test. Its text is the
  // message followed directly by the working copy's path.
  EXPECT_EQ(told.back(), testsupport::Text(kTextCannotOpen) + std::u16string(DialogWorkingCopyPath().GetString()));
  EXPECT_FALSE(CMainFrame::HasSensorLocations(nullptr));
  EXPECT_EQ(boxes(), told) << "the menu's question tells nothing";
}

// What the user was shown, in order: each progress box as it opens, each
// message box's text.
constexpr char16_t kProgressBox[] = u"(progress box)";
// The hook procedure is a plain function and cannot capture a test's variables, so both reach the
// list through this static. It lives on after a test, which is why the test clears it first.
std::vector<std::u16string>& ShownInOrder() {
  static std::vector<std::u16string> shown;
  return shown;
}

// For a child window the hMenu field of the creation data holds the control's id. The creation of
// the progress box's description control therefore marks the moment the box opens.
LRESULT CALLBACK RecordOpeningProgressBox(int code, WPARAM wParam, LPARAM lParam) {
  const auto* creation = reinterpret_cast<const CBT_CREATEWND*>(lParam);
  // The code is checked first because lParam points to a CBT_CREATEWND for this code alone; with
  // other codes the pointer must not be followed.
  if (code == HCBT_CREATEWND &&
      creation->lpcs->hMenu == reinterpret_cast<HMENU>(INT_PTR(CProgressDialog::kDescriptionId)))
    ShownInOrder().push_back(kProgressBox);
  // The next hook's answer is handed back, since a nonzero result of this procedure's own would
  // stop the window from being created.
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// A changed review is processed again before the session's own sections are
// looked for: an unreadable working copy is told after the progress box.
TEST_F(SessionReportCommand, TheReplayComesBeforeTheWorkingCopyIsRead) {
  AddInstrument(4);
  // Marks the review as changed, which makes the command process the session again and so open the
  // progress box.
  TheReviewState().reviewChanged = true;
  fs::remove(workingCopy);
  ShownInOrder().clear();
  // The request is already in the list while its answer is worked out, so back() is the very box
  // being answered.
  responder.OnMessageBox(u"", [&] {
    ShownInOrder().push_back(responder.Requests().back().text);
    return INT_PTR(IDOK);
  });
  responder.OnDialog(CPrintSession::IDD, IDCANCEL);
  // With no module and this thread's id the hook sees just this thread's windows. It is set after
  // the session window exists and removed right after the command, so the list covers the command
  // alone.
  const HHOOK watch = SetWindowsHookEx(WH_CBT, RecordOpeningProgressBox, nullptr, GetCurrentThreadId());
  frame->SendMessage(WM_COMMAND, sessionwnd::kTextReport, 0);
  UnhookWindowsHookEx(watch);
  const std::u16string cannotOpen =
      testsupport::Text(kTextCannotOpen) + std::u16string(DialogWorkingCopyPath().GetString());
  const std::vector<std::u16string>& shown = ShownInOrder();
  const auto replayed = std::find(shown.begin(), shown.end(), kProgressBox);
  const auto told = std::find(shown.begin(), shown.end(), cannotOpen);
  // Both finds must have succeeded before their positions are compared; end() would otherwise
  // count as a late position.
  ASSERT_NE(replayed, shown.end());
  ASSERT_NE(told, shown.end());
  EXPECT_LT(replayed - shown.begin(), told - shown.begin()) << "the progress box opens first";
}

// The dialog's choices reach the Settings row whichever button closed it;
// a cancelled dialog writes no report.
TEST_F(SessionReportCommand, ACancelledOptionsDialogStillStoresItsChoices) {
  sessiontest::OpenClientDatabaseWith(1, u"Vidal");
  // The row starts with Status 0x001. One click on the graphs box has to add its flag to the
  // stored value.
  fixture::AddRow<CRecSettings>(sessiontest::SuitePath(sessiontest::DataRoot() / "csdb.qzr"),
                                [](CRecSettings& r) { r.Status = 0x001; });
  AddInstrument(4);
  bool graphsOffered = false;
  // The handler works the dialog as a user would and closes it with its own Cancel command, so the
  // dialog's closing code runs.
  responder.OnDialog(CPrintSession::IDD, [&](HWND dialog) -> win32::ModalAnswer {
    graphsOffered = ::IsWindowEnabled(::GetDlgItem(dialog, CPrintSession::kGraphsId)) != FALSE;
    ::SendDlgItemMessage(dialog, CPrintSession::kGraphsId, BM_CLICK, 0, 0);
    ::SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    // No answer is given for the responder to end the dialog with; the Cancel sent above has done
    // that.
    return std::nullopt;
  });
  frame->SendMessage(WM_COMMAND, sessionwnd::kTextReport, 0);
  EXPECT_TRUE(graphsOffered);
  CMainFrame::ReportSettings stored;
  // Read back from the database, so the test sees what was stored and not what the window
  // remembers.
  ASSERT_TRUE(CMainFrame::ReadReportSettings(stored));
  EXPECT_EQ(stored.status & CPrintSession::kGraphs, CPrintSession::kGraphs);
  EXPECT_FALSE(fs::exists(sessiontest::DataRoot() / "Temp")) << "no report was begun";
}

// With markers chosen, the HTML report holds the session's user marker.
TEST_F(SessionReportCommand, AnHtmlReportHoldsTheChosenMarkers) {
  sessiontest::OpenClientDatabaseWith(1, u"Vidal");
  g_nCurrentClientID = 1;
  fixture::AddRow<CRecSettings>(sessiontest::SuitePath(sessiontest::DataRoot() / "csdb.qzr"),
                                [](CRecSettings& r) { r.Status = 0x001; });
  // The marker is in the list before the command is sent, so the dialog finds the markers section
  // on offer.
  AddSessionEvent(2.0, kEventUserMarker, u"Breath hold");
  // The factory fills this vector while the report is written, so it is declared first and must
  // outlive the installed factory.
  std::vector<fs::path> built;
  InstallReportFactory(std::make_unique<KeptReportFactory>(built));
  frame->m_nReportSettleMs = 0;
  responder.OnDialog(CPrintSession::IDD, [&](HWND dialog) -> win32::ModalAnswer {
    ::SendDlgItemMessage(dialog, CPrintSession::kMarkersId, BM_CLICK, 0, 0);
    ::SendMessage(dialog, WM_COMMAND, IDOK, 0);
    return std::nullopt;
  });
  responder.OnMessageBox(u"", INT_PTR(IDOK));
  frame->SendMessage(WM_COMMAND, sessionwnd::kTextReport, 0);
  // Takes the test's factory out before the vector it writes to goes out of scope.
  InstallReportFactory(nullptr);
  ASSERT_EQ(built.size(), 1u);
  const std::string html = sessiontest::ReadFile(built[0]);
  EXPECT_NE(html.find("Breath hold"), std::string::npos);
  g_nCurrentClientID = 0;
}

// The review tool bar's report button and both menu items are offered in
// review; the text report has no rule of its own.
TEST_F(SessionReportCommand, TheTextReportIsOfferedInReview) {
  EXPECT_TRUE(ItemEnabledBy(*frame, sessionwnd::kTextReport));
  EXPECT_TRUE(ItemEnabledBy(*frame, sessionwnd::kTextReportItem));
}

// A script session reviewed activity by activity: three activities of ten
// seconds, the script's working copy also kept as the session's own.
class ActivityReviewReport : public SessionReportCommand {
 protected:
  // Three activities of 10 s make a recording of 30 s; the activity with index i starts at i * 10
  // s.
  static constexpr int kActivities = 3;
  static constexpr float kSeconds = 10.0f;
  void SetUp() override {
    SessionReportCommand::SetUp();
    // An ASSERT inside WriteScript leaves just that method; the wrapper makes SetUp stop as well.
    ASSERT_NO_FATAL_FAILURE(WriteScript());
    frame->m_bOpenDisplay = false;
    script = std::make_unique<CProtocol>(static_cast<IScriptWindow*>(frame));
    script->LoadScript(frame, true);
    ASSERT_TRUE(script->IsLoaded());
    // The window borrows the script; the fixture's unique_ptr keeps it.
    frame->m_pProtocol = script.get();
    ASSERT_TRUE(frame->CreateSessionBars());
    TheReviewState().sessionLength = kActivities * kSeconds;
    frame->m_bInitialised = true;
    frame->SetTimeFrame(sessionwnd::kFitToActivity, true);
  }
  // The script is detached before the base destroys the window, and is freed later with the
  // fixture, so the window does not meet a dead pointer.
  void TearDown() override {
    frame->m_pProtocol = nullptr;
    Program().m_strCurrentScriptFile.Empty();
    g_nCurrentClientID = g_nCurrentSessionID = 0;
    SessionReportCommand::TearDown();
  }
  // Writes the same three activities twice: as a script with steps and screens, and as the working
  // copy with cycles and durations. One cycle of one 10 s step gives each activity its 10 s, and
  // the three add up to the 30 s of the copy's Duration.
  void WriteScript() {
    const fs::path root = sessiontest::DataRoot();
    const fs::path session = root / "Clients" / "1" / "Sess0001";
    fs::create_directories(root / "Scripts");
    fs::create_directories(session);  // where the copy's schema check works
    fs::copy_file(sessiontest::AppFolder() / "Protocols.emp", root / "Scripts" / "walk.prt");
    fs::copy_file(sessiontest::AppFolder() / "Protocol.emp", root / "Protocol.dat");
    const CString scriptFile = sessiontest::SuitePath(root / "Scripts" / "walk.prt");
    const CString copy = sessiontest::SuitePath(root / "Protocol.dat");
    fixture::AddRow<CRecProtocol>(scriptFile, [](CRecProtocol& r) {
      r.Description = u"Walk";
      r.ChannelSet = u"set.chs";
      r.NumberOfActivities = kActivities;
    }, true);
    fixture::AddRow<CRecProtocolInfo>(copy, [](CRecProtocolInfo& r) {
      r.ProtocolFileName = u"walk.prt";
      r.Duration = kActivities * kSeconds;
    });
    for (short activity = 1; activity <= kActivities; ++activity) {
      fixture::AddRow<CRecActivity>(scriptFile, [&](CRecActivity& r) {
        r.ActivityNumber = activity;
        r.Description.Format(u"Activity %d", activity);
        r.NumberOfSteps = 1;
      });
      fixture::AddRow<CRecStep>(scriptFile, [&](CRecStep& r) {
        r.ActivityNumber = activity;
        r.StepNumber = 1;
        r.InstrumentScreen = u"Main.scr";
      });
      fixture::AddRow<CRecActivityCycles>(copy, [&](CRecActivityCycles& r) {
        r.ActivityNumber = activity;
        r.NumberOfCycles = 1;
        r.ActivityDuration = kSeconds;
        r.ActivityDescription.Format(u"Activity %d", activity);
      });
      fixture::AddRow<CRecStepDurations>(copy, [&](CRecStepDurations& r) {
        r.ActivityNumber = activity;
        r.StepNumber = 1;
        r.StepDuration = kSeconds;
        r.ScreenName = u"Main.scr";
      });
    }
    // Both files are stamped after their last row has been added; a row added later would come
    // after the stamp.
    ASSERT_EQ(StampScriptFile(scriptFile), stampDone);
    ASSERT_EQ(StampSessionProtocolFile(copy), stampDone);
    Program().m_strCurrentScriptFile = u"walk.prt";
    g_nCurrentClientID = g_nCurrentSessionID = 1;
    // The session's own copy is taken last, so it holds the rows and the stamp.
    fs::copy_file(root / "Protocol.dat", session / "Protocol.dat");
  }
  void StepRight() { frame->m_wndToolBar.SendMessage(WM_HSCROLL, SB_LINERIGHT, 0); }

  std::unique_ptr<CProtocol> script;
};

// Each step shows the next activity; a dragged thumb the one it stands on.
TEST_F(ActivityReviewReport, TheScrollBarShowsOneActivityAtATime) {
  EXPECT_EQ(frame->m_nCurrentActivityIndex, 0);
  StepRight();
  EXPECT_EQ(frame->m_nCurrentActivityIndex, 1);
  EXPECT_DOUBLE_EQ(frame->m_reviewWindowStart, kSeconds);
  EXPECT_DOUBLE_EQ(TheReviewState().timeWindow, kSeconds);
  // The thumb position is an activity index, not a time: 0 starts the window at 0 s and 2 at 20 s.
  frame->TrackThumb(0);
  EXPECT_DOUBLE_EQ(frame->m_reviewWindowStart, 0.0);
  frame->TrackThumb(2);
  EXPECT_EQ(frame->m_nCurrentActivityIndex, 2);
  EXPECT_EQ(frame->m_wndScrollBar.GetScrollPos(), 2);
  EXPECT_DOUBLE_EQ(frame->m_reviewWindowStart, 2 * kSeconds);
}

// The report's line graphs, activity by activity, walk the whole recording
// and leave the review at its start; the review then shows the activity
// the scroll bar stands on, and stepping goes on from there.
TEST_F(ActivityReviewReport, AfterAReportTheReviewShowsTheActivityOfItsScrollBar) {
  sessiontest::OpenClientDatabaseWith(1, u"Vidal");
  fixture::AddRow<CRecSettings>(sessiontest::SuitePath(sessiontest::DataRoot() / "csdb.qzr"), [](CRecSettings& r) {
    r.Status = CPrintSession::kNotes;
    r.GraphScale = 1;  // partial: activity by activity
  });
  AddInstrument(4);
  // Moves off the first activity, so that the return to index 0 after the report can be seen.
  StepRight();
  ASSERT_EQ(frame->m_nCurrentActivityIndex, 1);
  std::vector<fs::path> built;
  InstallReportFactory(std::make_unique<KeptReportFactory>(built));
  frame->m_nReportSettleMs = 0;
  responder.OnDialog(CPrintSession::IDD, [&](HWND dialog) -> win32::ModalAnswer {
    ::SendDlgItemMessage(dialog, CPrintSession::kGraphsId, BM_CLICK, 0, 0);
    ::SendMessage(dialog, WM_COMMAND, IDOK, 0);
    return std::nullopt;
  });
  responder.OnMessageBox(u"", INT_PTR(IDOK));
  frame->SendMessage(WM_COMMAND, sessionwnd::kTextReport, 0);
  InstallReportFactory(nullptr);
  Program().m_dbClients.Close();
  ASSERT_EQ(built.size(), 1u);
  const std::string html = sessiontest::ReadFile(built[0]);
  EXPECT_NE(html.find("3: Activity 3"), std::string::npos) << "the pictures went through every activity";
  EXPECT_EQ(frame->m_wndScrollBar.GetScrollPos(), 0);
  EXPECT_EQ(frame->m_nCurrentActivityIndex, 0);
  EXPECT_DOUBLE_EQ(frame->m_reviewWindowStart, 0.0);
  EXPECT_DOUBLE_EQ(TheReviewState().timeWindow, kSeconds);
  // Goes from 0 to 1. Had the review stayed at the last activity the report drew, this step could
  // not end there.
  StepRight();
  EXPECT_EQ(frame->m_nCurrentActivityIndex, 1);
  EXPECT_DOUBLE_EQ(frame->m_reviewWindowStart, kSeconds);
}

}  // namespace session_report_test
