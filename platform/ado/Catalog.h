// The ADOX catalogue operations the suite uses, over a connection: tables
// made from a key column description, indexes, and the seed of an
// auto-number column (the number the next new row gets).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ado/Connection.h"
#include "ado/JetType.h"

namespace ado {

class Catalog {
 public:
  explicit Catalog(ConnectionPtr connection) : connection_(std::move(connection)) {}

  bool TableExists(std::u16string_view table);
  void DeleteTable(std::u16string_view table);
  // A table of one required key column, the primary key "PrimaryKey".
  void CreateKeyedTable(std::u16string_view table, std::u16string_view column, const ColumnType& type,
                        std::u16string_view defaultText);
  void CreateIndex(std::u16string_view table, std::u16string_view index, const std::vector<std::u16string>& columns,
                   bool unique, bool ignoreNulls);

  // nullopt when the table or the column is not there. The seed of a
  // column that is no auto-number is 0.
  std::optional<int> IdentitySeed(std::u16string_view table, std::u16string_view column);
  bool SetIdentitySeed(std::u16string_view table, std::u16string_view column, int seed);

 private:
  const TableDef* Table(std::u16string_view table);

  ConnectionPtr connection_;
};

}  // namespace ado
