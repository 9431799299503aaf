// A screen of 78 instruments of mixed kinds (numerics, bars, bar children,
// numeric children, counters, Lissajous trails, trend histograms, four
// multi-line graphs of eight traces and two templated lines over a 30 s
// window, two percentage instruments calculating their threshold over a
// 60 s window at 2048 samples/s, two links over pairs of bars, and two
// filled graphs over a 30 s window, one cut at its threshold) on 32
// channels at 256 to 2048 samples/s,
// loaded from its screen file. "DeliverOneBlock": an acquisition step, the
// swap, the session window's delivery to every input and the painting of
// what the block invalidated, as the session's message loop paints it;
// each block has 62.5 ms (16 blocks a second) and "budget_share" is the
// mean time per block against it, "worst_share" the slowest block,
// "median_share" the median one ("median_cpu_share" and "worst_cpu_share":
// the same in the thread's CPU time, which a shared machine's load does
// not stretch; "allocations_per_block": the heap allocations of every
// library the block's thread made, the mean over the blocks, and
// "median_allocations_per_block" the median block's, without the first
// blocks' one-off work); "DeliverOneBlockOnMovingPaper" the same with the
// graphs on moving paper, once their window is full, so that their time
// axes move on with every block; "DeliverOneBlockOnceEveryWindowIsFull"
// the two of them from the second minute on, once the percentage
// instruments' minute is full as well. "RepaintWholeScreen": the same with every
// window of the screen invalidated and repainted each block (a screen
// uncovered or switched to), against the same budget. "LoadScreen": the
// screen's instruments made from the file, against a budget of 100 ms
// ("budget_share"). "ZScoreFrame": one frame of 248 z-scores shown by the
// z-score table (every value changed, so every value cell repaints;
// "cells_repainted") and painted, side by side with bare Cairo drawing
// the same 248 cells (a black box and the number in its colour); its
// "budget_share" is the layer's median wall time against the block.
// "EventAverageWaveform": one averaged waveform of 2048 points drawn by
// the event-average instrument, side by side with bare Cairo stroking the
// same polyline over the same area.
// "AnimationsSideBySide": the same screen with two video animations (one
// mapping the value to a frame, one playing above its threshold) and two
// palettes (the value to a step, the value to a speed) on the real
// controls, each block delivered with the animations taking their values
// and, in turn, with them standing still (the screen without them); its
// "budget_share" is the animated screen's median block against 62.5 ms.
// "MediaSideBySide": the same screen with a DVD instrument (four inputs
// following the first bar's output, acting on the session's player), a
// movie instrument showing a camera window (blur, brighten and darken
// following the same bar) and an evoked-potential instrument on the real
// stimulus control reading its generator channel's cycle records, each
// block delivered with the three taking their inputs and with them
// standing still; "budget_share" as above. "RecordingPlayer" is the test
// double that records what it is asked, "ProgramPlayer" the program's own
// libvlc player, which the session opens on the disc image the DVD tests
// make (in a drive of their own) and which plays it while the blocks are
// timed.
#include "SideBySide.h"
#include "AllocationCount.h"
#include "AviFile.h"
#include "BmpFile.h"
#include "ScopedEnvironment.h"
#include "com/ServerFolder.h"
#include "FakeBridge.h"
#include "FakeComputation.h"
#include "acquisition/CDBChannelSet.h"
#include "acquisition/CVirtChannel.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/GlobalOptions.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/TVirtChannelSettings.h"
#include "db/CADODatabase.h"
#include "db/ChannelSetRecords.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"
#include "db/ScreenRecords.h"
#include "gdi/Gdi.h"
#include "instruments/CAVIInstrument.h"
#include "instruments/CDVDInstrument.h"
#include "instruments/CEPInstrument.h"
#include "instruments/CMovieInstrument.h"
#include "instruments/CameraSlots.h"
#include "instruments/tests/RecordingDvdPlayer.h"
#include "media/CQZDVDMain.h"
#include "media/tests/DvdTestSupport.h"
#include "session/SessionDvdPlayer.h"
#include "media/CQZVideoCapture.h"
#include "instruments/CInstrument.h"
#include "instruments/CPaletteInstrument.h"
#include "instruments/CSEAInstrument.h"
#include "instruments/CZScoreInstrument.h"
#include "vcl/TPrivateData6.h"
#include "datafiles/ChannelLabels.h"
#include "win32/Responder.h"
#include "session/CMainFrame.h"
#include "win32/Path.h"
#include "win32/Utf.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

// A session window (live unless said) whose creation makes only the
// frame: the benchmark loads its screen itself.
class BenchFrame : public CMainFrame {
 public:
  BenchFrame(int* status, int mode) : CMainFrame(nullptr, true, mode, status, 0, false, false, false, false) {}

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT create) { return CScreen::OnCreate(create); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BenchFrame, CMainFrame)
ON_WM_CREATE()
END_MESSAGE_MAP()

// A session window on the benchmark's own channel set.
CMainFrame* NewFrame(CDBChannelSet& set, int mode = kSessionLive) {
  static int status = 0;
  BindSessionChannelSet(&set);
  auto* frame = new BenchFrame(&status, mode);
  BindSessionChannelSet(nullptr);
  Program().m_strCurrentChannelSetFile = u"Session.chs";
  return frame;
}

using acqtest::FakeBridge;

constexpr int kEncoders = 4;
constexpr int kInputs = 8;
constexpr uint32_t kRates[] = {256, 512, 1024, 2048};
constexpr double kBlockBudget = 1.0 / 16;
constexpr double kLoadBudget = 0.1;

// The screen's instruments by kind: (type, count).
constexpr int kNumericType = 2, kBarType = 5, kBarChildType = 21, kChildType = 33, kCounterType = 3,
              kTimeAboveType = 23, kLissajousType = 27, kHistogramType = 16;
constexpr int kMultiLineType = 6, kTemplatedLineType = 34, kPercentageType = 24, kLinkType = 11,
              kFilledGraphType = 25;
