// ADO's Connection over one SQLite database file.
//
// A connection never creates a file: opening a missing file or one that is
// not a database fails (the schema is read at once). The file is registered
// as an open database while the connection is open, so the file functions
// refuse to delete or overwrite it, as Windows does for a file Jet holds.
// Files stay in rollback-journal mode (the suite copies them with plain
// file copies) and a busy time-out lets several connections and processes
// share a file. A connection belongs to the thread that uses it.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ado/AdoDefs.h"
#include "ado/Schema.h"
#include "ado/Sqlite.h"

namespace ado {

class Connection {
 public:
  Connection() = default;
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // The connection string names the file in its Data Source (quoted or not);
  // a string without '=' is taken as the path itself. Raises on failure.
  HRESULT Open(std::u16string_view connectionString, std::u16string_view user = u"",
               std::u16string_view password = u"", long options = 0);
  void Close();
  long State() const { return db_ ? adStateOpen : adStateClosed; }
  const std::u16string& ConnectionString() const { return connectionString_; }
  const std::u16string& FilePath() const { return path_; }

  CursorLocationEnum CursorLocation() const { return cursorLocation_; }
  void PutCursorLocation(CursorLocationEnum location) { cursorLocation_ = location; }

  // A statement that returns no rows (adExecuteNoRecords): Jet SQL, DDL
  // included. recordsAffected may be null.
  void Execute(std::u16string_view sql, long* recordsAffected = nullptr);

  // The schema rowsets the suite reads: user tables ("TABLE") and the
  // columns of one table (none for a table that does not exist).
  std::vector<std::u16string> TableNames();
  std::vector<std::u16string> ColumnNames(std::u16string_view table);

  // For the recordsets and the catalog of this connection.
  sqlite3* Handle() const;
  const Schema& CurrentSchema();
  void SchemaChanged() { schemaLoaded_ = false; }

  // A statement prepared once for this connection and kept; wrap each use
  // in a StatementUse.
  Statement& Prepared(const std::u16string& sql);

  // The number an auto-number column with an increment other than 1 gives
  // its next row: one increment past the last given so far.
  int64_t NextIdentity(std::u16string_view table, int64_t increment);
  // The last auto-number stored in a table: the largest, or the smallest
  // when the increment counts down; none for an empty, unseeded table.
  std::optional<int64_t> LastStoredIdentity(std::u16string_view table, int64_t increment);
  // SELECT @@IDENTITY: the last auto-number this connection inserted.
  int64_t LastIdentity() const { return lastIdentity_; }

 private:
  void RequireOpen() const;
  static void RowChanged(void* connection, int operation, const char* database, const char* table, sqlite3_int64 rowid);

  SqliteHandle db_;
  std::u16string connectionString_;
  std::u16string path_;
  std::string nativePath_;
  CursorLocationEnum cursorLocation_ = adUseServer;
  Schema schema_;
  bool schemaLoaded_ = false;
  std::unordered_map<std::u16string, std::unique_ptr<Statement>> prepared_;
  int64_t lastIdentity_ = 0;
  std::map<std::u16string, int64_t> issuedIdentity_;  // by folded table name
  std::string lastInsertTable_;  // the table of the last insert, and whether
  bool lastInsertCounted_ = false;  // it has an auto-number
};

using ConnectionPtr = std::shared_ptr<Connection>;

// The file named by a Jet connection string.
std::u16string DataSourceOf(std::u16string_view connectionString);

}  // namespace ado
