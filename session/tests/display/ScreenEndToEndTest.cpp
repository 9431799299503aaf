// A screen end to end on real components: two encoder simulators behind
// the device bridge feed a live session whose screen, loaded from its
// file, holds bars, a bar child, numerics and counters; the acquisition
// thread and the delivery timer run the session, the instruments show the
// simulators' values and a rendering of the screen is probed. The
// recording is then reviewed: the review time shows the values of that
// time.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "AviFile.h"
#include "BmpFile.h"
#include "LiveEncoders.h"
#include "RecordedSession.h"
#include "RecordingPlayer.h"
#include "ScopedEnvironment.h"
#include "XvfbServer.h"
#include "display/DisplayHost.h"
#include "display/ScreenCapture.h"
#include "TestSet.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/DataFileStamping.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/ProgramTexts.h"
#include "db/CADODatabase.h"
#include "db/ChannelSetRecords.h"
#include "db/ScreenRecords.h"
#include "db/ScriptRecords.h"
#include "gdi/Gdi.h"
#include "com/ServerFolder.h"
#include "gdi/WindowDc.h"
#include "instruments/BarChart.h"
#include "instruments/C3DInstrument.h"
#include "instruments/CAVIInstrument.h"
#include "instruments/CBarChildInstrument.h"
#include "instruments/CBargraphInstrument.h"
#include "instruments/CCorrelationInstrument.h"
#include "instruments/CFFTInstrument.h"
#include "instruments/CHistogramInstrument.h"
#include "instruments/CLissajousInstrument.h"
#include "instruments/CLinegraphInstrument.h"
#include "instruments/CLinkInstrument.h"
#include "instruments/CMultiBandInstrument.h"
#include "instruments/CFilledGraphInstrument.h"
#include "instruments/CPaletteInstrument.h"
#include "instruments/CPercentageInstrument.h"
#include "instruments/CPeriodicInstrument.h"
#include "instruments/CSTFTInstrument.h"
#include "instruments/CSEAInstrument.h"
#include "instruments/CScaleInstrument.h"
#include "instruments/CSwitchInstrument.h"
#include "instruments/CTextInstrument.h"
#include "instruments/CVideoStreamInstrument.h"
#include "media/CMediaLibrary.h"
#include "RenderEngine/CFreeImage.h"
#include "RenderEngine/RenderControl.h"
#include "media/ThumbnailPlayer.h"
#include <fstream>
#include "vcl/tests/ZScoreInstall.h"
#include "datafiles/ChannelLabels.h"
#include "acquisition/ComputationLibrary.h"
#include "instruments/CZScoreInstrument.h"
#include "SessionWindowSupport.h"
#include "scripts/CProtocol.h"
#include "scripts/CRepeatActivity.h"
#include "session/CSaveSession.h"
#include "testsupport/DatabaseRows.h"
#include "win32/Responder.h"
#include "datafiles/LanguageTexts.h"
#include "acquisition/AcquisitionValues.h"
#include "DocxChecks.h"
#include "datafiles/Formatting.h"
#include "RecordingOpener.h"
#include "datafiles/SessionEventStore.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "db/SettingsRecords.h"
#include "docx/DocxModel.h"
#include "reports/CPrintSession.h"
#include "ReportPictures.h"
#include "ReportScreen.h"
#include "review/SessionWindowIds.h"

namespace {

using acqtest::Collector;

constexpr COLORREF kBarColor = RGB(0, 0, 255);
constexpr COLORREF kAboveColor = RGB(0, 160, 0);
constexpr COLORREF kTraceColors[8] = {RGB(200, 0, 0),   RGB(0, 150, 0),   RGB(0, 0, 200),   RGB(150, 0, 150),
                                      RGB(200, 100, 0), RGB(0, 150, 150), RGB(100, 100, 0), RGB(50, 50, 50)};

// The drawn pixels of a colour inside a rectangle of a rendering.
int CountColour(HDC dc, const CRect& area, COLORREF color) {
  int count = 0;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) count += (GetPixel(dc, x, y) & 0xFFFFFF) == color;
  return count;
}

template <class Record, class Fill>
void AddRow(const CString& path, Fill fill) {
  CADODatabase database;
  ASSERT_TRUE(database.Open(path));
  Record record(&database);
  record.OpenTable(CADORecordset::openTable, false);
  record.AddNew();
  fill(record);
  record.Update();
}

Collector* g_collector = nullptr;
CMainFrame* g_frame = nullptr;
// The session window's delivery, with the samples also kept for the test.
// A test's look at the instruments after each delivery.
void (*g_afterDelivery)() = nullptr;
void Deliver() {
  if (g_frame) g_frame->DeliverPendingData();
  if (g_collector) g_collector->Take();
  if (g_afterDelivery) g_afterDelivery();
}

class ScreenEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(encoders.SetUp());
    TheReviewState() = ReviewState{};
    g_strDataRoot = win32::WindowsPath(root.path().string()).c_str();
    std::filesystem::create_directories(root.path() / "Channels");
    std::filesystem::create_directories(root.path() / "Screens" / "Session");
    setPath = Copy("ChannelSets.emp", "Channels/Session.chs");
    screenPath = Copy("Screens.emp", "Screens/Session/Main.scr");
    // The session settings copy a screen reads its channels' settings from.
    ASSERT_TRUE(WriteSessionFileTrailer(Copy("Settings.emp", "SettingsTemp.dat"), false, true));
    WriteScreen();
  }
  void TearDown() override {
    encoders.TearDown();
    g_frame = nullptr;
    g_collector = nullptr;
    g_afterDelivery = nullptr;
    TheReviewState() = ReviewState{};
    acq::Acquisition().m_values.reviewDuration = 0.0f;
    g_strDataRoot.Empty();
  }

  CString Copy(const char* name, const char* target) {
    const auto path = root.path() / target;
    std::filesystem::copy_file(std::filesystem::path(AURELON_PROGRAM_DIR) / name, path);
    return win32::WindowsPath(path.string()).c_str();
  }

  // The simulators' four channels.
  void WritePhysicalChannels() {
    for (int number : {1, 2, 11, 16})
      AddRow<CRecPhysChan>(setPath, [number](CRecPhysChan& r) {
        r.PChannelNumber = short(number);
        r.EncoderNumber = BYTE(number < 10 ? 1 : 2);
        r.Description = u"input";
      });
  }
  void AddControl(int id, int type, int left, int width, int height, int top = 10) {
    AddRow<CRecControlInfo>(screenPath, [=](CRecControlInfo& r) {
      r.ControlID = short(id);
      r.Type = BYTE(type);
      r.Left = left;
      r.Top = top;
      r.Width = width;
      r.Height = height;
    });
  }

  virtual void WriteScreen() {
    WritePhysicalChannels();
    auto control = [this](int id, int type, int left, int width, int height, int top = 10) {
      AddControl(id, type, left, width, height, top);
    };
    auto text = [this](int id) {
      AddRow<CRecTextInstr>(screenPath, [id](CRecTextInstr& r) {
        r.ControlID = short(id);
        r.BackgroundColor = RGB(255, 255, 255);
        r.ForeColor = RGB(0, 0, 160);
        r.LogfonHeight = -16;
      });
    };
    control(1, CBargraphInstrument::kType, 10, 88, 200);
    AddRow<CRecBargraph>(screenPath, [](CRecBargraph& r) {
      r.ControlID = 1;
      r.ChannelNumber = 1;
      r.ChannelDescription = u"input";
      r.BackgroundColor = RGB(255, 255, 255);
      r.Color = kBarColor;
      r.ColorAbove = kAboveColor;
      r.ColorChange = 2;
      r.Threshold = TRUE;
      r.YMin = -1e6;
      r.YMax = 1e6;
      r.OutputAbove = 1;
      r.ShowScale = TRUE;
    });
    control(2, CBarChildInstrument::kType, 110, 88, 200);
    AddRow<CRecBarChild>(screenPath, [](CRecBarChild& r) {
      r.ControlID = 2;
      r.InstrumentID = 1;
      r.BackgroundColor = RGB(255, 255, 255);
      r.Color = RGB(128, 128, 128);
      r.ShowScale = TRUE;
    });
    control(3, CTextInstrument::kNumeric, 210, 120, 30);
    text(3);
    AddRow<CRecNumericInfo>(screenPath, [](CRecNumericInfo& r) {
      r.ControlID = 3;
      r.ChannelNumber = 11;
      r.ChannelDescription = u"input";
      r.Precision = 1;
    });
    control(4, CTextInstrument::kNumericChild, 210, 120, 30, 50);
    text(4);
    AddRow<CRecNumericChild>(screenPath, [](CRecNumericChild& r) {
      r.ControlID = 4;
      r.ParentID = 3;
    });
    control(5, CTextInstrument::kCounter, 210, 120, 30, 90);
    text(5);
    AddRow<CRecCounter>(screenPath, [](CRecCounter& r) {
      r.ControlID = 5;
      r.InputInstrumentID = 1;
    });
    control(6, CTextInstrument::kTimeAbove, 210, 120, 30, 130);
    text(6);
    AddRow<CRecTimeAboveCounter>(screenPath, [](CRecTimeAboveCounter& r) {
      r.ControlID = 6;
      r.InputInstrumentID = 1;
    });
    // A multi-line graph of all four channels on each axis: eight traces.
    control(7, CLinegraphInstrument::kMultiLine, 10, 380, 230, 220);
    AddRow<CRecMultiLine>(screenPath, [](CRecMultiLine& r) {
      r.ControlID = 7;
      r.Y1NumberOfChannels = r.Y2NumberOfChannels = 4;
      short* numbers[8] = {&r.Channel1Number, &r.Channel2Number, &r.Channel3Number, &r.Channel4Number,
                           &r.Channel5Number, &r.Channel6Number, &r.Channel7Number, &r.Channel8Number};
      int* colors[8] = {&r.Channel1Color, &r.Channel2Color, &r.Channel3Color, &r.Channel4Color,
                        &r.Channel5Color, &r.Channel6Color, &r.Channel7Color, &r.Channel8Color};
      const short channels[4] = {1, 2, 11, 16};
      for (int i = 0; i < 8; ++i) {
        *numbers[i] = channels[i % 4];
        *colors[i] = static_cast<int>(kTraceColors[i]);
      }
      r.BackgroundColor = RGB(255, 255, 255);
      // The axes' ranges differ, so the two traces of a channel part.
      r.Y1Min = -50;
      r.Y1Max = 50;
      r.Y2Min = -200;
      r.Y2Max = 200;
      r.TwoPolarityY1 = r.TwoPolarityY2 = TRUE;
    });
    ASSERT_TRUE(WriteChannelSetTrailer(TChannelSetFileInfo{}, setPath, true));
    ASSERT_TRUE(WriteScreenTrailer(TScreenFileInfo{}, screenPath, true));
  }

  // A live session's set: connected to the simulators at the live block rate.
  static void ConnectLive(CDBChannelSet& set) {
    set.blockRate = acq::kLiveBlockRate;
    set.SetProcessingMode(acq::kModeLive);
    ASSERT_TRUE(set.ConnectEncoders(false));
    ASSERT_TRUE(set.SetDeliveryRate(acq::kLiveBlockRate));
  }
  void CreateRecording(CDBChannelSet& set) {
    int error = 15000;
    CString message;
    ASSERT_EQ(set.CreateSessionDataFile(error, message, root.File("Session.dat").c_str()), 0);
  }
  // Runs the acquisition thread until the set has delivered `seconds`.
  static void RunLive(CMainFrame& frame, CDBChannelSet& set, double seconds) {
    TheReviewState().running = true;
    frame.StartInstruments();
    acq::RunRecord& run = frame.PrepareRun();
    run.deliver = &Deliver;
    ASSERT_TRUE(acq::StartAcquisition(&run, 0, 0));
    const bool delivered = acqtest::PumpUntil([&] { return set.deliveredTime >= seconds; }, 60000);
    acq::StopAcquisitionThread(true);
    ASSERT_TRUE(delivered) << seconds << " s of data";
  }
  // The recording opened for review through a set of the same channels.
  void OpenRecording(CDBChannelSet& review) {
    ASSERT_NO_FATAL_FAILURE(sessiontest::OpenStoredRecording(review, root.File("Session.dat")));
  }

  CMainFrame* OpenFrame(CDBChannelSet& set, int mode) {
    BindSessionChannelSet(&set);
    auto* frame = NewSessionWindow(mode);
    BindSessionChannelSet(nullptr);
    Program().m_strCurrentChannelSetFile = u"Session.chs";
    EXPECT_TRUE(frame->Create(nullptr, u"Session"));
    frame->MoveWindow(0, 0, 400, 480);
    EXPECT_TRUE(OpenDataFile(frame->ScreenDatabase(), screenPath));
    frame->LoadScreenInstruments(false, true);
    return frame;
  }

  template <class T>
  static T& At(CMainFrame& frame, int id) {
    return *static_cast<T*>(frame.FindInstrument(-1, id, true));
  }

  acqtest::LiveEncoders encoders;
  TempDir root;
  CString setPath, screenPath;
};

