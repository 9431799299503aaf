#include "review/CStatisticsGrid.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "mfc/CClientDC.h"
#include "win32/GlobalMemory.h"
#include "win32/UserClipboard.h"
#include "win32/Window.h"

namespace {

// The blanks the grid puts before (or after) a cell's text, measured with it.
const CString kCellPadding(u"  ");

}  // namespace

void CStatisticsGrid::Attach(CWnd* owner, CListCtrl* list) {
  m_owner = owner;
  m_list = list;
  m_anchorRow = m_anchorColumn = m_endRow = m_endColumn = -1;
  m_dragging = false;
  HWND hwnd = list->GetSafeHwnd();
  SetWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  m_oldListProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CStatisticsGrid::ListProc)));
}

// The list never handles the mouse, characters or scrolling itself: they go
// to the owner (in list coordinates), whose handlers call this grid.
LRESULT CALLBACK CStatisticsGrid::ListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* grid = reinterpret_cast<CStatisticsGrid*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
  HWND owner = grid->m_owner->GetSafeHwnd();
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_CHAR:
    case WM_MOUSEWHEEL:
      grid->m_pressOnList = true;
      SendMessage(owner, message, wParam, lParam);
      grid->m_pressOnList = false;
      return 0;
    case WM_VSCROLL:
      SendMessage(owner, WM_VSCROLL, wParam, reinterpret_cast<LPARAM>(hwnd));
      return 0;
    default:
      return CallWindowProc(grid->m_oldListProc, hwnd, message, wParam, lParam);
  }
}

void CStatisticsGrid::NormalizeSelection() {
  if (m_anchorRow == -1 && m_anchorColumn == -1 && m_endRow == -1 && m_endColumn == -1) return;
  // A drag that began below the last row starts from the last row.
  if (m_anchorRow == -1 && m_endRow >= 0) m_anchorRow = m_list->GetItemCount() - 1;
  if (m_anchorRow > m_endRow) {
    std::swap(m_anchorRow, m_endRow);
    std::swap(m_anchorColumn, m_endColumn);
  }
  if (m_anchorColumn > m_endColumn) std::swap(m_anchorColumn, m_endColumn);
}

CRect CStatisticsGrid::LabelRect(int row, int column) const {
  CRect rect;
  if (column == 0) {
    m_list->GetItemRect(row, &rect, LVIR_LABEL);
  } else {
    m_list->GetSubItemRect(row, column, LVIR_LABEL, rect);
  }
  return rect;
}

bool CStatisticsGrid::RightAligned(int column) const {
  LVCOLUMN format{};
  format.mask = LVCF_FMT;
  m_list->GetColumn(column, &format);
  return (format.fmt & 3) == LVCFMT_RIGHT;
}

int CStatisticsGrid::ColumnCount() const {
  CHeaderCtrl* header = const_cast<CListCtrl*>(m_list)->GetHeaderCtrl();
  return header ? header->GetItemCount() : 1;
}

CRect CStatisticsGrid::CellTextRect(int row, int column, const CString& text) const {
  CRect rect = LabelRect(row, column);
  CClientDC dc(const_cast<CListCtrl*>(m_list));
  CFont* old = dc.SelectObject(m_list->GetFont());
  const int width = dc.GetTextExtent(text).cx;
  dc.SelectObject(old);
  if (RightAligned(column)) {
    rect.left = rect.right - width;
  } else {
    rect.right = rect.left + width;
  }
  return rect;
}

