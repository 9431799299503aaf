// Changing a live session's virtual channels while it runs, end to end: two
// encoder simulators behind the real device bridge feed a session whose
// screen holds a settings instrument on a band-pass channel (computed by
// the real computation library) and one on a channel that adds a constant.
// The settings editor, opened by the window's Edit VC Settings command,
// moves a band edge; the filter editor and the constant editor apply
// theirs. Each change reaches its channel from the next block and joins
// the session's list of timed changes, which "MultiSetting.dat" keeps and
// a replay of the recording applies at the same times.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "LiveEncoders.h"
#include "SessionWindowSupport.h"
#include "TestSet.h"
#include "acquisition/AcquisitionValues.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionEventFiles.h"
#include "datafiles/SessionEventStore.h"
#include "datafiles/SessionValues.h"
#include "datafiles/SettingsColumns.h"
#include "db/ChannelSetRecords.h"
#include "db/ProgramObjects.h"
#include "db/ScreenRecords.h"
#include "db/SettingsRecords.h"
#include "dialogs/CFilterFrequency.h"
#include "dialogs/CVCConstant.h"
#include "dialogs/CVCSettings.h"
#include "dialogs/tests/DialogTestSupport.h"
#include "instruments/CLissajousInstrument.h"
#include "instruments/CSettingsInstrument.h"
#include "review/RecomputeAreaStatistics.h"
#include "review/SessionWindowIds.h"
#include "reports/TimeFrames.h"
#include "testsupport/DatabaseRows.h"

