// The upgrade utilities as a user runs them, set beside the bare work they
// stand on. ScriptMender over 1,000 current and 100 outdated scripts against
// bare SQLite doing the mender's work: every trailer read and, for each
// outdated script, the twelve table steps as they fall on it (the
// [Protocol] row read and dated, the keys looked up, the two tables whose
// type column takes a default made again), the [Protocol] row read for the
// trailer, the file compacted with VACUUM INTO through the mender's
// temporary file and a new trailer appended. EngineMender's rebuild of a
// script (rows per second) against SQLite doing the same steps: the empty
// template copied, every table's rows copied into it with INSERT ... SELECT
// in one transaction, the result compacted with VACUUM INTO over the
// script and a new trailer appended. Beside each program's whole run, its
// steps on the same files in this process, without the program's start
// and its 500 ms timer. The ratios are the counters "layer/bare" (the whole
// run) and "steps/bare" (the steps alone) of the bare benchmark of each
// kind, read from the report; "EngineMenderStepsSideBySide" times
// EngineMender's steps and the bare steps in turns (SideBySide.h), for the
// steps' ratio on a shared machine's load.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "UpgradeInProcess.h"
#include "UtilityBench.h"
#include "datafiles/DataFileTrailers.h"
#include "tools/upgrade/enginemender/CEngineMenderDlg.h"
#include "tools/upgrade/scriptmender/CScriptMenderDlg.h"

namespace fs = std::filesystem;

namespace {

using utilitybench::RunProgramSeconds;
using bare::WithDatabase;

const fs::path kProgramDir = utilitybench::ProgramDir();
constexpr uint32_t kStampedScript = kCurrentEngineMark + kScriptVersion;

void AppendScriptTrailer(const fs::path& path) {
  bare::AppendTrailer(path, kScriptTrailerTag, sizeof(TScriptTrailer), kStampedScript);
}

// A data root of its own with 1,000 current scripts and the outdated
// fixture that 100 more are copied from before each run.
struct ScriptFolder {
  fs::path base = fs::temp_directory_path() / ("aurelon-bench-upgrade-" + std::to_string(::getpid()));
  fs::path root = base / "Veltrane" / "Aurelon";
  fs::path scripts = root / "Scripts";
  fs::path outdated = base / "outdated.prt";

  ScriptFolder() {
    fs::create_directories(scripts);
    ::setenv("AURELON_COMMON_APPDATA", base.c_str(), 1);
    ::unsetenv("DISPLAY");
    fs::copy_file(kProgramDir / "Protocols.emp", outdated);
    WithDatabase(outdated, {"INSERT INTO Protocol (Description) VALUES ('Old')"});
    for (int i = 0; i < 1000; ++i) {
      const fs::path current = scripts / ("Current" + std::to_string(i) + ".prt");
      fs::copy_file(outdated, current);
      AppendScriptTrailer(current);
    }
  }
  ~ScriptFolder() { fs::remove_all(base); }

