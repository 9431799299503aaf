// What the benchmarks that lay out data files share: paths in the
// program's own form, and rows added through the record classes.
// They lay out the files both sides then read; neither side is timed here.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include "db/CADODatabase.h"
#include "db/CADORecordset.h"
#include "mfc/CString.h"
#include "win32/Path.h"

inline CString SuitePath(const std::filesystem::path& path) {
  return CString(std::u16string_view(win32::WindowsPath(path.string())));
}

template <class Record, class... Args>
void AddRow(CADODatabase& database, const std::function<void(Record&)>& fill, Args... args) {
  Record record(&database, args...);
  record.OpenTable(CADORecordset::openTable, false);
  record.AddNew();
  fill(record);
  record.Update();
}