namespace vcsettingsendtoend {

using acqtest::Collector;
using namespace dialogtest;
using namespace sessionwnd;

constexpr int kBandPass = 101;
constexpr int kOffset = 102;
constexpr double kBlock = 0.0625;

Collector* g_collector = nullptr;
CMainFrame* g_frame = nullptr;
void Deliver() {
  if (g_frame) g_frame->DeliverPendingData();
  if (g_collector) g_collector->Take();
}

// The band-pass channel of input 1 (8 to 12 Hz), and input 1 times 0 plus
// a constant: its output is the constant itself.
TVirtChannelSettings BandPassBlock() {
  TVirtChannelSettings block = NewVirtChannelSettings();
  block.Type = 2;
  block.Order = 2;
  block.LowCutoffFrequency = 8.0f;
  block.HighCutoffFrequency = 12.0f;
  return block;
}
TVirtChannelSettings OffsetBlock() {
  TVirtChannelSettings block = NewVirtChannelSettings();
  block.Coefficient1 = 0.0f;
  block.Coefficient2 = 1.0f;
  return block;
}

class VcSettingsEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(encoders.SetUp());
    TheReviewState() = ReviewState{};
    ClearMultiSettingsList();
    acq::Acquisition().m_values.applyRecordedChanges = false;
    g_strDataRoot = win32::WindowsPath(root.path().string()).c_str();
    std::filesystem::create_directories(root.path() / "Channels");
    std::filesystem::create_directories(root.path() / "Screens" / "Session");
    Program().m_strCurrentChannelSetFile = u"Session.chs";
    setPath = Copy("ChannelSets.emp", "Channels/Session.chs");
    screenPath = Copy("Screens.emp", "Screens/Session/Main.scr");
    workingPath = Copy("Settings.emp", "SettingsTemp.dat");
    WriteFiles();
  }
  void TearDown() override {
    encoders.TearDown();
    g_frame = nullptr;
    g_collector = nullptr;
    ClearMultiSettingsList();
    acq::Acquisition().m_values.applyRecordedChanges = false;
    TheReviewState() = ReviewState{};
    g_strDataRoot.Empty();
  }

  CString Copy(const char* name, const char* target) {
    const auto path = root.path() / target;
    std::filesystem::copy_file(std::filesystem::path(AURELON_PROGRAM_DIR) / name, path);
    return win32::WindowsPath(path.string()).c_str();
  }

  void WriteVirtual(int number, int algorithm, int group, int input2, const TVirtChannelSettings& block) {
    fixture::AddRow<CRecVirtChan>(setPath, [=](CRecVirtChan& r) {
      r.VChannelNumber = short(number);
      r.AlgorithmID = BYTE(algorithm);
      r.Input1 = 1;
      r.Input2 = short(input2);
      r.InputSamplingRate = 2048;
      r.Description = u"virtual";
    });
    fixture::AddRow<CRecAlgSettings>(setPath, [&](CRecAlgSettings& r) {
      CopyNumericSettingsColumns(block, r);
      r.VChannelNumber = short(number);
      r.SettingGroup = BYTE(group);
    });
    fixture::AddRow<CRecVCSettings>(workingPath, [&](CRecVCSettings& r) {
      CopyNumericSettingsColumns(block, r);
      r.VChannelNumber = short(number);
      r.AlgorithmID = BYTE(algorithm);
      r.SettingGroup = BYTE(group);
      r.Input2 = input2 == 0;
    });
  }
  void WriteSettingsInstrument(int id, int settingsType, int channel, int top) {
    fixture::AddRow<CRecControlInfo>(screenPath, [=](CRecControlInfo& r) {
      r.ControlID = short(id);
      r.Type = BYTE(CSettingsInstrument::kType);
      r.Left = 10;
      r.Top = top;
      r.Width = 160;
      r.Height = 50;
    });
    fixture::AddRow<CRecSettingsInstr>(screenPath, [=](CRecSettingsInstr& r) {
      r.ControlID = short(id);
      r.SettingsType = short(settingsType);
      r.ChannelNumber = short(channel);
      r.ChannelDescription = u"virtual";
      r.BackgroundColor = RGB(255, 255, 255);
      r.LogfonHeight = -14;
    });
  }
  void WriteFiles() {
    for (int number : {1, 2, 11, 16})
      fixture::AddRow<CRecPhysChan>(setPath, [number](CRecPhysChan& r) {
        r.PChannelNumber = short(number);
        r.EncoderNumber = BYTE(number < 10 ? 1 : 2);
        r.Description = u"input";
      });
    WriteVirtual(kBandPass, 20, 7, 150, BandPassBlock());
    WriteVirtual(kOffset, 1, 0, 0, OffsetBlock());
    WriteSettingsInstrument(1, CSettingsInstrument::kCutoffs, kBandPass, 10);
    WriteSettingsInstrument(2, CSettingsInstrument::kConstant, kOffset, 70);
    ASSERT_TRUE(WriteChannelSetTrailer(TChannelSetFileInfo{}, setPath, true));
    ASSERT_TRUE(WriteScreenTrailer(TScreenFileInfo{}, screenPath, true));
    ASSERT_TRUE(WriteSessionFileTrailer(workingPath, false, true));
  }

  static void AddChannels(CDBChannelSet& set) {
    ASSERT_NO_FATAL_FAILURE(acqtest::AddSimulatorEncoders(set));
    for (auto [number, algorithm, block] :
         {std::tuple{kBandPass, 20u, BandPassBlock()}, std::tuple{kOffset, 1u, OffsetBlock()}}) {
      auto channel = std::make_unique<CVirtChannel>(uint32_t(number), algorithm, 1, 0,
                                                    std::make_unique<TVirtChannelSettings>(block), u"virtual",
                                                    int16_t(2048), 0);
      ASSERT_TRUE(set.AddVirtChannel(channel));
    }
  }

  CMainFrame* OpenFrame(CDBChannelSet& set, int sessionMode = kSessionLive) {
    BindSessionChannelSet(&set);
    // The set's filter has settings the user may edit, as the window's
    // creation finds.
    g_bHasEditableSettings = true;
    auto* frame = NewSessionWindow(sessionMode);
    EXPECT_TRUE(frame->Create(nullptr, u"Session"));
    frame->MoveWindow(0, 0, 400, 300);
    EXPECT_TRUE(OpenDataFile(frame->ScreenDatabase(), screenPath));
    frame->LoadScreenInstruments(false, true);
    return frame;
  }

  static CSettingsInstrument& Instrument(CMainFrame& frame, int id) {
    return *static_cast<CSettingsInstrument*>(frame.FindInstrument(-1, id, true));
  }

  // The three changes, each when the session reaches its time.
  void ChangeBandEdge(CMainFrame& frame) {
    responder.OnDialog(
        CVCSettings::IDD,
        [](HWND hwnd) -> win32::ModalAnswer {
          ClickRow(hwnd, CVCSettings::kList, 0);
          SetItem(hwnd, CVCSettings::kEdit3, u"14");
          Click(hwnd, CVCSettings::kApply);
          Click(hwnd, IDOK);
          return std::nullopt;
        },
        1);
    frame.SendMessage(WM_COMMAND, sessionwnd::kEditVcSettings, 0);
  }
  static void ApplyInEditor(CSettingsInstrument& instrument, int editId, const char16_t* value) {
    instrument.OpenEditor();
    ASSERT_NE(instrument.EditorDialog, nullptr);
    const HWND editor = instrument.EditorDialog->m_hWnd;
    SetItem(editor, editId, value);
    Click(editor, CSettingsEditor::kApplyId);
    Click(editor, CSettingsEditor::kCloseId);
    EXPECT_EQ(instrument.EditorDialog, nullptr);
  }

  // The saved recording in a replay set that starts from the session's
  // working settings.
  void OpenRecording(CDBChannelSet& set) {
    ASSERT_NO_FATAL_FAILURE(AddChannels(set));
    ASSERT_TRUE(set.LoadChannelSettings(workingPath, true));
    set.OpenDataFile(root.File("Session.dat").c_str());
    ASSERT_TRUE(set.ParseRecordingHeader());
    ASSERT_NO_FATAL_FAILURE(acqtest::ConnectReplay(set));
  }
  // The band-pass channel's value at the end of a span replayed on its own
  // with a fixed upper band edge, no recorded change applied.
  float BandValueWith(float highCutoff, double start, double end) {
    CDBChannelSet set;
    OpenRecording(set);
    set.FindVirtChannel(kBandPass)->settings->HighCutoffFrequency = highCutoff;
    const TAreaBlocks blocks = AreaBlocks(start, end, set.blockRate);
    set.SeekTo(blocks.start, true);
    set.ResetAllProcessing();
    set.ResetVirtualChannels();
    while (set.position < set.dataSize && set.GetSessionTime() < blocks.end)
      if (set.AcquireBlock(false, true) != 0) break;
    float value = 0;
    EXPECT_TRUE(set.GetCurrentValue(kBandPass, value, 0, 0));
    set.CloseDataFile(false, false);
    return value;
  }

  acqtest::LiveEncoders encoders;
  win32::ScriptedResponder responder;
  TempDir root;
  CString setPath, screenPath, workingPath;
};

