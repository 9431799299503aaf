// ScreenMender on an old screen whose instrument tables hold 50 rows each,
// set beside a bare SQLite script that reaches the same schema with one
// rebuild per table; and the same screen in a "C" run once it is current.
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
#include "tools/upgrade/screenmender/CScreenMenderDlg.h"

namespace fs = std::filesystem;

namespace {

const fs::path kProgramDir = utilitybench::ProgramDir();
using utilitybench::Exec;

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

// The bare work: in one transaction, every table of the old screen is built
// again once in the template's form (CREATE, INSERT ... SELECT of the
// columns both have, DROP, RENAME), and the missing tables are created.
void BM_BareSqliteOneRebuildPerTable(benchmark::State& state) {
  OldScreenFolder folder;
  const fs::path target = folder.base / "bare.scr";
  IterationSeconds bare;
  for (auto _ : state) {
    fs::copy_file(folder.fixture, target, fs::copy_options::overwrite_existing);
    const auto start = std::chrono::steady_clock::now();
    sqlite3* db = nullptr;
    sqlite3_open(target.c_str(), &db);
    Exec(db, "ATTACH '" + (kProgramDir / "Screens.emp").string() + "' AS wanted");
    Exec(db, "BEGIN");
    std::vector<std::pair<std::string, std::string>> tables;
    sqlite3_stmt* list = nullptr;
    sqlite3_prepare_v2(db, "SELECT name, sql FROM wanted.sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'", -1, &list, nullptr);
    while (sqlite3_step(list) == SQLITE_ROW)
      tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(list, 0)),
                          reinterpret_cast<const char*>(sqlite3_column_text(list, 1)));
    sqlite3_finalize(list);
    for (const auto& [name, sql] : tables) {
      std::string columns;
      sqlite3_stmt* shared = nullptr;
      const std::string query = "SELECT w.name FROM pragma_table_info('" + name + "', 'wanted') w JOIN pragma_table_info('" +
                                name + "', 'main') m ON w.name = m.name";
      sqlite3_prepare_v2(db, query.c_str(), -1, &shared, nullptr);
      while (sqlite3_step(shared) == SQLITE_ROW)
        columns += (columns.empty() ? "\"" : ", \"") + std::string(reinterpret_cast<const char*>(sqlite3_column_text(shared, 0))) + "\"";
      sqlite3_finalize(shared);
      std::string create = sql;
      create.replace(create.find(name), name.size(), name + "$new");
      Exec(db, create);
      if (!columns.empty()) {
        Exec(db, "INSERT INTO \"" + name + "$new\" (" + columns + ") SELECT " + columns + " FROM main.\"" + name + "\"");
      }
      Exec(db, "DROP TABLE IF EXISTS main.\"" + name + "\"");
      Exec(db, "ALTER TABLE \"" + name + "$new\" RENAME TO \"" + name + "\"");
    }
    Exec(db, "COMMIT");
    sqlite3_close(db);
    const double seconds = SecondsSince(start);
    state.SetIterationTime(seconds);
    bare.Add(seconds);
    state.counters["rebuilds/file"] = static_cast<double>(tables.size());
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
