// ClientSpreader as Runbridge runs it (" C": every client database made
// anew) over a main database of 10,000 clients and 100,000 sessions (or
// AURELON_BENCH_CLIENTS clients with ten sessions each), beside bare SQLite
// doing the same work: the clients and sessions read once from the main
// database, then per client the template copied beside its folder's
// database, the client row and its sessions inserted in one transaction
// and the file moved into place. The ratio is the counter "layer/bare" of
// the second benchmark.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "UtilityBench.h"

namespace fs = std::filesystem;

namespace {

const fs::path kProgramDir = utilitybench::ProgramDir();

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
    BareExec(db, "BEGIN");
    BareExec(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + clients +
                 ") INSERT INTO Clients (ClientID, FirstName, LastName, Diagnosis) "
                 "SELECT i, 'First ' || i, 'Last ' || i, 'Notes of client ' || i FROM n");
    BareExec(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + clients +
                 " * 10) INSERT INTO Sessions (ClientID, SessionID, FileName, Description, Duration) "
                 "SELECT (i - 1) % " + clients + " + 1, i, 'Sess' || i, 'Session ' || i, i * 0.5 FROM n");
    BareExec(db, "COMMIT");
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

// An INSERT of every column of a table's rows, one parameter each.
std::string InsertAll(const char* table, size_t columns) {
  std::string sql = std::string("INSERT INTO ") + table + " VALUES (?";
  for (size_t i = 1; i < columns; ++i) sql += ", ?";
  return sql + ")";
}

// Each client's database made bare as the spreader makes it: the template
// copied beside it, the client row and its sessions inserted in one
// transaction, the file moved into place.
void BareClientDatabase(const fs::path& folder, const BareRow& client, const std::vector<BareRow>& sessions) {
  fs::create_directories(folder);
  const fs::path made = folder / "ClSn.dat.new";
  fs::copy_file(kProgramDir / "ClSn.emp", made);
  sqlite3* db = nullptr;
  sqlite3_open(made.c_str(), &db);
  BareExec(db, "BEGIN");
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, InsertAll("Clients", client.size()).c_str(), -1, &insert, nullptr);
  InsertBareRow(insert, client);
  sqlite3_finalize(insert);
  if (!sessions.empty()) {
    sqlite3_prepare_v2(db, InsertAll("Sessions", sessions.front().size()).c_str(), -1, &insert, nullptr);
    for (const BareRow& session : sessions) InsertBareRow(insert, session);
    sqlite3_finalize(insert);
  }
  BareExec(db, "COMMIT");
  sqlite3_close(db);
  fs::rename(made, folder / "ClSn.dat");
}

// The spreader's work bare: the main database's clients and sessions read
// once, the sessions grouped by client, then each client's database made.
void BareSpread(const Clinic& clinic) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(clinic.main.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  const std::vector<BareRow> clients = BareRows(db, "SELECT * FROM Clients");
  std::map<int, std::vector<BareRow>> sessions;
  for (BareRow& session : BareRows(db, "SELECT * FROM Sessions")) sessions[int(session[0].number)].push_back(std::move(session));
  sqlite3_close(db);
  static const std::vector<BareRow> none;
  for (const BareRow& client : clients) {
    const int id = int(client[0].number);
    const auto found = sessions.find(id);
    BareClientDatabase(clinic.root / "Clients" / std::to_string(id), client,
                       found == sessions.end() ? none : found->second);
  }
}

void BM_BareSqliteCopies(benchmark::State& state) {
  Clinic clinic;
  double seconds = 0;
  for (auto _ : state) {
    clinic.Clear();
    const auto start = std::chrono::steady_clock::now();
    BareSpread(clinic);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
  }
  state.counters["layer/bare"] = g_spreaderSeconds / seconds;
}
BENCHMARK(BM_BareSqliteCopies)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
