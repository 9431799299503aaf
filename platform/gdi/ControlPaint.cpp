// The painter table and what the painters share.
#include "gdi/ControlPaint.h"

#include <cairo.h>

#include <algorithm>

#include <utility>

#include "gdi/DeviceContext.h"
#include "gdi/Icons.h"
#include "gdi/Painter.h"
#include "win32/Ctl.h"
#include "win32/Dialog.h"
#include "win32/Message.h"
#include "win32/Utf.h"
#include "win32/Window.h"

namespace gdi {
namespace {

bool SameName(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

}  // namespace

ControlPainter FindControlPainter(HWND hwnd) {
  static const std::pair<const char16_t*, ControlPainter> kPainters[] = {
      {u"Button", PaintButton},           {u"Static", PaintStatic},
      {u"Edit", PaintEdit},               {WC_LISTBOX, PaintListBox},
      {WC_COMBOBOX, PaintComboBox},       {WC_COMBOBOXEX, PaintComboBox},
      {WC_LISTVIEW, PaintListView},
      {WC_TREEVIEW, PaintTreeView},       {WC_SCROLLBAR, PaintScrollBar},
      {WC_HEADER, PaintHeader},
      {UPDOWN_CLASS, PaintUpDown},        {TRACKBAR_CLASS, PaintTrackbar},
      {PROGRESS_CLASS, PaintProgress},    {WC_TABCONTROL, PaintTab},
      {STATUSCLASSNAME, PaintStatusBar},  {TOOLBARCLASSNAME, PaintToolBar},
      {TOOLTIPS_CLASS, PaintToolTip},
  };
  TCHAR name[64];
  const int length = GetClassName(hwnd, name, 64);
  for (const auto& [className, painter] : kPainters)
    if (SameName(std::u16string_view(name, length), className)) return painter;
  return nullptr;
}

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE)); }

void TextOf(HWND hwnd, std::u16string& text) {
  text.resize(static_cast<size_t>(GetWindowTextLength(hwnd)) + 1);
  text.resize(static_cast<size_t>(GetWindowText(hwnd, text.data(), static_cast<int>(text.size()))));
}

std::u16string TextOf(HWND hwnd) {
  std::u16string text;
  TextOf(hwnd, text);
  return text;
}

