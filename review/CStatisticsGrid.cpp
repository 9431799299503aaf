#include "review/CStatisticsGrid.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "datafiles/Formatting.h"
#include "datafiles/MessageBoxes.h"
#include "gdi/Gdi.h"
#include "mfc/CClientDC.h"
#include "win32/GlobalMemory.h"
#include "win32/UserClipboard.h"
#include "win32/UserCursor.h"
#include "win32/Window.h"

namespace {

// The blanks the grid puts before (or after) a cell's text, measured with it.
const CString kCellPadding(u"  ");

// The highlight of a marked cell when the system has none.
constexpr COLORREF kFallbackHighlight = RGB(17, 103, 174);

}  // namespace

void CStatisticsGrid::Attach(CWnd* owner, CListCtrl* list) {
  m_owner = owner;
  m_list = list;
  ResetState();
  HWND hwnd = list->GetSafeHwnd();
  SetWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  m_oldListProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CStatisticsGrid::ListProc)));
}

void CStatisticsGrid::ResetState() {
  ClearMark();
  m_dragging = false;
  m_offsetX = m_offsetY = 0;
  m_lastFocusRect.SetRectEmpty();
}

// The list never handles the mouse, characters or scrolling itself: they go
// to the owner (in list coordinates), whose handlers call this grid.
LRESULT CALLBACK CStatisticsGrid::ListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* grid = reinterpret_cast<CStatisticsGrid*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
  HWND owner = grid->m_owner->GetSafeHwnd();
  if ((message == WM_LBUTTONDOWN || message == WM_VSCROLL) && grid->m_listInputNote) grid->m_listInputNote();
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_CHAR:
    case WM_MOUSEWHEEL:
      SendMessage(owner, message, wParam, lParam);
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

// Copying and invalidation measure the cell's text behind two blanks.
bool CStatisticsGrid::IsCellMarked(int row, int column, CellTest test) {
  return DragMeets(CellTextRect(row, column, kCellPadding + m_list->GetItemText(row, column)), test);
}

// A cell is marked when its text meets the drag rectangle. For copying, a
// row above or below the rectangle is pulled onto its edge, so every row of
// the range counts and only the columns decide; cells scrolled out of view
// (negative coordinates) are copied but never drawn marked.
bool CStatisticsGrid::DragMeets(CRect text, CellTest test) const {
  CRect drag(m_startPoint, m_currentPoint);
  drag.NormalizeRect();
  if (drag.Width() == 0) drag.right += 1;
  if (drag.Height() == 0) drag.bottom += 1;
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

CRect CStatisticsGrid::RowsRect() const {
  CRect rows;
  m_list->GetClientRect(&rows);
  if (CHeaderCtrl* header = const_cast<CListCtrl*>(m_list)->GetHeaderCtrl()) {
    CRect headerRect;
    header->GetClientRect(&headerRect);
    rows.top += headerRect.Height();
  }
  return rows;
}

CRect CStatisticsGrid::InOwner(CRect rect) const {
  rect.NormalizeRect();
  rect.OffsetRect(m_offsetX, m_offsetY);
  return rect;
}

// The focus rectangle is drawn by inverting: drawing it again erases it.
// It lies over the list's rows and is drawn into the list itself, since
// here a window's own drawing never shows through the children above it;
// the list is therefore kept painted before each rectangle is drawn, so
// that no later repaint takes half of one away.
void CStatisticsGrid::DrawFocusRectOverRows(const CRect& ownerRect) {
  if (ownerRect.IsRectEmpty()) return;
  CRect rect = ownerRect;
  rect.OffsetRect(-m_offsetX, -m_offsetY);
  CClientDC dc(m_list);
  dc.DrawFocusRect(&rect);
}

void CStatisticsGrid::OnLButtonDown(UINT, CPoint point) {
  // The press point is in the coordinates of the window that received it:
  // the pointer's place in the owner tells where the list lies, and a press
  // on the dialog itself (no offset) leaves the mark alone.
  CPoint cursor;
  GetCursorPos(&cursor);
  m_owner->ScreenToClient(&cursor);
  m_offsetX = cursor.x - point.x;
  m_offsetY = cursor.y - point.y;
  if (m_offsetX == 0 && m_offsetY == 0) return;
  m_dragging = true;
  InvalidateSelection();
  m_list->UpdateWindow();
  m_startPoint = m_currentPoint = point;
  // The pointer stays over the rows while the drag lasts.
  CRect confine = RowsRect();
  confine.right -= 1;
  CPoint topLeft = confine.TopLeft();
  CPoint bottomRight = confine.BottomRight();
  m_owner->ClientToScreen(&topLeft);
  m_owner->ClientToScreen(&bottomRight);
  confine = CRect(topLeft, bottomRight);
  confine.OffsetRect(m_offsetX, m_offsetY);
  ClipCursor(&confine);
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
  const CRect rows = RowsRect();
  m_currentPoint = point;
  int row = -1;
  int column = -1;
  if (HitCell(CPoint(ClampedHitX(point.x), point.y), row, column)) {
    m_endRow = row;
    m_endColumn = column;
  } else if (column >= 0) {
    m_endColumn = column;
  }
  const int startY = std::clamp(static_cast<int>(m_startPoint.y), static_cast<int>(rows.top),
                                static_cast<int>(rows.bottom));
  CRect focus = InOwner(CRect(CPoint(m_startPoint.x, startY), m_currentPoint));
  DrawFocusRectOverRows(m_lastFocusRect);
  // Dragging onto the top or bottom edge scrolls one row per move.
  const int top = m_list->GetTopIndex();
  if (Scrollable() && m_currentPoint.y >= rows.bottom - 2 &&
      top != m_list->GetItemCount() - m_list->GetCountPerPage()) {
    const int height = RowHeight(m_endRow);
    m_list->SendMessage(LVM_SCROLL, 0, height);
    m_startPoint.y -= height;
    focus = InOwner(CRect(CPoint(m_startPoint.x, std::max(m_startPoint.y, rows.top)), m_currentPoint));
    m_list->Update(m_endRow);
    m_list->UpdateWindow();
  } else if (Scrollable() && m_currentPoint.y <= rows.top + 2 && top != 0) {
    const int height = RowHeight(m_endRow);
    m_list->SendMessage(LVM_SCROLL, 0, -height);
    m_startPoint.y += height;
    focus = InOwner(CRect(CPoint(m_startPoint.x, std::min(m_startPoint.y, rows.bottom)), m_currentPoint));
    m_list->Update(m_anchorRow);
    m_list->UpdateWindow();
  }
  DrawFocusRectOverRows(focus);
  m_lastFocusRect = focus;
}

void CStatisticsGrid::OnLButtonUp(UINT, CPoint point) {
  if (!m_dragging) return;
  DrawFocusRectOverRows(m_lastFocusRect);
  m_lastFocusRect.SetRectEmpty();
  ClipCursor(nullptr);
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
  if (m_repaintBeforeScroll) {
    m_list->Invalidate();
    m_list->UpdateWindow();
  }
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
  HWND owner = m_owner->GetSafeHwnd();
  if (!OpenClipboard(owner)) {
    GlobalFree(block);
    ShowWarningMessageId(owner, 2077);
    return;
  }
  if (!EmptyClipboard()) {
    GlobalFree(block);
    CloseClipboard();
    return;
  }
  if (!SetClipboardData(CF_UNICODETEXT, block)) {
    GlobalFree(block);
    CloseClipboard();
    ShowWarningMessageId(owner, 2076);
    return;
  }
  CloseClipboard();
}

void CStatisticsGrid::OnChar(UINT character, UINT, UINT) {
  constexpr UINT kCtrlC = 3;
  if (character == kCtrlC) CopySelectionToClipboard();
}

void CStatisticsGrid::OnCustomDraw(NMLVCUSTOMDRAW* draw, LRESULT* result) {
  if (m_listTextColour) SetTextColor(draw->nmcd.hdc, *m_listTextColour);
  switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT: *result = CDRF_NOTIFYITEMDRAW; return;
    case CDDS_ITEMPREPAINT: *result = CDRF_NOTIFYSUBITEMDRAW; return;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
      DrawCell(draw);
      *result = CDRF_SKIPDEFAULT;
      return;
    default: *result = CDRF_DODEFAULT; return;
  }
}

