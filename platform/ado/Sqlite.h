// Thin RAII owners of SQLite handles, in UTF-16 as the rest of the layer.
#pragma once

#include <sqlite3.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ado/Cell.h"

namespace ado {

struct SqliteCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using SqliteHandle = std::unique_ptr<sqlite3, SqliteCloser>;

// One prepared statement. Every failure raises the matching Jet error.
class Statement {
 public:
  Statement(sqlite3* db, std::u16string_view sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // True while a row is available; false when done.
  bool Step();
  // Steps to the end, for statements that return no rows.
  void Run();
  // Ends a use: locks released; clearBindings also forgets the values.
  void Reset(bool clearBindings = true);

  void Bind(int index, const Cell& value);  // 1-based

  int ColumnCount() const;
  std::u16string ColumnName(int column) const;
  std::u16string DeclaredType(int column) const;  // empty for expressions
  std::u16string OriginTable(int column) const;   // empty for expressions
  std::u16string OriginColumn(int column) const;  // empty for expressions
  Cell Column(int column) const;
  sqlite3_stmt* get() const { return stmt_; }
  sqlite3* Database() const { return db_; }

 private:
  bool BindPlainText(int index, std::u16string_view text);

  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
  // UTF-8 copies of bound text, one per parameter, alive while bound; each
  // keeps its room from one use to the next.
  struct TextBuffer {
    std::unique_ptr<char[]> bytes;
    size_t room = 0;
  };
  std::vector<TextBuffer> texts_;
};

// Resets a statement kept for reuse when one use of it ends, so that it
// holds no lock and, unless every use binds all its parameters afresh
// (keepBindings), no bound value between uses.
class StatementUse {
 public:
  explicit StatementUse(Statement& statement, bool keepBindings = false)
      : statement_(statement), keepBindings_(keepBindings) {}
  ~StatementUse() { statement_.Reset(!keepBindings_); }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;
  Statement* operator->() const { return &statement_; }

 private:
  Statement& statement_;
  bool keepBindings_;
};

std::u16string ToU16(const void* text16);

// What a database file is, by SQLite's own integrity check; the file is
// only read. Locked: another connection holds a lock that keeps readers out,
// so nothing can be said. Damaged: missing, not a database, or pages that
// fail the check.
enum class DatabaseFileState { Sound, Locked, Damaged };
DatabaseFileState CheckDatabaseFile(const std::string& nativePath);

// The text of a function's argument in UTF-16, empty for NULL; valid until
// the argument is read as another type.
std::u16string_view ArgumentText(sqlite3_value* value);

}  // namespace ado
