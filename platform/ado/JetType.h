// Column types: the Jet type names that SQL text uses, the declared type
// the column gets in the SQLite schema (from which it is read back), and
// what ADO reports for it (type code, defined size, attributes).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ado/AdoDefs.h"

namespace ado {

struct ColumnType {
  DataTypeEnum type = adEmpty;
  int size = 0;   // characters of a text column; precision of a decimal
  int scale = 0;  // decimal places of a decimal
  bool identity = false;  // COUNTER / AUTOINCREMENT / "int identity"

  bool IsText() const { return type == adVarWChar || type == adWChar || type == adLongVarWChar; }
  bool operator==(const ColumnType&) const = default;
};

// A Jet type name with its arguments ("VARCHAR", 50), ("YESNO"), ("COUNTER").
// Also reads back the declared types that DeclaredType writes. nullopt for
// a name Jet does not know.
std::optional<ColumnType> ParseJetType(std::u16string_view name, std::optional<int> size = std::nullopt,
                                       std::optional<int> scale = std::nullopt);
// The same from a whole declared type text such as "VARCHAR(50)".
std::optional<ColumnType> ParseDeclaredType(std::u16string_view declared);

// The declared type written into the schema (identity columns are written
// "INTEGER" by the table builder, which makes them the row id).
std::u16string DeclaredType(const ColumnType& type);

// ADO's DefinedSize of a column of this type.
int DefinedSize(const ColumnType& type);

}  // namespace ado
