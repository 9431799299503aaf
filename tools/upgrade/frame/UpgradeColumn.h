// A column as the upgrade steps describe it: its name, the SQL type word
// the engine's ALTER TABLE takes ("SMALLINT", "VARCHAR(50)", "YESNO" ...),
// its default text and whether it is NOT NULL.
#pragma once

#include "db/TADOFieldInfo.h"

TADOFieldInfo UpgradeColumn(LPCTSTR name, LPCTSTR sqlType, LPCTSTR defaultText = _T(""), bool notNull = false);

// A column added to a table that has rows, and the value (SQL literal) the
// rows already there get.
struct UpgradeRowColumn {
  TADOFieldInfo column;
  const TCHAR* rowValue;
};

// A table and one of its columns, by name.
struct TableColumn {
  const TCHAR* table;
  const TCHAR* column;
};
