// Walking the rows of an open recordset and opening several record tables
// at once, as the session helpers do it.
#pragma once

#include <initializer_list>

#include "db/CADORecordset.h"

// Calls row() on every row from the first to the last, each loaded into the
// record's members, until row() answers false; answers whether every row
// was visited.
template <class Row>
bool ForEachRow(CADORecordset& records, Row&& row) {
  if (records.GetRecordCount() == 0) return true;
  for (records.MoveFirst(); !records.IsEOF(); records.MoveNext()) {
    if (!row()) return false;
  }
  return true;
}

// The same from the last row back to the first, so that the current row may
// be deleted on the way.
template <class Row>
bool ForEachRowBackward(CADORecordset& records, Row&& row) {
  if (records.GetRecordCount() == 0) return true;
  for (records.MoveLast(); !records.IsBOF(); records.MovePrevious()) {
    if (!row()) return false;
  }
  return true;
}

// Opens each record's own table in turn (first row current). A database
// failure is discarded and answers false; the tables opened so far stay
// open until their records are closed or destroyed.
inline bool OpenRecordTables(std::initializer_list<CADORecordset*> records, bool readOnly) {
  try {
    for (CADORecordset* record : records) record->OpenTable(CADORecordset::openTable, readOnly);
    return true;
  } catch (CADOException* e) {
    e->Delete();
    return false;
  }
}

// Opens a query on the record (first row current); false, with the failure
// discarded, when the database layer raises one.
inline bool OpenRecordQuery(CADORecordset& record, LPCTSTR sql, bool readOnly) {
  try {
    record.Open(CADORecordset::openQuery, sql, readOnly);
    return true;
  } catch (CADOException* e) {
    e->Delete();
    return false;
  }
}
