// Writing rows through the record classes, as the build tools fill the files
// they make.
#pragma once

#include <utility>

#include "db/CADODatabase.h"
#include "db/CADORecordset.h"

// Adds one row through a record of the table (made with the database and
// `arguments`); fill sets its members.
template <class Record, class Fill, class... Arguments>
void AddRow(CADODatabase& database, Fill&& fill, Arguments... arguments) {
  Record record(&database, arguments...);
  record.OpenTable(CADORecordset::openTable, false);
  record.AddNew();
  std::forward<Fill>(fill)(record);
  record.Update();
  record.Close();
}
