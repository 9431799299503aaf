// Turns a report-view list of a statistics dialog into a read-only table:
// the user marks a rectangular block of cells by dragging with the left
// button and copies it with Ctrl+C as tab-separated text. The list's own
// mouse handling is switched off; its mouse, character, wheel and scroll
// messages go to the owning dialog, which hands them to this grid.
#pragma once

#include <functional>
#include <optional>

#include "mfc/CListCtrl.h"
#include "mfc/CPoint.h"
#include "mfc/CRect.h"
#include "mfc/CString.h"
#include "win32/Ctl.h"

class CStatisticsGrid {
 public:
  // Why a cell is tested: drawing and invalidation show only cells that are
  // in view; copying takes every row of the range, scrolled out or not.
  enum class CellTest { kDraw, kCopy };

  // Subclasses the list and stores the owner in its user data. Call after
  // the owner made the columns.
  void Attach(CWnd* owner, CListCtrl* list);
  // Nothing marked, no drag, no focus rectangle.
  void ResetState();

  // The owner's handlers; points are in the coordinates of the window that
  // received the message (the list when forwarded, the dialog otherwise).
  void OnLButtonDown(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnChar(UINT character, UINT repeat, UINT flags);
  void OnMouseWheel(UINT flags, short delta, CPoint point);
  void OnVScroll(UINT code, UINT position, HWND scrollWindow);
  // NM_CUSTOMDRAW of the list: the grid draws every cell's text itself.
  void OnCustomDraw(NMLVCUSTOMDRAW* draw, LRESULT* result);
  // HDN_ENDTRACKW and HDN_ITEMCHANGEDW of the list's header.
  void OnHeaderEndTrack(NMHEADER* header, LRESULT* result);
  void OnHeaderItemChanged(NMHEADER* header, LRESULT* result);
  // A dialog with its own list colours: every cell is drawn in this text
  // colour, and a marked one in the colour that contrasts with the
  // highlight (instead of white).
  void SetListTextColour(COLORREF colour) { m_listTextColour = colour; }
  // Told each time the list passes a press or a scroll on to the owner:
  // the user is working this list.
  void SetListInputNote(std::function<void()> note) { m_listInputNote = std::move(note); }
  // Whether a scroll-bar scroll first draws the list anew at once (so by
  // default); a dialog that leaves the list to its own painting turns it off.
  void SetRepaintBeforeScroll(bool repaint) { m_repaintBeforeScroll = repaint; }

  void NormalizeSelection();
  void InvalidateSelection();
  // The marked cells as rows of tab-separated texts joined by line feeds.
  CString SelectionText();
  void CopySelectionToClipboard();
  // The rectangle the cell's text occupies (list coordinates).
  CRect CellTextRect(int row, int column, const CString& text) const;
  bool IsCellMarked(int row, int column, CellTest test);
  bool Dragging() const { return m_dragging; }
  // Forgets the mark without repainting (a sort moves the rows under it).
  void ClearMark() { m_anchorRow = m_anchorColumn = m_endRow = m_endColumn = -1; }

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
  // Whether the drag rectangle meets a cell's text rectangle, as the test
  // asks.
  bool DragMeets(CRect text, CellTest test) const;
  void ScrollRows(int pixels);
  bool Scrollable() const;
  // The list's rows: its client area below the header (list coordinates).
  CRect RowsRect() const;
  // A list rectangle moved into the owner's client coordinates.
  CRect InOwner(CRect rect) const;
  void DrawFocusRectOverRows(const CRect& ownerRect);
  void DrawCell(NMLVCUSTOMDRAW* draw);

  CWnd* m_owner = nullptr;
  CListCtrl* m_list = nullptr;
  WNDPROC m_oldListProc = nullptr;
  CPoint m_startPoint{0, 0};
  CPoint m_currentPoint{0, 0};
  bool m_dragging = false;
  // Where the list's client origin lies in the owner's client area, measured
  // at each press; both 0 after a press on the dialog itself.
  int m_offsetX = 0, m_offsetY = 0;
  CRect m_lastFocusRect{0, 0, 0, 0};
  std::optional<COLORREF> m_listTextColour;
  std::function<void()> m_listInputNote;
  bool m_repaintBeforeScroll = true;
};
