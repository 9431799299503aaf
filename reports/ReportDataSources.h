// The data files a report section reads: a record opened on its query or
// table with a database failure told as an outdated file, and the closing
// of the generator's program-wide connections on every way out.
#pragma once

#include "db/CADODatabase.h"
#include "db/CADORecordset.h"
#include "mfc/CString.h"
#include "win32/UserTypes.h"

// Opens `record` read-only on `query`, or on its whole table when `query`
// is null; a database failure is told as the outdated file `reportedName`
// and gives false.
bool OpenReportRecord(CADORecordset& record, LPCTSTR query, HWND owner, const CString& reportedName);

// Closes a record (when given) and its connection when the section ends.
class ReportDataCloser {
 public:
  ReportDataCloser(CADORecordset* record, CADODatabase& database) : m_record(record), m_database(database) {}
  ~ReportDataCloser();
  ReportDataCloser(const ReportDataCloser&) = delete;
  ReportDataCloser& operator=(const ReportDataCloser&) = delete;

 private:
  CADORecordset* m_record;
  CADODatabase& m_database;
};
