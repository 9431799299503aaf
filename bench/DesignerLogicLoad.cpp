// A screen of the instruments without a display of their own and the
// plots beside them (a connection instrument with its target list, five
// interface switches, a MIDI splitter, five settings instruments and five
// Lissajous plots) loaded on the screen designer's canvas through the
// design-time halves, with and without windows, set beside the main
// program's screen loading the same working copy.
// Both sides are the suite's: the designer's load against the main program's.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "DesignerScreenLoad.h"
#include "acquisition/AcquisitionValues.h"
#include "com/ServerFolder.h"
#include "datafiles/TVirtChannelSettings.h"
#include "db/ChannelSetRecords.h"
#include "db/ScreenRecords.h"
#include "win32/Responder.h"

namespace {

using designer_bench::AddRows;

constexpr int kConnection = 1;
constexpr int kSplitter = 2;
constexpr int kFirstSwitch = 3, kSwitches = 4;
constexpr int kFirstSettings = 7, kSettings = 5;
constexpr int kFirstPlot = 12, kPlots = 5;
constexpr int kInstruments = kFirstPlot + kPlots - 1;

int TypeOf(int id) {
  if (id == kConnection) return 30;
  if (id == kSplitter) return 13;
  if (id < kFirstSettings) return 12;
  return id < kFirstPlot ? 22 : 27;
}

void FillScreen(CADODatabase& screen) {
  AddRows<CRecControlInfo>(screen, kInstruments, [](CRecControlInfo& r, int id) {
    r.ControlID = short(id);
    r.Type = short(TypeOf(id));
    r.Left = 100 * ((id - 1) % 8);
    r.Top = 150 * ((id - 1) / 8);
    r.Width = TypeOf(id) == 27 ? 140 : 60;
    r.Height = TypeOf(id) == 27 ? 140 : 40;
  });
  AddRows<CRecConnection>(screen, 1, [](CRecConnection& r, int) {
    r.ControlID = kConnection;
    r.ConnectionType = 1;
    r.TargetApplication = u"Target.xml";
    r.InputInstruments = u"<< 0 12 1 1 13 2 2 14 3 >>";
  });
  AddRows<CRecBand>(screen, 1, [](CRecBand& r, int) {
    r.ControlID = kSplitter;
    r.FileName = u"song.mid";
    r.NumberOfTracks = 4;
    r.InstrumentIDCh1 = 12;
    r.InstrumentNameCh1 = u"Plot";
  });
  AddRows<CRecSwitch>(screen, kSwitches, [](CRecSwitch& r, int n) {
    r.ControlID = short(kFirstSwitch + n - 1);
    r.SwitchNumber = BYTE(n);
    r.InstrumentID = 12;
    r.InstrumentName = u"Plot";
  });
  AddRows<CRecSettingsInstr>(screen, kSettings, [](CRecSettingsInstr& r, int n) {
    r.ControlID = short(kFirstSettings + n - 1);
    r.SettingsType = 1;
    r.ChannelNumber = 105;
    r.ChannelDescription = u"Relax";
    r.LogfonHeight = -12;
    r.LogfonFaceName = u"DejaVu Sans";
  });
  AddRows<CRecLissajous>(screen, kPlots, [](CRecLissajous& r, int n) {
    r.ControlID = short(kFirstPlot + n - 1);
    r.Channel1Number = 1;
    r.Channel2Number = 2;
    r.Channel1Description = u"EMG";
    r.Channel2Description = u"EEG";
    r.ScaleMax = 100;
    r.LineWidth = 1;
    r.Period = 1;
    r.ShadowMode = 2;
  });
  AddRows<CRecSplittedVoices>(screen, 1, [](CRecSplittedVoices& r, int) {
    r.InputNumber = 1;
    r.VoiceCount = 1;
  });
}

designer_bench::DesignerData& Data() {
  // The splitter's player and the plots' chart come from their servers in
  // the program folder, as in the programs.
  static const int servers = com::RegisterFolderServers(win32::WindowsPath(AURELON_PROGRAM_DIR));
  (void)servers;
  acq::Acquisition().m_values.sessionEncoderCount = kSwitches;
  static designer_bench::DesignerData data(
      [](CADODatabase& set) {
        AddRows<CRecPhysChan>(set, 2, [](CRecPhysChan& r, int n) {
          r.PChannelNumber = short(n);
          r.SensorType = 2;
          r.Description = n == 1 ? u"EMG" : u"EEG";
          r.SamplingRate = 256;
        });
        AddRows<CRecVirtChan>(set, 1, [](CRecVirtChan& r, int) {
          r.VChannelNumber = 105;
          r.AlgorithmID = 5;
          r.Input1 = 1;
          r.Constant2 = 3;
          r.Description = u"Relax";
        });
        AddRows<CRecAlgSettings>(set, 1, [](CRecAlgSettings& r, int) {
          r.VChannelNumber = 105;
          r.Type = 1;
          r.TimePeriod = 1;
        });
      },
      FillScreen);
  static const bool target = [] {
    // The main program's connection instrument listens on the port its
    // target names: one of this process's own.
    const std::string folder = win32::NativePath(std::u16string(g_strDataRoot.GetString())) + "/Externals";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/Target.xml")
        << "<Target><TCPPort>" << 30000 + ::getpid() % 20000
        << "</TCPPort><Action><ID>0</ID><Description>Speed</Description></Action></Target>";
    return true;
  }();
  (void)target;
  return data;
}

// The session's screen answers a computation's settings from its running
// channel set; here at once, with what the set file holds.
class SessionHost : public BenchScreenHost {
 public:
  SessionHost() : BenchScreenHost(u"Home.chs", 1.0 / 256) {}
  bool GetVirtChannelSettings(int, void* block, int& algorithm, bool, float& value) override {
    auto& settings = *static_cast<TVirtChannelSettings*>(block);
    settings.Type = 1;
    settings.TimePeriod = 1;
    algorithm = 5;
    value = 3;
    return true;
  }
};

// Any box a load shows would be timed with it: counted, and the figures
// refused.
void CompareQuietly(benchmark::State& state, bool windows) {
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"", IDOK);
  designer_bench::CompareCanvasLoad(state, Data(), windows, [] { return std::make_unique<SessionHost>(); });
  if (!responder.Requests().empty()) state.SkipWithError(win32::DescribeModalRequest(responder.Requests()[0]).c_str());
}

void BM_LogicLoadWithWindows(benchmark::State& state) { CompareQuietly(state, true); }
void BM_LogicLoadWithoutWindows(benchmark::State& state) { CompareQuietly(state, false); }

}  // namespace

BENCHMARK(BM_LogicLoadWithWindows)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LogicLoadWithoutWindows)->Iterations(10)->Unit(benchmark::kMillisecond);
