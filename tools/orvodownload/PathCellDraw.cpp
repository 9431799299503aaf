/*
 * Answers a list's custom-draw notices stage by stage until it reaches single cells, then draws
 * the cells of one column itself. The cell's text is read back from the list, so no copy of it is
 * kept here.
 */
#include "PathCellDraw.h"

#include "gdi/Gdi.h"
#include "win32/Ctl.h"
#include "win32/Message.h"
#include "win32/Window.h"

namespace {

constexpr int kCellMargin = 2;  // the list's own gap inside a cell

// Holds up to 1023 characters and the terminator; a longer text is cut.
std::u16string CellText(HWND list, int row, int column) {
  char16_t buffer[1024] = {};
  LVITEM item{};
  item.iSubItem = column;
  item.pszText = buffer;
  item.cchTextMax = 1024;
  ::SendMessage(list, LVM_GETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return buffer;
}

// The colour the list gives the text of a row: a selected row's text
// stands out from the selection's colour, which follows the focus.
COLORREF TextColour(const NMLVCUSTOMDRAW& draw) {
  if (!(draw.nmcd.uItemState & CDIS_SELECTED)) return draw.clrText;
  return GetSysColor(::GetFocus() == draw.nmcd.hdr.hwndFrom ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
}

void DrawPathCell(const NMLVCUSTOMDRAW& draw) {
  const std::u16string text =
      CellText(draw.nmcd.hdr.hwndFrom, static_cast<int>(draw.nmcd.dwItemSpec), draw.iSubItem);
  RECT inside = draw.nmcd.rc;
  inside.left += kCellMargin;
  inside.right -= kCellMargin;
  const HDC dc = draw.nmcd.hdc;
  // The context belongs to the list, so its text colour and background mode are put back for the
  // cells drawn next.
  const int saved = SaveDC(dc);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, TextColour(draw));
  // DT_NOPREFIX keeps an ampersand in a file name from turning into an underline.
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &inside,
           DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_PATH_ELLIPSIS);
  RestoreDC(dc, saved);
}

}  // namespace

// Each stage has to ask for the next: without the first two answers the cell stage would not be
// reported. CDRF_SKIPDEFAULT then stops the list from drawing its own text over the path.
LRESULT DrawPathCells(const NMLVCUSTOMDRAW& draw, int column) {
  switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: return CDRF_NOTIFYSUBITEMDRAW;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
      if (draw.iSubItem != column) return CDRF_DODEFAULT;
      DrawPathCell(draw);
      return CDRF_SKIPDEFAULT;
    default: return CDRF_DODEFAULT;
  }
}
