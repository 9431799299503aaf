// The list view's state (internal): items with sub-item texts, columns,
// the layout rows and cells a painter and the hit test share.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "win32/CtlInternal.h"

namespace win32 {

struct ListViewItem {
  std::vector<std::u16string> texts;  // by sub-item
  bool textCallback = false;
  int image = 0;
  LPARAM param = 0;
  UINT state = 0;
  int indent = 0;
};

struct ListViewColumn {
  int fmt = LVCFMT_LEFT;
  int cx = 0;
  std::u16string text;
  int subItem = 0;
  int image = 0;
  int order = 0;
};

// Sizes of the headless layout: report, list and small-icon rows are
// kRowHeight high under a header of kHeaderHeight (report view); icon view
// puts items in kIconCellWidth x kIconCellHeight cells, row by row.
constexpr int kListRowHeight = 16;
constexpr int kListHeaderHeight = 20;
constexpr int kListSmallIcon = 16;
constexpr int kIconCellWidth = 75;
constexpr int kIconCellHeight = 70;
constexpr int kIconHeight = 40;

struct ListViewState {
  // A virtual list (LVS_OWNERDATA) keeps only the items' states here; its
  // parent gives their texts (LVN_GETDISPINFO) as they are needed.
  std::vector<ListViewItem> items;
  std::vector<ListViewColumn> columns;
  DWORD exStyle = 0;
  int selectionMark = -1;
  // The first row shown (in icon view, the first row of cells), and how far
  // the report's columns are scrolled to the left, in pixels.
  int top = 0;
  int left = 0;
  // Set while the frame bars are being placed: showing or hiding one sizes
  // the client area, which places them again.
  bool placingBars = false;
  std::array<HIMAGELIST, 3> images{};
  COLORREF background = 0xFFFFFF;
  COLORREF text = 0;
  COLORREF textBackground = 0xFFFFFF;
  // Report rows; an owner-drawn list view has its parent measure them.
  int rowHeight = kListRowHeight;
  // The header control over the columns (id 0), made with the list view.
  HWND header = nullptr;
  ControlFont font;
  // The insert mark (LVM_SETINSERTMARK): its item, -1 for none, and flags.
  int insertItem = -1;
  DWORD insertFlags = 0;
  // The item the left button went down on and where, until the button
  // comes up or the mouse moved far enough to start a drag.
  int pressedItem = -1;
  POINT pressedAt{};
  // The icon view's distance between icons (LVM_SETICONSPACING); 0 while
  // the standard cell is used.
  SIZE iconSpacing{0, 0};

  bool Valid(WPARAM index) const { return static_cast<size_t>(index) < items.size(); }
  int Count() const { return static_cast<int>(items.size()); }
};

// Layout.
DWORD ListViewKind(HWND hwnd);
// The icon view's cell: the standard cell, widened and heightened so that
// the normal image list's pictures fit with a margin (thumbnails of
// hundreds of pixels get cells to match), or the icon spacing set.
struct IconCell {
  int width;
  int height;
  int iconHeight;
};
IconCell ListViewIconCell(const ListViewState& state);
// The part (LVIR_*) of an item; false for an index without an item.
bool ListViewItemRect(HWND hwnd, const ListViewState& state, int index, int part, RECT* rect);
bool ListViewSubItemRect(HWND hwnd, const ListViewState& state, int index, int subItem, int part, RECT* rect);
// Fills flags, iItem and iSubItem of the hit test; answers iItem.
int ListViewHitTest(HWND hwnd, const ListViewState& state, LVHITTESTINFO* info);
// The column under a client x in report view, or -1.
int ListViewColumnAt(const ListViewState& state, int x);
// The rows (in icon view, rows of cells) the client area shows whole.
int ListViewRowsPerPage(HWND hwnd, const ListViewState& state);
// The rows (rows of cells) there are in all.
int ListViewRowCount(HWND hwnd, const ListViewState& state);

// Scrolling. The frame bars show while there are more rows, or (report
// view) wider columns, than the client area holds; the user's scrolling
// moves the rows by whole rows and the columns by pixels, the header with
// them.
void UpdateListViewScrollBars(HWND hwnd, ListViewState& state);
void ScrollListView(HWND hwnd, ListViewState& state, int bar, UINT code, int position);
void ScrollListViewRowsBy(HWND hwnd, ListViewState& state, int rows);
// The rows scroll so that the item shows whole.
void EnsureListViewItemVisible(HWND hwnd, ListViewState& state, int index);

}  // namespace win32
