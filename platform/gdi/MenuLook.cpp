/*
 * Measures, draws and hit-tests popup menus straight from a menu handle. Nothing is kept between
 * calls: each public function reads the items anew through ItemsOf, so a menu changed between
 * measuring and drawing gives different rows. Measure turns the items and the columns chosen by
 * ColumnsOf into a size, and DrawPopupMenu uses that same size for the frame. Drawing, hit testing
 * and item tops all add up Item::Height from kFrame downwards, which keeps a click on the row that
 * was painted.
 */
#include "gdi/MenuLook.h"

#include <algorithm>
#include <string>

#include "gdi/ControlPaint.h"
#include "win32/UserMenu.h"

namespace gdi {
namespace {

// The raised edge takes two of these pixels, and the menu colour fills the third.
constexpr int kFrame = 3;
constexpr int kItemHeight = 19;
constexpr int kSeparatorHeight = 9;
// Also the width of the separate picture column when there is one.
constexpr int kCheckColumn = 20;
constexpr int kArrowColumn = 16;
constexpr int kShortcutGap = 24;
constexpr int kMinimumWidth = 80;

struct Item {
  UINT state;
  std::u16string label;
  std::u16string shortcut;
  // The three bitmaps are the menu's own handles; they are only drawn from here and not deleted.
  HBITMAP checkedBitmap = nullptr;
  HBITMAP uncheckedBitmap = nullptr;
  HBITMAP itemBitmap = nullptr;
  bool Separator() const { return (state & MF_SEPARATOR) != 0; }
  bool Popup() const { return (state & MF_POPUP) != 0; }
  int Height() const { return Separator() ? kSeparatorHeight : kItemHeight; }
};

// Where the marks and the item pictures go: one column for both under
// MNS_CHECKORBMP, otherwise a picture column of its own after the marks'
// when some item has a picture.
struct Columns {
  bool checkOrPicture = false;
  int pictureColumn = 0;
  // Distance from the row's left edge to its label: 20 without a picture column, 40 with one.
  // Measure and DrawMenuItem both go by it.
  int Lead() const { return kCheckColumn + pictureColumn; }
};

Columns ColumnsOf(HMENU menu, const std::vector<Item>& items) {
  MENUINFO info{};
  info.cbSize = sizeof info;
  info.fMask = MIM_STYLE;
  Columns columns;
  // When the menu's style can't be read, the marks and pictures count as having separate columns.
  columns.checkOrPicture = GetMenuInfo(menu, &info) && (info.dwStyle & MNS_CHECKORBMP);
  const bool pictures = std::any_of(items.begin(), items.end(), [](const Item& item) { return item.itemBitmap; });
  if (!columns.checkOrPicture && pictures) columns.pictureColumn = kCheckColumn;
  return columns;
}

// Reads the items by position, so an index into the result is also a menu position, separators
// included.
std::vector<Item> ItemsOf(HMENU menu) {
  std::vector<Item> items;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
    TCHAR text[256] = {};
    const int length = GetMenuString(menu, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
    const std::u16string whole(text, static_cast<size_t>(std::max(0, length)));
    // The first tab splits the text: "Open\tCtrl+O" gives the label "Open" and the shortcut
    // "Ctrl+O". Without a tab, substr(0, npos) takes the whole text as the label and the shortcut
    // stays empty.
    const size_t tab = whole.find(u'\t');
    MENUITEMINFO marks{};
    marks.cbSize = sizeof marks;
    marks.fMask = MIIM_CHECKMARKS | MIIM_BITMAP;
    // The structure starts zeroed, so an item without pictures has null handles, which the drawing
    // code tests for.
    GetMenuItemInfo(menu, static_cast<UINT>(i), TRUE, &marks);
    items.push_back(Item{state, whole.substr(0, tab), tab == std::u16string::npos ? u"" : whole.substr(tab + 1),
                         marks.hbmpChecked, marks.hbmpUnchecked, marks.hbmpItem});
  }
  return items;
}

// Measures without drawing, in whatever font is selected in hdc, so the caller selects the menu
// font first. The rectangle starts at 0, which makes its right edge the width.
int TextWidth(HDC hdc, const std::u16string& text) {
  RECT r{0, 0, 0, 0};
  DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &r, DT_SINGLELINE | DT_CALCRECT);
  return r.right;
}

// Labels and shortcuts are maximised apart, because the widest of each may be on different rows.
// With labels up to 60, shortcuts up to 40 and no pictures the inside is 20 + 60 + 24 + 40 + 16 =
// 160, and the menu 166 wide. An empty menu still measures 86 by 6.
SIZE Measure(HDC hdc, const std::vector<Item>& items, const Columns& columns) {
  int labels = 0, shortcuts = 0, height = 0;
  for (const Item& item : items) {
    labels = std::max(labels, TextWidth(hdc, item.label));
    shortcuts = std::max(shortcuts, TextWidth(hdc, item.shortcut));
    height += item.Height();
  }
  const int inner = columns.Lead() + labels + (shortcuts ? kShortcutGap + shortcuts : 0) + kArrowColumn;
  return SIZE{std::max(kMinimumWidth, inner) + 2 * kFrame, height + 2 * kFrame};
}

// A picture in the check mark's place, centred in the column and cut to it.
void DrawMarkBitmap(HDC hdc, HBITMAP bitmap, const RECT& column) {
  BITMAP size{};
  if (!GetObject(bitmap, sizeof size, &size)) return;
  const int width = std::min<int>(size.bmWidth, column.right - column.left);
  const int height = std::min<int>(size.bmHeight, column.bottom - column.top);
  HDC source = CreateCompatibleDC(hdc);
  HGDIOBJ old = SelectObject(source, bitmap);
  // A 13 pixel wide picture in the 20 pixel column is drawn whole, 3 pixels in; one 32 wide loses
  // 6 pixels on either side.
  BitBlt(hdc, column.left + (column.right - column.left - width) / 2, column.top + (column.bottom - column.top - height) / 2,
         width, height, source, (size.bmWidth - width) / 2, (size.bmHeight - height) / 2, SRCCOPY);
  SelectObject(source, old);
  DeleteDC(source);
}

void DrawMenuItem(HDC hdc, const Item& item, const RECT& row, const Columns& columns, bool highlighted) {
  // Separators return before the highlight is painted, so one at the highlighted position looks no
  // different.
  if (item.Separator()) {
    RECT line{row.left + 1, (row.top + row.bottom) / 2 - 1, row.right - 1, (row.top + row.bottom) / 2 + 1};
    DrawEdge(hdc, &line, EDGE_ETCHED, BF_TOP);
    return;
  }
  const bool disabled = (item.state & (MF_GRAYED | MF_DISABLED)) != 0;
  // Filled first, since the marks, text and arrow are painted over it.
  if (highlighted) FillSys(hdc, row, COLOR_HIGHLIGHT);
  const COLORREF ink = GetSysColor(highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
  const RECT mark{row.left, row.top, row.left + kCheckColumn, row.bottom};
  const bool checked = (item.state & MF_CHECKED) != 0;
  // A check picture for the item's state wins over the plain mark; in a
  // shared column the item's own picture stands where no mark is drawn.
  const bool sharedPicture = columns.checkOrPicture && !checked && item.itemBitmap;
  if (HBITMAP picture = checked ? item.checkedBitmap : item.uncheckedBitmap)
    DrawMarkBitmap(hdc, picture, mark);
  else if (sharedPicture)
    DrawMarkBitmap(hdc, item.itemBitmap, mark);
  else if (checked)
    DrawCheckMark(hdc, mark, disabled ? GetSysColor(COLOR_GRAYTEXT) : ink);
  // pictureColumn is zero when marks and pictures share a column, so the item's picture isn't
  // drawn a second time here.
  if (columns.pictureColumn && item.itemBitmap)
    DrawMarkBitmap(hdc, item.itemBitmap, RECT{mark.right, row.top, mark.right + columns.pictureColumn, row.bottom});
  // Label and shortcut share this rectangle, one from the left and one from the right. The gap
  // added in Measure keeps them from meeting.
  RECT text{row.left + columns.Lead(), row.top, row.right - kArrowColumn, row.bottom};
  const UINT format = DT_SINGLELINE | DT_VCENTER;
  auto draw = [&](const std::u16string& part, UINT align) {
    // The embossed look is used only on the plain menu colour; a highlighted disabled item gets
    // flat grey text.
    if (disabled && !highlighted)
      DrawDisabledLabel(hdc, part, text, format | align);
    else
      DrawLabel(hdc, part, text, format | align, disabled ? GetSysColor(COLOR_GRAYTEXT) : ink);
  };
  draw(item.label, DT_LEFT);
  draw(item.shortcut, DT_RIGHT);
  if (item.Popup()) DrawArrow(hdc, RECT{row.right - kArrowColumn, row.top, row.right, row.bottom}, 3, ink);
}

}  // namespace

SIZE MeasurePopupMenu(HMENU menu) {
  HDC hdc = CreateCompatibleDC(nullptr);
  // Must be the font DrawPopupMenu selects, or the measured size won't match the drawn text.
  HGDIOBJ old = SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
  const auto items = ItemsOf(menu);
  const SIZE size = Measure(hdc, items, ColumnsOf(menu, items));
  SelectObject(hdc, old);
  DeleteDC(hdc);
  return size;
}

void DrawPopupMenu(HMENU menu, HDC hdc, int x, int y, int highlighted) {
  const auto items = ItemsOf(menu);
  const int saved = SaveDC(hdc);
  SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
  const Columns columns = ColumnsOf(menu, items);
  const SIZE size = Measure(hdc, items, columns);
  RECT frame{x, y, x + size.cx, y + size.cy};
  // BF_ADJUST shrinks the rectangle to the inside of the edge, so the fill that follows leaves the
  // edge standing.
  DrawEdge(hdc, &frame, EDGE_RAISED, BF_RECT | BF_ADJUST);
  FillSys(hdc, frame, COLOR_MENU);
  int top = y + kFrame;
  for (size_t i = 0; i < items.size(); ++i) {
    const RECT row{x + kFrame, top, x + size.cx - kFrame, top + items[i].Height()};
    DrawMenuItem(hdc, items[i], row, columns, static_cast<int>(i) == highlighted);
    top = row.bottom;
  }
  RestoreDC(hdc, saved);
}

int PopupMenuItemAt(HMENU menu, POINT point) {
  const SIZE size = MeasurePopupMenu(menu);
  if (point.x < kFrame || point.x >= size.cx - kFrame) return -1;
  int top = kFrame;
  const auto items = ItemsOf(menu);
  for (size_t i = 0; i < items.size(); ++i) {
    top += items[i].Height();
    // With rows 19, 9 and 19 high the tops are 3, 22 and 31, so y = 25 gives position 1, the
    // separator. A point in the top or bottom frame matches no row.
    if (point.y >= top - items[i].Height() && point.y < top) return static_cast<int>(i);
  }
  return -1;
}

int PopupMenuItemTop(HMENU menu, int position) {
  int top = kFrame;
  const auto items = ItemsOf(menu);
  // A position past the end gives the bottom of the last row, and a negative one the top of the
  // first.
  for (size_t i = 0; i < items.size() && static_cast<int>(i) < position; ++i) top += items[i].Height();
  return top;
}

HBITMAP RenderPopupMenuToBitmap(HMENU menu, int highlighted) {
  if (!IsMenu(menu)) return nullptr;
  const SIZE size = MeasurePopupMenu(menu);
  HDC hdc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(hdc, size.cx, size.cy);
  HGDIOBJ old = SelectObject(hdc, bitmap);
  DrawPopupMenu(menu, hdc, 0, 0, highlighted);
  // The bitmap leaves the DC before it is handed out, as a bitmap can be selected into only one DC
  // at a time. The caller owns it and frees it with DeleteObject.
  SelectObject(hdc, old);
  DeleteDC(hdc);
  return bitmap;
}

}  // namespace gdi
