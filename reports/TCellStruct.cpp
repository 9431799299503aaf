/*
 * Queues vertical cell merges in a program-wide list while a table's rows are laid out, then
 * carries them out on the finished Word table. Applying empties the queue on success and on
 * failure alike.
 */
#include "reports/TCellStruct.h"

#include "db/ProgramObjects.h"
#include "reports/CWordCell.h"
#include "reports/CWordTable.h"

void AddReportCellMerge(int column, int firstRow, int lastRow) {
  if (firstRow == lastRow) return;
  Program().m_listReportCells.AddTail(new TCellStruct{column, firstRow, lastRow});
}

void ClearReportCellMerges() {
  // The list holds untyped pointers, so each entry must be cast back before delete can free it.
  CPtrList& cells = Program().m_listReportCells;
  while (!cells.IsEmpty()) delete static_cast<TCellStruct*>(cells.RemoveTail());
}

void ApplyReportCellMerges(CWordTable& table) {
  CPtrList& cells = Program().m_listReportCells;
  try {
    for (POSITION position = cells.GetHeadPosition(); position != nullptr;) {
      const auto* merge = static_cast<const TCellStruct*>(cells.GetNext(position));
      CWordCell first(table.Cell(merge->firstRow, merge->column));
      CWordCell last(table.Cell(merge->lastRow, merge->column));
      first.Merge(last.m_lpDispatch);
    }
  } catch (...) {
    // The list is emptied all the same, so the next table starts clean.
    ClearReportCellMerges();
    throw;
  }
  ClearReportCellMerges();
}