TEST_F(ScreenEndToEndTest, TheScreenShowsTheEncodersValuesAndReviewShowsThemAgain) {
  ASSERT_NO_FATAL_FAILURE(encoders.OpenDevices());
  Collector live;
  std::vector<float> numericShown;
  {
    CDBChannelSet set;
    ASSERT_NO_FATAL_FAILURE(acqtest::AddSimulatorEncoders(set));
    ASSERT_NO_FATAL_FAILURE(ConnectLive(set));
    CMainFrame* frame = OpenFrame(set, kSessionLive);
    ASSERT_EQ(frame->Instruments().size(), 7u);
    EXPECT_EQ(frame->WireInputs(), 16);  // the graph's ten: sync, eight channels, scroll
    live.Add(set, 1, 2048);
    live.Add(set, 11, 2048);
    ASSERT_NO_FATAL_FAILURE(CreateRecording(set));
    g_frame = frame;
    g_collector = &live;
    ASSERT_NO_FATAL_FAILURE(RunLive(*frame, set, 1.0));
    g_frame = nullptr;
    g_collector = nullptr;

    // The instruments show the last delivered samples.
    auto& bar = At<CBargraphInstrument>(*frame, 1);
    auto& child = At<CBarChildInstrument>(*frame, 2);
    auto& numeric = At<CTextInstrument>(*frame, 3);
    ASSERT_FALSE(live.Samples(0).empty());
    EXPECT_EQ(bar.m_currentValue, live.Samples(0).back());
    EXPECT_EQ(child.m_chart.GetChart()->Data(1).Y(1, 1), bar.m_currentValue);
    CString childText;  // the numeric child shows its parent's value with two decimals
    childText.Format(u"%.2f", static_cast<double>(numeric.m_currentValue));
    EXPECT_EQ(At<CTextInstrument>(*frame, 4).Text(), childText);
    CString expected;
    expected.Format(u"%.1f", static_cast<double>(live.Samples(1).back()));
    EXPECT_EQ(numeric.Text(), expected);
    EXPECT_FALSE(At<CTextInstrument>(*frame, 5).Text().IsEmpty());
    EXPECT_NE(At<CTextInstrument>(*frame, 6).Text().Find(u" %"), -1);
    frame->StopInstruments();
    EXPECT_EQ(child.m_chart.GetChart()->Data(1).Y(1, 1), 0.0);  // a stopped child falls back to 0

    // The bar at mid-scale with its threshold a quarter of the way up.
    const double value = bar.m_currentValue;
    ScaleInfo scale;
    bar.GetScaleInfo(scale);
    scale.minimum[0] = static_cast<float>(value - 100.0);
    scale.maximum[0] = static_cast<float>(value + 100.0);
    scale.thresholds[0][0] = static_cast<float>(value - 50.0);
    bar.SetScaleInfo(scale);
    bar.DrawThresholds();
    const std::filesystem::path folder = AURELON_RENDER_DIR;
    std::filesystem::create_directories(folder);
    RenderWindowToPng(frame->m_hWnd, folder / "session_screen.png");
    HBITMAP picture = RenderWindowToBitmap(frame->m_hWnd);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, picture);
    CRect chart;
    bar.m_chart.GetWindowRect(&chart);
    frame->ScreenToClient(&chart);
    CRect frameWindow, frameClient;
    frame->GetWindowRect(&frameWindow);
    frame->GetClientRect(&frameClient);
    frame->ClientToScreen(&frameClient);
    chart.OffsetRect(frameClient.left - frameWindow.left, frameClient.top - frameWindow.top);
    // Where the value, its origin and the threshold lie in the chart, as
    // the rendering must show them.
    charts::Chart2D& model = *bar.m_chart.GetChart();
    int x = 0, valueY = 0, originY = 0, lineY = 0;
    ASSERT_TRUE(model.DataToPixel(1, 0.5, value, x, valueY));
    ASSERT_TRUE(model.DataToPixel(1, 0.5, std::clamp(0.0, value - 100.0, value + 100.0), x, originY));
    ASSERT_TRUE(model.DataToPixel(2, 1.0, value - 50.0, x, lineY));
    auto colorAt = [&](int clientX, int clientY) {
      return GetPixel(dc, chart.left + clientX, chart.top + clientY) & 0xFFFFFF;
    };
    const int inside = originY > valueY ? 3 : -3;
    // The bar is probed halfway along: a value near 0 leaves it only a few
    // pixels long, and a probe a fixed distance inside would miss it.
    if (std::abs(originY - valueY) >= 2)
      EXPECT_EQ(colorAt(x, (valueY + originY) / 2), bar.m_barColor)
          << "the bar reaches the value " << value << " at " << valueY << " from " << originY;
    EXPECT_NE(colorAt(x, valueY - inside), bar.m_barColor) << "and ends there";
    int line = -1;
    for (int y = lineY - 2; y <= lineY + 2 && line < 0; ++y)
      if (colorAt(x - 10, y) == bar_chart::kThresholdColor) line = y;
    EXPECT_NE(line, -1) << "the threshold line at its value";
    int textPixels = 0;
    CRect numericRect;
    numeric.GetWindowRect(&numericRect);
    numericRect.OffsetRect(-frameWindow.left, -frameWindow.top);
    for (int y = numericRect.top; y < numericRect.bottom; ++y)
      for (int x = numericRect.left; x < numericRect.right; ++x)
        textPixels += (GetPixel(dc, x, y) & 0xFFFFFF) != RGB(255, 255, 255);
    EXPECT_GT(textPixels, 20) << "the read-out's digits";
    // Every trace of the multi-line graph is drawn, each from its channel.
    auto& graph = At<CLinegraphInstrument>(*frame, 7);
    for (int input = 0; input < 8; ++input) {
      const charts::ChartData& data = graph.Chart()->Data(input < 4 ? 1 : 2);
      const int series = input % 4 + 1;
      ASSERT_GT(data.LastPoint(series), 100) << input;  // decimated to about 640 points per window
      EXPECT_GT(data.X(series, data.LastPoint(series)), 0.9) << input;
    }
    CRect graphRect;
    graph.GetWindowRect(&graphRect);
    graphRect.OffsetRect(-frameWindow.left, -frameWindow.top);
    for (int input = 0; input < 8; ++input)
      EXPECT_GT(CountColour(dc, graphRect, kTraceColors[input]), 20) << "trace " << input;
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(picture);

    ASSERT_TRUE(set.Stop(false));
    ASSERT_TRUE(set.CloseDataFile(true, true));
    frame->DestroyWindow();
  }

  TheReviewState() = ReviewState{};
  CDBChannelSet review;
  ASSERT_NO_FATAL_FAILURE(acqtest::AddSimulatorEncoders(review));
  ASSERT_NO_FATAL_FAILURE(OpenRecording(review));
  CMainFrame* frame = OpenFrame(review, kSessionReview);
  // Asked for less than was recorded, the review still holds the whole
  // recording from its start.
  ASSERT_TRUE(frame->ReadRecordingForReview(0.75));
  for (double time : {0.25, 0.5, 0.75}) {
    frame->SetReviewTime(time, false);
    const int sample = static_cast<int>(std::floor(time * 2048));
    CString expected;
    expected.Format(u"%.1f", static_cast<double>(live.Samples(1)[static_cast<size_t>(sample)]));
    EXPECT_EQ(At<CTextInstrument>(*frame, 3).Text(), expected) << time;
    EXPECT_EQ(At<CBargraphInstrument>(*frame, 1).m_currentValue, live.Samples(0)[static_cast<size_t>(sample)])
        << time;
  }
  // A seek redraws the graph's window from the recording.
  TheReviewState().sessionLength = 1.0;
  frame->SetReviewTime(0.5, false);
  frame->SetInstrumentsTimeRange(0.25, 0.75);
  auto& graph = At<CLinegraphInstrument>(*frame, 7);
  const charts::ChartData& y1 = graph.Chart()->Data(1);
  ASSERT_GT(y1.LastPoint(1), 10);
  // The trace starts at the window's left edge with the first sample after
  // it, whose time is the end of its period.
  EXPECT_DOUBLE_EQ(y1.X(1, 1), 0.25);
  EXPECT_EQ(y1.Y(1, 1), y1.Y(1, 2));
  const int sample = static_cast<int>(std::lround(y1.X(1, 2) * 2048)) - 1;
  EXPECT_NEAR(y1.X(1, 2), 0.25 + 1.0 / 2048, 1.0 / 4096);
  EXPECT_EQ(y1.Y(1, 2), live.Samples(0)[static_cast<size_t>(sample)]);
  EXPECT_EQ(graph.Chart()->Marker().position, 0.5);
  const std::filesystem::path folder = AURELON_RENDER_DIR;
  RenderWindowToPng(graph.m_hWnd, folder / "session_linegraph_review.png");
  HBITMAP picture = RenderWindowToBitmap(graph.m_hWnd);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, picture);
  CRect client;
  graph.GetClientRect(&client);
  EXPECT_GT(CountColour(dc, client, kTraceColors[0]), 20);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(picture);
  frame->DestroyWindow();
  review.CloseDataFile(false, false);
}


// A switch of the first encoder following the bar graph: its commands
// travel through the session window, the channel set, the bridge and the
// live control to the simulator.
class SwitchEndToEndTest : public ScreenEndToEndTest {
 protected:
  void WriteScreen() override {
    AddControl(8, CSwitchInstrument::kType, 300, 52, 64, 300);
    AddRow<CRecSwitch>(screenPath, [](CRecSwitch& r) {
      r.ControlID = 8;
      r.SwitchNumber = 1;
      r.InstrumentID = 1;
      r.InstrumentName = u"bar";
    });
    ScreenEndToEndTest::WriteScreen();
  }
};

TEST_F(SwitchEndToEndTest, TheSwitchCommandsReachTheEncoder) {
  ASSERT_NO_FATAL_FAILURE(encoders.OpenDevices());
  CDBChannelSet set;
  ASSERT_NO_FATAL_FAILURE(acqtest::AddSimulatorEncoders(set));
  ASSERT_NO_FATAL_FAILURE(ConnectLive(set));
  CMainFrame* frame = OpenFrame(set, kSessionLive);
  ASSERT_EQ(frame->Instruments().size(), 8u);
  EXPECT_GT(frame->WireInputs(), 0);
  // The bar's output holds at every block: the switch goes on once.
  At<CBargraphInstrument>(*frame, 1).m_threshold1 = -1e9;
  ASSERT_NO_FATAL_FAILURE(CreateRecording(set));
  g_frame = frame;
  ASSERT_NO_FATAL_FAILURE(RunLive(*frame, set, 1.0));
  g_frame = nullptr;
  const auto received = [this](std::vector<uint8_t> expected) {
    return acqtest::PumpUntil([&] { return encoders.Pro().SwitchBytes() == expected; }, 5000);
  };
  EXPECT_TRUE(received({0x09}));
  frame->StopInstruments();  // back to the normal position, normally on: 0
  EXPECT_TRUE(received({0x09, 0x0A}));
  ASSERT_TRUE(set.Stop(false));
  ASSERT_TRUE(set.CloseDataFile(true, true));
  frame->DestroyWindow();
}