// Only the text's extent of a marked cell is filled, so the mark reads as
// the figures themselves being selected.
void CStatisticsGrid::DrawCell(NMLVCUSTOMDRAW* draw) {
  const int row = static_cast<int>(draw->nmcd.dwItemSpec);
  const int column = draw->iSubItem;
  CString text = m_list->GetItemText(row, column);
  text.TrimLeft(u' ');
  const bool right = RightAligned(column);
  if (right) text += kCellPadding;
  else text = (column == 0 ? CString(u" ") : kCellPadding) + text;
  HDC hdc = draw->nmcd.hdc;
  CRect cell = LabelRect(row, column);
  const UINT format = (right ? DT_RIGHT : DT_LEFT) | DT_NOPREFIX;
  // A cell shows marked only where the drag met the text as drawn here,
  // which the highlight then fills.
  const CRect extent = CellTextRect(row, column, text);
  bool marked = false;
  if (!m_dragging) {
    NormalizeSelection();
    marked = row >= m_anchorRow && row <= m_endRow && column >= m_anchorColumn && column <= m_endColumn &&
             DragMeets(extent, CellTest::kDraw);
  }
  const int previousMode = SetBkMode(hdc, TRANSPARENT);
  if (!marked) {
    const COLORREF previous = SetTextColor(hdc, m_listTextColour.value_or(draw->clrText));
    DrawText(hdc, text.GetString(), text.GetLength(), &cell, format);
    SetTextColor(hdc, previous);
    SetBkMode(hdc, previousMode);
    return;
  }
  COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  if (highlight == 0 && !m_listTextColour) highlight = kFallbackHighlight;
  HBRUSH brush = CreateSolidBrush(highlight);
  FillRect(hdc, &extent, brush);
  DeleteObject(brush);
  const COLORREF markedText = m_listTextColour ? ContrastColor(highlight) : RGB(255, 255, 255);
  const COLORREF previous = SetTextColor(hdc, markedText);
  DrawText(hdc, text.GetString(), text.GetLength(), &cell, format);
  SetBkMode(hdc, previousMode);
  SetTextColor(hdc, previous);
}

void CStatisticsGrid::OnHeaderEndTrack(NMHEADER*, LRESULT* result) {
  m_list->Invalidate();
  *result = 0;
}

// A right-aligned column that changed width moves its texts: redraw the
// column from its top to the bottom of the list.
void CStatisticsGrid::OnHeaderItemChanged(NMHEADER* header, LRESULT* result) {
  *result = 0;
  if (!header || header->iItem < 0 || !RightAligned(header->iItem)) return;
  CRect bounds;
  if (header->iItem == 0) m_list->GetItemRect(0, &bounds, LVIR_BOUNDS);
  else m_list->GetSubItemRect(0, header->iItem, LVIR_BOUNDS, bounds);
  CRect client;
  m_list->GetClientRect(&client);
  CRect area(bounds.left, bounds.top, bounds.right, client.bottom);
  m_list->InvalidateRect(&area, TRUE);
}
