// The session window's statistics commands over a reviewed open-display
// recording (a ramp: sample j is j) shown by a line graph: when the
// selected-area command is offered, and the selected-area report reached
// from the review tool bar's statistics button, whose graph pictures are
// files beside the report's page that show the graph's trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <regex>
#include <string>

#include "DocxChecks.h"
#include "FakeRecording.h"
#include "KeptReportFactory.h"
#include "RecordedSession.h"
#include "RecordingOpener.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "SessionEnvironment.h"
#include "SessionWindowSupport.h"
#include "SimulatorRecording.h"
#include "TestSet.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/Formatting.h"
#include "datafiles/GlobalOptions.h"
#include "datafiles/ProgramTexts.h"
#include "db/CADODatabase.h"
#include "db/ChannelSetRecords.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "db/ScreenRecords.h"
#include "docx/DocxModel.h"
#include "com/Activation.h"
#include "reports/SessionReportSections.h"
#include "win32/Module.h"
#include "gdi/Gdi.h"
#include "gdi/MenuLook.h"
#include "instruments/CLinegraphInstrument.h"
#include "instruments/ReviewState.h"
#include "mfc/CCmdUI.h"
#include "reports/CPrintSession.h"
#include "reports/CReportFactory.h"
#include "reports/CXmlDocument.h"
#include "datafiles/LanguageTexts.h"
#include "win32/Utf.h"
#include "reports/SessionReportGenerator.h"
#include "review/CSelectedAreaStatistics.h"
#include "review/ReviewStatistics.h"
#include "datafiles/SessionEventFiles.h"
#include "datafiles/SessionEventStore.h"
#include "reports/CSetPreDefinedLabels.h"
#include "review/SessionWindowIds.h"
#include "testsupport/DatabaseRows.h"
#include "win32/Path.h"
#include "win32/Responder.h"

namespace areacommandtest {

namespace fs = std::filesystem;
using AreaDlg = CSelectedAreaStatistics;

// At 256 samples a second for 4 seconds the ramp has 1024 samples, valued 0 to 1023. The graph's
// scale, the area times and the expected means below all follow from these two numbers.
constexpr int kRate = 256;
constexpr int kSeconds = 4;
// TracePixels looks for this red by fixed limits, so another trace colour needs other limits
// there.
constexpr COLORREF kTraceColor = RGB(220, 0, 0);
constexpr int kGraphId = 1;

// The real HTML and PDF output, kept where the test finds it; nothing is
// opened for a user.
class CountingCmdUI : public CCmdUI {
 public:
  // Keeps the state the update handler asked for instead of changing a menu or button; any
  // non-zero BOOL counts as on.
  void Enable(BOOL on) override { enabled = on != FALSE; }
  // Starts as true, so a handler that never calls Enable reads as offering the command.
  bool enabled = true;
};

// Pixels of the trace's red (the JPEG blurs it a little) in each quarter
// of a picture; none when it cannot be read. The picture is kept as a PNG
// for a person to look at when a name is given.
struct TraceQuarters {
  int topLeft = 0, topRight = 0, bottomLeft = 0, bottomRight = 0;
  int Total() const { return topLeft + topRight + bottomLeft + bottomRight; }
};

// Loads the picture from its file and sorts the red pixels by quarter. A picture that cannot be
// loaded gives zero in each quarter, so the callers' greater-than checks fail on it without a
// separate error path.
TraceQuarters TracePixels(const fs::path& picture, const char* keptAs = nullptr) {
  TraceQuarters quarters;
  auto bitmap = static_cast<HBITMAP>(
      LoadImage(nullptr, win32::WindowsPath(picture.string()).c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  if (!bitmap) return quarters;
  if (keptAs) {
    fs::create_directories(AURELON_RENDER_DIR);
    gdi::SaveBitmapToPng(bitmap, fs::path(AURELON_RENDER_DIR) / keptAs);
  }
  BITMAP info{};
  GetObject(bitmap, sizeof info, &info);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  for (int y = 0; y < info.bmHeight; ++y)
    for (int x = 0; x < info.bmWidth; ++x) {
      const COLORREF pixel = GetPixel(dc, x, y);
      // The trace is 220, 0, 0 and passes with room for blur. White fails on its green and blue,
      // black on its red.
      if (GetRValue(pixel) <= 160 || GetGValue(pixel) >= 90 || GetBValue(pixel) >= 90) continue;
      // Integer halves put the middle row or column of an odd size into the lower or right part:
      // in a picture 401 wide, x = 200 counts as right.
      const bool top = y < info.bmHeight / 2;
      const bool left = x < info.bmWidth / 2;
      // The nested choice yields one of the four counters itself, not a copy, so the increment
      // lands in the struct.
      ++(top ? (left ? quarters.topLeft : quarters.topRight) : (left ? quarters.bottomLeft : quarters.bottomRight));
    }
  // The bitmap has to leave the device context before it is deleted, since GDI does not delete a
  // bitmap that is still selected.
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);
  return quarters;
}

// Builds a small data folder for each test: a channel set, a screen with one graph, a settings
// database and a recording. SetUp stops short of opening a window, so a test can first add the
// session events it needs and then call OpenReview. Reports built through the installed factory
// leave their paths in built_, where the tests find the files.
class AreaStatisticsCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    sessiontest::FreshDataRoot("en_US.UTF-8");
    // The review state and the event list are shared by the whole process, so they are emptied
    // here as well as in TearDown; a test must not see what another one left.
    TheReviewState() = ReviewState{};
    ClearSessionEventList();
    RegisterReviewStatistics();
    const fs::path root = sessiontest::DataRoot();
    fs::create_directories(root / "Channels");
    fs::create_directories(root / "Screens" / "set");
    const CString set = Copy("ChannelSets.emp", root / "Channels" / "set.chs");
    fixture::AddRow<CRecPhysChan>(set, [](CRecPhysChan& r) {
      r.PChannelNumber = 1;
      r.EncoderNumber = 1;
      r.Description = u"input";
    });
    // The trailer is written after the last row, and the settings file below keeps the same order,
    // with its database closed first.
    ASSERT_TRUE(WriteChannelSetTrailer(TChannelSetFileInfo{}, set, true));
    screenPath_ = Copy("Screens.emp", root / "Screens" / "set" / "Main.scr");
    WriteScreen();
    ASSERT_TRUE(WriteScreenTrailer(TScreenFileInfo{}, screenPath_, true));
    const CString settings = Copy("Settings.emp", root / "SettingsTemp.dat");
    CADODatabase database;
    ASSERT_TRUE(database.Open(settings));
    // Channel 103 is the virtual channel PrepareRecording adds, the block mean of input 1. The two
    // numbers have to agree for the statistic to have a value. Review is TRUE because these rows
    // are the ones a review shows.
    ASSERT_TRUE(
        database.Execute(_T("INSERT INTO ODStatistics (VirtualChannelNumber, ChannelDescription, Review, ")
                         _T("AlgorithmID, ItemIndex) VALUES (103, 'Mean', TRUE, 0, 0)")));
    database.Close();
    ASSERT_TRUE(WriteSessionFileTrailer(settings, false, true));
    Program().m_strCurrentChannelSetFile = _T("set.chs");
    // Format 0 writes an HTML page, which most tests read back as text. Tests that choose PDF or
    // Word change it after SetUp, and this line undoes a change left by an earlier test.
    g_AcquisitionConfig.ReportFormat = 0;
    InstallReportFactory(std::make_unique<KeptReportFactory>(built_));

    // SetUp runs after construction, so this virtual call reaches a derived fixture's recording.
    // The macro is needed because a failed ASSERT inside a helper returns only from the helper;
    // without it SetUp would go on.
    ASSERT_NO_FATAL_FAILURE(PrepareRecording());
  }
  // The reviewed recording: a ramp on input 1, replayed from memory.
  virtual void PrepareRecording() {
    recording_ = acqtest::RampRecording(kRate, kSeconds);
    acqtest::AddEncoder(set_, 1, {{1, kRate}});
    acqtest::AddVirtual(set_, {103, acqtest::FakeComputation::kBlockMean, 1});
    // The set is given a pointer into recording_, which is why the bytes live in a member and are
    // not touched after this line.
    set_.SetDataBuffer(recording_.data(), recording_.size());
    // The header is parsed before the replay is connected, because the set learns the recording's
    // layout from it.
    ASSERT_TRUE(set_.ParseRecordingHeader());
    ASSERT_NO_FATAL_FAILURE(acqtest::ConnectReplay(set_));
  }
  void TearDown() override {
    // Only OpenReview makes a window, so tests that work on the event list alone arrive here with
    // a null frame.
    if (frame_) frame_->DestroyWindow();
    // The factory reports into built_, a member of this fixture, so it is taken out before the
    // fixture goes away.
    InstallReportFactory(nullptr);
    ClearSessionEventList();
    TheReviewState() = ReviewState{};
  }

