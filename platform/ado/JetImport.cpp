/*
 * Recreates the tables of a source file in a new database: JetFileProcess supplies table
 * descriptions and rows, CREATE statements go through Connection::Execute, and rows go through one
 * prepared INSERT per table. Each table gets its indexes before its rows, and a single transaction
 * spans all tables.
 */
#include "ado/JetImport.h"

#include <cstdio>

#include "ado/Connection.h"
#include "ado/Database.h"
#include "ado/Error.h"
#include "ado/JetFileProcess.h"
#include "ado/SqlLexer.h"
#include "com/ComUtil.h"
#include "win32/Path.h"

namespace ado {
namespace {

std::u16string ColumnSql(const JetColumnInfo& c, bool withDefault) {
  std::u16string sql = Bracket(c.name) + u" " + (c.type.identity ? u"COUNTER" : DeclaredType(c.type));
  if (c.notNull) sql += u" NOT NULL";
  if (withDefault && c.defaultText && !c.defaultText->empty()) sql += u" DEFAULT " + *c.defaultText;
  return sql;
}

std::u16string ColumnList(const std::vector<std::u16string>& columns) {
  std::u16string sql;
  for (const std::u16string& c : columns) sql += (sql.empty() ? u"" : u", ") + Bracket(c);
  return sql;
}

std::u16string CreateTableSql(const JetTableInfo& t, bool withDefaults) {
  std::u16string sql = u"CREATE TABLE " + Bracket(t.name) + u" (";
  for (size_t i = 0; i < t.columns.size(); ++i) sql += (i ? u", " : u"") + ColumnSql(t.columns[i], withDefaults);
  // The primary key has to go inside CREATE TABLE as a constraint; CreateTable skips it when it
  // makes the other indexes.
  for (const JetIndexInfo& idx : t.indexes)
    if (idx.primary)
      sql += u", CONSTRAINT " + Bracket(idx.name) + u" PRIMARY KEY (" + ColumnList(idx.columns) + u")";
  return sql + u")";
}

// A default Jet kept but this engine cannot read (a function of Access, a
// form's expression) is the designer's convenience, not data: the table is
// made without defaults rather than not at all.
void CreateTable(Connection& c, const JetTableInfo& t) {
  try {
    c.Execute(CreateTableSql(t, true));
  } catch (const _com_error&) {
    // Nothing catches an error from this second attempt, so a failure the defaults did not cause
    // ends the import.
    c.Execute(CreateTableSql(t, false));
  }
  for (const JetIndexInfo& idx : t.indexes) {
    if (idx.primary) continue;
    c.Execute(std::u16string(idx.unique ? u"CREATE UNIQUE INDEX " : u"CREATE INDEX ") + Bracket(idx.name) +
              u" ON " + Bracket(t.name) + u" (" + ColumnList(idx.columns) + u")" +
              (idx.ignoreNulls ? u" WITH IGNORE NULL" : u""));
  }
}

void CopyRows(Connection& c, JetFileProcess& source, const JetTableInfo& t) {
  std::vector<std::u16string> names;
  std::u16string marks;
  for (const JetColumnInfo& col : t.columns) {
    names.push_back(col.name);
    marks += marks.empty() ? u"?" : u", ?";
  }
  Statement insert(c.Handle(), u"INSERT INTO " + Bracket(t.name) + u" (" + ColumnList(names) + u") VALUES (" +
                                   marks + u")");
  source.ReadRows(t.name, [&](const std::vector<Cell>& row) {
    // SQLite numbers parameters from 1, so row[0] goes to the first mark. Cells must come in the
    // order of t.columns, which fixed the column list.
    for (size_t i = 0; i < row.size(); ++i) insert.Bind(static_cast<int>(i + 1), row[i]);
    insert.Run();
    insert.Reset();
  });
}

void Exec(Connection& c, const char* sql) {
  if (sqlite3_exec(c.Handle(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) RaiseEngineError(c.Handle());
}

}  // namespace

void ImportJetFile(const std::u16string& source, const std::u16string& destination) {
  JetFileProcess jet(source);
  // Outside the try on purpose of order: if this raises, the handler below does not delete a file
  // that was already there.
  CreateDatabase(destination);
  try {
    Connection c;
    c.Open(destination);
    // Without an open transaction SQLite would commit each inserted row by itself.
    Exec(c, "BEGIN");
    for (const JetTableInfo& t : jet.Tables()) {
      CreateTable(c, t);
      CopyRows(c, jet, t);
    }
    Exec(c, "COMMIT");
  } catch (...) {
    // The connection lives inside the try, so it is destroyed before the file is removed.
    std::remove(win32::NativePath(destination).c_str());
    throw;
  }
}

}  // namespace ado