constexpr int kNumerics = 24, kBars = 12, kBarChildren = 6, kChildren = 6, kCounters = 6, kTimeAbove = 6,
              kLissajous = 4, kHistograms = 2, kMultiLines = 4, kTemplatedLines = 2, kPercentages = 2, kLinks = 2,
              kFilledGraphs = 2;
// The histograms' control channel: a switch computed from the first input.
constexpr int kControlChannel = 101;
constexpr double kGraphWindow = 30.0;
// The percentage instruments' sliding window: once it is full, every
// block counts it against each level of their level tables.
constexpr double kPercentageWindow = 60.0;

int ChannelOf(int index) {
  const int e = index % kEncoders;
  return e * 10 + 1 + (index / kEncoders) % kInputs;
}

template <class Record, class Fill>
void AddRow(CADODatabase& database, Fill fill) {
  Record record(&database);
  record.OpenTable(CADORecordset::openTable, false);
  record.AddNew();
  fill(record);
  record.Update();
}

void AddText(CADODatabase& screen, int id) {
  AddRow<CRecTextInstr>(screen, [id](CRecTextInstr& r) {
    r.ControlID = short(id);
    r.BackgroundColor = RGB(255, 255, 255);
    r.LogfonHeight = -14;
  });
}

// The animations the animated screen adds to the screen.
constexpr int kAnimations = 4;
constexpr int kFirstAnimationId = 200;

// A copy of the screen with the animations added, and their media files.
void WriteAnimatedScreen(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder / "AVI" / "Linear");
  testavi::WriteAvi((folder / "AVI" / "Linear" / "steps.avi").string(), {64, 48, 40, 20, 1},
                    [](int f) { return uint32_t(f * 6) << 8; });
  std::filesystem::create_directories(folder / "Palette");
  std::vector<uint32_t> table(256);
  for (uint32_t i = 0; i < table.size(); ++i) table[i] = i * 0x010101;
  testbmp::WriteBmp((folder / "Palette" / "rings.bmp").string(), 64, 64, table,
                    [](int x, int y) { return uint32_t((x * x + y * y) % 256); });
  const auto plain = folder / "Screens" / "Session" / "Main.scr";
  const auto animated = folder / "Screens" / "Session" / "Animated.scr";
  std::filesystem::copy_file(plain, animated, std::filesystem::copy_options::overwrite_existing);
  {
    CADODatabase db;
    db.Open(win32::WindowsPath(animated.string()).c_str());
    for (int a = 0; a < kAnimations; ++a) {
      const bool video = a < 2;
      const int id = kFirstAnimationId + a;
      AddRow<CRecControlInfo>(db, [&](CRecControlInfo& r) {
        r.ControlID = short(id);
        r.Type = BYTE(video ? CAVIInstrument::kVideoType : CPaletteInstrument::kType);
        r.Left = a * 180;
        r.Top = 900;
        r.Width = 176;
        r.Height = 144;
      });
      // The value to a frame (a step), or play above the threshold (the
      // value to a speed).
      const bool mapped = a % 2 == 0;
      auto common = [&](auto& r) {
        r.ControlID = short(id);
        r.ChannelNumber = short(ChannelOf(a));
        r.ChannelDescription = u"input";
        r.Mode = BYTE(video && !mapped ? 0 : 1);
        r.ToSpeed = !video && !mapped;
        r.ThresholdValue = 2500;
        r.OutputAbove = TRUE;
        r.ScaleMin = 0;
        r.ScaleMax = 5000;
        r.ShowScale = TRUE;
        r.BackgroundColor = RGB(255, 255, 255);
      };
      if (video) {
        AddRow<CRecAVIAnimation>(db, [&](CRecAVIAnimation& r) {
          common(r);
          r.FileName = u"steps.avi";
          r.Category = 3;
          r.FrameRate = 20;
        });
      } else {
        AddRow<CRecPaletteAnimation>(db, [&](CRecPaletteAnimation& r) {
          common(r);
          r.FileName = u"rings.bmp";
          r.ColorRate = 15;
        });
      }
    }
  }
  WriteScreenTrailer(TScreenFileInfo{}, win32::WindowsPath(animated.string()).c_str(), true);
}

// The DVD, movie and evoked-potential instruments the media screen adds to
// the screen, and the evoked-potential generator channel: one cycle record
// unit of 60 values a block, a fixed interval of 4 s between stimuli.
constexpr int kMediaInstruments = 3;
constexpr int kDvdId = 300, kMovieId = 301, kEPId = 302;
constexpr int kEPChannel = 102, kEPAlgorithm = 64;
constexpr float kEPInterval = 4.0f;
// The first bar of the screen (the numerics come first).
constexpr int kFirstBarId = 25;

// A copy of the screen with a DVD and a movie instrument, their inputs
// following the first bar's output.
void WriteMediaScreen(const std::filesystem::path& folder) {
  const auto plain = folder / "Screens" / "Session" / "Main.scr";
  const auto media = folder / "Screens" / "Session" / "Media.scr";
  std::filesystem::copy_file(plain, media, std::filesystem::copy_options::overwrite_existing);
  {
    CADODatabase db;
    db.Open(win32::WindowsPath(media.string()).c_str());
    for (const auto& [id, type] : {std::pair{kDvdId, CDVDInstrument::kType}, std::pair{kMovieId, CMovieInstrument::kType},
                                   std::pair{kEPId, CEPInstrument::kType}})
      AddRow<CRecControlInfo>(db, [&, id = id, type = type](CRecControlInfo& r) {
        r.ControlID = short(id);
        r.Type = BYTE(type);
        r.Left = (id - kDvdId) * 180;
        r.Top = 1100;
        r.Width = 176;
        r.Height = 144;
      });
    AddRow<CRecDVDInstrument>(db, [](CRecDVDInstrument& r) {
      r.ControlID = short(kDvdId);
      for (short* channel : {&r.ChannelSizeNumber, &r.ChannelVolumeNumber, &r.ChannelPlayNumber,
                             &r.ChannelBrightnessNumber})
        *channel = kFirstBarId;
      for (BYTE* source : {&r.SizeActionSource, &r.VolumeActionSource, &r.PlayActionSource,
                           &r.BrightnessActionSource})
        *source = 2;
      r.SizeStepValue = r.BrightnessStepValue = 2;
      r.HighVolumeValue = 100;
      r.BackgroundColor = RGB(255, 255, 255);
    });
    AddRow<CRecMovie>(db, [](CRecMovie& r) {
      r.ControlID = short(kMovieId);
      for (int action = 1; action < 4; ++action) {
        r.ChannelNumber[action] = kFirstBarId;
        r.ChannelDescription[action] = u"bar";
        r.ActionSource[action] = 2;
        r.StepValue[action] = 2.0f;
      }
    });
    // Clicks for the single protocol, the stimulus window not full screen.
    AddRow<CRecEPInstrument>(db, [](CRecEPInstrument& r) {
      r.ControlID = short(kEPId);
      r.ChannelNumber = short(kEPChannel);
      r.ChannelDescription = u"stimulus";
      r.BackgroundColor = RGB(255, 255, 255);
      r.StimProtocolType = kEPSingle;
      r.StimTypeA1 = 0;
      r.AudioTypeA1 = 1;
      r.AudioDurationA1 = 0.5f;
      r.AudioFrequencyA1 = 20;
      r.StartWithFullScreen = FALSE;
      r.DelayPeriod = 5.0f;
    });
  }
  WriteScreenTrailer(TScreenFileInfo{}, win32::WindowsPath(media.string()).c_str(), true);
}