  void RestoreOutdated() const {
    for (int i = 0; i < 100; ++i)
      fs::copy_file(outdated, scripts / ("Old" + std::to_string(i) + ".prt"), fs::copy_options::overwrite_existing);
  }
};

using utilitybench::IterationSeconds;
using utilitybench::SecondsSince;

IterationSeconds g_scriptMender, g_scriptSteps;
IterationSeconds g_engineMender, g_engineSteps;

void BM_ScriptMenderAllFiles(benchmark::State& state) {
  ScriptFolder folder;
  for (auto _ : state) {
    folder.RestoreOutdated();
    const double seconds = RunProgramSeconds("ScriptMender", {});
    state.SetIterationTime(seconds);
    g_scriptMender.Add(seconds);
  }
}
BENCHMARK(BM_ScriptMenderAllFiles)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ScriptMenderStepsInProcess(benchmark::State& state) {
  ScriptFolder folder;
  for (auto _ : state) {
    folder.RestoreOutdated();
    const auto start = std::chrono::steady_clock::now();
    utilitybench::UpgradeInProcess<CScriptMenderDlg>(CString(), folder.root).UpgradeAll();
    const double seconds = SecondsSince(start);
    state.SetIterationTime(seconds);
    g_scriptSteps.Add(seconds);
  }
}
BENCHMARK(BM_ScriptMenderStepsInProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// A column's definition changed as ALTER COLUMN changes it, in bare SQL:
// the table's rows wait in a temporary table while it is made again from
// the new definition, and its triggers are written again.
void BareRedefine(sqlite3* db, const std::string& table, const std::string& from, const std::string& to) {
  std::string create;
  std::vector<std::string> triggers;
  sqlite3_stmt* schema = nullptr;
  sqlite3_prepare_v2(db, "SELECT type, sql FROM sqlite_master WHERE tbl_name = ? AND sql IS NOT NULL", -1, &schema,
                     nullptr);
  sqlite3_bind_text(schema, 1, table.c_str(), -1, SQLITE_STATIC);
  while (sqlite3_step(schema) == SQLITE_ROW) {
    const std::string sql = reinterpret_cast<const char*>(sqlite3_column_text(schema, 1));
    if (std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(schema, 0)), "table") == 0)
      create = sql;
    else
      triggers.push_back(sql);
  }
  sqlite3_finalize(schema);
  create.replace(create.find(from), from.size(), to);
  for (const std::string& sql : {"CREATE TEMP TABLE [" + table + "$rows] AS SELECT * FROM main.[" + table + "]",
                                 "DROP TABLE main.[" + table + "]", create,
                                 "INSERT INTO main.[" + table + "] SELECT * FROM [" + table + "$rows]",
                                 "DROP TABLE [" + table + "$rows]"})
    BareExec(db, sql);
  for (const std::string& sql : triggers) BareExec(db, sql);
}

// The twelve table steps on an outdated script that is otherwise current:
// the [Protocol] row read and its date set, its description read; the
// script's keys looked up (the old ones are gone, the new ones there) and
// its widened columns found as wide; the two type columns given their
// default, which makes their tables again.
void BareScriptSteps(sqlite3* db) {
  BareExec(db, "BEGIN");
  for (const char* sql : {"SELECT * FROM Protocol", "UPDATE Protocol SET DateModified = 46000 WHERE DateModified IS NULL",
                          "SELECT Description FROM Protocol"})
    BareExec(db, sql);
  for (const char* key : {"Activity$ActivityID", "InterStepStatistics$VChannelNumber",
                          "InterStepStatistics$StatisticNumber", "Prompt$ScreenID", "Prompt$PromptID",
                          "Protocol$ProtocolID", "Statistic$StatisticID", "Step$StepID", "TrendPoints$TrendGraphID",
                          "TrendPoints$PointID", "TrendReports$ReportID", "Trends$TrendID"})
    BareExec(db, std::string("SELECT name FROM sqlite_master WHERE type = 'index' AND name = '") + key + "'");
  BareRedefine(db, "Activity", "[ActivityType] SMALLINT", "[ActivityType] SMALLINT DEFAULT 0");
  BareRedefine(db, "Step", "[StepType] SMALLINT", "[StepType] SMALLINT DEFAULT 0");
  BareExec(db, "COMMIT");
}

// ScriptMender's work on the scripts folder, bare: every trailer read; an
// outdated script gets the steps, its [Protocol] row read for the new
// trailer, the file compacted through the mender's temporary file and
// the trailer appended.
void BareScriptMender(const ScriptFolder& folder) {
  for (const auto& entry : fs::directory_iterator(folder.scripts)) {
    if (bare::ReadTrailerVersion(entry.path(), sizeof(TScriptTrailer)) == kStampedScript) continue;
    sqlite3* db = nullptr;
    sqlite3_open(entry.path().c_str(), &db);
    BareScriptSteps(db);
    BareExec(db, "SELECT * FROM Protocol");
    sqlite3_close(db);
    bare::CompactThrough(entry.path(), folder.root / "ScriptTemp.mdb");
    AppendScriptTrailer(entry.path());
  }
}

void BM_BareScriptMenderWork(benchmark::State& state) {
  ScriptFolder folder;
  IterationSeconds bare;
  for (auto _ : state) {
    folder.RestoreOutdated();
    const auto start = std::chrono::steady_clock::now();
    BareScriptMender(folder);
    const double seconds = SecondsSince(start);
    state.SetIterationTime(seconds);
    bare.Add(seconds);
  }
  utilitybench::ReportUpgradeRatios(state, g_scriptMender, g_scriptSteps, bare);
}
BENCHMARK(BM_BareScriptMenderWork)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

