// Importing a client of 50 sessions of 10 MB each (or
// AURELON_BENCH_SESSION_MB megabytes), beside the same work done bare:
// Import Client(s) as the user runs it (the client database dialog over the
// export folder, the client chosen, its rows and folders brought in)
// against bare SQLite reading the exported rows and adding them to the
// data root's database, then a bare copy of the folder; and the copy of its
// folder alone as the browser copies client folders (the client's files
// and every session folder's files, made writable), against a bare copy of
// each file made writable. The floor has no dialog and no folder chooser.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "BareSqlite.h"
#include "BenchDatabases.h"
#include "BenchProgramFolder.h"
#include "SideBySide.h"
#include "clients/CMainDatabaseDlg.h"
#include "db/ClientRecords.h"
#include "mfc/CListCtrl.h"
#include "session/CSelectClient.h"
#include "win32/Path.h"
#include "win32/Responder.h"
#include "win32/ShellBrowse.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSessions = 50;

uint64_t SessionBytes() {
  const char* megabytes = std::getenv("AURELON_BENCH_SESSION_MB");
  return (megabytes ? std::strtoull(megabytes, nullptr, 10) : 10) << 20;
}

CString Suite(const fs::path& path) { return SuitePath(path); }

// A client folder: its own database and the session folders, each with a
// recording and the small files beside it.
class ClientTree {
 public:
  ClientTree() {
    std::string pattern = (fs::temp_directory_path() / "import-bench-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
    data_ = StartProgramIn(root_);
    source_ = root_ / "export" / "7";
    fs::create_directories(source_);
    std::ofstream(source_ / "ClSn.dat", std::ios::binary) << std::string(64 << 10, 'c');
    fs::copy_file(root_ / "app" / "ClSn.emp", root_ / "export" / "Clients.dat");
    CADODatabase exported;
    exported.Open(Suite(root_ / "export" / "Clients.dat"));
    AddRow<CRecClients>(exported, [](CRecClients& r) {
      r.ClientID = 7;
      r.FirstName = _T("Exp");
      r.LastName = _T("Cruz");
    }, false);
    const std::string block(1 << 20, 's');
    for (int session = 1; session <= kSessions; ++session) {
      AddRow<CRecSessions>(exported, [session](CRecSessions& r) {
        r.ClientID = 7;
        r.SessionID = session;
        r.FileName = _T("walk.prt");
        r.FullSaving = true;
      });
      char name[16];
      std::snprintf(name, sizeof name, "Sess%04d", session);
      const fs::path folder = source_ / name;
      fs::create_directories(folder);
      std::ofstream recording(folder / "Session.dat", std::ios::binary);
      for (uint64_t written = 0; written < SessionBytes(); written += block.size()) recording << block;
      for (const char* small : {"Settings.dat", "Events.dat", "Protocol.dat"})
        std::ofstream(folder / small, std::ios::binary) << std::string(20000, 'x');
    }
    exported.Close();
    // The client database of a data root that has never seen the client.
    fs::copy_file(root_ / "app" / "Main.emp", root_ / "csdb.emp");
    CADODatabase clients;
    clients.Open(Suite(root_ / "csdb.emp"));
    AddRow<CRecSettings>(clients, [](CRecSettings&) {});
  }
  ~ClientTree() {
    Program().m_dbClients.Close();
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  const fs::path& Source() const { return source_; }
  fs::path Export() const { return root_ / "export"; }
  // The client's folder: the client database numbers the client 1.
  fs::path Target() const { return data_ / "Clients" / "1"; }
  // The data root as before the import: its empty client database, open as
  // the program keeps it, and no client folders.
  void ResetDataRoot() const {
    Program().m_dbClients.Close();
    fs::remove_all(data_ / "Clients");
    fs::remove(data_ / "Clients.imp");
    fs::create_directories(data_ / "Clients");
    fs::copy_file(root_ / "csdb.emp", data_ / "csdb.qzr", fs::copy_options::overwrite_existing);
    Program().m_dbClients.Open(Suite(data_ / "csdb.qzr"));
  }

 private:
  fs::path root_;
  fs::path data_;
  fs::path source_;
};

ClientTree& TheTree() {
  static ClientTree tree;
  return tree;
}

// The client's folder copied bare, as the browser copies it: the tree's
// folders made and every file copied and made writable.
void BareCopyWritable(const fs::path& source, const fs::path& target) {
  fs::create_directories(target);
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source)) {
    const fs::path to = target / fs::relative(entry.path(), source);
    if (entry.is_directory()) {
      fs::create_directory(to);
      continue;
    }
    fs::copy_file(entry.path(), to);
    fs::permissions(to, fs::perms::owner_write, fs::perm_options::add);
  }
}

