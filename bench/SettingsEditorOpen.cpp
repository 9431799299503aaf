// The virtual-channel settings editor opened on a full channel set (255
// virtual channels, 20 general constants, a screen with 60 settings
// instruments) and stepped through every channel, as a user looks through
// them, set beside bare SQLite reading the same rows, every value of them
// (the screen's settings instruments by kind, the working copy's constants,
// settings and bands, the set's channels and their settings), and finding
// each channel's rows among them as each step does; the floor has no
// dialog, so it leaves out the list, the pages and their controls, which
// are most of the editor's time. "step_max_ms" is the
// slowest single step (a channel's page), which must stay under 100 ms.
// "OnTheLibrary" gives the channels the program's own computation library
// (OrvanelVCL), as a session does; "OnTheDouble" the channel model's test
// double. The editor asks the library nothing while it opens and steps (the
// channels asked it what they are when they were made, before the timing),
// so neither side does.
#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "BareSqlite.h"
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

  // The same rows read bare, every value of every row, as the editor reads
  // them: the screen's settings instruments by kind, the working copy's
  // constants, settings and bands, the channel-set file's channels and their
  // settings; then each channel's rows found among them, as each step finds
  // them.
  void ReadBare() {
    sqlite3 *set = nullptr, *working = nullptr, *screen = nullptr;
    sqlite3_open_v2(setPath_.c_str(), &set, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_open_v2(workingPath_.c_str(), &working, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_open_v2(screenPath_.c_str(), &screen, SQLITE_OPEN_READONLY, nullptr);
    for (const std::string kind : {"SettingsType = 0 OR SettingsType = 2", "SettingsType = 1", "SettingsType = 3"}) {
      const std::string sql = "SELECT * FROM SettingsInstr WHERE " + kind + " ORDER BY ChannelNumber ASC";
      benchmark::DoNotOptimize(BareRows(screen, sql.c_str()).size());
    }
    benchmark::DoNotOptimize(BareRows(working, "SELECT * FROM GeneralConstants ORDER BY ConstantNumber ASC").size());
    benchmark::DoNotOptimize(BareRows(working, "SELECT * FROM ChannelBands").size());
    const auto settings = ByChannel(BareRows(working, "SELECT VChannelNumber, * FROM VCSettings"));
    const auto channels = ByChannel(BareRows(set, "SELECT VChannelNumber, * FROM VirtualChannels"));
    const auto algorithms = ByChannel(BareRows(set, "SELECT VChannelNumber, * FROM AlgorithmSettings"));
    for (int number = 101; number < 101 + kChannels; ++number)
      for (const auto* rows : {&settings, &channels, &algorithms})
        benchmark::DoNotOptimize(rows->find(number));
    for (sqlite3* db : {set, working, screen}) sqlite3_close(db);
  }

 private:
  std::filesystem::path Copy(const char* name, const char* target) {
    const std::filesystem::path path = root_ / target;
    std::filesystem::copy_file(std::filesystem::path(AURELON_PROGRAM_DIR) / name, path);
    return path;
  }
  // Rows by their channel number, their first column.
  static std::map<int, BareRow> ByChannel(std::vector<BareRow> rows) {
    std::map<int, BareRow> keyed;
    for (BareRow& row : rows) keyed.emplace(int(row[0].number), std::move(row));
    return keyed;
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
