// The window DCs of MFC: CPaintDC in OnPaint, CClientDC and CWindowDC
// outside it, and the CWnd members over the update region.
#include <cairo.h>
#include <gtest/gtest.h>

#include "mfc/AfxWin.h"

namespace {

constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);

// Paints its client area in `color` and remembers what it was asked to
// paint.
class CPaintingWnd : public CWnd {
 public:
  COLORREF color = kBlue;
  CRect painted;
  int paints = 0;

 protected:
  afx_msg void OnPaint() {
    CPaintDC dc(this);
    painted = dc.m_ps.rcPaint;
    ++paints;
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, color);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPaintingWnd, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

COLORREF PixelOf(HBITMAP bitmap, int x, int y) {
  cairo_surface_t* surface = gdi::BitmapSurface(bitmap);
  cairo_surface_flush(surface);
  const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface) +
                                                      cairo_image_surface_get_stride(surface) * y);
  return RGB((row[x] >> 16) & 0xFF, (row[x] >> 8) & 0xFF, row[x] & 0xFF);
}

// What the window shows now, without painting it first.
COLORREF Shown(HWND hwnd, int x, int y) {
  CRect window;
  ::GetWindowRect(hwnd, &window);
  CDC memory;
  memory.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  bitmap.Attach(::CreateCompatibleBitmap(memory, window.Width(), window.Height()));
  CBitmap* old = memory.SelectObject(&bitmap);
  gdi::ComposeWindow(hwnd, memory, 0, 0);
  memory.SelectObject(old);
  return PixelOf(bitmap, x, y);
}

TEST(PaintDc, PaintClientAndWindowDcs) {
  CPaintingWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"Painter", WS_POPUP | WS_BORDER, CRect(0, 0, 80, 60), nullptr, 0));
  wnd.ShowWindow(SW_SHOW);
  wnd.RedrawWindow();
  EXPECT_EQ(wnd.paints, 1);
  EXPECT_EQ(wnd.painted, CRect(0, 0, 78, 58));
  EXPECT_EQ(Shown(wnd, 40, 30), kBlue);

  {
    CClientDC dc(&wnd);
    dc.FillSolidRect(0, 0, 5, 5, kGreen);
  }
  EXPECT_EQ(Shown(wnd, 1, 1), kGreen);  // client (0, 0) is inside the one-pixel border
  {
    CWindowDC dc(&wnd);
    dc.FillSolidRect(0, 0, 1, 1, kGreen);
  }
  EXPECT_EQ(Shown(wnd, 0, 0), kGreen);

  CDC* dc = wnd.GetDC();
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(::WindowFromDC(*dc), wnd.m_hWnd);
  dc->FillSolidRect(70, 50, 8, 8, kGreen);
  EXPECT_EQ(wnd.ReleaseDC(dc), 1);
  EXPECT_EQ(Shown(wnd, 75, 55), kGreen);

  // Invalidating part of the window repaints only that part.
  wnd.color = RGB(255, 0, 0);
  wnd.InvalidateRect(CRect(10, 10, 20, 20), FALSE);
  CRect update;
  EXPECT_TRUE(wnd.GetUpdateRect(&update));
  EXPECT_EQ(update, CRect(10, 10, 20, 20));
  wnd.UpdateWindow();
  EXPECT_EQ(wnd.paints, 2);
  EXPECT_EQ(Shown(wnd, 15, 15), RGB(255, 0, 0));
  EXPECT_EQ(Shown(wnd, 40, 30), kBlue);
  wnd.DestroyWindow();
}

}  // namespace