// A two-step script of one activity, run by the script engine through the
// session window on the live encoders: each step's end, reported by the
// acquisition, moves the script on, and the statistics of both steps are
// kept in the activity's slot of the window's lists.
TEST_F(ScreenEndToEndTest, AScriptRunsItsStepsOnTheEncodersAndKeepsItsStatistics) {
  ASSERT_NO_FATAL_FAILURE(encoders.OpenDevices());
  std::filesystem::create_directories(root.path() / "Scripts");
  std::filesystem::create_directories(root.path() / "Clients");  // where the session copy's schema check works
  const CString scriptFile = Copy("Protocols.emp", "Scripts/walk.prt");
  const CString copy = Copy("Protocol.emp", "Protocol.dat");
  constexpr float kStepSeconds = 0.5f;
  fixture::AddRow<CRecProtocol>(scriptFile, [](CRecProtocol& r) {
    r.Description = u"Walk";
    r.ChannelSet = u"Session.chs";
    r.NumberOfActivities = 1;
  }, true);
  fixture::AddRow<CRecActivity>(scriptFile, [](CRecActivity& r) {
    r.ActivityNumber = 1;
    r.Description = u"Walk";
    r.NumberOfSteps = 2;
    r.ShowContinueRepeat = TRUE;  // its statistics are shown, and kept
  });
  fixture::AddRow<CRecProtocolInfo>(copy, [](CRecProtocolInfo& r) {
    r.ProtocolFileName = u"walk.prt";
    r.Duration = 2 * kStepSeconds;
  });
  fixture::AddRow<CRecActivityCycles>(copy, [](CRecActivityCycles& r) {
    r.ActivityNumber = 1;
    r.NumberOfCycles = 1;
    r.ActivityDuration = 2 * kStepSeconds;
  });
  for (short step : {1, 2}) {
    fixture::AddRow<CRecStep>(scriptFile, [step](CRecStep& r) {
      r.ActivityNumber = 1;
      r.StepNumber = step;
      r.ScreenType = kInstrumentStep;
      r.InstrumentScreen = u"Main.scr";
    });
    fixture::AddRow<CRecStepDurations>(copy, [step](CRecStepDurations& r) {
      r.ActivityNumber = 1;
      r.StepNumber = step;
      r.StepDuration = kStepSeconds;
      r.StepType = kInstrumentStep;
      r.ScreenName = u"Main.scr";
    });
    fixture::AddRow<CRecStatistic>(scriptFile, [step](CRecStatistic& r) {
      r.ActivityNumber = 1;
      r.StepNumber = step;
      r.VirtualChannelNumber = 1;
    }, true);
  }
  // Stamped files open without the upgrade program.
  ASSERT_EQ(StampScriptFile(scriptFile), stampDone);
  ASSERT_EQ(StampSessionProtocolFile(copy), stampDone);
  Program().m_strCurrentScriptFile = u"walk.prt";

  CDBChannelSet set;
  ASSERT_NO_FATAL_FAILURE(acqtest::AddSimulatorEncoders(set));
  ASSERT_NO_FATAL_FAILURE(ConnectLive(set));
  CMainFrame* frame = OpenFrame(set, kSessionLive);
  frame->m_bOpenDisplay = false;
  ASSERT_NO_FATAL_FAILURE(CreateRecording(set));
  auto script = std::make_unique<CProtocol>(static_cast<IScriptWindow*>(frame));
  CProtocol& protocol = *script;
  protocol.LoadScript(frame, false);
  ASSERT_TRUE(protocol.IsLoaded());
  frame->m_pProtocol = &protocol;
  // At the script's end the session is not kept and another is wanted.
  const win32::ModalResponder earlier = win32::SetModalResponder([](const win32::ModalRequest& request) {
    if (request.kind == win32::ModalKind::Dialog) return win32::ModalAnswer(IDCANCEL);
    return win32::ModalAnswer(request.text.rfind(std::u16string(LoadLangString(332)), 0) == 0 ? IDYES : IDOK);
  });
  protocol.StartScript();
  ASSERT_TRUE(protocol.IsRunning());
  EXPECT_EQ(protocol.CurrentStep(), 1);
  EXPECT_TRUE(frame->IsSessionAdvancing());
  CString label;
  int index = 0;
  EXPECT_TRUE(frame->GetActivityLabel(index, label));
  EXPECT_EQ(index, 1);
  EXPECT_EQ(label, u"Walk");
  ASSERT_TRUE(acqtest::PumpUntil([&] { return protocol.CurrentStep() == 2; }, 30000)) << "the first step ends";
  ASSERT_TRUE(acqtest::PumpUntil([&] { return !protocol.IsRunning(); }, 30000)) << "the second step ends";
  EXPECT_TRUE(protocol.IsCompleted());
  EXPECT_GE(set.GetSessionTime(), 2 * kStepSeconds);
  EXPECT_FALSE(frame->IsSessionAdvancing());
  // Another session is wanted: the window is ready for the script's next
  // Start as for its first, at its first size with the prompt to press it.
  CRect window;
  frame->GetWindowRect(&window);
  EXPECT_EQ(window, CRect(0, 0, 1024, 768));
  EXPECT_TRUE(frame->m_wndStartPrompt.m_hWnd && (frame->m_wndStartPrompt.GetStyle() & WS_VISIBLE));

  CStatisticItemList* list = frame->m_statisticLists[1];
  ASSERT_NE(list, nullptr) << "the activity's statistics are kept in its slot";
  ASSERT_EQ(list->GetCount(), 2);
  for (POSITION pos = list->GetHeadPosition(); pos != nullptr;) {
    const TStatisticItem* item = list->GetNext(pos);
    EXPECT_EQ(item->count, 1) << "step " << item->step;
    EXPECT_NE(item->value, 0.0f) << "step " << item->step;
  }
  win32::SetModalResponder(earlier);
  frame->m_pProtocol = nullptr;
  script.reset();
  frame->DestroyWindow();
}

}  // namespace

namespace {

constexpr COLORREF kLowBand = RGB(220, 0, 0);
constexpr COLORREF kHighBand = RGB(0, 0, 220);
constexpr COLORREF kTrail = RGB(0, 140, 0);
constexpr int kSpectrumChannel = 101;

// The spectral and statistical instruments on the same live encoders: the
// computation library turns channel 1 into a spectrum that a spectrum
// instrument shows as two bands, and a Lissajous figure pairs channels 1
// and 2; both are drawn live, and after a seek the review of the recording
// shows the spectrum and the figure of the review time.
class SpectralEndToEndTest : public ScreenEndToEndTest {
 protected:
  void WriteScreen() override {
    WritePhysicalChannels();
    AddRow<CRecVirtChan>(setPath, [](CRecVirtChan& r) {
      r.VChannelNumber = kSpectrumChannel;
      r.AlgorithmID = 28;
      r.OutputType = 2;
      r.Input1 = 1;
      r.InputSamplingRate = 2048;
      r.Description = u"spectrum";
    });
    AddControl(1, CFFTInstrument::kType, 10, 380, 200);
    AddRow<CRecSpectrum>(screenPath, [](CRecSpectrum& r) {
      r.ControlID = 1;
      r.BackgroundColor = RGB(255, 255, 255);
      r.Channel1Number = kSpectrumChannel;
      r.Channel1Description = u"spectrum";
      r.NumberOfBands = 2;
      r.BandColor1 = kLowBand;
      r.BandColor2 = kHighBand;
      r.BandTop1 = 8;
      r.BandTop2 = 40;
      r.XMin = 1;
      r.XMax = 40;
      r.XMaxVisible = 40;
      r.YMax = 10;
      r.AutoScaling = TRUE;
    });
    AddControl(2, CLissajousInstrument::kType, 10, 200, 200, 220);
    AddRow<CRecLissajous>(screenPath, [](CRecLissajous& r) {
      r.ControlID = 2;
      r.BackgroundColor = RGB(255, 255, 255);
      r.ForeColor = kTrail;
      r.ShadowColor = RGB(160, 160, 160);
      r.Channel1Number = 1;
      r.Channel2Number = 2;
      r.Channel1Description = r.Channel2Description = u"input";
      r.ScaleMax = 10;
      r.LineWidth = 2;
      r.Period = 5;
      r.AutoScaling = TRUE;
    });
    ASSERT_TRUE(WriteChannelSetTrailer(TChannelSetFileInfo{}, setPath, true));
    ASSERT_TRUE(WriteScreenTrailer(TScreenFileInfo{}, screenPath, true));
  }
  static void AddChannels(CDBChannelSet& set) {
    ASSERT_NO_FATAL_FAILURE(acqtest::AddSimulatorEncoders(set));
    ASSERT_NO_FATAL_FAILURE(acqtest::AddVirtual(set, {kSpectrumChannel, 28, 1, 0, 2048}));
  }
  // The pixels of each colour inside an instrument of a rendered frame.
  static std::vector<int> Colours(CMainFrame& frame, CWnd& instrument, std::initializer_list<COLORREF> colors,
                                  const char* png) {
    const std::filesystem::path folder = AURELON_RENDER_DIR;
    std::filesystem::create_directories(folder);
    RenderWindowToPng(frame.m_hWnd, folder / png);
    HBITMAP picture = RenderWindowToBitmap(frame.m_hWnd);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, picture);
    CRect frameWindow, area;
    frame.GetWindowRect(&frameWindow);
    instrument.GetWindowRect(&area);
    area.OffsetRect(-frameWindow.left, -frameWindow.top);
    std::vector<int> counts;
    for (COLORREF color : colors) counts.push_back(CountColour(dc, area, color));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(picture);
    return counts;
  }
  // The largest value the spectrum instrument shows in its bands.
  static double LargestBand(CFFTInstrument& fft) {
    const charts::ChartData& data = fft.m_chart.GetChart()->Data(1);
    double largest = 0.0;
    for (int series = 1; series <= data.SeriesCount(); ++series)
      for (int point = 1; point <= data.LastPoint(series); ++point) largest = std::max(largest, data.Y(series, point));
    return largest;
  }
};

TEST_F(SpectralEndToEndTest, TheSpectrumAndTheFigureFollowTheEncodersLiveAndInReview) {
  ASSERT_NO_FATAL_FAILURE(encoders.OpenDevices());
  Collector live;
  {
    CDBChannelSet set;
    ASSERT_NO_FATAL_FAILURE(AddChannels(set));
    ASSERT_NO_FATAL_FAILURE(ConnectLive(set));
    CMainFrame* frame = OpenFrame(set, kSessionLive);
    ASSERT_EQ(frame->Instruments().size(), 2u);
    EXPECT_EQ(frame->WireInputs(), 3);  // the spectrum and the figure's two channels
    ASSERT_NO_FATAL_FAILURE(CreateRecording(set));
    live.Add(set, 1, 2048);
    live.Add(set, 2, 2048);
    g_frame = frame;
    g_collector = &live;
    ASSERT_NO_FATAL_FAILURE(RunLive(*frame, set, 2.5));
    g_frame = nullptr;
    g_collector = nullptr;

    auto& fft = At<CFFTInstrument>(*frame, 1);
    auto& figure = At<CLissajousInstrument>(*frame, 2);
    EXPECT_GT(LargestBand(fft), 0.0) << "a spectrum of the ramp reached the bands";
    EXPECT_GT(figure.m_chart.GetChart()->Data(1).LastPoint(1), 100) << "pairs of channels 1 and 2";
    const std::vector<int> bands = Colours(*frame, fft, {kLowBand, kHighBand}, "spectral_screen_live.png");
    EXPECT_GT(bands[0], 20) << "the low band is drawn";
    EXPECT_GT(Colours(*frame, figure, {kTrail}, "spectral_screen_live.png")[0], 20) << "the trail is drawn";
    frame->StopInstruments();
    ASSERT_TRUE(set.Stop(false));
    ASSERT_TRUE(set.CloseDataFile(true, true));
    frame->DestroyWindow();
  }

  TheReviewState() = ReviewState{};
  CDBChannelSet review;
  ASSERT_NO_FATAL_FAILURE(AddChannels(review));
  ASSERT_NO_FATAL_FAILURE(OpenRecording(review));
  CMainFrame* frame = OpenFrame(review, kSessionReview);
  ASSERT_TRUE(frame->ReadRecordingForReview(2.5));
  TheReviewState().sessionLength = 2.5;
  frame->SetReviewTime(2.0, false);
  frame->SetInstrumentsTimeRange(1.0, 2.5);
  auto& fft = At<CFFTInstrument>(*frame, 1);
  EXPECT_GT(LargestBand(fft), 0.0) << "the spectrum of the review time";
  EXPECT_GT(Colours(*frame, fft, {kLowBand}, "spectral_screen_review.png")[0], 20) << "the review's bands are drawn";
  auto& figure = At<CLissajousInstrument>(*frame, 2);
  // The trail of the period up to the review time: two seconds of pairs.
  const charts::ChartData& trail = figure.m_chart.GetChart()->Data(1);
  const int last = trail.LastPoint(1);
  ASSERT_GE(last, 2 * 2048);
  ASSERT_LE(static_cast<size_t>(last), live.Samples(1).size());
  EXPECT_EQ(trail.X(1, last), live.Samples(0)[static_cast<size_t>(last - 1)]) << "channel 1 across";
  EXPECT_EQ(trail.Y(1, last), live.Samples(1)[static_cast<size_t>(last - 1)]) << "channel 2 up";
  EXPECT_GT(Colours(*frame, figure, {kTrail}, "spectral_screen_review.png")[0], 20) << "the review's trail is drawn";
  frame->DestroyWindow();
  review.CloseDataFile(false, false);
}

}  // namespace

