/*
 * Reads chosen columns of a record class's table and either answers every row converted or
 * refuses. The checks go from schema to data: bound columns must exist, each member's declared
 * type must match its kind, and only then are rows read and their cells converted in place. The
 * kinds and types lists run parallel to members, so one index means the same column in all of them
 * and in each row.
 */
#include "db/StoredRecordRows.h"

#include <limits>
#include <optional>

#include "ado/Coerce.h"
#include "ado/JetType.h"

namespace {

const rec::Column* ColumnNamed(std::span<const rec::Column> columns, const std::u16string& name) {
  for (const rec::Column& column : columns)
    if (name == column.name) return &column;
  return nullptr;
}

// The column type a member kind is loaded from as it stands.
bool TypeFits(rec::Kind kind, const ado::ColumnType& type) {
  switch (kind) {
    case rec::Kind::Short: return type.type == ado::adSmallInt;
    case rec::Kind::Byte: return type.type == ado::adUnsignedTinyInt;
    case rec::Kind::Single: return type.type == ado::adSingle;
    case rec::Kind::Text: return type.IsText();
    default: return false;
  }
}

// The stored value as its member holds it; none when it is not plain.
std::optional<ado::Cell> MemberValue(rec::Kind kind, const ado::Cell& stored, const ado::ColumnType& type) {
  const ado::Cell value = ado::NormalizeStored(stored, type);
  // Both bounds are inclusive: a Short takes 32767, while 32768 refuses the read instead of
  // wrapping.
  const auto integerIn = [&](int64_t low, int64_t high) -> std::optional<ado::Cell> {
    if (!value.IsInteger() || value.Integer() < low || value.Integer() > high) return std::nullopt;
    return value;
  };
  switch (kind) {
    case rec::Kind::Short: return integerIn(std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max());
    case rec::Kind::Byte: return integerIn(0, 255);
    case rec::Kind::Single:
      if (!value.IsNumber()) return std::nullopt;
      // Rounding to float and back leaves what a single-precision member can hold: 0.1 becomes
      // about 0.1000000015.
      return ado::Cell(static_cast<double>(static_cast<float>(value.Number())));
    case rec::Kind::Text:
      if (!value.IsText()) return std::nullopt;
      return value;
    default: return std::nullopt;
  }
}

}  // namespace

bool ReadStoredRecordRows(SqliteFileReader& reader, std::u16string_view table, std::span<const rec::Column> columns,
                          std::span<const std::u16string> members, std::vector<SqliteFileReader::Row>& rows) {
  rows.clear();
  // Every column the record class binds must be there, or loading a row
  // through the database layer would fail.
  std::vector<std::u16string> bound;
  for (const rec::Column& column : columns) {
    // Only single columns without a table of their own are handled; any other entry refuses before
    // the file is asked.
    if (column.count != 1 || column.table) return false;
    bound.emplace_back(column.name);
  }
  if (!reader.DeclaredTypes(table, bound)) return false;
  const std::optional<std::vector<std::u16string>> declared = reader.DeclaredTypes(table, members);
  if (!declared) return false;
  std::vector<rec::Kind> kinds;
  std::vector<ado::ColumnType> types;
  for (size_t i = 0; i < members.size(); ++i) {
    const rec::Column* column = ColumnNamed(columns, members[i]);
    const std::optional<ado::ColumnType> type = ado::ParseDeclaredType((*declared)[i]);
    if (!column || !type || !TypeFits(column->kind, *type)) return false;
    kinds.push_back(column->kind);
    types.push_back(*type);
  }
  if (!reader.ReadRows(table, members, rows)) return false;
  for (SqliteFileReader::Row& row : rows) {
    for (size_t i = 0; i < row.size(); ++i) {
      std::optional<ado::Cell> value = MemberValue(kinds[i], row[i], types[i]);
      if (!value) {
        // One unfit cell drops the rows already converted too, so a refusal here leaves no partial
        // result.
        rows.clear();
        return false;
      }
      row[i] = std::move(*value);
    }
  }
  return true;
}
