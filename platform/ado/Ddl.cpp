#include "ado/Ddl.h"

#include <sqlite3.h>

#include <algorithm>

#include "ado/Error.h"
#include "ado/JetSql.h"
#include "ado/Sqlite.h"
#include "ado/TextCompare.h"
#include "ado/TokenCursor.h"
#include "win32/Utf.h"

namespace ado {
namespace {

std::u16string ColumnSql(const ColumnDef& col) {
  TableDef one;
  one.columns.push_back(col);
  const std::u16string sql = one.CreateSql(u"x");
  // "CREATE TABLE [x] (" ... ")"
  const size_t start = sql.find(u'(') + 1;
  return sql.substr(start, sql.size() - start - 1);
}

std::optional<int64_t> ReadSequence(sqlite3* db, std::u16string_view table) {
  Statement has(db, u"SELECT 1 FROM sqlite_master WHERE name = 'sqlite_sequence'");
  if (!has.Step()) return std::nullopt;
  Statement st(db, u"SELECT seq FROM sqlite_sequence WHERE name = ? COLLATE NOCASE");
  st.Bind(1, Cell(std::u16string(table)));
  if (!st.Step()) return std::nullopt;
  return st.Column(0).Integer();
}

// The expression that carries an old column's values into its new type.
std::u16string CopyExpression(const ColumnDef& from, const ColumnDef& to) {
  std::u16string e = Bracket(from.name);
  if (to.type.type == adBoolean && from.type.type != adBoolean)
    e = u"CASE WHEN " + e + u" IS NULL THEN NULL WHEN " + e + u" <> 0 THEN -1 ELSE 0 END";
  if ((to.type.type == adVarWChar || to.type.type == adWChar) && to.type.size > 0) {
    const std::string n = std::to_string(to.type.size);
    e = u"substr(" + e + u", 1, " + std::u16string(n.begin(), n.end()) + u")";
  }
  if (to.notNull && to.defaultSql) e = u"coalesce(" + e + u", " + *to.defaultSql + u")";
  return e;
}

// (Re)writes the triggers that keep a table's stored values in Jet's form.
void WriteRules(sqlite3* db, const TableDef& table) {
  for (const char16_t* kind : {u"Insert", u"Update"})
    RunStatement(db, u"DROP TRIGGER IF EXISTS " + Bracket(table.RuleName() + kind));
  for (const std::u16string& sql : table.RulesSql()) RunStatement(db, sql);
}

// A statement's own transaction; inside the caller's transaction (a
// BeginTrans of the connection) a savepoint, so that the caller's rollback
// also undoes the statement.
class Transaction {
 public:
  explicit Transaction(sqlite3* db) : db_(db), nested_(sqlite3_get_autocommit(db) == 0) {
    RunStatement(db_, nested_ ? u"SAVEPOINT ddl_statement" : u"BEGIN IMMEDIATE");
  }
  ~Transaction() {
    if (done_) return;
    sqlite3_exec(db_, nested_ ? "ROLLBACK TO ddl_statement; RELEASE ddl_statement" : "ROLLBACK", nullptr, nullptr,
                 nullptr);
  }
  void Commit() {
    RunStatement(db_, nested_ ? u"RELEASE ddl_statement" : u"COMMIT");
    done_ = true;
  }

 private:
  sqlite3* db_;
  bool nested_;
  bool done_ = false;
};

// The definition under another name, the name written as given.
std::u16string CreateSqlNamed(const TableDef& table, std::u16string_view nameSql) {
  const std::u16string placeholder = u"x";
  const std::u16string sql = table.CreateSql(placeholder);
  const size_t columns = std::u16string_view(u"CREATE TABLE ").size() + Bracket(placeholder).size();
  return u"CREATE TABLE " + std::u16string(nameSql) + sql.substr(columns);
}

// A table name in double quotes, the form SQLite writes when it renames a
// table: rebuilt tables keep the definition text a rename gave them.
std::u16string DoubleQuoted(std::u16string_view name) {
  std::u16string out = u"\"";
  for (char16_t c : name) {
    out += c;
    if (c == u'"') out += c;
  }
  return out + u"\"";
}

// Replaces a table by one built from a new definition, keeping its rows (for
// the columns both have), its indexes (those whose columns still exist), its
// auto-number position and the views over it.
// The rows wait in a temporary table while the table is dropped and made
// again under its own name: a rename would make SQLite read and check the
// definition of every table, index and trigger of the file, twice, where a
// table made or dropped costs only its own entries.
// With `keepRowIds` the table keeps its row ids and auto-number position as
// an ALTER in place would, else rows are numbered again in order; the
// definition text names the table as `nameSql` writes it.
void RebuildTable(sqlite3* db, const TableDef& before, const TableDef& after, std::u16string_view nameSql,
                  bool keepRowIds) {
  Transaction tx(db);
  const std::optional<int64_t> seq = ReadSequence(db, before.name);
  std::vector<std::u16string> indexes;
  {
    Statement st(db, u"SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL");
    st.Bind(1, Cell(before.name));
    while (st.Step()) indexes.push_back(st.Column(0).Text());
  }
  // The waiting table checks the rows as the new definition does, but keeps
  // no auto-number position: a temporary sqlite_sequence would hide the
  // file's own from every later statement of the connection.
  const std::u16string work = u"temp." + Bracket(before.name + u"$rebuild");
  std::u16string waiting = CreateSqlNamed(after, work);
  for (size_t at; (at = waiting.find(u" PRIMARY KEY AUTOINCREMENT")) != std::u16string::npos;)
    waiting.erase(at + std::u16string_view(u" PRIMARY KEY").size(), std::u16string_view(u" AUTOINCREMENT").size());
  RunStatement(db, waiting);
  // An auto-number column is the row id already.
  const bool rowIds = keepRowIds && !before.Identity();
  std::u16string targets = rowIds ? u"_ROWID_" : u"", sources = targets, all = targets;
  for (const ColumnDef& to : after.columns) {
    all += (all.empty() ? u"" : u", ") + Bracket(to.name);
    const ColumnDef* from = before.FindColumn(to.name);
    if (!from) continue;
    targets += (targets.empty() ? u"" : u", ") + Bracket(to.name);
    sources += (sources.empty() ? u"" : u", ") + CopyExpression(*from, to);
  }
  const std::u16string table = u"main." + Bracket(before.name);
  if (!targets.empty())
    RunStatement(db, u"INSERT INTO " + work + u" (" + targets + u") SELECT " + sources + u" FROM " + table);
  RunStatement(db, u"DROP TABLE " + table);
  RunStatement(db, CreateSqlNamed(after, nameSql));
  RunStatement(db, u"INSERT INTO " + table + u" (" + all + u") SELECT " + all + u" FROM " + work);
  RunStatement(db, u"DROP TABLE " + work);
  for (const std::u16string& index : indexes)
    sqlite3_exec(db, win32::ToUtf8(index).c_str(), nullptr, nullptr, nullptr);  // gone columns drop their index
  WriteRules(db, after);
  if (keepRowIds) {
    // As an ALTER in place would: the auto-number position as it was, and
    // none where there was none.
    if (seq)
      WriteSequence(db, before.name, *seq);
    else if (after.Identity())
      RunStatement(db, u"DELETE FROM sqlite_sequence WHERE name = " + Quote(before.name) + u" COLLATE NOCASE");
  } else if (seq && after.Identity()) {
    const std::optional<int64_t> now = ReadSequence(db, before.name);
    WriteSequence(db, before.name, std::max(*seq, now.value_or(0)));
  }
  tx.Commit();
}

// SQLite adds a plain column in place; it refuses an auto-number and a
// required column without a default, which take a rebuild.
bool AddColumnInPlace(sqlite3* db, const TableDef& before, const ColumnDef& col) {
  if (col.type.identity) return false;
  const std::u16string sql = u"ALTER TABLE " + Bracket(before.name) + u" ADD COLUMN " + ColumnSql(col);
  if (sqlite3_exec(db, win32::ToUtf8(sql).c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  TableDef after = before;
  after.columns.push_back(col);
  WriteRules(db, after);
  return true;
}

TableDef AddColumn(sqlite3* db, const TableDef& before, const ColumnDef& col) {
  TableDef after = before;
  after.columns.push_back(col);
  if (AddColumnInPlace(db, before, col)) return after;
  after.Normalize();
  RebuildTable(db, before, after, DoubleQuoted(before.name), false);
  return after;
}

// A default SQLite's ADD COLUMN takes as it stands: a text, NULL or a
// number, signed as the parser writes it ("- 1").
bool ConstantDefault(const std::u16string& sql) {
  if (EqualNoCase(sql, u"NULL")) return true;
  if (sql.size() >= 2 && sql.front() == u'\'' && sql.back() == u'\'') return true;
  size_t number = 0;
  if (number < sql.size() && (sql[number] == u'-' || sql[number] == u'+')) ++number;
  if (number < sql.size() && sql[number] == u' ') ++number;
  return number < sql.size() && sql.find_first_not_of(u"0123456789.", number) == std::u16string::npos;
}

bool AddsInPlace(const ColumnDef& col) {
  if (col.type.identity || !col.keyName.empty()) return false;
  if (col.defaultSql && !ConstantDefault(*col.defaultSql)) return false;
  return !col.notNull || (col.defaultSql && !EqualNoCase(*col.defaultSql, u"NULL"));
}

// The name as the table's stored definition writes it, when that definition
// is the one this layer writes for the table; none otherwise.
std::optional<std::u16string> CanonicalNameSql(sqlite3* db, const TableDef& table) {
  Statement st(db, u"SELECT sql FROM main.sqlite_master WHERE type = 'table' AND name = ?");
  st.Bind(1, Cell(table.name));
  if (!st.Step() || !st.Column(0).IsText()) return std::nullopt;
  const std::u16string stored = st.Column(0).Text();
  for (std::u16string name : {Bracket(table.name), DoubleQuoted(table.name)})
    if (stored == CreateSqlNamed(table, name)) return name;
  return std::nullopt;
}

// Several columns added by one statement. SQLite's ADD COLUMN reads the whole
// schema of the file again after each column, so where the table is in this
// layer's own form and every column would be added in place, one rebuild
// makes the table SQLite's ADD COLUMNs would have made: the same definition
// text (the columns after the last one, before the table's constraints),
// the same row ids and values. Otherwise the columns go one by one.
void AddColumns(sqlite3* db, const TableDef& before, const std::vector<ColumnDef>& columns) {
  const bool inPlace = std::all_of(columns.begin(), columns.end(), AddsInPlace);
  if (const std::optional<std::u16string> name = inPlace ? CanonicalNameSql(db, before) : std::nullopt) {
    TableDef after = before;
    after.columns.insert(after.columns.end(), columns.begin(), columns.end());
    RebuildTable(db, before, after, *name, true);
    return;
  }
  Transaction tx(db);
  TableDef table = before;
  for (const ColumnDef& col : columns) table = AddColumn(db, table, col);
  tx.Commit();
}

const TableDef& ExistingTable(const Schema& schema, std::u16string_view name) {
  const TableDef* table = schema.FindTable(name);
  if (!table)
    RaiseError(kErrNoTable, u"The Microsoft Jet database engine cannot find the input table or query '" +
                                std::u16string(name) + u"'. Make sure it exists and that its name is spelled correctly.");
  return *table;
}

[[noreturn]] void NoSuchField(std::u16string_view column) {
  RaiseError(kErrGeneric, u"Invalid field definition '" + std::u16string(column) + u"' in definition of index or relationship.");
}

// Drops the table's index of that name (case ignored); false when there is
// none.
bool DropIndexNamed(sqlite3* db, const std::u16string& table, const std::u16string& index) {
  std::u16string engineName;
  {
    Statement st(db, u"SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND name = ? COLLATE NOCASE");
    st.Bind(1, Cell(table));
    st.Bind(2, Cell(EngineIndexName(table, index)));
    if (!st.Step()) return false;
    engineName = st.Column(0).Text();
  }
  RunStatement(db, u"DROP INDEX " + Bracket(engineName));
  return true;
}

bool HasPrimaryKey(const TableDef& table) {
  for (const ConstraintDef& k : table.constraints)
    if (k.kind == ConstraintDef::PrimaryKey) return true;
  for (const ColumnDef& col : table.columns)
    if (!col.keyName.empty()) return true;
  return false;
}

void AlterTable(sqlite3* db, const Schema& schema, TokenCursor& c) {
  const TableDef& before = ExistingTable(schema, c.ExpectName());
  TableDef after = before;
  if (c.Accept(u"ADD")) {
    if (StartsConstraint(c)) {
      std::u16string name;
      if (c.Accept(u"CONSTRAINT")) name = c.ExpectName();
      ConstraintDef k = ParseConstraint(c, name);
      for (const auto& col : k.columns)
        if (!before.FindColumn(col)) NoSuchField(col);
      if (k.kind == ConstraintDef::PrimaryKey && k.name.empty()) k.name = u"PrimaryKey";
      // A table has one primary key: Jet refuses a second one.
      if (k.kind == ConstraintDef::PrimaryKey && HasPrimaryKey(before))
        RaiseError(kErrGeneric, u"Table '" + before.name + u"' already has a primary key.");
      after.constraints.push_back(std::move(k));
      after.Normalize();
    } else {
      c.Accept(u"COLUMN");
      std::vector<ColumnDef> added;
      do {
        ColumnDef col = ParseColumnDef(c);
        if (after.FindColumn(col.name))
          RaiseError(kErrGeneric, u"Field '" + col.name + u"' already exists in table '" + before.name + u"'.");
        after.columns.push_back(col);
        added.push_back(std::move(col));
      } while (c.AcceptPunct(u","));
      if (added.size() > 1) {
        if (!c.AtEnd()) c.Fail();
        AddColumns(db, before, added);
        return;
      }
      if (AddColumnInPlace(db, before, added.front())) return;
      after.Normalize();
    }
  } else if (c.Accept(u"DROP")) {
    if (c.Accept(u"CONSTRAINT")) {
      const std::u16string name = c.ExpectName();
      bool found = false;
      for (auto it = after.constraints.begin(); it != after.constraints.end();) {
        const bool match = EqualNoCase(it->name, name);
        found = found || match;
        it = match ? after.constraints.erase(it) : it + 1;
      }
      for (ColumnDef& col : after.columns)
        if (EqualNoCase(col.keyName, name)) col.keyName.clear(), found = true;
      // Jet keeps a table's keys and indexes in one list: the name may be
      // an index's.
      if (!found && DropIndexNamed(db, before.name, name)) return;
      if (!found) RaiseError(kErrGeneric, u"CHECK constraint '" + name + u"' does not exist.");
    } else {
      c.Accept(u"COLUMN");
      const std::u16string name = c.ExpectName();
      if (!before.FindColumn(name)) NoSuchField(name);
      std::erase_if(after.columns, [&](const ColumnDef& col) { return EqualNoCase(col.name, name); });
      std::erase_if(after.constraints, [&](const ConstraintDef& k) {
        for (const auto& col : k.columns)
          if (EqualNoCase(col, name)) return true;
        return false;
      });
    }
  } else if (c.Accept(u"ALTER")) {
    c.Accept(u"COLUMN");
    ColumnDef col = ParseColumnDef(c);
    ColumnDef* target = after.FindColumn(col.name);
    if (!target) NoSuchField(col.name);
    col.name = target->name;
    if (col.keyName.empty()) col.keyName = target->keyName;
    *target = std::move(col);
    after.Normalize();
    if (!c.AtEnd()) c.Fail();
    // A column altered to the definition it has costs no rebuild: the
    // upgrade utilities widen and retype the same columns on every run.
    if (after.CreateSql() == before.CreateSql()) return;
  } else {
    c.Fail();
  }
  if (!c.AtEnd()) c.Fail();
  RebuildTable(db, before, after, DoubleQuoted(before.name), false);
}

void CreateIndexStatement(sqlite3* db, const Schema& schema, TokenCursor& c, bool unique) {
  const std::u16string index = c.ExpectName();
  c.Expect(u"ON");
  const TableDef& table = ExistingTable(schema, c.ExpectName());
  std::vector<std::u16string> columns;
  c.ExpectPunct(u"(");
  do {
    columns.push_back(c.ExpectName());
    c.Accept(u"ASC") || c.Accept(u"DESC");
  } while (c.AcceptPunct(u","));
  c.ExpectPunct(u")");
  bool ignoreNulls = false;
  if (c.Accept(u"WITH")) {
    do {
      if (c.Accept(u"PRIMARY")) {
        unique = true;
      } else if (c.Accept(u"IGNORE")) {
        c.Expect(u"NULL");
        ignoreNulls = true;
      } else if (c.Accept(u"DISALLOW")) {
        c.Expect(u"NULL");
      } else {
        c.Fail();
      }
    } while (!c.AtEnd());
  }
  if (!c.AtEnd()) c.Fail();
  CreateIndex(db, table.name, index, columns, unique, ignoreNulls);
}

// "CREATE VIEW v AS SELECT ...": Jet names a column that two tables of the
// query share "Table.Column"; SQLite would number the second one.
void CreateView(sqlite3* db, const Schema& schema, TokenCursor& c) {
  const std::u16string name = c.ExpectName();
  if (IsPunct(c.Peek(), u"(")) c.TakeGroup();
  c.Expect(u"AS");
  const std::u16string select = TranslateQuery(c.Rest(), schema);
  Statement probe(db, select);
  const int n = probe.ColumnCount();
  std::vector<std::u16string> names;
  for (int i = 0; i < n; ++i) names.push_back(probe.ColumnName(i));
  std::u16string columns;
  for (int i = 0; i < n; ++i) {
    std::u16string column = names[i];
    for (int j = 0; j < n; ++j)
      if (j != i && EqualNoCase(names[j], names[i]) && !probe.OriginTable(i).empty())
        column = probe.OriginTable(i) + u"." + names[i];
    columns += (i ? u", " : u"") + Bracket(column);
  }
  RunStatement(db, u"CREATE VIEW " + Bracket(name) + u" (" + columns + u") AS " + select);
}

}  // namespace

std::u16string EngineIndexName(std::u16string_view table, std::u16string_view index) {
  return std::u16string(table) + u"$" + std::u16string(index);
}

int64_t RunStatement(sqlite3* db, std::u16string_view sql) {
  Statement st(db, sql);
  st.Run();
  return sqlite3_changes64(db);
}

void WriteSequence(sqlite3* db, std::u16string_view table, int64_t seq) {
  Statement update(db, u"UPDATE sqlite_sequence SET seq = ? WHERE name = ?");
  update.Bind(1, Cell(seq));
  update.Bind(2, Cell(std::u16string(table)));
  update.Run();
  if (sqlite3_changes(db) > 0) return;
  Statement insert(db, u"INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)");
  insert.Bind(1, Cell(std::u16string(table)));
  insert.Bind(2, Cell(seq));
  insert.Run();
}

void CreateTable(sqlite3* db, const TableDef& table) {
  RunStatement(db, table.CreateSql());
  WriteRules(db, table);
  // The sequence holds the last number given: one increment below the seed.
  if (table.identitySeed && table.Identity())
    WriteSequence(db, table.name, *table.identitySeed - table.identityIncrement);
  // A table dropped earlier under the same name leaves its lowest number.
  if (table.Identity())
    RunStatement(db, u"DELETE FROM sqlite_sequence WHERE name = " + Quote(LowestIdentityEntry(table.name)));
}

void CreateIndex(sqlite3* db, std::u16string_view table, std::u16string_view index,
                 const std::vector<std::u16string>& columns, bool unique, bool ignoreNulls) {
  std::u16string sql = unique ? u"CREATE UNIQUE INDEX " : u"CREATE INDEX ";
  sql += Bracket(EngineIndexName(table, index)) + u" ON " + Bracket(table) + u" (";
  std::u16string where;
  for (size_t i = 0; i < columns.size(); ++i) {
    sql += (i ? u", " : u"") + Bracket(columns[i]);
    where += (i ? u" AND " : u"") + Bracket(columns[i]) + u" IS NOT NULL";
  }
  sql += u")";
  if (ignoreNulls) sql += u" WHERE " + where;
  RunStatement(db, sql);
}

bool ExecuteDdl(sqlite3* db, const Schema& schema, std::u16string_view sql) {
  TokenCursor c(sql);
  if (c.Accept(u"ALTER")) {
    c.Expect(u"TABLE");
    AlterTable(db, schema, c);
    return true;
  }
  if (c.Accept(u"DROP")) {
    if (!c.Accept(u"INDEX")) return false;
    const std::u16string index = c.ExpectName();
    c.Expect(u"ON");
    const TableDef& table = ExistingTable(schema, c.ExpectName());
    RunStatement(db, u"DROP INDEX " + Bracket(EngineIndexName(table.name, index)));
    return true;
  }
  if (!c.Accept(u"CREATE")) return false;
  if (IsWord(c.Peek(), u"TABLE") || IsWord(c.Peek(), u"TEMPORARY")) {
    TableDef table = ParseCreateTable(sql);
    if (schema.FindTable(table.name) || schema.FindView(table.name))
      RaiseError(kErrTableExists, u"Table '" + table.name + u"' already exists.");
    CreateTable(db, table);
    return true;
  }
  const bool unique = c.Accept(u"UNIQUE");
  if (c.Accept(u"INDEX")) {
    CreateIndexStatement(db, schema, c, unique);
    return true;
  }
  if (c.Accept(u"VIEW")) {
    CreateView(db, schema, c);
    return true;
  }
  return false;
}

}  // namespace ado
