// The table definitions a data file stores (its CREATE TABLE texts), as the
// database layer reads them back when it opens a file that may come from
// anywhere: columns with their Jet types, sizes, defaults and identity
// arguments, table constraints; then everything the layer derives from a
// definition (the normalised form, its SQL, its Yes/No rules, the declared
// type of each column read back).
#include <cstdint>
#include <string>

#include "ado/TableDef.h"
#include "com/ComError.h"
#include "win32/Utf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string sql = win32::FromUtf8(std::string(reinterpret_cast<const char*>(data), size));
  try {
    ado::TableDef table = ado::ParseCreateTable(sql);
    for (const ado::ColumnDef& column : table.columns) ado::ParseDeclaredType(ado::DeclaredType(column.type));
    table.Normalize();
    table.CreateSql();
    table.RulesSql();
    ado::IdentityIncrementText(table);
  } catch (const _com_error&) {
    // Text that is no definition, as the layer reports it.
  }
  ado::ParseDeclaredType(sql);
  return 0;
}
