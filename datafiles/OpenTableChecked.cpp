// The guarded open of a record class's table: a table that the provider
// refuses, or a first row that does not load (a column the class binds is
// missing), means the file is of an older layout, and the user is told
// which file and which utility instead of seeing the database error.
#include "datafiles/DataFileCheck.h"
#include "db/CADORecordset.h"

bool CADORecordset::OpenTableChecked(CADORecordset* recordset, bool readOnly) {
  if (recordset->IsOpen()) return true;
  try {
    recordset->OpenSource(recordset->GetTableName(), openUnknown, readOnly);
    if (recordset->GetRecordCount() > 0) recordset->MoveFirst();
    return true;
  } catch (CADOException* e) {
    ReportOutdatedDataFile(nullptr, recordset->GetDatabaseFileName());
    e->Delete();
    return false;
  }
}
