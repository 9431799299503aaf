// The list box and the combo box (field, button and dropped list); the
// extended combo box draws each item's image before its text.
#include <string>

#include "gdi/ControlPaint.h"
#include "win32/Ctl.h"
#include "win32/Message.h"
#include "win32/Window.h"

namespace gdi {
namespace {

// Where a list's rows come from: the list box's or the combo box's
// messages.
struct RowSource {
  UINT getText, getTextLength;
  int count, top, itemHeight;
};

std::u16string RowText(HWND hwnd, const RowSource& source, int index) {
  const auto length = SendMessage(hwnd, source.getTextLength, static_cast<WPARAM>(index), 0);
  if (length <= 0) return {};
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  text.resize(static_cast<size_t>(
      std::max<LRESULT>(0, SendMessage(hwnd, source.getText, static_cast<WPARAM>(index),
                                       reinterpret_cast<LPARAM>(text.data())))));
  return text;
}

// An extended combo box item's image: which of its list, and the indent.
struct RowImage {
  HIMAGELIST list = nullptr;
  int index = -1;
  int indent = 0;
};

// The image an item shows: its selected image in the field and on the
// highlighted row, its image elsewhere; none without an image list.
RowImage ItemImage(HWND hwnd, HIMAGELIST list, int item, bool selected) {
  COMBOBOXEXITEM info{};
  info.mask = CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_INDENT;
  info.iItem = item;
  if (!list || item < 0 || !SendMessage(hwnd, CBEM_GETITEM, 0, reinterpret_cast<LPARAM>(&info))) return {};
  return RowImage{list, selected ? info.iSelectedImage : info.iImage, info.iIndent};
}

// Draws an item's image at the left of `inside`, vertically centred, and
// moves the left edge past it.
void DrawRowImage(HDC hdc, const RowImage& image, RECT& inside) {
  if (!image.list) return;
  constexpr int kIndentStep = 10;
  int cx = 0, cy = 0;
  ImageList_GetIconSize(image.list, &cx, &cy);
  inside.left += image.indent * kIndentStep;
  if (image.index >= 0)
    DrawListImage(hdc, image.list, image.index, inside.left, inside.top + (inside.bottom - inside.top - cy) / 2);
  inside.left += cx + 2;
}

// One row: highlighted when selected, with the focus rectangle when asked.
void DrawRow(HDC hdc, const std::u16string& text, const RECT& row, bool selected, bool focus,
             const RowImage& image = {}) {
  if (selected) FillSys(hdc, row, COLOR_HIGHLIGHT);
  RECT inside = row;
  inside.left += 2;
  DrawRowImage(hdc, image, inside);
  DrawLabel(hdc, text, inside, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS,
            selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetTextColor(hdc));
  if (focus) DrawFocusRect(hdc, &row);
}

template <class IsSelected>
void DrawRows(HWND hwnd, HDC hdc, const RECT& area, const RowSource& source, IsSelected isSelected, int focusIndex,
              HIMAGELIST images = nullptr) {
  const int saved = SaveDC(hdc);
  IntersectClipRect(hdc, area.left, area.top, area.right, area.bottom);
  int y = area.top;
  for (int i = std::max(0, source.top); i < source.count && y < area.bottom; ++i, y += source.itemHeight) {
    const RECT row{area.left, y, area.right, y + source.itemHeight};
    const bool selected = isSelected(i);
    DrawRow(hdc, RowText(hwnd, source, i), row, selected, i == focusIndex, ItemImage(hwnd, images, i, selected));
  }
  RestoreDC(hdc, saved);
}

}  // namespace

void PaintListBox(HWND hwnd, HDC hdc, const RECT& client) {
  const DWORD style = StyleOf(hwnd);
  FontScope font(hwnd, hdc);
  FillRect(hdc, &client, ControlColors(hwnd, hdc, WM_CTLCOLORLISTBOX));
  if (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) return;
  if (!IsWindowEnabled(hwnd)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
  const RowSource source{LB_GETTEXT, LB_GETTEXTLEN, static_cast<int>(SendMessage(hwnd, LB_GETCOUNT, 0, 0)),
                         static_cast<int>(SendMessage(hwnd, LB_GETTOPINDEX, 0, 0)),
                         std::max<int>(1, static_cast<int>(SendMessage(hwnd, LB_GETITEMHEIGHT, 0, 0)))};
  const bool multiple = (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
  const int current = static_cast<int>(SendMessage(hwnd, LB_GETCURSEL, 0, 0));
  const int focusIndex = GetFocus() == hwnd ? static_cast<int>(SendMessage(hwnd, multiple ? LB_GETCARETINDEX : LB_GETCURSEL, 0, 0)) : -2;
  DrawRows(
      hwnd, hdc, client, source,
      [&](int i) { return multiple ? SendMessage(hwnd, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0 : i == current; },
      focusIndex);
}

void PaintComboBox(HWND hwnd, HDC hdc, const RECT& client) {
  const DWORD style = StyleOf(hwnd);
  const DWORD kind = style & 0x3;
  FontScope font(hwnd, hdc);
  const bool enabled = IsWindowEnabled(hwnd) != FALSE;
  HBRUSH fieldBrush = ControlColors(hwnd, hdc, enabled ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
  if (!enabled) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
  const int fieldHeight = static_cast<int>(SendMessage(hwnd, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
  RECT field{client.left, client.top, client.right, std::min<LONG>(client.bottom, client.top + fieldHeight)};
  DrawSunkenField(hdc, field);
  FillRect(hdc, &field, fieldBrush);
  const int current = static_cast<int>(SendMessage(hwnd, CB_GETCURSEL, 0, 0));
  if (kind != CBS_SIMPLE) {
    RECT button{field.right - GetSystemMetrics(SM_CXVSCROLL), field.top, field.right, field.bottom};
    const bool dropped = SendMessage(hwnd, CB_GETDROPPEDSTATE, 0, 0) != 0;
    RECT face = button;
    DrawButtonFace(hdc, face, dropped);
    DrawArrow(hdc, face, 1, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    field.right = button.left;
  }
  RECT text = field;
  InflateRect(&text, -1, -1);
  const bool focused = GetFocus() == hwnd;
  const bool listOnly = kind == CBS_DROPDOWNLIST;
  // Only the extended combo box answers with an image list.
  const auto images = reinterpret_cast<HIMAGELIST>(SendMessage(hwnd, CBEM_GETIMAGELIST, 0, 0));
  RECT label = text;
  label.left += 2;
  DrawRowImage(hdc, ItemImage(hwnd, images, current, true), label);
  RECT highlight = text;
  if (images) highlight.left = label.left - 1;
  if (listOnly && focused) FillSys(hdc, highlight, COLOR_HIGHLIGHT);
  const COLORREF ink = listOnly && focused ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetTextColor(hdc);
  DrawLabel(hdc, TextOf(hwnd), label, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS, ink);
  if (listOnly && focused) DrawFocusRect(hdc, &highlight);

  // The list: always there under a simple combo, under the others while
  // dropped down; closed, the rest of the window is not the control's and
  // shows what lies beneath (no list left from the last drop).
  if (kind != CBS_SIMPLE && !SendMessage(hwnd, CB_GETDROPPEDSTATE, 0, 0)) {
    ClearToTransparent(hdc, RECT{client.left, client.top + fieldHeight, client.right, client.bottom});
    return;
  }
  if (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) return;
  RECT list{client.left, client.top + fieldHeight, client.right, client.bottom};
  if (list.bottom <= list.top) return;
  Outline(hdc, list, GetSysColor(COLOR_WINDOWFRAME));
  InflateRect(&list, -1, -1);
  FillRect(hdc, &list, fieldBrush);
  const RowSource source{CB_GETLBTEXT, CB_GETLBTEXTLEN, static_cast<int>(SendMessage(hwnd, CB_GETCOUNT, 0, 0)),
                         static_cast<int>(SendMessage(hwnd, CB_GETTOPINDEX, 0, 0)),
                         std::max<int>(1, static_cast<int>(SendMessage(hwnd, CB_GETITEMHEIGHT, 0, 0)))};
  DrawRows(hwnd, hdc, list, source, [&](int i) { return i == current; }, -2, images);
}

}  // namespace gdi
