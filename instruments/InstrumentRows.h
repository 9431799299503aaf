// How an instrument finds its own row of a screen-file table while it
// loads: the table of the record's class, the row "ControlID = %d".
#pragma once

#include "db/CADOException.h"
#include "db/CADORecordset.h"
#include "instruments/CInstrument.h"

// Opens the record's table on the screen database and moves to the
// instrument's row: kLoaded, kLoadNoTable or kLoadMissingRow.
inline int OpenInstrumentRow(CADORecordset& record, int controlId, bool readOnly = true) {
  try {
    if (!record.OpenTable(CADORecordset::openTable, readOnly)) return CInstrument::kLoadNoTable;
  } catch (CADOException* e) {
    e->Delete();
    return CInstrument::kLoadNoTable;
  }
  CString criterion;
  criterion.Format(u"ControlID = %d", controlId);
  return record.Find(criterion) ? CInstrument::kLoaded : CInstrument::kLoadMissingRow;
}
