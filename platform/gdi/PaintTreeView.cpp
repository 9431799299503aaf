// The tree view: rows of visible items with dotted lines, expand buttons,
// check boxes, images and labels; the parent takes part through
// NM_CUSTOMDRAW.
#include <cstring>

#include "gdi/ControlPaint.h"
#include "win32/Ctl.h"
#include "win32/Message.h"
#include "win32/Window.h"

namespace gdi {
namespace {

// The null answer at the end of a chain is what stops the loops that walk parents and visible
// items. For relations such as TVGN_CARET and TVGN_FIRSTVISIBLE no starting item is needed, so
// callers pass null.
HTREEITEM Next(HWND hwnd, HTREEITEM item, UINT relation) {
  return reinterpret_cast<HTREEITEM>(SendMessage(hwnd, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

int DepthOf(HWND hwnd, HTREEITEM item) {
  int depth = 0;
  for (HTREEITEM parent = Next(hwnd, item, TVGN_PARENT); parent; parent = Next(hwnd, parent, TVGN_PARENT)) ++depth;
  return depth;
}

// TVM_GETITEMRECT reads the item handle from the start of the very rectangle it then fills, so the
// handle is copied in first. On false the rectangle holds no usable coordinates. With `label` set
// it covers the text only, else the whole row.
bool RowRect(HWND hwnd, HTREEITEM item, bool label, RECT* rect) {
  std::memcpy(rect, &item, sizeof item);
  return SendMessage(hwnd, TVM_GETITEMRECT, label ? TRUE : FALSE, reinterpret_cast<LPARAM>(rect)) != 0;
}

void DottedHorizontal(HDC hdc, int x0, int x1, int y, COLORREF color) {
  // The start is moved so that x + y is even for every dot. Horizontal and vertical lines thus
  // share one checkerboard, and a line carried on in the next row keeps its rhythm. From x0 = 9 at
  // y = 4 the first dot is at 10.
  for (int x = x0 + (x0 + y) % 2; x < x1; x += 2) SetPixelV(hdc, x, y, color);
}

void DottedVertical(HDC hdc, int x, int y0, int y1, COLORREF color) {
  for (int y = y0 + (x + y0) % 2; y < y1; y += 2) SetPixelV(hdc, x, y, color);
}

// The 9 x 9 box with a minus (expanded) or plus (collapsed).
void DrawExpandButton(HDC hdc, int cx, int cy, bool expanded) {
  const RECT box{cx - 4, cy - 4, cx + 5, cy + 5};
  FillSys(hdc, box, COLOR_WINDOW);
  Outline(hdc, box, GetSysColor(COLOR_BTNSHADOW));
  const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
  HorizontalLine(hdc, cx - 2, cx + 3, cy, ink);
  if (!expanded) VerticalLine(hdc, cx, cy - 2, cy + 3, ink);
}

// What stays the same for all items during one paint, gathered once by PaintTreeView.
// `notifyItems` starts false and is set from the parent's answer to the first custom draw stage.
struct TreeLook {
  HWND hwnd;
  HDC hdc;
  DWORD style;
  int indent;
  bool focused;
  HIMAGELIST images;
  bool notifyItems;
};

// The structure is filled afresh for each stage with the default colours, so a parent that changes
// nothing leaves them as they were. The caller reads the parent's choices from `draw` afterwards.
// Without a parent the result is 0, which means default drawing.
LRESULT TreeCustomDraw(const TreeLook& look, DWORD stage, HTREEITEM item, const RECT& rc, UINT state, int level,
                   NMTVCUSTOMDRAW& draw) {
  draw = NMTVCUSTOMDRAW{};
  draw.nmcd.dwDrawStage = stage;
  draw.nmcd.hdc = look.hdc;
  draw.nmcd.rc = rc;
  draw.nmcd.dwItemSpec = reinterpret_cast<DWORD_PTR>(item);
  draw.nmcd.uItemState = state;
  draw.clrText = GetSysColor(COLOR_WINDOWTEXT);
  draw.clrTextBk = GetSysColor(COLOR_WINDOW);
  draw.iLevel = level;
  draw.nmcd.hdr.hwndFrom = look.hwnd;
  draw.nmcd.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(look.hwnd));
  draw.nmcd.hdr.code = NM_CUSTOMDRAW;
  HWND parent = GetParent(look.hwnd);
  return parent ? SendMessage(parent, WM_NOTIFY, draw.nmcd.hdr.idFrom, reinterpret_cast<LPARAM>(&draw)) : 0;
}

void DrawTreeItem(const TreeLook& look, HTREEITEM handle) {
  HDC hdc = look.hdc;
  TCHAR buffer[512] = {};
  TVITEM item{};
  item.mask = TVIF_TEXT | TVIF_STATE | TVIF_CHILDREN | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  item.hItem = handle;
  item.stateMask = 0xFFFFFFFF;
  item.pszText = buffer;
  item.cchTextMax = 512;
  SendMessage(look.hwnd, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item));
  RECT row{}, label{};
  if (!RowRect(look.hwnd, handle, false, &row) || !RowRect(look.hwnd, handle, true, &label)) return;
  const int level = DepthOf(look.hwnd, handle);
  // A selection that is hidden for lack of focus counts as none at all: the parent is not told of
  // it, and the normal image and colours are used.
  const bool selected = (item.state & TVIS_SELECTED) && (look.focused || (look.style & TVS_SHOWSELALWAYS));
  COLORREF text = GetSysColor(COLOR_WINDOWTEXT), back = CLR_NONE;
  if (look.notifyItems) {
    NMTVCUSTOMDRAW draw;
    if (TreeCustomDraw(look, CDDS_ITEMPREPAINT, handle, row, selected ? CDIS_SELECTED : 0, level, draw) & CDRF_SKIPDEFAULT) return;
    text = draw.clrText;
    // CLR_NONE means no fill behind the label, as the window colour is already there. Only a
    // different colour from the parent needs painting.
    if (draw.clrTextBk != GetSysColor(COLOR_WINDOW)) back = draw.clrTextBk;
  }
  const bool rootLines = (look.style & TVS_LINESATROOT) != 0;
  // Without lines at the root, root items get column -1: no button or line, and their content
  // starts at 0. With them and an indent of 19, an item at level 1 has its button centred on 19 +
  // 9 = 28 and its content at 38.
  const int column = level + (rootLines ? 0 : -1);  // where this item's button and line sit
  const int cx = column * look.indent + look.indent / 2;
  const int cy = (row.top + row.bottom) / 2;
  if ((look.style & TVS_HASLINES) && column >= 0) {
    const COLORREF line = GetSysColor(COLOR_BTNSHADOW);
    DottedHorizontal(hdc, cx, (column + 1) * look.indent, cy, line);
    const bool hasNext = Next(look.hwnd, handle, TVGN_NEXT) != nullptr;
    // After the last sibling the line stops at the item's middle, forming a corner instead of
    // running on.
    DottedVertical(hdc, cx, row.top, hasNext ? row.bottom : cy + 1, line);
    // Lines of the ancestors that have siblings still to come.
    HTREEITEM ancestor = Next(look.hwnd, handle, TVGN_PARENT);
    // Each step up the parents goes one column to the left. The check on c leaves out the root
    // ancestor when it has no column of its own.
    for (int c = column - 1; ancestor && c >= 0; --c, ancestor = Next(look.hwnd, ancestor, TVGN_PARENT))
      if (Next(look.hwnd, ancestor, TVGN_NEXT)) DottedVertical(hdc, c * look.indent + look.indent / 2, row.top, row.bottom, line);
  }
  // The button comes after the lines because its filled box has to cover the crossing beneath it.
  if ((look.style & TVS_HASBUTTONS) && column >= 0 && item.cChildren)
    DrawExpandButton(hdc, cx, cy, (item.state & TVIS_EXPANDED) != 0);
  int x = (column + 1) * look.indent;
  if (look.style & TVS_CHECKBOXES) {
    // The state image index sits in bits 12 to 15; for tree view check boxes 1 is unchecked and 2
    // is checked.
    DrawCheckBox(hdc, x + 1, cy - 6, ((item.state & TVIS_STATEIMAGEMASK) >> 12) == 2 ? BST_CHECKED : BST_UNCHECKED, true);
    x += 16;
  }
  if (look.images) {
    int iw = 0, ih = 0;
    ImageList_GetIconSize(look.images, &iw, &ih);
    DrawListImage(hdc, look.images, selected ? item.iSelectedImage : item.iImage, x, cy - ih / 2);
    const int overlay = win32::ImageListOverlayImage(look.images, static_cast<int>((item.state & TVIS_OVERLAYMASK) >> 8));
    if (overlay >= 0) DrawListImage(hdc, look.images, overlay, x, cy - ih / 2);
  }
  const std::u16string_view caption(buffer);
  SIZE extent{};
  GetTextExtentPoint32(hdc, caption.data(), static_cast<int>(caption.size()), &extent);
  // The width comes from the text as measured in the font now selected in the DC, plus two pixels
  // on each side. Highlight and focus rectangle both use this width.
  label.right = label.left + extent.cx + 4;
  if (selected)
    FillSys(hdc, label, look.focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
  else if (back != CLR_NONE)
    FillSolid(hdc, label, back);
  RECT inside = label;
  inside.left += 2;
  DrawLabel(hdc, caption, inside, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX,
            selected ? GetSysColor(look.focused ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT) : text);
  if (look.focused && handle == Next(look.hwnd, nullptr, TVGN_CARET)) DrawFocusRect(hdc, &label);
}

}  // namespace

void PaintTreeView(HWND hwnd, HDC hdc, const RECT& client) {
  // Has to be in place before any item is drawn, since DrawTreeItem measures its captions with the
  // DC's font.
  FontScope font(hwnd, hdc);
  FillSys(hdc, client, COLOR_WINDOW);
  TreeLook look{hwnd, hdc, StyleOf(hwnd), static_cast<int>(SendMessage(hwnd, TVM_GETINDENT, 0, 0)), GetFocus() == hwnd,
                reinterpret_cast<HIMAGELIST>(SendMessage(hwnd, TVM_GETIMAGELIST, TVSIL_NORMAL, 0)), false};
  if (look.indent <= 0) look.indent = 19;
  NMTVCUSTOMDRAW draw;
  const LRESULT answer = TreeCustomDraw(look, CDDS_PREPAINT, nullptr, client, 0, 0, draw);
  // The background is filled by now, so a parent that does all the drawing itself starts from a
  // clear window. It gets no item or post-paint notifications.
  if (answer & CDRF_SKIPDEFAULT) return;
  look.notifyItems = (answer & CDRF_NOTIFYITEMDRAW) != 0;
  for (HTREEITEM item = Next(hwnd, nullptr, TVGN_FIRSTVISIBLE); item; item = Next(hwnd, item, TVGN_NEXTVISIBLE)) {
    RECT row{};
    // Visible items come from top to bottom, so the first row below the client area ends the loop.
    if (!RowRect(hwnd, item, false, &row) || row.top >= client.bottom) break;
    DrawTreeItem(look, item);
  }
  if (answer & CDRF_NOTIFYPOSTPAINT) TreeCustomDraw(look, CDDS_POSTPAINT, nullptr, client, 0, 0, draw);
}

}  // namespace gdi
