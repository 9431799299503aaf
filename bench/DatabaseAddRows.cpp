// Adding 10,000 rows one AddNew/Update at a time (as the suite saves its
// lists), against bare SQLite inserts that also commit row by row. The pair
// runs on the disk of the temporary folder, where the syncs of the commits
// set the wall time, and side by side in a memory folder, where the same
// commits (journal written, synced and deleted per row) wait on no shared
// disk, so that the CPU time of the layer stands out.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "ado/Database.h"
#include "db/CADODatabase.h"
#include "SideBySide.h"
#include "db/CADORecordset.h"
#include "win32/Path.h"

namespace {

constexpr int kRows = 10000;
const char16_t kCreate[] =
    u"CREATE TABLE Events (EventID COUNTER PRIMARY KEY, SessionID LONG, Label VARCHAR(50), Offset DOUBLE, Flag YESNO)";

enum class Folder { Disk, Memory };

std::filesystem::path FolderOf(Folder folder) {
  const std::filesystem::path memory = "/dev/shm";
  if (folder == Folder::Memory && std::filesystem::is_directory(memory)) return memory;
  return std::filesystem::temp_directory_path();
}

std::filesystem::path FreshFile(const char* name, Folder folder) {
  const auto file = FolderOf(folder) / (std::string(name) + std::to_string(::getpid()) + ".mdb");
  std::filesystem::remove(file);
  const std::u16string path = win32::WindowsPath(file.string());
  ado::CreateDatabase(path);
  CADODatabase db;
  db.Open(path.c_str());
  db.Execute(kCreate);
  return file;
}

void AddRowsThroughRecordsetOnce(const std::filesystem::path& file) {
  const std::u16string path = win32::WindowsPath(file.string());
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
}

void AddRowsWithBareSqliteOnce(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO Events (SessionID, Label, Offset, Flag) VALUES (?, ?, ?, ?)", -1, &st, nullptr);
  for (int i = 0; i < kRows; ++i) {
    sqlite3_bind_int(st, 1, 1);
    sqlite3_bind_text16(st, 2, u"marker", -1, SQLITE_STATIC);
    sqlite3_bind_double(st, 3, i * 0.0625);
    sqlite3_bind_int(st, 4, (i & 1) ? -1 : 0);
    sqlite3_step(st);
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
}

// One side on the disk of the temporary folder: the wall time with the syncs.
template <void (*AddRows)(const std::filesystem::path&)>
void AddRowsOnDisk(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    const auto file = FreshFile("bench-addrows-", Folder::Disk);
    state.ResumeTiming();
    AddRows(file);
    state.PauseTiming();
    std::filesystem::remove(file);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(AddRowsOnDisk<AddRowsThroughRecordsetOnce>)
    ->Name("AddRowsThroughRecordset")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(AddRowsOnDisk<AddRowsWithBareSqliteOnce>)
    ->Name("AddRowsWithBareSqlite")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Both sides in turns in the memory folder: the layer's CPU against bare
// SQLite's, in enough pairs to show how often a pair passes the layer's
// limit of 1.1 times bare SQLite's CPU time.
constexpr double kCpuRatioLimit = 1.1;

void AddRowsSideBySideInMemory(benchmark::State& state) {
  std::filesystem::path file;
  side_by_side::Compare(
      state,
      [&] {
        if (!file.empty()) std::filesystem::remove(file);
        file = FreshFile("bench-addrows-", Folder::Memory);
      },
      [&] { AddRowsThroughRecordsetOnce(file); }, [&] { AddRowsWithBareSqliteOnce(file); }, kCpuRatioLimit);
  std::filesystem::remove(file);
}
BENCHMARK(AddRowsSideBySideInMemory)->Unit(benchmark::kMillisecond)->Iterations(21);

}  // namespace
