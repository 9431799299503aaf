// Buttons (push, default, check box, radio, group box) and statics.
#include <algorithm>

#include "gdi/ControlPaint.h"
#include "gdi/Icons.h"
#include "win32/Message.h"
#include "win32/Window.h"

namespace gdi {
namespace {

// The side in pixels of the square a check box or radio button is drawn in; the label is laid out
// 4 pixels beyond it.
constexpr int kBoxSize = 13;

// BS_CENTER is BS_LEFT and BS_RIGHT together, and BS_VCENTER is BS_TOP and BS_BOTTOM together, so
// the bits are masked and compared as a whole instead of tested one by one. With neither
// horizontal bit set the caller's default applies: centred for push buttons, left for check boxes
// and radio buttons.
UINT TextFormat(DWORD style, UINT horizontalDefault) {
  UINT format = DT_WORDBREAK;
  // A multiline text gets no vertical flag, as DrawText would ignore it; TextPlace moves its
  // rectangle instead.
  if (!(style & BS_MULTILINE)) {
    const DWORD vertical = style & BS_VCENTER;
    format = DT_SINGLELINE | (vertical == BS_TOP ? DT_TOP : vertical == BS_BOTTOM ? DT_BOTTOM : DT_VCENTER);
  }
  switch (style & BS_CENTER) {
    case BS_LEFT: return format | DT_LEFT;
    case BS_RIGHT: return format | DT_RIGHT;
    case BS_CENTER: return format | DT_CENTER;
    default: return format | horizontalDefault;
  }
}

// Where a button's text stands: in the middle of its face from top to
// bottom unless BS_TOP or BS_BOTTOM says otherwise, a text of several lines
// as a whole (DrawText places only a single line so). A text taller than
// the face starts at its top.
RECT TextPlace(HDC hdc, const std::u16string& text, const RECT& r, UINT format, DWORD style) {
  const DWORD vertical = style & BS_VCENTER;
  if (!(format & DT_WORDBREAK) || vertical == BS_TOP || text.empty()) return r;
  // The rectangle starts with no height: DT_CALCRECT keeps the width to wrap at and moves the
  // bottom down to fit the text.
  RECT needed{r.left, r.top, r.right, r.top};
  DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &needed, format | DT_CALCRECT);
  const int height = needed.bottom - needed.top;
  RECT placed = r;
  // In a face from 0 to 40, a text 26 high starts at 7. One 50 high would start at -5, and the
  // maximum brings it back to 0.
  placed.top = std::max<LONG>(r.top, vertical == BS_BOTTOM ? r.bottom - height : (r.top + r.bottom - height) / 2);
  return placed;
}

// An enabled text takes the colour already set in the DC, so the caller has to settle that first.
void DrawButtonText(HDC hdc, const std::u16string& text, const RECT& r, UINT format, bool enabled) {
  if (enabled)
    DrawLabel(hdc, text, r, format, GetTextColor(hdc));
  else
    DrawDisabledLabel(hdc, text, r, format);
}

// The bitmap of a BS_BITMAP button, centred.
bool DrawButtonBitmap(HWND hwnd, HDC hdc, const RECT& r) {
  auto bitmap = reinterpret_cast<HBITMAP>(SendMessage(hwnd, BM_GETIMAGE, IMAGE_BITMAP, 0));
  BITMAP info{};
  // Returning false makes the caller draw the button's text instead.
  if (!bitmap || !GetObject(bitmap, sizeof(info), &info)) return false;
  HDC source = CreateCompatibleDC(hdc);
  HGDIOBJ old = SelectObject(source, bitmap);
  BitBlt(hdc, (r.left + r.right - info.bmWidth) / 2, (r.top + r.bottom - info.bmHeight) / 2, info.bmWidth,
         info.bmHeight, source, 0, 0, SRCCOPY);
  // The bitmap belongs to the button and is only lent to the memory DC, so it is taken out again
  // and not deleted.
  SelectObject(source, old);
  DeleteDC(source);
  return true;
}

// The icon of a BS_ICON button, centred; on a disabled button whatever is
// not the button face is drawn in the grey of disabled text.
bool DrawButtonIcon(HWND hwnd, HDC hdc, const RECT& r) {
  // As with the bitmap, false means there is no usable icon and leaves the text to be drawn.
  auto icon = reinterpret_cast<HICON>(SendMessage(hwnd, BM_GETIMAGE, IMAGE_ICON, 0));
  SIZE size{};
  if (!GetIconSize(icon, &size)) return false;
  const int x = (r.left + r.right - size.cx) / 2, y = (r.top + r.bottom - size.cy) / 2;
  if (IsWindowEnabled(hwnd)) return DrawIcon(hdc, x, y, icon) != FALSE;
  HDC picture = CreateCompatibleDC(hdc);
  HBITMAP bitmap = CreateCompatibleBitmap(hdc, size.cx, size.cy);
  HGDIOBJ old = SelectObject(picture, bitmap);
  DrawIcon(picture, 0, 0, icon);
  const COLORREF face = GetSysColor(COLOR_BTNFACE), grey = GetSysColor(COLOR_GRAYTEXT);
  for (int dy = 0; dy < size.cy; ++dy)
    for (int dx = 0; dx < size.cx; ++dx)
      SetPixel(hdc, x + dx, y + dy, GetPixel(picture, dx, dy) == face ? face : grey);
  // The temporary bitmap has to leave the DC before it is deleted.
  SelectObject(picture, old);
  DeleteObject(bitmap);
  DeleteDC(picture);
  return true;
}

void PaintPushButton(HWND hwnd, HDC hdc, const RECT& client, LRESULT state, bool isDefault) {
  // The brush this returns is not needed, as DrawButtonFace paints the background. The text colour
  // is set afterwards so that it replaces whatever the call left in the DC.
  ControlColors(hwnd, hdc, WM_CTLCOLORBTN);
  SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
  const DWORD style = StyleOf(hwnd);
  // A check box or radio button with BS_PUSHLIKE also comes here, and shows its checked state by
  // staying down.
  const bool pushLikeChecked = (style & BS_PUSHLIKE) && (state & BST_CHECKED);
  const bool pushed = (state & BST_PUSHED) || pushLikeChecked;
  RECT face = client;
  DrawButtonFace(hdc, face, pushed, isDefault || (state & BST_FOCUS));
  const bool picture =
      ((style & BS_BITMAP) && DrawButtonBitmap(hwnd, hdc, face)) || ((style & BS_ICON) && DrawButtonIcon(hwnd, hdc, face));
  if (!picture) {
    const std::u16string label = TextOf(hwnd);
    const UINT format = TextFormat(style, DT_CENTER);
    DrawButtonText(hdc, label, TextPlace(hdc, label, face, format, style), format, IsWindowEnabled(hwnd));
  }
  if (state & BST_FOCUS) {
    // The focus mark is measured from the client area: a button of 75 by 23 gets it over 4..71 by
    // 4..19.
    RECT focus = client;
    InflateRect(&focus, -4, -4);
    DrawFocusRect(hdc, &focus);
  }
}

void DrawRadioCircle(HDC hdc, int x, int y, UINT check, bool enabled) {
  // The upper-left half of each ring in one colour, the lower-right in the
  // other, as a sunken circle.
  auto ring = [&](int inset, COLORREF topLeft, COLORREF bottomRight) {
    // The outer ring fills the 13-pixel box; an inset of 1 leaves 11 pixels for the inner one.
    const int l = x + inset, t = y + inset, r = x + kBoxSize - inset, b = y + kBoxSize - inset;
    HPEN light = CreatePen(PS_SOLID, 1, topLeft), dark = CreatePen(PS_SOLID, 1, bottomRight);
    HGDIOBJ old = SelectObject(hdc, light);
    // Arc runs counterclockwise from the first point to the second, so going from the top right to
    // the bottom left gives the upper-left half. The second call swaps the points for the other
    // half.
    Arc(hdc, l, t, r, b, r, t, l, b);
    SelectObject(hdc, dark);
    Arc(hdc, l, t, r, b, l, b, r, t);
    // Both pens must be out of the DC before they are deleted.
    SelectObject(hdc, old);
    DeleteObject(light);
    DeleteObject(dark);
  };
  HBRUSH fill = GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_BTNFACE);
  HGDIOBJ oldBrush = SelectObject(hdc, fill);
  // Without a pen the ellipse is only filled; the rings drawn after it supply the edge. The system
  // brush used for the fill is shared and so not deleted.
  HGDIOBJ oldPen = SelectObject(hdc, GetStockObject(NULL_PEN));
  Ellipse(hdc, x + 1, y + 1, x + kBoxSize, y + kBoxSize);
  SelectObject(hdc, oldPen);
  SelectObject(hdc, oldBrush);
  ring(0, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
  ring(1, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT));
  if (check != BST_CHECKED) return;
  HBRUSH dot = CreateSolidBrush(GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
  // The dot is a square of 13 - 8 = 5 pixels in the middle of the box.
  const RECT centre{x + 4, y + 4, x + kBoxSize - 4, y + kBoxSize - 4};
  FillRect(hdc, &centre, dot);
  DeleteObject(dot);
}

void PaintCheckOrRadio(HWND hwnd, HDC hdc, const RECT& client, LRESULT state, bool radio) {
  const DWORD style = StyleOf(hwnd);
  // A push-like button has no box; its whole area is drawn as a push button.
  if (style & BS_PUSHLIKE) return PaintPushButton(hwnd, hdc, client, state, false);
  FillRect(hdc, &client, ControlColors(hwnd, hdc, WM_CTLCOLORSTATIC));
  const bool enabled = IsWindowEnabled(hwnd) != FALSE;
  const bool boxRight = (style & BS_LEFTTEXT) != 0;
  const int boxX = boxRight ? client.right - kBoxSize : client.left;
  const int boxY = (client.top + client.bottom - kBoxSize) / 2;
  // The pushed and focus bits are dropped, so the drawing routines can compare the value with
  // BST_CHECKED directly.
  const UINT check = static_cast<UINT>(state & (BST_CHECKED | BST_INDETERMINATE));
  if (radio)
    DrawRadioCircle(hdc, boxX, boxY, check, enabled);
  else
    DrawCheckBox(hdc, boxX, boxY, check, enabled);
  RECT text = client;
  if (boxRight)
    text.right -= kBoxSize + 4;
  else
    text.left += kBoxSize + 4;
  const std::u16string label = TextOf(hwnd);
  const UINT format = TextFormat(style, DT_LEFT);
  // Drawing and measuring for the focus mark both use the placed rectangle, so the mark follows a
  // text of several lines.
  text = TextPlace(hdc, label, text, format, style);
  DrawButtonText(hdc, label, text, format, enabled);
  // The focus mark surrounds the label, so there is none without a label.
  if (!(state & BST_FOCUS) || label.empty()) return;
  RECT focus = text;
  DrawText(hdc, label.c_str(), static_cast<int>(label.size()), &focus, format | DT_CALCRECT);
  const int height = focus.bottom - focus.top;
  // The measured rectangle of a single line is moved to the middle of the text area: 13 pixels
  // high in an area from 0 to 20, it starts at 3. A text of several lines was already moved by
  // TextPlace.
  if (!(style & BS_MULTILINE)) OffsetRect(&focus, 0, (text.top + text.bottom - height) / 2 - focus.top);
  InflateRect(&focus, 1, 1);
  // Growing the mark by a pixel may take it past the control, so it is cut back to the client
  // area.
  IntersectRect(&focus, &focus, &client);
  DrawFocusRect(hdc, &focus);
}

// A group box leaves its inside alone, so what lies under it shows.
void PaintGroupBox(HWND hwnd, HDC hdc, const RECT& client) {
  // The brush is kept for later, when the gap for the label is cleared with it.
  HBRUSH brush = ControlColors(hwnd, hdc, WM_CTLCOLORSTATIC);
  const std::u16string label = TextOf(hwnd);
  TEXTMETRIC metrics{};
  GetTextMetrics(hdc, &metrics);
  RECT frame = client;
  // The top line of the frame runs through the middle of the label: with a text height of 16 it
  // lies 8 pixels down.
  frame.top += metrics.tmHeight / 2;
  DrawEdge(hdc, &frame, EDGE_ETCHED, BF_RECT);
  if (label.empty()) return;
  RECT text{client.left + 8, client.top, client.right - 8, client.top + metrics.tmHeight};
  DrawText(hdc, label.c_str(), static_cast<int>(label.size()), &text, DT_SINGLELINE | DT_CALCRECT);
  // Measuring sets the right side to the width of the text, which may be more than the box holds,
  // so it is limited again.
  text.right = std::min(text.right, client.right - 8);
  RECT gap = text;
  InflateRect(&gap, 2, 0);
  // This wipes the frame line behind the label and 2 pixels to either side, so it has to come
  // after the edge and before the text.
  FillRect(hdc, &gap, brush);
  DrawButtonText(hdc, label, text, DT_SINGLELINE | DT_LEFT, IsWindowEnabled(hwnd) != FALSE);
}

}  // namespace

void PaintButton(HWND hwnd, HDC hdc, const RECT& client) {
  const DWORD type = StyleOf(hwnd) & BS_TYPEMASK;
  // The owner paints such a button, so not even its background is touched here.
  if (type == BS_OWNERDRAW) return;
  // The font has to be in place before the painters below measure or draw text.
  FontScope font(hwnd, hdc);
  LRESULT state = SendMessage(hwnd, BM_GETSTATE, 0, 0);
  // The focus bit is added from the real focus window, so the painters need to look only at the
  // state.
  if (GetFocus() == hwnd) state |= BST_FOCUS;
  switch (type) {
    case BS_GROUPBOX:
      return PaintGroupBox(hwnd, hdc, client);
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
      return PaintCheckOrRadio(hwnd, hdc, client, state, false);
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      return PaintCheckOrRadio(hwnd, hdc, client, state, true);
    // A plain push button and types not listed above are drawn alike; only BS_DEFPUSHBUTTON adds
    // the default frame.
    default:
      return PaintPushButton(hwnd, hdc, client, state, type == BS_DEFPUSHBUTTON);
  }
}

namespace {

// The DC must already hold the text colour and font, which PaintStatic sees to. A disabled control
// gets the grey text colour instead.
void PaintStaticText(HWND hwnd, HDC hdc, const RECT& client, DWORD style) {
  const DWORD type = style & SS_TYPEMASK;
  UINT format = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
  if (type == SS_CENTER) format |= DT_CENTER;
  if (type == SS_RIGHT) format |= DT_RIGHT;
  // SS_CENTERIMAGE forces a single line because DT_VCENTER works only together with DT_SINGLELINE.
  if (type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP || (style & SS_CENTERIMAGE))
    format |= DT_SINGLELINE;
  else
    format |= DT_WORDBREAK;
  if (style & SS_CENTERIMAGE) format |= DT_VCENTER;
  const std::u16string text = TextOf(hwnd);
  if (IsWindowEnabled(hwnd))
    DrawLabel(hdc, text, client, format, GetTextColor(hdc));
  else
    DrawLabel(hdc, text, client, format, GetSysColor(COLOR_GRAYTEXT));
}

void PaintStaticBitmap(HWND hwnd, HDC hdc, const RECT& client, DWORD style) {
  auto bitmap = reinterpret_cast<HBITMAP>(SendMessage(hwnd, STM_GETIMAGE, IMAGE_BITMAP, 0));
  BITMAP info{};
  // A control without a bitmap, or with a handle that cannot be read, shows just the background
  // already painted.
  if (!bitmap || !GetObject(bitmap, sizeof(info), &info)) return;
  const bool centre = (style & SS_CENTERIMAGE) != 0;
  HDC source = CreateCompatibleDC(hdc);
  HGDIOBJ old = SelectObject(source, bitmap);
  BitBlt(hdc, centre ? (client.right - info.bmWidth) / 2 : 0, centre ? (client.bottom - info.bmHeight) / 2 : 0,
         info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
  SelectObject(source, old);
  DeleteDC(source);
}

}  // namespace

void PaintStatic(HWND hwnd, HDC hdc, const RECT& client) {
  const DWORD style = StyleOf(hwnd);
  const DWORD type = style & SS_TYPEMASK;
  // The rectangle, frame and etched types are finished here, before a font is selected or the
  // background filled.
  switch (type) {
    case SS_OWNERDRAW:
      return;
    case SS_BLACKRECT: return FillSys(hdc, client, COLOR_WINDOWFRAME);
    case SS_GRAYRECT: return FillSys(hdc, client, COLOR_BTNSHADOW);
    case SS_WHITERECT: return FillSys(hdc, client, COLOR_BTNHIGHLIGHT);
    case SS_BLACKFRAME: return Outline(hdc, client, GetSysColor(COLOR_WINDOWFRAME));
    case SS_GRAYFRAME: return Outline(hdc, client, GetSysColor(COLOR_BTNSHADOW));
    case SS_WHITEFRAME: return Outline(hdc, client, GetSysColor(COLOR_BTNHIGHLIGHT));
    case SS_ETCHEDHORZ: {
      // DrawEdge takes a rectangle it may change, so it works on a copy of the constant client
      // area.
      RECT r = client;
      return (void)DrawEdge(hdc, &r, EDGE_ETCHED, BF_TOP);
    }
    case SS_ETCHEDVERT: {
      RECT r = client;
      return (void)DrawEdge(hdc, &r, EDGE_ETCHED, BF_LEFT);
    }
    case SS_ETCHEDFRAME: {
      RECT r = client;
      return (void)DrawEdge(hdc, &r, EDGE_ETCHED, BF_RECT);
    }
    default:
      break;
  }
  FontScope font(hwnd, hdc);
  FillRect(hdc, &client, ControlColors(hwnd, hdc, WM_CTLCOLORSTATIC));
  RECT inside = client;
  // The edge goes over the filled background and shrinks `inside`, so the bitmap, icon or text
  // that follows is given the area within the border.
  if (style & SS_SUNKEN) DrawEdge(hdc, &inside, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  if (type == SS_BITMAP) return PaintStaticBitmap(hwnd, hdc, inside, style);
  if (type == SS_ICON) {
    DrawIcon(hdc, inside.left, inside.top, reinterpret_cast<HICON>(SendMessage(hwnd, STM_GETICON, 0, 0)));
    return;
  }
  PaintStaticText(hwnd, hdc, inside, style);
}

}  // namespace gdi
