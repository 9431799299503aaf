// The replay pass of a stored script session over a one-hour recording:
// eight inputs at 2048 samples/s, 30 virtual channels (20 sample streams,
// 10 block values), six activities of two steps with step and inter-step
// statistics, once bare and once with 200 rejection segments and 200
// recorded setting changes. "times_real_time" is the hour of recording
// against the time the pass takes (the aim is 100 or more).
#include "BenchDatabases.h"
#include "FakeBridge.h"
#include "FakeComputation.h"
#include "FakeRecording.h"
#include "acquisition/CDBChannelSet.h"
#include "datafiles/DataFileStamping.h"
#include "datafiles/Folders.h"
#include "datafiles/ProgramTexts.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"
#include "db/ScriptRecords.h"
#include "scripts/CProtocol.h"
#include "datafiles/SessionEventStore.h"
#include "win32/Path.h"
#include "win32/Responder.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace {

namespace fs = std::filesystem;
using acqtest::FakeBridge;
using acqtest::FakeComputation;

constexpr int kInputs = 8;
constexpr int kRate = 2048;
constexpr int kSeconds = 3600;
constexpr int kBlockRate = 16;
constexpr int kVirtuals = 30;
constexpr int kActivities = 6;
constexpr float kStepSeconds = kSeconds / (2.0f * kActivities);

// The script "bench.prt" and its working copy in a data root of their own.
struct ScriptFiles {
  ScriptFiles() {
    std::string pattern = (fs::temp_directory_path() / "script-replay-XXXXXX").string();
    base = ::mkdtemp(pattern.data());
    ::setenv("AURELON_COMMON_APPDATA", base.c_str(), 1);
    TCHAR root[MAX_PATH] = {};
    GetCommonDataFolder(MAX_PATH, root);
    g_strDataRoot = root;
    const fs::path dataRoot = fs::path(win32::NativePath(std::u16string(root)));
    fs::create_directories(dataRoot / "Scripts");
    fs::create_directories(dataRoot / "Clients");  // the session copy's schema check works there
    fs::copy_file(fs::path(AURELON_PROGRAM_DIR) / "Protocols.emp", dataRoot / "Scripts" / "bench.prt");
    fs::copy_file(fs::path(AURELON_PROGRAM_DIR) / "Protocol.emp", dataRoot / "Protocol.dat");
    Program().m_strCurrentScriptFile = _T("bench.prt");
    // The templates' folder is the program folder, against which the files
    // are stamped so that opening them runs no upgrade.
    g_strAppFolder = SuitePath(AURELON_PROGRAM_DIR);
    const CString script = SuitePath(dataRoot / "Scripts" / "bench.prt");
    const CString copy = SuitePath(dataRoot / "Protocol.dat");
    FillScript(script);
    FillCopy(copy);
    stamped = StampScriptFile(script) == stampDone && StampSessionProtocolFile(copy) == stampDone;
  }
  ~ScriptFiles() {
    std::error_code ignored;
    fs::remove_all(base, ignored);
  }
  static void FillScript(const CString& path) {
    CADODatabase script;
    script.Open(path);
    AddRow<CRecProtocol>(script, [](CRecProtocol& r) { r.NumberOfActivities = kActivities; }, true);
    for (short a = 1; a <= kActivities; ++a) {
      AddRow<CRecActivity>(script, [a](CRecActivity& r) {
        r.ActivityNumber = a;
        r.NumberOfSteps = 2;
      });
      for (short s = 1; s <= 2; ++s) {
        AddRow<CRecStep>(script, [a, s](CRecStep& r) {
          r.ActivityNumber = a;
          r.StepNumber = s;
        });
        for (short v = 0; v < 4; ++v) {
          AddRow<CRecStatistic>(script, [a, s, v](CRecStatistic& r) {
            r.ActivityNumber = a;
            r.StepNumber = s;
            r.VirtualChannelNumber = static_cast<short>(101 + 20 + v);
          }, true);
        }
      }
      AddRow<CRecInterStepStatistics>(script, [a](CRecInterStepStatistics& r) {
        r.ActivityNumber = a;
        r.StartStepNumber = 1;
        r.LastIncludedStepNumber = 2;
        r.ChannelNumber = 1;
        r.BaseStatisticID = 1;
        r.ThresholdValue = 100.0f;
        r.AlgorithmID = 2;
      }, true);
    }
  }
  static void FillCopy(const CString& path) {
    CADODatabase copy;
    copy.Open(path);
    AddRow<CRecProtocolInfo>(copy, [](CRecProtocolInfo& r) { r.ProtocolFileName = _T("bench.prt"); });
    for (short a = 1; a <= kActivities; ++a) {
      AddRow<CRecActivityCycles>(copy, [a](CRecActivityCycles& r) {
        r.ActivityNumber = a;
        r.NumberOfCycles = 1;
        r.ActivityDuration = 2 * kStepSeconds;
      });
      for (short s = 1; s <= 2; ++s) {
        AddRow<CRecStepDurations>(copy, [a, s](CRecStepDurations& r) {
          r.ActivityNumber = a;
          r.StepNumber = s;
          r.StepDuration = kStepSeconds;
        });
      }
    }
  }
  fs::path base;
  bool stamped = false;
};