  // Copies an empty database from the application folder over any file already at the target, and
  // returns the path in the form the database helpers take.
  static CString Copy(const char* name, const fs::path& target) {
    fs::copy_file(sessiontest::AppFolder() / name, target, fs::copy_options::overwrite_existing);
    return sessiontest::SuitePath(target);
  }

  // One line graph of the ramp, red on white, over the screen's width.
  void WriteScreen() {
    // A graph needs two rows with the same ControlID: this one gives its kind and place, the next
    // its channel, colours and scale.
    fixture::AddRow<CRecControlInfo>(screenPath_, [](CRecControlInfo& r) {
      r.ControlID = kGraphId;
      r.Type = CLinegraphInstrument::kSingleLine;
      r.Left = 10;
      r.Top = 10;
      // With Left at 10 the graph ends at 390, inside the 400 wide window OpenReview sizes.
      r.Width = 380;
      r.Height = 200;
    });
    fixture::AddRow<CRecLinegraph>(screenPath_, [](CRecLinegraph& r) {
      r.ControlID = kGraphId;
      r.ChannelNumber = 1;
      r.ChannelDescription = u"Ramp";
      r.Color = static_cast<int>(kTraceColor);
      r.BackgroundColor = RGB(255, 255, 255);
      r.LineWidth = 3;
      r.YMin = 0;
      // The scale ends at 4 * 256 = 1024, just above the last sample's 1023. A picture of the
      // whole session thus shows the ramp from corner to corner, which the quarter checks rely on.
      r.YMax = kSeconds * kRate;
    });
  }

  // The areas dialog, when it opens, gives the start times its list shows
  // and is cancelled.
  static void ReadAreaStartsAndCancel(win32::ScriptedResponder& responder, std::vector<std::u16string>& starts) {
    // The callback runs later, when the dialog opens, and writes through the reference to the
    // caller's vector, so the vector has to live as long as the responder.
    responder.OnDialog(AreaDlg::IDD, [&starts](HWND dialog) -> win32::ModalAnswer {
      CListCtrl list;
      list.m_hWnd = ::GetDlgItem(dialog, AreaDlg::kAreaListId);
      // Column 1 holds an area's start time; the label AreaRows reads is in column 0.
      for (int row = 0; row < list.GetItemCount(); ++row) starts.emplace_back(list.GetItemText(row, 1).GetString());
      // The list only borrows the dialog's control, so it lets go of the handle before the dialog
      // is closed.
      list.Detach();
      ::SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
      return std::nullopt;
    });
  }

  // The reviewed session's window showing the screen.
  void OpenReview() {
    // The mode and length are set before the window is made, and the screen's instruments are
    // loaded before the recording is read for them. Keep this order when adding a step.
    TheReviewState().sessionMode = kSessionReview;
    TheReviewState().sessionLength = kSeconds;
    // The length is held both in the review state and in this global; a test session has to set
    // both to the same value.
    SessionLength = kSeconds;
    BoundChannelSet bound(set_);
    // The frame is kept in the member at once, so TearDown can destroy the window even when one of
    // the checks below fails.
    frame_ = NewSessionWindow(kSessionReview, true);
    ASSERT_TRUE(frame_->Create(nullptr, u"Session"));
    frame_->MoveWindow(0, 0, 400, 300);
    ASSERT_TRUE(OpenDataFile(frame_->ScreenDatabase(), screenPath_));
    frame_->LoadScreenInstruments(false, true);
    frame_->m_strScreenName = _T("Main.scr");
    ASSERT_TRUE(frame_->BuildReviewToolBar());
    ASSERT_TRUE(frame_->ReadRecordingForReview(kSeconds));
    frame_->SetInstrumentsTimeRange(0, 1);
  }

  // The rows of the selected-area statistics dialog, opened from the tool
  // bar's statistics button.
  std::vector<std::u16string> AreaRows() {
    std::vector<std::u16string> rows;
    win32::ScriptedResponder responder;
    // The button drops a menu down first; the scripted answer picks the selected-area item, and
    // only then can the dialog open.
    responder.OnPopupMenu(sessionwnd::kSelectedAreaStatistics, 1);
    responder.OnDialog(AreaDlg::IDD, [&](HWND dialog) -> win32::ModalAnswer {
      CListCtrl list;
      list.m_hWnd = ::GetDlgItem(dialog, AreaDlg::kAreaListId);
      for (int row = 0; row < list.GetItemCount(); ++row) rows.emplace_back(list.GetItemText(row, 0).GetString());
      list.Detach();
      ::SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
      return std::nullopt;
    });
    frame_->SendMessage(WM_COMMAND, sessionwnd::kShowStatistics, 0);
    // Handles whatever the command left in the message queue while the responder is still in place
    // to answer the dialog.
    PumpMessages();
    // An empty result means that the dialog listed nothing or that it never opened; the rows alone
    // do not tell which.
    return rows;
  }

  static void PumpMessages() {
    MSG msg;
    // Takes messages until the queue is empty and then returns; it does not wait for new ones.
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }

  // Declared before the channel set, so the fake devices are built first and destroyed after it.
  acqtest::FakeDevices fakes_;
  CDBChannelSet set_;
  std::vector<uint8_t> recording_;
  CString screenPath_;
  CMainFrame* frame_ = nullptr;
  std::vector<fs::path> built_;
};

// Asks the window's update handler directly, with no menu involved. The command needs an
// open-display session, settings that did not change, and at least one area mark.
TEST_F(AreaStatisticsCommand, SelectedAreasAreOfferedForMarkedOpenDisplaySessionsOnly) {
  struct Case {
    bool openDisplay;
    bool multiSettings;
    int markerType;  // 0: none
    bool offered;
  };
  // Either end of an area, type 9 or 10, is enough. Type 11, a settings change, is not an area
  // mark. The last two rows keep the mark and spoil one of the other conditions each.
  const Case cases[] = {
      {true, false, 9, true},   {true, false, 10, true}, {true, false, 0, false},
      {true, false, 11, false}, {true, true, 9, false},  {false, false, 9, false},
  };
  for (const Case& c : cases) {
    ClearSessionEventList();
    // Type 0 adds no event at all, which gives the case of a session without marks.
    if (c.markerType) AddSessionEvent(1.0, c.markerType, _T("A"));
    TheReviewState().multiSettingsSession = c.multiSettings;
    TestSessionWindow window(kSessionReview, c.openDisplay);
    // A fresh state for each case, so one case's answer cannot pass for the next one's.
    CountingCmdUI state;
    window.OnUpdateSelectedAreaStatistics(&state);
    EXPECT_EQ(state.enabled, c.offered) << c.openDisplay << c.multiSettings << c.markerType;
  }
}