// The data root with the channel set and the screen, made once per run.
const std::filesystem::path& DataRoot() {
  static const std::filesystem::path root = [] {
    const auto folder = std::filesystem::temp_directory_path() / ("bench-screen-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "Channels");
    std::filesystem::create_directories(folder / "Screens" / "Session");
    const auto set = folder / "Channels" / "Session.chs";
    const auto screen = folder / "Screens" / "Session" / "Main.scr";
    std::filesystem::copy_file(std::filesystem::path(AURELON_PROGRAM_DIR) / "ChannelSets.emp", set,
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(std::filesystem::path(AURELON_PROGRAM_DIR) / "Screens.emp", screen,
                               std::filesystem::copy_options::overwrite_existing);
    {
      CADODatabase channels;
      channels.Open(win32::WindowsPath(set.string()).c_str());
      for (int i = 0; i < kEncoders * kInputs; ++i)
        AddRow<CRecPhysChan>(channels, [i](CRecPhysChan& r) {
          r.PChannelNumber = short(ChannelOf(i));
          r.EncoderNumber = BYTE(i % kEncoders + 1);
          r.Description = u"input";
        });
      AddRow<CRecVirtChan>(channels, [](CRecVirtChan& r) {
        r.VChannelNumber = kControlChannel;
        r.AlgorithmID = 1;
        r.OutputType = 1;
        r.Input1 = short(ChannelOf(0));
        r.Description = u"switch";
      });
      // The media screen's evoked-potential generator.
      AddRow<CRecVirtChan>(channels, [](CRecVirtChan& r) {
        r.VChannelNumber = kEPChannel;
        r.AlgorithmID = kEPAlgorithm;
        r.OutputType = 7;
        r.Input1 = short(ChannelOf(0));
        r.Description = u"stimulus";
      });
      CADODatabase db;
      db.Open(win32::WindowsPath(screen.string()).c_str());
      int id = 0;
      auto control = [&db, &id](int type) {
        ++id;
        AddRow<CRecControlInfo>(db, [&](CRecControlInfo& r) {
          r.ControlID = short(id);
          r.Type = BYTE(type);
          r.Left = (id % 10) * 90;
          r.Top = (id / 10) * 150;
          r.Width = 88;
          r.Height = 144;
        });
        return id;
      };
      std::vector<int> numerics, bars;
      for (int n = 0; n < kNumerics; ++n) {
        const int own = control(kNumericType);
        numerics.push_back(own);
        AddText(db, own);
        AddRow<CRecNumericInfo>(db, [&](CRecNumericInfo& r) {
          r.ControlID = short(own);
          r.ChannelNumber = short(ChannelOf(n));
          r.ChannelDescription = u"input";
          r.TimePeriod = n % 2 ? 1.0f : 0.0f;
        });
      }
      for (int b = 0; b < kBars; ++b) {
        const int own = control(kBarType);
        bars.push_back(own);
        AddRow<CRecBargraph>(db, [&](CRecBargraph& r) {
          r.ControlID = short(own);
          r.ChannelNumber = short(ChannelOf(b + 3));
          r.ChannelDescription = u"input";
          r.Threshold = TRUE;
          r.ThresholdValue = 3000;
          r.YMax = 5000;
          r.ColorChange = 2;
          r.TimePeriod = b % 2 ? 0.5f : 0.0f;
        });
      }
      for (int c = 0; c < kBarChildren; ++c) {
        const int own = control(kBarChildType);
        AddRow<CRecBarChild>(db, [&](CRecBarChild& r) {
          r.ControlID = short(own);
          r.InstrumentID = short(bars[size_t(c)]);
        });
      }
      for (int c = 0; c < kChildren; ++c) {
        const int own = control(kChildType);
        AddText(db, own);
        AddRow<CRecNumericChild>(db, [&](CRecNumericChild& r) {
          r.ControlID = short(own);
          r.ParentID = short(numerics[size_t(c)]);
        });
      }
      for (int c = 0; c < kCounters; ++c) {
        const int own = control(kCounterType);
        AddText(db, own);
        AddRow<CRecCounter>(db, [&](CRecCounter& r) {
          r.ControlID = short(own);
          r.InputInstrumentID = short(bars[size_t(c)]);
        });
      }
      for (int c = 0; c < kTimeAbove; ++c) {
        const int own = control(kTimeAboveType);
        AddText(db, own);
        AddRow<CRecTimeAboveCounter>(db, [&](CRecTimeAboveCounter& r) {
          r.ControlID = short(own);
          r.InputInstrumentID = short(bars[size_t(c + kCounters)]);
        });
      }
      for (int l = 0; l < kLissajous; ++l) {
        const int own = control(kLissajousType);
        AddRow<CRecLissajous>(db, [&](CRecLissajous& r) {
          r.ControlID = short(own);
          r.Channel1Number = short(ChannelOf(2 * l));
          r.Channel2Number = short(ChannelOf(2 * l + 1));
          r.Channel1Description = r.Channel2Description = u"input";
          r.ScaleMax = 5000;
          r.Period = 2;
          r.ShadowMode = short(l % 2 ? 3 : 0);
          r.LineWidth = 1;
        });
      }
      for (int h = 0; h < kHistograms; ++h) {
        const int own = control(kHistogramType);
        AddRow<CRecHistogram>(db, [&](CRecHistogram& r) {
          r.ControlID = short(own);
          r.SignalChannelNumber = short(ChannelOf(h));
          r.SignalChannelNumber2 = short(ChannelOf(h + 4));
          r.SignalChannelDescription = r.SignalChannelDescription2 = u"input";
          r.ControlChannelNumber = kControlChannel;
          r.ControlChannelDescription = u"switch";
          r.YMax = 5000;
          r.XMax = 20;
        });
      }
      // The graphs plot the 2048 Hz encoder's eight channels.
      for (int g = 0; g < kMultiLines; ++g) {
        const int own = control(kMultiLineType);
        AddRow<CRecMultiLine>(db, [&](CRecMultiLine& r) {
          r.ControlID = short(own);
          r.Y1NumberOfChannels = r.Y2NumberOfChannels = 4;
          short* numbers[8] = {&r.Channel1Number, &r.Channel2Number, &r.Channel3Number, &r.Channel4Number,
                               &r.Channel5Number, &r.Channel6Number, &r.Channel7Number, &r.Channel8Number};
          for (int i = 0; i < 8; ++i) *numbers[i] = short((kEncoders - 1) * 10 + 1 + i);
          r.Y1Max = r.Y2Max = 5000;
          r.AutoScaling = g % 2 == 0;
        });
      }
      for (int t = 0; t < kTemplatedLines; ++t) {
        const int own = control(kTemplatedLineType);
        AddRow<CRecTemplatedLinegraph>(db, [&](CRecTemplatedLinegraph& r) {
          r.ControlID = short(own);
          r.ChannelNumber = short((kEncoders - 1) * 10 + 1 + t);
          r.ChannelDescription = u"input";
          r.Threshold = TRUE;
          r.ThresholdValue = 3000;
          r.ColorChange = 2;
          r.YMax = 5000;
          r.LineWidth = 1;
        });
      }
      for (int p = 0; p < kPercentages; ++p) {
        const int own = control(kPercentageType);
        AddRow<CRecPercentage>(db, [&](CRecPercentage& r) {
          r.ControlID = short(own);
          r.ChannelNumber = short((kEncoders - 1) * 10 + 3 + p);
          r.ChannelDescription = u"input";
          r.ThresholdValue = 3000;
          r.YMax = 5000;
          r.OutputAbove = TRUE;
          r.SlidingWindow = kPercentageWindow;
          r.CalculationType = r.OriginalCalculationType = 1;
          r.NumberOfLevels = 5;
          r.DeltaThresholdValue = 100;
          r.TargetValue = 50;
          r.ThresholdMovement = 1;
          r.Period = 10;
          r.ShowScale = TRUE;
        });
      }
      for (int l = 0; l < kLinks; ++l) {
        const int own = control(kLinkType);
        AddRow<CRecLinkInfo>(db, [&](CRecLinkInfo& r) {
          r.ControlID = short(own);
          r.LinkName = u"link";
          r.Operand = l == 0;
          r.InstrumentIDCh1 = short(bars[size_t(2 * l)]);
          r.InstrumentIDCh2 = short(bars[size_t(2 * l + 1)]);
          r.StopDelay = 1;
        });
      }
      for (int f = 0; f < kFilledGraphs; ++f) {
        const int own = control(kFilledGraphType);
        AddRow<CRecFilledGraph>(db, [&](CRecFilledGraph& r) {
          r.ControlID = short(own);
          r.ChannelNumber = short((kEncoders - 1) * 10 + 5 + f);
          r.ChannelDescription = u"input";
          r.Color = RGB(0, 0, 255);
          r.ConditionColor = RGB(0, 170, 0);
          r.Threshold = f == 0;
          r.ThresholdValue = 3000;
          r.OutputAbove = TRUE;
          r.YMax = 5000;
          r.AutoScaling = f == 1;
        });
      }
    }
    WriteChannelSetTrailer(TChannelSetFileInfo{}, win32::WindowsPath(set.string()).c_str(), true);
    WriteScreenTrailer(TScreenFileInfo{}, win32::WindowsPath(screen.string()).c_str(), true);
    WriteAnimatedScreen(folder);
    WriteMediaScreen(folder);
    return folder;
  }();
  return root;
}

CString ScreenPath(const char* name = "Main.scr") {
  return win32::WindowsPath((DataRoot() / "Screens" / "Session" / name).string()).c_str();
}

struct Session {
  // The screen of that name, holding `extra` instruments besides the
  // common ones; `addChannels` adds channels of its own before the set
  // connects; the window is of the session mode.
  explicit Session(const char* screen = "Main.scr", size_t extra = 0,
                   const std::function<void(CMainFrame&)>& beforeWiring = {},
                   const std::function<void(CDBChannelSet&)>& addChannels = {}, int mode = kSessionLive) {
    g_strDataRoot = win32::WindowsPath(DataRoot().string()).c_str();
    FakeBridge::Instance().Reset();
    acq::Acquisition().m_values.apiFunctionOverride = &FakeBridge::Api;
    acq::SetComputationLibrary(&computation);
    for (int e = 1; e <= kEncoders; ++e) {
      auto encoder = std::make_unique<CEncoderDevice>(e, &set);
      for (int i = 1; i <= kInputs; ++i) {
        const int number = (e - 1) * 10 + i;
        FakeBridge::Instance().AddInput(e, number, kRates[e - 1]);
        auto channel = std::make_unique<CPhysChannel>(uint32_t(number), 9, u"input", 0);
        channel->rate = kRates[e - 1];
        encoder->AddChannel(channel, SensorInfo{});
      }
      set.SetEncoder(e - 1, std::move(encoder));
    }
    if (addChannels) addChannels(set);
    set.blockRate = acq::kLiveBlockRate;
    set.SetProcessingMode(acq::kModeLive);
    ok = set.ConnectEncoders(false) && set.SetDeliveryRate(acq::kLiveBlockRate);
    frame = NewFrame(set, mode);
    ok = ok && frame->Create(nullptr, u"Screen") && OpenDataFile(frame->ScreenDatabase(), ScreenPath(screen));
    if (ok) frame->LoadScreenInstruments(false, true);
    ok = ok && frame->Instruments().size() == size_t(kNumerics + kBars + kBarChildren + kChildren + kCounters +
                                                     kTimeAbove + kLissajous + kHistograms + kMultiLines +
                                                     kTemplatedLines + kPercentages + kLinks + kFilledGraphs) +
                                                extra;
    if (ok && beforeWiring) beforeWiring(*frame);
    ok = ok && frame->WireInputs() > 0;
    data.resize(size_t(1) << 26);
    set.SetDataBuffer(data.data(), data.size());
    ok = ok && set.Start(true);
    TheReviewState().running = true;
    TheReviewState().timeWindow = kGraphWindow;
    frame->StartInstruments();
  }
  ~Session() {
    set.Stop(true);
    frame->DestroyWindow();
    acq::Acquisition().m_values.apiFunctionOverride = nullptr;
    acq::SetComputationLibrary(nullptr);
  }

  acqtest::FakeComputation computation;
  CDBChannelSet set;
  CMainFrame* frame = nullptr;  // deletes itself with its window
  std::vector<uint8_t> data;
  bool ok = false;
};

// The screen as the windows last painted it (what the display shows),
// composed without repainting anything.
HBITMAP ShownPicture(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  HDC hdc = CreateCompatibleDC(nullptr);
  HBITMAP picture = CreateCompatibleBitmap(hdc, r.right - r.left, r.bottom - r.top);
  HGDIOBJ old = SelectObject(hdc, picture);
  const RECT all{0, 0, r.right - r.left, r.bottom - r.top};
  FillRect(hdc, &all, GetSysColorBrush(COLOR_BACKGROUND));
  gdi::ComposeWindow(hwnd, hdc, 0, 0);
  SelectObject(hdc, old);
  DeleteDC(hdc);
  return picture;
}

// Pixels where the screen as painted block by block differs from the
// screen painted whole now: what an instrument changed without
// invalidating it (0 when every block invalidated what it changed).
double StalePixels(HWND hwnd) {
  HBITMAP shown = ShownPicture(hwnd);
  HBITMAP whole = RenderWindowToBitmap(hwnd);
  cairo_surface_t* a = gdi::BitmapSurface(shown);
  cairo_surface_t* b = gdi::BitmapSurface(whole);
  cairo_surface_flush(a);
  cairo_surface_flush(b);
  double stale = 0;
  const int width = cairo_image_surface_get_width(a), height = cairo_image_surface_get_height(a);
  for (int y = 0; y < height; ++y) {
    const auto* rowA = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(a) + y * cairo_image_surface_get_stride(a));
    const auto* rowB = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(b) + y * cairo_image_surface_get_stride(b));
    for (int x = 0; x < width; ++x) stale += (rowA[x] & 0xFFFFFF) != (rowB[x] & 0xFFFFFF);
  }
  DeleteObject(shown);
  DeleteObject(whole);
  return stale;
}