// A cell is marked when its text meets the drag rectangle. For copying, a
// row above or below the rectangle is pulled onto its edge, so every row of
// the range counts and only the columns decide; cells scrolled out of view
// (negative coordinates) are copied but never drawn marked.
bool CStatisticsGrid::IsCellMarked(int row, int column, CellTest test) {
  CRect drag(m_startPoint, m_currentPoint);
  drag.NormalizeRect();
  if (drag.Width() == 0) drag.right += 1;
  if (drag.Height() == 0) drag.bottom += 1;
  CRect text = CellTextRect(row, column, kCellPadding + m_list->GetItemText(row, column));
  text.NormalizeRect();
  if (test == CellTest::kCopy) {
    const int half = text.Height() / 2;
    if (text.top > drag.bottom) text = CRect(text.left, drag.bottom - half, text.right, drag.bottom);
    else if (text.bottom < drag.top) text = CRect(text.left, drag.top, text.right, drag.top + half);
  }
  CRect common;
  common.IntersectRect(&drag, &text);
  if (test == CellTest::kCopy)
    return common.top != 0 && common.bottom != 0 && common.left != 0 && common.right != 0;
  return common.top > 0 && common.bottom > 0 && common.left > 0 && common.right > 0;
}

void CStatisticsGrid::InvalidateSelection() {
  NormalizeSelection();
  if (m_anchorRow < 0) return;
  for (int row = m_anchorRow; row <= m_endRow; ++row) {
    for (int column = m_anchorColumn; column <= m_endColumn; ++column) {
      if (!IsCellMarked(row, column, CellTest::kDraw)) continue;
      CRect label = LabelRect(row, column);
      m_list->InvalidateRect(&label, TRUE);
    }
  }
}

int CStatisticsGrid::ClampedHitX(int x) const {
  const CRect last = LabelRect(0, ColumnCount() - 1);
  return x >= last.right ? last.right - 2 : x;
}

bool CStatisticsGrid::HitCell(CPoint point, int& row, int& column) const {
  LVHITTESTINFO hit{};
  hit.pt = point;
  const_cast<CListCtrl*>(m_list)->SubItemHitTest(&hit);
  row = hit.iItem;
  column = hit.iSubItem;
  return hit.iItem >= 0 && (hit.flags & LVHT_ONITEMLABEL) != 0;
}

void CStatisticsGrid::OnLButtonDown(UINT, CPoint point) {
  // A press on the dialog itself, outside the list, leaves the mark alone.
  if (!m_pressOnList) return;
  m_dragging = true;
  InvalidateSelection();
  m_startPoint = m_currentPoint = point;
  m_list->SetFocus();
  m_anchorRow = m_anchorColumn = m_endRow = m_endColumn = -1;
  int row = -1;
  int column = -1;
  const bool onLabel = HitCell(CPoint(ClampedHitX(point.x), point.y), row, column);
  if (onLabel) {
    m_anchorRow = m_endRow = row;
    m_anchorColumn = m_endColumn = column;
  } else if (column >= 0) {
    m_anchorColumn = m_endColumn = column;
  }
}

bool CStatisticsGrid::Scrollable() const { return m_list->GetItemCount() > m_list->GetCountPerPage(); }

int CStatisticsGrid::RowHeight(int row) const { return LabelRect(std::max(row, 0), 0).Height(); }

void CStatisticsGrid::OnMouseMove(UINT, CPoint point) {
  if (!m_dragging) return;
  m_currentPoint = point;
  int row = -1;
  int column = -1;
  if (HitCell(CPoint(ClampedHitX(point.x), point.y), row, column)) {
    m_endRow = row;
    m_endColumn = column;
  } else if (column >= 0) {
    m_endColumn = column;
  }
  if (!Scrollable()) return;
  // Dragging onto the top or bottom edge scrolls one row per move.
  CRect rows;
  m_list->GetClientRect(&rows);
  if (CHeaderCtrl* header = m_list->GetHeaderCtrl()) {
    CRect headerRect;
    header->GetClientRect(&headerRect);
    rows.top += headerRect.Height();
  }
  const int top = m_list->GetTopIndex();
  if (m_currentPoint.y >= rows.bottom - 2 && top != m_list->GetItemCount() - m_list->GetCountPerPage()) {
    const int height = RowHeight(m_endRow);
    ScrollRows(height);
    m_currentPoint.y += height;
    m_list->Update(m_endRow);
  } else if (m_currentPoint.y <= rows.top + 2 && top != 0) {
    const int height = RowHeight(m_endRow);
    ScrollRows(-height);
    m_currentPoint.y -= height;
    m_list->Update(m_anchorRow);
  }
}

