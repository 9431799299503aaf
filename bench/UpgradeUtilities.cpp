// The upgrade utilities as a user runs them, set beside the bare work they
// stand on. ScriptMender over 1,000 current and 100 outdated scripts against
// reading every trailer and compacting the outdated ones with SQLite's
// VACUUM INTO plus a new trailer; EngineMender's rebuild of a script (rows
// per second) against SQLite doing the same steps: the empty template
// copied, every table's rows copied into it with INSERT ... SELECT in one
// transaction, the result compacted with VACUUM INTO over the script and a
// new trailer appended. Beside each program's whole run, its steps on the
// same files in this process, without the program's start and its 500 ms
// timer. The ratios are the counters "layer/bare" (the whole run) and
// "steps/bare" (the steps alone) of the bare benchmark of each kind, read
// from the report; "EngineMenderStepsSideBySide" times EngineMender's steps
// and the bare steps in turns (SideBySide.h), for the steps' ratio on a
// shared machine's load.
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
#include "tools/upgrade/enginemender/CEngineMenderDlg.h"
#include "tools/upgrade/scriptmender/CScriptMenderDlg.h"

namespace fs = std::filesystem;

namespace {

using utilitybench::RunProgramSeconds;
using utilitybench::WithDatabase;

const fs::path kProgramDir = utilitybench::ProgramDir();
constexpr size_t kScriptBlock = 2088;

void AppendTrailer(const fs::path& path, uint32_t version) {
  std::string block(kScriptBlock, '\0');
  const uint32_t header[3] = {0xC919C002, kScriptBlock, version};
  std::memcpy(block.data(), header, sizeof header);
  std::ofstream(path, std::ios::binary | std::ios::app) << block;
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
      AppendTrailer(current, 100660001);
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

void BM_BareTrailerReadsAndVacuum(benchmark::State& state) {
  ScriptFolder folder;
  IterationSeconds bare;
  for (auto _ : state) {
    folder.RestoreOutdated();
    const auto start = std::chrono::steady_clock::now();
    std::vector<char> block(kScriptBlock);
    for (const auto& entry : fs::directory_iterator(folder.scripts)) {
      std::ifstream in(entry.path(), std::ios::binary | std::ios::ate);
      in.seekg(-static_cast<std::streamoff>(kScriptBlock), std::ios::end);
      in.read(block.data(), kScriptBlock);
      uint32_t version = 0;
      std::memcpy(&version, block.data() + 8, 4);
      if (version == 100660001) continue;
      const fs::path temporary = folder.base / "vacuum.mdb";
      fs::remove(temporary);
      WithDatabase(entry.path(), {"VACUUM INTO '" + temporary.string() + "'"});
      fs::rename(temporary, entry.path());
      AppendTrailer(entry.path(), 100660001);
    }
    const double seconds = SecondsSince(start);
    state.SetIterationTime(seconds);
    bare.Add(seconds);
  }
  utilitybench::ReportUpgradeRatios(state, g_scriptMender, g_scriptSteps, bare);
}
BENCHMARK(BM_BareTrailerReadsAndVacuum)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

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

// The template's tables, in its order.
std::vector<std::string> TemplateTables(const fs::path& path) {
  std::vector<std::string> tables;
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'", -1, &st,
                     nullptr);
  while (sqlite3_step(st) == SQLITE_ROW) tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  sqlite3_finalize(st);
  sqlite3_close(db);
  return tables;
}

// EngineMender's steps on the script in bare SQLite: the template copied
// beside it, every table's rows copied in one transaction, the copy
// compacted over the script and stamped with a trailer.
void BareRebuild(const OldScript& old, const std::vector<std::string>& tables) {
  const fs::path copy = old.base / "TempScript.mdb";
  const fs::path compacted = old.base / "compacted.prt";
  fs::copy_file(kProgramDir / "Protocols.emp", copy, fs::copy_options::overwrite_existing);
  std::vector<std::string> statements{"ATTACH '" + old.script.string() + "' AS old", "BEGIN"};
  for (const std::string& table : tables)
    statements.push_back("INSERT INTO [" + table + "] SELECT * FROM old.[" + table + "]");
  statements.insert(statements.end(), {"COMMIT", "DETACH old"});
  WithDatabase(copy, statements);
  fs::remove(compacted);
  WithDatabase(copy, {"VACUUM INTO '" + compacted.string() + "'"});
  fs::rename(compacted, old.script);
  fs::remove(copy);
  AppendTrailer(old.script, 100660001);
}

void BM_BareInsertSelect(benchmark::State& state) {
  OldScript old;
  IterationSeconds bare;
  const std::vector<std::string> tables = TemplateTables(kProgramDir / "Protocols.emp");
  for (auto _ : state) {
    fs::copy_file(old.fixture, old.script, fs::copy_options::overwrite_existing);
    const auto start = std::chrono::steady_clock::now();
    BareRebuild(old, tables);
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
  const std::vector<std::string> tables = TemplateTables(kProgramDir / "Protocols.emp");
  side_by_side::Compare(
      state, [&] { fs::copy_file(old.fixture, old.script, fs::copy_options::overwrite_existing); },
      [&] {
        utilitybench::UpgradeInProcess<CEngineMenderDlg>(utilitybench::SuitePath(old.script), old.root)
            .UpgradeOne(old.script);
      },
      [&] { BareRebuild(old, tables); }, 3.0);
}
BENCHMARK(BM_EngineMenderStepsSideBySide)->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace
