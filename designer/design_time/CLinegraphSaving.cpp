// The line graph's row as the canvas saves it: every column the designer
// edits, in a new row for a new graph or over the one it was loaded from.
#include "db/CADORecordset.h"
#include "designer/design_time/CLinegraphInstrument.h"
#include "instruments/CScreen.h"
#include "instruments/LinegraphRows.h"

namespace design {

namespace {

// The row of the control id, edited, or a new one for it; false when the
// table cannot be opened.
template <class Row>
bool EditOrAddLinegraphRow(Row& row, int controlId) {
  try {
    if (!row.OpenTable(CADORecordset::openTable, false)) return false;
  } catch (CADOException* error) {
    error->Delete();
    return false;
  }
  CString criterion;
  criterion.Format(u"ControlID = %d", controlId);
  if (row.Find(criterion)) {
    row.Edit();
    return true;
  }
  row.AddNew();
  row.ControlID = static_cast<short>(controlId);
  return true;
}

}  // namespace

bool CLinegraphInstrument::SaveToDatabase() {
  CADODatabase* database = &m_screen->ScreenDatabase();
  if (IsSingle()) {
    CRecLinegraph row(database);
    if (!EditOrAddLinegraphRow(row, m_controlId)) return false;
    WriteSingleRow(row);
    return row.Update();
  }
  CRecMultiLine row(database);
  if (!EditOrAddLinegraphRow(row, m_controlId)) return false;
  WriteMultiRow(row);
  return row.Update();
}

}  // namespace design
