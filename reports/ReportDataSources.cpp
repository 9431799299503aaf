/*
 * Opens a report's data and closes it again, turning a thrown database error into a message and a
 * false result.
 */
#include "reports/ReportDataSources.h"

#include "datafiles/DataFileCheck.h"

bool OpenReportRecord(CADORecordset& record, LPCTSTR query, HWND owner, const CString& reportedName) {
  try {
    if (query != nullptr) return record.Open(CADORecordset::openQuery, query, true);
    return record.OpenTable(CADORecordset::openTable, true);
  } catch (CADOException* error) {
    delete error;
    ReportOutdatedDataFile(owner, reportedName);
    return false;
  }
}

ReportDataCloser::~ReportDataCloser() {
  // The record closes first, while its connection is still open.
  if (m_record != nullptr && m_record->IsOpen()) m_record->Close();
  if (m_database.IsOpen()) m_database.Close();
}
