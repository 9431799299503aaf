// One vertical merge waiting to be applied to the last Word table a report
// section made; the entries sit in the program's list m_listReportCells
// (db/ProgramObjects), added and freed by the section that made the table.
#pragma once

#include <cstdint>

class CWordTable;

struct TCellStruct {
  int32_t column;    // from 1
  int32_t firstRow;  // from 1
  int32_t lastRow;   // from 1
};

// Adds a merge of `column` over rows first..last of the table; a group of
// one row needs none and adds nothing.
void AddReportCellMerge(int column, int firstRow, int lastRow);
// Drops and frees every waiting merge. A section calls it before it lays
// out a Word table's rows: merges left by a table that a failed call of the
// word processor stopped must not land on this one.
void ClearReportCellMerges();
// Applies the waiting merges to `table` in the order they were added (the
// first row's cell with the last row's), then empties the list from its
// tail, freeing each entry.
void ApplyReportCellMerges(CWordTable& table);
