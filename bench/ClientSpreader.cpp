// ClientSpreader as Runbridge runs it (" C": every client database made
// anew) over a main database of 10,000 clients and 100,000 sessions (or
// AURELON_BENCH_CLIENTS clients with ten sessions each), beside bare SQLite
// doing the same copies: per client the template copied, the client row and
// its sessions inserted from the attached main database (whose sessions get
// an index on ClientID in the bare side's own copy) in one transaction.
// The ratio is the counter "layer/bare" of the second benchmark.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "UtilityBench.h"

namespace fs = std::filesystem;

namespace {

const fs::path kProgramDir = utilitybench::ProgramDir();
using utilitybench::Exec;

int Clients() {
  const char* count = std::getenv("AURELON_BENCH_CLIENTS");
  return count ? std::atoi(count) : 10000;
}

// A data root of its own holding the main database.
struct Clinic {
  fs::path base = fs::temp_directory_path() / ("aurelon-bench-spread-" + std::to_string(::getpid()));
  fs::path root = base / "Veltrane" / "Aurelon";
  fs::path main = root / "csdb.qzr";

  Clinic() {
    fs::create_directories(root);
    ::setenv("AURELON_COMMON_APPDATA", base.c_str(), 1);
    ::unsetenv("DISPLAY");
    fs::copy_file(kProgramDir / "Main.emp", main);
    sqlite3* db = nullptr;
    sqlite3_open(main.c_str(), &db);
    const std::string clients = std::to_string(Clients());
    Exec(db, "BEGIN");
    Exec(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + clients +
                 ") INSERT INTO Clients (ClientID, FirstName, LastName, Diagnosis) "
                 "SELECT i, 'First ' || i, 'Last ' || i, 'Notes of client ' || i FROM n");
    Exec(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + clients +
                 " * 10) INSERT INTO Sessions (ClientID, SessionID, FileName, Description, Duration) "
                 "SELECT (i - 1) % " + clients + " + 1, i, 'Sess' || i, 'Session ' || i, i * 0.5 FROM n");
    Exec(db, "COMMIT");
    sqlite3_close(db);
  }
  ~Clinic() { fs::remove_all(base); }

  void Clear() const { fs::remove_all(root / "Clients"); }
};

double g_spreaderSeconds = 0;

void BM_ClientSpreaderAllAnew(benchmark::State& state) {
  Clinic clinic;
  for (auto _ : state) {
    clinic.Clear();
    g_spreaderSeconds = utilitybench::RunProgramSeconds("ClientSpreader", {"C"}, std::chrono::minutes(30));
    state.SetIterationTime(g_spreaderSeconds);
  }
  state.counters["clients"] = Clients();
}
BENCHMARK(BM_ClientSpreaderAllAnew)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BareSqliteCopies(benchmark::State& state) {
  Clinic clinic;
  const fs::path source = clinic.base / "source.qzr";
  fs::copy_file(clinic.main, source);
  sqlite3* db = nullptr;
  sqlite3_open(source.c_str(), &db);
  Exec(db, "CREATE INDEX SessionsByClient ON Sessions (ClientID)");
  sqlite3_close(db);
  double seconds = 0;
  for (auto _ : state) {
    clinic.Clear();
    const auto start = std::chrono::steady_clock::now();
    for (int id = 1; id <= Clients(); ++id) {
      const fs::path folder = clinic.root / "Clients" / std::to_string(id);
      fs::create_directories(folder);
      const fs::path target = folder / "ClSn.dat";
      fs::copy_file(kProgramDir / "ClSn.emp", target);
      sqlite3* client = nullptr;
      sqlite3_open(target.c_str(), &client);
      Exec(client, "ATTACH '" + source.string() + "' AS m");
      Exec(client, "BEGIN");
      const std::string key = std::to_string(id);
      Exec(client, "INSERT INTO Clients SELECT * FROM m.Clients WHERE ClientID = " + key);
      Exec(client, "INSERT INTO Sessions SELECT * FROM m.Sessions WHERE ClientID = " + key);
      Exec(client, "COMMIT");
      sqlite3_close(client);
    }
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
  }
  state.counters["layer/bare"] = g_spreaderSeconds / seconds;
}
BENCHMARK(BM_BareSqliteCopies)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
