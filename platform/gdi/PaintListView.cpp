// The list view: header and rows of the report view, the list, small-icon
// and icon views, check boxes, selection, focus and grid lines; the parent
// takes part through NM_CUSTOMDRAW. Places come from the control's own item
// rectangles, so what is drawn is where clicks land.
#include <vector>

#include "gdi/ControlPaint.h"
#include "win32/Ctl.h"
#include "win32/CtlListView.h"
#include "win32/Message.h"
#include "win32/Window.h"

namespace gdi {
namespace {

// One column's width in pixels, alignment bits and title. ColumnsOf fills it from a list view and
// PaintHeader from a header control, so both kinds of header go through DrawHeaderButtons.
struct Column {
  int width;
  int format;
  std::u16string text;
};

// Asks for columns 0, 1, 2 and so on until the control answers FALSE, so no count is needed
// beforehand. A title longer than the 256-character buffer, terminator included, is cut.
std::vector<Column> ColumnsOf(HWND hwnd) {
  std::vector<Column> columns;
  for (int i = 0;; ++i) {
    TCHAR buffer[256] = {};
    LVCOLUMN column{};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
    column.pszText = buffer;
    column.cchTextMax = 256;
    if (!SendMessage(hwnd, LVM_GETCOLUMN, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column))) break;
    columns.push_back(Column{column.cx, column.fmt, buffer});
  }
  return columns;
}

std::u16string ItemText(HWND hwnd, int index, int subItem) {
  // The buffer starts zeroed, so an item that yields no text comes back as an empty string.
  TCHAR buffer[512] = {};
  LVITEM item{};
  item.iSubItem = subItem;
  item.pszText = buffer;
  item.cchTextMax = 512;
  SendMessage(hwnd, LVM_GETITEMTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  return buffer;
}

RECT ItemRect(HWND hwnd, int index, int part) {
  // LVM_GETITEMRECT reads which part is wanted (LVIR_BOUNDS, LVIR_ICON or LVIR_LABEL) from the
  // rectangle's left member, then overwrites the rectangle with the answer.
  RECT r{part, 0, 0, 0};
  SendMessage(hwnd, LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
  return r;
}

UINT AlignmentOf(int format) {
  // The low two bits hold the alignment; masking drops other format flags, such as those for
  // images, which would otherwise match no case and fall to left.
  switch (format & 3) {
    case LVCFMT_RIGHT: return DT_RIGHT;
    case LVCFMT_CENTER: return DT_CENTER;
    default: return DT_LEFT;
  }
}

// A header: a raised button per column, then an empty one to the end.
void DrawHeaderButtons(HDC hdc, const std::vector<Column>& columns, const RECT& area) {
  // Columns of 100 and 60 in an area from 0 to 200 give buttons at 0-100 and 100-160, and the
  // empty one at 160-200. The left edge may be negative when the report is scrolled.
  int x = area.left;
  for (const Column& column : columns) {
    RECT face{x, area.top, x + column.width, area.bottom};
    DrawEdge(hdc, &face, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
    // The title keeps a gap of 3 pixels inside the raised edge: columns a
    // few letters wide show their titles whole.
    face.left += 3, face.right -= 3;
    DrawLabel(hdc, column.text, face, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | AlignmentOf(column.format),
              GetSysColor(COLOR_BTNTEXT));
    x += column.width;
  }
  if (x < area.right) {
    RECT rest{x, area.top, area.right, area.bottom};
    DrawEdge(hdc, &rest, EDGE_RAISED, BF_RECT | BF_MIDDLE);
  }
}

// What one paint of the list view reads up front and hands to the item, custom-draw and grid
// functions. The columns stay empty outside the report view, which the item code has to allow for.
struct Look {
  HWND hwnd = nullptr;
  HDC hdc = nullptr;
  DWORD kind = 0;
  DWORD exStyle = 0;
  bool focused = false;
  bool showSelection = false;
  HIMAGELIST small = nullptr;
  HIMAGELIST normal = nullptr;
  COLORREF text = 0;
  COLORREF textBack = 0;
  std::vector<Column> columns;
  bool notifyItems = false;
  // How far the report's columns are scrolled to the left.
  int scrolled = 0;
};

// Sends the parent one NM_CUSTOMDRAW and returns its answer. The draw structure is reset first,
// and SendMessage waits for the parent, so on return it holds whatever colours and item state the
// parent wrote there. Without a parent the answer is 0 (CDRF_DODEFAULT): nothing is skipped and no
// further notifications are asked for.
LRESULT ListCustomDraw(const Look& look, DWORD stage, int index, const RECT& rc, UINT state, NMLVCUSTOMDRAW& draw,
                   int subItem = 0) {
  draw = NMLVCUSTOMDRAW{};
  draw.iSubItem = subItem;
  draw.nmcd.dwDrawStage = stage;
  draw.nmcd.hdc = look.hdc;
  draw.nmcd.rc = rc;
  draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(index);
  draw.nmcd.uItemState = state;
  draw.clrText = look.text;
  draw.clrTextBk = look.textBack;
  draw.nmcd.hdr.hwndFrom = look.hwnd;
  draw.nmcd.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(look.hwnd));
  draw.nmcd.hdr.code = NM_CUSTOMDRAW;
  HWND parent = GetParent(look.hwnd);
  return parent ? SendMessage(parent, WM_NOTIFY, draw.nmcd.hdr.idFrom, reinterpret_cast<LPARAM>(&draw)) : 0;
}

void DrawCell(HDC hdc, const std::u16string& text, RECT r, UINT align, COLORREF color) {
  r.left += 2, r.right -= 2;
  DrawLabel(hdc, text, r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | align, color);
}

// Draws in layers: check box, image, label background, first text, the other cells, then the focus
// rectangle. Fills come before the text they lie under, and the parent is asked first because its
// answer can change the colours and the selection or suppress the item.
void DrawListItem(const Look& look, int index) {
  HDC hdc = look.hdc;
  const UINT state = static_cast<UINT>(
      SendMessage(look.hwnd, LVM_GETITEMSTATE, static_cast<WPARAM>(index), LVIS_SELECTED | LVIS_FOCUSED | LVIS_STATEIMAGEMASK));
  // An item selected in a list that hides its selection counts as unselected here, and the parent
  // is told the same through CDIS_SELECTED.
  bool selected = (state & LVIS_SELECTED) && look.showSelection;
  const RECT bounds = ItemRect(look.hwnd, index, LVIR_BOUNDS);
  COLORREF text = look.text, back = look.textBack;
  UINT itemState = (selected ? CDIS_SELECTED : 0) | ((state & LVIS_FOCUSED) ? CDIS_FOCUS : 0);
  bool notifyCells = false;
  bool notifyAfter = false;
  if (look.notifyItems) {
    NMLVCUSTOMDRAW draw;
    const LRESULT answer = ListCustomDraw(look, CDDS_ITEMPREPAINT, index, bounds, itemState, draw);
    // Skipping leaves before any drawing, and also before the CDDS_ITEMPOSTPAINT notification at
    // the end.
    if (answer & CDRF_SKIPDEFAULT) return;
    text = draw.clrText, back = draw.clrTextBk;
    notifyCells = look.kind == LVS_REPORT && (answer & CDRF_NOTIFYSUBITEMDRAW);
    notifyAfter = (answer & CDRF_NOTIFYPOSTPAINT) != 0;
    // The parent may take the selected state out, to mark the item itself.
    itemState = draw.nmcd.uItemState;
    selected = (itemState & CDIS_SELECTED) != 0;
  }
  // A parent that asked for its cells draws those it answers CDRF_SKIPDEFAULT
  // for; it may change the colour of the others.
  auto parentDrawsCell = [&](int column, const RECT& cell, COLORREF& color) {
    if (!notifyCells) return false;
    NMLVCUSTOMDRAW draw;
    const LRESULT answer = ListCustomDraw(look, CDDS_ITEMPREPAINT | CDDS_SUBITEM, index, cell, itemState, draw, column);
    // Each cell is offered the list's own text colour, so a changed value means the parent chose
    // one. An unchanged value keeps the colour passed in, which may be the highlight text colour
    // or one the parent set for the whole item.
    if (draw.clrText != look.text) color = draw.clrText;
    return (answer & CDRF_SKIPDEFAULT) != 0;
  };
  const RECT icon = ItemRect(look.hwnd, index, LVIR_ICON);
  RECT label = ItemRect(look.hwnd, index, LVIR_LABEL);
  if (look.exStyle & LVS_EX_CHECKBOXES) {
    // The state image index sits in bits 12 to 15: 1 is the unchecked box and 2 the checked one,
    // so a state of 0x2000 shifts down to 2 and shows a check.
    const bool checked = ((state & LVIS_STATEIMAGEMASK) >> 12) == 2;
    // Outside the icon view the box goes to the left of the icon: with the icon at 20 it starts at
    // 5.
    const int x = look.kind == LVS_ICON ? icon.left : icon.left - 16 + 1;
    DrawCheckBox(hdc, x, icon.top + 1, checked ? BST_CHECKED : BST_UNCHECKED, true);
  }
  HIMAGELIST images = look.kind == LVS_ICON ? look.normal : look.small;
  if (images) {
    LVITEM item{};
    item.mask = LVIF_IMAGE;
    item.iItem = index;
    SendMessage(look.hwnd, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item));
    int cx = 0, cy = 0;
    ImageList_GetIconSize(images, &cx, &cy);
    // Centres the image in the icon rectangle: a 16-pixel image between 0 and 32 is drawn from 8.
    DrawListImage(hdc, images, item.iImage, (icon.left + icon.right - cx) / 2, (icon.top + icon.bottom - cy) / 2);
  }
  const bool report = look.kind == LVS_REPORT;
  // A full-row selection highlights the whole row; the first column's text
  // still ends at its column, as every other cell's does.
  const RECT firstCell = label;
  if (report && (look.exStyle & LVS_EX_FULLROWSELECT)) label.right = bounds.right;
  // A selection that stays visible without the focus is shown in the button face colours.
  const COLORREF highlight = GetSysColor(look.focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
  const COLORREF highlightText = GetSysColor(look.focused ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
  if (selected)
    FillSolid(hdc, label, highlight);
  else if (back != CLR_NONE && back != CLR_DEFAULT && back != look.textBack)
    FillSolid(hdc, label, back);
  const std::u16string first = ItemText(look.hwnd, index, 0);
  COLORREF firstColor = selected ? highlightText : text;
  if (look.kind == LVS_ICON) {
    DrawLabel(hdc, first, label, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX, firstColor);
  } else if (!parentDrawsCell(0, label, firstColor)) {
    // The text is placed in the unwidened first cell. A report without columns has no format to
    // read, so it falls back to left alignment.
    DrawCell(hdc, first, firstCell, report && !look.columns.empty() ? AlignmentOf(look.columns[0].format) : DT_LEFT,
             firstColor);
  }
  if (report) {
    const bool rowHighlighted = selected && (look.exStyle & LVS_EX_FULLROWSELECT);
    // Cells follow from the row's left edge, which already includes the scrolling. With
    // bounds.left at -30 and widths of 100, 60 and 40, cell 1 spans 70-130 and cell 2 spans
    // 130-170.
    int x = bounds.left + (look.columns.empty() ? 0 : look.columns[0].width);
    for (size_t c = 1; c < look.columns.size(); ++c) {
      const RECT cell{x, bounds.top, x + look.columns[c].width, bounds.bottom};
      // Advances before the parent is asked, since a cell the parent draws itself leaves the loop
      // body early and must still take up its width.
      x += look.columns[c].width;
      // Without full-row selection the highlight covers just the label, so the other cells keep
      // the item's colour.
      COLORREF color = rowHighlighted ? highlightText : text;
      if (parentDrawsCell(static_cast<int>(c), cell, color)) continue;
      DrawCell(hdc, ItemText(look.hwnd, index, static_cast<int>(c)), cell, AlignmentOf(look.columns[c].format), color);
    }
  }
  if (look.focused && (state & LVIS_FOCUSED)) DrawFocusRect(hdc, &label);
  if (notifyAfter) {
    NMLVCUSTOMDRAW draw;
    ListCustomDraw(look, CDDS_ITEMPOSTPAINT, index, bounds, itemState, draw);
  }
}

// Vertical lines take the last pixel of each column: widths of 100 and 60 scrolled by 30 put them
// at 69 and 129 from the client's left. The row height must be positive or the loop over y would
// not end; PaintListView raises a measured height to at least 1.
void DrawGridLines(const Look& look, const RECT& client, int rowsTop, int rowHeight) {
  const COLORREF grid = GetSysColor(COLOR_BTNFACE);
  int x = client.left - look.scrolled;
  for (const Column& column : look.columns) {
    x += column.width;
    VerticalLine(look.hdc, x - 1, rowsTop, client.bottom, grid);
  }
  for (int y = rowsTop + rowHeight - 1; y < client.bottom; y += rowHeight) HorizontalLine(look.hdc, client.left, client.right, y, grid);
}

}  // namespace

void PaintListView(HWND hwnd, HDC hdc, const RECT& client) {
  const DWORD style = StyleOf(hwnd);
  FontScope font(hwnd, hdc);
  Look look;
  look.hwnd = hwnd;
  look.hdc = hdc;
  look.kind = style & LVS_TYPEMASK;
  look.exStyle = static_cast<DWORD>(SendMessage(hwnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
  look.focused = GetFocus() == hwnd;
  look.showSelection = look.focused || (style & LVS_SHOWSELALWAYS);
  look.small = reinterpret_cast<HIMAGELIST>(SendMessage(hwnd, LVM_GETIMAGELIST, LVSIL_SMALL, 0));
  look.normal = reinterpret_cast<HIMAGELIST>(SendMessage(hwnd, LVM_GETIMAGELIST, LVSIL_NORMAL, 0));
  look.text = static_cast<COLORREF>(SendMessage(hwnd, LVM_GETTEXTCOLOR, 0, 0));
  look.textBack = static_cast<COLORREF>(SendMessage(hwnd, LVM_GETTEXTBKCOLOR, 0, 0));
  const auto background = static_cast<COLORREF>(SendMessage(hwnd, LVM_GETBKCOLOR, 0, 0));
  if (background != CLR_NONE) FillSolid(hdc, client, background);
  // Greying comes before the first notification, so the parent is offered the grey and
  // ListCustomDraw and the cell colour comparison use the same value.
  if (!IsWindowEnabled(hwnd)) look.text = GetSysColor(COLOR_GRAYTEXT);
  NMLVCUSTOMDRAW draw;
  const LRESULT answer = ListCustomDraw(look, CDDS_PREPAINT, 0, client, 0, draw);
  // The background is already filled at this point; rows, grid, header and the closing
  // notification are left to the parent.
  if (answer & CDRF_SKIPDEFAULT) return;
  look.notifyItems = (answer & CDRF_NOTIFYITEMDRAW) != 0;
  const bool report = look.kind == LVS_REPORT;
  if (report) look.columns = ColumnsOf(hwnd);
  if (report && (style & WS_HSCROLL)) look.scrolled = GetScrollPos(hwnd, SB_HORZ);
  const int count = static_cast<int>(SendMessage(hwnd, LVM_GETITEMCOUNT, 0, 0));
  const int top = static_cast<int>(SendMessage(hwnd, LVM_GETTOPINDEX, 0, 0));
  const int rowsTop = report && !(style & LVS_NOCOLUMNHEADER) ? win32::kListHeaderHeight : 0;
  {
    const int saved = SaveDC(hdc);
    // Keeps rows and grid lines out of the header strip. RestoreDC lifts this clip again, without
    // which the header drawn afterwards would be cut away.
    IntersectClipRect(hdc, client.left, rowsTop, client.right, client.bottom);
    // Owner-drawn rows come from the parent through WM_DRAWITEM.
    const int drawn = (style & LVS_OWNERDRAWFIXED) ? 0 : count;
    for (int i = std::max(0, top); i < drawn; ++i) {
      const RECT bounds = ItemRect(hwnd, i, LVIR_BOUNDS);
      // Stopping here relies on later items not lying higher up. Items wholly above the row area
      // are passed over instead, as visible ones may follow.
      if (bounds.top >= client.bottom) break;
      if (bounds.bottom <= rowsTop) continue;
      DrawListItem(look, i);
    }
    const RECT first = ItemRect(hwnd, 0, LVIR_BOUNDS);
    // An empty list has no item to measure, so its grid uses the default row height.
    const int rowHeight = count ? std::max<int>(1, first.bottom - first.top) : win32::kListRowHeight;
    if (report && (look.exStyle & LVS_EX_GRIDLINES)) DrawGridLines(look, client, rowsTop, rowHeight);
    RestoreDC(hdc, saved);
  }
  // A header control of the list view's own draws itself over this.
  HWND header = reinterpret_cast<HWND>(SendMessage(hwnd, LVM_GETHEADER, 0, 0));
  if (report && rowsTop && !(header && IsWindowVisible(header)))
    DrawHeaderButtons(hdc, look.columns, RECT{client.left - look.scrolled, client.top, client.right, client.top + rowsTop});
  if (answer & CDRF_NOTIFYPOSTPAINT) ListCustomDraw(look, CDDS_POSTPAINT, 0, client, 0, draw);
}

void PaintHeader(HWND hwnd, HDC hdc, const RECT& client) {
  FontScope font(hwnd, hdc);
  std::vector<Column> columns;
  const int count = static_cast<int>(SendMessage(hwnd, HDM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    TCHAR buffer[256] = {};
    HDITEM item{};
    item.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT;
    item.pszText = buffer;
    item.cchTextMax = 256;
    // If an item cannot be read, the columns gathered so far are still drawn, and the empty button
    // fills the rest of the header.
    if (!SendMessage(hwnd, HDM_GETITEM, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item))) break;
    // Header and list view formats share their alignment bits.
    columns.push_back(Column{item.cxy, item.fmt & HDF_JUSTIFYMASK, buffer});
  }
  DrawHeaderButtons(hdc, columns, client);
}

}  // namespace gdi
