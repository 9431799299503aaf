/*
 * Gives each client in the main database a ClSn.dat of its own, holding the client's row and
 * sessions. OpenRunDatabases reads everything into clients_ and sessions_, and WalkFiles turns the
 * clients into work items. DistributeClient then either adds missing columns to an existing file
 * or builds a new one from the ClSn.emp template. sourceIsBackup_ and sessionsRead_, both set
 * while reading, decide whether an existing file may be replaced.
 */
#include "CClientSpreaderDlg.h"

#include "datafiles/Folders.h"
#include "db/ClientTableUpgrades.h"
#include "db/DatabaseMaintenance.h"
#include "win32/FileApi.h"

// The values are matched by position, so an entry must keep its place.
const UpgradeValues CClientSpreaderDlg::kValues = {
    _T("clients.log"), 10041, 10042, 32788, _T("Client information is being distributed. Please wait..."),
    1001, 1002, 1000, 10043, nullptr, _T("Could not create modifier thread. Distribution will exit now. \n"),
    true, false, {0, 0, 63, 54}, true, false,
};

namespace {

// The column lists call one macro per kind of column: C for a plain member, Q for a member named
// table_name, A for an array copied element by element.
#define SPREAD_COPY_C(kind, name, initial) to.name = from.name;
#define SPREAD_COPY_Q(kind, table, name) to.table##_##name = from.table##_##name;
#define SPREAD_COPY_A(kind, name, count) \
  for (int i = 0; i < count; ++i) to.name[i] = from.name[i];

// Serves both directions: from recordset to ClientRow when reading the main database, and from
// ClientRow to recordset when filling a client's file. Both sides need the same member names.
template <class From, class To>
void CopyClient(const From& from, To& to) {
  REC_CLIENTS_COLUMNS(SPREAD_COPY_C, SPREAD_COPY_Q, SPREAD_COPY_A)
}

template <class From, class To>
void CopySession(const From& from, To& to) {
  REC_SESSIONS_COLUMNS(SPREAD_COPY_C, SPREAD_COPY_Q, SPREAD_COPY_A)
}

// A plain file of that name does not count as a folder.
bool IsFolder(const CString& path) {
  const DWORD attributes = GetFileAttributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

CClientSpreaderDlg::CClientSpreaderDlg(const CString& commandLine, CWnd* owner)
    : CUpgradeDlg(kValues, commandLine, owner) {}

// Any command line asks for every client database anew.
UpgradeRun CClientSpreaderDlg::Run() const {
  return m_bArgumentGiven ? UpgradeRun::AllFiles : UpgradeRun::AllOutdated;
}

// Falls back to the backup when the main database is missing or will not open. Everything needed
// is in memory after the read, so the database is closed at once.
bool CClientSpreaderDlg::OpenRunDatabases() {
  const CString main = m_strDataRoot + _T("\\csdb.qzr");
  const CString backup = m_strDataRoot + _T("\\Clients\\BackupMain.qzr");
  if (!OpenMainDatabase(main)) {
    sourceIsBackup_ = true;
    if (!OpenMainDatabase(backup)) {
      Log(_T("Could not find or open main database\n"));
      return false;
    }
  }
  const bool read = ReadMainDatabase();
  mainDatabase_.Close();
  return read;
}

bool CClientSpreaderDlg::OpenMainDatabase(const CString& path) {
  return FileExists(path) && OpenUpgradeDatabase(mainDatabase_, path);
}

// The clients, and their sessions grouped by client, are read once: the
// worker then needs no query per client.
bool CClientSpreaderDlg::ReadMainDatabase() {
  const bool clientsRead = Guarded([&] {
    CRecClients clients(&mainDatabase_, false);
    clients.OpenTable(CADORecordset::openTable, true);
    // Each record is copied into a fresh element at the end of clients_, whose index WalkFiles
    // later hands out.
    for (; !clients.IsEOF(); clients.MoveNext()) CopyClient(clients, clients_.emplace_back());
    clients.Close();
  });
  if (!clientsRead) {
    Log(_T("Cannot open Clients table\n"));
    return false;
  }
  // With no clients there is nothing to distribute, so the run stops here.
  if (clients_.empty()) {
    Log(_T("There is no clients in the main database\n"));
    return false;
  }
  // Sessions that cannot be read still leave every client its client row;
  // each client's turn then says so.
  sessionsRead_ = Guarded([&] {
    CRecSessions sessions(&mainDatabase_);
    sessions.OpenTable(CADORecordset::openTable, true);
    // The first session of a client creates its list. A client without sessions gets no entry,
    // which FillClientDatabase allows for.
    for (; !sessions.IsEOF(); sessions.MoveNext()) CopySession(sessions, sessions_[sessions.ClientID].emplace_back());
    sessions.Close();
  });
  // Drops what was read before the failure, so no client is given part of its sessions.
  if (!sessionsRead_) sessions_.clear();
  return true;
}

// One item per client with its position in clients_: clients 7 and 12 become "7" with 0 and "12"
// with 1. ReadMainDatabase must have filled clients_ first.
std::vector<UpgradeWalkFile> CClientSpreaderDlg::WalkFiles() {
  std::vector<UpgradeWalkFile> walk;
  walk.reserve(clients_.size());
  for (size_t i = 0; i < clients_.size(); ++i) {
    CString id;
    id.Format(_T("%d"), clients_[i].ClientID);
    walk.push_back({id, CString(), static_cast<int>(i)});
  }
  return walk;
}

// The format must hold exactly one %d, for the client ID.
void CClientSpreaderDlg::LogForClient(LPCTSTR format, int clientId) {
  CString line;
  line.Format(format, clientId);
  Log(line);
}

// An archived client's folder lies under its archive path and is not made
// here: without it, the client gets no database.
void CClientSpreaderDlg::DistributeClient(const ClientRow& client) {
  const CString clients = m_strDataRoot + _T("\\Clients");
  if (!IsFolder(clients)) CreateDirectory(clients, nullptr);
  CString folder;
  // Client 12 gets "Clients\12" under the data root, or "12" under its archive path when archived.
  if (client.Archived) {
    folder.Format(_T("%s\\%d"), client.ArchivePath.GetString(), client.ClientID);
  } else {
    folder.Format(_T("%s\\%d"), clients.GetString(), client.ClientID);
    if (!IsFolder(folder)) CreateDirectory(folder, nullptr);
  }
  const CString target = folder + _T("\\ClSn.dat");
  // An existing file is rebuilt only when an argument was given and the data came from the main
  // database. Otherwise it keeps its rows and only gains missing columns, so the backup does not
  // overwrite it.
  if (FileExists(target) && (!m_bArgumentGiven || sourceIsBackup_)) {
    UpgradeClientDatabase(target, client.ClientID);
    return;
  }
  // Built beside the target under another name, so the old file stays whole until the new one is
  // complete.
  const CString made = target + _T(".new");
  // FALSE lets the copy overwrite a ".new" file left from an earlier run. For an archived client
  // without a folder the copy fails here.
  if (!CopyFile(m_strAppFolder + _T("\\ClSn.emp"), made, FALSE)) {
    LogForClient(_T("Cannot create ClSn.dat for Client ID = %d\n"), client.ClientID);
    return;
  }
  // The cause is already logged by FillClientDatabase; only the unfinished file has to go.
  if (!FillClientDatabase(made, client)) {
    DeleteFile(made);
    return;
  }
  if (!sessionsRead_) {
    Log(_T("Cannot open Sessions table\n"));
    // A database holding only the client row never takes the place of one
    // that holds the client's sessions.
    if (FileExists(target)) {
      DeleteFile(made);
      return;
    }
  }
  if (!MoveFileEx(made, target, MOVEFILE_REPLACE_EXISTING)) {
    DeleteFile(made);
    LogForClient(_T("Cannot create ClSn.dat for Client ID = %d\n"), client.ClientID);
  }
}

// One transaction per client: the rows are written at once.
bool CClientSpreaderDlg::FillClientDatabase(const CString& path, const ClientRow& client) {
  CADODatabase database;
  if (!OpenClientDatabase(database, path, client.ClientID)) return false;
  // If no transaction could be started, the rows are still written, and the commit below is
  // skipped.
  const bool begun = Guarded([&] { database.BeginTrans(); });
  const bool clientWritten = Guarded([&] {
    CRecClients row(&database, false);
    row.OpenTable(CADORecordset::openTable, false);
    row.AddNew();
    CopyClient(client, row);
    row.Update();
    row.Close();
  });
  if (!clientWritten) {
    LogForClient(_T("Cannot open Clients table for the current client ID = %d\n"), client.ClientID);
    return false;
  }
  // No entry means that the client has no sessions or that they could not be read; the file then
  // holds the client row alone.
  const auto sessions = sessions_.find(client.ClientID);
  if (sessions != sessions_.end()) {
    const bool sessionsWritten = Guarded([&] {
      CRecSessions row(&database);
      row.OpenTable(CADORecordset::openTable, false);
      for (const SessionRow& session : sessions->second) {
        row.AddNew();
        CopySession(session, row);
        row.Update();
      }
      row.Close();
    });
    if (!sessionsWritten) {
      LogForClient(_T("Cannot open Sessions table for the current client ID = %d\n"), client.ClientID);
      return false;
    }
  }
  if (begun && !Guarded([&] { database.CommitTrans(); })) {
    LogForClient(_T("Cannot open ClSn.dat for Client ID = %d\n"), client.ClientID);
    return false;
  }
  // Closed before returning, because DistributeClient renames the file next.
  database.Close();
  return true;
}

// Adds the missing Sessions columns to an existing file and leaves the file in place.
void CClientSpreaderDlg::UpgradeClientDatabase(const CString& path, int clientId) {
  CADODatabase database;
  if (!OpenClientDatabase(database, path, clientId)) return;
  // added[i] belongs to SessionsUpgradeColumns()[i]. It stays false when the column exists already
  // or adding it throws, so SetAddedSessionsColumns learns which columns are new.
  std::array<bool, 6> added{};
  bool any = false;
  for (size_t i = 0; i < added.size(); ++i) {
    Guarded([&] { added[i] = ::AddColumnIfMissing(database, _T("Sessions"), SessionsUpgradeColumns()[i]); });
    any = any || added[i];
  }
  if (any && !Guarded([&] { SetAddedSessionsColumns(database, added); }))
    LogForClient(_T("Cannot open Session table in ClSn.dat for Client ID = %d\n"), clientId);
  database.Close();
}

// A file in Jet format is converted in place before it is opened. A failed conversion and a failed
// open end in the same log line, so callers need not log again.
bool CClientSpreaderDlg::OpenClientDatabase(CADODatabase& database, const CString& path, int clientId) {
  bool opened = false;
  if (!IsJetFormatFile(path) || ImportJetDatabaseFile(path, m_strDataRoot)) {
    try {
      opened = database.Open(path);
    } catch (CADOException* e) {
      e->Delete();
    }
  }
  if (!opened) LogForClient(_T("Cannot open ClSn.dat for Client ID = %d\n"), clientId);
  return opened;
}
