// What a recordset knows of each of its columns.
#pragma once

#include <string>

#include "ado/JetType.h"

namespace ado {

struct FieldInfo {
  std::u16string name;
  ColumnType type;
  bool notNull = false;
  bool identity = false;
  bool updatable = false;

  long Attributes() const;
};

}  // namespace ado
