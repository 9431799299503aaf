/*
 * Opening a connection registers the file, opens it in SQLite, installs the SQL functions and the
 * insert hook, and loads the schema before any member is set. Later calls go through
 * CurrentSchema, which reloads when the schema version has moved, and Prepared, which keeps
 * compiled statements. Auto-numbers are worked out from stored rows, sequence entries and the
 * numbers already issued here, while the hook records the last one inserted. The functions and the
 * hook hold a plain pointer to the connection, so the database handle must not outlive it.
 */
#include "ado/Connection.h"

#include <sys/stat.h>

#include <algorithm>
#include <optional>

#include "ado/Ddl.h"
#include "ado/Error.h"
#include "ado/JetOperators.h"
#include "ado/JetSql.h"
#include "ado/TextCompare.h"
#include "win32/OpenDatabases.h"
#include "win32/Path.h"
#include "win32/Utf.h"

namespace ado {
namespace {

// Long enough for another process's write transaction (the screen designer,
// an upgrade utility) to finish, as Jet waits on a locked page.
constexpr int kBusyTimeoutMs = 10000;
constexpr off_t kHeaderSize = 100;

std::u16string Trim(std::u16string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && (text[b] == u' ' || text[b] == u'\t')) ++b;
  while (e > b && (text[e - 1] == u' ' || text[e - 1] == u'\t')) --e;
  return std::u16string(text.substr(b, e - b));
}

void NextIdentityFunction(sqlite3_context* context, int, sqlite3_value** argv) {
  auto* connection = static_cast<Connection*>(sqlite3_user_data(context));
  try {
    sqlite3_result_int64(context, connection->NextIdentity(ArgumentText(argv[0]), sqlite3_value_int64(argv[1])));
  } catch (...) {
    // A C++ exception must not pass through SQLite's C frames, so it is turned into an SQL error
    // that fails the statement.
    sqlite3_result_error(context, "The auto-number could not be read.", -1);
  }
}

void LastIdentityFunction(sqlite3_context* context, int, sqlite3_value**) {
  sqlite3_result_int64(context, static_cast<Connection*>(sqlite3_user_data(context))->LastIdentity());
}

void RegisterIdentityFunctions(sqlite3* db, Connection* connection) {
  // Not registered as deterministic, so SQLite may not reuse one result for several rows; each row
  // needs its own number. The fixed argument count guarantees argv[0] and argv[1].
  sqlite3_create_function(db, "jet_next_identity", 2, SQLITE_UTF8, connection, NextIdentityFunction, nullptr,
                          nullptr);
  sqlite3_create_function(db, "jet_identity", 0, SQLITE_UTF8, connection, LastIdentityFunction, nullptr, nullptr);
}

}  // namespace

std::u16string DataSourceOf(std::u16string_view cs) {
  if (cs.find(u'=') == std::u16string_view::npos) return Trim(cs);
  // Positions found in the folded text are used on the original one, so folding has to keep the
  // length unchanged.
  const std::u16string folded = FoldCase(cs);
  const size_t key = folded.find(u"data source");
  if (key == std::u16string::npos) return u"";
  size_t i = folded.find(u'=', key);
  if (i == std::u16string::npos) return u"";
  ++i;
  while (i < cs.size() && cs[i] == u' ') ++i;
  // Within quotes a semicolon is part of the path: Data Source="C:\a;b.mdb" gives C:\a;b.mdb.
  // Without a closing quote, the rest of the string is taken.
  if (i < cs.size() && (cs[i] == u'"' || cs[i] == u'\'')) {
    const size_t end = cs.find(cs[i], i + 1);
    return std::u16string(cs.substr(i + 1, end == std::u16string_view::npos ? end : end - i - 1));
  }
  const size_t end = cs.find(u';', i);
  return Trim(cs.substr(i, end == std::u16string_view::npos ? end : end - i));
}

Connection::~Connection() { Close(); }

HRESULT Connection::Open(std::u16string_view connectionString, std::u16string_view, std::u16string_view, long) {
  if (db_) RaiseError(kErrObjectOpen, u"Operation is not allowed when the object is open.", kConnectionSource);
  const std::u16string path = DataSourceOf(connectionString);
  const std::string native = win32::NativePath(path);
  struct stat info {};
  if (native.empty() || ::stat(native.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
    RaiseError(kErrGeneric, u"Could not find file '" + path + u"'.");
  // An empty or truncated file is no database, though SQLite would start one.
  if (info.st_size < kHeaderSize) RaiseError(kErrGeneric, u"Unrecognized database format '" + path + u"'.");
  // Marked open before the engine opens the file: from then on no other
  // process can put another file in its place, so the engine opens the very
  // file that is marked.
  win32::RegisterOpenDatabase(native);
  SqliteHandle db;
  Schema schema;
  try {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(native.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    db.reset(raw);
    if (rc != SQLITE_OK) {
      // SQLite can hand back a handle even when opening fails, so the first one is closed before
      // the second attempt overwrites raw.
      db.reset();
      rc = sqlite3_open_v2(native.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
      db.reset(raw);
      if (rc != SQLITE_OK) RaiseEngineError(db.get());
    }
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    sqlite3_extended_result_codes(db.get(), 1);
    RegisterTextFunctions(db.get());
    RegisterOperatorFunctions(db.get());
    RegisterIdentityFunctions(db.get(), this);
    sqlite3_update_hook(db.get(), RowChanged, this);
    try {
      schema.Load(db.get());  // fails here for a file that is not a database
      // Never WAL: the suite copies its database files as plain files.
      sqlite3_exec(db.get(), "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
    } catch (...) {
      RaiseError(kErrGeneric, u"Unrecognized database format '" + path + u"'.");
    }
  } catch (...) {
    // Undoes the registration for a failure at any step above; otherwise the file would stay
    // marked as open with no connection to release it.
    win32::UnregisterOpenDatabase(native);
    throw;
  }
  // Members are filled only once everything that can refuse the file has passed, so a failed Open
  // leaves the connection closed.
  db_ = std::move(db);
  schema_ = std::move(schema);
  lastInsertTable_.clear();
  schemaLoaded_ = true;
  connectionString_ = connectionString;
  path_ = path;
  nativePath_ = native;
  return S_OK;
}

void Connection::Close() {
  if (!db_) return;
  // The kept statements go first, as SQLite does not fully close a database that still has
  // unfinalized statements. The file is unregistered only after its handle is gone.
  prepared_.clear();
  db_.reset();
  win32::UnregisterOpenDatabase(nativePath_);
  schemaLoaded_ = false;
}

sqlite3* Connection::Handle() const {
  RequireOpen();
  return db_.get();
}

void Connection::RequireOpen() const {
  if (!db_) RaiseError(kErrObjectClosed, u"Operation is not allowed when the object is closed.", kConnectionSource);
}

const Schema& Connection::CurrentSchema() {
  RequireOpen();
  StatementUse version(Prepared(u"PRAGMA schema_version"));
  // SQLite changes this version whenever any connection alters the schema, so changes made by
  // other processes are noticed too. SchemaChanged forces a reload without the comparison.
  if (!schemaLoaded_ || !version->Step() || version->Column(0).Integer() != schema_.Version()) {
    schema_.Load(db_.get());
    schemaLoaded_ = true;
    // The hook's cached answer about the last insert's table came from the old schema and has to
    // be looked up again.
    lastInsertTable_.clear();
  }
  return schema_;
}

void Connection::Execute(std::u16string_view sql, long* recordsAffected) {
  RequireOpen();
  const Schema& schema = CurrentSchema();
  int64_t changed = 0;
  // DDL is tried first and reports 0 records affected; anything else is translated against the
  // current schema and run.
  if (ExecuteDdl(db_.get(), schema, sql))
    SchemaChanged();
  else
    changed = RunStatement(db_.get(), TranslateQuery(sql, schema));
  if (recordsAffected) *recordsAffected = static_cast<long>(changed);
}

std::vector<std::u16string> Connection::TableNames() { return CurrentSchema().TableNames(); }

std::vector<std::u16string> Connection::ColumnNames(std::u16string_view table) {
  std::vector<std::u16string> names;
  if (const TableDef* def = CurrentSchema().FindTable(table))
    for (const ColumnDef& c : def->columns) names.push_back(c.name);
  return names;
}

Statement& Connection::Prepared(const std::u16string& sql) {
  // Statements differ by table and by the columns a row sets: a bound that
  // a long session never reaches in practice.
  constexpr size_t kMostKept = 64;
  auto found = prepared_.find(sql);
  if (found != prepared_.end()) return *found->second;
  // The whole cache is dropped when a 65th distinct text arrives, which ends every reference
  // handed out before. A caller should be done with one statement before asking for another.
  if (prepared_.size() >= kMostKept) prepared_.clear();
  auto statement = std::make_unique<Statement>(Handle(), sql);
  return *prepared_.emplace(sql, std::move(statement)).first->second;
}

std::optional<int64_t> Connection::LastStoredIdentity(std::u16string_view table, int64_t increment) {
  sqlite3* db = Handle();
  const bool down = increment < 0;
  std::optional<int64_t> last;
  auto consider = [&](const Cell& value) {
    if (!value.IsInteger()) return;
    const int64_t v = value.Integer();
    last = !last ? v : down ? std::min(*last, v) : std::max(*last, v);
  };
  for (const std::u16string& entry : {std::u16string(table), LowestIdentityEntry(table)}) {
    // Counting up needs only the table's own entry. SQLite keeps the largest row id there, which
    // does not tell how far a downward count has gone, so that count has a second entry for its
    // lowest number.
    if (!down && entry != table) break;
    Statement st(db, u"SELECT seq FROM sqlite_sequence WHERE name = ? COLLATE NOCASE");
    st.Bind(1, Cell(entry));
    if (st.Step()) consider(st.Column(0));
  }
  // The sequence still remembers numbers of deleted rows, and the rows cover numbers the sequence
  // lacks; the one furthest along wins. An empty table yields NULL here, which consider skips.
  Statement st(db, (down ? u"SELECT min(_ROWID_) FROM " : u"SELECT max(_ROWID_) FROM ") + Bracket(table));
  if (st.Step()) consider(st.Column(0));
  return last;
}

int64_t Connection::NextIdentity(std::u16string_view table, int64_t increment) {
  std::optional<int64_t> last = LastStoredIdentity(table, increment);
  // Numbers given earlier in the same statement are not in the table yet.
  const std::u16string key = FoldCase(table);
  if (const auto issued = issuedIdentity_.find(key); issued != issuedIdentity_.end())
    last = !last ? issued->second : increment < 0 ? std::min(*last, issued->second) : std::max(*last, issued->second);
  // With increment 5, a stored 10 and an issued 15, the next number is 20. The issued number stays
  // in memory even if the insert fails, so this connection does not give it out again.
  const int64_t next = last ? *last + increment : 1;
  issuedIdentity_[key] = next;
  // Written within the insert that takes the number: both stand or fall together.
  if (increment < 0) WriteSequence(Handle(), LowestIdentityEntry(table), next);
  return next;
}


void Connection::RowChanged(void* self, int operation, const char*, const char* table, sqlite3_int64 rowid) {
  if (operation != SQLITE_INSERT) return;
  auto* connection = static_cast<Connection*>(self);
  if (connection->lastInsertTable_ != table) {
    // Reads schema_ directly: CurrentSchema would run a statement, which SQLite forbids inside an
    // update hook. The lookup is done once for a run of inserts into the same table.
    const TableDef* def = connection->schema_.FindTable(win32::FromUtf8(table));
    connection->lastInsertTable_ = table;
    connection->lastInsertCounted_ = def && def->Identity();
  }
  if (connection->lastInsertCounted_) connection->lastIdentity_ = rowid;
}

}  // namespace ado
