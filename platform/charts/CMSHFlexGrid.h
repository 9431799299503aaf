// The framework wrapper of the hierarchical flex grid, as dialog code binds
// it to a control of its template: the control's properties by their
// accessor names.
#pragma once

#include "charts/CChartWnd.h"
#include "charts/FlexGrid.h"
#include "mfc/CString.h"

// Hands each property call to the grid model of the bound window and keeps no copy, so getters
// show what the model holds now. GetChart() is null while no window is bound and the accessors use
// it unchecked, so create or bind the window first. Row, column and other numeric arguments are
// narrowed from long to int.
class CMSHFlexGrid : public CChartWnd<charts::FlexGrid, charts::FlexGridOf> {
 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CreateChart(charts::kFlexGridClass, dwStyle, rect, pParentWnd, nID);
  }

  long GetRows() const { return GetChart()->Rows(); }
  void SetRows(long rows) { GetChart()->SetRows(int(rows)); }
  long GetCols() const { return GetChart()->Cols(); }
  void SetCols(long cols) { GetChart()->SetCols(int(cols)); }
  void SetFixedRows(long rows) { GetChart()->SetFixedRows(int(rows)); }
  void SetFixedCols(long cols) { GetChart()->SetFixedCols(int(cols)); }
  CString GetTextMatrix(long row, long col) const { return CString(GetChart()->TextMatrix(int(row), int(col)).c_str()); }
  void SetTextMatrix(long row, long col, LPCTSTR text) { GetChart()->SetTextMatrix(int(row), int(col), text); }
  long GetColWidth(long col) const { return GetChart()->ColWidth(int(col)); }
  void SetColWidth(long col, long twips) { GetChart()->SetColWidth(int(col), int(twips)); }
  void SetMergeCells(long mode) { GetChart()->SetMergeCells(int(mode)); }
  // BOOL is an integer type, so the comparison makes any nonzero value count as true, not just
  // TRUE.
  void SetMergeCol(long col, BOOL merge) { GetChart()->SetMergeCol(int(col), merge != FALSE); }
  void SetAppearance(long appearance) { GetChart()->SetAppearance(int(appearance)); }
  void SetBorderStyle(long style) { GetChart()->SetBorderStyle(int(style)); }
  void Refresh() { GetChart()->Refresh(); }
};