void CStatisticsGrid::OnLButtonUp(UINT, CPoint point) {
  if (!m_dragging) return;
  m_currentPoint = point;
  int row = -1;
  int column = -1;
  if (HitCell(point, row, column)) {
    m_endRow = row;
    m_endColumn = column;
  }
  m_dragging = false;
  InvalidateSelection();
}

// Scrolls the list by whole rows (pixels > 0 moves the content up) and moves
// the drag's points with it, so the mark stays on its cells.
void CStatisticsGrid::ScrollRows(int pixels) {
  m_list->SendMessage(LVM_SCROLL, 0, pixels);
  m_startPoint.y -= pixels;
  m_currentPoint.y -= pixels;
}

void CStatisticsGrid::OnMouseWheel(UINT, short delta, CPoint) {
  if (!Scrollable()) return;
  const int top = m_list->GetTopIndex();
  const int height = RowHeight(0);
  if (delta == WHEEL_DELTA && top != 0) ScrollRows(-height);
  else if (delta == -WHEEL_DELTA && top != m_list->GetItemCount() - m_list->GetCountPerPage()) ScrollRows(height);
}

void CStatisticsGrid::OnVScroll(UINT code, UINT position, HWND scrollWindow) {
  if (scrollWindow != m_list->GetSafeHwnd()) return;
  m_list->Invalidate();
  m_list->UpdateWindow();
  const int height = RowHeight(static_cast<int>(position));
  const int top = m_list->GetTopIndex();
  const int perPage = m_list->GetCountPerPage();
  const int limit = std::max(0, m_list->GetItemCount() - perPage);
  int rows = 0;
  switch (code) {
    case SB_LINEUP: rows = top != 0 ? -1 : 0; break;
    case SB_LINEDOWN: rows = top != limit ? 1 : 0; break;
    case SB_PAGEUP: rows = top != 0 ? -std::min(top, perPage) : 0; break;
    case SB_PAGEDOWN: rows = top != limit ? std::min(m_list->GetItemCount() - (top + perPage), perPage) : 0; break;
    case SB_THUMBTRACK: rows = static_cast<int>(position) - top; break;
    default: break;
  }
  if (rows != 0) ScrollRows(rows * height);
}

CString CStatisticsGrid::SelectionText() {
  NormalizeSelection();
  CString text;
  if (m_anchorRow == -1 && m_endRow == -1) return text;
  for (int row = m_anchorRow; row <= m_endRow; ++row) {
    bool appended = false;
    for (int column = m_anchorColumn; column <= m_endColumn; ++column) {
      if (!IsCellMarked(row, column, CellTest::kCopy)) continue;
      text += m_list->GetItemText(row, column);
      if (column != m_endColumn) text += u"\t";
      appended = true;
    }
    if (appended && row != m_endRow) text += u"\n";
  }
  return text;
}

void CStatisticsGrid::CopySelectionToClipboard() {
  const CString text = SelectionText();
  if (text.IsEmpty()) return;
  const SIZE_T bytes = (static_cast<SIZE_T>(text.GetLength()) + 1) * sizeof(char16_t);
  HGLOBAL block = GlobalAlloc(GHND, bytes);
  if (!block) return;
  std::memcpy(GlobalLock(block), text.GetString(), bytes - sizeof(char16_t));
  GlobalUnlock(block);
  if (!OpenClipboard(m_owner->GetSafeHwnd())) {
    GlobalFree(block);
    return;
  }
  EmptyClipboard();
  if (!SetClipboardData(CF_UNICODETEXT, block)) GlobalFree(block);
  CloseClipboard();
}

void CStatisticsGrid::OnChar(UINT character, UINT, UINT) {
  constexpr UINT kCtrlC = 3;
  if (character == kCtrlC) CopySelectionToClipboard();
}
