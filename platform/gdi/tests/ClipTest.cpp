/*
 * Checks clipping, saved DC states, region arithmetic, coordinate mapping and DCs made over an
 * existing surface. The drawing tests paint more than should show and then inspect the Canvas
 * bitmap directly, so clip and mapping affect the drawing but not the reading. The region and
 * extent tests need no pixels and query the results instead.
 */
#include "gdi/tests/Canvas.h"

namespace {

// Covers the whole bitmap in logical units, so with the default mapping whatever stays unpainted
// was held back by the clip.
void FillAll(const Canvas& canvas, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  RECT all{0, 0, canvas.width(), canvas.height()};
  FillRect(canvas.dc(), &all, brush);
  DeleteObject(brush);
}

}  // namespace

TEST(Clip, IntersectAndExcludeRectangles) {
  Canvas canvas(20, 20);
  EXPECT_EQ(IntersectClipRect(canvas.dc(), 5, 5, 15, 15), SIMPLEREGION);
  // Removing columns 8 and 9 splits the 5 to 15 square into two rectangles, which makes the region
  // complex. Row 10 then shows 3 pixels, a gap of 2 and 5 pixels.
  EXPECT_EQ(ExcludeClipRect(canvas.dc(), 8, 0, 10, 20), COMPLEXREGION);
  FillAll(canvas, kRed);
  EXPECT_EQ(canvas.Inked(), (RECT{5, 5, 15, 15}));
  EXPECT_EQ(canvas.Row(10, kRed), ".....###..#####.....");
  RECT box{};
  // The box ignores the gap, but the return value still reports a complex region.
  EXPECT_EQ(GetClipBox(canvas.dc(), &box), COMPLEXREGION);
  EXPECT_EQ(box, (RECT{5, 5, 15, 15}));
  EXPECT_FALSE(PtVisible(canvas.dc(), 9, 10));
  EXPECT_TRUE(PtVisible(canvas.dc(), 7, 10));
}

TEST(Clip, RegionClipAndSaveRestore) {
  Canvas canvas(20, 20);
  const int saved = SaveDC(canvas.dc());
  HRGN ellipse = CreateEllipticRgn(0, 0, 20, 20);
  SelectClipRgn(canvas.dc(), ellipse);
  DeleteObject(ellipse);  // the DC keeps its own copy
  // Changed after SaveDC to show that restoring brings back attributes as well as the clip.
  SetTextColor(canvas.dc(), kBlue);
  FillAll(canvas, kRed);
  EXPECT_EQ(canvas.At(10, 10), kRed);
  EXPECT_EQ(canvas.At(0, 0), kWhite);
  EXPECT_EQ(canvas.At(19, 19), kWhite);
  EXPECT_TRUE(RestoreDC(canvas.dc(), saved));
  EXPECT_EQ(GetTextColor(canvas.dc()), kBlack);
  FillAll(canvas, kGreen);
  EXPECT_EQ(canvas.At(0, 0), kGreen);
  // The first restore removed that saved level, so its number is no longer valid.
  EXPECT_FALSE(RestoreDC(canvas.dc(), saved));
}

TEST(Clip, RestoreByRelativeLevel) {
  Canvas canvas(4, 4);
  SaveDC(canvas.dc());
  SetBkColor(canvas.dc(), kRed);
  SaveDC(canvas.dc());
  SetBkColor(canvas.dc(), kBlue);
  // -1 means the latest saved state. The first restore returns to red, the second to the default
  // white.
  EXPECT_TRUE(RestoreDC(canvas.dc(), -1));
  EXPECT_EQ(GetBkColor(canvas.dc()), kRed);
  EXPECT_TRUE(RestoreDC(canvas.dc(), -1));
  EXPECT_EQ(GetBkColor(canvas.dc()), kWhite);
}

