// The virtual-channel settings editor opened on a full channel set (255
// virtual channels, 20 general constants, a screen with 60 settings
// instruments) and stepped through every channel, as a user looks through
// them, set beside bare SQLite reads of the same rows. "step_max_ms" is the
// slowest single step (a channel's page), which must stay under 100 ms.
// "OnTheLibrary" asks the program's own computation library (OrvanelVCL)
// what the channels need, as a session does; "OnTheDouble" the channel
// model's test double.
#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchDatabases.h"
#include "FakeComputation.h"
#include "SideBySide.h"
#include "acquisition/CDBChannelSet.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SettingsColumns.h"
#include "db/ChannelSetRecords.h"
#include "db/ProgramObjects.h"
#include "db/ScreenRecords.h"
#include "db/SettingsRecords.h"
#include "dialogs/CVCSettings.h"
#include "win32/Responder.h"

namespace {

constexpr int kChannels = 255;
constexpr int kConstants = 20;
constexpr int kSettingsInstruments = 60;

// The channel's algorithm and group by its place: averages, filters,
// smoothings and scalings in turn.
struct Kind {
  int algorithm, group;
};
constexpr Kind kKinds[4] = {{15, 4}, {20, 7}, {90, 6}, {18, 9}};

class FullSet {
 public:
  explicit FullSet(bool realLibrary) {
    std::string pattern = (std::filesystem::temp_directory_path() / "vcsettings-bench-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
    std::filesystem::create_directories(root_ / "Channels");
    std::filesystem::create_directories(root_ / "Screens" / "set");
    g_strDataRoot = SuitePath(root_);
    Program().m_strCurrentChannelSetFile = u"set.chs";
    setPath_ = Copy("ChannelSets.emp", "Channels/set.chs");
    workingPath_ = Copy("Settings.emp", "SettingsTemp.dat");
    screenPath_ = Copy("Screens.emp", "Screens/set/Main.scr");
    acq::SetComputationLibrary(realLibrary ? nullptr : &computation_);
    FillFiles();
    ok_ = WriteChannelSetTrailer(TChannelSetFileInfo{}, SuitePath(setPath_), true) &&
          WriteSessionFileTrailer(SuitePath(workingPath_), false, true) &&
          WriteScreenTrailer(TScreenFileInfo{}, SuitePath(screenPath_), true);
  }
  ~FullSet() {
    acq::SetComputationLibrary(nullptr);
    std::filesystem::remove_all(root_);
  }
  bool ok() const { return ok_; }

  // Opens the editor and selects each channel in turn; the slowest step.
  double OpenAndStep() {
    double slowest = 0.0;
    responder_.OnDialog(
        CVCSettings::IDD,
        [&](HWND hwnd) -> win32::ModalAnswer {
          const int rows = int(SendDlgItemMessage(hwnd, CVCSettings::kList, LVM_GETITEMCOUNT, 0, 0));
          for (int row = 0; row < rows; ++row) {
            const auto start = std::chrono::steady_clock::now();
            LVITEM item{};
            item.stateMask = item.state = LVIS_SELECTED | LVIS_FOCUSED;
            SendDlgItemMessage(hwnd, CVCSettings::kList, LVM_SETITEMSTATE, WPARAM(row), LPARAM(&item));
            slowest = std::max(
                slowest,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
          }
          return IDOK;
        },
        1);
    CVCSettings editor(nullptr, CVCSettings::kFromSession, 0, &set_, false);
    editor.m_strScreenFile = u"Main.scr";
    editor.DoModal();
    return slowest;
  }

  // The same rows read bare: the working copy's settings and constants,
  // each channel's row of the channel-set file and the screen's
  // settings instruments by kind.
  void ReadBare() {
    sqlite3 *set = nullptr, *working = nullptr, *screen = nullptr;
    sqlite3_open_v2(setPath_.c_str(), &set, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_open_v2(workingPath_.c_str(), &working, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_open_v2(screenPath_.c_str(), &screen, SQLITE_OPEN_READONLY, nullptr);
    for (const char* sql : {"SELECT * FROM SettingsInstr WHERE SettingsType = 0 OR SettingsType = 2",
                            "SELECT * FROM SettingsInstr WHERE SettingsType = 1",
                            "SELECT * FROM SettingsInstr WHERE SettingsType = 3"})
      Drain(screen, sql);
    Drain(working, "SELECT * FROM GeneralConstants ORDER BY ConstantNumber ASC");
    Drain(working, "SELECT * FROM VCSettings");
    sqlite3_stmt* channel = nullptr;
    sqlite3_prepare_v2(set, "SELECT * FROM VirtualChannels WHERE VChannelNumber = ?", -1, &channel, nullptr);
    sqlite3_stmt* settings = nullptr;
    sqlite3_prepare_v2(working, "SELECT * FROM VCSettings WHERE VChannelNumber = ?", -1, &settings, nullptr);
    for (int number = 101; number < 101 + kChannels; ++number) {
      for (sqlite3_stmt* statement : {channel, settings}) {
        sqlite3_bind_int(statement, 1, number);
        while (sqlite3_step(statement) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_double(statement, 2));
        sqlite3_reset(statement);
      }
    }
    sqlite3_finalize(channel);
    sqlite3_finalize(settings);
    for (sqlite3* db : {set, working, screen}) sqlite3_close(db);
  }

 private:
  std::filesystem::path Copy(const char* name, const char* target) {
    const std::filesystem::path path = root_ / target;
    std::filesystem::copy_file(std::filesystem::path(AURELON_PROGRAM_DIR) / name, path);
    return path;
  }
  static void Drain(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_int(statement, 0));
    sqlite3_finalize(statement);
  }

  void FillFiles() {
    CADODatabase set, working, screen;
    set.Open(SuitePath(setPath_));
    working.Open(SuitePath(workingPath_));
    screen.Open(SuitePath(screenPath_));
    for (int i = 0; i < kChannels; ++i) {
      const int number = 101 + i;
      const Kind kind = kKinds[i % 4];
      TVirtChannelSettings block = NewVirtChannelSettings();
      block.AveragingFactor = 4;
      block.LowCutoffFrequency = 1.0f;
      block.HighCutoffFrequency = 30.0f;
      block.Type = 2;
      block.InputMax = block.OutputMax = 100.0f;
      AddRow<CRecVirtChan>(set, [&](CRecVirtChan& r) {
        r.VChannelNumber = short(number);
        r.AlgorithmID = BYTE(kind.algorithm);
        r.Input1 = 1;
        r.Description = u"virtual";
      });
      AddRow<CRecAlgSettings>(set, [&](CRecAlgSettings& r) {
        r.VChannelNumber = short(number);
        r.SettingGroup = BYTE(kind.group);
      });
      AddRow<CRecVCSettings>(working, [&](CRecVCSettings& r) {
        CopyNumericSettingsColumns(block, r);
        r.VChannelNumber = short(number);
        r.AlgorithmID = BYTE(kind.algorithm);
        r.SettingGroup = BYTE(kind.group);
      });
      auto channel = std::make_unique<CVirtChannel>(uint32_t(number), uint32_t(kind.algorithm), 1, 0,
                                                    std::make_unique<TVirtChannelSettings>(block), u"v", 256, 0);
      set_.AddVirtChannel(channel);
      set_.FindVirtChannel(number)->rate = 256;
    }
    for (int i = 0; i < kConstants; ++i) {
      AddRow<CRecGeneralConstant>(working, [&](CRecGeneralConstant& r) {
        r.ConstantNumber = short(501 + i);
        r.Value = float(i);
        r.Description = u"constant";
      });
    }
    for (int i = 0; i < kSettingsInstruments; ++i) {
      AddRow<CRecSettingsInstr>(screen, [&](CRecSettingsInstr& r) {
        r.ControlID = short(i + 1);
        r.ChannelNumber = short(101 + i);
        r.SettingsType = BYTE(i % 4);
      });
    }
  }

  std::filesystem::path root_, setPath_, workingPath_, screenPath_;
  acqtest::FakeComputation computation_;
  CDBChannelSet set_;
  win32::ScriptedResponder responder_;
  bool ok_ = false;
};

void BM_SettingsEditorFullSet(benchmark::State& state, bool realLibrary) {
  FullSet full(realLibrary);
  if (!full.ok()) {
    state.SkipWithError("the files could not be laid out");
    return;
  }
  double slowest = 0.0;
  side_by_side::Compare(
      state, [] {}, [&] { slowest = std::max(slowest, full.OpenAndStep()); }, [&] { full.ReadBare(); });
  state.counters["step_max_ms"] = slowest;
  state.counters["channels"] = kChannels;
}
BENCHMARK_CAPTURE(BM_SettingsEditorFullSet, OnTheDouble, false)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_SettingsEditorFullSet, OnTheLibrary, true)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
