// Fixture rows written through the record classes.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "db/CADODatabase.h"
#include "db/CADORecordset.h"
#include "mfc/CString.h"

namespace fixture {

// Adds one row to the record's table of the database file: fill sets the
// members of the new row.
template <class Record, class... Args>
void AddRow(const CString& path, const std::function<void(Record&)>& fill, Args... args) {
  CADODatabase database;
  ASSERT_TRUE(database.Open(path)) << path;
  Record record(&database, args...);
  record.OpenTable(CADORecordset::openTable, false);
  record.AddNew();
  fill(record);
  record.Update();
}

}  // namespace fixture