HFONT FontOf(HWND hwnd) {
  if (auto font = reinterpret_cast<HFONT>(SendMessage(hwnd, WM_GETFONT, 0, 0))) return font;
  HWND parent = GetParent(hwnd);
  if (!parent) return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  if (auto font = reinterpret_cast<HFONT>(SendMessage(parent, WM_GETFONT, 0, 0))) return font;
  return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

FontScope::FontScope(HWND hwnd, HDC hdc) : hdc_(hdc), old_(SelectObject(hdc, FontOf(hwnd))) {}

FontScope::~FontScope() { SelectObject(hdc_, old_); }

HBRUSH ControlColors(HWND hwnd, HDC hdc, UINT message) {
  const bool field = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
  const int background = field ? COLOR_WINDOW : COLOR_BTNFACE;
  SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(hdc, GetSysColor(background));
  HWND parent = GetParent(hwnd);
  HBRUSH brush = parent ? reinterpret_cast<HBRUSH>(SendMessage(parent, message, reinterpret_cast<WPARAM>(hdc),
                                                                reinterpret_cast<LPARAM>(hwnd)))
                        : nullptr;
  return brush ? brush : GetSysColorBrush(background);
}

void FillSolid(HDC hdc, const RECT& rect, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(hdc, &rect, brush);
  DeleteObject(brush);
}

void ClearToTransparent(HDC hdc, const RECT& rect) {
  auto dc = LookupDc(hdc);
  if (!dc) return;
  RECT device = rect;
  LPtoDP(hdc, reinterpret_cast<POINT*>(&device), 2);
  Painter painter(*dc);
  if (painter.Empty() || device.right <= device.left || device.bottom <= device.top) return;
  cairo_t* cr = painter.Cr();
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_rectangle(cr, device.left, device.top, device.right - device.left, device.bottom - device.top);
  cairo_fill(cr);
  cairo_restore(cr);
}

void FillSys(HDC hdc, const RECT& rect, int sysColor) { FillRect(hdc, &rect, GetSysColorBrush(sysColor)); }

void HorizontalLine(HDC hdc, int x0, int x1, int y, COLORREF color) { FillSolid(hdc, RECT{x0, y, x1, y + 1}, color); }

void VerticalLine(HDC hdc, int x, int y0, int y1, COLORREF color) { FillSolid(hdc, RECT{x, y0, x + 1, y1}, color); }

void Outline(HDC hdc, const RECT& r, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FrameRect(hdc, &r, brush);
  DeleteObject(brush);
}

void DrawButtonFace(HDC hdc, RECT& rect, bool pushed, bool isDefault) {
  if (isDefault) {
    Outline(hdc, rect, GetSysColor(COLOR_WINDOWFRAME));
    InflateRect(&rect, -1, -1);
  }
  if (pushed) {
    Outline(hdc, rect, GetSysColor(COLOR_BTNSHADOW));
    InflateRect(&rect, -1, -1);
    FillSys(hdc, rect, COLOR_BTNFACE);
    OffsetRect(&rect, 1, 1);
    return;
  }
  DrawEdge(hdc, &rect, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
}

void DrawSunkenField(HDC hdc, RECT& rect) { DrawEdge(hdc, &rect, EDGE_SUNKEN, BF_RECT | BF_ADJUST); }

void DrawArrow(HDC hdc, const RECT& box, int direction, COLORREF color) {
  const int cx = (box.left + box.right) / 2;
  const int cy = (box.top + box.bottom) / 2;
  const int size = std::max<int>(2, std::min(box.right - box.left, box.bottom - box.top) / 4);
  for (int i = 0; i < size; ++i) {
    // Row i of the triangle, from its tip.
    switch (direction) {
      case 0: HorizontalLine(hdc, cx - i, cx + i + 1, cy - size / 2 + i, color); break;
      case 1: HorizontalLine(hdc, cx - i, cx + i + 1, cy + size / 2 - i, color); break;
      case 2: VerticalLine(hdc, cx - size / 2 + i, cy - i, cy + i + 1, color); break;
      default: VerticalLine(hdc, cx + size / 2 - i, cy - i, cy + i + 1, color); break;
    }
  }
}

void DrawCheckMark(HDC hdc, const RECT& box, COLORREF color) {
  // The classic 7 x 7 tick, three pixels thick, centred in the box.
  const int x = (box.left + box.right - 7) / 2;
  const int y = (box.top + box.bottom - 7) / 2;
  static constexpr int kTop[7] = {2, 3, 4, 3, 2, 1, 0};
  for (int i = 0; i < 7; ++i) VerticalLine(hdc, x + i, y + kTop[i], y + kTop[i] + 3, color);
}

void DrawCheckBox(HDC hdc, int x, int y, UINT check, bool enabled) {
  RECT box{x, y, x + 13, y + 13};
  DrawEdge(hdc, &box, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  FillSys(hdc, box, check == BST_INDETERMINATE || !enabled ? COLOR_BTNFACE : COLOR_WINDOW);
  if (check == BST_CHECKED) DrawCheckMark(hdc, box, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
  if (check == BST_INDETERMINATE) DrawCheckMark(hdc, box, GetSysColor(COLOR_BTNSHADOW));
}

void DrawLabel(HDC hdc, std::u16string_view text, RECT rect, UINT format, COLORREF color) {
  if (text.empty()) return;
  const int oldMode = SetBkMode(hdc, TRANSPARENT);
  const COLORREF oldColor = SetTextColor(hdc, color);
  DrawText(hdc, text.data(), static_cast<int>(text.size()), &rect, format);
  SetTextColor(hdc, oldColor);
  SetBkMode(hdc, oldMode);
}

void DrawDisabledLabel(HDC hdc, std::u16string_view text, RECT rect, UINT format) {
  RECT shifted = rect;
  OffsetRect(&shifted, 1, 1);
  DrawLabel(hdc, text, shifted, format, GetSysColor(COLOR_BTNHIGHLIGHT));
  DrawLabel(hdc, text, rect, format, GetSysColor(COLOR_GRAYTEXT));
}

void DrawListImage(HDC hdc, HIMAGELIST list, int index, int x, int y) {
  IMAGEINFO info{};
  int cx = 0, cy = 0;
  if (!list || !ImageList_GetImageInfo(list, index, &info)) return;
  // An image added as an icon is the icon, drawn at its own size.
  if (!info.hbmImage) {
    DrawIcon(hdc, x, y, ImageList_GetIcon(list, index, ILD_NORMAL));
    return;
  }
  ImageList_GetIconSize(list, &cx, &cy);
  BITMAP bitmap{};
  if (!GetObject(info.hbmImage, sizeof(bitmap), &bitmap)) return;
  // A strip holds the images side by side; a single image starts at 0.
  const int sourceX = bitmap.bmWidth > cx ? info.rcImage.left : 0;
  // A bitmap smaller than the slot covers only its own pixels; the rest of
  // the slot shows what lies beneath.
  const int width = std::min(cx, bitmap.bmWidth - sourceX);
  const int height = std::min(cy, bitmap.bmHeight);
  HDC source = CreateCompatibleDC(hdc);
  if (info.hbmMask) {
    HGDIOBJ old = SelectObject(source, info.hbmMask);
    BitBlt(hdc, x, y, width, height, source, sourceX, 0, SRCAND);
    SelectObject(source, info.hbmImage);
    BitBlt(hdc, x, y, width, height, source, sourceX, 0, SRCPAINT);
    SelectObject(source, old);
  } else {
    HGDIOBJ old = SelectObject(source, info.hbmImage);
    // An image added with a transparent colour leaves those pixels alone.
    if (const COLORREF transparent = win32::ImageListMaskColor(list, index); transparent != CLR_NONE)
      TransparentBlt(hdc, x, y, width, height, source, sourceX, 0, width, height, transparent);
    else
      BitBlt(hdc, x, y, width, height, source, sourceX, 0, SRCCOPY);
    SelectObject(source, old);
  }
  DeleteDC(source);
}

}  // namespace gdi
