/*
 * Paints the parts of a window around its client area and finds the items of its menu bar.
 * DrawNonClient works from the outside in: frame, caption, menu bar, sunken edges, scroll bars.
 * The steps before the scroll bars each shrink one shared rectangle, so their order decides where
 * everything lands. MenuBarItems takes the same steps in screen coordinates without painting, so a
 * change to the frame, caption or menu height has to be made in both. A window property holds an
 * own frame colour or the wish for an unpainted frame, and DrawNonClient reads it at each
 * painting.
 */
#include "gdi/NonClient.h"

#include <string>
#include <vector>

#include "gdi/ControlPaint.h"
#include "gdi/FrameColour.h"
#include "win32/Ctl.h"
#include "win32/UserMenu.h"
#include "win32/Window.h"

namespace gdi {
namespace {

void DrawCloseBox(HDC hdc, const RECT& caption) {
  RECT box{caption.right - 18, caption.top + 2, caption.right - 2, caption.bottom - 2};
  DrawButtonFace(hdc, box, false);
  const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
  const COLORREF ink = GetSysColor(COLOR_BTNTEXT);
  // The cross is 7 rows high and drawn a row at a time, 2 pixels wide: the first fill makes the
  // falling stroke, the second the rising one.
  for (int i = -3; i <= 3; ++i) {
    FillSolid(hdc, RECT{cx + i - 1, cy + i, cx + i + 1, cy + i + 1}, ink);
    FillSolid(hdc, RECT{cx + i - 1, cy - i, cx + i + 1, cy - i + 1}, ink);
  }
}

// The items of a menu bar laid out left to right from the bar's left end,
// each as wide as its text, 12 pixels apart.
std::vector<RECT> LayOutMenuBar(HMENU menu, HDC hdc, const RECT& bar) {
  std::vector<RECT> items;
  // The 6 pixels leave room for the highlight, which DrawMenuBar widens by 6 on either side. A
  // first text 30 wide covers 6 to 36 and the next starts at 48, so their highlights meet at 42
  // without overlapping.
  int x = bar.left + 6;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    TCHAR text[128];
    const int length = GetMenuString(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
    RECT item{x, bar.top, bar.right, bar.bottom};
    DrawText(hdc, text, length, &item, DT_SINGLELINE | DT_CALCRECT);
    // DT_CALCRECT cuts the rectangle to the text's height; the full bar height is put back for
    // vertical centring and for hit testing.
    item.top = bar.top;
    item.bottom = bar.bottom;
    items.push_back(item);
    x = item.right + 12;
  }
  return items;
}

// Moves r.top below the bar, so that what DrawNonClient paints next starts under it.
void DrawMenuBar(HMENU menu, HDC hdc, RECT& r) {
  RECT bar{r.left, r.top, r.right, r.top + GetSystemMetrics(SM_CYMENU)};
  FillSys(hdc, bar, COLOR_MENU);
  // LayOutMenuBar measures in the selected font, so this must match the font MenuBarItems selects,
  // or clicks would miss the painted items.
  HGDIOBJ old = SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
  const std::vector<RECT> items = LayOutMenuBar(menu, hdc, bar);
  for (size_t i = 0; i < items.size(); ++i) {
    TCHAR text[128];
    const int length = GetMenuString(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
    // The item whose drop-down is open shows as the drop-down's highlighted
    // rows do.
    const bool open = (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_HILITE) != 0;
    RECT face = items[i];
    InflateRect(&face, 6, 0);
    if (open) FillSys(hdc, face, COLOR_HIGHLIGHT);
    DrawLabel(hdc, std::u16string_view(text, length), items[i], DT_SINGLELINE | DT_VCENTER,
              GetSysColor(open ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
  }
  SelectObject(hdc, old);
  r.top = bar.bottom;
}

// The width of the frame ring a window's styles give it.
int FrameRingWidth(DWORD style, DWORD exStyle) {
  // The order matters where styles combine: a thick frame wins over a dialog frame, and that over
  // a plain border. WS_CAPTION contains WS_DLGFRAME, so a captioned window without a thick frame
  // gets the dialog width.
  if (style & WS_THICKFRAME) return GetSystemMetrics(SM_CXFRAME);
  if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) return GetSystemMetrics(SM_CXDLGFRAME);
  return (style & WS_BORDER) ? 1 : 0;
}

// The items of a window's menu bar in screen coordinates (none without a
// menu bar).
std::vector<RECT> MenuBarItems(HWND hwnd) {
  const DWORD style = StyleOf(hwnd);
  // A child window has an id in place of a menu, so it is never asked for one.
  HMENU menu = (style & WS_CHILD) ? nullptr : GetMenu(hwnd);
  if (!menu) return {};
  RECT bar{};
  GetWindowRect(hwnd, &bar);
  const int frame = FrameRingWidth(style, static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_EXSTYLE)));
  InflateRect(&bar, -frame, -frame);
  // WS_CAPTION is WS_BORDER and WS_DLGFRAME together; testing for either bit alone would see a
  // caption on a window that only has a border.
  if ((style & WS_CAPTION) == WS_CAPTION) bar.top += GetSystemMetrics(SM_CYCAPTION);
  bar.bottom = bar.top + GetSystemMetrics(SM_CYMENU);
  HDC hdc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
  std::vector<RECT> items = LayOutMenuBar(menu, hdc, bar);
  SelectObject(hdc, old);
  DeleteDC(hdc);
  return items;
}

// The window's own scroll bars, between its edges and its client area (a
// combo box's scroll styles belong to its list).
void DrawWindowScrollBars(HWND hwnd, HDC hdc, const RECT& r, DWORD style) {
  // Room enough for both names compared below. A longer class name is cut to 15 characters, which
  // can't equal either of them.
  TCHAR className[16];
  const int length = GetClassName(hwnd, className, 16);
  const std::u16string_view name(className, length);
  if (name == u"ComboBox" || name == u"ComboBoxEx32") return;
  const bool vertical = (style & WS_VSCROLL) != 0, horizontal = (style & WS_HSCROLL) != 0;
  const int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
  const bool enabled = IsWindowEnabled(hwnd) != FALSE;
  auto bar = [&](int kind, const RECT& area) {
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(hwnd, kind, &info);
    DrawScrollBar(hdc, area, kind == SB_VERT, info, enabled);
  };
  // Each bar stops short of the other when both are there, and the square left in the corner is
  // filled below. With 16 pixel bars in a 100 by 100 area the vertical one covers rows 0 to 83 at
  // columns 84 to 99.
  if (vertical) bar(SB_VERT, RECT{r.right - cx, r.top, r.right, r.bottom - (horizontal ? cy : 0)});
  if (horizontal) bar(SB_HORZ, RECT{r.left, r.bottom - cy, r.right - (vertical ? cx : 0), r.bottom});
  if (vertical && horizontal) FillSys(hdc, RECT{r.right - cx, r.bottom - cy, r.right, r.bottom}, COLOR_BTNFACE);
}

// Colour and unpainted mark share this one property, so setting either replaces the other.
constexpr const char16_t* kFrameColourProperty = u"AurelonFrameColour";
// Kept above the colour bits, so that black is a colour too.
constexpr uintptr_t kFrameColourSet = uintptr_t(1) << 24;
constexpr uintptr_t kFrameUnpainted = uintptr_t(1) << 25;

}  // namespace

void SetFrameColour(HWND hwnd, COLORREF colour) {
  // Black is stored as 0x1000000, which differs from the null GetProp returns for a window without
  // the property.
  SetProp(hwnd, kFrameColourProperty, reinterpret_cast<HANDLE>((uintptr_t(colour) & 0xFFFFFF) | kFrameColourSet));
}

void SetFrameUnpainted(HWND hwnd) { SetProp(hwnd, kFrameColourProperty, reinterpret_cast<HANDLE>(kFrameUnpainted)); }

void ClearFrameColour(HWND hwnd) { RemoveProp(hwnd, kFrameColourProperty); }

bool IsFrameUnpainted(HWND hwnd) {
  return (reinterpret_cast<uintptr_t>(GetProp(hwnd, kFrameColourProperty)) & kFrameUnpainted) != 0;
}

std::optional<COLORREF> FrameColourOf(HWND hwnd) {
  const auto stored = reinterpret_cast<uintptr_t>(GetProp(hwnd, kFrameColourProperty));
  // Also empty for an unpainted frame, whose value has only the other bit set.
  if (!(stored & kFrameColourSet)) return std::nullopt;
  return static_cast<COLORREF>(stored & 0xFFFFFF);
}

RECT MenuBarItemRect(HWND hwnd, int position) {
  const std::vector<RECT> items = MenuBarItems(hwnd);
  // A window without a menu bar has an empty list, so every position ends here.
  if (position < 0 || position >= static_cast<int>(items.size())) return RECT{};
  return items[static_cast<size_t>(position)];
}

int MenuBarItemAt(HWND hwnd, POINT screen) {
  const std::vector<RECT> items = MenuBarItems(hwnd);
  for (size_t i = 0; i < items.size(); ++i)
    if (PtInRect(&items[i], screen)) return static_cast<int>(i);
  return -1;
}

// Shrinks r by the ring's width. The raised edge alone takes 2 pixels, so width must be at least
// 2; the loop adds the rest, one outline for a width of 3.
void DrawFrameRing(HDC hdc, RECT& r, int width) {
  DrawEdge(hdc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
  for (int i = 2; i < width; ++i) {
    Outline(hdc, r, GetSysColor(COLOR_BTNFACE));
    InflateRect(&r, -1, -1);
  }
}

void DrawCaptionBar(HDC hdc, RECT& r, std::u16string_view text, bool closeBox) {
  const int height = GetSystemMetrics(SM_CYCAPTION);
  // One row less than the metric, as the last row is the line in the face colour drawn below it.
  RECT caption{r.left, r.top, r.right, r.top + height - 1};
  FillSys(hdc, caption, COLOR_ACTIVECAPTION);
  HorizontalLine(hdc, r.left, r.right, caption.bottom, GetSysColor(COLOR_BTNFACE));
  HFONT bold = CreateFont(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_SWISS,
                          u"MS Shell Dlg");
  HGDIOBJ old = SelectObject(hdc, bold);
  RECT label = caption;
  label.left += 4;
  // Keeps the title clear of the close box, which begins 18 pixels from the right edge.
  label.right -= closeBox ? 20 : 2;
  DrawLabel(hdc, text, label, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX, GetSysColor(COLOR_CAPTIONTEXT));
  SelectObject(hdc, old);
  DeleteObject(bold);
  if (closeBox) DrawCloseBox(hdc, caption);
  // Takes off the whole height, line included, so the next part starts right below.
  r.top += height;
}

void DrawNonClient(HWND hwnd, HDC hdc, POINT at, const RECT& clip) {
  const DWORD style = StyleOf(hwnd);
  const DWORD exStyle = static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_EXSTYLE));
  RECT window{};
  GetWindowRect(hwnd, &window);
  RECT r{0, 0, window.right - window.left, window.bottom - window.top};
  const int saved = SaveDC(hdc);
  // Puts the window's corner at the origin, so everything below works from (0, 0). The clip
  // rectangle comes in the same coordinates as `at` and has to be shifted too: with `at` at x =
  // 100, a clip starting at 120 becomes 20.
  SetViewportOrgEx(hdc, at.x, at.y, nullptr);
  IntersectClipRect(hdc, clip.left - at.x, clip.top - at.y, clip.right - at.x, clip.bottom - at.y);
  const int frame = FrameRingWidth(style, exStyle);
  const std::optional<COLORREF> own = FrameColourOf(hwnd);
  if (frame > 0 && IsFrameUnpainted(hwnd)) {
    // An unpainted frame still takes its width, so the caption and the rest stay where they would
    // be.
    InflateRect(&r, -frame, -frame);
  } else if (own && frame > 0) {
    // An own colour fills the whole frame width, one outline per pixel, in place of the raised
    // ring or plain border.
    for (int i = 0; i < frame; ++i) {
      Outline(hdc, r, *own);
      InflateRect(&r, -1, -1);
    }
  } else if (frame > 1) {
    DrawFrameRing(hdc, r, frame);
  } else if (frame == 1) {
    Outline(hdc, r, GetSysColor(COLOR_WINDOWFRAME));
    InflateRect(&r, -1, -1);
  }
  if ((style & WS_CAPTION) == WS_CAPTION) DrawCaptionBar(hdc, r, TextOf(hwnd), (style & WS_SYSMENU) != 0);
  if (!(style & WS_CHILD)) {
    if (HMENU menu = GetMenu(hwnd)) DrawMenuBar(menu, hdc, r);
  }
  // Both edges shrink r as well, which puts the scroll bars inside them.
  if (exStyle & WS_EX_CLIENTEDGE) DrawEdge(hdc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  if (exStyle & WS_EX_STATICEDGE) DrawEdge(hdc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  if (style & (WS_VSCROLL | WS_HSCROLL)) DrawWindowScrollBars(hwnd, hdc, r, style);
  // Undoes the moved origin and the clipping for the caller.
  RestoreDC(hdc, saved);
}

}  // namespace gdi