namespace {

// The computed channels of the other instrument families.
constexpr int kSpectrum = 101, kSwitch = 102, kBands = 103, kBreaths = 104, kSpectrogram = 105,
              kSecondSpectrum = 106, kComodulation = 107;
constexpr int kFamilies = 6;

// Four more instrument families on one screen over the same live encoders,
// each from its own channel of the computation library: a histogram of
// channel 2 stepped by a comparator of channels 1 and 2, a 3-D surface of a
// spectrum of channel 1, the multi-band bars of four band-passed channel-1
// bands, the periodic bars of channel 1's cycles, a time-frequency picture
// of channel 1 and the correlation of the two channels' band amplitudes
// over their spectra. Each draws live; the
// review, taken from the session's start as the session window takes it,
// holds each one's values of the recording.
class InstrumentFamiliesEndToEndTest : public SpectralEndToEndTest {
 protected:
  struct Computed {
    int number, algorithm, outputType, input1, input2;
    void (*tune)(TVirtChannelSettings&);
  };
  static const std::vector<Computed>& Channels() {
    static const std::vector<Computed> channels = {
        {kSpectrum, 28, 2, 1, 0, [](TVirtChannelSettings&) {}},
        {kSwitch, 5, 1, 1, 2, [](TVirtChannelSettings&) {}},  // channel 1 above channel 2
        {kBands, 82, 2, 1, 0,
         [](TVirtChannelSettings& s) {
           s.AveragingFactor = 4;
           s.Type = 7;  // band-pass IIR, then half-wave magnitude
           s.Order = 2;
           s.InputMin = 1.0f;
           const float edges[5] = {1, 4, 8, 13, 30};
           for (int b = 0; b < 4; ++b) {
             s.BandLCF[b] = edges[b];
             s.BandHCF[b] = edges[b + 1];
             s.BandGain[b] = 1.0f;
           }
         }},
        {kBreaths, 37, 0, 1, 0, [](TVirtChannelSettings&) {}},
        {kSpectrogram, 67, 6, 1, 0, [](TVirtChannelSettings& s) { s.TimePeriod = 1.0f; }},
        {kSecondSpectrum, 28, 2, 2, 0, [](TVirtChannelSettings&) {}},
        {kComodulation, 51, 3, kSpectrum, kSecondSpectrum,
         [](TVirtChannelSettings& s) {
           s.TimePeriod = 1.0f;  // spectra of 1 Hz bins
           s.LowCutoffFrequency = 1.0f;
           s.HighCutoffFrequency = 20.0f;
         }},
    };
    return channels;
  }
  // The simulators' channels and the computed ones in the set's file.
  void WriteChannels(const std::vector<Computed>& channels) {
    WritePhysicalChannels();
    for (const Computed& c : channels)
      AddRow<CRecVirtChan>(setPath, [&c](CRecVirtChan& r) {
        r.VChannelNumber = short(c.number);
        r.AlgorithmID = BYTE(c.algorithm);
        r.OutputType = BYTE(c.outputType);
        r.Input1 = short(c.input1);
        r.Input2 = short(c.input2);
        r.InputSamplingRate = 2048;
        r.Description = u"computed";
      });
  }
  void WriteScreen() override {
    WriteChannels(Channels());
    AddControl(1, CHistogramInstrument::kType, 10, 380, 220);
    AddRow<CRecHistogram>(screenPath, [](CRecHistogram& r) {
      r.ControlID = 1;
      r.BackgroundColor = RGB(255, 255, 255);
      r.Color = RGB(220, 0, 0);
      r.SignalChannelNumber = 2;
      r.SignalChannelDescription = u"input";
      r.ControlChannelNumber = kSwitch;
      r.ControlChannelDescription = u"computed";
      r.YMin = -300;
      r.YMax = 300;
      r.XMax = 10;
    });
    AddControl(2, C3DInstrument::kType, 400, 380, 220);
    AddRow<CRec3DSpectrum>(screenPath, [](CRec3DSpectrum& r) {
      r.ControlID = 2;
      r.ChannelNumber = kSpectrum;
      r.ChannelDescription = u"computed";
      r.BackgroundColor = RGB(255, 255, 255);
      r.ZMax = 10;
      r.AutoScaling = TRUE;
      r.YMin = 1;
      r.YMax = 40;
      r.YMinVisible = 1;
      r.YMaxVisible = 40;
      r.Elevation = 334;
      r.Rotation = 327;
      r.Zoom = 70;
    });
    AddControl(3, CMultiBandInstrument::kType, 10, 380, 220, 240);
    AddRow<CRecMultiBand>(screenPath, [](CRecMultiBand& r) {
      r.ControlID = 3;
      r.BackgroundColor = RGB(255, 255, 255);
      r.Orientation = TRUE;
      r.AutoScaling = TRUE;
      r.Channel1Number = kBands;
      r.Channel1Description = u"computed";
      r.NumberOfBands = 4;
      r.NumberOfSubsets = 1;
      r.YMax = 5;
      r.XMinVisible = 1;
      r.XMaxVisible = 4;
    });
    AddRow<CRecMultiBandSubsets>(screenPath, [](CRecMultiBandSubsets& r) {
      r.ControlID = 3;
      r.SubsetNumber = 1;
      r.SubsetTopBand = 4;
      r.SubsetColor = RGB(0, 0, 220);
    });
    AddControl(4, CPeriodicInstrument::kType, 400, 380, 220, 240);
    AddRow<CRecPeriodicInstrument>(screenPath, [](CRecPeriodicInstrument& r) {
      r.ControlID = 4;
      r.ChannelNumber = kBreaths;
      r.ChannelDescription = u"computed";
      r.BackgroundColor = RGB(255, 255, 255);
      r.Color = RGB(0, 160, 0);
      r.XMax = 10;
      r.YMax = 1000;
      r.AutoScaling = TRUE;
      r.LineWidth = 1;
    });
    AddControl(5, CSTFTInstrument::kType, 10, 380, 220, 470);
    AddRow<CRecSTFT>(screenPath, [](CRecSTFT& r) {
      r.ControlID = 5;
      r.ChannelNumber = kSpectrogram;
      r.ChannelDescription = u"computed";
      r.BackgroundColor = RGB(255, 255, 255);
      r.SignalColor = RGB(0, 0, 220);
      r.FrequencyColor = RGB(220, 0, 0);
      r.AmplitudeMax = 10;
      r.FrequencyMax = 40;
      r.VisibleFrequencyMax = 40;
      r.SignalMin = -1000;
      r.SignalMax = 1000;
      r.AutoScaling = TRUE;
    });
    AddControl(6, CCorrelationInstrument::kType, 400, 380, 220, 470);
    AddRow<CRecCorrelation>(screenPath, [](CRecCorrelation& r) {
      r.ControlID = 6;
      r.ChannelNumber = kComodulation;
      r.ChannelDescription = u"computed";
      r.BackgroundColor = RGB(255, 255, 255);
      r.Color = RGB(0, 0, 220);
      r.YMax = 1.0;
      r.XMax = 5.0;
    });
    ASSERT_TRUE(WriteChannelSetTrailer(TChannelSetFileInfo{}, setPath, true));
    ASSERT_TRUE(WriteScreenTrailer(TScreenFileInfo{}, screenPath, true));
  }
  static void AddComputedChannels(CDBChannelSet& set, const std::vector<Computed>& channels = Channels()) {
    ASSERT_NO_FATAL_FAILURE(acqtest::AddSimulatorEncoders(set));
    for (const Computed& c : channels) {
      auto settings = std::make_unique<TVirtChannelSettings>(NewVirtChannelSettings());
      c.tune(*settings);
      auto channel = std::make_unique<CVirtChannel>(uint32_t(c.number), uint32_t(c.algorithm), c.input1, c.input2,
                                                    std::move(settings), u"computed", 2048, 0);
      ASSERT_TRUE(set.AddVirtChannel(channel)) << c.number;
    }
  }
  // Pixels of a strong colour (not the white, grey or black of an empty
  // chart) inside an instrument of a rendered frame.
  static int ColouredPixels(CMainFrame& frame, CWnd& instrument, const char* png) {
    const std::filesystem::path folder = AURELON_RENDER_DIR;
    std::filesystem::create_directories(folder);
    RenderWindowToPng(frame.m_hWnd, folder / png);
    HBITMAP picture = RenderWindowToBitmap(frame.m_hWnd);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, picture);
    CRect frameWindow, area;
    frame.GetWindowRect(&frameWindow);
    instrument.GetWindowRect(&area);
    area.OffsetRect(-frameWindow.left, -frameWindow.top);
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) {
        const COLORREF c = GetPixel(dc, x, y);
        const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
        count += std::max({r, g, b}) - std::min({r, g, b}) > 80;
      }
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(picture);
    return count;
  }
  static double LargestY(const charts::ChartData& data) {
    double largest = 0.0;
    for (int series = 1; series <= data.SeriesCount(); ++series)
      for (int point = 1; point <= data.LastPoint(series); ++point) largest = std::max(largest, data.Y(series, point));
    return largest;
  }
};

TEST_F(InstrumentFamiliesEndToEndTest, EachFamilyDrawsTheComputedChannelsLiveAndHoldsThemInReview) {
  ASSERT_NO_FATAL_FAILURE(encoders.OpenDevices());
  const char* names[kFamilies] = {"histogram", "3-D surface", "multi-band", "periodic", "time-frequency",
                                  "correlation"};
  {
    CDBChannelSet set;
    ASSERT_NO_FATAL_FAILURE(AddComputedChannels(set));
    ASSERT_NO_FATAL_FAILURE(ConnectLive(set));
    CMainFrame* frame = OpenFrame(set, kSessionLive);
    frame->MoveWindow(0, 0, 800, 770);
    ASSERT_EQ(frame->Instruments().size(), size_t(kFamilies));
    ASSERT_GE(frame->WireInputs(), 4);
    std::vector<int> empty;
    for (int id = 1; id <= kFamilies; ++id)
      empty.push_back(ColouredPixels(*frame, *frame->FindInstrument(-1, id, true), "families_empty.png"));
    ASSERT_NO_FATAL_FAILURE(CreateRecording(set));
    g_frame = frame;
    ASSERT_NO_FATAL_FAILURE(RunLive(*frame, set, 4.5));
    g_frame = nullptr;
    for (int id = 1; id <= kFamilies; ++id)
      EXPECT_GT(ColouredPixels(*frame, *frame->FindInstrument(-1, id, true), "families_live.png"), empty[id - 1] + 50)
          << names[id - 1] << " draws live";
    frame->StopInstruments();
    ASSERT_TRUE(set.Stop(false));
    ASSERT_TRUE(set.CloseDataFile(true, true));
    frame->DestroyWindow();
  }

  TheReviewState() = ReviewState{};
  CDBChannelSet review;
  ASSERT_NO_FATAL_FAILURE(AddComputedChannels(review));
  ASSERT_NO_FATAL_FAILURE(OpenRecording(review));
  CMainFrame* frame = OpenFrame(review, kSessionReview);
  frame->MoveWindow(0, 0, 800, 770);
  ASSERT_TRUE(frame->ReadRecordingForReview(4.5));
  TheReviewState().sessionLength = 4.5;
  // The window from the session's start, the cursor four seconds in.
  review.SeekConsumers(0.0);
  frame->ShowReviewWindow(0.0, 4.0);
  frame->SetReviewTime(4.0, false);
  auto& histogram = At<CHistogramInstrument>(*frame, 1);
  auto& surface = At<C3DInstrument>(*frame, 2);
  auto& bands = At<CMultiBandInstrument>(*frame, 3);
  auto& periodic = At<CPeriodicInstrument>(*frame, 4);
  EXPECT_GT(histogram.m_pointsHeld, 0) << names[0];
  double spectrum = 0.0;
  for (const charts::TPoint& p : surface.m_chart.GetChart()->Series(C3DInstrument::kReviewSpectrum).points)
    spectrum = std::max(spectrum, p.y);
  EXPECT_GT(spectrum, 0.0) << names[1];
  EXPECT_GT(LargestY(bands.m_chart.GetChart()->Data(1)), 0.0) << names[2];
  EXPECT_GT(LargestY(periodic.m_chart.GetChart()->Data(1)), 0.0) << names[3];
  auto& stft = At<CSTFTInstrument>(*frame, 5);
  EXPECT_TRUE(std::any_of(stft.GridValues.begin(), stft.GridValues.end(), [](double v) { return v > 0.0; }))
      << names[4];
  auto& correlation = At<CCorrelationInstrument>(*frame, 6);
  EXPECT_GT(LargestY(correlation.m_chart.GetChart()->Data(1)), 0.5) << names[5];  // about 1 at lag 0
  ColouredPixels(*frame, histogram, "families_review.png");
  // A histogram stepped to one span shows all of the session again when a
  // report asks every histogram of the screen to.
  const charts::ChartAxis& span = histogram.m_chart.GetChart()->Axis(charts::AxisId::X);
  histogram.ShowStep(0);
  const double whole = span.maximum;
  ASSERT_GT(histogram.GetSegmentCount(), 1);
  histogram.ShowStep(1);
  ASSERT_NE(span.maximum, whole);
  frame->ShowAllHistograms();
  EXPECT_DOUBLE_EQ(span.maximum, whole);
  frame->DestroyWindow();
  review.CloseDataFile(false, false);
}

}  // namespace

