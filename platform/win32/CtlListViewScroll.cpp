// The list view's scrolling: its frame bars follow what there is to see,
// and the user's scrolling (bars, wheel, keys) moves the rows and the
// report's columns.
#include <algorithm>

#include "win32/CtlListView.h"

namespace win32 {
namespace {

// How far the report's columns reach.
int ColumnsWidth(const ListViewState& state) {
  int width = 0;
  for (const auto& column : state.columns) width += column.cx;
  return width;
}

bool ScrollsColumns(HWND hwnd, const ListViewState& state) {
  return ListViewKind(hwnd) == LVS_REPORT && !state.columns.empty();
}

// Pixels one click on a horizontal arrow moves the columns.
constexpr int kColumnLine = 8;

// The header lies over the columns and moves with them.
void PlaceHeader(HWND hwnd, const ListViewState& state) {
  if (!state.header) return;
  RECT client;
  GetClientRect(hwnd, &client);
  const int width = std::max<int>(client.right + state.left, ColumnsWidth(state));
  MoveWindow(state.header, -state.left, 0, width, kListHeaderHeight, TRUE);
}

void KeepInRange(HWND hwnd, ListViewState& state) {
  const int lastTop = std::max(0, ListViewRowCount(hwnd, state) - ListViewRowsPerPage(hwnd, state));
  state.top = std::clamp(state.top, 0, lastTop);
  RECT client;
  GetClientRect(hwnd, &client);
  const int lastLeft = ScrollsColumns(hwnd, state) ? std::max(0, ColumnsWidth(state) - static_cast<int>(client.right)) : 0;
  state.left = std::clamp(state.left, 0, lastLeft);
}

void SetBar(HWND hwnd, int bar, int count, int page, int position) {
  SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(count - 1, 0), static_cast<UINT>(page),
                  position, 0};
  SetScrollInfo(hwnd, bar, &info, TRUE);
}

// A scroll code's new place, from the current one, the page and the end.
int Scrolled(UINT code, int position, int thumb, int line, int page, int last) {
  switch (code) {
    case SB_LINEUP: return position - line;
    case SB_LINEDOWN: return position + line;
    case SB_PAGEUP: return position - page;
    case SB_PAGEDOWN: return position + page;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: return thumb;
    case SB_TOP: return 0;
    case SB_BOTTOM: return last;
    default: return position;
  }
}

}  // namespace

void UpdateListViewScrollBars(HWND hwnd, ListViewState& state) {
  if (state.placingBars) return;
  state.placingBars = true;
  // Showing one bar narrows the room for the other's: two rounds settle.
  for (int round = 0; round < 2; ++round) {
    KeepInRange(hwnd, state);
    SetBar(hwnd, SB_VERT, ListViewRowCount(hwnd, state), ListViewRowsPerPage(hwnd, state), state.top);
    RECT client;
    GetClientRect(hwnd, &client);
    if (ScrollsColumns(hwnd, state)) SetBar(hwnd, SB_HORZ, ColumnsWidth(state), client.right, state.left);
    else ShowScrollBar(hwnd, SB_HORZ, FALSE);
  }
  PlaceHeader(hwnd, state);
  state.placingBars = false;
}

void ScrollListView(HWND hwnd, ListViewState& state, int bar, UINT code, int position) {
  if (code == SB_ENDSCROLL) return;
  if (bar == SB_VERT) {
    const int page = ListViewRowsPerPage(hwnd, state);
    const int last = std::max(0, ListViewRowCount(hwnd, state) - page);
    state.top = Scrolled(code, state.top, position, 1, page, last);
  } else {
    RECT client;
    GetClientRect(hwnd, &client);
    const int last = std::max(0, ColumnsWidth(state) - static_cast<int>(client.right));
    state.left = Scrolled(code, state.left, position, kColumnLine, client.right, last);
  }
  UpdateListViewScrollBars(hwnd, state);
  InvalidateRect(hwnd, nullptr, TRUE);
}

void ScrollListViewRowsBy(HWND hwnd, ListViewState& state, int rows) {
  state.top += rows;
  UpdateListViewScrollBars(hwnd, state);
  InvalidateRect(hwnd, nullptr, TRUE);
}

void EnsureListViewItemVisible(HWND hwnd, ListViewState& state, int index) {
  if (!state.Valid(static_cast<WPARAM>(index)) || ListViewKind(hwnd) == LVS_ICON) return;
  const int page = ListViewRowsPerPage(hwnd, state);
  const int before = state.top;
  if (index < state.top) state.top = index;
  else if (index >= state.top + page) state.top = index - page + 1;
  if (state.top == before) return;
  UpdateListViewScrollBars(hwnd, state);
  InvalidateRect(hwnd, nullptr, TRUE);
}

}  // namespace win32