// The time of the first sample of the channel's output at that value.
double FirstTimeOf(const std::vector<float>& samples, float value) {
  for (size_t i = 0; i < samples.size(); ++i)
    if (samples[i] == value) return double(i) / 2048.0;
  return -1.0;
}

TEST_F(VcSettingsEndToEnd, ChangesMadeWhileRunningComputeFromTheNextBlockAndReplayAtTheirTimes) {
  ASSERT_NO_FATAL_FAILURE(encoders.OpenDevices());
  responder.OnMessageBox(u"", IDOK);
  Collector live;
  std::vector<double> times;
  TVirtChannelSettings bandAfterEdge{}, bandAtEnd{};
  {
    CDBChannelSet set;
    ASSERT_NO_FATAL_FAILURE(AddChannels(set));
    ASSERT_NO_FATAL_FAILURE(acqtest::ConnectLive(set));
    CMainFrame* frame = OpenFrame(set);
    ASSERT_EQ(frame->Instruments().size(), 2u);
    live.Add(set, kOffset, 2048);
    int error = 15000;
    CString message;
    ASSERT_EQ(set.CreateSessionDataFile(error, message, root.File("Session.dat").c_str()), 0);
    g_frame = frame;
    g_collector = &live;
    TheReviewState().running = true;
    frame->StartInstruments();
    acq::RunRecord& run = frame->PrepareRun();
    run.deliver = &Deliver;
    ASSERT_TRUE(acq::StartAcquisition(&run, 0, 0));
    int step = 0;
    const bool ran = acqtest::PumpUntil(
        [&] {
          const double now = set.deliveredTime;
          if (step == 0 && now >= 0.5) {
            ChangeBandEdge(*frame);
            ++step;
          } else if (step == 1 && now >= 0.8) {
            int algorithm = 0;
            set.GetVirtChannelSettings(kBandPass, bandAfterEdge, algorithm);
            ApplyInEditor(Instrument(*frame, 1), CFilterFrequency::kLowEditId, u"9");
            ++step;
          } else if (step == 2 && now >= 1.1) {
            ApplyInEditor(Instrument(*frame, 2), CVCConstant::kSingleId, u"42");
            ++step;
          }
          return step == 3 && now >= 1.6;
        },
        60000);
    acq::StopAcquisitionThread(true);
    ASSERT_TRUE(ran) << "the session ran its 1.6 s";
    g_frame = nullptr;
    g_collector = nullptr;
    int algorithm = 0;
    set.GetVirtChannelSettings(kBandPass, bandAtEnd, algorithm);
    EXPECT_FALSE(set.FindVirtChannel(kBandPass)->settingsPending) << "the filter took its block";
    frame->StopInstruments();
    ASSERT_TRUE(set.Stop(false));
    ASSERT_TRUE(set.CloseDataFile(true, true));
    frame->DestroyWindow();
    BindSessionChannelSet(nullptr);
  }

  // The band edge moved, then the low edge; the instrument shows the last.
  EXPECT_FLOAT_EQ(bandAfterEdge.HighCutoffFrequency, 14.0f);
  EXPECT_FLOAT_EQ(bandAfterEdge.LowCutoffFrequency, 8.0f);
  EXPECT_FLOAT_EQ(bandAtEnd.LowCutoffFrequency, 9.0f);
  // The open-display session's working copy, which its save keeps as the
  // session's settings, still holds the band the session started with: the
  // change lives in the list of timed changes only.
  {
    CADODatabase working;
    ASSERT_TRUE(working.Open(workingPath));
    CRecVCSettings row(&working);
    ASSERT_TRUE(row.Open(CADORecordset::openQuery, u"SELECT * FROM VCSettings WHERE VChannelNumber = 101", true));
    EXPECT_FLOAT_EQ(row.HighCutoffFrequency, 12.0f);
  }

  // The three changes with their kinds and times, kept in the session's file.
  const CString listPath = g_strDataRoot + u"\\" + kMultiSettingsFileName;
  ASSERT_TRUE(SaveMultiSettingsFile(listPath));
  ClearMultiSettingsList();
  LoadMultiSettingsFile(listPath);
  ASSERT_EQ(GetMultiSettingsCount(), 3);
  const int kinds[3] = {kMultiSettingsBlock, kMultiSettingsBlock, kMultiSettingsValue};
  const double earliest[3] = {0.5, 0.8, 1.1};
  for (int i = 0; i < 3; ++i) {
    TMultiSettings change{};
    ASSERT_TRUE(GetMultiSettingsEntry(i, change));
    EXPECT_EQ(change.kind, kinds[i]) << i;
    EXPECT_GE(change.time, earliest[i] - 2 * kBlock) << i;
    EXPECT_LT(change.time, earliest[i] + 1.0) << i;
    times.push_back(change.time);
  }
  TMultiSettings constant{};
  ASSERT_TRUE(GetMultiSettingsEntry(2, constant));
  EXPECT_EQ(constant.number, kOffset);
  EXPECT_FLOAT_EQ(constant.value, 42.0f);

  // Live, the constant's channel gave 42 from the block after the change.
  const double liveFirst = FirstTimeOf(live.Samples(0), 42.0f);
  ASSERT_GE(liveFirst, 0.0) << "the constant reached its channel";
  EXPECT_NEAR(liveFirst, times[2], 2 * kBlock);

  // A replay of the recording with the recorded changes applies each at its
  // time: the constant from the block holding its time, the band's block
  // by the end.
  // The replay starts from the saved settings: the period before the band's
  // change runs with the band it was recorded with, the period after with
  // the changed one.
  acq::Acquisition().m_values.applyRecordedChanges = true;
  CDBChannelSet review;
  ASSERT_NO_FATAL_FAILURE(AddChannels(review));
  ASSERT_TRUE(review.LoadChannelSettings(workingPath, true));
  review.OpenDataFile(root.File("Session.dat").c_str());
  ASSERT_TRUE(review.ParseRecordingHeader());
  ASSERT_NO_FATAL_FAILURE(acqtest::ConnectReplay(review));
  Collector replayed;
  replayed.Add(review, kOffset, 2048);
  while (review.position < review.dataSize && review.GetSessionTime() + kBlock < times[0]) {
    ASSERT_EQ(review.AcquireBlock(false, false), 0);
    review.SwapConsumers();
    replayed.Take();
  }
  {
    int algorithm = 0;
    TVirtChannelSettings before{};
    ASSERT_TRUE(review.GetVirtChannelSettings(kBandPass, before, algorithm));
    EXPECT_FLOAT_EQ(before.HighCutoffFrequency, 12.0f) << "the period before the change";
  }
  acqtest::ReplayToEnd(review, replayed);
  const double replayFirst = FirstTimeOf(replayed.Samples(0), 42.0f);
  ASSERT_GE(replayFirst, 0.0) << "the replay applied the constant";
  EXPECT_LE(replayFirst, times[2]);
  EXPECT_GT(replayFirst, times[2] - kBlock) << "in the block holding its time";
  int algorithm = 0;
  TVirtChannelSettings reviewed{};
  ASSERT_TRUE(review.GetVirtChannelSettings(kBandPass, reviewed, algorithm));
  EXPECT_FLOAT_EQ(reviewed.LowCutoffFrequency, bandAtEnd.LowCutoffFrequency);
  EXPECT_FLOAT_EQ(reviewed.HighCutoffFrequency, bandAtEnd.HighCutoffFrequency);

  // The per-period statistics of the saved session, as its settings areas
  // are computed after the replay: each period replayed on its own, from the
  // settings the session began with and its recorded changes, ends with the
  // band-pass value that period had with the band it ran with.
  CStatisticItemList items;
  items.AddTail(new TStatisticItem{.channel = kBandPass});
  RecomputeAreaStatistics(review, &items, 0.0, times[0]);
  const float firstPeriod = items.GetHead()->value;
  RecomputeAreaStatistics(review, &items, times[0], times[1]);
  const float secondPeriod = items.GetHead()->value;
  DeleteStatisticItemList(&items);
  review.CloseDataFile(false, false);
  acq::Acquisition().m_values.applyRecordedChanges = false;
  EXPECT_FLOAT_EQ(firstPeriod, BandValueWith(12.0f, 0.0, times[0])) << "the period before the change";
  EXPECT_NE(firstPeriod, BandValueWith(14.0f, 0.0, times[0])) << "not the changed band";
  EXPECT_FLOAT_EQ(secondPeriod, BandValueWith(14.0f, times[0], times[1])) << "the period after it";
}

