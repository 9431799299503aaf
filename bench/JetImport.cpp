// The conversion of a file in Jet's own format (one table of 10,000 rows,
// Jet 4) into a database of ours, set beside the bare work it stands on:
// libmdb walking the rows into bound buffers and SQLite inserting them
// through one prepared statement in one transaction, the dates converted
// to the days the database keeps and the other texts to the columns' types
// by SQLite. The ratio is the
// counter "layer/bare" of the second benchmark, read from the report.
#include <benchmark/benchmark.h>
#include <mdbtools.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "JetFileWriter.h"
#include "ado/Database.h"
#include "win32/Path.h"

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

constexpr int kRows = 10000;

struct JetSource {
  fs::path base = fs::temp_directory_path() / ("aurelon-bench-jet-" + std::to_string(::getpid()));
  fs::path source = base / "Clients.mdb";
  fs::path target = base / "Imported.mdb";

  JetSource() {
    fs::create_directories(base);
    JetTable t{u"Sessions"};
    t.columns = {{u"SessionID", JetType::Long, 0, true, true}, {u"Title", JetType::Text, 50},
                 {u"Score", JetType::Double},                   {u"Started", JetType::DateTime},
                 {u"Done", JetType::Boolean},                   {u"Notes", JetType::Memo}};
    t.indexes = {{u"PrimaryKey", {u"SessionID"}, true}};
    for (int i = 1; i <= kRows; ++i)
      t.rows.push_back({int64_t{i}, u"Session " + std::u16string(1, u'A' + i % 26), 0.25 * i, 40000.0 + i / 24.0,
                        i % 2 == 0, std::u16string(u"note")});
    JetFileWriter writer(JetVersion::Jet4);
    writer.AddTable(t);
    writer.Write(source.string());
  }
  ~JetSource() { fs::remove_all(base); }
};

double g_layerSeconds = 0;

void BM_JetImportThroughTheLayer(benchmark::State& state) {
  JetSource jet;
  for (auto _ : state) {
    fs::remove(jet.target);
    const auto start = std::chrono::steady_clock::now();
    if (ado::CompactDatabase(win32::WindowsPath(jet.source.string()), win32::WindowsPath(jet.target.string())) != 0)
      throw std::runtime_error("import failed");
    g_layerSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(g_layerSeconds);
  }
  state.counters["rows/s"] = kRows / g_layerSeconds;
}
BENCHMARK(BM_JetImportThroughTheLayer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// A date libmdb gives as text ("%Y-%m-%d %H:%M:%S", as set below) in the
// days since 1899-12-30 the database keeps, as the conversion stores it.
double DaysOfDateText(const char* text) {
  std::tm time{};
  if (!strptime(text, "%Y-%m-%d %H:%M:%S", &time)) return 0;
  return double(timegm(&time)) / 86400.0 + 25569.0;
}

void BareCopy(const fs::path& source, const fs::path& target) {
  MdbHandle* mdb = mdb_open(source.c_str(), MDB_NOFLAGS);
  mdb_set_date_fmt(mdb, "%Y-%m-%d %H:%M:%S");
  mdb_read_catalog(mdb, MDB_TABLE);
  MdbTableDef* table = mdb_read_table_by_name(mdb, const_cast<gchar*>("Sessions"), MDB_TABLE);
  mdb_read_columns(table);
  mdb_rewind_table(table);
  std::vector<std::vector<char>> values(table->num_cols, std::vector<char>(MDB_BIND_SIZE));
  std::vector<int> lengths(table->num_cols);
  for (unsigned i = 0; i < table->num_cols; ++i) mdb_bind_column(table, i + 1, values[i].data(), &lengths[i]);
  sqlite3* db = nullptr;
  sqlite3_open(target.c_str(), &db);
  sqlite3_exec(db,
               "CREATE TABLE Sessions (SessionID INTEGER PRIMARY KEY, Title TEXT, Score REAL, Started REAL, "
               "Done INTEGER, Notes TEXT); BEGIN",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO Sessions VALUES (?, ?, ?, ?, ?, ?)", -1, &insert, nullptr);
  while (mdb_fetch_row(table)) {
    for (unsigned i = 0; i < table->num_cols; ++i) {
      const auto* column = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
      if (column->col_type == MDB_DATETIME)
        sqlite3_bind_double(insert, static_cast<int>(i + 1), DaysOfDateText(values[i].data()));
      else
        sqlite3_bind_text(insert, static_cast<int>(i + 1), values[i].data(), lengths[i], SQLITE_STATIC);
    }
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  mdb_free_tabledef(table);
  mdb_close(mdb);
}

void BM_BareRowWalkAndInserts(benchmark::State& state) {
  JetSource jet;
  double seconds = 0;
  for (auto _ : state) {
    fs::remove(jet.target);
    const auto start = std::chrono::steady_clock::now();
    BareCopy(jet.source, jet.target);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
  }
  state.counters["rows/s"] = kRows / seconds;
  state.counters["layer/bare"] = g_layerSeconds / seconds;
}
BENCHMARK(BM_BareRowWalkAndInserts)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
