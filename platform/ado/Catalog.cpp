/*
 * Existing tables are looked up by name in the connection's schema, then changed by DDL or by a
 * write to the identity sequence. The methods that issue DDL end with SchemaChanged, so the next
 * lookup loads the schema afresh. A TableDef pointer belongs to the connection's schema, so each
 * method fetches its own and keeps none between calls.
 */
#include "ado/Catalog.h"

#include "ado/Ddl.h"
#include "ado/Error.h"
#include "ado/Sqlite.h"

namespace ado {

const TableDef* Catalog::Table(std::u16string_view table) { return connection_->CurrentSchema().FindTable(table); }

bool Catalog::TableExists(std::u16string_view table) { return Table(table) != nullptr; }

void Catalog::DeleteTable(std::u16string_view table) {
  const TableDef* def = Table(table);
  if (!def) RaiseError(kErrItemNotFound, u"Item cannot be found in the collection corresponding to the requested name or ordinal.", u"ADOX.Tables");
  RunStatement(connection_->Handle(), u"DROP TABLE " + Bracket(def->name));
  connection_->SchemaChanged();
}

void Catalog::CreateKeyedTable(std::u16string_view table, std::u16string_view column, const ColumnType& type,
                               std::u16string_view defaultText) {
  TableDef def;
  def.name = table;
  ColumnDef key;
  key.name = column;
  key.type = type;
  key.notNull = true;
  if (!defaultText.empty()) key.defaultSql = TranslateLiterals(defaultText);
  def.columns.push_back(std::move(key));
  def.constraints.push_back({ConstraintDef::PrimaryKey, u"PrimaryKey", {std::u16string(column)}, {}});
  def.Normalize();
  ado::CreateTable(connection_->Handle(), def);
  connection_->SchemaChanged();
}

void Catalog::CreateIndex(std::u16string_view table, std::u16string_view index,
                          const std::vector<std::u16string>& columns, bool unique, bool ignoreNulls) {
  const TableDef* def = Table(table);
  if (!def) RaiseError(kErrItemNotFound, u"Item cannot be found in the collection corresponding to the requested name or ordinal.", u"ADOX.Tables");
  ado::CreateIndex(connection_->Handle(), def->name, index, columns, unique, ignoreNulls);
  connection_->SchemaChanged();
}

std::optional<int> Catalog::IdentitySeed(std::u16string_view table, std::u16string_view column) {
  const TableDef* def = Table(table);
  const ColumnDef* col = def ? def->FindColumn(column) : nullptr;
  if (!col) return std::nullopt;
  if (!col->type.identity) return 0;
  // An empty, unseeded table counts from 0, so with an increment of 1 its seed reads as 1.
  const int64_t last = connection_->LastStoredIdentity(def->name, def->identityIncrement).value_or(0);
  return static_cast<int>(last + def->identityIncrement);
}

bool Catalog::SetIdentitySeed(std::u16string_view table, std::u16string_view column, int seed) {
  const TableDef* def = Table(table);
  const ColumnDef* col = def ? def->FindColumn(column) : nullptr;
  if (!col) return false;
  // Nothing is written for a column that is no auto-number; false is kept for a missing table or
  // column.
  if (!col->type.identity) return true;
  // The sequence holds the last number given, so the seed goes in one increment back: seed 100
  // with increment 5 stores 95, and IdentitySeed reads 95 + 5 = 100 unless a stored row is already
  // past 95.
  WriteSequence(connection_->Handle(), def->name, int64_t{seed} - def->identityIncrement);
  return true;
}

}  // namespace ado
