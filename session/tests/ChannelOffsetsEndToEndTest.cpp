// The channel offsets' road on real components: an encoder simulator whose
// RMS EMG input carries a DC offset, behind the device bridge loaded by
// name. The sensor check closes by itself, the session window's zero run
// stores the offset the device settled on, and in a later session the
// window's offsets operation hands it back to the freshly opened device:
// that input's signal then swings about 0 and its negative samples read 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "ChannelSetFiles.h"
#include "DialogDriving.h"
#include "LiveEncoders.h"
#include "MessageWindow.h"
#include "SessionWindowSupport.h"
#include "TestSet.h"
#include "acquisition/AcquisitionThread.h"
#include "acquisition/AcquisitionValues.h"
#include "datafiles/ChannelOffsetFile.h"
#include "datafiles/SessionValues.h"
#include "db/ChannelSetRecords.h"
#include "db/ProgramObjects.h"
#include "dialogs/CPhysChannelConfig.h"
#include "dialogs/CZeroCheck.h"
#include "review/SessionWindowIds.h"
#include "win32/Utf.h"

namespace channeloffsetsendtoend {

using acqtest::Collector;

// Input A of the Pro: a DC offset of 3000 counts under an 8 Hz swing of
// 800; the other inputs keep their ramps.
constexpr double kOffsetCounts = 3000.0;
constexpr double kSwingCounts = 800.0;
int16_t OffsetSwing(int channel, uint32_t sequence) {
  if (channel != 0) return sim::RampSample(channel, sequence);
  return static_cast<int16_t>(kOffsetCounts + kSwingCounts * std::sin(2.0 * M_PI * 8.0 * sequence / 2048.0));
}

Collector* g_live = nullptr;
void Deliver() {
  if (g_live) g_live->Take();
}

double Mean(const std::vector<float>& v) { return std::accumulate(v.begin(), v.end(), 0.0) / double(v.size()); }

class ChannelOffsetsEndToEnd : public acqtest::ChannelSetFilesTest {
 protected:
  void SetUp() override {
    ChannelSetFilesTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(encoders.SetUp());
    acq::SetComputationLibrary(nullptr);
    TheReviewState() = ReviewState{};
    Program().m_strCurrentChannelSetFile = u"set.chs";
    // Input A of each encoder: the Pro's an RMS EMG input, the Flex's EEG.
    for (auto [number, encoder, type] : {std::tuple{1, 1, 1}, {11, 2, 3}})
      acqtest::AddRow<CRecPhysChan>(setPath, [&, number = number, encoder = encoder, type = type](CRecPhysChan& r) {
        r.PChannelNumber = short(number);
        r.EncoderNumber = BYTE(encoder);
        r.EncoderChannel = _T("A");
        r.SensorType = short(type);
        r.Description = _T("input");
      });
    {
      CADODatabase database;
      ASSERT_TRUE(database.Open(setPath));
      CRecChannelSetInfo info(&database, true);
      info.OpenTable(CADORecordset::openTable, false);
      info.AddNew();
      info.NumberOfEncoders = 2;
      info.ProtocolID = 6;
      info.Encoder1PhysChanStatus = info.Encoder2PhysChanStatus = 1;
      info.Update();
    }
    for (int type : {1, 3}) AddSensor(type, 0, 1, 0);
    StampFiles();
    g_nNumberOfEncoders = 2;
    g_nNeededInputMask[0] = g_nNeededInputMask[1] = 1;
    g_nEncoderModelChannelCount = 10;
  }
  void TearDown() override {
    g_live = nullptr;
    encoders.TearDown();
    g_nNumberOfEncoders = 0;
    g_nNeededInputMask[0] = g_nNeededInputMask[1] = 0;
    g_nEncoderModelChannelCount = 0;
    acq::Acquisition().m_values.rmsEmgClampNegative = false;
    TheReviewState() = ReviewState{};
    Program().m_strCurrentChannelSetFile.Empty();
    ChannelSetFilesTest::TearDown();
  }

  // The set made from its file, as the session start connects it.
  void Connect(CDBChannelSet& set) {
    set.SetProcessingMode(acq::kModeLive);
    const bool ok = set.ConnectChannelSet(setPath, true, nullptr, nullptr);
    ASSERT_TRUE(ok);
  }
  CMainFrame* OpenLiveWindow(CDBChannelSet& set) {
    BindSessionChannelSet(&set);
    CMainFrame* frame = NewSessionWindow(kSessionLive);  // deletes itself with its window
    BindSessionChannelSet(nullptr);
    EXPECT_TRUE(frame->Create(nullptr, u"Session"));
    // The window's creation finds the set's RMS EMG sensor zeroable: the
    // zero test is offered.
    frame->m_bChannelSetFeatures[3] = true;
    return frame;
  }
  // A live half second of input A of the Pro, as delivered (and recorded,
  // as a live session's blocks are).
  void RunLive(CDBChannelSet& set, std::vector<float>& samples) {
    int error = 15000;
    CString message;
    ASSERT_EQ(set.CreateSessionDataFile(error, message, dir.File("Session.dat").c_str()), 0);
    Collector live;
    live.Add(set, 1, 2048);
    g_live = &live;
    acq::RunRecord run{&set, &Deliver, 0, 0, window.hwnd()};
    ASSERT_TRUE(acq::StartAcquisition(&run, 0, 0));
    const bool ran = acqtest::PumpUntil([&] { return set.GetSessionTime() >= 0.5; }, 60000);
    acq::StopAcquisitionThread(true);
    set.Stop(false);
    set.CloseDataFile(false, false);
    g_live = nullptr;
    ASSERT_TRUE(ran) << "half a second of data";
    samples = live.Samples(0);
  }