constexpr int kRebuildRows = 20000;

// A script holding the old module table and kRebuildRows steps.
struct OldScript {
  fs::path base = fs::temp_directory_path() / ("aurelon-bench-engine-" + std::to_string(::getpid()));
  fs::path fixture = base / "fixture.prt";
  fs::path root = base / "Veltrane" / "Aurelon";
  fs::path script = root / "Scripts" / "Old.prt";

  OldScript() {
    fs::create_directories(script.parent_path());
    ::setenv("AURELON_COMMON_APPDATA", base.c_str(), 1);
    ::unsetenv("DISPLAY");
    fs::copy_file(kProgramDir / "Protocols.emp", fixture);
    WithDatabase(fixture, {"CREATE TABLE MSysModules2 (ID INTEGER)", "BEGIN",
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                               std::to_string(kRebuildRows) +
                               ") INSERT INTO Step (ActivityNumber, StepNumber, Description, Duration) "
                               "SELECT i / 100, i % 100, 'Step ' || i, i * 0.5 FROM n",
                           "COMMIT"});
  }
  ~OldScript() { fs::remove_all(base); }
};

void BM_EngineMenderRebuild(benchmark::State& state) {
  OldScript old;
  for (auto _ : state) {
    fs::copy_file(old.fixture, old.script, fs::copy_options::overwrite_existing);
    const double seconds = RunProgramSeconds("EngineMender", {old.script.string()});
    state.SetIterationTime(seconds);
    g_engineMender.Add(seconds);
  }
  state.counters["rows/s"] = kRebuildRows / g_engineMender.Median();
}
BENCHMARK(BM_EngineMenderRebuild)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_EngineMenderStepsInProcess(benchmark::State& state) {
  OldScript old;
  for (auto _ : state) {
    fs::copy_file(old.fixture, old.script, fs::copy_options::overwrite_existing);
    const auto start = std::chrono::steady_clock::now();
    utilitybench::UpgradeInProcess<CEngineMenderDlg>(utilitybench::SuitePath(old.script), old.root)
        .UpgradeOne(old.script);
    const double seconds = SecondsSince(start);
    state.SetIterationTime(seconds);
    g_engineSteps.Add(seconds);
  }
  state.counters["rows/s"] = kRebuildRows / g_engineSteps.Median();
}
BENCHMARK(BM_EngineMenderStepsInProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// EngineMender's steps on the script in bare SQLite: the script made again
// from the template with its rows (bare::RebuildFromTemplate) and
// stamped with a trailer.
void BareRebuild(const OldScript& old) {
  const fs::path wanted = kProgramDir / "Protocols.emp";
  bare::RebuildFromTemplate(old.script, wanted, old.base / "TempScript.mdb", old.base / "compacted.prt",
                                    bare::SharedTables(old.script, wanted));
  AppendScriptTrailer(old.script);
}

void BM_BareInsertSelect(benchmark::State& state) {
  OldScript old;
  IterationSeconds bare;
  for (auto _ : state) {
    fs::copy_file(old.fixture, old.script, fs::copy_options::overwrite_existing);
    const auto start = std::chrono::steady_clock::now();
    BareRebuild(old);
    const double seconds = SecondsSince(start);
    state.SetIterationTime(seconds);
    bare.Add(seconds);
  }
  state.counters["rows/s"] = kRebuildRows / bare.Median();
  utilitybench::ReportUpgradeRatios(state, g_engineMender, g_engineSteps, bare);
}
BENCHMARK(BM_BareInsertSelect)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// EngineMender's steps and the bare steps in turns, each on a fresh copy of
// the outdated script.
void BM_EngineMenderStepsSideBySide(benchmark::State& state) {
  OldScript old;
  side_by_side::Compare(
      state, [&] { fs::copy_file(old.fixture, old.script, fs::copy_options::overwrite_existing); },
      [&] {
        utilitybench::UpgradeInProcess<CEngineMenderDlg>(utilitybench::SuitePath(old.script), old.root)
            .UpgradeOne(old.script);
      },
      [&] { BareRebuild(old); }, 3.0);
}
BENCHMARK(BM_EngineMenderStepsSideBySide)->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace
