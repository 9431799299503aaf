// Fixtures in Jet's own format made from databases of our own (a template
// with the rows a test put in): each table with its columns as Jet typed
// them, required columns, defaults, auto-numbers, the primary key under
// its name and the rows, for JetFileWriter to write as an earlier
// installation would have left the file.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "JetFileWriter.h"
#include "ado/Connection.h"
#include "ado/Sqlite.h"
#include "ado/SqlLexer.h"

namespace testsupport {

inline JetType JetTypeOf(const ado::ColumnType& t) {
  switch (t.type) {
    case ado::adBoolean: return JetType::Boolean;
    case ado::adUnsignedTinyInt: return JetType::Byte;
    case ado::adSmallInt: return JetType::Integer;
    case ado::adInteger: return JetType::Long;
    case ado::adCurrency: return JetType::Currency;
    case ado::adSingle: return JetType::Single;
    case ado::adDouble: case ado::adNumeric: return JetType::Double;
    case ado::adDate: return JetType::DateTime;
    case ado::adVarWChar: case ado::adWChar: return JetType::Text;
    case ado::adLongVarWChar: return JetType::Memo;
    case ado::adVarBinary: return JetType::Binary;
    case ado::adLongVarBinary: return JetType::OleObject;
    case ado::adGUID: return JetType::Guid;
    default: throw std::runtime_error("no Jet type for a column");
  }
}

inline JetValue JetValueOf(const ado::Cell& cell, JetType type) {
  if (type == JetType::Boolean) return cell.IsNumber() && cell.Number() != 0;
  if (cell.IsNull()) return JetValue{};
  switch (type) {
    case JetType::Byte: case JetType::Integer: case JetType::Long: return static_cast<int64_t>(cell.Number());
    case JetType::Currency: return static_cast<int64_t>(cell.Number() * 10000.0);
    case JetType::Single: case JetType::Double: case JetType::DateTime: return cell.Number();
    case JetType::Text: case JetType::Memo: return cell.Text();
    default: return cell.Bytes();
  }
}

inline std::vector<JetTable> JetTablesOf(const std::u16string& databasePath) {
  ado::Connection c;
  c.Open(databasePath);
  std::vector<JetTable> tables;
  for (const std::u16string& name : c.TableNames()) {
    const ado::TableDef& def = *c.CurrentSchema().FindTable(name);
    JetTable t{def.name};
    for (const ado::ColumnDef& col : def.columns) {
      JetColumn j{col.name, JetTypeOf(col.type), col.type.size, col.notNull, col.type.identity};
      if (col.defaultSql) j.defaultValue = *col.defaultSql;
      t.columns.push_back(j);
      if (!col.keyName.empty()) t.indexes.push_back({col.keyName, {col.name}, true});
    }
    for (const ado::ConstraintDef& k : def.constraints)
      if (k.kind == ado::ConstraintDef::PrimaryKey) t.indexes.push_back({k.name, k.columns, true});
    ado::Statement rows(c.Handle(), u"SELECT * FROM " + ado::Bracket(name));
    while (rows.Step()) {
      std::vector<JetValue> row;
      for (size_t i = 0; i < t.columns.size(); ++i)
        row.push_back(JetValueOf(rows.Column(static_cast<int>(i)), t.columns[i].type));
      t.rows.push_back(std::move(row));
    }
    tables.push_back(std::move(t));
  }
  return tables;
}

}  // namespace testsupport