struct HourRecording {
  HourRecording() {
    FakeBridge::Instance().Reset();
    acq::Acquisition().m_values.apiFunctionOverride = &FakeBridge::Api;
    acq::SetComputationLibrary(&computation);
    recording = acqtest::RecordingHeader(kInputs, kRate, kBlockRate);
    acqtest::AddRecordedEncoder(set, kInputs, kRate);
    ok = acqtest::ConnectZeroReplay(set, recording, kInputs, kRate, kSeconds, kVirtuals, 20);
  }
  ~HourRecording() {
    acq::Acquisition().m_values.apiFunctionOverride = nullptr;
    acq::SetComputationLibrary(nullptr);
  }
  FakeComputation computation;
  CDBChannelSet set;
  std::vector<uint8_t> recording;
  bool ok = false;
};

void AddSegmentsAndChanges(bool on) {
  ClearSessionSegmentList();
  ClearMultiSettingsList();
  acq::Acquisition().m_values.applyRecordedChanges = on;
  if (!on) return;
  for (int i = 0; i < 200; ++i) {
    const double at = i * (kSeconds / 200.0);
    AddSessionSegment(at, at + 0.5, i % 3 == 0 ? kAllChannels : 1 + i % kInputs);
    AddMultiSettingsEntry(at, int16_t(101 + i % kVirtuals), kMultiSettingsValue, TVirtChannelSettings{}, float(i));
  }
}

void BM_ProcessSessionData(benchmark::State& state) {
  win32::SetModalResponder([](const win32::ModalRequest&) -> win32::ModalAnswer { return IDOK; });
  ScriptFiles files;
  HourRecording hour;
  if (!files.stamped) {
    state.SkipWithError("the script files could not be stamped");
    return;
  }
  if (!hour.ok) {
    state.SkipWithError("the replay set could not be connected");
    return;
  }
  AddSegmentsAndChanges(state.range(0) != 0);
  TStatisticItemLists lists;
  lists.fill(nullptr);
  CProtocol protocol(&lists);
  protocol.LoadScript(nullptr, true);
  if (!protocol.IsLoaded()) {
    state.SkipWithError("the script could not be loaded");
    return;
  }
  for (auto _ : state) protocol.ProcessSessionData(true, &hour.set);
  FreeStatisticItemLists(lists);
  AddSegmentsAndChanges(false);
  state.counters["times_real_time"] =
      benchmark::Counter(double(state.iterations()) * kSeconds, benchmark::Counter::kIsRate);
  win32::SetModalResponder({});
}
BENCHMARK(BM_ProcessSessionData)->Arg(0)->Arg(1)->ArgName("segments_and_changes")->Iterations(1)->UseRealTime()->Unit(
    benchmark::kSecond);

}  // namespace