// After the settings editor closes, the window carries the change into
// what the screen shows: a review's settings instruments take the stored
// values, and a screen with event-average instruments is loaded again.
class VcSettingsAfterEditor : public VcSettingsEndToEnd {
 protected:
  void TearDown() override {
    if (frame) frame->DestroyWindow();
    BindSessionChannelSet(nullptr);
    VcSettingsEndToEnd::TearDown();
  }
  void OpenReview(size_t instruments = 2) {
    ASSERT_NO_FATAL_FAILURE(AddChannels(set));
    set.SetProcessingMode(acq::kModeStored);
    // The rate a connected recording gives the band-pass channel.
    set.FindVirtChannel(kBandPass)->rate = 2048;
    frame = OpenFrame(set, kSessionReview);
    TheReviewState().sessionMode = kSessionReview;
    ASSERT_EQ(frame->Instruments().size(), instruments);
  }
  // A two-channel trail of the band-pass channel against the offset one.
  void WriteLissajous(int id) {
    fixture::AddRow<CRecControlInfo>(screenPath, [=](CRecControlInfo& r) {
      r.ControlID = short(id);
      r.Type = BYTE(CLissajousInstrument::kType);
      r.Left = 180;
      r.Top = 10;
      r.Width = 120;
      r.Height = 120;
    });
    fixture::AddRow<CRecLissajous>(screenPath, [=](CRecLissajous& r) {
      r.ControlID = short(id);
      r.Channel1Number = short(kBandPass);
      r.Channel2Number = short(kOffset);
      r.Channel1Description = u"virtual";
      r.Channel2Description = u"virtual";
      r.ScaleMax = 100.0;
      r.Period = 1.0;
      r.LineWidth = 1;
      r.ConnectionType = short(CLissajousInstrument::kTwoChannels);
    });
  }
  CLissajousInstrument& Trail(int id) const {
    return *static_cast<CLissajousInstrument*>(frame->FindInstrument(-1, id, true));
  }
  std::vector<std::u16string> Messages() const {
    std::vector<std::u16string> texts;
    for (const win32::ModalRequest& request : responder.Requests())
      if (request.kind == win32::ModalKind::MessageBox) texts.push_back(request.text);
    return texts;
  }