void DeliverBlocks(benchmark::State& state, UINT redraw, int untimedBlocks = 0) {
  Session session;
  if (!session.ok) {
    state.SkipWithError("the session did not start");
    return;
  }
  // The screen shows before its first block.
  session.frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  for (int block = 0; block < untimedBlocks; ++block) {
    FakeBridge::Instance().Produce(1);
    session.set.AcquireBlock(false, false);
    session.set.SwapConsumers();
    session.frame->DeliverPendingData();
    session.frame->RedrawWindow(nullptr, nullptr, redraw);
  }
  // Wall time of each block, and the thread's CPU time (which a loaded
  // machine does not stretch).
  std::vector<double> blocks, cpu, allocations;
  blocks.reserve(size_t(state.max_iterations));
  cpu.reserve(size_t(state.max_iterations));
  allocations.reserve(size_t(state.max_iterations));
  auto threadCpu = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
  };
  const uint64_t allocationsBefore = bench::ThreadAllocations();
  for (auto _ : state) {
    const uint64_t blockAllocations = bench::ThreadAllocations();
    const double cpuStart = threadCpu();
    const auto start = std::chrono::steady_clock::now();
    FakeBridge::Instance().Produce(1);
    session.set.AcquireBlock(false, false);
    session.set.SwapConsumers();
    benchmark::DoNotOptimize(session.frame->DeliverPendingData());
    session.frame->RedrawWindow(nullptr, nullptr, redraw);
    blocks.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    cpu.push_back(threadCpu() - cpuStart);
    allocations.push_back(double(bench::ThreadAllocations() - blockAllocations));
  }
  state.counters["allocations_per_block"] =
      double(bench::ThreadAllocations() - allocationsBefore) / double(std::max<int64_t>(1, state.iterations()));
  state.counters["median_allocations_per_block"] = side_by_side::Median(allocations);
  // Elapsed time over iterations x budget: the mean block's share of it.
  state.counters["budget_share"] = benchmark::Counter(double(state.iterations()) * kBlockBudget,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  for (std::vector<double>* times : {&blocks, &cpu}) std::sort(times->begin(), times->end());
  state.counters["median_share"] = blocks.empty() ? 0.0 : blocks[blocks.size() / 2] / kBlockBudget;
  state.counters["worst_share"] = blocks.empty() ? 0.0 : blocks.back() / kBlockBudget;
  state.counters["median_cpu_share"] = cpu.empty() ? 0.0 : cpu[cpu.size() / 2] / kBlockBudget;
  state.counters["worst_cpu_share"] = cpu.empty() ? 0.0 : cpu.back() / kBlockBudget;
  state.counters["stale_pixels"] = StalePixels(session.frame->m_hWnd);
}