  acqtest::LiveEncoders encoders{&OffsetSwing};
  acqtest::MessageWindow window;
};

TEST_F(ChannelOffsetsEndToEnd, TheZeroRunsOffsetComesBackToTheNextSessionsDevice) {
  // Sensors on the set's inputs only: the Pro's an RMS EMG sensor (the
  // device's type 9), the Flex's an EEG sensor (its type 2).
  for (sim::AurelonSettings* settings : {&encoders.ProSettings(), &encoders.FlexSettings()})
    settings->sensorStates = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  encoders.ProSettings().sensorTypes[0] = 9;
  ASSERT_NO_FATAL_FAILURE(encoders.OpenDevices());
  // Every input the set uses has its sensor: the check ends unseen.
  {
    bool shown = false;
    encoders.Responder().OnDialog(CPhysChannelConfig::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
      shown = true;
      return IDCANCEL;
    });
    CPhysChannelConfig check(nullptr);
    EXPECT_EQ(check.DoModal(), IDOK);
    EXPECT_FALSE(shown);
  }

  // The first session: the input shows the offset; the zero run, pressed in
  // its dialog, stores what the device settled on and the window hands it
  // back at once.
  double offsetShown = 0, swingShown = 0;
  {
    CDBChannelSet set;
    ASSERT_NO_FATAL_FAILURE(Connect(set));
    CMainFrame* frame = OpenLiveWindow(set);
    std::vector<float> before;
    ASSERT_NO_FATAL_FAILURE(RunLive(set, before));
    ASSERT_GT(before.size(), 512u);
    offsetShown = Mean(before);
    const auto [low, high] = std::minmax_element(before.begin(), before.end());
    swingShown = (*high - *low) / 2;
    ASSERT_GT(offsetShown, 2.0 * swingShown) << "the offset does not show";

    std::u16string plugCables;  // the instruction the dialog comes up with
    std::atomic<HWND> zeroWindow{nullptr};
    encoders.Responder().OnDialog(CZeroCheck::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
      plugCables = testsupport::DialogItemText(hwnd, CZeroCheck::kInstructionId);
      zeroWindow = hwnd;
      ::PostMessage(hwnd, WM_COMMAND, CZeroCheck::kZeroId, 0);
      return std::nullopt;
    });
    // The user closes the dialog once the run has ended, when its instruction
    // turns to removing the cables: Close does nothing while it runs.
    std::atomic<bool> zeroed{false};
    std::thread user([&] {
      const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      bool ended = false;
      while (!zeroed && std::chrono::steady_clock::now() < limit) {
        const HWND hwnd = zeroWindow.load();
        ended = ended || (hwnd && testsupport::DialogItemText(hwnd, CZeroCheck::kInstructionId) != plugCables);
        if (ended) ::PostMessage(hwnd, WM_COMMAND, IDOK, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(ended ? 100 : 10));
      }
    });
    acq::Acquisition().m_values.rmsEmgClampNegative = false;
    const auto start = std::chrono::steady_clock::now();
    ::SendMessage(frame->m_hWnd, WM_COMMAND, sessionwnd::kZero, 0);
    zeroed = true;
    user.join();
    EXPECT_GE(std::chrono::steady_clock::now() - start,
              std::chrono::milliseconds(CZeroCheck::kSettleMs + CZeroCheck::kRefineMs));
    ASSERT_NE(zeroWindow.load(), nullptr) << "no zero dialog";
    EXPECT_TRUE(acq::Acquisition().m_values.rmsEmgClampNegative);
    frame->DestroyWindow();
  }
  TChannelOffsetRecord stored{};
  ASSERT_TRUE(ReadChannelOffsets(g_strDataRoot + u"\\ChannelOffset.dat", u"set.chs", stored));
  EXPECT_NEAR(stored.offsets[0], offsetShown, 0.1 * swingShown);
  EXPECT_EQ(stored.offsets[10], 0.0f) << "the EEG input is not zeroed";

  // The window let the devices and the bridge go. The next session loads
  // it and opens the devices anew; its window gives them the stored
  // offset: the swing is about 0, its lower half clamped to 0.
  EXPECT_EQ(acq::Acquisition().m_values.bridgeModule, nullptr);
  ASSERT_NO_FATAL_FAILURE(encoders.RestartSimulators());
  ASSERT_NO_FATAL_FAILURE(encoders.LoadBridge());
  ASSERT_NO_FATAL_FAILURE(encoders.OpenDevices());
  {
    CDBChannelSet set;
    ASSERT_NO_FATAL_FAILURE(Connect(set));
    CMainFrame* frame = OpenLiveWindow(set);
    acq::Acquisition().m_values.rmsEmgClampNegative = false;
    frame->ApplyStoredChannelOffsets();
    EXPECT_TRUE(acq::Acquisition().m_values.rmsEmgClampNegative);
    std::vector<float> after;
    RunLive(set, after);
    frame->DestroyWindow();
    ASSERT_GT(after.size(), 512u);
    EXPECT_EQ(*std::min_element(after.begin(), after.end()), 0.0f);
    const auto zeros = std::count(after.begin(), after.end(), 0.0f);
    EXPECT_NEAR(double(zeros) / double(after.size()), 0.5, 0.1);
    EXPECT_NEAR(*std::max_element(after.begin(), after.end()), swingShown, 0.15 * swingShown);
    // A half-wave of the swing averages a third of its peak.
    EXPECT_NEAR(Mean(after), swingShown / M_PI, 0.1 * swingShown);
  }
}

}  // namespace channeloffsetsendtoend