namespace {

// A percentage instrument of channel 1 over a 1 s window, a scale of
// channel 11 on the scale control and a link that is on while both are:
// live, the two draw (pixels against their empty rendering) and the link
// follows their output states; in review both hold the recording's values.
class ValueFamiliesEndToEndTest : public InstrumentFamiliesEndToEndTest {
 protected:
  void SetUp() override {
    environment.Set("AURELON_REGISTRY_DIR", registry.path().string());
    ASSERT_GE(com::RegisterFolderServers(win32::WindowsPath(AURELON_PROGRAM_DIR)), 1);
    InstrumentFamiliesEndToEndTest::SetUp();
  }
  TempDir registry;
  ScopedEnvironment environment;
  void WriteScreen() override {
    WritePhysicalChannels();
    AddControl(1, CPercentageInstrument::kType, 10, 120, 300);
    AddRow<CRecPercentage>(screenPath, [](CRecPercentage& r) {
      r.ControlID = 1;
      r.ChannelNumber = 1;
      r.ChannelDescription = u"input";
      r.BackgroundColor = RGB(255, 255, 255);
      r.Color = RGB(220, 0, 0);
      r.ColorAbove = RGB(220, 0, 0);
      r.YMin = -300;
      r.YMax = 300;
      r.ThresholdValue = -1e6;  // every value lies above
      r.OutputAbove = TRUE;
      r.SlidingWindow = 1;
      r.ShowScale = TRUE;
      r.Align = 2;
    });
    AddControl(2, CScaleInstrument::kType, 150, 300, 80);
    AddRow<CRecScale>(screenPath, [](CRecScale& r) {
      r.ControlID = 2;
      r.ChannelNumber = 1;
      r.ChannelDescription = u"input";
      r.BackgroundColor = RGB(255, 255, 255);
      r.Color = RGB(0, 0, 220);
      r.ColorAbove = RGB(0, 0, 220);
      r.Min = -300;
      r.Max = 300;
      r.Threshold = TRUE;
      r.ThresholdType = 1;
      r.ThresholdValue = -1e6;
      r.OutputAbove = TRUE;
      r.Horizontal = TRUE;
    });
    AddControl(3, CLinkInstrument::kType, 150, 52, 64, 200);
    AddRow<CRecLinkInfo>(screenPath, [](CRecLinkInfo& r) {
      r.ControlID = 3;
      r.LinkName = u"Both";
      r.Operand = TRUE;
      r.InstrumentIDCh1 = 1;
      r.InstrumentIDCh2 = 2;
    });
    AddControl(4, CFilledGraphInstrument::kType, 220, 260, 150, 120);
    AddRow<CRecFilledGraph>(screenPath, [](CRecFilledGraph& r) {
      r.ControlID = 4;
      r.ChannelNumber = 1;
      r.ChannelDescription = u"input";
      r.BackgroundColor = RGB(255, 255, 255);
      r.Color = RGB(0, 150, 0);
      r.ConditionColor = RGB(0, 150, 0);
      r.YMin = -300;
      r.YMax = 300;
    });
    ASSERT_TRUE(WriteChannelSetTrailer(TChannelSetFileInfo{}, setPath, true));
    ASSERT_TRUE(WriteScreenTrailer(TScreenFileInfo{}, screenPath, true));
  }
  // The mean column of the scale's signal colour in a rendered frame.
  static double SignalCentre(CMainFrame& frame, CWnd& scale) {
    HBITMAP picture = RenderWindowToBitmap(frame.m_hWnd);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, picture);
    CRect frameWindow, area;
    frame.GetWindowRect(&frameWindow);
    scale.GetWindowRect(&area);
    area.OffsetRect(-frameWindow.left, -frameWindow.top);
    double sum = 0.0;
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x)
        if ((GetPixel(dc, x, y) & 0xFFFFFF) == RGB(0, 0, 220)) {
          sum += x;
          ++count;
        }
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(picture);
    return count ? sum / count : -1.0;
  }
};

TEST_F(ValueFamiliesEndToEndTest, PercentageAndScaleDrawLiveHoldTheirValuesInReviewAndTheLinkFollowsThem) {
  ASSERT_NO_FATAL_FAILURE(encoders.OpenDevices());
  {
    CDBChannelSet set;
    ASSERT_NO_FATAL_FAILURE(acqtest::AddSimulatorEncoders(set));
    ASSERT_NO_FATAL_FAILURE(ConnectLive(set));
    CMainFrame* frame = OpenFrame(set, kSessionLive);
    frame->MoveWindow(0, 0, 500, 480);
    ASSERT_EQ(frame->Instruments().size(), 4u);
    ASSERT_GE(frame->WireInputs(), 3);
    auto& percentage = At<CPercentageInstrument>(*frame, 1);
    auto& scale = At<CScaleInstrument>(*frame, 2);
    auto& link = At<CLinkInstrument>(*frame, 3);
    auto& filled = At<CFilledGraphInstrument>(*frame, 4);
    const int emptyPercentage = ColouredPixels(*frame, percentage, "values_empty.png");
    const int emptyFilled = ColouredPixels(*frame, filled, "values_empty.png");
    const double emptySignal = SignalCentre(*frame, scale);
    ASSERT_NO_FATAL_FAILURE(CreateRecording(set));
    g_frame = frame;
    ASSERT_NO_FATAL_FAILURE(RunLive(*frame, set, 2.5));
    g_frame = nullptr;
    EXPECT_TRUE(link.m_armed);
    EXPECT_TRUE(percentage.m_outputActive);
    EXPECT_TRUE(scale.m_outputActive);
    EXPECT_TRUE(link.m_outputActive) << "both inputs are on";
    EXPECT_EQ(link.m_lastState, 1);
    EXPECT_TRUE(percentage.m_windowFull);
    EXPECT_GT(ColouredPixels(*frame, percentage, "values_live.png"), emptyPercentage + 50) << "the percentage bar";
    EXPECT_GT(ColouredPixels(*frame, filled, "values_live.png"), emptyFilled + 50) << "the filled area";
    // The signal stands at the last value: where the control draws that
    // value, measured against the empty scale (at 0) and a value of 100.
    const double liveSignal = SignalCentre(*frame, scale);
    const float shown = scale.m_lastShown;
    scale.m_scale.SetValue(100.0);
    const double perUnit = (SignalCentre(*frame, scale) - emptySignal) / 100.0;
    ASSERT_GT(perUnit, 0.2);
    EXPECT_NEAR(liveSignal, emptySignal + shown * perUnit, 2.0) << "the scale's signal at " << shown;
    frame->StopInstruments();
    ASSERT_TRUE(set.Stop(false));
    ASSERT_TRUE(set.CloseDataFile(true, true));
    frame->DestroyWindow();
  }

  TheReviewState() = ReviewState{};
  CDBChannelSet review;
  ASSERT_NO_FATAL_FAILURE(acqtest::AddSimulatorEncoders(review));
  ASSERT_NO_FATAL_FAILURE(OpenRecording(review));
  CMainFrame* frame = OpenFrame(review, kSessionReview);
  ASSERT_TRUE(frame->ReadRecordingForReview(2.5));
  TheReviewState().sessionLength = 2.5;
  review.SeekConsumers(0.0);
  frame->ShowReviewWindow(0.0, 2.0);
  frame->SetReviewTime(2.0, false);
  auto& percentage = At<CPercentageInstrument>(*frame, 1);
  auto& scale = At<CScaleInstrument>(*frame, 2);
  const float recorded = static_cast<float>(frame->GetChannelValue(1, 2.0));
  EXPECT_NE(recorded, 0.0f);
  EXPECT_FLOAT_EQ(percentage.m_lastShown, recorded);
  EXPECT_FLOAT_EQ(scale.m_lastShown, static_cast<float>(frame->GetChannelValue(1, 2.0)));
  EXPECT_EQ(scale.m_scale.GetValue(), static_cast<double>(scale.m_lastShown));
  // The filled graph draws the recorded window again: its points carry the
  // recording's samples in order. The review delivery stamps a block one
  // sample period later than the buffer's value lookup places its first
  // sample, so a point at x holds the lookup's value at x minus one period.
  auto& filled = At<CFilledGraphInstrument>(*frame, 4);
  const charts::ChartData& area = filled.Chart()->Data(1);
  const int drawn = area.LastPoint(CFilledGraphInstrument::kValueArea);
  ASSERT_GT(drawn, 100);
  for (int point : {2, drawn / 2, drawn}) {
    const double time = area.X(CFilledGraphInstrument::kValueArea, point);
    EXPECT_FLOAT_EQ(static_cast<float>(area.Y(CFilledGraphInstrument::kValueArea, point)),
                    static_cast<float>(frame->GetChannelValue(1, time - 1.0 / 2048)))
        << time;
  }
  frame->DestroyWindow();
  review.CloseDataFile(false, false);
}

}  // namespace


namespace {

constexpr int kZScores = 101;

// A z-score table over the two encoders' first inputs, computed by the
// computation library with the normative library's stand-in in place: it
// shows the frames live (drawn over an empty table) and the frame of the
// review time in review.
class ZScoreEndToEndTest : public ScreenEndToEndTest {
 protected:
  void SetUp() override {
    ZScoreTwoSiteMode = true;
    ScreenEndToEndTest::SetUp();
    acq::ComputationLibrary& library = acq::Computation();
    library.SetZScoreMethod(1);
    library.SetClientAge(30);
    ASSERT_EQ(library.GetZScoreStatus(), 0) << "the stand-in library starts";
  }
  void TearDown() override {
    ScreenEndToEndTest::TearDown();
    ZScoreTwoSiteMode = false;
  }
  void WriteScreen() override {
    WritePhysicalChannels();
    AddRow<CRecVirtChan>(setPath, [](CRecVirtChan& r) {
      r.VChannelNumber = kZScores;
      r.AlgorithmID = 57;
      r.OutputType = 8;
      r.Input1 = 1;
      r.Input2 = 11;
      r.InputSamplingRate = 2048;
      r.Description = u"z-scores";
    });
    AddControl(1, CZScoreInstrument::kType, 0, 640, 400, 0);
    AddRow<CRecZScore>(screenPath, [](CRecZScore& r) {
      r.ControlID = 1;
      r.ChannelNumber = kZScores;
      r.ChannelDescription = u"z-scores";
      r.Color = static_cast<int>(RGB(0, 200, 0));
      r.FeedbackColor = static_cast<int>(RGB(255, 0, 0));
      r.ThresholdMinValue = -10;
      r.ThresholdMaxValue = 10;
      r.NumberOfBands = 2;
      r.LogfonHeight = -11;
      r.LogfonFaceName = u"DejaVu Sans";
    });
    ASSERT_TRUE(WriteChannelSetTrailer(TChannelSetFileInfo{}, setPath, true));
    ASSERT_TRUE(WriteScreenTrailer(TScreenFileInfo{}, screenPath, true));
  }
  static void AddChannels(CDBChannelSet& set) {
    ASSERT_NO_FATAL_FAILURE(acqtest::AddSimulatorEncoders(set));
    auto settings = std::make_unique<TVirtChannelSettings>(NewVirtChannelSettings());
    auto channel = std::make_unique<CVirtChannel>(uint32_t(kZScores), 57u, 1, 11, std::move(settings), u"z-scores",
                                                  2048, 0);
    ASSERT_TRUE(set.AddVirtChannel(channel));
  }
  // Pixels of the feedback colour's red inside the table.
  static int RedPixels(CMainFrame& frame, CWnd& table, const char* png) {
    const std::filesystem::path folder = AURELON_RENDER_DIR;
    std::filesystem::create_directories(folder);
    RenderWindowToPng(frame.m_hWnd, folder / png);
    HBITMAP picture = RenderWindowToBitmap(frame.m_hWnd);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, picture);
    CRect frameWindow, area;
    frame.GetWindowRect(&frameWindow);
    table.GetWindowRect(&area);
    area.OffsetRect(-frameWindow.left, -frameWindow.top);
    int red = 0;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) {
        const COLORREF c = GetPixel(dc, x, y);
        red += GetRValue(c) > 150 && GetGValue(c) < 100 && GetBValue(c) < 100;
      }
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(picture);
    return red;
  }
  static CString CellText(CWnd& cell) {
    CString text;
    cell.GetWindowText(text);
    return text;
  }

  vcl_test::ZScoreInstall install{AURELON_VCL_MODULE, AURELON_ZSCORE_DOUBLE_1070};
};

