// Turns a report-view list of a statistics dialog into a read-only table:
// the user marks a rectangular block of cells by dragging with the left
// button and copies it with Ctrl+C as tab-separated text. The list's own
// mouse handling is switched off; its mouse, character, wheel and scroll
// messages go to the owning dialog, which hands them to this grid.
#pragma once

#include "mfc/CListCtrl.h"
#include "mfc/CPoint.h"
#include "mfc/CRect.h"
#include "mfc/CString.h"

class CStatisticsGrid {
 public:
  // Why a cell is tested: drawing and invalidation show only cells that are
  // in view; copying takes every row of the range, scrolled out or not.
  enum class CellTest { kDraw, kCopy };

  // Subclasses the list and stores the owner in its user data. Call after
  // the owner made the columns.
  void Attach(CWnd* owner, CListCtrl* list);

  // The owner's handlers; points are in the coordinates of the window that
  // received the message (the list when forwarded, the dialog otherwise).
  void OnLButtonDown(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnChar(UINT character, UINT repeat, UINT flags);
  void OnMouseWheel(UINT flags, short delta, CPoint point);
  void OnVScroll(UINT code, UINT position, HWND scrollWindow);

  void NormalizeSelection();
  void InvalidateSelection();
  // The marked cells as rows of tab-separated texts joined by line feeds.
  CString SelectionText();
  void CopySelectionToClipboard();
  // The rectangle the cell's text occupies (list coordinates).
  CRect CellTextRect(int row, int column, const CString& text) const;
  bool IsCellMarked(int row, int column, CellTest test);
  bool Dragging() const { return m_dragging; }

  int m_anchorRow = -1, m_anchorColumn = -1;
  int m_endRow = -1, m_endColumn = -1;

  static LRESULT CALLBACK ListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  // The label rectangle of a cell (the item for column 0).
  CRect LabelRect(int row, int column) const;
  bool RightAligned(int column) const;
  int ColumnCount() const;
  int RowHeight(int row) const;
  // x moved inside the last column when it lies right of it.
  int ClampedHitX(int x) const;
  // Hit-tests a point: true on an item label (row and column set); false
  // otherwise, with column set when the point lies below the last row.
  bool HitCell(CPoint point, int& row, int& column) const;
  void ScrollRows(int pixels);
  bool Scrollable() const;

  CWnd* m_owner = nullptr;
  CListCtrl* m_list = nullptr;
  WNDPROC m_oldListProc = nullptr;
  CPoint m_startPoint{0, 0};
  CPoint m_currentPoint{0, 0};
  bool m_dragging = false;
  // Set while the list hands a message on, so a press on the dialog itself
  // is told apart from one on the list.
  bool m_pressOnList = false;
};
