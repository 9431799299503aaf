// ScreenMender on an old screen whose instrument tables hold 50 rows each,
// set beside bare SQLite that does the mender's file work with the least
// table work: the trailer read, every table written once in the template's
// form with its rows, the screen's row read, the file compacted through
// the mender's temporary file and a new trailer appended; and the same screen
// in a "C" run once it is current. The floor leaves out the mender's
// row-by-row repairs of the copied rows (the values of added columns,
// names copied into [ControlInfo], flash instruments made animations):
// plain statements over the same rows, which the rebuilds copy already.
// The time of a run and the table rebuilds it made (counted by a small
// library preloaded into the utility) are the counters of the report.
// Beside the program's whole run, its steps on the same screen in this
// process, without the program's start and its 500 ms timer. The bare
// benchmark's "layer/bare" is the whole run's ratio to it, "steps/bare"
// the steps' alone.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "OldScreens.h"
#include "UpgradeInProcess.h"
#include "UtilityBench.h"
#include "datafiles/DataFileTrailers.h"
#include "tools/upgrade/screenmender/CScreenMenderDlg.h"

namespace fs = std::filesystem;

namespace {

const fs::path kProgramDir = utilitybench::ProgramDir();

struct OldScreenFolder {
  fs::path base = fs::temp_directory_path() / ("aurelon-bench-screens-" + std::to_string(::getpid()));
  fs::path fixture = base / "fixture.scr";
  fs::path root = base / "Veltrane" / "Aurelon";
  fs::path screen = root / "Screens" / "Set" / "Old.scr";
  fs::path rebuilds = base / "rebuilds.txt";
  int tablesWithRows = 0;

  OldScreenFolder() {
    fs::create_directories(screen.parent_path());
    ::setenv("AURELON_COMMON_APPDATA", base.c_str(), 1);
    ::unsetenv("DISPLAY");
    if (!upgradetest::MakeOldScreen(kProgramDir / "Screens.emp", fixture, 50, true).empty())
      throw std::runtime_error("old screen");
    sqlite3* db = nullptr;
    sqlite3_open(fixture.c_str(), &db);
    sqlite3_stmt* tables = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &tables, nullptr);
    while (sqlite3_step(tables) == SQLITE_ROW) {
      const std::string count = "SELECT count(*) FROM \"" + std::string(reinterpret_cast<const char*>(sqlite3_column_text(tables, 0))) + "\"";
      sqlite3_stmt* rows = nullptr;
      sqlite3_prepare_v2(db, count.c_str(), -1, &rows, nullptr);
      if (sqlite3_step(rows) == SQLITE_ROW && sqlite3_column_int(rows, 0) >= 50) ++tablesWithRows;
      sqlite3_finalize(rows);
    }
    sqlite3_finalize(tables);
    sqlite3_close(db);
  }
  ~OldScreenFolder() { fs::remove_all(base); }

  // Runs ScreenMender with the rebuild counter preloaded; its time, and
  // the rebuilds it made.
  std::pair<double, int> Run(std::vector<std::string> arguments) {
    fs::remove(rebuilds);
    ::setenv("LD_PRELOAD", AURELON_REBUILD_COUNTER, 1);
    ::setenv("AURELON_REBUILD_COUNT_FILE", rebuilds.c_str(), 1);
    const double seconds = utilitybench::RunProgramSeconds("ScreenMender", std::move(arguments));
    ::unsetenv("LD_PRELOAD");
    int count = 0;
    std::ifstream(rebuilds) >> count;
    return {seconds, count};
  }
};

using utilitybench::IterationSeconds;
using utilitybench::SecondsSince;

IterationSeconds g_upgrade, g_steps;

void BM_ScreenMenderOldScreen(benchmark::State& state) {
  OldScreenFolder folder;
  int rebuilds = 0;
  for (auto _ : state) {
    fs::copy_file(folder.fixture, folder.screen, fs::copy_options::overwrite_existing);
    const auto [seconds, count] = folder.Run({});
    state.SetIterationTime(seconds);
    g_upgrade.Add(seconds);
    rebuilds = count;
  }
  state.counters["rebuilds/file"] = rebuilds;
  state.counters["tables with rows"] = folder.tablesWithRows;
}
BENCHMARK(BM_ScreenMenderOldScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The same run's steps in this process: the walk finds the one old screen.
void BM_ScreenMenderStepsInProcess(benchmark::State& state) {
  OldScreenFolder folder;
  for (auto _ : state) {
    fs::copy_file(folder.fixture, folder.screen, fs::copy_options::overwrite_existing);
    const auto start = std::chrono::steady_clock::now();
    utilitybench::UpgradeInProcess<CScreenMenderDlg>(CString(), folder.root).UpgradeAll();
    const double seconds = SecondsSince(start);
    state.SetIterationTime(seconds);
    g_steps.Add(seconds);
  }
}
BENCHMARK(BM_ScreenMenderStepsInProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The bare work, as the mender goes through the file: its trailer read; the
// screen made again in the template's form with the rows of the columns
// both have (bare::RebuildFromTemplate: every table written once,
// compacted through the mender's temporary file); the screen's row read
// for the new trailer, which is appended. The tables it fills.
size_t BareUpgrade(const OldScreenFolder& folder, const fs::path& target) {
  bare::ReadTrailerVersion(target, sizeof(TScreenTrailer));
  const fs::path wanted = kProgramDir / "Screens.emp";
  const std::vector<bare::CopiedTable> tables = bare::SharedTables(target, wanted);
  bare::RebuildFromTemplate(target, wanted, folder.base / "ScreenRebuild.mdb", folder.root / "ScreenTemp.mdb",
                                    tables);
  bare::WithDatabase(target, {"SELECT * FROM ScreenInfo"});
  bare::AppendTrailer(target, kScreenTrailerTag, sizeof(TScreenTrailer),
                              kCurrentEngineMark + kUpgradedScreenVersion);
  return tables.size();
}

void BM_BareSqliteOneRebuildPerTable(benchmark::State& state) {
  OldScreenFolder folder;
  const fs::path target = folder.base / "bare.scr";
  IterationSeconds bare;
  for (auto _ : state) {
    fs::copy_file(folder.fixture, target, fs::copy_options::overwrite_existing);
    const auto start = std::chrono::steady_clock::now();
    const size_t rebuilt = BareUpgrade(folder, target);
    const double seconds = SecondsSince(start);
    state.SetIterationTime(seconds);
    bare.Add(seconds);
    state.counters["tables/file"] = static_cast<double>(rebuilt);
  }
  utilitybench::ReportUpgradeRatios(state, g_upgrade, g_steps, bare);
}
BENCHMARK(BM_BareSqliteOneRebuildPerTable)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// A "C" run upgrades every screen, current or not: on a current screen the
// steps find their columns and definitions in place.
void BM_ScreenMenderCurrentScreenAllFilesRun(benchmark::State& state) {
  OldScreenFolder folder;
  fs::copy_file(folder.fixture, folder.screen, fs::copy_options::overwrite_existing);
  folder.Run({});
  const fs::path current = folder.base / "current.scr";
  fs::copy_file(folder.screen, current);
  int rebuilds = 0;
  for (auto _ : state) {
    fs::copy_file(current, folder.screen, fs::copy_options::overwrite_existing);
    const auto [seconds, count] = folder.Run({"C"});
    state.SetIterationTime(seconds);
    rebuilds = count;
  }
  state.counters["rebuilds/file"] = rebuilds;
}
BENCHMARK(BM_ScreenMenderCurrentScreenAllFilesRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