void DeliverOneBlock(benchmark::State& state) { DeliverBlocks(state, RDW_UPDATENOW | RDW_ALLCHILDREN); }
BENCHMARK(DeliverOneBlock)->Unit(benchmark::kMicrosecond)->Iterations(500);

// The same with the graphs on moving paper, timed once their window is
// full: every graph's time axis moves on with every block.
void DeliverOneBlockOnMovingPaper(benchmark::State& state) {
  const int32_t mode = GlobalOptions.TraceMode;
  GlobalOptions.TraceMode = 0;
  DeliverBlocks(state, RDW_UPDATENOW | RDW_ALLCHILDREN, static_cast<int>(kGraphWindow / kBlockBudget));
  GlobalOptions.TraceMode = mode;
}
BENCHMARK(DeliverOneBlockOnMovingPaper)->Unit(benchmark::kMicrosecond)->Iterations(500);

// Both, timed once every window of the screen is full: the blocks of a
// session from its second minute on, the worst steady state.
void DeliverOneBlockOnceEveryWindowIsFull(benchmark::State& state, bool movingPaper) {
  const int32_t mode = GlobalOptions.TraceMode;
  if (movingPaper) GlobalOptions.TraceMode = 0;
  DeliverBlocks(state, RDW_UPDATENOW | RDW_ALLCHILDREN, static_cast<int>(kPercentageWindow / kBlockBudget) + 1);
  GlobalOptions.TraceMode = mode;
}
BENCHMARK_CAPTURE(DeliverOneBlockOnceEveryWindowIsFull, AsLoaded, false)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(500);
BENCHMARK_CAPTURE(DeliverOneBlockOnceEveryWindowIsFull, MovingPaper, true)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(500);