TEST_F(ZScoreEndToEndTest, TheTableShowsTheComputedFramesLiveAndInReview) {
  ASSERT_NO_FATAL_FAILURE(encoders.OpenDevices());
  CString shownLive;
  {
    CDBChannelSet set;
    ASSERT_NO_FATAL_FAILURE(AddChannels(set));
    ASSERT_NO_FATAL_FAILURE(ConnectLive(set));
    CMainFrame* frame = OpenFrame(set, kSessionLive);
    frame->MoveWindow(0, 0, 700, 520);
    ASSERT_EQ(frame->Instruments().size(), 1u);
    ASSERT_GE(frame->WireInputs(), 1);
    auto& table = At<CZScoreInstrument>(*frame, 1);
    const int empty = RedPixels(*frame, table, "zscore_empty.png");
    ASSERT_NO_FATAL_FAILURE(CreateRecording(set));
    g_frame = frame;
    ASSERT_NO_FATAL_FAILURE(RunLive(*frame, set, 2.0));
    g_frame = nullptr;
    shownLive = CellText(table.Channels[0].Bands[0][1]);
    EXPECT_NE(shownLive, u"0.00") << "a computed frame reached the cells";
    EXPECT_GT(RedPixels(*frame, table, "zscore_live.png"), empty + 50) << "values beyond the range drawn live";
    frame->StopInstruments();
    ASSERT_TRUE(set.Stop(false));
    ASSERT_TRUE(set.CloseDataFile(true, true));
    frame->DestroyWindow();
  }

  TheReviewState() = ReviewState{};
  CDBChannelSet review;
  ASSERT_NO_FATAL_FAILURE(AddChannels(review));
  ASSERT_NO_FATAL_FAILURE(OpenRecording(review));
  CMainFrame* frame = OpenFrame(review, kSessionReview);
  frame->MoveWindow(0, 0, 700, 520);
  ASSERT_TRUE(frame->ReadRecordingForReview(2.0));
  TheReviewState().sessionLength = 2.0;
  review.SeekConsumers(0.0);
  frame->ShowReviewWindow(0.0, 1.5);
  frame->SetReviewTime(1.5, false);
  auto& table = At<CZScoreInstrument>(*frame, 1);
  const CString shown = CellText(table.Channels[0].Bands[0][1]);
  EXPECT_NE(shown, u"0.00") << "the frame of the review time";
  EXPECT_NE(shown, shownLive) << "not the session's last frame";
  RedPixels(*frame, table, "zscore_review.png");
  frame->DestroyWindow();
  review.CloseDataFile(false, false);
}

}  // namespace


namespace {

constexpr int kEvents = 101, kAverage1 = 102, kAverage2 = 103;
constexpr COLORREF kAverage1Color = RGB(220, 0, 0), kAverage2Color = RGB(0, 0, 220);

// An event average of each of the encoder's two inputs, cut 0.1 s before
// and 0.2 s after the times at which input 1 rises above input 2 and
// averaged over every event so far, on the y and y2 axes of one event
// average instrument: live it draws the averages (pixels against its empty
// rendering); in review it holds the average that was shown live at the
// review time.
class EventAverageEndToEndTest : public InstrumentFamiliesEndToEndTest {
 protected:
  static const std::vector<Computed>& Averages() {
    static const auto window = [](TVirtChannelSettings& s) {
      s.Coefficient1 = 0.1f;
      s.Coefficient2 = 0.2f;
      s.Type = 1;  // the running average, given again at each new event
    };
    static const std::vector<Computed> channels = {
        {kEvents, 56, 0, 1, 2, [](TVirtChannelSettings&) {}},
        {kAverage1, 54, 4, 1, kEvents, window},
        {kAverage2, 54, 4, 2, kEvents, window},
    };
    return channels;
  }
  void WriteScreen() override {
    WriteChannels(Averages());
    AddControl(1, CSEAInstrument::kType, 10, 380, 240);
    AddRow<CRecSEAInstrument>(screenPath, [](CRecSEAInstrument& r) {
      r.ControlID = 1;
      r.BackgroundColor = RGB(255, 255, 255);
      r.ChannelNumber = kAverage1;
      r.ChannelDescription = u"computed";
      r.ForeColor = static_cast<int>(kAverage1Color);
      r.LineWidth = 2;
      r.ChannelNumber5 = kAverage2;
      r.ChannelDescription5 = u"computed";
      r.ForeColor5 = static_cast<int>(kAverage2Color);
      r.LineWidth5 = 2;
      r.YMin = r.Y2Min = -1000;
      r.YMax = r.Y2Max = 1000;
      r.AutoScaling = TRUE;
    });
    ASSERT_TRUE(WriteChannelSetTrailer(TChannelSetFileInfo{}, setPath, true));
    ASSERT_TRUE(WriteScreenTrailer(TScreenFileInfo{}, screenPath, true));
  }
  // The y values of a series of the instrument's chart.
  static std::vector<double> Wave(CSEAInstrument& average, int group) {
    const charts::ChartData& data = average.m_chart.GetChart()->Data(group);
    std::vector<double> wave;
    for (int p = 1; p <= data.LastPoint(1); ++p) wave.push_back(data.Y(1, p));
    return wave;
  }
  // Each average shown live, as the deliveries left it.
  static std::vector<std::vector<double>>& Shown() {
    static std::vector<std::vector<double>> shown;
    return shown;
  }
  static void KeepShown() {
    std::vector<double> wave = Wave(At<CSEAInstrument>(*g_frame, 1), 1);
    if (wave.size() > 1 && (Shown().empty() || Shown().back() != wave)) Shown().push_back(std::move(wave));
  }
};

TEST_F(EventAverageEndToEndTest, TheAveragesDrawLiveAndReviewHoldsTheAverageOfItsTime) {
  ASSERT_NO_FATAL_FAILURE(encoders.OpenDevices());
  Shown().clear();
  // 0.1 s before and 0.2 s after the event, and the event's time.
  constexpr int kPoints = 204 + 409;
  {
    CDBChannelSet set;
    ASSERT_NO_FATAL_FAILURE(AddComputedChannels(set, Averages()));
    ASSERT_NO_FATAL_FAILURE(ConnectLive(set));
    CMainFrame* frame = OpenFrame(set, kSessionLive);
    ASSERT_EQ(frame->Instruments().size(), 1u);
    auto& average = At<CSEAInstrument>(*frame, 1);
    EXPECT_EQ(average.YChannelCount, 1);
    EXPECT_EQ(average.Y2ChannelCount, 1);
    EXPECT_DOUBLE_EQ(average.XMin, -0.1f);
    EXPECT_DOUBLE_EQ(average.XMax, 0.2f);
    ASSERT_EQ(frame->WireInputs(), 2);
    const int empty = ColouredPixels(*frame, average, "event_average_empty.png");
    ASSERT_NO_FATAL_FAILURE(CreateRecording(set));
    g_frame = frame;
    g_afterDelivery = &KeepShown;
    ASSERT_NO_FATAL_FAILURE(RunLive(*frame, set, 2.5));
    g_afterDelivery = nullptr;
    g_frame = nullptr;
    ASSERT_GE(Shown().size(), 2u) << "averages of more than one event";
    for (int group : {1, 2}) {
      const charts::ChartData& data = average.m_chart.GetChart()->Data(group);
      ASSERT_EQ(data.LastPoint(1), kPoints) << group;
      EXPECT_NEAR(data.X(1, 1), -0.1, 1e-6);
      EXPECT_NEAR(data.X(1, kPoints), 0.2, 1e-6);
      EXPECT_GT(LargestY(data), 0.0) << "the ramp's average rises above 0 in axis " << group;
    }
    EXPECT_GT(ColouredPixels(*frame, average, "event_average_live.png"), empty + 50) << "the averages are drawn";
    frame->StopInstruments();
    ASSERT_TRUE(set.Stop(false));
    ASSERT_TRUE(set.CloseDataFile(true, true));
    frame->DestroyWindow();
  }

  TheReviewState() = ReviewState{};
  CDBChannelSet review;
  // As the session window sets up a review: the stored mode before the
  // channels, whose averages are then kept as frames of the recording.
  review.SetProcessingMode(acq::kModeStored);
  ASSERT_NO_FATAL_FAILURE(AddComputedChannels(review, Averages()));
  ASSERT_NO_FATAL_FAILURE(OpenRecording(review));
  CMainFrame* frame = OpenFrame(review, kSessionReview);
  ASSERT_TRUE(frame->ReadRecordingForReview(2.5));
  TheReviewState().sessionLength = 2.5;
  review.SeekConsumers(0.0);
  frame->ShowReviewWindow(0.0, 1.5);
  frame->SetReviewTime(1.5, false);
  auto& average = At<CSEAInstrument>(*frame, 1);
  const std::vector<double> held = Wave(average, 1);
  ASSERT_EQ(held.size(), size_t(kPoints));
  EXPECT_EQ(Wave(average, 2).size(), size_t(kPoints)) << "and the second input's on y2";
  const auto found = std::find(Shown().begin(), Shown().end(), held);
  EXPECT_NE(found, Shown().end()) << "an average that was shown live";
  EXPECT_NE(held, Shown().back()) << "not the session's last";
  ColouredPixels(*frame, average, "event_average_review.png");
  // Later in the recording, a later average.
  frame->SetReviewTime(2.4, false);
  const auto later = std::find(Shown().begin(), Shown().end(), Wave(average, 1));
  ASSERT_NE(later, Shown().end());
  EXPECT_GT(later - found, 0);
  frame->DestroyWindow();
  review.CloseDataFile(false, false);
}

}  // namespace

namespace {

// A video stream instrument on the live encoders: a comparator channel of
// the computation library (channel 1 above itself: never) drives its
// pixelation action, which pixelates a clip the test writes as it plays in
// the render control on a real EGL context and libvlc. A stop bookmarks the
// position, and the next session's start plays on from there.
class VideoStreamEndToEndTest : public ScreenEndToEndTest {
 protected:
  static constexpr int kNever = 102;
  static constexpr int kWidth = 160, kHeight = 90;
  static constexpr const char* kClipId = "0f8fad5b-d9cb-469f-a165-70867728950e";

  void SetUp() override {
    environment.Set("SDL_AUDIODRIVER", "dummy");
    environment.Set("AURELON_COMMON_APPDATA", (appData.path()).string());
    std::filesystem::create_directories(appData.path() / "Veltrane" / "Aurelon" / "Video" / "meta");
    library = CMediaLibrary::Create(qz::MakeVlcThumbnailPlayer);
    saved = CVideoStreamInstrument::Parts();
    CVideoStreamInstrument::Parts().library = [this]() -> CMediaLibrary& { return *library; };
    // A local play list needs no web view.
    CVideoStreamInstrument::Parts().makeWebRenderer = nullptr;
    ScreenEndToEndTest::SetUp();
  }
  void TearDown() override {
    ScreenEndToEndTest::TearDown();
    CVideoStreamInstrument::Parts() = saved;
    library->Stop(10000);
  }
  // Ten seconds of vertical stripes two pixels wide.
  std::string WriteStripes() const {
    const std::string path = (root.path() / "stripes.y4m").string();
    std::ofstream out(path, std::ios::binary);
    out << "YUV4MPEG2 W" << kWidth << " H" << kHeight << " F25:1 Ip A1:1 C420jpeg\n";
    std::string luma(size_t(kWidth) * kHeight, '\0');
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) luma[size_t(y) * kWidth + x] = char((x / 2) % 2 ? 220 : 30);
    const std::string chroma(size_t(kWidth / 2) * (kHeight / 2), char(128));
    for (int i = 0; i < 250; ++i) out << "FRAME\n" << luma << chroma << chroma;
    return path;
  }
  void WriteScreen() override {
    WritePhysicalChannels();
    AddRow<CRecVirtChan>(setPath, [](CRecVirtChan& r) {
      r.VChannelNumber = kNever;
      r.AlgorithmID = 5;
      r.OutputType = 1;
      r.Input1 = 1;
      r.Input2 = 1;
      r.InputSamplingRate = 2048;
      r.Description = u"never";
    });
    std::ofstream(appData.path() / "Veltrane" / "Aurelon" / "Video" / "meta" / (std::string(kClipId) + ".meta"))
        << "[meta]\r\nname=stripes\r\ntype=Local\r\npath=" << WriteStripes() << "\r\nid=" << kClipId << "\r\n";
    AddControl(9, CVideoStreamInstrument::kType, 10, 320, 180);
    AddRow<CRecVideoInstrument>(screenPath, [](CRecVideoInstrument& r) {
      r.ControlID = 9;
      r.FileName = BuildPlaylistText({CString(win32::FromUtf8(kClipId))});
      r.PixelationActionSource = CVideoStreamInstrument::kChannelSource;
      r.ChannelPixelationNumber = kNever;
      r.ChannelPixelationDescription = u"never";
      r.PixelationAction = TRUE;  // normal while true: a false input pixelates
      r.PixelationTransitionTime = 1;
      r.HighVolumeValue = 100;
    });
    ASSERT_TRUE(WriteChannelSetTrailer(TChannelSetFileInfo{}, setPath, true));
    ASSERT_TRUE(WriteScreenTrailer(TScreenFileInfo{}, screenPath, true));
  }
  static void AddNeverChannel(CDBChannelSet& set) {
    ASSERT_NO_FATAL_FAILURE(acqtest::AddSimulatorEncoders(set));
    auto channel = std::make_unique<CVirtChannel>(uint32_t(kNever), 5u, 1, 1,
                                                  std::make_unique<TVirtChannelSettings>(NewVirtChannelSettings()),
                                                  u"never", 2048, 0);
    ASSERT_TRUE(set.AddVirtChannel(channel));
  }
  // Changes of brightness between neighbours along the middle row of a
  // captured frame.
  static int Edges(qz::Render_control& render) {
    CFreeImage picture;
    qz::Capture_request request;
    request.picture = &picture;
    request.width = kWidth;
    request.height = kHeight;
    if (!render.CaptureFrame(request)) return -1;
    int edges = 0;
    int previous = -1;
    for (int x = 0; x < static_cast<int>(picture.GetWidth()); ++x) {
      RGBQUAD pixel{};
      FreeImage_GetPixelColor(picture.Bitmap(), x, picture.GetHeight() / 2, &pixel);
      if (previous >= 0 && std::abs(pixel.rgbGreen - previous) > 60) ++edges;
      previous = pixel.rgbGreen;
    }
    return edges;
  }