  CDBChannelSet set;
  CMainFrame* frame = nullptr;
};

TEST_F(VcSettingsAfterEditor, AReviewsSettingsInstrumentShowsTheEditedBandEdge) {
  ASSERT_NO_FATAL_FAILURE(OpenReview());
  CSettingsInstrument& band = Instrument(*frame, 1);
  ASSERT_FLOAT_EQ(band.HighCutoffFrequency, 12.0f);
  ChangeBandEdge(*frame);
  EXPECT_FLOAT_EQ(band.HighCutoffFrequency, 14.0f);
  EXPECT_NE(std::u16string(band.Text().GetString()).find(u"HCF = 14"), std::u16string::npos);
  EXPECT_TRUE(Messages().empty());
}

// A shown channel missing from the working copy stops the update with
// text 579 at that instrument.
TEST_F(VcSettingsAfterEditor, AShownChannelMissingFromTheWorkingCopyIsReported) {
  {
    CADODatabase working;
    ASSERT_TRUE(working.Open(workingPath));
    ASSERT_TRUE(working.Execute(u"DELETE FROM VCSettings WHERE VChannelNumber = 102"));
  }
  ASSERT_NO_FATAL_FAILURE(OpenReview());
  responder.OnMessageBox(u"", IDOK);
  ChangeBandEdge(*frame);
  EXPECT_FLOAT_EQ(Instrument(*frame, 1).HighCutoffFrequency, 14.0f) << "the instrument before it";
  const std::vector<std::u16string> messages = Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], u"No se encuentra el registro de ajustes.");
}

