// Rows read by bare SQLite the way the database classes hand them out: each
// cell by its column's type, a number as SQLite holds it, a text decoded to
// the program's UTF-16 by SQLite.
#pragma once

#include <sqlite3.h>

#include <string_view>
#include <vector>

#include "mfc/CString.h"

struct BareCell {
  double number = 0;
  CString text;
};
using BareRow = std::vector<BareCell>;

inline CString BareText(sqlite3_stmt* statement, int column) {
  const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(statement, column));
  return CString(std::u16string_view(text, size_t(sqlite3_column_bytes16(statement, column)) / 2));
}

// The statement's current row.
inline BareRow BareRowOf(sqlite3_stmt* statement) {
  BareRow row(size_t(sqlite3_column_count(statement)));
  for (int column = 0; column < int(row.size()); ++column) {
    if (sqlite3_column_type(statement, column) == SQLITE_TEXT)
      row[size_t(column)].text = BareText(statement, column);
    else
      row[size_t(column)].number = sqlite3_column_double(statement, column);
  }
  return row;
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