  ScopedEnvironment environment;
  TempDir appData;
  std::shared_ptr<CMediaLibrary> library;
  VideoStreamParts saved;
};

TEST_F(VideoStreamEndToEndTest, AComputedChannelPixelatesThePlayingClipAndTheNextStartResumesItsBookmark) {
  ASSERT_NO_FATAL_FAILURE(encoders.OpenDevices());
  {
    CDBChannelSet set;
    ASSERT_NO_FATAL_FAILURE(AddNeverChannel(set));
    ASSERT_NO_FATAL_FAILURE(ConnectLive(set));
    CMainFrame* frame = OpenFrame(set, kSessionLive);
    ASSERT_EQ(frame->Instruments().size(), 1u);
    auto& video = At<CVideoStreamInstrument>(*frame, 9);
    // The client's folder, where its bookmarks go, is made with the client.
    std::filesystem::create_directories(root.path() / "Clients" / std::to_string(frame->GetClientID()));
    EXPECT_GE(frame->WireInputs(), 1);
    ASSERT_NO_FATAL_FAILURE(CreateRecording(set));
    g_frame = frame;
    ASSERT_NO_FATAL_FAILURE(RunLive(*frame, set, 2.0));
    g_frame = nullptr;
    auto* render = dynamic_cast<qz::Render_control*>(video.m_renderer);
    ASSERT_NE(render, nullptr);
    ASSERT_TRUE(acqtest::PumpUntil([&] { return render->state() == 5; }, 8000)) << render->state();
    // Cells of about 40 pixels leave few edges of the two-pixel stripes.
    int edges = -1;
    EXPECT_TRUE(acqtest::PumpUntil([&] { return (edges = Edges(*render)) >= 0 && edges < 10; }, 3000)) << edges;
    render->SetPixelation(0);
    EXPECT_TRUE(acqtest::PumpUntil([&] { return (edges = Edges(*render)) > 40; }, 3000)) << "the stripes: " << edges;
    const float position = render->GetPosition();
    frame->StopInstruments();
    ASSERT_TRUE(set.Stop(false));
    ASSERT_TRUE(set.CloseDataFile(true, true));
    VideoBookmark bookmark;
    ASSERT_TRUE(video.ReadBookmark(bookmark));
    EXPECT_EQ(bookmark.mediaId, CString(win32::FromUtf8(kClipId)));
    EXPECT_NEAR(bookmark.position, position, 0.5);
    EXPECT_GT(bookmark.position, 0.5f);
    frame->DestroyWindow();
  }
  TheReviewState() = ReviewState{};
  CDBChannelSet next;
  ASSERT_NO_FATAL_FAILURE(AddNeverChannel(next));
  CMainFrame* frame = OpenFrame(next, kSessionLive);
  auto& video = At<CVideoStreamInstrument>(*frame, 9);
  VideoBookmark bookmark;
  ASSERT_TRUE(video.ReadBookmark(bookmark));
  TheReviewState().running = true;
  frame->StartInstruments();
  auto* render = dynamic_cast<qz::Render_control*>(video.m_renderer);
  ASSERT_NE(render, nullptr);
  ASSERT_TRUE(acqtest::PumpUntil([&] { return render->state() == 5; }, 8000)) << render->state();
  EXPECT_GE(render->GetPosition(), bookmark.position - 0.2f) << "plays on from the bookmark";
  frame->StopInstruments();
  frame->DestroyWindow();
}

