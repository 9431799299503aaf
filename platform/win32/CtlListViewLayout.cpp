// Where a list view's items are: rows of fixed height in the report, list
// and small-icon views, cells in the icon view.
#include "win32/CtlListView.h"

namespace win32 {
namespace {

int TotalColumnWidth(const ListViewState& state) {
  int width = 0;
  for (const auto& column : state.columns) width += column.cx;
  return width;
}

int ClientWidth(HWND hwnd) {
  RECT client;
  GetClientRect(hwnd, &client);
  return client.right;
}

int HeaderHeight(HWND hwnd) {
  // Zero outside report view or under LVS_NOCOLUMNHEADER, so callers can add or subtract it
  // without checking the view first.
  return ListViewKind(hwnd) == LVS_REPORT && !(StyleOf(hwnd) & LVS_NOCOLUMNHEADER) ? kListHeaderHeight : 0;
}

int StateIconWidth(const ListViewState& state) {
  // Either the check box style or a state image list reserves the same fixed 16 pixels; the list's
  // own picture size is not consulted.
  return (state.exStyle & LVS_EX_CHECKBOXES) || state.images[LVSIL_STATE] ? kListSmallIcon : 0;
}

int SmallIconWidth(const ListViewState& state) { return state.images[LVSIL_SMALL] ? kListSmallIcon : 0; }

// Reads state.items[index] unchecked, so ListViewItemRect validates the index first.
void RowRect(HWND hwnd, const ListViewState& state, int index, int part, RECT* rect) {
  // Rows scrolled off above get a smaller or negative top. With a header, 16-pixel rows and
  // state.top 2, item 5 starts at 20 + 3 * 16 = 68.
  const int top = HeaderHeight(hwnd) + (index - state.top) * state.rowHeight;
  // A report without columns is laid out like a list, across the client width; otherwise its rows
  // would have no width and could not be hit.
  const bool columns = ListViewKind(hwnd) == LVS_REPORT && !state.columns.empty();
  const int width = columns ? TotalColumnWidth(state) : ClientWidth(hwnd);
  const int firstColumn = columns ? state.columns[0].cx : width;
  const int iconLeft = state.items[index].indent * kListSmallIcon + StateIconWidth(state);
  const int labelLeft = iconLeft + SmallIconWidth(state);
  switch (part) {
    case LVIR_ICON: SetRect(rect, iconLeft, top, labelLeft, top + state.rowHeight); break;
    // The max keeps the label from turning inside out when the first column is narrower than the
    // indent and icons before it; it is then empty.
    case LVIR_LABEL: SetRect(rect, labelLeft, top, std::max(labelLeft, firstColumn), top + state.rowHeight); break;
    case LVIR_SELECTBOUNDS: SetRect(rect, iconLeft, top, width, top + state.rowHeight); break;
    default: SetRect(rect, 0, top, width, top + state.rowHeight); break;
  }
  if (columns) OffsetRect(rect, -state.left, 0);
}

void CellRect(HWND hwnd, const ListViewState& state, int index, int part, RECT* rect) {
  const IconCell cell = ListViewIconCell(state);
  const int perRow = std::max(1, ClientWidth(hwnd) / cell.width);
  // state.top counts rows of cells here, not items. With 4 standard cells per row and state.top 1,
  // item 9 has position 5, so its cell starts at (75, 70).
  const int position = index - state.top * perRow;
  const int left = (position % perRow) * cell.width;
  const int top = (position / perRow) * cell.height;
  switch (part) {
    case LVIR_ICON: SetRect(rect, left, top, left + cell.width, top + cell.iconHeight); return;
    case LVIR_LABEL: SetRect(rect, left, top + cell.iconHeight, left + cell.width, top + cell.height); return;
    default: SetRect(rect, left, top, left + cell.width, top + cell.height); return;
  }
}

// The state icon (the check box) sits left of the icon, in the icon's top
// left corner in icon view.
bool OnStateIcon(HWND hwnd, const ListViewState& state, int index, POINT point) {
  if (!StateIconWidth(state)) return false;
  RECT icon;
  ListViewItemRect(hwnd, state, index, LVIR_ICON, &icon);
  RECT box = icon;
  if (ListViewKind(hwnd) == LVS_ICON) {
    box.right = box.left + kListSmallIcon;
    box.bottom = box.top + kListSmallIcon;
  } else {
    // RowRect left room for the state icon just before LVIR_ICON, so the box ends where the icon
    // begins and keeps the row's height.
    box.right = box.left;
    box.left -= kListSmallIcon;
  }
  return PtInRect(&box, point) != FALSE;
}

}  // namespace

DWORD ListViewKind(HWND hwnd) { return StyleOf(hwnd) & LVS_TYPEMASK; }

IconCell ListViewIconCell(const ListViewState& state) {
  constexpr int kMargin = 8;
  int cx = 0, cy = 0;
  if (!state.images[LVSIL_NORMAL] || !ImageList_GetIconSize(state.images[LVSIL_NORMAL], &cx, &cy)) cx = cy = 0;
  // A 32-pixel picture just fits the standard 75 x 70 cell; one of 256 x 256 gives an icon height
  // of 264 and a cell of 272 x 294.
  const int iconHeight = std::max(kIconHeight, cy + kMargin);
  // Spacing counts only when both sides are positive. The icon part is then capped at the cell's
  // height, so that the label below it cannot get a negative height.
  if (state.iconSpacing.cx > 0 && state.iconSpacing.cy > 0)
    return {state.iconSpacing.cx, state.iconSpacing.cy, std::min<int>(iconHeight, state.iconSpacing.cy)};
  return {std::max(kIconCellWidth, cx + 2 * kMargin), iconHeight + (kIconCellHeight - kIconHeight), iconHeight};
}

bool ListViewItemRect(HWND hwnd, const ListViewState& state, int index, int part, RECT* rect) {
  // A negative index becomes a huge unsigned value in the cast and fails Valid too. On failure
  // rect is left untouched.
  if (!rect || !state.Valid(static_cast<WPARAM>(index))) return false;
  if (ListViewKind(hwnd) == LVS_ICON) CellRect(hwnd, state, index, part, rect);
  else RowRect(hwnd, state, index, part, rect);
  return true;
}

bool ListViewSubItemRect(HWND hwnd, const ListViewState& state, int index, int subItem, int part, RECT* rect) {
  // Sub-item 0 stands for the item itself: its LVIR_BOUNDS is the whole row, not just the first
  // column.
  if (subItem == 0) return ListViewItemRect(hwnd, state, index, part, rect);
  if (subItem < 0 || subItem >= static_cast<int>(state.columns.size())) return false;
  // This checks the index and supplies the row's top and bottom; left and right are replaced
  // below.
  if (!ListViewItemRect(hwnd, state, index, LVIR_BOUNDS, rect)) return false;
  int left = -state.left;
  for (int column = 0; column < subItem; ++column) left += state.columns[column].cx;
  rect->left = left;
  rect->right = left + state.columns[subItem].cx;
  return true;
}

int ListViewColumnAt(const ListViewState& state, int x) {
  // From client to column coordinates: with columns 100 and 60 wide and state.left 30, a client x
  // of 80 becomes 110 and falls in column 1.
  x += state.left;
  int left = 0;
  for (size_t column = 0; column < state.columns.size(); ++column) {
    left += state.columns[column].cx;
    if (x >= 0 && x < left) return static_cast<int>(column);
  }
  return -1;
}

int ListViewHitTest(HWND hwnd, const ListViewState& state, LVHITTESTINFO* info) {
  info->flags = LVHT_NOWHERE;
  info->iItem = -1;
  info->iSubItem = 0;
  for (int index = 0; index < state.Count(); ++index) {
    // Tested before the bounds, which normally contain the box too: a click on it would otherwise
    // count as the label, or in icon view as the icon.
    if (OnStateIcon(hwnd, state, index, info->pt)) {
      info->flags = LVHT_ONITEMSTATEICON;
    } else {
      RECT bounds;
      ListViewItemRect(hwnd, state, index, LVIR_BOUNDS, &bounds);
      if (!PtInRect(&bounds, info->pt)) continue;
      RECT icon;
      ListViewItemRect(hwnd, state, index, LVIR_ICON, &icon);
      // Whatever lies in the bounds but off the icon counts as label, later columns included.
      // Without a small image list a row's icon is empty and never hit.
      info->flags = PtInRect(&icon, info->pt) ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
    }
    info->iItem = index;
    // ListViewColumnAt gives -1 when the report has no columns, yet the row was hit, so the
    // sub-item falls back to 0.
    if (ListViewKind(hwnd) == LVS_REPORT) info->iSubItem = std::max(0, ListViewColumnAt(state, info->pt.x));
    return index;
  }
  // Below the rows of a report the column under the point still answers
  // (-1 beside the columns): a drag may begin there.
  if (ListViewKind(hwnd) == LVS_REPORT && info->pt.y >= HeaderHeight(hwnd))
    info->iSubItem = ListViewColumnAt(state, info->pt.x);
  return -1;
}

int ListViewRowsPerPage(HWND hwnd, const ListViewState& state) {
  RECT client;
  GetClientRect(hwnd, &client);
  // Division drops a partly shown row. At least 1 is returned even for a tiny client area, so
  // paging still moves.
  if (ListViewKind(hwnd) == LVS_ICON) return std::max(1, static_cast<int>(client.bottom) / ListViewIconCell(state).height);
  return std::max(1, static_cast<int>(client.bottom - HeaderHeight(hwnd)) / state.rowHeight);
}

int ListViewRowCount(HWND hwnd, const ListViewState& state) {
  if (ListViewKind(hwnd) != LVS_ICON) return state.Count();
  // Must match the cells per row in CellRect, or the scroll range would not fit where the items
  // are placed.
  const int perRow = std::max(1, ClientWidth(hwnd) / ListViewIconCell(state).width);
  // Rounds up for a partly filled last row: 10 items at 4 per row make 3 rows, no items make 0.
  return (state.Count() + perRow - 1) / perRow;
}

}  // namespace win32
