// Rows read by bare SQLite the way the database classes hand them out: each
// cell by its column's type, a number as SQLite holds it, a text decoded to
// the program's UTF-16 by SQLite.
#pragma once

#include <sqlite3.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "mfc/CString.h"

struct BareCell {
  int type = SQLITE_NULL;
  double number = 0;
  CString text;
};
using BareRow = std::vector<BareCell>;

// Runs the statements; a failure throws what SQLite said, so that no figure
// is ever taken from a broken run.
inline void BareExec(sqlite3* db, const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string what = error ? error : "?";
    sqlite3_free(error);
    throw std::runtime_error(sql + ": " + what);
  }
}

inline CString BareText(sqlite3_stmt* statement, int column) {
  const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(statement, column));
  return CString(std::u16string_view(text, size_t(sqlite3_column_bytes16(statement, column)) / 2));
}

// The statement's current row.
inline BareRow BareRowOf(sqlite3_stmt* statement) {
  BareRow row(size_t(sqlite3_column_count(statement)));
  for (int column = 0; column < int(row.size()); ++column) {
    BareCell& cell = row[size_t(column)];
    cell.type = sqlite3_column_type(statement, column);
    if (cell.type == SQLITE_TEXT)
      cell.text = BareText(statement, column);
    else
      cell.number = sqlite3_column_double(statement, column);
  }
  return row;
}

// The row's cells bound to the statement's parameters, each by its type, and
// the statement run once.
inline int InsertBareRow(sqlite3_stmt* statement, const BareRow& row) {
  for (int column = 0; column < int(row.size()); ++column) {
    const BareCell& cell = row[size_t(column)];
    switch (cell.type) {
      case SQLITE_INTEGER: sqlite3_bind_int64(statement, column + 1, sqlite3_int64(cell.number)); break;
      case SQLITE_FLOAT: sqlite3_bind_double(statement, column + 1, cell.number); break;
      case SQLITE_TEXT:
        sqlite3_bind_text16(statement, column + 1, cell.text.GetString(), cell.text.GetLength() * 2, SQLITE_STATIC);
        break;
      default: sqlite3_bind_null(statement, column + 1);
    }
  }
  const int result = sqlite3_step(statement);
  sqlite3_reset(statement);
  return result;
}

// Every row of a prepared statement, which is reset for its next use.
inline std::vector<BareRow> BareRows(sqlite3_stmt* statement) {
  std::vector<BareRow> rows;
  while (sqlite3_step(statement) == SQLITE_ROW) rows.push_back(BareRowOf(statement));
  sqlite3_reset(statement);
  return rows;
}

inline std::vector<BareRow> BareRows(sqlite3* db, const char* sql) {
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  std::vector<BareRow> rows = BareRows(statement);
  sqlite3_finalize(statement);
  return rows;
}