// The script's media players on the video stream's screen, shown on an X
// display of the test's own: the clip plays on screen through the
// activity's step, stands paused while the activity's end asks whether to
// repeat it, and is closed once the script has ended.
class ScriptMediaPlayers : public VideoStreamEndToEndTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(display::StartDisplayHost(), "");
    VideoStreamEndToEndTest::SetUp();
  }
  void TearDown() override {
    VideoStreamEndToEndTest::TearDown();
    display::StopDisplayHost();
  }
  // A script's step loads the screen anew, and the window takes the place
  // and size the screen was designed at.
  void WriteScreen() override {
    fixture::AddRow<CRecScreenInfo>(screenPath, [](CRecScreenInfo& r) {
      r.ChannelSet = u"Session.chs";
      r.Right = 400;
      r.Bottom = 480;
      r.BackgroundColor = kBackground;
      r.MaxControlID = 9;
    }, true);
    VideoStreamEndToEndTest::WriteScreen();
  }
  // Changes of brightness between neighbours along a row of the screen near
  // the foot of the instrument at `place` (in screen coordinates), inside
  // the place mat's frame and below its picture and the question that the
  // activity's end shows over the window's top.
  static int EdgesOnScreen(const RECT& place) {
    const display::ScreenCapture screen = display::ScreenCapture::Take();
    const int y = place.bottom - 12;
    int edges = 0;
    int previous = -1;
    for (int x = place.left + 12; x < place.right - 12; ++x) {
      const int green = GetGValue(screen.At(x, y));
      if (previous >= 0 && std::abs(green - previous) > 60) ++edges;
      previous = green;
    }
    return edges;
  }

  // The clip's picture leaves the screen: the instrument's place shows one
  // colour within a few of the display's frames. Asked inside a modal run,
  // so the screen is looked at without running the thread's messages.
  static bool ClipLeavesTheScreen(const RECT& place) {
    for (int attempt = 0; attempt < 100; ++attempt) {
      if (EdgesOnScreen(place) == 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  static constexpr int kShownEdges = 3;
  static constexpr COLORREF kBackground = RGB(40, 90, 160);
  testx::XvfbServer server;
};

TEST_F(ScriptMediaPlayers, TheVideoPausesAtTheActivitysEndAndClosesWithTheScript) {
  ASSERT_NO_FATAL_FAILURE(encoders.OpenDevices());
  std::filesystem::create_directories(root.path() / "Scripts");
  std::filesystem::create_directories(root.path() / "Clients");
  const CString scriptFile = Copy("Protocols.emp", "Scripts/video.prt");
  const CString copy = Copy("Protocol.emp", "Protocol.dat");
  constexpr float kStepSeconds = 3.0f;
  fixture::AddRow<CRecProtocol>(scriptFile, [](CRecProtocol& r) {
    r.ChannelSet = u"Session.chs";
    r.NumberOfActivities = 1;
  }, true);
  fixture::AddRow<CRecActivity>(scriptFile, [](CRecActivity& r) {
    r.ActivityNumber = 1;
    r.NumberOfSteps = 1;
    r.ShowContinueRepeat = TRUE;
  });
  fixture::AddRow<CRecStep>(scriptFile, [](CRecStep& r) {
    r.ActivityNumber = 1;
    r.StepNumber = 1;
    r.ScreenType = kInstrumentStep;
    r.InstrumentScreen = u"Main.scr";
  });
  fixture::AddRow<CRecProtocolInfo>(copy, [](CRecProtocolInfo& r) {
    r.ProtocolFileName = u"video.prt";
    r.Duration = kStepSeconds;
  });
  fixture::AddRow<CRecActivityCycles>(copy, [](CRecActivityCycles& r) {
    r.ActivityNumber = 1;
    r.NumberOfCycles = 1;
    r.ActivityDuration = kStepSeconds;
  });
  fixture::AddRow<CRecStepDurations>(copy, [](CRecStepDurations& r) {
    r.ActivityNumber = 1;
    r.StepNumber = 1;
    r.StepDuration = kStepSeconds;
    r.StepType = kInstrumentStep;
    r.ScreenName = u"Main.scr";
  });
  ASSERT_EQ(StampScriptFile(scriptFile), stampDone);
  ASSERT_EQ(StampSessionProtocolFile(copy), stampDone);
  Program().m_strCurrentScriptFile = u"video.prt";

  CDBChannelSet set;
  ASSERT_NO_FATAL_FAILURE(AddNeverChannel(set));
  ASSERT_NO_FATAL_FAILURE(ConnectLive(set));
  CMainFrame* frame = OpenFrame(set, kSessionLive);
  frame->m_bOpenDisplay = false;
  frame->ShowWindow(SW_SHOW);
  ASSERT_TRUE(acqtest::PumpUntil([&] { return display::XWindowOf(frame->m_hWnd) != 0; }, 10000));
  std::filesystem::create_directories(root.path() / "Clients" / std::to_string(frame->GetClientID()));
  EXPECT_GE(frame->WireInputs(), 1);
  ASSERT_NO_FATAL_FAILURE(CreateRecording(set));
  auto script = std::make_unique<CProtocol>(static_cast<IScriptWindow*>(frame));
  script->LoadScript(frame, false);
  ASSERT_TRUE(script->IsLoaded());
  frame->m_pProtocol = script.get();
  // The step loads the screen again: its instrument is looked up each time.
  const auto render = [&]() -> qz::Render_control* {
    auto* video = static_cast<CVideoStreamInstrument*>(frame->FindInstrument(-1, 9, true));
    return video ? dynamic_cast<qz::Render_control*>(video->m_renderer) : nullptr;
  };
  const auto place = [&] {
    RECT r{};
    if (render()) ::GetWindowRect(render()->m_hWnd, &r);
    return r;
  };
  int questions = 0;
  bool playingAtQuestion = true;
  bool shownAtQuestion = true;
  bool playingAtSave = true;
  bool closed = false;
  // The window stays the test's when the session ends.
  CMainFrame::SetClosedHandler([&closed](CMainFrame& window) {
    closed = true;
    window.ShowWindow(SW_HIDE);
  });
  const win32::ModalResponder earlier = win32::SetModalResponder([&](const win32::ModalRequest& request) {
    if (request.kind != win32::ModalKind::Dialog)
      return win32::ModalAnswer(request.text.rfind(std::u16string(LoadLangString(332)), 0) == 0 ? IDNO : IDOK);
    if (request.templateId == CRepeatActivity::IDD) {
      ++questions;
      playingAtQuestion = render() && render()->IsPlaying();
      shownAtQuestion = !ClipLeavesTheScreen(place());
      return win32::ModalAnswer(IDCANCEL);  // no repeat: on to the script's end
    }
    if (request.templateId == CSaveSession::IDD) playingAtSave = render() && render()->IsPlaying();
    return win32::ModalAnswer(IDCANCEL);
  });
  script->StartScript();
  ASSERT_TRUE(script->IsRunning());
  EXPECT_TRUE(acqtest::PumpUntil([&] { return render() && render()->IsPlaying(); }, 15000)) << "the clip plays";
  // The pixelated stripes show as cells of several greys on the screen.
  int edges = 0;
  EXPECT_TRUE(acqtest::PumpUntil([&] { return (edges = EdgesOnScreen(place())) >= kShownEdges; }, 5000))
      << "the clip on the screen: " << edges;
  display::ScreenCapture::Take().SavePng(std::string(AURELON_RENDER_DIR) + "/script-media-players.png");
  EXPECT_TRUE(acqtest::PumpUntil([&] { return closed; }, 30000)) << "the script ends";
  EXPECT_EQ(questions, 1);
  EXPECT_FALSE(playingAtQuestion) << "paused while the activity's end asks";
  EXPECT_FALSE(shownAtQuestion) << "the place mat in the clip's place while the activity's end asks";
  EXPECT_FALSE(playingAtSave) << "closed with the script";
  CMainFrame::SetClosedHandler(nullptr);
  win32::SetModalResponder(earlier);
  frame->m_pProtocol = nullptr;
  script.reset();
  frame->DestroyWindow();
}

}  // namespace

namespace {

// A video animation and a palette on the encoders' first input, both
// mapping the value to a frame (a step of the palette's table): live and in
// review the frame asked of the player (and the palette's step) is the
// one the value shown maps to.
class AnimationEndToEndTest : public ValueFamiliesEndToEndTest {
 protected:
  static constexpr int kFrames = 20;
  static constexpr int kSteps = 256;
  void WriteScreen() override {
    WritePhysicalChannels();
    std::filesystem::create_directories(root.path() / "AVI" / "Linear");
    ASSERT_TRUE(testavi::WriteAvi((root.path() / "AVI" / "Linear" / "steps.avi").string(), {16, 16, kFrames, 10, 1},
                                  [](int f) { return uint32_t(f * 10) << 16; }));
    std::filesystem::create_directories(root.path() / "Palette");
    std::vector<uint32_t> table(kSteps);
    for (uint32_t i = 0; i < table.size(); ++i) table[i] = i * 0x010101;
    ASSERT_TRUE(testbmp::WriteBmp((root.path() / "Palette" / "rings.bmp").string(), 16, 16, table,
                                  [](int x, int y) { return uint32_t(x * 16 + y); }));
    AddControl(1, CAVIInstrument::kVideoType, 10, 200, 150);
    AddRow<CRecAVIAnimation>(screenPath, [](CRecAVIAnimation& r) {
      r.ControlID = 1;
      r.ChannelNumber = 1;
      r.ChannelDescription = u"input";
      r.FileName = u"steps.avi";
      r.Category = 3;
      r.Mode = 1;
      r.ScaleMin = -300;
      r.ScaleMax = 300;
      r.ShowScale = TRUE;
      r.BackgroundColor = RGB(255, 255, 255);
    });
    AddControl(2, CPaletteInstrument::kType, 220, 200, 150);
    AddRow<CRecPaletteAnimation>(screenPath, [](CRecPaletteAnimation& r) {
      r.ControlID = 2;
      r.ChannelNumber = 1;
      r.ChannelDescription = u"input";
      r.FileName = u"rings.bmp";
      r.Mode = 1;
      r.ScaleMin = -300;
      r.ScaleMax = 300;
      r.BackgroundColor = RGB(255, 255, 255);
    });
    ASSERT_TRUE(WriteChannelSetTrailer(TChannelSetFileInfo{}, setPath, true));
    ASSERT_TRUE(WriteScreenTrailer(TScreenFileInfo{}, screenPath, true));
  }
  static std::string FrameCall(CAVIInstrument& animation, float value) {
    return "GotoFrame " + std::to_string(animation.MapToPosition(value, kFrames - 1));
  }
};

TEST_F(AnimationEndToEndTest, TheAnimationAndThePaletteFollowTheEncodersLiveAndInReview) {
  ASSERT_NO_FATAL_FAILURE(encoders.OpenDevices());
  RecordingPlayer player;
  {
    CDBChannelSet set;
    ASSERT_NO_FATAL_FAILURE(acqtest::AddSimulatorEncoders(set));
    ASSERT_NO_FATAL_FAILURE(ConnectLive(set));
    CMainFrame* frame = OpenFrame(set, kSessionLive);
    frame->MoveWindow(0, 0, 500, 480);
    ASSERT_EQ(frame->Instruments().size(), 2u);
    ASSERT_GE(frame->WireInputs(), 2);
    auto& animation = At<CAVIInstrument>(*frame, 1);
    auto& palette = At<CPaletteInstrument>(*frame, 2);
    ASSERT_EQ(animation.m_numberOfFrames, kFrames) << "the movie opened on the video control";
    ASSERT_EQ(palette.m_numColors, kSteps);
    animation.m_player = &player;
    ASSERT_NO_FATAL_FAILURE(CreateRecording(set));
    g_frame = frame;
    ASSERT_NO_FATAL_FAILURE(RunLive(*frame, set, 2.5));
    g_frame = nullptr;
    ASSERT_FALSE(player.calls.empty());
    EXPECT_GT(std::set<std::string>(player.calls.begin(), player.calls.end()).size(), 2u) << "the frames move";
    EXPECT_EQ(player.calls.back(), FrameCall(animation, animation.m_lastValidSample));
    EXPECT_EQ(palette.m_palette.GetIndex(), palette.MapToPosition(palette.m_lastValidSample, kSteps - 1));
    frame->StopInstruments();
    animation.m_player = &animation.m_mciPlayer;
    ASSERT_TRUE(set.Stop(false));
    ASSERT_TRUE(set.CloseDataFile(true, true));
    frame->DestroyWindow();
  }

  TheReviewState() = ReviewState{};
  CDBChannelSet review;
  ASSERT_NO_FATAL_FAILURE(acqtest::AddSimulatorEncoders(review));
  ASSERT_NO_FATAL_FAILURE(OpenRecording(review));
  CMainFrame* frame = OpenFrame(review, kSessionReview);
  ASSERT_TRUE(frame->ReadRecordingForReview(2.5));
  TheReviewState().sessionLength = 2.5;
  review.SeekConsumers(0.0);
  auto& animation = At<CAVIInstrument>(*frame, 1);
  auto& palette = At<CPaletteInstrument>(*frame, 2);
  animation.m_player = &player;
  player.calls.clear();
  frame->ShowReviewWindow(0.0, 2.0);
  frame->SetReviewTime(2.0, false);
  const float recorded = static_cast<float>(frame->GetChannelValue(1, 2.0));
  EXPECT_NE(recorded, 0.0f);
  ASSERT_FALSE(player.calls.empty());
  EXPECT_EQ(player.calls.back(), FrameCall(animation, recorded));
  EXPECT_EQ(palette.m_palette.GetIndex(), palette.MapToPosition(recorded, kSteps - 1));
  animation.m_player = &animation.m_mciPlayer;
  frame->DestroyWindow();
  review.CloseDataFile(false, false);
}

}  // namespace

namespace {

// A session recorded from the simulators through the bridge, reviewed and
// reported through the session window's text report command in each output
// kind: the header, the markers and the pictures of the five instrument
// kinds a report draws (line graph, multi-line graph, histogram, event
// average, Lissajous figure) reach the HTML page, the PDF pages (each
// picture box with its traces) and the Word document, which is read back as
// a package and converted by LibreOffice.
class SessionReportEndToEndTest : public ScreenEndToEndTest {
 protected:
  void WriteScreen() override {
    WritePhysicalChannels();
    reportscreen::WriteChannels(setPath);
    reportscreen::WriteInstruments(screenPath);
    ASSERT_TRUE(WriteChannelSetTrailer(TChannelSetFileInfo{}, setPath, true));
    ASSERT_TRUE(WriteScreenTrailer(TScreenFileInfo{}, screenPath, true));
  }
  static void AddChannels(CDBChannelSet& set) {
    ASSERT_NO_FATAL_FAILURE(acqtest::AddSimulatorEncoders(set));
    for (const reportscreen::Computed& c : reportscreen::Channels()) {
      auto settings = std::make_unique<TVirtChannelSettings>(NewVirtChannelSettings());
      c.tune(*settings);
      auto channel = std::make_unique<CVirtChannel>(uint32_t(c.number), uint32_t(c.algorithm), c.input1, c.input2,
                                                    std::move(settings), u"computed", 2048, 0);
      ASSERT_TRUE(set.AddVirtChannel(channel)) << c.number;
    }
  }
  void SetUp() override {
    ScreenEndToEndTest::SetUp();
    std::filesystem::create_directories(root.path() / "Temp");
    const std::filesystem::path clients = root.path() / "csdb.qzr";
    std::filesystem::copy_file(std::filesystem::path(AURELON_PROGRAM_DIR) / "Main.emp", clients);
    const CString clientsPath = win32::WindowsPath(clients.string()).c_str();
    fixture::AddRow<CRecClients>(clientsPath, [](CRecClients& r) {
      r.ClientID = 1;
      r.LastName = u"Vidal";
    }, false);
    fixture::AddRow<CRecSettings>(clientsPath, [](CRecSettings& r) {
      r.Status = CPrintSession::kNotes | CPrintSession::kGraphs | CPrintSession::kMarkers |
                 CPrintSession::kHistograms | CPrintSession::kSea | CPrintSession::kLissajous;
    });
    ASSERT_TRUE(Program().m_dbClients.Open(clientsPath));
    g_nCurrentClientID = 1;
  }
  void TearDown() override {
    g_AcquisitionConfig.ReportFormat = 0;
    g_nCurrentClientID = 0;
    Program().m_dbClients.Close();
    ClearSessionEventList();
    Program().m_strCurrentChannelSetFile.Empty();
    ScreenEndToEndTest::TearDown();
  }
};

TEST_F(SessionReportEndToEndTest, ARecordedSessionIsReportedInEachOutputKind) {
  using namespace reportpictures;
  constexpr double kSeconds = 2.5;
  ASSERT_NO_FATAL_FAILURE(encoders.OpenDevices());
  {
    CDBChannelSet set;
    ASSERT_NO_FATAL_FAILURE(AddChannels(set));
    ASSERT_NO_FATAL_FAILURE(ConnectLive(set));
    CMainFrame* frame = OpenFrame(set, kSessionLive);
    frame->MoveWindow(0, 0, reportscreen::kWidth, reportscreen::kHeight);
    ASSERT_EQ(frame->Instruments().size(), 5u);
    ASSERT_NO_FATAL_FAILURE(CreateRecording(set));
    g_frame = frame;
    ASSERT_NO_FATAL_FAILURE(RunLive(*frame, set, kSeconds));
    g_frame = nullptr;
    frame->StopInstruments();
    ASSERT_TRUE(set.Stop(false));
    ASSERT_TRUE(set.CloseDataFile(true, true));
    frame->DestroyWindow();
  }
  TheReviewState() = ReviewState{};
  TheReviewState().sessionMode = kSessionReview;
  CDBChannelSet review;
  review.SetProcessingMode(acq::kModeStored);
  ASSERT_NO_FATAL_FAILURE(AddChannels(review));
  ASSERT_NO_FATAL_FAILURE(OpenRecording(review));
  CMainFrame* frame = OpenFrame(review, kSessionReview);
  frame->MoveWindow(0, 0, reportscreen::kWidth, reportscreen::kHeight);
  ASSERT_TRUE(frame->ReadRecordingForReview(kSeconds));
  TheReviewState().sessionLength = kSeconds;
  frame->m_strScreenFiles[0] = u"Main.scr";
  frame->m_nCurrentScreen = 1;
  frame->m_nReportSettleMs = 0;
  // The user has looked through the whole session, so the histogram holds
  // its steps.
  review.SeekConsumers(0.0);
  frame->ShowReviewWindow(0.0, kSeconds);
  frame->SetReviewTime(kSeconds, false);
  AddSessionEvent(0.5, kEventUserMarker, u"Breath hold");
  RecordingOpener opener;
  int dialogs = 0;
  encoders.Responder().OnDialog(CPrintSession::IDD, [&](HWND dialog) -> win32::ModalAnswer {
    ++dialogs;
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dialog, CPrintSession::kGraphsId)));
    ::SendMessage(dialog, WM_COMMAND, IDOK, 0);
    return std::nullopt;
  });
  struct Output {
    int format;
    const char* opened;
  };
  // The line graph, the multi-line graph, the Lissajous figure, the
  // histogram and the event average.
  const std::vector<int> inks = {kOrange, kGreen, kCyan, kBlue, kMagenta};
  const std::filesystem::path renders = AURELON_RENDER_DIR;
  for (const Output& output : {Output{0, "REPORT.HTML"}, Output{1, "REPORT.PDF"}, Output{2, "SessionReport.docx"}}) {
    SCOPED_TRACE(output.opened);
    std::filesystem::remove(opener.Record());
    g_AcquisitionConfig.ReportFormat = static_cast<uint8_t>(output.format);
    frame->SendMessage(WM_COMMAND, sessionwnd::kTextReport, 0);
    const std::string opened = opener.Arguments();
    ASSERT_NE(opened.find(output.opened), std::string::npos) << opened;
    const std::filesystem::path file = std::filesystem::path(opened.substr(0, opened.find('\n')));
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    std::filesystem::create_directories(renders);
    if (output.format == 0) {
      const std::string html = docx_checks::ReadFile(file);
      EXPECT_NE(html.find("Vidal"), std::string::npos) << "the header";
      EXPECT_NE(html.find("Breath hold"), std::string::npos) << "the markers";
      int pictures = 0;
      for (size_t image = html.find("<img"); image != std::string::npos; image = html.find("<img", image + 1)) {
        const size_t source = html.find("src=\"", image) + 5;
        const std::string picture = html.substr(source, html.find('"', source) - source);
        EXPECT_TRUE(std::filesystem::exists(file.parent_path() / picture)) << picture;
        ++pictures;
      }
      EXPECT_GE(pictures, 5) << "a picture of each instrument";
    } else if (output.format == 1) {
      const auto pictures = PictureInks(file, renders, "session-report-pdf");
      ExpectEveryPictureTraced(pictures, 5, inks);
    } else {
      const auto document = office::DocxDocument::FromFile(file.string());
      ASSERT_GE(document->Pictures().size(), 5u) << "the graphs pasted";
      docx_checks::ExpectPicturesInTheirProportions(file);
      const std::u16string text = document->Text({0, document->Length()});
      EXPECT_NE(text.find(u"Vidal"), std::u16string::npos);
      EXPECT_NE(text.find(u"Breath hold"), std::u16string::npos);
      docx_checks::CheckPackage(file);
      const std::filesystem::path pdf = docx_checks::ConvertToPdf(file);
      ASSERT_FALSE(pdf.empty());
      ExpectEveryPictureTraced(PictureInks(pdf, renders, "session-report-word"), 5, inks);
    }
  }
  EXPECT_EQ(dialogs, 3);
  frame->DestroyWindow();
  review.CloseDataFile(false, false);
}

}  // namespace