// After a change a review draws its two-channel trails again from the first
// blocks; once the recording is processed again, a jump time or a marker
// waiting from before is gone. On behalf of another window the recording is
// not processed again, so both stay.
TEST_F(VcSettingsAfterEditor, AReviewRedrawsTrailsAndForgetsTheJumpAndTheMarkerAfterAChange) {
  WriteLissajous(3);
  ASSERT_NO_FATAL_FAILURE(OpenReview(3));
  CLissajousInstrument& trail = Trail(3);
  ReviewState& state = TheReviewState();
  trail.m_redrawPending = false;
  frame->m_nJumpSeconds = 90;
  state.markerTime = 12.0;
  state.markerType = 3;
  state.markerLabel = u"A1";
  frame->CarryVcSettingsIntoSession(true, false, true);
  EXPECT_TRUE(trail.m_redrawPending);
  EXPECT_EQ(frame->m_nJumpSeconds, 90);
  EXPECT_EQ(state.markerType, 3);
  ChangeBandEdge(*frame);
  EXPECT_EQ(frame->m_nJumpSeconds, 0);
  EXPECT_EQ(state.markerTime, 0.0);
  EXPECT_EQ(state.markerType, 0);
  EXPECT_TRUE(state.markerLabel.IsEmpty());
  EXPECT_TRUE(Messages().empty());
}

// The screen is loaded again only when it holds event-average instruments;
// it is left as a screen switch leaves it (an instrument's changed settings
// stored first) and keeps the time frame it showed.
TEST_F(VcSettingsAfterEditor, AScreenWithEventAveragesIsLoadedAgainInItsTimeFrame) {
  WriteLissajous(3);
  ASSERT_NO_FATAL_FAILURE(AddChannels(set));
  frame = OpenFrame(set);
  frame->m_bOpenDisplay = true;
  frame->m_nScreenCount = 1;
  frame->m_nCurrentScreen = 1;
  frame->m_strScreenFiles[0] = u"Main.scr";
  ASSERT_TRUE(frame->ShowCurrentScreen(false));
  const UINT shown = sessionwnd::kTimeFrames[2].command;
  frame->SetTimeFrame(shown, true);
  Instrument(*frame, 1).HighCutoffFrequency = 99.0f;
  EXPECT_TRUE(frame->ReloadScreenWithSettingsInstruments());
  EXPECT_FLOAT_EQ(Instrument(*frame, 1).HighCutoffFrequency, 99.0f) << "no event averages: not loaded again";
  fixture::AddRow<CRecSEAInstrument>(screenPath, [](CRecSEAInstrument& r) {
    r.ControlID = 9;
    r.ChannelNumber = short(kBandPass);
  });
  Trail(3).m_scaleMax = 250.0;
  Trail(3).m_bModified = true;
  EXPECT_TRUE(frame->ReloadScreenWithSettingsInstruments());
  ASSERT_EQ(frame->Instruments().size(), 3u);
  EXPECT_FLOAT_EQ(Instrument(*frame, 1).HighCutoffFrequency, 12.0f) << "loaded again";
  EXPECT_DOUBLE_EQ(Trail(3).m_scaleMax, 250.0) << "the changed scale stored before";
  EXPECT_EQ(frame->GetTimeFrameCommand(), shown);
  frame->m_strScreenFiles[0] = u"Missing.scr";
  responder.OnMessageBox(u"", IDOK);
  EXPECT_FALSE(frame->ReloadScreenWithSettingsInstruments());
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back(), std::u16string((LoadLangString(189) + u"Missing.scr").GetString()));
}

}  // namespace vcsettingsendtoend
