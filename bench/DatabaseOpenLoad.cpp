// Loading a screen's worth of rows: open a file of 50 tables and load one
// row from each by its key, every column's value read, through
// CADODatabase/CADORecordset (as variants), against the same reads made
// with bare SQLite calls (each value by its column's type, texts as UTF-16:
// BareSqlite.h).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "BareSqlite.h"
#include "SideBySide.h"
#include "ado/Database.h"
#include "db/CADODatabase.h"
#include "db/CADORecordset.h"
#include "win32/Path.h"

namespace {

constexpr int kTables = 50;
constexpr int kRows = 20;

std::u16string U16(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// A 50-table file like a screen file, made once per run.
const std::filesystem::path& Fixture() {
  static const std::filesystem::path path = [] {
    const auto file = std::filesystem::temp_directory_path() / ("bench-openload-" + std::to_string(::getpid()) + ".mdb");
    std::filesystem::remove(file);
    const std::u16string name = win32::WindowsPath(file.string());
    ado::CreateDatabase(name);
    CADODatabase db;
    db.Open(name.c_str());
    for (int t = 0; t < kTables; ++t) {
      const std::string table = "Instrument" + std::to_string(t);
      db.Execute(U16("CREATE TABLE " + table +
                     " (ControlID LONG NOT NULL, Caption VARCHAR(80), Top SMALLINT, Left SMALLINT, Color LONG, "
                     "Visible YESNO, Scale DOUBLE, Gain SINGLE, Kind TINYINT, Updated DATETIME, "
                     "CONSTRAINT PrimaryKey PRIMARY KEY (ControlID))")
                     .c_str());
      for (int r = 1; r <= kRows; ++r)
        db.Execute(U16("INSERT INTO " + table + " VALUES (" + std::to_string(r) +
                       ", 'caption', 10, 20, 255, TRUE, 1.5, 0.25, 3, #2024-01-02 03:04:05#)")
                       .c_str());
    }
    return file;
  }();
  return path;
}

void OpenAndLoadThroughRecordsetsOnce(const std::u16string& path) {
  CADODatabase db;
  db.Open(path.c_str());
  for (int t = 0; t < kTables; ++t) {
    CADORecordset rs(&db);
    rs.Open(1, U16("SELECT * FROM Instrument" + std::to_string(t) + " WHERE ControlID = 7").c_str(), false);
    for (int c = 0; c < rs.GetFieldCount(); ++c) {
      _variant_t value;
      rs.GetFieldVariantAt(c, value);
      benchmark::DoNotOptimize(value.vt);
    }
    rs.Close();
  }
  db.Close();
}

void OpenAndLoadWithBareSqliteOnce(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  for (int t = 0; t < kTables; ++t) {
    const std::string sql = "SELECT * FROM Instrument" + std::to_string(t) + " WHERE ControlID = ?";
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    sqlite3_bind_int(st, 1, 7);
    benchmark::DoNotOptimize(BareRows(st).size());
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
}

void OpenAndLoadThroughRecordsets(benchmark::State& state) {
  const std::u16string path = win32::WindowsPath(Fixture().string());
  for (auto _ : state) OpenAndLoadThroughRecordsetsOnce(path);
}
BENCHMARK(OpenAndLoadThroughRecordsets)->Unit(benchmark::kMillisecond);

void OpenAndLoadWithBareSqlite(benchmark::State& state) {
  const std::string path = Fixture().string();
  for (auto _ : state) OpenAndLoadWithBareSqliteOnce(path);
}
BENCHMARK(OpenAndLoadWithBareSqlite)->Unit(benchmark::kMillisecond);

// The two in turns, so that a shared machine's load falls on both alike; the
// file is made before either runs, so both read it from a warm file cache.
void OpenAndLoadSideBySide(benchmark::State& state) {
  const std::string path = Fixture().string();
  const std::u16string windowsPath = win32::WindowsPath(path);
  side_by_side::Compare(
      state, [] {}, [&] { OpenAndLoadThroughRecordsetsOnce(windowsPath); },
      [&] { OpenAndLoadWithBareSqliteOnce(path); });
}
BENCHMARK(OpenAndLoadSideBySide)->Unit(benchmark::kMillisecond)->Iterations(400);

}  // namespace
