// Window DCs, pens and brushes deleted at a paint are kept and made again
// in place under their old handles: one made again must be exactly what a
// new one is, and one still selected somewhere is never handed out again.
#include <gtest/gtest.h>

#include "WindowTestSupport.h"

using namespace painttest;

namespace {

// Changes every part of a DC's state a caller can change.
void Disturb(HDC hdc) {
  SelectObject(hdc, CreatePen(PS_DOT, 1, RGB(1, 2, 3)));
  SelectObject(hdc, CreateSolidBrush(RGB(4, 5, 6)));
  SelectObject(hdc, CreateFont(-30, 0, 0, 0, FW_BOLD, TRUE, FALSE, FALSE, 0, 0, 0, 0, 0, u"Courier New"));
  SaveDC(hdc);
  SetTextColor(hdc, RGB(7, 8, 9));
  SetBkColor(hdc, RGB(10, 11, 12));
  SetBkMode(hdc, TRANSPARENT);
  SetTextAlign(hdc, TA_RIGHT | TA_BOTTOM);
  SetROP2(hdc, R2_XORPEN);
  SetStretchBltMode(hdc, HALFTONE);
  SetPolyFillMode(hdc, WINDING);
  SetArcDirection(hdc, AD_CLOCKWISE);
  SetBrushOrgEx(hdc, 3, 4, nullptr);
  SetDCBrushColor(hdc, RGB(13, 14, 15));
  SetDCPenColor(hdc, RGB(16, 17, 18));
  MoveToEx(hdc, 7, 9, nullptr);
  SetMapMode(hdc, MM_ANISOTROPIC);
  SetWindowExtEx(hdc, 10, 10, nullptr);
  SetViewportExtEx(hdc, 20, 30, nullptr);
  SetWindowOrgEx(hdc, 5, 6, nullptr);
  SetViewportOrgEx(hdc, 7, 8, nullptr);
  IntersectClipRect(hdc, 1, 1, 3, 3);
}

// Every part of the state as a new DC over the window's client area has it.
void ExpectFresh(HDC hdc, HWND hwnd, const RECT& client) {
  EXPECT_EQ(WindowFromDC(hdc), hwnd);
  EXPECT_EQ(GetCurrentObject(hdc, OBJ_PEN), GetStockObject(BLACK_PEN));
  EXPECT_EQ(GetCurrentObject(hdc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(GetCurrentObject(hdc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
  EXPECT_FALSE(RestoreDC(hdc, -1));  // no saved state
  EXPECT_EQ(GetTextColor(hdc), RGB(0, 0, 0));
  EXPECT_EQ(GetBkColor(hdc), RGB(255, 255, 255));
  EXPECT_EQ(GetBkMode(hdc), OPAQUE);
  EXPECT_EQ(GetTextAlign(hdc), UINT(TA_LEFT | TA_TOP));
  EXPECT_EQ(GetROP2(hdc), R2_COPYPEN);
  EXPECT_EQ(GetStretchBltMode(hdc), BLACKONWHITE);
  EXPECT_EQ(GetPolyFillMode(hdc), ALTERNATE);
  EXPECT_EQ(SetArcDirection(hdc, AD_COUNTERCLOCKWISE), AD_COUNTERCLOCKWISE);
  POINT origin{-1, -1};
  SetBrushOrgEx(hdc, 0, 0, &origin);
  EXPECT_EQ(origin.x, 0);
  EXPECT_EQ(origin.y, 0);
  EXPECT_EQ(SetDCBrushColor(hdc, RGB(255, 255, 255)), RGB(255, 255, 255));
  EXPECT_EQ(SetDCPenColor(hdc, RGB(0, 0, 0)), RGB(0, 0, 0));
  POINT position{-1, -1};
  GetCurrentPositionEx(hdc, &position);
  EXPECT_EQ(position.x, 0);
  EXPECT_EQ(position.y, 0);
  EXPECT_EQ(GetMapMode(hdc), MM_TEXT);
  POINT at{-1, -1};
  SIZE extent{};
  GetWindowOrgEx(hdc, &at);
  EXPECT_EQ(at.x, 0);
  GetViewportOrgEx(hdc, &at);
  EXPECT_EQ(at.y, 0);
  GetViewportExtEx(hdc, &extent);
  EXPECT_EQ(extent.cx, 1);
  RECT box{};
  GetClipBox(hdc, &box);
  EXPECT_EQ(box.right - box.left, client.right - client.left);
  EXPECT_EQ(box.bottom - box.top, client.bottom - client.top);
}

}  // namespace

// A window DC given back after every attribute was changed comes back, on
// another window, as new: its state, its window, where it draws and what
// it may draw.
TEST(ReusedObjects, AReleasedWindowDcComesBackAsNew) {
  HWND first = MakeWindow(kRed, RECT{0, 0, 60, 40});
  HWND second = MakeWindow(kRed, RECT{100, 100, 180, 150});
  DestroyOnExit firstGuard{first}, secondGuard{second};
  RECT client{};
  GetClientRect(second, &client);
  // Both shown once, so that their surfaces hold their erased background.
  Rendered(first).At(0, 0);
  Rendered(second).At(0, 0);

  HDC hdc = GetDC(first);
  ASSERT_NE(hdc, nullptr);
  Disturb(hdc);
  ASSERT_EQ(ReleaseDC(first, hdc), 1);
  EXPECT_EQ(WindowFromDC(hdc), nullptr);
  EXPECT_EQ(ReleaseDC(first, hdc), 0);  // given back once

  HDC again = GetDC(second);
  ASSERT_EQ(again, hdc);  // the kept DC
  ExpectFresh(again, second, client);
  // It draws into the second window, from its client's corner.
  HBRUSH blue = CreateSolidBrush(kBlue);
  const RECT corner{0, 0, 5, 5};
  FillRect(again, &corner, blue);
  DeleteObject(blue);
  ReleaseDC(second, again);
  // What each window shows now, without repainting it.
  Canvas shownFirst(60, 40), shownSecond(80, 50);
  gdi::ComposeWindow(first, shownFirst.dc(), 0, 0);
  gdi::ComposeWindow(second, shownSecond.dc(), 0, 0);
  EXPECT_EQ(shownSecond.At(2, 2), kBlue);
  EXPECT_EQ(shownSecond.At(6, 6), kRed);
  EXPECT_EQ(shownFirst.At(2, 2), kRed);

  // A paint's DC, clipped to its update region, comes back unclipped.
  const RECT part{10, 10, 20, 20};
  InvalidateRect(second, &part, FALSE);
  PAINTSTRUCT paint{};
  HDC painting = BeginPaint(second, &paint);
  RECT box{};
  GetClipBox(painting, &box);
  EXPECT_EQ(box.right - box.left, 10);
  EndPaint(second, &paint);
  HDC after = GetDC(second);
  EXPECT_EQ(after, painting);
  ExpectFresh(after, second, client);
  ReleaseDC(second, after);
}

// A pen or brush made again has only its new values (no pattern of the
// brush before it); one still selected into a DC keeps its handle and
// draws in its own colour while a new one is made.
TEST(ReusedObjects, PensAndBrushesMadeAgainAreTheirNewSelves) {
  HBITMAP tile = SolidBitmap(kRed, 8, 8);
  HBRUSH patterned = CreatePatternBrush(tile);
  ASSERT_TRUE(DeleteObject(patterned));
  HBRUSH solid = CreateSolidBrush(kBlue);
  EXPECT_EQ(solid, patterned);
  LOGBRUSH look{};
  ASSERT_EQ(GetObject(solid, sizeof look, &look), int(sizeof look));
  EXPECT_EQ(look.lbStyle, UINT(BS_SOLID));
  EXPECT_EQ(look.lbColor, kBlue);
  Canvas canvas(20, 20);
  const RECT all{0, 0, 20, 20};
  FillRect(canvas.dc(), &all, solid);
  EXPECT_EQ(canvas.At(3, 3), kBlue);
  DeleteObject(solid);
  DeleteObject(tile);

  HPEN red = CreatePen(PS_SOLID, 3, kRed);
  HGDIOBJ old = SelectObject(canvas.dc(), red);
  ASSERT_TRUE(DeleteObject(red));  // still selected: the DC draws with it
  HPEN green = CreatePen(PS_SOLID, 1, kGreen);
  EXPECT_NE(green, red);
  MoveToEx(canvas.dc(), 0, 10, nullptr);
  LineTo(canvas.dc(), 20, 10);
  EXPECT_EQ(canvas.At(10, 10), kRed);
  LOGPEN pen{};
  ASSERT_EQ(GetObject(green, sizeof pen, &pen), int(sizeof pen));
  EXPECT_EQ(pen.lopnColor, kGreen);
  EXPECT_EQ(pen.lopnWidth.x, 1);
  SelectObject(canvas.dc(), old);
  DeleteObject(green);
}
