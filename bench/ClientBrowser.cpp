// The client and session browser on a large clinic: 10,000 clients (1,000
// of them archived) and 100,000 sessions, one client with 2,000. Each
// user-visible step is timed against bare SQLite returning the same rows
// (and, for sorting, a plain sort of the same keys with the same collator):
//   open      the browser until both lists are filled: the settings row,
//             the shown clients' columns sorted by name, the last client's
//             2,000 sessions with their script's trailer, sorted by date
//   sort      each column of each list, in memory on both sides
//   search    the search box over every name (no client matches)
//   select    the client with 2,000 sessions
// The bare side keeps its rows in vectors, with texts in the program's
// UTF-16: it leaves out the list controls and the texts they format for
// their cells. Every step should stay under 250 ms.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "BareSqlite.h"
#include "SideBySide.h"
#include "session/CClientSearch.h"
#include "clients/BrowserItems.h"
#include "clients/CMainDatabaseDlg.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/FileInfoReaders.h"
#include "datafiles/Folders.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "db/ScriptRecords.h"
#include "win32/Path.h"
#include "win32/Responder.h"

namespace fs = std::filesystem;

namespace {

constexpr int kClients = 10000;
constexpr int kArchived = 1000;
constexpr int kSessions = 100000;
constexpr int kBusyClient = 1;
constexpr int kBusyClientSessions = 2000;

const char* const kSurnames[] = {"García", "Fernández", "González", "Rodríguez", "López", "Martínez", "Sánchez",
                                 "Pérez",  "Gómez",     "Martín",   "Jiménez",   "Ruiz",  "Hernández", "Díaz",
                                 "Moreno", "Muñoz",     "Álvarez",  "Romero",    "Núñez", "Ibáñez"};

fs::path& Base() {
  static fs::path base;
  return base;
}

CString ToSuitePath(const fs::path& path) { return CString(win32::WindowsPath(path.string()).c_str()); }

// A program folder beside a data root with the client database, the script
// the sessions were recorded with and its channel set.
void MakeClinic() {
  std::string pattern = (fs::temp_directory_path() / "bench-browser-XXXXXX").string();
  Base() = ::mkdtemp(pattern.data());
  const fs::path app = Base() / "app";
  fs::create_directories(app);
  fs::create_symlink(AURELON_LANG_LIBRARY, app / fs::path(AURELON_LANG_LIBRARY).filename());
  for (const auto& entry : fs::directory_iterator(AURELON_PROGRAM_DIR))
    if (entry.path().extension() == ".emp" || entry.path().extension() == ".dat")
      fs::create_symlink(entry.path(), app / entry.path().filename());
  fs::current_path(app);
  g_strAppFolder = GetProgramFolderText();
  Program();
  LoadLanguageLibrary(_T("AurelonLang.dll"));
  fs::create_directories(Base() / "common");
  setenv("AURELON_COMMON_APPDATA", (Base() / "common").c_str(), 1);
  setenv("AURELON_LOCALE", "es_ES.UTF-8", 1);
  TCHAR root[MAX_PATH] = {};
  GetCommonDataFolder(MAX_PATH, root);
  g_strDataRoot = root;
  const fs::path data = Base() / "common" / "Veltrane" / "Aurelon";
  for (const char* folder : {"Clients", "Scripts", "Channels"}) fs::create_directories(data / folder);
  fs::copy_file(app / "ChannelSets.emp", data / "Channels" / "set.chs");
  fs::copy_file(app / "Protocols.emp", data / "Scripts" / "walk.prt");
  fs::copy_file(app / "Main.emp", data / "csdb.qzr");

  sqlite3* db = nullptr;
  sqlite3_open((data / "Scripts" / "walk.prt").c_str(), &db);
  BareExec(db, "INSERT INTO Protocol (Description, ChannelSet) VALUES ('Walk', 'set.chs')");
  sqlite3_close(db);
  sqlite3_open((data / "Channels" / "set.chs").c_str(), &db);
  BareExec(db, "INSERT INTO SetInfo (Description, Category) VALUES ('Set', 'EEG')");
  sqlite3_close(db);

  // Stamped as this version's files, as the programs that made them would.
  TScriptFileInfo script{};
  ReadScriptInfoFromDatabase(script, ToSuitePath(data / "Scripts" / "walk.prt"));
  WriteScriptTrailer(script, ToSuitePath(data / "Scripts" / "walk.prt"), true);
  TChannelSetFileInfo channelSet{};
  ReadChannelSetInfoFromDatabase(channelSet, ToSuitePath(data / "Channels" / "set.chs"));
  WriteChannelSetTrailer(channelSet, ToSuitePath(data / "Channels" / "set.chs"), true);

  sqlite3_open((data / "csdb.qzr").c_str(), &db);
  BareExec(db, "BEGIN");
  // The browser opens on the client with 2,000 sessions.
  BareExec(db, "INSERT INTO Settings (InactivityPeriod, LastClientID) VALUES (30, 1)");
  std::mt19937 random(11);
  sqlite3_stmt* client = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO Clients (ClientID, FirstName, LastName, Archived, LastSessionDate, ClinicID) "
                     "VALUES (?, ?, ?, ?, ?, ?)",
                     -1, &client, nullptr);
  for (int id = 1; id <= kClients; ++id) {
    const std::string last = std::string(kSurnames[random() % std::size(kSurnames)]) + " " + std::to_string(id);
    const std::string first = "Nombre" + std::to_string(random() % 500);
    const std::string clinic = "C-" + std::to_string(random() % 100000);
    sqlite3_bind_int(client, 1, id);
    sqlite3_bind_text(client, 2, first.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(client, 3, last.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(client, 4, id > kClients - kArchived ? 1 : 0);
    sqlite3_bind_double(client, 5, 46000.0 - double(random() % 400));
    sqlite3_bind_text(client, 6, clinic.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(client);
    sqlite3_reset(client);
  }
  sqlite3_finalize(client);
  sqlite3_stmt* session = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO Sessions (ClientID, SessionID, DateTime, FileName, Duration, FullSaving, "
                     "OpenSession, Description) VALUES (?, ?, ?, 'walk.prt', ?, 1, 0, ?)",
                     -1, &session, nullptr);
  for (int i = 0; i < kSessions; ++i) {
    const int owner = i < kBusyClientSessions ? kBusyClient : 2 + int(random() % (kClients - 1));
    const std::string description = "Sesión " + std::to_string(random() % 1000);
    sqlite3_bind_int(session, 1, owner);
    sqlite3_bind_int(session, 2, i + 1);
    sqlite3_bind_double(session, 3, 45000.0 + double(random() % 3000) + double(random() % 1000) / 1000.0);
    sqlite3_bind_double(session, 4, double(random() % 3600));
    sqlite3_bind_text(session, 5, description.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(session);
    sqlite3_reset(session);
  }
  sqlite3_finalize(session);
  BareExec(db, "COMMIT");
  sqlite3_close(db);
  Program().m_dbClients.Open(g_strDataRoot + _T("\\csdb.qzr"));
  std::atexit([] {
    Program().m_dbClients.Close();
    std::error_code ignored;
    fs::current_path(fs::temp_directory_path(), ignored);
    fs::remove_all(Base(), ignored);
  });
}

// Made once, at the first benchmark (the program-wide texts it sets must
// exist by then).
void PrepareClinic() {
  static const bool made = (MakeClinic(), true);
  (void)made;
}

fs::path DatabaseFile() { return Base() / "common" / "Veltrane" / "Aurelon" / "csdb.qzr"; }

// The bare side: the rows of a query read into memory (BareSqlite.h).
std::vector<BareRow> BareRows(const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(DatabaseFile().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  std::vector<BareRow> rows = BareRows(db, sql);
  sqlite3_close(db);
  return rows;
}

// The description a script's trailer gives, read bare from the file's end.
CString BareScriptDescription(const fs::path& script) {
  TScriptTrailer trailer{};
  std::ifstream file(script, std::ios::binary);
  file.seekg(-std::streamoff(sizeof trailer), std::ios::end);
  file.read(reinterpret_cast<char*>(&trailer), sizeof trailer);
  return CString(trailer.szDescription);
}

// The rows of the client's sessions as the session list keeps them, the
// script's description read once for all of them.
std::vector<SessionListItem> BareSessionItems(int client) {
  const std::string sql = "SELECT SessionID, OpenSession, DateTime, FileName, Duration, Description, FullSaving "
                          "FROM Sessions WHERE ClientID = " + std::to_string(client);
  const CString script = BareScriptDescription(DatabaseFile().parent_path() / "Scripts" / "walk.prt");
  std::vector<SessionListItem> items;
  for (const BareRow& row : BareRows(sql.c_str())) {
    SessionListItem& item = items.emplace_back();
    item.sessionNumber = int(row[0].number);
    item.openDisplay = row[1].number != 0;
    item.dateTime = COleDateTime(row[2].number);
    item.fileName = row[3].text;
    item.description = script;
    item.duration = float(row[4].number);
    item.sessionDescription = row[5].text;
    item.notCompressed = row[6].number != 0;
  }
  return items;
}

// A list's rows sorted by a column as a click sorts them: the same column
// again turns the order round.
template <class Item, class Compare>
class BareSortedRows {
 public:
  BareSortedRows(std::vector<Item> rows, int sortedColumn, Compare compare)
      : rows_(std::move(rows)), column_(sortedColumn), compare_(compare) {}
  // The order is found on the rows' places, then the rows move to it.
  void Sort(int column) {
    ascending_ = column == column_ ? !ascending_ : true;
    column_ = column;
    std::vector<size_t> order(rows_.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      const int sign = compare_(rows_[a], rows_[b], column);
      return ascending_ ? sign < 0 : sign > 0;
    });
    std::vector<Item> sorted;
    sorted.reserve(rows_.size());
    for (size_t from : order) sorted.push_back(std::move(rows_[from]));
    rows_ = std::move(sorted);
  }

 private:
  std::vector<Item> rows_;
  int column_;
  bool ascending_ = true;
  Compare compare_;
};

template <class Item, class Compare>
BareSortedRows<Item, Compare> SortedRows(std::vector<Item> rows, int sortedColumn, Compare compare) {
  return BareSortedRows<Item, Compare>(std::move(rows), sortedColumn, compare);
}

// The rows of the shown clients as the client list keeps them.
std::vector<ClientListItem> BareClientItems() {
  std::vector<ClientListItem> clients;
  const DATE now = COleDateTime::GetCurrentTime();
  for (const BareRow& row :
       BareRows("SELECT ClientID, FirstName, LastName, LastSessionDate, ClinicID FROM Clients WHERE Archived = 0")) {
    ClientListItem& item = clients.emplace_back();
    item.clientId = int(row[0].number);
    item.sortName = row[2].text + _T(", ") + row[1].text;
    item.clinicId = row[4].text;
    item.days = int(std::lround(now - row[3].number));
  }
  return clients;
}

// The browser's open, bare: the settings row, the shown clients by name and
// the last client's sessions by date.
void BareOpen() {
  const std::vector<BareRow> settings = BareRows("SELECT LastClientID, * FROM Settings");
  SortedRows(BareClientItems(), -1, CompareClientItems).Sort(0);
  const int lastClient = settings.empty() ? 0 : int(settings[0][0].number);
  SortedRows(BareSessionItems(lastClient), -1, CompareSessionItems).Sort(0);
}

// The browser, created without a modal loop, with its lists filled.
class OpenBrowser {
 public:
  OpenBrowser() : browser(nullptr) { browser.Create(CMainDatabaseDlg::IDD, nullptr); }
  ~OpenBrowser() { browser.DestroyWindow(); }
  CMainDatabaseDlg browser;
};

std::vector<CString> ClientNames() {
  std::vector<CString> names;
  sqlite3* db = nullptr;
  sqlite3_open_v2(DatabaseFile().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "SELECT LastName || ', ' || FirstName FROM Clients WHERE Archived = 0", -1, &statement,
                     nullptr);
  while (sqlite3_step(statement) == SQLITE_ROW)
    names.push_back(BareText(statement, 0));
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return names;
}

void Open(benchmark::State& state) {
  PrepareClinic();
  side_by_side::Compare(
      state, [] {}, [] { OpenBrowser open; }, BareOpen);
}

void SortClients(benchmark::State& state) {
  PrepareClinic();
  OpenBrowser open;
  const int column = int(state.range(0));
  // The fill sorted both by name.
  auto rows = SortedRows(BareClientItems(), 0, CompareClientItems);
  side_by_side::Compare(
      state, [] {}, [&] { open.browser.SortClientList(column); }, [&] { rows.Sort(column); });
}

void SortSessions(benchmark::State& state) {
  PrepareClinic();
  OpenBrowser open;
  open.browser.ClientList().SetItemState(-1, 0, LVIS_SELECTED);
  const int busyRow = [&] {
    for (int row = 0; row < open.browser.ClientList().GetItemCount(); ++row)
      if (open.browser.ClientList().GetItemText(row, 1) == _T("1")) return row;
    return 0;
  }();
  open.browser.ClientList().SetItemState(busyRow, LVIS_SELECTED, LVIS_SELECTED);
  const int column = int(state.range(0));
  // The fill sorted both by date.
  auto rows = SortedRows(BareSessionItems(kBusyClient), 0, CompareSessionItems);
  side_by_side::Compare(
      state, [] {}, [&] { open.browser.SortSessionList(column); }, [&] { rows.Sort(column); });
}

void SelectBusyClient(benchmark::State& state) {
  PrepareClinic();
  OpenBrowser open;
  CListCtrl& list = open.browser.ClientList();
  int busyRow = 0;
  for (int row = 0; row < list.GetItemCount(); ++row)
    if (list.GetItemText(row, 1) == _T("1")) busyRow = row;
  side_by_side::Compare(
      state, [&] { list.SetItemState(-1, 0, LVIS_SELECTED); },
      [&] { list.SetItemState(busyRow, LVIS_SELECTED, LVIS_SELECTED); },
      [] { SortedRows(BareSessionItems(kBusyClient), -1, CompareSessionItems).Sort(0); });
}

void SearchEveryName(benchmark::State& state) {
  PrepareClinic();
  OpenBrowser open;
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"", IDNO);
  CClientSearch* search = new CClientSearch(&open.browser, &open.browser, CClientSearch::kOwnerBrowser);
  search->CreateModeless();
  search->SetDlgItemText(CClientSearch::kNameId, _T("nadie con este nombre"));
  const std::vector<CString> names = ClientNames();
  side_by_side::Compare(
      state, [&] { open.browser.ClientList().SetItemState(-1, 0, LVIS_SELECTED); },
      [&] { search->FindClient(true); },
      [&] {
        size_t found = 0;
        for (const CString& name : names) found += CClientSearch::PrepareItemName(name, false).Find(_T("nadie")) >= 0;
        benchmark::DoNotOptimize(found);
      });
  search->CloseSearch();
}


}  // namespace

BENCHMARK(Open)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(SortClients)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(SortSessions)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(SelectBusyClient)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(SearchEveryName)->Unit(benchmark::kMillisecond)->Iterations(5);
