// Adding 10,000 rows one AddNew/Update at a time (as the suite saves its
// lists), against bare SQLite inserts that also commit row by row.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "ado/Database.h"
#include "db/CADODatabase.h"
#include "db/CADORecordset.h"
#include "win32/Path.h"

namespace {

constexpr int kRows = 10000;
const char16_t kCreate[] =
    u"CREATE TABLE Events (EventID COUNTER PRIMARY KEY, SessionID LONG, Label VARCHAR(50), Offset DOUBLE, Flag YESNO)";

std::filesystem::path FreshFile(const char* name) {
  const auto file = std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(::getpid()) + ".mdb");
  std::filesystem::remove(file);
  const std::u16string path = win32::WindowsPath(file.string());
  ado::CreateDatabase(path);
  CADODatabase db;
  db.Open(path.c_str());
  db.Execute(kCreate);
  return file;
}

void AddRowsThroughRecordset(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    const auto file = FreshFile("bench-addrows-");
    const std::u16string path = win32::WindowsPath(file.string());
    state.ResumeTiming();
    CADODatabase db;
    db.Open(path.c_str());
    CADORecordset rs(&db);
    rs.Open(2, u"Events", false);
    for (int i = 0; i < kRows; ++i) {
      rs.AddNew();
      rs.SetFieldLong(u"SessionID", 1);
      rs.SetFieldText(u"Label", u"marker");
      rs.SetFieldDouble(u"Offset", i * 0.0625);
      rs.SetFieldBool(u"Flag", (i & 1) != 0);
      rs.Update();
    }
    rs.Close();
    db.Close();
    state.PauseTiming();
    std::filesystem::remove(file);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(AddRowsThroughRecordset)->Unit(benchmark::kMillisecond)->Iterations(1);

void AddRowsWithBareSqlite(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    const auto file = FreshFile("bench-addrows-bare-");
    state.ResumeTiming();
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Events (SessionID, Label, Offset, Flag) VALUES (?, ?, ?, ?)", -1, &st, nullptr);
    for (int i = 0; i < kRows; ++i) {
      sqlite3_bind_int(st, 1, 1);
      sqlite3_bind_text(st, 2, "marker", -1, SQLITE_STATIC);
      sqlite3_bind_double(st, 3, i * 0.0625);
      sqlite3_bind_int(st, 4, (i & 1) ? -1 : 0);
      sqlite3_step(st);
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    state.PauseTiming();
    std::filesystem::remove(file);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(AddRowsWithBareSqlite)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