TEST_F(AreaStatisticsCommand, TheStatisticsButtonOpensTheAreasWhoseReportPicturesTheGraph) {
  // Two events with the same label make one area: type 9 opens A at 1 s and type 10 closes it at 3
  // s.
  AddSessionEvent(1.0, 9, _T("A"));
  AddSessionEvent(3.0, 10, _T("A"));
  ASSERT_NO_FATAL_FAILURE(OpenReview());
  std::vector<std::u16string> areaRows;
  bool graphsOffered = false;
  win32::ScriptedResponder responder;
  responder.OnPopupMenu(sessionwnd::kSelectedAreaStatistics, 1);
  responder.OnDialog(AreaDlg::IDD, [&](HWND dialog) -> win32::ModalAnswer {
    CListCtrl list;
    list.m_hWnd = ::GetDlgItem(dialog, AreaDlg::kAreaListId);
    for (int row = 0; row < list.GetItemCount(); ++row) areaRows.emplace_back(list.GetItemText(row, 0).GetString());
    // The visibility is read before the clicks that follow, while the dialog is as it opened.
    graphsOffered = ::IsWindowVisible(::GetDlgItem(dialog, AreaDlg::kLineGraphsId)) != FALSE;
    ::SendDlgItemMessage(dialog, AreaDlg::kLineGraphsId, BM_CLICK, 0, 0);
    ::SendDlgItemMessage(dialog, AreaDlg::kReportId, BM_CLICK, 0, 0);
    ::SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    return std::nullopt;
  });
  frame_->SendMessage(WM_COMMAND, sessionwnd::kShowStatistics, 0);
  PumpMessages();
  // One row, although the list holds two events: they are the two ends of the same area.
  EXPECT_EQ(areaRows, std::vector<std::u16string>{u"A"});
  EXPECT_TRUE(graphsOffered);
  // An ASSERT, because the lines below index built_[0].
  ASSERT_EQ(built_.size(), 1u);
  // The page names its picture, which lies beside it and shows the red
  // trace of the ramp.
  std::ifstream page(built_[0]);
  const std::string html((std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>());
  std::smatch image;
  // Group 1 is the bare file name. It has no folder in it, so the picture is looked for in the
  // page's own folder.
  ASSERT_TRUE(std::regex_search(html, image, std::regex("<img src=\"(grh[0-9A-Fa-f]+\\.tmp)\"")));
  const fs::path picture = built_[0].parent_path() / image[1].str();
  ASSERT_TRUE(fs::exists(picture));
  // The ramp rises from the lower left to the upper right.
  const TraceQuarters trace = TracePixels(picture, "selected_area_report_graph.png");
  // Over 50 pixels in both corners the ramp passes, and none at the upper left, show a rising line
  // rather than any red at all. The lower right is left unchecked.
  EXPECT_GT(trace.bottomLeft, 50);
  EXPECT_GT(trace.topRight, 50);
  EXPECT_EQ(trace.topLeft, 0);
  EXPECT_NE(html.find("Ramp"), std::string::npos) << "the graph's caption";
}

// The same review over a session the encoder simulators recorded through
// the device bridge (their ramps on the Pro's and the Flex's inputs, 2048
// samples a second), read from its file as a stored session is.
class ReviewOfASimulatorRecording : public AreaStatisticsCommand {
 protected:
  void PrepareRecording() override {
    // The recording goes into this test's data folder and is four seconds long, the same length
    // OpenReview tells the window.
    const fs::path file = sessiontest::DataRoot() / "Simulators.dat";
    // The simulators are reached through the real bridge, not the fake one.
    acq::Acquisition().m_values.apiFunctionOverride = nullptr;
    ASSERT_NO_FATAL_FAILURE(acqtest::RecordSimulatorSessions({{file.u16string(), kSeconds}}, {}, 4.0));
    ASSERT_NO_FATAL_FAILURE(acqtest::AddSimulatorEncoders(set_));
    // The same virtual channel number as in the base fixture, so the settings row written by SetUp
    // fits this recording too.
    acqtest::AddVirtual(set_, {103, acqtest::FakeComputation::kBlockMean, 1});
    ASSERT_NO_FATAL_FAILURE(sessiontest::OpenStoredRecording(set_, file.u16string()));
  }
  void TearDown() override {
    // The base destroys the window first; the data file it was reading is closed after that.
    AreaStatisticsCommand::TearDown();
    set_.CloseDataFile(false, false);
  }
};

// The line graph's review commands in the session window, each answered
// No and Yes through the real message box: No leaves the session's marks
// and rejections as they were; Yes removes what the command names, and the
// review's rejected time and area statistics follow.
TEST_F(ReviewOfASimulatorRecording, TheReviewCommandsAskBeforeTheyRemoveAndActOnlyOnYes) {
  using G = CLinegraphInstrument;
  ASSERT_NO_FATAL_FAILURE(OpenReview());
  // WriteScreen puts a single control on the screen, a line graph, so the first instrument can be
  // cast without asking its type.
  auto& graph = *static_cast<G*>(frame_->Instruments()[0]);
  // The last three fields hold what is left after Yes. The session starts with one user event, one
  // area and two half-second rejections, one on channel 1 and one on all channels. Deleting only
  // the channel's own takes its rejected time from 1.0 to 0.5.
  const struct {
    const char* what;
    int command;
    int question;
    int userEventsOnYes;
    bool areaOnYes;
    double rejectedOnYes;  // seconds of channel 1 rejected
  } cases[] = {
      {"all rejections", G::kDeleteAllRejections, 1028, 1, true, 0.0},
      {"the channel's rejections", G::kDeleteChannelRejections, 1450, 1, true, 0.5},
      {"user events", G::kDeleteUserEvents, 6138, 0, true, 1.0},
      {"area marks", G::kDeleteAreaMarks, 6184, 1, false, 1.0},
  };
  for (const auto& c : cases)
    for (const INT_PTR answer : {IDNO, IDYES}) {
      SCOPED_TRACE(std::string(c.what) + (answer == IDYES ? ", yes" : ", no"));
      // The marks are built anew for every round, since a round answered Yes has removed some of
      // them.
      ClearSessionEventList();
      ClearSessionSegmentList();
      AddSessionEvent(0.5, 1, _T("U"));
      AddSessionEvent(1.0, 9, _T("A"));
      AddSessionEvent(3.0, 10, _T("A"));
      // 0.25 to 0.75 belongs to channel 1 and 2.0 to 2.5, with channel -1, counts for every
      // channel, so channel 1 has 0.5 + 0.5 = 1.0 s rejected.
      AddSessionSegment(0.25, 0.75, 1);
      AddSessionSegment(2.0, 2.5, -1);
      const bool yes = answer == IDYES;
      {
        // This responder lives in its own block so that it is gone before AreaRows sets up another
        // one.
        win32::ScriptedResponder user;
        user.OnMessageBox(std::u16string(LoadLangString(c.question).GetString()), answer, 1);
        graph.OnGraphCommand(c.command);
        // Exactly one question is asked, so a command that acts silently or asks twice fails here.
        EXPECT_EQ(user.Requests().size(), 1u);
      }
      EXPECT_EQ(CountUserEventMarkers(), yes ? c.userEventsOnYes : 1);
      EXPECT_DOUBLE_EQ(GetRejectedDuration(0, kSeconds, 1, true), yes ? c.rejectedOnYes : 1.0);
      // Once the area marks are gone the statistics command is no longer offered, so that one case
      // counts the entry marks instead of opening the dialog.
      if (!yes || c.areaOnYes)
        EXPECT_EQ(AreaRows(), std::vector<std::u16string>{u"A"});
      else EXPECT_EQ(CountAreaEntryMarkers(), 0);
    }
  // TearDown clears the events but not the rejected segments, so the test removes its own.
  ClearSessionSegmentList();
}

// A new name for an area's In mark, given in the session window's label
// editor, names its Out too: the statistics still list the area.
TEST_F(AreaStatisticsCommand, ARenamedAreaKeepsItsPlaceInTheAreaStatistics) {
  AddSessionEvent(1.0, 9, _T("A"));
  AddSessionEvent(3.0, 10, _T("A"));
  ASSERT_NO_FATAL_FAILURE(OpenReview());
  auto& graph = *static_cast<CLinegraphInstrument*>(frame_->Instruments()[0]);
  // This drag state is shared by all graphs. It holds plain pointers to the graph and the event,
  // so it is reset at the end, before either goes away.
  LinegraphDragState& drag = TheLinegraphDrag();
  // The command works on the mark under the mouse; no mouse moves here, so the In mark, the first
  // in the list, is set as hovered by hand.
  drag.hoveredMark = static_cast<TSessionEvent*>(GetSessionEventList().GetHead());
  drag.owner = &graph;
  win32::ScriptedResponder responder;
  responder.OnDialog(CSetPreDefinedLabels::IDD, [&](HWND dialog) -> win32::ModalAnswer {
    ::SetDlgItemText(dialog, CSetPreDefinedLabels::kLabelTextId, u"Basal");
    ::SendDlgItemMessage(dialog, CSetPreDefinedLabels::kSaveId, BM_CLICK, 0, 0);
    return std::nullopt;
  }, 1);
  graph.OnGraphCommand(CLinegraphInstrument::kEditLabel);
  // One row with the new name shows that both ends were renamed: an In and an Out with different
  // labels would no longer make an area.
  EXPECT_EQ(AreaRows(), std::vector<std::u16string>{u"Basal"});
  drag = LinegraphDragState{};
}

// A graph zoomed to a selected area offers Restore (the tool-bar button
// and its menu item); Restore takes the graphs back and greys it again.
TEST_F(AreaStatisticsCommand, AZoomedGraphOffersRestoreUntilItIsRestored) {
  ASSERT_NO_FATAL_FAILURE(OpenReview());
  auto& graph = *static_cast<CLinegraphInstrument*>(frame_->Instruments()[0]);
  CToolBarCtrl& bar = frame_->m_wndToolBar.GetToolBarCtrl();
  // Restore is sent once before the zoom, so the test starts from a greyed button whatever state
  // opening the review left.
  frame_->SendMessage(WM_COMMAND, sessionwnd::kRestoreGraph, 0);
  ASSERT_FALSE(bar.IsButtonEnabled(sessionwnd::kRestoreGraph));
  // The zoom takes the graph's selected stretch, so 1 to 2 s is selected first.
  graph.SetSegment(1.0, 2.0);
  graph.OnGraphCommand(CLinegraphInstrument::kAreaZoom);
  // The button and the menu item are asked separately, since each has its own enabled state.
  EXPECT_TRUE(bar.IsButtonEnabled(sessionwnd::kRestoreGraph));
  EXPECT_TRUE(ItemEnabledBy(*frame_, sessionwnd::kRestoreGraph));
  frame_->SendMessage(WM_COMMAND, sessionwnd::kRestoreGraph, 0);
  EXPECT_FALSE(bar.IsButtonEnabled(sessionwnd::kRestoreGraph));
}

// The review's graphs draw a user event in the line pattern and width and a
// temporary marker in the colour the program's event type settings give.
TEST_F(AreaStatisticsCommand, TheGraphsDrawEventMarksInTheProgramsEventLook) {
  // The options are shared by the whole process, so a full copy is kept and put back below.
  const TGlobalOptions before = GlobalOptions;
  GlobalOptions.EventStyle[0] = 2;  // user events solid
  GlobalOptions.EventThickness[0] = 4;
  GlobalOptions.ONColor = static_cast<int32_t>(RGB(0, 200, 0));
  AddSessionEvent(1.0, kEventUserMarker, _T("U"));
  AddSessionEvent(2.0, kEventTemporaryOn, _T("T"));
  ASSERT_NO_FATAL_FAILURE(OpenReview());
  // The options go back before the marks are looked at, so the look checked below is the one in
  // force while the review was opened.
  GlobalOptions = before;
  frame_->MarkStoredEvents();
  auto& graph = *static_cast<CLinegraphInstrument*>(frame_->Instruments()[0]);
  // Marker series follow the events: the first marker is the user event at 1 s and the next one
  // the temporary marker at 2 s.
  const charts::SeriesStyle user = graph.Chart()->Style(1, CLinegraphInstrument::kFirstMarker);
  EXPECT_EQ(user.pattern, static_cast<charts::LinePattern>(2));
  EXPECT_EQ(user.lineWidth, 4);
  EXPECT_EQ(graph.Chart()->Style(1, CLinegraphInstrument::kFirstMarker + 1).color, RGB(0, 200, 0));
}

// The report and statistics buttons drop their items down with a picture
// each in the check mark's place; the text report's shows the format the
// report is written in.
TEST_F(AreaStatisticsCommand, TheDropDownItemsShowTheirPictures) {
  ASSERT_NO_FATAL_FAILURE(OpenReview());
  // Saved here because the loop below changes the global format twice.
  const uint8_t format = GlobalOptions.ReportFormat;
  // Per item, the pixels of its check mark column that are not the menu's.
  std::vector<std::vector<std::vector<COLORREF>>> menus;
  // The responder sees each menu before it would be shown, draws it into a bitmap and keeps the
  // pixels. The one installed earlier is returned, so that it can be put back.
  const win32::ModalResponder earlier = win32::SetModalResponder([&](const win32::ModalRequest& request) {
    if (request.kind != win32::ModalKind::PopupMenu) return win32::ModalAnswer(IDOK);
    HBITMAP picture = gdi::RenderPopupMenuToBitmap(request.menu);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, picture);
    std::vector<std::vector<COLORREF>> items;
    for (int item = 0; item < GetMenuItemCount(request.menu); ++item) {
      const int top = gdi::PopupMenuItemTop(request.menu, item);
      std::vector<COLORREF> drawn;
      // Looks at 19 rows and the 20 columns from 3 to 22, up to 380 pixels an item. They are
      // gathered row by row, so two equal pictures give equal lists.
      for (int y = top; y < top + 19; ++y)
        for (int x = 3; x < 23; ++x)
          if (const COLORREF pixel = GetPixel(dc, x, y); pixel != GetSysColor(COLOR_MENU)) drawn.push_back(pixel);
      items.push_back(drawn);
    }
    // The same order as in TracePixels: deselect the bitmap, delete the context, then the bitmap,
    // which belongs to this callback.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(picture);
    menus.push_back(items);
    // 0 means that no item was picked, so no report or dialog follows.
    return win32::ModalAnswer(0);
  });
  // The order decides the indexes used below: menus[0] is the report menu with Word chosen,
  // menus[1] with PDF, and menus[2] the statistics menu.
  for (const uint8_t chosen : {uint8_t{2}, uint8_t{1}}) {
    GlobalOptions.ReportFormat = chosen;
    frame_->SendMessage(WM_COMMAND, sessionwnd::kSessionReport, 0);
  }
  frame_->SendMessage(WM_COMMAND, sessionwnd::kShowStatistics, 0);
  // The responder writes into locals of this test, so the earlier one goes back before the test
  // can end. The format is restored ahead of the checks too, since a failed ASSERT returns at
  // once.
  win32::SetModalResponder(earlier);
  GlobalOptions.ReportFormat = format;
  ASSERT_EQ(menus.size(), 3u);
  const auto count = [](const std::vector<COLORREF>& pixels, COLORREF color) {
    return std::count(pixels.begin(), pixels.end(), color);
  };
  const COLORREF wordBlue = RGB(0x00, 0x40, 0xC0), pdfRed = RGB(0xC0, 0x00, 0x00);
  EXPECT_GE(count(menus[0][0], wordBlue), 24) << "a Word document";
  // The red must be missing as well, so a picture that holds both colours does not pass for a Word
  // document.
  EXPECT_EQ(count(menus[0][0], pdfRed), 0);
  EXPECT_GE(count(menus[1][0], pdfRed), 24) << "a PDF";
  for (const auto& items : menus) {
    ASSERT_GE(items.size(), 2u);
    for (const auto& drawn : items) EXPECT_GT(drawn.size(), 40u) << "every item has its picture";
  }
  EXPECT_NE(menus[2][0], menus[2][1]) << "whole session and selected areas differ";
}

// The graphs choice comes from the Settings row's graphs bit and goes back
// there; the other sections' bits and the stored scope stay.
TEST_F(AreaStatisticsCommand, TheGraphsChoiceIsReadFromAndWrittenToTheSettingsRow) {
  sessiontest::OpenClientDatabaseWith(1, u"Vidal");
  fixture::AddRow<CRecSettings>(sessiontest::SuitePath(sessiontest::DataRoot() / "csdb.qzr"), [](CRecSettings& r) {
    // Three section bits are set and only the graphs bit will be switched off, so the two others
    // show whether the rest of the value survives.
    r.Status = CMainFrame::kReportNotes | CMainFrame::kReportGraphs | CMainFrame::kReportStatistics;
    r.GraphScale = 1;
  });
  AddSessionEvent(1.0, 9, _T("A"));
  AddSessionEvent(3.0, 10, _T("A"));
  ASSERT_NO_FATAL_FAILURE(OpenReview());
  bool graphsTicked = false;
  win32::ScriptedResponder responder;
  responder.OnPopupMenu(sessionwnd::kSelectedAreaStatistics, 1);
  responder.OnDialog(AreaDlg::IDD, [&](HWND dialog) -> win32::ModalAnswer {
    // Read before the click, because the click on the next line takes the tick away.
    graphsTicked = ::IsDlgButtonChecked(dialog, AreaDlg::kLineGraphsId) == BST_CHECKED;
    ::SendDlgItemMessage(dialog, AreaDlg::kLineGraphsId, BM_CLICK, 0, 0);
    ::SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    return std::nullopt;
  });
  frame_->SendMessage(WM_COMMAND, sessionwnd::kShowStatistics, 0);
  PumpMessages();
  EXPECT_TRUE(graphsTicked);
  CMainFrame::ReportSettings stored;
  ASSERT_TRUE(CMainFrame::ReadReportSettings(stored));
  // The graphs bit is gone although the dialog was left with Cancel: the choice is kept apart from
  // the report itself.
  EXPECT_EQ(stored.status, CMainFrame::kReportNotes | CMainFrame::kReportStatistics);
  EXPECT_EQ(stored.graphScale, 1) << "graphs left out keep their scope";
  // The client database hangs on the shared program object, so it is closed here; TearDown does
  // not do it.
  Program().m_dbClients.Close();
}

// A session whose settings changed shows its whole-session statistics as
// the areas between the changes.
TEST_F(AreaStatisticsCommand, WholeSessionStatisticsWithSettingChangesCutTheSessionAtThem) {
  // One change at 2 s cuts the four-second session into two areas, which start at 0 and at 2 s.
  AddSessionEvent(2.0, 11, _T("B"));
  ASSERT_NO_FATAL_FAILURE(OpenReview());
  // Set after the window has opened, so the command has to read it at the time it runs.
  TheReviewState().multiSettingsSession = true;
  std::vector<std::u16string> starts;
  win32::ScriptedResponder responder;
  ReadAreaStartsAndCancel(responder, starts);
  // The command is sent directly, so no drop-down menu needs an answer here.
  frame_->SendMessage(WM_COMMAND, sessionwnd::kWholeSessionStatistics, 0);
  EXPECT_EQ(starts, (std::vector<std::u16string>{u"00:00:00.0000", u"00:00:02.0000"}));
}

// At the end of a replay the statistics of a session whose settings changed
// are those of its settings periods, which the stored session's events
// name: the replay itself holds none of them.
TEST_F(AreaStatisticsCommand, TheEndOfAReplayShowsTheAreasOfTheStoredSettingChanges) {
  ASSERT_NO_FATAL_FAILURE(OpenReview());
  {
    // The statistics a session (not its review) shows.
    CADODatabase settings;
    // Adds a row beside the one from SetUp, with Review FALSE. The block ends before the replay
    // does, which closes this connection to the settings file.
    ASSERT_TRUE(settings.Open(sessiontest::SuitePath(sessiontest::DataRoot() / "SettingsTemp.dat")));
    ASSERT_TRUE(
        settings.Execute(_T("INSERT INTO ODStatistics (VirtualChannelNumber, ChannelDescription, Review, ")
                         _T("AlgorithmID, ItemIndex) VALUES (103, 'Mean', FALSE, 0, 0)")));
  }
  const fs::path folder = sessiontest::DataRoot() / "Replayed";
  fs::create_directories(folder);
  AddSessionEvent(2.0, 11, _T("B"));
  // The change is saved to the session folder and then removed from memory, so areas in the dialog
  // can only come from the stored file.
  ASSERT_TRUE(SaveSessionEventsFile(sessiontest::SuitePath(folder / "Events.dat")));
  ClearSessionEventList();
  frame_->m_strSessionFolder = sessiontest::SuitePath(folder);
  // The count is set by hand to match the one row with Review FALSE added above.
  frame_->m_nStatisticsCount = 1;
  // The window was opened as a review and is turned into a replay only now, so that FinishReplay
  // takes the replay's path.
  TheReviewState().sessionMode = kSessionReplay;
  TheReviewState().multiSettingsSession = true;
  std::vector<std::u16string> starts;
  win32::ScriptedResponder responder;
  ReadAreaStartsAndCancel(responder, starts);
  // No command is sent: the end of the replay opens the dialog by itself, and the responder reads
  // it.
  frame_->FinishReplay();
  EXPECT_EQ(starts, (std::vector<std::u16string>{u"00:00:00.0000", u"00:00:02.0000"}));
}

// A picture per page: the whole session on one, or the screen's time frame
// a page; a frame as long as the session, or one without a length (fit to
// the activity), gives one page. The window's time frame comes back.
TEST_F(AreaStatisticsCommand, TheGraphPicturesComeOnePerPageOfTheChosenFrame) {
  struct Case {
    UINT frameCommand;
    bool screenTimeFrame;
    size_t pictures;
  };
  // The first two rows use the same frame command, so only the choice in the dialog makes the
  // difference between one picture and four.
  const Case cases[] = {
      {33061, false, 1}, {33061, true, 4}, {33062, true, 2}, {33070, true, 1}, {33081, true, 1},
  };
  AddSessionEvent(1.0, 9, _T("A"));
  AddSessionEvent(3.0, 10, _T("A"));
  ASSERT_NO_FATAL_FAILURE(OpenReview());
  for (const Case& c : cases) {
    // The list is emptied and a new factory installed for each case, so built_[0] is the page of
    // this case.
    built_.clear();
    InstallReportFactory(std::make_unique<KeptReportFactory>(built_));
    frame_->SetTimeFrame(c.frameCommand, true);
    win32::ScriptedResponder responder;
    responder.OnDialog(AreaDlg::IDD, [&](HWND dialog) -> win32::ModalAnswer {
      ::SendDlgItemMessage(dialog, AreaDlg::kLineGraphsId, BM_CLICK, 0, 0);
      ::SendDlgItemMessage(dialog, c.screenTimeFrame ? AreaDlg::kScreenTimeId : AreaDlg::kFitSessionId, BM_CLICK, 0, 0);
      ::SendDlgItemMessage(dialog, AreaDlg::kReportId, BM_CLICK, 0, 0);
      ::SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
      return std::nullopt;
    });
    frame_->SendMessage(WM_COMMAND, sessionwnd::kSelectedAreaStatistics, 0);
    ASSERT_EQ(built_.size(), 1u) << c.frameCommand;
    std::ifstream page(built_[0]);
    const std::string html((std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>());
    // Every page's picture shows its part of the trace.
    size_t pictures = 0;
    const std::regex image("<img src=\"(grh[0-9A-Fa-f]+\\.tmp)\"");
    // Each match is one page's picture. Every one must show the trace, so a right number of blank
    // pictures fails too.
    for (auto at = std::sregex_iterator(html.begin(), html.end(), image); at != std::sregex_iterator(); ++at) {
      ++pictures;
      EXPECT_GT(TracePixels(built_[0].parent_path() / (*at)[1].str()).Total(), 50) << c.frameCommand << " " << pictures;
    }
    EXPECT_EQ(pictures, c.pictures) << c.frameCommand << " " << c.screenTimeFrame;
    EXPECT_EQ(frame_->m_nTimeFrameCommand, static_cast<int>(c.frameCommand));
  }
}

TEST_F(AreaStatisticsCommand, APdfReportHoldsTheGraphPicture) {
  AddSessionEvent(1.0, 9, _T("A"));
  AddSessionEvent(3.0, 10, _T("A"));
  ASSERT_NO_FATAL_FAILURE(OpenReview());
  // Nothing puts this back here; SetUp sets the format to 0 for the next test.
  g_AcquisitionConfig.ReportFormat = 1;
  win32::ScriptedResponder responder;
  responder.OnDialog(AreaDlg::IDD, [&](HWND dialog) -> win32::ModalAnswer {
    ::SendDlgItemMessage(dialog, AreaDlg::kLineGraphsId, BM_CLICK, 0, 0);
    ::SendDlgItemMessage(dialog, AreaDlg::kReportId, BM_CLICK, 0, 0);
    ::SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    return std::nullopt;
  });
  frame_->SendMessage(WM_COMMAND, sessionwnd::kSelectedAreaStatistics, 0);
  ASSERT_EQ(built_.size(), 1u);
  EXPECT_EQ(built_[0].filename(), "REPORT.PDF");
  // Opened as binary, because a PDF holds picture bytes between its text parts.
  std::ifstream file(built_[0], std::ios::binary);
  const std::string pdf((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // A picture's dictionary stands uncompressed in a PDF, so a plain search finds it. DCTDecode is
  // the format's name for JPEG data.
  EXPECT_NE(pdf.find("/Subtype /Image"), std::string::npos);
  EXPECT_NE(pdf.find("/DCTDecode"), std::string::npos) << "the JPEG picture";
  // The PDF holds its own copy: the picture files beside it are cleared.
  int pictures = 0;
  // The comparison adds 1 for each .tmp file and 0 for anything else in the report's folder.
  for (const auto& entry : fs::directory_iterator(built_[0].parent_path())) pictures += entry.path().extension() == ".tmp";
  EXPECT_EQ(pictures, 0);
}

// In Word the areas' tables fill the template copy's bookmarks and the
// graph is pasted under its caption at the report's width, in its own
// proportions.
TEST_F(AreaStatisticsCommand, AWordReportHoldsTheTablesAndTheGraphPicture) {
  TempDir registry;
  ScopedEnvironment env;
  // Set before the server registers itself below, so the registration goes into this test's
  // temporary folder.
  env.Set("AURELON_REGISTRY_DIR", registry.path().string());
  HMODULE server = LoadLibrary(win32::WindowsPath(AURELON_PROGRAM_DIR "/libAurelonWord.so").c_str());
  ASSERT_NE(server, nullptr);
  // Registered by calling the library's own entry point. Its result is checked because the report
  // cannot reach Word without it.
  ASSERT_EQ(reinterpret_cast<LPFNREGISTERSERVER>(GetProcAddress(server, "DllRegisterServer"))(), S_OK);
  fs::create_directories(sessiontest::DataRoot() / "Temp");
  RecordingOpener opener;
  AddSessionEvent(1.0, 9, _T("A"));
  AddSessionEvent(3.0, 10, _T("A"));
  ASSERT_NO_FATAL_FAILURE(OpenReview());
  g_AcquisitionConfig.ReportFormat = 2;
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"", IDOK);
  responder.OnDialog(AreaDlg::IDD, [&](HWND dialog) -> win32::ModalAnswer {
    ::SendDlgItemMessage(dialog, AreaDlg::kLineGraphsId, BM_CLICK, 0, 0);
    ::SendDlgItemMessage(dialog, AreaDlg::kReportId, BM_CLICK, 0, 0);
    ::SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    return std::nullopt;
  });
  frame_->SendMessage(WM_COMMAND, sessionwnd::kSelectedAreaStatistics, 0);
  // Back to HTML ahead of the checks, so a failed one does not leave Word chosen.
  g_AcquisitionConfig.ReportFormat = 0;
  // The Word path does not go through the installed factory, so the result is read from the copy's
  // path instead.
  EXPECT_TRUE(built_.empty()) << "Word output renders nothing";
  const fs::path copy = win32::NativePath(SessionReportCopyPath(2).GetString());
  EXPECT_NE(opener.Arguments().find("SelectedAreaReport.docx"), std::string::npos);
  const auto document = office::DocxDocument::FromFile(copy.string());
  ASSERT_EQ(document->TableCount(), 2) << "the area list and one statistics table";
  const office::Table& areas = document->TableById(document->TableIdAt(0));
  // The heading and the one area A.
  EXPECT_EQ(areas.rows.size(), 2u);
  EXPECT_EQ(areas.widths.front(), 60);
  EXPECT_EQ(document->TableById(document->TableIdAt(1)).widths.size(), 2u) << "the statistics and the one area";
  ASSERT_EQ(document->Pictures().size(), 1u);
  EXPECT_DOUBLE_EQ(document->Pictures()[0].width, 648);  // on the Letter of the fixture's en_US
  docx_checks::ExpectPicturesInTheirProportions(copy);
  const std::u16string text = document->Text({0, document->Length()});
  EXPECT_NE(text.find(u"Ramp"), std::u16string::npos) << "the graph's caption";
  docx_checks::CheckPackage(copy);
  const fs::path pdf = docx_checks::ConvertToPdf(copy);
  // An empty path means the conversion failed; the page picture below needs the file.
  ASSERT_FALSE(pdf.empty());
  fs::create_directories(AURELON_RENDER_DIR);
  fs::copy_file(docx_checks::PdfPage(pdf, 1, "area-report"), fs::path(AURELON_RENDER_DIR) / "word-area-report.png",
                fs::copy_options::overwrite_existing);
}

// The settings areas of a session whose settings changed while it ran.
TEST_F(AreaStatisticsCommand, SettingChangesCutTheSessionIntoAreas) {
  // Works on the event list and a static method only, so no window is opened. The session is taken
  // as 10 s long, whatever the recording's length.
  struct Change {
    double time;
    const char16_t* label;
  };
  struct Case {
    const char* what;
    std::vector<Change> changes;
    std::vector<std::u16string> areas;  // label|start|end
  };
  // The stretch before the first change has no label of its own and is listed under this text.
  const std::u16string start = std::u16string(LoadLangString(915).GetString());
  // Changes at 1 and 3 s give 0 to 1, 1 to 3 and 3 to 10. A change at 0 leaves no stretch before
  // it, one at the very end adds no empty area, and two at the same time share an area with both
  // labels. Without a change there are no areas, not one over the whole session.
  const Case cases[] = {
      {"two changes", {{1, u"Gain"}, {3, u"Filter"}}, {start + u"|0|1", u"Gain|1|3", u"Filter|3|10"}},
      {"a change at the start", {{0, u"A"}}, {u"A|0|10"}},
      {"two changes at one time", {{2, u"A"}, {2, u"B"}}, {start + u"|0|2", u"A; B|2|10"}},
      {"a change at the end", {{4, u"A"}, {10, u"B"}}, {start + u"|0|4", u"A|4|10"}},
      {"no change", {}, {}},
  };
  for (const Case& c : cases) {
    ClearSessionEventList();
    // A user event in every case shows that only settings changes cut the session.
    AddSessionEvent(0.5, kEventUserMarker, _T("not a change"));
    for (const Change& change : c.changes) AddSessionEvent(change.time, kEventSettingsChanged, change.label);
    std::vector<std::u16string> areas;
    // The times are whole seconds, so the cast to int loses nothing and keeps the expected texts
    // short.
    for (const CMainFrame::SettingsArea& area : CMainFrame::SettingsAreas(10))
      areas.push_back(std::u16string(area.label.GetString()) + u"|" + FormatNumber(static_cast<int>(area.start)).GetString() +
                      u"|" + FormatNumber(static_cast<int>(area.end)).GetString());
    EXPECT_EQ(areas, c.areas) << c.what;
  }
}

// The area list and the statistics of each area through the report
// generator: a table per six areas, the ramp's block mean at each area's
// end, and zero for a statistic that nothing measured.
class SettingsAreaReport : public AreaStatisticsCommand {
 protected:
  void SetUp() override {
    // The base comes first: it creates the settings file to which the second statistic is added.
    AreaStatisticsCommand::SetUp();
    const CString settings = sessiontest::SuitePath(sessiontest::DataRoot() / "SettingsTemp.dat");
    CADODatabase database;
    ASSERT_TRUE(database.Open(settings));
    // No virtual channel 104 is ever added to the set, so this statistic stays unmeasured and must
    // show as zero.
    ASSERT_TRUE(
        database.Execute(_T("INSERT INTO ODStatistics (VirtualChannelNumber, ChannelDescription, Review, ")
                         _T("AlgorithmID, ItemIndex) VALUES (104, 'Silent', TRUE, 0, 0)")));
    database.Close();
    ASSERT_TRUE(WriteSessionFileTrailer(settings, false, true));
  }
  // The report document after the two sections, or empty when the area
  // list wrote nothing.
  std::optional<xml::XmlElement> WriteSections(int& areaCount) {
    // EXPECT rather than ASSERT, because googletest allows ASSERT only in functions that return
    // void.
    EXPECT_TRUE(BeginSessionReport(frame_));
    std::optional<xml::XmlElement> root;
    // The first section counts the areas and the second is told that count. When the first one
    // writes nothing, the second is skipped and root stays empty.
    if (frame_->WriteSettingsAreaTable(areaCount)) {
      EXPECT_TRUE(frame_->WriteSettingsAreaStatistics(areaCount));
      root = ReportGenerator().document.Tree().Root();
    }
    // Cancelled on both paths, so that no report is left open for the next test. The root is taken
    // before this.
    CancelSessionReport();
    return root;
  }
  static std::vector<std::u16string> Cells(const xml::XmlElement& row) {
    std::vector<std::u16string> cells;
    for (const xml::XmlElement& cell : row.ChildElements()) cells.push_back(cell.Text());
    return cells;
  }
};

// The value a statistic should show for an area ending at this time: the mean of the last 16
// samples before it, since sample j is j. An end at 1 s takes samples 240 to 255, with the mean
// 247.5, and gives "   247.50", nine characters wide.
std::u16string RampMeanAt(double end) {
  const int last = static_cast<int>(end * kRate);
  double sum = 0;
  // The sample at the end time itself belongs to the next area and is left out.
  for (int j = last - 16; j < last; ++j) sum += j;
  char text[32];
  std::snprintf(text, sizeof text, "%9.2f", sum / 16);
  return win32::FromUtf8(text);
}

TEST_F(SettingsAreaReport, TwoSettingChangesGiveThreeAreasWithTheirStatistics) {
  AddSessionEvent(1.0, kEventSettingsChanged, _T("Gain"));
  AddSessionEvent(3.0, kEventSettingsChanged, _T("Filter"));
  ASSERT_NO_FATAL_FAILURE(OpenReview());
  // OpenReview does not load the statistics, so every test that writes the area statistics does it
  // itself.
  ASSERT_TRUE(frame_->LoadOpenDisplayStatistics());
  int areaCount = 0;
  const std::optional<xml::XmlElement> root = WriteSections(areaCount);
  ASSERT_TRUE(root);
  EXPECT_EQ(areaCount, 3);
  const xml::XmlElement list = root->FirstDescendant(u"MULTISETTINGS");
  std::vector<std::u16string> widths;
  for (const xml::XmlElement& column : list.FirstDescendant(u"TABLE_HEADING").ChildElements())
    widths.push_back(column.Attribute(u"width").value_or(u""));
  // The four widths add up to 100.
  EXPECT_EQ(widths, (std::vector<std::u16string>{u"15", u"55", u"15", u"15"}));
  std::vector<std::vector<std::u16string>> rows;
  for (const xml::XmlElement& row : list.Children(u"DATA")) rows.push_back(Cells(row));
  const std::u16string start = std::u16string(LoadLangString(915).GetString());
  // The last column is the area's length, not its end: Gain runs from 1 to 3 s and shows 2
  // seconds, Filter from 3 to the end at 4 s and shows 1.
  EXPECT_EQ(rows, (std::vector<std::vector<std::u16string>>{
                      {u"1", start, u"00:00:00.0000", u"00:00:01.0000"},
                      {u"2", u"Gain", u"00:00:01.0000", u"00:00:02.0000"},
                      {u"3", u"Filter", u"00:00:03.0000", u"00:00:01.0000"}}));
  const xml::XmlElement statistics = root->FirstDescendant(u"SELECTEDAREASTATS");
  EXPECT_EQ(statistics.Attribute(u"COUNT").value_or(u""), u"1");
  const xml::XmlElement table = statistics.FirstDescendant(u"TABLE1");
  // One column for the statistic's name and one for each of the three areas.
  EXPECT_EQ(table.FirstDescendant(u"TABLE_COLUMNS").Text(), u"4");
  std::vector<std::vector<std::u16string>> values;
  for (const xml::XmlElement& row : table.Children(u"DATA")) values.push_back(Cells(row));
  // The ends of the areas are 1, 3 and 4 s, hence the three means 247.50, 759.50 and 1015.50. The
  // texts are compared with their padding, so the width counts as well.
  EXPECT_EQ(values, (std::vector<std::vector<std::u16string>>{{u"Mean", RampMeanAt(1), RampMeanAt(3), RampMeanAt(4)},
                                                               {u"Silent", u"     0.00", u"     0.00", u"     0.00"}}));
}

TEST_F(SettingsAreaReport, SevenAreasMakeTablesOfSixAndOne) {
  // Six changes at 0.5, 1.0 and so on up to 3.0 s make seven areas, one more than a table takes.
  // The last runs from 3 to 4 s.
  for (int change = 0; change < 6; ++change)
    AddSessionEvent(0.5 + change * 0.5, kEventSettingsChanged, CString(_T("C")) + FormatNumber(change));
  ASSERT_NO_FATAL_FAILURE(OpenReview());
  ASSERT_TRUE(frame_->LoadOpenDisplayStatistics());
  int areaCount = 0;
  const std::optional<xml::XmlElement> root = WriteSections(areaCount);
  ASSERT_TRUE(root);
  EXPECT_EQ(areaCount, 7);
  const xml::XmlElement statistics = root->FirstDescendant(u"SELECTEDAREASTATS");
  EXPECT_EQ(statistics.Attribute(u"COUNT").value_or(u""), u"2");
  std::vector<std::u16string> columns;
  for (const char16_t* name : {u"TABLE1", u"TABLE2"})
    columns.push_back(statistics.FirstDescendant(name).FirstDescendant(u"TABLE_COLUMNS").Text());
  // Each table repeats the name column: 1 + 6 = 7 in the first and 1 + 1 = 2 in the second.
  EXPECT_EQ(columns, (std::vector<std::u16string>{u"7", u"2"}));
  const xml::XmlElement last = statistics.FirstDescendant(u"TABLE2");
  // The numbering goes on across tables, so the second table's first area is headed 7, not 1.
  EXPECT_EQ(last.FirstDescendant(u"TABLE_HEADING").FirstDescendant(u"COLUMN2").Text(),
            std::u16string(LoadLangString(1061).GetString()) + u" 7");
  EXPECT_EQ(Cells(last.Children(u"DATA")[0]), (std::vector<std::u16string>{u"Mean", RampMeanAt(4)}));
}

// Without a settings change the area list writes nothing and the report
// falls back on its plain statistics.
TEST_F(SettingsAreaReport, WithoutASettingsChangeNothingIsWritten) {
  AddSessionEvent(1.0, kEventUserMarker, _T("UM1"));
  ASSERT_NO_FATAL_FAILURE(OpenReview());
  // Starts at a value no count can have, which shows afterwards that the section left it alone.
  int areaCount = -1;
  EXPECT_FALSE(WriteSections(areaCount));
  EXPECT_EQ(areaCount, -1);
}

// The text report of the multi-settings review with statistics chosen,
// written in the output kind (0 HTML, 1 PDF).
void RunAreaTextReport(CMainFrame& frame, int format) {
  // Needs a window from OpenReview. It returns void so that ASSERT can be used, and callers wrap
  // it so that a failure ends them too.
  sessiontest::OpenClientDatabaseWith(1, u"Vidal");
  fixture::AddRow<CRecSettings>(sessiontest::SuitePath(sessiontest::DataRoot() / "csdb.qzr"),
                                [](CRecSettings& r) { r.Status = CMainFrame::kReportNotes; });
  ASSERT_TRUE(frame.LoadOpenDisplayStatistics());
  // Two, for the two rows with Review TRUE, Mean and Silent.
  frame.m_nStatisticsCount = 2;
  frame.m_nReportSettleMs = 0;
  TheReviewState().multiSettingsSession = true;
  g_AcquisitionConfig.ReportFormat = static_cast<uint8_t>(format);
  win32::ScriptedResponder responder;
  responder.OnDialog(CPrintSession::IDD, [&](HWND dialog) -> win32::ModalAnswer {
    ::SendDlgItemMessage(dialog, CPrintSession::kStatisticsId, BM_CLICK, 0, 0);
    ::SendMessage(dialog, WM_COMMAND, IDOK, 0);
    return std::nullopt;
  });
  responder.OnMessageBox(u"", INT_PTR(IDOK));
  frame.SendMessage(WM_COMMAND, sessionwnd::kTextReport, 0);
  // The format and the client database are shared, so both are put back before the caller's
  // checks.
  g_AcquisitionConfig.ReportFormat = 0;
  Program().m_dbClients.Close();
}

// The text report of a multi-settings review lists the areas and their
// statistics instead of the one statistics table.
TEST_F(SettingsAreaReport, TheTextReportShowsTheStatisticsAreaByArea) {
  AddSessionEvent(2.0, kEventSettingsChanged, _T("Gain raised"));
  ASSERT_NO_FATAL_FAILURE(OpenReview());
  ASSERT_NO_FATAL_FAILURE(RunAreaTextReport(*frame_, 0));
  ASSERT_EQ(built_.size(), 1u);
  std::ifstream page(built_[0]);
  const std::string html((std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>());
  // The change at 2 s makes two areas, so the means at 2 s and 4 s, 503.50 and 1015.50, must both
  // be on the page. A single statistics table would lack the first.
  for (const std::u16string& text : {std::u16string(u"Gain raised"), RampMeanAt(2), RampMeanAt(4)})
    EXPECT_NE(html.find(win32::ToUtf8(text)), std::string::npos) << win32::ToUtf8(text);
}

// The PDF draws both tables: the list of areas and, under it, the
// statistics with a column per area, each under its heading band.
TEST_F(SettingsAreaReport, APdfReportDrawsTheAreaTables) {
  AddSessionEvent(1.0, kEventSettingsChanged, _T("Gain"));
  AddSessionEvent(3.0, kEventSettingsChanged, _T("Filter"));
  ASSERT_NO_FATAL_FAILURE(OpenReview());
  ASSERT_NO_FATAL_FAILURE(RunAreaTextReport(*frame_, 1));
  ASSERT_EQ(built_.size(), 1u);
  ASSERT_EQ(built_[0].filename(), "REPORT.PDF");
  const std::string text = docx_checks::PdfText(built_[0]);
  // Takes off the leading blanks of a padded number, since text read back from a PDF need not keep
  // them. The value must hold more than blanks, or substr would throw.
  const auto trimmed = [](const std::u16string& value) {
    const std::string narrow = win32::ToUtf8(value);
    return narrow.substr(narrow.find_first_not_of(' '));
  };
  const std::string areaHeading = win32::ToUtf8(LoadLangString(1061).GetString());
  for (const std::string& shown : {std::string("Gain"), std::string("Filter"), std::string("00:00:03.0000"),
                                   areaHeading + " 3", std::string("Mean"), trimmed(RampMeanAt(1)),
                                   trimmed(RampMeanAt(3)), trimmed(RampMeanAt(4)), std::string("Silent")})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
  // Filter is a label in the area list and Silent a row of the statistics, so their order gives
  // the order of the tables.
  EXPECT_LT(text.find("Filter"), text.find("Silent")) << "the area list comes first";
  const fs::path png = docx_checks::PdfPage(built_[0], 1, "area-text-report");
  fs::create_directories(AURELON_RENDER_DIR);
  fs::copy_file(png, fs::path(AURELON_RENDER_DIR) / "pdf-area-text-report.png", fs::copy_options::overwrite_existing);
  // The heading bands under the banner: runs of rows that are a good part
  // the band's blue.
  auto page = static_cast<HBITMAP>(
      LoadImage(nullptr, win32::WindowsPath(png.string()).c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  ASSERT_NE(page, nullptr);
  BITMAP info{};
  GetObject(page, sizeof info, &info);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, page);
  // Allows each part to be off by up to 15, so edge smoothing in the page picture does not hide a
  // band: red 79 matches from 64 to 94.
  const auto isBand = [](COLORREF c) {
    return std::abs(GetRValue(c) - 0x4F) < 16 && std::abs(GetGValue(c) - 0x81) < 16 && std::abs(GetBValue(c) - 0xBD) < 16;
  };
  int bands = 0;
  bool inBand = false;
  // Starts a sixth of the way down, which leaves out the banner at the top.
  for (int y = info.bmHeight / 6; y < info.bmHeight; ++y) {
    int blue = 0;
    for (int x = 0; x < info.bmWidth; ++x) blue += isBand(GetPixel(dc, x, y));
    // More than a quarter of the row has to be blue, so a few blue pixels in text do not count.
    const bool band = blue > info.bmWidth / 4;
    // Counts only the step from a plain row to a blue one, so a band many rows high adds 1.
    bands += band && !inBand;
    inBand = band;
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(page);
  EXPECT_EQ(bands, 2) << "the area list's heading and the statistics table's";
}

// In Word the areas fill the template copy's area bookmarks and the one
// statistics table has a column per area.
TEST_F(SettingsAreaReport, AWordReportHoldsTheAreaTables) {
  TempDir registry;
  ScopedEnvironment env;
  env.Set("AURELON_REGISTRY_DIR", registry.path().string());
  HMODULE server = LoadLibrary(win32::WindowsPath(AURELON_PROGRAM_DIR "/libAurelonWord.so").c_str());
  ASSERT_NE(server, nullptr);
  ASSERT_EQ(reinterpret_cast<LPFNREGISTERSERVER>(GetProcAddress(server, "DllRegisterServer"))(), S_OK);
  fs::create_directories(sessiontest::DataRoot() / "Temp");
  RecordingOpener opener;
  sessiontest::OpenClientDatabaseWith(1, u"Vidal");
  fixture::AddRow<CRecSettings>(sessiontest::SuitePath(sessiontest::DataRoot() / "csdb.qzr"),
                                [](CRecSettings& r) { r.Status = CMainFrame::kReportNotes; });
  AddSessionEvent(1.0, kEventSettingsChanged, _T("Gain"));
  AddSessionEvent(3.0, kEventSettingsChanged, _T("Filter"));
  ASSERT_NO_FATAL_FAILURE(OpenReview());
  ASSERT_TRUE(frame_->LoadOpenDisplayStatistics());
  // The same settings as in RunAreaTextReport, repeated here because the Word report also needs
  // the server registered above.
  frame_->m_nStatisticsCount = 2;
  frame_->m_nReportSettleMs = 0;
  TheReviewState().multiSettingsSession = true;
  g_AcquisitionConfig.ReportFormat = 2;
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"", IDOK);
  // Ticks the statistics before OK; the stored choice holds only the notes.
  responder.OnDialog(CPrintSession::IDD, [&](HWND dialog) -> win32::ModalAnswer {
    ::SendDlgItemMessage(dialog, CPrintSession::kStatisticsId, BM_CLICK, 0, 0);
    ::SendMessage(dialog, WM_COMMAND, IDOK, 0);
    return std::nullopt;
  });
  frame_->SendMessage(WM_COMMAND, sessionwnd::kTextReport, 0);
  // Both shared settings are put back before the first check that can end the test.
  g_AcquisitionConfig.ReportFormat = 0;
  Program().m_dbClients.Close();
  const fs::path copy = win32::NativePath(SessionReportCopyPath(0).GetString());
  EXPECT_NE(opener.Arguments().find(copy.filename().string()), std::string::npos) << "the report is shown";
  const auto document = office::DocxDocument::FromFile(copy.string());
  ASSERT_EQ(document->TableCount(), 2) << "the area list and one statistics table";
  const office::Table& areas = document->TableById(document->TableIdAt(0));
  EXPECT_EQ(areas.rows.size(), 4u) << "the heading and three areas";
  // Checked before the widths are indexed below.
  ASSERT_EQ(areas.widths.size(), 4u);
  EXPECT_EQ(areas.widths[0], 60);
  EXPECT_EQ(areas.widths[1], 100);
  const office::Table& statistics = document->TableById(document->TableIdAt(1));
  EXPECT_EQ(statistics.rows.size(), 3u) << "the heading and two statistics";
  // The name column and three areas, the same shape as in the HTML and PDF reports.
  EXPECT_EQ(statistics.widths.size(), 4u);
  const std::u16string text = document->Text({0, document->Length()});
  // A label from the area list and a value from the statistics, so both tables must have been
  // filled with content.
  for (const std::u16string& part : {std::u16string(u"Filter"), RampMeanAt(3)})
    EXPECT_NE(text.find(part), std::u16string::npos) << win32::ToUtf8(part);
  docx_checks::CheckPackage(copy);
}

}  // namespace areacommandtest