// The import's rows in bare SQLite: the data root's settings read, the
// exported client and its sessions read from the export's database and
// added to the data root's, the client under the next free number, in one
// transaction; then the client list read again.
void BareImportRows() {
  sqlite3* db = nullptr;
  const fs::path clients = TheTree().Target().parent_path().parent_path() / "csdb.qzr";
  sqlite3_open(clients.c_str(), &db);
  BareRows(db, "SELECT * FROM Settings");
  BareExec(db, "ATTACH '" + (TheTree().Export() / "Clients.dat").string() + "' AS exported");
  BareRows(db, "SELECT * FROM exported.Clients");
  BareRows(db, "SELECT * FROM exported.Sessions WHERE ClientID = 7 ORDER BY SessionID");
  for (const char* sql :
       {"BEGIN",
        "CREATE TEMP TABLE client AS SELECT * FROM exported.Clients WHERE ClientID = 7",
        "UPDATE client SET ClientID = (SELECT coalesce(max(ClientID), 0) + 1 FROM main.Clients)",
        "INSERT INTO main.Clients SELECT * FROM client",
        "INSERT INTO main.Sessions SELECT * FROM exported.Sessions WHERE ClientID = 7",
        "UPDATE main.Sessions SET ClientID = (SELECT ClientID FROM client) WHERE ClientID = 7", "COMMIT",
        "DROP TABLE client", "DETACH exported"})
    BareExec(db, sql);
  BareRows(db, "SELECT * FROM Clients WHERE Archived = 0");
  sqlite3_close(db);
}

void BM_ClientFolderImportAgainstRecursiveCopy(benchmark::State& state) {
  CMainDatabaseDlg browser(nullptr);
  const auto reset = [] {
    fs::remove_all(TheTree().Target());
    fs::create_directories(TheTree().Target().parent_path());
  };
  side_by_side::Compare(state, reset, [&] {
    if (!browser.CopyClientSessionFolders(Suite(TheTree().Source()), Suite(TheTree().Target()),
                                          CMainDatabaseDlg::kCopyPlain))
      std::abort();
  }, [] { BareCopyWritable(TheTree().Source(), TheTree().Target()); });
  state.counters["client_mb"] = static_cast<double>((SessionBytes() >> 20) * kSessions);
}
BENCHMARK(BM_ClientFolderImportAgainstRecursiveCopy)->Unit(benchmark::kMillisecond)->Iterations(5);

// The dialog's answers: the export folder in the folder chooser, the
// exported client chosen and OK, Yes to the confirmation.
class ImportAnswers {
 public:
  ImportAnswers() {
    scripted_ = win32::SetModalResponder(nullptr);
    win32::SetModalResponder([this](const win32::ModalRequest& request) -> win32::ModalAnswer {
      if (request.templateName == win32::kBrowseForFolderName)
        return win32::BrowseSelectFolder(request.window, Suite(TheTree().Export())) ? IDOK : IDCANCEL;
      if (request.kind == win32::ModalKind::MessageBox) return IDYES;
      return scripted_(request);
    });
    responder_.OnDialog(CSelectClient::IDD, [](HWND dialog) -> win32::ModalAnswer {
      auto* list = static_cast<CListCtrl*>(CWnd::FromHandle(::GetDlgItem(dialog, CSelectClient::kListId)));
      list->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
      ::SendMessage(dialog, WM_COMMAND, IDOK, 0);
      return std::nullopt;
    });
  }
  ~ImportAnswers() { win32::SetModalResponder(scripted_); }

 private:
  win32::ScriptedResponder responder_;
  win32::ModalResponder scripted_;
};

void BM_ClientImportAgainstRecursiveCopy(benchmark::State& state) {
  const ImportAnswers answers;
  CMainDatabaseDlg browser(nullptr);
  const auto reset = [] { TheTree().ResetDataRoot(); };
  side_by_side::Compare(state, reset, [&] {
    CSelectClient import(CSelectClient::kImportClients, &browser);
    import.DoModal();
    if (!fs::exists(TheTree().Target() / "Sess0050" / "Session.dat")) std::abort();
  }, [] {
    BareImportRows();
    BareCopyWritable(TheTree().Source(), TheTree().Target());
  });
  state.counters["client_mb"] = static_cast<double>((SessionBytes() >> 20) * kSessions);
}
BENCHMARK(BM_ClientImportAgainstRecursiveCopy)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
