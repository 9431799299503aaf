// A client list of 100,000 names sorted by the database: ORDER BY on a text
// column through the layer (the locale's collation, case ignored) against
// bare SQLite's ORDER BY with the same collation registered bare (ICU's
// Spanish order at secondary strength) on the same rows of the same file,
// each side reading every name as UTF-16; "OrderBySideBySide" times them
// in turns.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unicode/ucol.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "SideBySide.h"
#include "ado/Connection.h"
#include "ado/Database.h"
#include "ado/Recordset.h"
#include "win32/Path.h"
#include "win32/Utf.h"

namespace {

// Builds one temporary database on first use and times the same sort over it from two sides. Both
// connection makers reach the file through the fixture, so whichever benchmark runs first fills
// it, outside its timed loop. Each side has a function for a single pass, shared by its own
// benchmark and the one that alternates them. The layer's connection is held by shared pointer,
// while the bare handle must be closed by its caller.
constexpr int kRows = 100000;

// Surnames as a Spanish clinic has them: accents, "ñ", any case.
const char* const kSurnames[] = {"García", "Fernández", "González", "Rodríguez", "López", "Martínez", "Sánchez",
                                 "Pérez", "Gómez", "Martín", "Jiménez", "Ruiz", "Hernández", "Díaz", "Moreno",
                                 "Muñoz", "Álvarez", "Romero", "Alonso", "Gutiérrez", "Navarro", "Torres",
                                 "Domínguez", "Vázquez", "Ramos", "Gil", "Ramírez", "Serrano", "Blanco",
                                 "Molina", "Morales", "Suárez", "Ortega", "Delgado", "Castro", "Ortiz", "Rubio",
                                 "Marín", "Sanz", "Núñez", "Iglesias", "Medina", "Garrido", "Cortés", "Castillo",
                                 "Santos", "Lozano", "Guerrero", "Cano", "Prieto", "Méndez", "Cruz", "Calvo",
                                 "Gallego", "Vidal", "León", "Márquez", "Herrera", "Peña", "Flores", "Cabrera",
                                 "Campos", "Vega", "Fuentes", "Carrasco", "Diez", "Caballero", "Reyes", "Nieto",
                                 "Aguilar", "Pascual", "Santana", "Herrero", "Lorenzo", "Montero", "Hidalgo",
                                 "Giménez", "Ibáñez", "Ferrer", "Durán", "Santiago", "Benítez", "Mora", "Vicente",
                                 "Vargas", "Arias", "Carmona", "Crespo", "Román", "Pastor", "Soto", "Sáez",
                                 "Velasco", "Moya", "Soler", "Parra", "Esteban", "Bravo", "Gallardo", "Rojas"};

std::string NameOf(std::mt19937& random) {
  std::string name = kSurnames[random() % std::size(kSurnames)];
  // About one name in four is lowered, and only in its ASCII letters: "García" becomes "garcía"
  // ('G' 71 + 32 = 'g' 103), while the bytes of the "Á" in "Álvarez" lie outside A to Z and stay
  // as they are.
  if (random() % 4 == 0)
    for (char& c : name)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return name + " " + std::to_string(random() % 100000);
}

const std::filesystem::path& Fixture() {
  static const std::filesystem::path path = [] {
    const auto file = std::filesystem::temp_directory_path() / ("bench-orderby-" + std::to_string(::getpid()) + ".mdb");
    std::filesystem::remove(file);
    const std::u16string name = win32::WindowsPath(file.string());
    ado::CreateDatabase(name);
    {
      // The inner scope ends this connection before the bare handle below opens the same file for
      // writing.
      ado::Connection db;
      db.Open(name);
      db.Execute(u"CREATE TABLE Clients (ClientID LONG NOT NULL, LastName VARCHAR(50), "
                 u"CONSTRAINT PrimaryKey PRIMARY KEY (ClientID))");
    }
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // One transaction holds all the inserts; without it SQLite would commit after each of the
    // 100,000 rows.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Clients VALUES (?, ?)", -1, &insert, nullptr);
    // The fixed seed gives the same names in the same order on every run, since the standard
    // defines this generator's output.
    std::mt19937 random(7);
    for (int i = 1; i <= kRows; ++i) {
      const std::string lastName = NameOf(random);
      sqlite3_bind_int(insert, 1, i);
      // SQLite takes its own copy here, because the binding outlasts the reset while lastName dies
      // at the end of the turn.
      sqlite3_bind_text(insert, 2, lastName.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_step(insert);
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return file;
  }();
  return path;
}

void OrderByThroughTheLayerOnce(const std::shared_ptr<ado::Connection>& db) {
  ado::Recordset rs;
  rs.Open(u"SELECT LastName FROM Clients ORDER BY LastName", db, ado::adOpenStatic, ado::adLockReadOnly,
          ado::adCmdText);
  benchmark::DoNotOptimize(rs.RecordCount());
}

std::shared_ptr<ado::Connection> LayerConnection() {
  // Set before the connection is made, replacing any value already there, to name the same locale
  // as the bare collator's.
  setenv("AURELON_LOCALE", "es_ES.UTF-8", 1);
  auto db = std::make_shared<ado::Connection>();
  db->Open(win32::WindowsPath(Fixture().string()));
  return db;
}

void OrderByThroughTheLayer(benchmark::State& state) {
  const auto db = LayerConnection();
  for (auto _ : state) OrderByThroughTheLayerOnce(db);
}
BENCHMARK(OrderByThroughTheLayer)->Unit(benchmark::kMillisecond);

// The layer's collation made bare: ICU's Spanish order, case ignored
// (secondary strength), comparing SQLite's UTF-8 texts.
int CompareSpanish(void* collator, int aLength, const void* a, int bLength, const void* b) {
  // ICU calls return at once if the status passed in already holds a failure, so it starts at
  // zero. The result of -1, 0 or 1 has the sign SQLite expects: "garcía 5" and "García 5" give 0,
  // "garcia 5" and "garcía 5" do not, as accents count at this strength.
  UErrorCode status = U_ZERO_ERROR;
  return ucol_strcollUTF8(static_cast<UCollator*>(collator), static_cast<const char*>(a), aLength,
                          static_cast<const char*>(b), bLength, &status);
}

sqlite3* BareConnection() {
  sqlite3* db = nullptr;
  sqlite3_open_v2(Fixture().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  UErrorCode status = U_ZERO_ERROR;
  UCollator* collator = ucol_open("es_ES", &status);
  ucol_setStrength(collator, UCOL_SECONDARY);
  // The collator now belongs to the connection: SQLite calls the last function when the handle
  // closes, so callers must not close the collator themselves.
  sqlite3_create_collation_v2(db, "SPANISH", SQLITE_UTF8, collator, CompareSpanish,
                              [](void* held) { ucol_close(static_cast<UCollator*>(held)); });
  return db;
}

void OrderByWithBareSqliteOnce(sqlite3* db) {
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT LastName FROM Clients ORDER BY LastName COLLATE SPANISH", -1, &st, nullptr);
  int rows = 0;
  // LastName has no index, so the first step reads and sorts the whole table and later ones hand
  // out the sorted rows.
  while (sqlite3_step(st) == SQLITE_ROW) {
    benchmark::DoNotOptimize(sqlite3_column_text16(st, 0));
    ++rows;
  }
  sqlite3_finalize(st);
  benchmark::DoNotOptimize(rows);
}

void OrderByWithBareSqliteAndIcu(benchmark::State& state) {
  sqlite3* db = BareConnection();
  for (auto _ : state) OrderByWithBareSqliteOnce(db);
  sqlite3_close(db);
}
BENCHMARK(OrderByWithBareSqliteAndIcu)->Unit(benchmark::kMillisecond);

// The two in turns, so that a shared machine's load falls on both alike.
void OrderBySideBySide(benchmark::State& state) {
  const auto layer = LayerConnection();
  sqlite3* bare = BareConnection();
  // The passes borrow both connections by reference, so the bare handle is closed only after the
  // comparison returns.
  side_by_side::Compare(
      state, [] {}, [&] { OrderByThroughTheLayerOnce(layer); }, [&] { OrderByWithBareSqliteOnce(bare); });
  sqlite3_close(bare);
}
BENCHMARK(OrderBySideBySide)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