TEST(Regions, CombineAndQuery) {
  HRGN a = CreateRectRgn(0, 0, 10, 10);
  HRGN b = CreateRectRgn(5, 5, 15, 15);
  // CombineRgn needs an existing destination region; its contents are replaced.
  HRGN result = CreateRectRgn(0, 0, 0, 0);
  struct Case {
    int mode;
    int complexity;
    POINT inside, outside;
  };
  // The squares overlap in 5 to 10, a single rectangle, while the other results are not
  // rectangular. For RGN_OR, (12, 2) lies inside the bounding box but in neither square.
  const Case cases[] = {
      {RGN_AND, SIMPLEREGION, {7, 7}, {2, 2}},
      {RGN_OR, COMPLEXREGION, {12, 12}, {12, 2}},
      {RGN_XOR, COMPLEXREGION, {2, 2}, {7, 7}},
      {RGN_DIFF, COMPLEXREGION, {2, 2}, {7, 7}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CombineRgn(result, a, b, c.mode), c.complexity) << c.mode;
    EXPECT_TRUE(PtInRegion(result, c.inside.x, c.inside.y)) << c.mode;
    EXPECT_FALSE(PtInRegion(result, c.outside.x, c.outside.y)) << c.mode;
  }
  RECT box{};
  CombineRgn(result, a, b, RGN_OR);
  EXPECT_EQ(GetRgnBox(result, &box), COMPLEXREGION);
  EXPECT_EQ(box, (RECT{0, 0, 15, 15}));
  EXPECT_FALSE(PtInRegion(a, 10, 5));  // right edge excluded
  // Moved by 5, a covers the same square as b. RGN_COPY uses just the first source, so the second
  // may be null.
  OffsetRgn(a, 5, 5);
  CombineRgn(result, b, nullptr, RGN_COPY);
  EXPECT_TRUE(EqualRgn(a, result));
  for (HRGN r : {a, b, result}) DeleteObject(r);
}

TEST(Regions, EllipticRegionRowsAreSymmetric) {
  HRGN ellipse = CreateEllipticRgn(0, 0, 30, 20);
  RECT box{};
  GetRgnBox(ellipse, &box);
  EXPECT_EQ(box, (RECT{0, 0, 30, 20}));
  // Columns run from 0 to 29, so the mirror of x is 29 - x.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 15; ++x) EXPECT_EQ(PtInRegion(ellipse, x, y), PtInRegion(ellipse, 29 - x, y));
  EXPECT_TRUE(PtInRegion(ellipse, 15, 10));
  EXPECT_FALSE(PtInRegion(ellipse, 0, 0));
  DeleteObject(ellipse);
}

TEST(Mapping, AnisotropicScalesAndFlips) {
  Canvas canvas(100, 100);
  // The mode comes first, because the fixed modes ignore extent changes.
  SetMapMode(canvas.dc(), MM_ANISOTROPIC);
  SetWindowExtEx(canvas.dc(), 1000, 1000, nullptr);
  SetViewportExtEx(canvas.dc(), 100, -100, nullptr);
  SetViewportOrgEx(canvas.dc(), 0, 100, nullptr);
  // x is 500 * 100 / 1000 = 50; y is 250 * -100 / 1000 + 100 = 75.
  POINT p{500, 250};
  LPtoDP(canvas.dc(), &p, 1);
  EXPECT_EQ(p.x, 50);
  EXPECT_EQ(p.y, 75);
  DPtoLP(canvas.dc(), &p, 1);
  EXPECT_EQ(p.x, 500);
  EXPECT_EQ(p.y, 250);
  SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));
  Rectangle(canvas.dc(), 100, 100, 300, 400);
  // The flip swaps top and bottom: logical y 400 becomes 60 and 100 becomes 90.
  EXPECT_EQ(canvas.Inked(), (RECT{10, 60, 30, 90}));
}

TEST(Mapping, IsotropicKeepsTheAxesEqual) {
  Canvas canvas(10, 10);
  SetMapMode(canvas.dc(), MM_ISOTROPIC);
  SetWindowExtEx(canvas.dc(), 100, 100, nullptr);
  // The window extent has to be set before this call. The scales would be 2 and 0.5; the smaller
  // wins, shrinking the viewport to 50 x 50.
  SetViewportExtEx(canvas.dc(), 200, 50, nullptr);
  SIZE extent{};
  GetViewportExtEx(canvas.dc(), &extent);
  EXPECT_EQ(extent.cx, 50);
  EXPECT_EQ(extent.cy, 50);
}

TEST(SurfaceDc, DrawsThroughOriginAndClip) {
  Canvas canvas(40, 40);
  cairo_surface_t* surface = gdi::BitmapSurface(canvas.bitmap());
  // The clip rectangle is in surface coordinates, while drawing is relative to the origin: logical
  // (0, 0) is surface (10, 10), and the clip box reads back as {0, 0, 10, 20}.
  HDC window = gdi::CreateDcForSurface(surface, POINT{10, 10}, RECT{10, 10, 20, 30});
  ASSERT_NE(window, nullptr);
  HBRUSH red = CreateSolidBrush(kRed);
  RECT all{-50, -50, 100, 100};
  FillRect(window, &all, red);
  DeleteObject(red);
  EXPECT_EQ(canvas.Inked(), (RECT{10, 10, 20, 30}));
  SetPixel(window, 0, 0, kBlue);
  EXPECT_EQ(canvas.At(10, 10), kBlue);
  EXPECT_EQ(GetPixel(window, 0, 0), kBlue);
  RECT clip{};
  GetClipBox(window, &clip);
  EXPECT_EQ(clip, (RECT{0, 0, 10, 20}));
  DeleteDC(window);
}