void RepaintWholeScreen(benchmark::State& state) {
  DeliverBlocks(state, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}
BENCHMARK(RepaintWholeScreen)->Unit(benchmark::kMicrosecond)->Iterations(500);

// The program folder's control servers, registered once into a registry of
// the run's own.
bool RegisterControls() {
  static ScopedEnvironment environment;
  static const bool registered = [] {
    const auto registry = DataRoot() / "Registry";
    std::filesystem::create_directories(registry);
    environment.Set("AURELON_REGISTRY_DIR", registry.string());
    return com::RegisterFolderServers(win32::WindowsPath(AURELON_PROGRAM_DIR)) > 0;
  }();
  return registered;
}

void AnimationsSideBySide(benchmark::State& state) {
  if (!RegisterControls()) {
    state.SkipWithError("the display controls are not registered");
    return;
  }
  Session session("Animated.scr", kAnimations);
  if (!session.ok) {
    state.SkipWithError("the session did not start");
    return;
  }
  std::vector<CInstrument*> animations;
  for (CInstrument* instrument : session.frame->Instruments())
    if (instrument->m_controlId >= kFirstAnimationId) animations.push_back(instrument);
  if (animations.size() != size_t(kAnimations)) {
    state.SkipWithError("the animations did not load");
    return;
  }
  session.frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  auto block = [&](bool animated) {
    // A stopped animation's inputs return at once: the screen without it.
    for (CInstrument* animation : animations) animation->m_running = animated;
    FakeBridge::Instance().Produce(1);
    session.set.AcquireBlock(false, false);
    session.set.SwapConsumers();
    benchmark::DoNotOptimize(session.frame->DeliverPendingData());
    session.frame->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  };
  side_by_side::Compare(
      state, [] {}, [&] { block(true); }, [&] { block(false); });
  state.counters["budget_share"] = state.counters["layer_wall_ms"] / (kBlockBudget * 1000.0);
}
BENCHMARK(AnimationsSideBySide)->Unit(benchmark::kMillisecond)->Iterations(300);

// The evoked-potential generator channel of the media screen, on the
// first encoder's first input.
void AddEPGenerator(CDBChannelSet& set) {
  auto settings = std::make_unique<TVirtChannelSettings>(NewVirtChannelSettings());
  settings->TimePeriod = kEPInterval;  // the fixed interval
  settings->Type = kEPSingle;         // the protocol
  auto channel = std::make_unique<CVirtChannel>(uint32_t(kEPChannel), uint32_t(kEPAlgorithm), ChannelOf(0), 0,
                                                std::move(settings), u"stimulus",
                                                int16_t(CEPInstrument::kUnitValues * acq::kLiveBlockRate), 0);
  set.AddVirtChannel(channel);
}

// The DVD tests' disc, made once per run: empty when it could not be.
const std::filesystem::path& TestDisc() {
  static const std::filesystem::path folder = [] {
    const auto made = DataRoot() / "Disc";
    std::filesystem::create_directories(made);
    return dvdtest::MakeTestDisc(made) ? made : std::filesystem::path();
  }();
  return folder;
}

void MediaSideBySide(benchmark::State& state, bool realPlayer) {
  if (!RegisterControls()) {
    state.SkipWithError("the stimulus control is not registered");
    return;
  }
  // The screen runs as a replay: a live stimulus control plays through
  // the synchronisation codec, which this machine lacks, while a replay's
  // needs none; the three instruments take their inputs alike.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // The benchmarks after this one find a live session again.
  struct LiveAgain {
    ~LiveAgain() { TheReviewState().sessionMode = kSessionLive; }
  } liveAgain;
  std::unique_ptr<RecordingDvdPlayer> player;
  std::optional<dvdtest::DvdDrive> drive;
  if (realPlayer) {
    if (TestDisc().empty()) {
      state.SkipWithError("the test disc was not made (ffmpeg, dvdauthor and xorriso make it)");
      return;
    }
    drive.emplace();
    drive->InsertImage(TestDisc() / "disc.iso", TestDisc() / "dvd");
  }
  CQZVideoCapture camera;
  // The session window's player, ready, and the movie instrument's camera
  // window, before the inputs are wired.
  Session session("Media.scr", kMediaInstruments, [&](CMainFrame& frame) {
    if (realPlayer) {
      // The program's own player, opened on the disc in the drive as the
      // session window opens it.
      dvd::OpenDvdPlayer(&frame);
    } else {
      player = std::make_unique<RecordingDvdPlayer>(&frame, true);
    }
    camera.CreateEx(0, nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &frame, CQZVideoCapture::kCamera1Id);
    auto* movie = static_cast<CMovieInstrument*>(frame.FindInstrument(CMovieInstrument::kType, -1, true));
    if (!movie) return;
    TheCameraSlots()[0] = CameraSlot{movie, &camera};
    movie->AttachVideoWindow(&camera);
  }, AddEPGenerator, kSessionReplay);
  auto* movie = static_cast<CMovieInstrument*>(session.frame->FindInstrument(CMovieInstrument::kType, -1, true));
  CInstrument* stimulus = session.frame->FindInstrument(CEPInstrument::kType, -1, true);
  auto* dvdInstrument = static_cast<CDVDInstrument*>(session.frame->FindInstrument(CDVDInstrument::kType, -1, true));
  if (!session.ok || !movie || !stimulus || !dvdInstrument) {
    state.SkipWithError("the session or its media instruments did not start");
    return;
  }
  // The disc plays in the DVD instrument before the first block.
  struct PlayerClosed {
    ~PlayerClosed() { dvd::CloseDvdPlayer(); }
  } playerClosed;
  if (realPlayer) {
    CQZDVDMain* disc = TheSessionDvd().player;
    dvd::SetDvdInstrument(dvdInstrument);
    dvd::ShowDvdInInstrument();
    dvd::PlayDvd();
    if (!disc || !dvdtest::PumpUntil([&] { return disc->IsReady() && disc->GetState() == CQZDVDMain::kStateRunning; },
                                     std::chrono::seconds(20))) {
      state.SkipWithError("the program's player did not play the test disc");
      return;
    }
  }
  session.frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  auto block = [&](bool acting) {
    // Without a ready player and a bound camera their inputs return at
    // once: the screen without them.
    TheSessionDvd().ready = acting;
    TheCameraSlots()[0].instrument = acting ? movie : nullptr;
    stimulus->m_running = acting;
    FakeBridge::Instance().Produce(1);
    session.set.AcquireBlock(false, false);
    session.set.SwapConsumers();
    benchmark::DoNotOptimize(session.frame->DeliverPendingData());
    session.frame->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  };
  size_t playerCalls = 0;
  // The states the program's player was found in between the blocks.
  std::array<int, 4> discStates{};
  side_by_side::Compare(
      state,
      [&] {
        if (player) playerCalls += player->calls.size(), player->calls.clear();
        if (realPlayer && TheSessionDvd().player) ++discStates[size_t(TheSessionDvd().player->GetState()) % 4];
      },
      [&] { block(true); }, [&] { block(false); });
  state.counters["budget_share"] = state.counters["layer_wall_ms"] / (kBlockBudget * 1000.0);
  if (player) state.counters["player_calls_per_block"] = double(playerCalls) / double(state.iterations());
  // How often the disc was playing and paused (the inputs pause it) when
  // a side's block began.
  if (realPlayer) {
    const double turns = 2.0 * double(state.iterations());
    state.counters["disc_playing_share"] = discStates[CQZDVDMain::kStateRunning] / turns;
    state.counters["disc_paused_share"] = discStates[CQZDVDMain::kStatePaused] / turns;
  }
  TheCameraSlots() = {};
}
BENCHMARK_CAPTURE(MediaSideBySide, RecordingPlayer, false)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK_CAPTURE(MediaSideBySide, ProgramPlayer, true)->Unit(benchmark::kMillisecond)->Iterations(300);

// A session window of its own: loads the screen and drops its instruments
// again, as opening the screen does.
void LoadScreen(benchmark::State& state) {
  g_strDataRoot = win32::WindowsPath(DataRoot().string()).c_str();
  CDBChannelSet set;
  auto* frame = NewFrame(set);
  if (!frame->Create(nullptr, u"Screen") || !OpenDataFile(frame->ScreenDatabase(), ScreenPath())) {
    state.SkipWithError("the screen did not open");
    return;
  }
  for (auto _ : state) {
    frame->LoadScreenInstruments(false, true);
    benchmark::DoNotOptimize(frame->Instruments().size());
    state.PauseTiming();
    frame->DeleteAllInstruments();
    state.ResumeTiming();
  }
  frame->DestroyWindow();
  state.counters["budget_share"] = benchmark::Counter(double(state.iterations()) * kLoadBudget,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(LoadScreen)->Unit(benchmark::kMillisecond)->Iterations(20);

// A session of five such screens of 60 instruments: every screen's inputs
// connected once from its file, then the first screen loaded, wired and
// painted, as the session window shows its first screen. Set against
// 100 ms per screen.
void OpenFiveScreenSession(benchmark::State& state) {
  const CString names[] = {u"Screen1.scr", u"Screen2.scr", u"Screen3.scr", u"Screen4.scr", u"Screen5.scr"};
  for (const CString& name : names)
    std::filesystem::copy_file(DataRoot() / "Screens" / "Session" / "Main.scr",
                               DataRoot() / "Screens" / "Session" / win32::ToUtf8(name.GetString()),
                               std::filesystem::copy_options::overwrite_existing);
  Session session;
  if (!session.ok) {
    state.SkipWithError("the session did not start");
    return;
  }
  CMainFrame& frame = *session.frame;
  for (auto _ : state) {
    state.PauseTiming();
    frame.UnwireInputs();
    frame.DeleteAllInstruments();
    state.ResumeTiming();
    bool shown = frame.ConnectSessionScreens(names, 5) && OpenDataFile(frame.ScreenDatabase(), ScreenPath());
    frame.LoadScreenInstruments(false, true);
    shown = shown && frame.WireInputs() > 0;
    frame.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    if (!shown) state.SkipWithError("the screens did not open");
  }
  state.counters["per_screen_budget_share"] = benchmark::Counter(
      double(state.iterations()) * 5 * kLoadBudget, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(OpenFiveScreenSession)->Unit(benchmark::kMillisecond)->Iterations(5);

// A screen with no session behind it, for one instrument made directly.
class BareScreen : public CScreen {
 public:
  const CString& GetChannelSetName() override { return name_; }
  int DeliverPendingData() override { return 0; }
  double GetCurrentSessionTime() override { return 0.0; }
  void HideInstrument(int) override {}
  double GetSamplePeriod() override { return kBlockBudget; }
  bool HasActiveProtocol() override { return false; }
  int GetClientID() override { return 0; }
  const CString& GetScreenName() override { return name_; }

 private:
  CString name_ = u"Bench.chs";
};

// Two frames whose every value differs, so that each shown frame changes
// every cell and moves values across the range's edge.
std::vector<float> ZScoreFrameValues(int which) {
  std::vector<float> frame(CZScoreInstrument::kFourSiteFrame);
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = float(int(i % 25) - 12) * (which ? 1.0f : -1.0f) + 0.25f;
  return frame;
}

void ZScoreFrame(benchmark::State& state) {
  win32::ScriptedResponder responder;  // the missing channel-set file is told once
  responder.OnMessageBox(u"", IDOK);
  ZScoreTwoSiteMode = false;
  auto* screen = new BareScreen;  // deletes itself with its window
  screen->Create(nullptr, u"Z-scores");
  screen->MoveWindow(0, 0, 820, 640);
  auto* table = new CZScoreInstrument(screen);
  if (!table->Create(CZScoreInstrument::kTemplateId, screen->ClientWindow())) {
    state.SkipWithError("no z-score window");
    return;
  }
  table->MoveWindow(0, 0, 800, 600);
  screen->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  const std::vector<float> frames[2] = {ZScoreFrameValues(0), ZScoreFrameValues(1)};
  std::vector<CRect> cells;
  for (unsigned i = 0; i < CZScoreInstrument::kFourSiteFrame; ++i) {
    CRect rect;
    table->CellOfFrameValue(i).GetWindowRect(&rect);
    table->ScreenToClient(&rect);
    cells.push_back(rect);
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 800, 600);
  int which = 0;
  int repainted = 0;
  side_by_side::Compare(
      state, [] {},
      [&] {
        which ^= 1;
        table->ShowFrame(frames[which].data(), CZScoreInstrument::kFourSiteFrame, false);
        repainted = table->m_cellsChanged;
        table->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
      },
      [&] {
        cairo_t* cr = cairo_create(surface);
        cairo_set_font_size(cr, 11);
        char text[32];
        for (size_t i = 0; i < cells.size(); ++i) {
          const CRect& r = cells[i];
          const float v = frames[which][i];
          cairo_set_source_rgb(cr, 0, 0, 0);
          cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height());
          cairo_fill(cr);
          if (v >= -10 && v <= 10)
            cairo_set_source_rgb(cr, 0.43, 1.0, 0.78);
          else
            cairo_set_source_rgb(cr, 1, 0, 0);
          std::snprintf(text, sizeof text, "%.2f", double(v));
          cairo_move_to(cr, r.left + 2, r.bottom - 3);
          cairo_show_text(cr, text);
        }
        cairo_destroy(cr);
        cairo_surface_flush(surface);
      });
  cairo_surface_destroy(surface);
  state.counters["cells_repainted"] = repainted;
  state.counters["budget_share"] = state.counters["layer_wall_ms"] / (kBlockBudget * 1000.0);
  screen->DestroyWindow();
}
BENCHMARK(ZScoreFrame)->Unit(benchmark::kMicrosecond)->Iterations(200);

// The event average over one channel whose window the bare screen answers.
class WaveformScreen : public BareScreen {
 public:
  bool GetVirtChannelSettings(int, void* block, int&, bool, float&) override {
    auto* settings = static_cast<TVirtChannelSettings*>(block);
    settings->Coefficient1 = 0.5f;
    settings->Coefficient2 = 1.5f;
    return true;
  }
};

void EventAverageWaveform(benchmark::State& state) {
  constexpr int kPoints = 2048;
  auto* screen = new WaveformScreen;  // deletes itself with its window
  screen->Create(nullptr, u"Event average");
  screen->MoveWindow(0, 0, 660, 420);
  auto* average = new CSEAInstrument(screen);
  if (!average->Create(CSEAInstrument::kTemplateId, screen->ClientWindow())) {
    state.SkipWithError("no event-average window");
    return;
  }
  average->MoveWindow(0, 0, 640, 400);
  average->Channels[0] = 101;
  average->YChannelCount = 1;
  average->YMin = -2;
  average->YMax = 2;
  average->RefreshFromSettings();
  average->m_running = true;
  std::vector<float> waves[2];
  for (int w = 0; w < 2; ++w)
    for (int i = 0; i < kPoints; ++i) waves[w].push_back(float(std::sin(i * (w ? 0.01 : 0.013))));
  TPrivateData6 frames;
  frames.outputSize = kPoints;
  ConsumerBlockInfo info;
  info.privateData = &frames;
  InputDescriptor input;
  average->GetDataInput(0, input);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 640, 400);
  int which = 0;
  side_by_side::Compare(
      state, [] {},
      [&] {
        which ^= 1;
        input.callback(waves[which].data(), &info, kPoints, input.context);
        average->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
      },
      [&] {
        which ^= 1;
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_set_line_width(cr, 1);
        for (int i = 0; i < kPoints; ++i) {
          const double x = 45 + i * (640.0 - 70) / (kPoints - 1);
          const double y = 200 - waves[which][size_t(i)] * 90;
          if (i == 0)
            cairo_move_to(cr, x, y);
          else
            cairo_line_to(cr, x, y);
        }
        cairo_stroke(cr);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
      });
  cairo_surface_destroy(surface);
  state.counters["budget_share"] = state.counters["layer_wall_ms"] / (kBlockBudget * 1000.0);
  screen->DestroyWindow();
}
BENCHMARK(EventAverageWaveform)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace


