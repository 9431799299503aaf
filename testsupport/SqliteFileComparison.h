// The direct database-file reader held against SQLite itself: every table
// of a database as SQLite answers it, row by row in the order of the rows'
// ids, and the reader's answer for the same table. The reader may refuse
// any table (its caller then asks SQLite); whatever it answers must be
// what SQLite answers. Tests and the fuzzing harness share it; users link
// SQLite and the db library.
#pragma once

#include <sqlite3.h>

#include <optional>
#include <string>
#include <vector>

#include "ado/Cell.h"
#include "db/SqliteFileReader.h"
#include "win32/Utf.h"

namespace testsupport {

struct SqliteTable {
  std::string name;
  std::vector<std::u16string> columns;
  std::vector<SqliteFileReader::Row> rows;
  bool rowids = true;  // false for a table stored without row ids
};

inline std::string QuotedName(const std::string& name) {
  std::string quoted = "\"";
  for (char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

inline ado::Cell SqliteCell(sqlite3_stmt* statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: return ado::Cell(int64_t{sqlite3_column_int64(statement, column)});
    case SQLITE_FLOAT: return ado::Cell(sqlite3_column_double(statement, column));
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
      return ado::Cell(win32::FromUtf8(std::string(text, size_t(sqlite3_column_bytes(statement, column)))));
    }
    case SQLITE_BLOB: {
      const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(statement, column));
      return ado::Cell(ado::Blob(bytes, bytes + sqlite3_column_bytes(statement, column)));
    }
    default: return ado::Cell();
  }
}

// A statement that finalizes itself; null when it does not prepare.
class SqliteQuery {
 public:
  SqliteQuery(sqlite3* db, const std::string& sql) { sqlite3_prepare_v2(db, sql.c_str(), -1, &statement_, nullptr); }
  ~SqliteQuery() { sqlite3_finalize(statement_); }
  SqliteQuery(const SqliteQuery&) = delete;
  SqliteQuery& operator=(const SqliteQuery&) = delete;
  sqlite3_stmt* get() const { return statement_; }

 private:
  sqlite3_stmt* statement_ = nullptr;
};

// The names of a table's columns as SQLite lists them; false when it cannot.
inline bool SqliteColumns(sqlite3* db, const std::string& table, std::vector<std::u16string>& columns) {
  SqliteQuery info(db, "SELECT name FROM pragma_table_info(" + QuotedName(table) + ")");
  if (!info.get()) return false;
  int rc;
  while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 0));
    columns.push_back(win32::FromUtf8(name ? name : ""));
  }
  return rc == SQLITE_DONE;
}

// A column named like the row id hides it from an ORDER BY.
inline bool HidesRowid(const std::vector<std::u16string>& columns) {
  for (const std::u16string& column : columns) {
    std::u16string upper = column;
    for (char16_t& c : upper)
      if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
    if (upper == u"ROWID" || upper == u"_ROWID_" || upper == u"OID") return true;
  }
  return false;
}

// Every ordinary table with its rows as SQLite answers them; none when
// SQLite cannot read the database whole.
inline std::optional<std::vector<SqliteTable>> SqliteTables(sqlite3* db) {
  std::vector<SqliteTable> tables;
  {
    SqliteQuery names(db, "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
    if (!names.get()) return std::nullopt;
    int rc;
    while ((rc = sqlite3_step(names.get())) == SQLITE_ROW) {
      const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(names.get(), 0));
      tables.push_back({name ? name : ""});
    }
    if (rc != SQLITE_DONE) return std::nullopt;
  }
  for (SqliteTable& table : tables) {
    if (!SqliteColumns(db, table.name, table.columns) || table.columns.empty() || HidesRowid(table.columns))
      return std::nullopt;
    SqliteQuery rows(db, "SELECT * FROM " + QuotedName(table.name) + " ORDER BY rowid");
    if (!rows.get()) {
      table.rowids = false;
      continue;
    }
    int rc;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
      SqliteFileReader::Row& row = table.rows.emplace_back();
      for (int i = 0; i < sqlite3_column_count(rows.get()); ++i) row.push_back(SqliteCell(rows.get(), i));
    }
    if (rc != SQLITE_DONE) return std::nullopt;
  }
  return tables;
}

// What SQLite answers for the bytes of a database file, read in memory.
inline std::optional<std::vector<SqliteTable>> SqliteTablesOf(const std::vector<char>& bytes) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return std::nullopt;
  }
  auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
  std::optional<std::vector<SqliteTable>> tables;
  if (copy || bytes.empty()) {
    if (!bytes.empty()) std::copy(bytes.begin(), bytes.end(), copy);
    if (sqlite3_deserialize(db, "main", copy, sqlite3_int64(bytes.size()), sqlite3_int64(bytes.size()),
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) == SQLITE_OK)
      tables = SqliteTables(db);
  }
  sqlite3_close(db);
  return tables;
}

inline std::string Describe(const ado::Cell& cell) {
  if (cell.IsNull()) return "NULL";
  if (cell.IsInteger()) return "integer " + std::to_string(cell.Integer());
  if (cell.IsReal()) return "real " + std::to_string(cell.Real());
  if (cell.IsText()) return "text '" + win32::ToUtf8(cell.Text()).substr(0, 40) + "'";
  return "blob of " + std::to_string(cell.Bytes().size()) + " bytes";
}

// Where the reader's answer differs from SQLite's, as a text; empty when
// every table it reads equals SQLite's. `answered` counts the tables it
// read, `refused` those it did not.
inline std::string Disagreement(SqliteFileReader& reader, const std::vector<SqliteTable>& tables, size_t& answered,
                                size_t& refused) {
  for (const SqliteTable& table : tables) {
    std::vector<SqliteFileReader::Row> rows;
    const std::u16string name = win32::FromUtf8(table.name);
    if (!reader.ReadRows(name, table.columns, rows)) {
      ++refused;
      continue;
    }
    ++answered;
    if (!table.rowids) return table.name + ": read though it has no row ids";
    if (rows.size() != table.rows.size())
      return table.name + ": " + std::to_string(rows.size()) + " rows, SQLite " + std::to_string(table.rows.size());
    for (size_t r = 0; r < rows.size(); ++r)
      for (size_t c = 0; c < table.columns.size(); ++c)
        if (!(rows[r][c] == table.rows[r][c]))
          return table.name + " row " + std::to_string(r) + " column " + win32::ToUtf8(table.columns[c]) + ": " +
                 Describe(rows[r][c]) + ", SQLite " + Describe(table.rows[r][c]);
  }
  return {};
}

}  // namespace testsupport
