// Tabs, status bar, tool bar and tooltips.
#include <vector>

#include "gdi/ControlPaint.h"
#include "win32/Ctl.h"
#include "win32/Message.h"
#include "win32/Window.h"

namespace gdi {
namespace {

// The buffer starts zeroed, so a tab for which the control writes nothing gives an empty string.
// Room for 256 units includes the terminator.
std::u16string TabText(HWND hwnd, int index) {
  TCHAR buffer[256] = {};
  TCITEM item{};
  item.mask = TCIF_TEXT;
  item.pszText = buffer;
  item.cchTextMax = 256;
  SendMessage(hwnd, TCM_GETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  return buffer;
}

// A tab: light top and left, dark right; the selected one stands two
// pixels taller and wider and opens into the page below it.
void DrawTab(HDC hdc, RECT r, bool selected, const std::u16string& text) {
  // The callers pass a top already lowered by 2, so raising it brings the selected tab back to the
  // full item height. A rectangle of 10..60 by 2..20 becomes 8..62 by 0..21, and the extra row at
  // the bottom covers the edge of the page.
  if (selected) InflateRect(&r, 2, 0), r.top -= 2, r.bottom += 1;
  FillSys(hdc, r, COLOR_BTNFACE);
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
  HorizontalLine(hdc, r.left + 2, r.right - 2, r.top, light);
  VerticalLine(hdc, r.left, r.top + 2, r.bottom, light);
  // The top and left lines both stop two pixels short of the corner; this single pixel joins them
  // and makes the corner look rounded. The one at the right does the same in the dark colour.
  FillSolid(hdc, RECT{r.left + 1, r.top + 1, r.left + 2, r.top + 2}, light);
  VerticalLine(hdc, r.right - 2, r.top + 2, r.bottom, GetSysColor(COLOR_BTNSHADOW));
  VerticalLine(hdc, r.right - 1, r.top + 2, r.bottom, GetSysColor(COLOR_3DDKSHADOW));
  FillSolid(hdc, RECT{r.right - 2, r.top + 1, r.right - 1, r.top + 2}, GetSysColor(COLOR_3DDKSHADOW));
  DrawLabel(hdc, text, r, DT_SINGLELINE | DT_CENTER | DT_VCENTER, GetSysColor(COLOR_BTNTEXT));
}

}  // namespace

// The order of drawing matters: the page first, then the other tabs, and the selected tab last,
// because it overlaps its neighbours and the edge of the page.
void PaintTab(HWND hwnd, HDC hdc, const RECT& client) {
  FontScope font(hwnd, hdc);
  FillRect(hdc, &client, ControlColors(hwnd, hdc, WM_CTLCOLORSTATIC));
  const int count = static_cast<int>(SendMessage(hwnd, TCM_GETITEMCOUNT, 0, 0));
  const int selected = static_cast<int>(SendMessage(hwnd, TCM_GETCURSEL, 0, 0));
  // The page starts below the lowest tab, which also covers tabs in several rows. Without tabs it
  // starts at 0.
  int pageTop = 0;
  for (int i = 0; i < count; ++i) {
    RECT r{};
    if (SendMessage(hwnd, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r)))
      pageTop = std::max<int>(pageTop, r.bottom);
  }
  RECT page{client.left, pageTop, client.right, client.bottom};
  DrawEdge(hdc, &page, EDGE_RAISED, BF_RECT | BF_SOFT | BF_MIDDLE);
  for (int i = 0; i < count; ++i) {
    if (i == selected) continue;
    RECT r{};
    SendMessage(hwnd, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
    r.top += 2;
    DrawTab(hdc, r, false, TabText(hwnd, i));
  }
  // Without a selection the index is -1 and no tab is drawn raised.
  if (selected >= 0 && selected < count) {
    RECT r{};
    SendMessage(hwnd, TCM_GETITEMRECT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(&r));
    r.top += 2;
    DrawTab(hdc, r, true, TabText(hwnd, selected));
    if (GetFocus() == hwnd) {
      // DrawTab takes its rectangle by value, so r is still the tab before it was enlarged, and
      // the focus mark lies 3 pixels inside that.
      InflateRect(&r, -3, -3);
      DrawFocusRect(hdc, &r);
    }
  }
}

void PaintStatusBar(HWND hwnd, HDC hdc, const RECT& client) {
  FontScope font(hwnd, hdc);
  FillSys(hdc, client, COLOR_BTNFACE);
  const bool simple = SendMessage(hwnd, SB_ISSIMPLE, 0, 0) != 0;
  // Simple mode shows one pane over the whole client area, read under the index SB_SIMPLEID.
  // Otherwise at least one part is tried even if the control reports none.
  const int parts = simple ? 1 : std::max<int>(1, static_cast<int>(SendMessage(hwnd, SB_GETPARTS, 0, 0)));
  for (int i = 0; i < parts; ++i) {
    const WPARAM index = simple ? SB_SIMPLEID : static_cast<WPARAM>(i);
    RECT pane{};
    if (simple)
      pane = client;
    else if (!SendMessage(hwnd, SB_GETRECT, index, reinterpret_cast<LPARAM>(&pane)))
      continue;
    // The answer packs two values: the length of the text in the low word and the way the pane is
    // drawn in the high word.
    const LRESULT info = SendMessage(hwnd, SB_GETTEXTLENGTH, index, 0);
    // The control also writes a terminator, so there is room for one more unit; the resize below
    // takes it off again.
    std::u16string text(LOWORD(info) + 1, u'\0');
    SendMessage(hwnd, SB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    text.resize(LOWORD(info));
    const WORD type = HIWORD(info);
    pane.top += 2;
    // BF_ADJUST shrinks the pane to the inside of its border, so the label made from it does not
    // touch the edge.
    if (!(type & SBT_NOBORDERS)) DrawEdge(hdc, &pane, (type & SBT_POPOUT) ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    RECT label = pane;
    label.left += 2;
    DrawLabel(hdc, text, label, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS, GetSysColor(COLOR_BTNTEXT));
  }
  if (!(StyleOf(hwnd) & SBARS_SIZEGRIP)) return;
  // The grip: three pairs of diagonal lines in the bottom-right corner.
  for (int k = 0; k < 3; ++k) {
    // The lines are 10, 6 and 2 pixels long and run down to the left. They start 11, 7 and 3 rows
    // above the bottom, so all three end in the row at bottom - 2.
    for (int i = 0; i < 10 - 4 * k; ++i) {
      const int x = client.right - 2 - i, y = client.bottom - 11 + 4 * k + i;
      FillSolid(hdc, RECT{x - 1, y, x, y + 1}, GetSysColor(COLOR_BTNHIGHLIGHT));
      FillSolid(hdc, RECT{x, y, x + 2, y + 1}, GetSysColor(COLOR_BTNSHADOW));
    }
  }
}

void PaintToolBar(HWND hwnd, HDC hdc, const RECT& client) {
  const DWORD style = StyleOf(hwnd);
  FillSys(hdc, client, COLOR_BTNFACE);
  if (!(style & CCS_NODIVIDER)) HorizontalLine(hdc, client.left, client.right, client.top, GetSysColor(COLOR_BTNHIGHLIGHT));
  auto images = reinterpret_cast<HIMAGELIST>(SendMessage(hwnd, TB_GETIMAGELIST, 0, 0));
  // This size is used when there is no image list, so the picture position below can be worked out
  // either way.
  int cx = 16, cy = 15;
  if (images) ImageList_GetIconSize(images, &cx, &cy);
  const int count = static_cast<int>(SendMessage(hwnd, TB_BUTTONCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    TBBUTTON button{};
    RECT r{};
    if (!SendMessage(hwnd, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button)) ||
        (button.fsState & TBSTATE_HIDDEN) ||
        !SendMessage(hwnd, TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r)))
      continue;
    if (button.fsStyle & BTNS_SEP) {
      // The two-pixel groove stands in the middle of the separator: one from 10 to 18 gives x = 13
      // and a line over 13..15.
      const int x = (r.left + r.right) / 2 - 1;
      RECT line{x, r.top + 2, x + 2, r.bottom - 2};
      DrawEdge(hdc, &line, EDGE_ETCHED, BF_LEFT);
      continue;
    }
    // A checked button stays down like a pressed one, and even a flat tool bar then gets the
    // sunken edge.
    const bool down = (button.fsState & (TBSTATE_CHECKED | TBSTATE_PRESSED)) != 0;
    RECT face = r;
    if (down)
      DrawEdge(hdc, &face, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    else if (!(style & TBSTYLE_FLAT))
      DrawEdge(hdc, &face, BDR_RAISEDINNER, BF_RECT | BF_ADJUST);
    // This comes after the edge because face has by then shrunk to the inside, so the fill leaves
    // the border standing.
    if (button.fsState & TBSTATE_CHECKED) FillSys(hdc, face, COLOR_BTNHIGHLIGHT);
    // The picture moves one pixel right and down with the button: 16 pixels wide in a button from
    // 0 to 24, it stands at 4, or at 5 when down.
    const int x = (r.left + r.right - cx) / 2 + (down ? 1 : 0);
    const int y = (r.top + r.bottom - cy) / 2 + (down ? 1 : 0);
    if (images && button.iBitmap >= 0) DrawListImage(hdc, images, button.iBitmap, x, y);
    // Odd rows start one pixel further right, so the face-coloured dots form a checkerboard that
    // hides half of the picture. It must be drawn after the picture.
    if (!(button.fsState & TBSTATE_ENABLED)) {
      // Disabled buttons are greyed by a dotted veil.
      for (int py = face.top; py < face.bottom; ++py)
        for (int px = face.left + (py & 1); px < face.right; px += 2) SetPixelV(hdc, px, py, GetSysColor(COLOR_BTNFACE));
    }
  }
}

void PaintToolTip(HWND hwnd, HDC hdc, const RECT& client) {
  FontScope font(hwnd, hdc);
  FillSys(hdc, client, COLOR_INFOBK);
  Outline(hdc, client, GetSysColor(COLOR_INFOTEXT));
  RECT text = client;
  // The inset keeps the text off the outline drawn just before.
  InflateRect(&text, -3, -1);
  DrawLabel(hdc, TextOf(hwnd), text, DT_NOPREFIX | DT_WORDBREAK | DT_VCENTER, GetSysColor(COLOR_INFOTEXT));
}

}  // namespace gdi
