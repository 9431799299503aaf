// Controls that show a value in a range: scroll bar, up-down, trackbar and
// progress bar. Their geometry is the one their hit tests use.
#include <algorithm>

#include "gdi/ControlPaint.h"
#include "win32/Ctl.h"
#include "win32/Message.h"
#include "win32/ScrollBarGeometry.h"
#include "win32/Window.h"

namespace gdi {
namespace {

constexpr int kArrowSize = win32::kScrollArrowSize;
// The margin keeps the trackbar thumb inside the control at both ends of its travel: at the
// minimum it is centred on 8 and spans 3 to 14 along the channel, and at the maximum it ends two
// pixels before the edge.
constexpr int kChannelMargin = 8;
constexpr int kThumbHalfWidth = 5;

// The dotted track of a scroll bar: button face and highlight pixels
// alternating.
void FillTrack(HDC hdc, const RECT& track) {
  // A 2 x 2 tile is enough, since the brush repeats it: highlight on one diagonal, button face on
  // the other.
  HBITMAP pattern = CreateCompatibleBitmap(hdc, 2, 2);
  HDC memory = CreateCompatibleDC(hdc);
  HGDIOBJ old = SelectObject(memory, pattern);
  SetPixel(memory, 0, 0, GetSysColor(COLOR_BTNHIGHLIGHT));
  SetPixel(memory, 1, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
  SetPixel(memory, 1, 0, GetSysColor(COLOR_BTNFACE));
  SetPixel(memory, 0, 1, GetSysColor(COLOR_BTNFACE));
  // The bitmap has to leave the memory DC before it is used as a pattern and deleted, because GDI
  // does not delete a bitmap that is still selected. Deleting the brush does not delete its bitmap
  // either, hence the two separate deletions below.
  SelectObject(memory, old);
  DeleteDC(memory);
  HBRUSH brush = CreatePatternBrush(pattern);
  FillRect(hdc, &track, brush);
  DeleteObject(brush);
  DeleteObject(pattern);
}

// As the callers use it, direction is 0 for up, 1 for down, 2 for left and 3 for right.
void DrawArrowButton(HDC hdc, RECT box, int direction, bool enabled) {
  DrawButtonFace(hdc, box, false);
  DrawArrow(hdc, box, direction, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
}

}  // namespace

void DrawScrollBar(HDC hdc, const RECT& area, bool vertical, const SCROLLINFO& info, bool enabled) {
  const int saved = SaveDC(hdc);
  // The area is where the bar lies in the DC as it stands: a window frame
  // draws at its own offset.
  OffsetViewportOrgEx(hdc, area.left, area.top, nullptr);
  const RECT client{0, 0, area.right - area.left, area.bottom - area.top};
  const int length = vertical ? client.bottom : client.right;
  // On a bar too short for two full arrows each gets half the length, so they cannot overlap. The
  // track between them then shrinks to nothing, or to one pixel for an odd length.
  const int arrow = std::min(kArrowSize, length / 2);
  const RECT first = vertical ? RECT{0, 0, client.right, arrow} : RECT{0, 0, arrow, client.bottom};
  const RECT last = vertical ? RECT{0, length - arrow, client.right, length} : RECT{length - arrow, 0, length, client.bottom};
  DrawArrowButton(hdc, first, vertical ? 0 : 2, enabled);
  DrawArrowButton(hdc, last, vertical ? 1 : 3, enabled);
  const RECT track = vertical ? RECT{0, arrow, client.right, length - arrow} : RECT{arrow, 0, length - arrow, client.bottom};
  FillTrack(hdc, track);
  // The thumb appears only when the bar is enabled, there is room between two full-size arrows and
  // the range holds more than one value. With nMin equal to nMax just the arrows and track remain.
  if (enabled && length > 2 * kArrowSize && info.nMax > info.nMin) {
    // The thumb's start counts from the bar's own beginning, which fits because the viewport
    // origin was moved to the corner of the area above.
    const win32::ScrollThumb at = win32::ScrollThumbOf(length, info);
    RECT thumb = vertical ? RECT{0, at.start, client.right, at.start + at.size} : RECT{at.start, 0, at.start + at.size, client.bottom};
    DrawButtonFace(hdc, thumb, false);
  }
  RestoreDC(hdc, saved);
}

// The size grip: the button face with three ridges across its corner.
void DrawSizeGrip(HDC hdc, const RECT& client) {
  FillSys(hdc, client, COLOR_BTNFACE);
  const int size = std::min(client.right, client.bottom);
  // Each ridge is a diagonal from the bottom edge up to the right edge, a highlight pixel with a
  // shadow pixel to its right. In a 16 x 16 client the lengths are 4, 8 and 12, and the first
  // ridge runs from (12, 15) to (15, 12).
  for (int length = 4; length < size; length += 4) {
    for (int i = 0; i < length; ++i) {
      const int x = client.right - length + i;
      const int y = client.bottom - 1 - i;
      SetPixelV(hdc, x, y, GetSysColor(COLOR_BTNHIGHLIGHT));
      SetPixelV(hdc, x + 1, y, GetSysColor(COLOR_BTNSHADOW));
    }
  }
}

void PaintScrollBar(HWND hwnd, HDC hdc, const RECT& client) {
  if (StyleOf(hwnd) & SBS_SIZEGRIP) return DrawSizeGrip(hdc, client);
  // The size and mask must be set before the message goes out, as they tell the receiver what to
  // fill in. If nothing is filled in, the zero range makes DrawScrollBar leave out the thumb.
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
  SendMessage(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&info));
  DrawScrollBar(hdc, client, (StyleOf(hwnd) & SBS_VERT) != 0, info, IsWindowEnabled(hwnd) != FALSE);
}

void PaintUpDown(HWND hwnd, HDC hdc, const RECT& client) {
  const bool horizontal = (StyleOf(hwnd) & UDS_HORZ) != 0;
  const bool enabled = IsWindowEnabled(hwnd) != FALSE;
  if (horizontal) {
    // With an odd width the second button gets the spare pixel: 21 splits into 0 to 10 and 10 to
    // 21. The vertical case below divides the same way.
    const int middle = client.right / 2;
    DrawArrowButton(hdc, RECT{0, 0, middle, client.bottom}, 2, enabled);
    DrawArrowButton(hdc, RECT{middle, 0, client.right, client.bottom}, 3, enabled);
    return;
  }
  const int middle = client.bottom / 2;
  DrawArrowButton(hdc, RECT{0, 0, client.right, middle}, 0, enabled);
  DrawArrowButton(hdc, RECT{0, middle, client.right, client.bottom}, 1, enabled);
}

void PaintTrackbar(HWND hwnd, HDC hdc, const RECT& client) {
  const DWORD style = StyleOf(hwnd);
  const bool vertical = (style & TBS_VERT) != 0;
  FillRect(hdc, &client, ControlColors(hwnd, hdc, WM_CTLCOLORSTATIC));
  const int minimum = static_cast<int>(SendMessage(hwnd, TBM_GETRANGEMIN, 0, 0));
  const int maximum = static_cast<int>(SendMessage(hwnd, TBM_GETRANGEMAX, 0, 0));
  const int position = static_cast<int>(SendMessage(hwnd, TBM_GETPOS, 0, 0));
  const int length = vertical ? client.bottom : client.right;
  const int across = vertical ? client.right : client.bottom;
  const int channelLength = std::max(1, length - 2 * kChannelMargin);
  // At least 1, so that an empty range does not divide by zero in offsetOf; the minimum then still
  // lands on the margin.
  const int range = std::max(1, maximum - minimum);
  // Multiplying before dividing keeps the precision of the integer arithmetic. With a length of
  // 216 the channel is 200 long, so value 25 in a range of 0 to 100 lies at 8 + 25 * 200 / 100 =
  // 58.
  auto offsetOf = [&](int value) { return kChannelMargin + (value - minimum) * channelLength / range; };
  // The channel runs through the middle, sunken, four pixels wide.
  const int middle = across / 2;
  RECT channel = vertical ? RECT{middle - 2, kChannelMargin - 2, middle + 2, length - kChannelMargin + 2}
                          : RECT{kChannelMargin - 2, middle - 2, length - kChannelMargin + 2, middle + 2};
  DrawEdge(hdc, &channel, EDGE_SUNKEN, BF_RECT | BF_MIDDLE);
  if (!(style & TBS_NOTICKS)) {
    const COLORREF tick = GetSysColor(COLOR_BTNTEXT);
    auto drawTick = [&](int value) {
      const int at = offsetOf(value);
      if (vertical)
        HorizontalLine(hdc, middle + 10, middle + 14, at, tick);
      else
        VerticalLine(hdc, at, middle + 10, middle + 14, tick);
    };
    drawTick(minimum);
    drawTick(maximum);
    const int count = static_cast<int>(SendMessage(hwnd, TBM_GETNUMTICS, 0, 0));
    // TBM_GETNUMTICS counts the two end ticks, but TBM_GETTIC does not index them, so a count of 5
    // leaves indexes 0 to 2. The ends were drawn separately above.
    for (int i = 0; i + 2 < count; ++i) drawTick(static_cast<int>(SendMessage(hwnd, TBM_GETTIC, static_cast<WPARAM>(i), 0)));
  }
  // Without a thumb the focus rectangle is left out too.
  if (style & TBS_NOTHUMB) return;
  const int at = offsetOf(position);
  // The extra 1 makes the thumb 11 pixels long, an odd number, so that its centre pixel is exactly
  // on the position.
  RECT thumb = vertical ? RECT{middle - 10, at - kThumbHalfWidth, middle + 10, at + kThumbHalfWidth + 1}
                        : RECT{at - kThumbHalfWidth, middle - 10, at + kThumbHalfWidth + 1, middle + 10};
  DrawButtonFace(hdc, thumb, false);
  if (GetFocus() == hwnd) {
    RECT focus = client;
    DrawFocusRect(hdc, &focus);
  }
}

void PaintProgress(HWND hwnd, HDC hdc, const RECT& client) {
  const DWORD style = StyleOf(hwnd);
  RECT inside = client;
  // BF_ADJUST shrinks the rectangle to what lies within the edge, so the fills below do not paint
  // over it.
  DrawEdge(hdc, &inside, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  // The program's colours, where it set any, else the system's.
  const auto colourOf = [hwnd](UINT message, int systemColour) {
    const auto set = static_cast<COLORREF>(SendMessage(hwnd, message, 0, 0));
    return set == CLR_DEFAULT ? GetSysColor(systemColour) : set;
  };
  FillSolid(hdc, inside, colourOf(PBM_GETBKCOLOR, COLOR_BTNFACE));
  PBRANGE range{0, 100};
  SendMessage(hwnd, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
  const int position = static_cast<int>(SendMessage(hwnd, PBM_GETPOS, 0, 0));
  const int span = std::max(1, range.iHigh - range.iLow);
  // A position outside the range counts as empty or full. The span is at least 1, so an empty
  // range does not divide by zero.
  const double done = std::clamp(double(position - range.iLow) / span, 0.0, 1.0);
  InflateRect(&inside, -1, -1);
  const bool vertical = (style & PBS_VERTICAL) != 0;
  const int length = vertical ? inside.bottom - inside.top : inside.right - inside.left;
  // Rounded to the nearest pixel: a quarter of a length of 150 is 37.5 and fills 38.
  const int filled = static_cast<int>(length * done + 0.5);
  if (filled <= 0) return;
  const COLORREF bar = colourOf(PBM_GETBARCOLOR, COLOR_HIGHLIGHT);
  if (style & PBS_SMOOTH) {
    // A vertical bar grows upwards from the bottom, so its lengths are subtracted from the lower
    // edge.
    const RECT r = vertical ? RECT{inside.left, inside.bottom - filled, inside.right, inside.bottom}
                            : RECT{inside.left, inside.top, inside.left + filled, inside.bottom};
    return FillSolid(hdc, r, bar);
  }
  // Blocks two thirds as long as the bar is thick, with a gap of two.
  const int thickness = vertical ? inside.right - inside.left : inside.bottom - inside.top;
  const int block = std::max(2, thickness * 2 / 3);
  // A block is drawn whole as soon as the filled length passes its start, and only the end of the
  // bar cuts it short. With a thickness of 15 the blocks are 10 long and start every 12 pixels; 38
  // filled pixels give starts at 0, 12, 24 and 36, the last block reaching 46.
  for (int start = 0; start < filled; start += block + 2) {
    const int end = std::min(start + block, length);
    const RECT r = vertical ? RECT{inside.left, inside.bottom - end, inside.right, inside.bottom - start}
                            : RECT{inside.left + start, inside.top, inside.left + end, inside.bottom};
    FillSolid(hdc, r, bar);
  }
}

}  // namespace gdi
