// Window device contexts, the update region, and rendering window trees.
#include <gtest/gtest.h>

#include <algorithm>

#include "DibSection32.h"
#include "WindowTestSupport.h"
#include "gdi/FrameColour.h"
#include "win32/Ctl.h"

using namespace painttest;

namespace {

// A memory DC with its bitmap selected for as long as the object lives. The destructor deletes the
// DC but not the bitmap, so whoever calls Take owns the bitmap and has to delete it.
class Canvas {
 public:
  Canvas(int width, int height) : dc_(CreateCompatibleDC(nullptr)), bitmap_(CreateCompatibleBitmap(dc_, width, height)) {
    old_ = SelectObject(dc_, bitmap_);
  }
  ~Canvas() {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  // Hands the bitmap to a probe; the canvas is done with it.
  HBITMAP Take() {
    // The bitmap leaves the DC before it is handed out, because GDI does not delete a bitmap that
    // is still selected somewhere, and Rendered deletes the one it is given. The destructor
    // selects old_ once more afterwards, which changes nothing.
    SelectObject(dc_, old_);
    return bitmap_;
  }

 private:
  // Declared before bitmap_ because members are initialised in declaration order and the bitmap is
  // created from this DC.
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

// What a window shows right now, without painting anything first.
HBITMAP Composed(HWND hwnd) {
  // The window rectangle includes the frame, so pixel (0, 0) of the result is the window's outer
  // corner and client pixels are shifted by the border width.
  RECT r{};
  GetWindowRect(hwnd, &r);
  Canvas canvas(r.right - r.left, r.bottom - r.top);
  gdi::ComposeWindow(hwnd, canvas.dc(), 0, 0);
  return canvas.Take();
}

TEST(WindowDc, ClientAndWindowDcsDrawThroughTheFrameOffset) {
  // 60 by 40 pixels with a border of one pixel on each side leaves a client area of 58 by 38, at
  // 1..58 and 1..38 of the rendering.
  HWND hwnd = MakeWindow(kRed, RECT{100, 100, 160, 140}, WS_POPUP | WS_BORDER);
  DestroyOnExit guard{hwnd};
  {
    // This rendering paints the frame and the background. It has to come before the drawing below:
    // Composed paints nothing first, so the red and the border expected at the end are the ones
    // left here.
    Rendered first(hwnd);
    EXPECT_EQ(first.At(0, 0), GetSysColor(COLOR_WINDOWFRAME));  // the border
    EXPECT_EQ(first.At(1, 1), kRed);                             // the erased client area
    EXPECT_EQ(first.At(58, 38), kRed);
  }
  HDC client = GetDC(hwnd);
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(WindowFromDC(client), hwnd);
  RECT box{};
  GetClipBox(client, &box);
  EXPECT_EQ(box.right, 58);
  EXPECT_EQ(box.bottom, 38);
  HBRUSH blue = CreateSolidBrush(kBlue);
  // In client coordinates. With the border added it covers window pixels 1 to 10, so (10, 10) is
  // the last blue one on the diagonal and (11, 11) is still red.
  const RECT corner{0, 0, 10, 10};
  FillRect(client, &corner, blue);
  EXPECT_EQ(ReleaseDC(hwnd, client), 1);
  HDC whole = GetWindowDC(hwnd);
  // The bottom right pixel of the 60 by 40 window. It belongs to the border, outside the client
  // DC's clip box of 58 by 38.
  const RECT dot{59, 39, 60, 40};
  FillRect(whole, &dot, blue);
  ReleaseDC(hwnd, whole);
  DeleteObject(blue);

  // Composed rather than rendered from the window, so the probes see what the two DCs drew and no
  // new paint comes into it.
  Rendered now(Composed(hwnd));
  EXPECT_EQ(now.At(1, 1), kBlue);  // client (0, 0) is inside the border
  EXPECT_EQ(now.At(10, 10), kBlue);
  EXPECT_EQ(now.At(11, 11), kRed);
  EXPECT_EQ(now.At(59, 39), kBlue);  // the window DC reaches the frame
  EXPECT_EQ(now.At(0, 0), GetSysColor(COLOR_WINDOWFRAME));
}

// A window that fills its whole client area with the current colour on
// every WM_PAINT, so what was repainted shows.
struct PaintRecorder {
  // Read at each paint, not when the handler is made. A test changes it after the first rendering,
  // and pixels of the new colour are then the ones painted since.
  COLORREF color = kGreen;
  RECT lastPaint{};
  int paints = 0;

  Handler handler() {
    // The handler keeps a pointer to this recorder, so the recorder must outlive its window. The
    // tests declare it before the DestroyOnExit guard, and since locals are destroyed in reverse
    // order the window goes first.
    return [this](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (message != WM_PAINT) return std::nullopt;
      PAINTSTRUCT paint;
      // BeginPaint clips the DC to the update region and then empties that region. Without it the
      // window would still count as invalid after the paint.
      HDC hdc = BeginPaint(hwnd, &paint);
      lastPaint = paint.rcPaint;
      ++paints;
      HBRUSH brush = CreateSolidBrush(color);
      // Larger than the windows that use this recorder. Only the clipping of the paint DC limits
      // the fill, so the pixels that change colour are exactly the update region.
      RECT all{0, 0, 1000, 1000};
      FillRect(hdc, &all, brush);
      DeleteObject(brush);
      EndPaint(hwnd, &paint);
      return 0;
    };
  }
};

TEST(UpdateRegion, OnlyTheInvalidRegionIsRepainted) {
  PaintRecorder recorder;
  HWND hwnd = MakeWindow(kWhite, RECT{0, 0, 100, 100}, WS_POPUP, nullptr, recorder.handler());
  DestroyOnExit guard{hwnd};
  { Rendered first(hwnd); EXPECT_EQ(first.At(50, 50), kGreen); }

  recorder.color = kBlue;
  // Two separate squares make a region that is not a rectangle, hence COMPLEXREGION. Its bounding
  // box runs from 10 to 70 both ways, and (40, 40) lies in the box but in neither square.
  HRGN region = CreateRectRgn(10, 10, 20, 20);
  HRGN second = CreateRectRgn(60, 60, 70, 70);
  CombineRgn(region, region, second, RGN_OR);
  InvalidateRgn(hwnd, region, FALSE);
  // GetUpdateRgn fills a region that already exists, so an empty one is made to receive the copy.
  HRGN update = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetUpdateRgn(hwnd, update, FALSE), COMPLEXREGION);
  EXPECT_TRUE(PtInRegion(update, 65, 65));
  EXPECT_FALSE(PtInRegion(update, 40, 40));
  RECT bounds{};
  EXPECT_TRUE(GetUpdateRect(hwnd, &bounds, FALSE));
  EXPECT_EQ(bounds.left, 10);
  EXPECT_EQ(bounds.bottom, 70);
  // No RDW_INVALIDATE here: the call only carries out the pending paint. Invalidating the window
  // as well would repaint all of it and hide the difference between region and box.
  RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW);
  // rcPaint is the bounding box of both squares, although the drawing is clipped to the squares
  // themselves.
  EXPECT_EQ(recorder.lastPaint.left, 10);
  EXPECT_EQ(recorder.lastPaint.right, 70);
  EXPECT_FALSE(GetUpdateRect(hwnd, nullptr, FALSE));
  {
    Rendered now(Composed(hwnd));
    EXPECT_EQ(now.At(15, 15), kBlue);
    EXPECT_EQ(now.At(65, 65), kBlue);
    EXPECT_EQ(now.At(40, 40), kGreen);  // inside the bounding box, outside the region
    EXPECT_EQ(now.At(20, 20), kGreen);  // right and bottom edges excluded
  }
  DeleteObject(region);
  DeleteObject(second);
  DeleteObject(update);
}

TEST(UpdateRegion, ValidatedPartsStayAsTheyWere) {
  PaintRecorder recorder;
  HWND hwnd = MakeWindow(kWhite, RECT{0, 0, 100, 100}, WS_POPUP, nullptr, recorder.handler());
  DestroyOnExit guard{hwnd};
  { Rendered first(hwnd); }
  recorder.color = kRed;
  // The invalid square less its validated upper half leaves rows 25 to 49 of columns 0 to 49. So
  // (10, 10) keeps the first green, (10, 30) turns red, and (60, 30) was never invalid.
  const RECT invalid{0, 0, 50, 50};
  const RECT valid{0, 0, 50, 25};
  InvalidateRect(hwnd, &invalid, FALSE);
  ValidateRect(hwnd, &valid);
  RECT bounds{};
  ASSERT_TRUE(GetUpdateRect(hwnd, &bounds, FALSE));
  EXPECT_EQ(bounds.top, 25);
  EXPECT_EQ(bounds.bottom, 50);
  // Taken after the first rendering, so the checks count only the paints that follow, however many
  // the first one needed.
  const int before = recorder.paints;
  RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW);
  EXPECT_EQ(recorder.paints, before + 1);
  Rendered now(Composed(hwnd));
  EXPECT_EQ(now.At(10, 10), kGreen);
  EXPECT_EQ(now.At(10, 30), kRed);
  EXPECT_EQ(now.At(60, 30), kGreen);

  // Validating everything leaves nothing to paint.
  InvalidateRect(hwnd, nullptr, FALSE);
  // A null region stands for the whole client area. The update region is then empty, RDW_UPDATENOW
  // finds nothing to send, and the count stays where it was.
  ValidateRgn(hwnd, nullptr);
  RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW);
  EXPECT_EQ(recorder.paints, before + 1);
}

TEST(UpdateRegion, RedrawWindowReachesChildrenOnlyWhenAsked) {
  PaintRecorder parentPaint, childPaint;
  HWND parent = MakeWindow(kWhite, RECT{0, 0, 100, 100}, WS_POPUP, nullptr, parentPaint.handler());
  DestroyOnExit guard{parent};
  HWND child = MakeWindow(kWhite, RECT{10, 10, 50, 50}, WS_CHILD | WS_VISIBLE, parent, childPaint.handler());
  { Rendered first(parent); }
  // Rendering the parent carries out the pending paints of both windows, so each starts from a
  // known count of one.
  EXPECT_EQ(parentPaint.paints, 1);
  EXPECT_EQ(childPaint.paints, 1);
  RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(parentPaint.paints, 2);
  EXPECT_EQ(childPaint.paints, 1);
  // RDW_ALLCHILDREN carries both the invalidation and the immediate update down to the child, so
  // both counts rise by one.
  RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  EXPECT_EQ(parentPaint.paints, 3);
  EXPECT_EQ(childPaint.paints, 2);
  // The paint rectangle is in the child's own client coordinates: from 10 to 50 in the parent is a
  // width of 40.
  EXPECT_EQ(childPaint.lastPaint.right, 40);
  EXPECT_FALSE(GetUpdateRect(child, nullptr, FALSE));
}

TEST(WindowDc, TheScreenDcCoversTheScreen) {
  HDC screen = GetDC(nullptr);
  ASSERT_NE(screen, nullptr);
  RECT box{};
  GetClipBox(screen, &box);
  EXPECT_EQ(box.right, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(box.bottom, GetSystemMetrics(SM_CYSCREEN));
  SIZE extent{};
  EXPECT_TRUE(GetTextExtentPoint32(screen, u"Width", 5, &extent));
  EXPECT_GT(extent.cx, 0);
  // The screen DC is tied to no window, unlike the DC from GetDC(hwnd), for which WindowFromDC
  // returns the window.
  EXPECT_EQ(WindowFromDC(screen), nullptr);
  EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
  EXPECT_EQ(ReleaseDC(nullptr, screen), 0);  // given back once only
}

TEST(RenderWindow, ChildrenAreClippedToTheirParentsAndStackedInZOrder) {
  HWND parent = MakeWindow(kWhite, RECT{0, 0, 200, 200});
  DestroyOnExit guard{parent};
  HWND child = MakeWindow(kGreen, RECT{20, 20, 70, 70}, WS_CHILD | WS_VISIBLE, parent);
  // Its origin is relative to the child at (20, 20), so it spans 50 to 110 in the rendering. The
  // child ends at 70, which leaves 50 to 69 visible: (69, 69) is the last blue pixel and (75, 75)
  // shows the top window.
  MakeWindow(kBlue, RECT{30, 30, 90, 90}, WS_CHILD | WS_VISIBLE, child);  // reaches past its parent
  // Created without WS_VISIBLE. If it were drawn, the probe at (160, 160) would be red instead of
  // white.
  MakeWindow(kRed, RECT{150, 150, 190, 190}, WS_CHILD, parent);           // hidden
  // Siblings: the one made first lies on top.
  MakeWindow(kRed, RECT{100, 20, 160, 80}, WS_CHILD | WS_VISIBLE, parent);
  // Overlaps the red sibling in columns 130 to 159 and rows 50 to 79. The probe at (140, 60) lies
  // in that overlap and shows red, while (170, 100) lies in the blue window alone.
  MakeWindow(kBlue, RECT{130, 50, 190, 110}, WS_CHILD | WS_VISIBLE, parent);

  Rendered image(parent);
  EXPECT_EQ(image.At(25, 25), kGreen);
  EXPECT_EQ(image.At(45, 45), kGreen);
  EXPECT_EQ(image.At(55, 55), kBlue);
  EXPECT_EQ(image.At(69, 69), kBlue);
  EXPECT_EQ(image.At(75, 75), kWhite);  // the grandchild is cut at its parent's edge
  EXPECT_EQ(image.At(160, 160), kWhite);
  EXPECT_EQ(image.At(140, 60), kRed);
  EXPECT_EQ(image.At(170, 100), kBlue);
}

// A class without a background: what its windows do not paint stays
// transparent.
const char16_t* NoBackgroundClass() {
  // Zero-initialised, so hbrBackground stays null and erasing has no brush to fill with.
  WNDCLASSEX windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = testwindow::HandlerProc;
  windowClass.lpszClassName = u"PaintTestNoBackground";
  // The result is ignored because the function runs for each window made: once the class exists,
  // registering the same name again fails and the first registration stays in use.
  RegisterClassEx(&windowClass);
  // Points to a string literal, so it stays valid after windowClass is gone.
  return windowClass.lpszClassName;
}

// A window of a class without a background that paints the upper part of
// itself, in one colour.
HWND MakeTopPainter(COLORREF color, int rows, RECT rect, DWORD style = WS_POPUP, HWND parent = nullptr) {
  // The colour and row count are captured by value, since the handler runs on later paints, when
  // this function has long returned.
  Handler paintTop = [color, rows](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message != WM_PAINT) return std::nullopt;
    PAINTSTRUCT paint;
    HDC hdc = BeginPaint(hwnd, &paint);
    RECT client{};
    GetClientRect(hwnd, &client);
    // Only rows 0 to rows - 1 are filled. The rows below are never drawn, and they are what the
    // tests look at.
    client.bottom = rows;
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(hdc, &client, brush);
    DeleteObject(brush);
    EndPaint(hwnd, &paint);
    return 0;
  };
  return CreateWindowEx(0, NoBackgroundClass(), u"", style, rect.left, rect.top, rect.right - rect.left,
                        rect.bottom - rect.top, parent, nullptr, nullptr, new Handler(std::move(paintTop)));
}

// Opaque rows are copied until the first that is not: the rest shows the
// desktop under a top-level window and the parent under a child.
TEST(RenderWindow, WhatAWindowLeavesUnpaintedShowsWhatLiesUnderIt) {
  HWND top = MakeTopPainter(kRed, 40, RECT{0, 0, 120, 100});
  DestroyOnExit topGuard{top};
  {
    Rendered image(top);
    EXPECT_EQ(image.At(10, 39), kRed);
    EXPECT_EQ(image.At(10, 40), GetSysColor(COLOR_BACKGROUND));
    EXPECT_EQ(image.At(119, 99), GetSysColor(COLOR_BACKGROUND));
  }
  HWND parent = MakeWindow(kWhite, RECT{0, 0, 120, 100});
  DestroyOnExit parentGuard{parent};
  // Placed at row 20 with 20 painted rows, so green ends at row 39 of the rendering and the
  // parent's white shows from row 40 to the child's last row, 69.
  MakeTopPainter(kGreen, 20, RECT{20, 20, 70, 70}, WS_CHILD | WS_VISIBLE, parent);
  Rendered image(parent);
  EXPECT_EQ(image.At(30, 39), kGreen);
  EXPECT_EQ(image.At(30, 40), kWhite);
  EXPECT_EQ(image.At(69, 69), kWhite);
}

// A pixel a child leaves unpainted shows its parent, wherever in its row
// it lies (the composition copies rows in blocks of pixels and the rest of
// a row one by one), and the child's pixels all around it show the child.
TEST(RenderWindow, OnePixelAChildLeavesUnpaintedShowsItsParent) {
  // 37 is prime, so blocks of any size from 2 to 36 pixels leave a rest in the row, and both ways
  // of copying are used.
  constexpr int kWidth = 37, kHeight = 6, kRow = 3;
  HWND parent = MakeWindow(kWhite, RECT{0, 0, 60, 20});
  DestroyOnExit guard{parent};
  // The first and last pixel of the row, and the pixels around columns 16 and 32, where a block
  // would end and the next begin.
  for (const int hole : {0, 1, 15, 16, 17, 31, 32, 36}) {
    SCOPED_TRACE(hole);
    Handler paintAround = [hole](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (message != WM_PAINT) return std::nullopt;
      PAINTSTRUCT paint;
      HDC hdc = BeginPaint(hwnd, &paint);
      HBRUSH brush = CreateSolidBrush(kGreen);
      // The rows above the hole, the rows below it, and the parts of its own row to the left and
      // right. With the hole at 0 the left part is empty, and at 36 the right part is, so those
      // fills draw nothing.
      for (const RECT& part : {RECT{0, 0, kWidth, kRow}, RECT{0, kRow + 1, kWidth, kHeight},
                               RECT{0, kRow, hole, kRow + 1}, RECT{hole + 1, kRow, kWidth, kRow + 1}})
        FillRect(hdc, &part, brush);
      DeleteObject(brush);
      EndPaint(hwnd, &paint);
      return 0;
    };
    HWND child = CreateWindowEx(0, NoBackgroundClass(), u"", WS_CHILD | WS_VISIBLE, 10, 10, kWidth, kHeight,
                                parent, nullptr, nullptr, new Handler(std::move(paintAround)));
    Rendered image(parent);
    EXPECT_EQ(image.At(10 + hole, 10 + kRow), kWhite);
    // A hole at 0 has no left neighbour in the child and one at 36 has no right neighbour. Columns
    // -1 and 37 are therefore skipped.
    for (const int x : {hole - 1, hole + 1})
      if (x >= 0 && x < kWidth) EXPECT_EQ(image.At(10 + x, 10 + kRow), kGreen) << x;
    EXPECT_EQ(image.At(10 + kWidth - 1, 10 + kHeight - 1), kGreen);
    // The child must go before the next round. Of two siblings the one made first lies on top, so
    // an old child would cover the next one and its hole.
    DestroyWindow(child);
  }
}

// A transparent window has no background of its own and each of its
// paints starts clear: wherever its latest paint drew nothing, what lies
// under it shows, also where an earlier paint drew. Its frame, when it is
// to stay unpainted, shows what lies under it too.
TEST(RenderWindow, ATransparentWindowShowsWhatLiesUnderItWhereItsLatestPaintDrewNothing) {
  HWND parent = MakeWindow(kRed, RECT{0, 0, 80, 60});
  DestroyOnExit guard{parent};
  // Captured by reference, so one window can draw the square in its first paint and nothing in its
  // second.
  bool square = true;
  Handler paint = [&square](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message != WM_PAINT) return std::nullopt;
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    if (square) {
      HBRUSH brush = CreateSolidBrush(kGreen);
      // In client coordinates. The child sits at 10 and its border adds 1, so the square covers 16
      // to 25 in the rendering. The probe at 21 is inside it and the probe at 41 outside.
      const RECT box{5, 5, 15, 15};
      FillRect(hdc, &box, brush);
      DeleteObject(brush);
    }
    EndPaint(hwnd, &ps);
    return 0;
  };
  HWND child = MakeWindow(kWhite, RECT{10, 10, 50, 50}, WS_CHILD | WS_VISIBLE | WS_BORDER, parent, std::move(paint),
                          WS_EX_TRANSPARENT);
  gdi::SetFrameUnpainted(child);
  {
    Rendered image(parent);
    EXPECT_EQ(image.At(11 + 10, 11 + 10), kGreen);
    EXPECT_EQ(image.At(11 + 30, 11 + 30), kRed) << "no background of its own";
    EXPECT_EQ(image.At(10, 30), kRed) << "no frame";
  }
  square = false;
  // Makes the child paint again, this time with nothing drawn. Without it no paint would be
  // pending and the square of the first one would remain.
  InvalidateRect(child, nullptr, FALSE);
  {
    Rendered image(parent);
    EXPECT_EQ(image.At(11 + 10, 11 + 10), kRed) << "the earlier paint's square is gone";
  }
  // Giving the frame a colour ends its unpainted state: the same border pixel that showed the
  // parent's red is now blue.
  gdi::SetFrameColour(child, kBlue);
  EXPECT_EQ(Rendered(parent).At(10, 30), kBlue);
}

// A 32-bit DIB's fourth byte is commonly zero; copied into a window its
// pixels show as they are, neither see-through nor blended with what lies
// under the window, whether the copy goes row by row (one size) or pixel by
// pixel (stretched).
TEST(RenderWindow, ADibCopiedIntoAWindowShowsItsOwnColours) {
  // The same colour as the DIB's pixels in another byte order. A DIB pixel is 0x00RRGGBB, here
  // 0x00542D02, while a COLORREF is 0x00BBGGRR, which makes this 0x00022D54.
  constexpr COLORREF kPicture = RGB(0x54, 0x2D, 0x02);
  constexpr int kSide = 20;
  void* bits = nullptr;
  HBITMAP dib = testdib::MakeDibSection32(kSide, kSide, &bits);
  // Rows of 32-bit pixels need no padding, so the whole picture is one run of 20 * 20 values.
  std::fill_n(static_cast<uint32_t*>(bits), kSide * kSide, 0x00542D02u);
  HDC source = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(source, dib);
  // 20 copies the picture at its own size and 40 doubles it. Both leave part of the 60 pixel
  // window uncovered, so (shown, shown) can prove that the copy stops where it should.
  for (const int shown : {kSide, 2 * kSide}) {
    SCOPED_TRACE(shown);
    HWND hwnd = MakeWindow(kWhite, RECT{0, 0, 60, 60}, WS_POPUP, nullptr,
                           [&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
                             if (message != WM_PAINT) return std::nullopt;
                             PAINTSTRUCT paint;
                             HDC hdc = BeginPaint(window, &paint);
                             StretchBlt(hdc, 0, 0, shown, shown, source, 0, 0, kSide, kSide, SRCCOPY);
                             EndPaint(window, &paint);
                             return 0;
                           });
    // Destroys the window at the end of each round, while the locals its handler refers to, shown
    // and source, still exist.
    DestroyOnExit guard{hwnd};
    Rendered image(hwnd);
    EXPECT_EQ(image.At(1, 1), kPicture);
    EXPECT_EQ(image.At(shown - 1, shown - 1), kPicture);
    EXPECT_EQ(image.At(shown, shown), kWhite);
  }
  SelectObject(source, old);
  DeleteDC(source);
  DeleteObject(dib);
}

TEST(RenderWindow, FramesCaptionAndDialogBackground) {
  win32::DialogTemplate dialog;
  dialog.caption = u"Frame";
  dialog.cx = 100;
  dialog.cy = 50;
  HWND hwnd = CreateDialogIndirectParam(nullptr, &dialog, nullptr, nullptr, 0);
  ASSERT_NE(hwnd, nullptr);
  DestroyOnExit guard{hwnd};
  Rendered image(hwnd);
  RECT client{};
  GetClientRect(hwnd, &client);
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  RECT window{};
  GetWindowRect(hwnd, &window);
  // Where the client area starts inside the rendering. It is measured from the window itself, so
  // the probes do not depend on the widths of the frame and caption.
  const int cx = origin.x - window.left, cy = origin.y - window.top;
  EXPECT_EQ(image.At(cx + client.right / 2, cy + client.bottom / 2), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(image.At(cx + 2, cy - 10), GetSysColor(COLOR_ACTIVECAPTION));
  // The caption text is drawn in the caption colour's opposite.
  EXPECT_GT(image.Count(RECT{cx, cy - 20, cx + 60, cy - 2}, GetSysColor(COLOR_CAPTIONTEXT)), 5);
}

TEST(ControlLook, DrawnOnlyWhenTheProcedureLeftThePaintAlone) {
  HWND parent = MakeWindow(kWhite, RECT{0, 0, 200, 100});
  DestroyOnExit guard{parent};
  CreateWindowEx(0, u"Button", u"OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 80, 24, parent, nullptr, nullptr,
                 nullptr);
  HWND custom = CreateWindowEx(0, u"Button", u"OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 100, 10, 80, 24, parent,
                               nullptr, nullptr, nullptr);
  // Static because the replacement procedure must be a plain function pointer. A lambda that
  // captures cannot become one, so it can reach the original procedure only through storage of
  // this kind.
  static WNDPROC original = nullptr;
  original = reinterpret_cast<WNDPROC>(GetWindowLongPtr(custom, GWLP_WNDPROC));
  SetWindowLongPtr(custom, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND hwnd, UINT message, WPARAM w, LPARAM l) -> LRESULT {
    if (message != WM_PAINT) return CallWindowProc(original, hwnd, message, w, l);
    PAINTSTRUCT paint;
    HDC hdc = BeginPaint(hwnd, &paint);
    HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255));
    FillRect(hdc, &paint.rcPaint, magenta);
    DeleteObject(magenta);
    EndPaint(hwnd, &paint);
    return 0;
  }));
  Rendered image(parent);
  EXPECT_EQ(image.At(10 + 79, 10 + 23), GetSysColor(COLOR_3DDKSHADOW));  // the raised face's outer corner
  EXPECT_EQ(image.At(15, 20), GetSysColor(COLOR_BTNFACE));
  EXPECT_GT(image.CountDark(RECT{10, 10, 90, 34}), 10);  // the caption
  // Every pixel of the button must be magenta. A face, edge or caption drawn after the procedure's
  // own paint would lower the count.
  EXPECT_EQ(image.Count(RECT{100, 10, 180, 34}, RGB(255, 0, 255)), 80 * 24);
}

TEST(ControlLook, ParentColoursAndTransparentGroupBox) {
  const COLORREF yellow = RGB(255, 255, 0);
  HBRUSH brush = CreateSolidBrush(yellow);
  HWND parent = MakeWindow(kWhite, RECT{0, 0, 200, 150}, WS_POPUP, nullptr,
                           [brush](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
                             // The control fills its background with the returned brush. The test
                             // still owns the brush and deletes it after the rendering.
                             if (message == WM_CTLCOLORSTATIC) return reinterpret_cast<LRESULT>(brush);
                             return std::nullopt;
                           });
  DestroyOnExit guard{parent};
  CreateWindowEx(0, u"Static", u"", WS_CHILD | WS_VISIBLE, 10, 10, 50, 20, parent, nullptr, nullptr, nullptr);
  CreateWindowEx(0, u"Button", u"Group", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 80, 40, 100, 100, parent, nullptr,
                 nullptr, nullptr);
  Rendered image(parent);
  EXPECT_EQ(image.At(30, 20), yellow);
  EXPECT_EQ(image.At(130, 100), kWhite);                      // the inside shows the parent
  EXPECT_EQ(image.At(80, 100), GetSysColor(COLOR_BTNSHADOW));  // the etched frame
  EXPECT_GT(image.CountDark(RECT{85, 40, 140, 55}), 5);
  DeleteObject(brush);
}

TEST(RenderWindow, OwnScrollBarsAndTheCaret) {
  HWND hwnd = MakeWindow(kWhite, RECT{0, 0, 120, 100}, WS_POPUP | WS_VSCROLL | WS_HSCROLL);
  DestroyOnExit guard{hwnd};
  // Range 0 to 100, page 10 and position 50, which puts the thumb near the middle of the bar, well
  // away from both arrows.
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 100, 10, 50, 0};
  SetScrollInfo(hwnd, SB_VERT, &info, FALSE);
  ShowWindow(hwnd, SW_SHOW);
  // The caret belongs with the window that has the focus. It is also created hidden, so ShowCaret
  // is needed before a rendering can show it.
  SetFocus(hwnd);
  ASSERT_TRUE(CreateCaret(hwnd, nullptr, 2, 12));
  SetCaretPos(20, 30);
  ShowCaret(hwnd);
  Rendered image(hwnd);
  const int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
  RECT client{};
  GetClientRect(hwnd, &client);
  EXPECT_EQ(client.right, 120 - cx);
  // Arrows at both ends of the vertical bar, a thumb between them, the
  // corner filled with the face colour.
  EXPECT_GE(image.Count(RECT{120 - cx, 0, 120, cy}, GetSysColor(COLOR_BTNTEXT)), 3);
  // The horizontal bar takes the last cy rows, so the vertical bar ends at 100 - cy and its lower
  // arrow fills the cy rows above that.
  EXPECT_GE(image.Count(RECT{120 - cx, 100 - 2 * cy, 120, 100 - cy}, GetSysColor(COLOR_BTNTEXT)), 3);
  EXPECT_GT(image.Count(RECT{120 - cx, cy, 120, 100 - 2 * cy}, GetSysColor(COLOR_3DDKSHADOW)), 10);
  EXPECT_EQ(image.At(118, 98), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(image.At(10, 100 - cy / 2 - 1), GetSysColor(COLOR_BTNFACE));  // the horizontal bar's arrow button
  // The caret inverts its rectangle of the white client area.
  EXPECT_EQ(image.Count(RECT{20, 30, 22, 42}, RGB(0, 0, 0)), 24);
  EXPECT_EQ(image.At(22, 35), kWhite);
  DestroyCaret();
}

TEST(ControlLook, OwnerDrawnButtonsAreLeftToTheirParent) {
  HWND parent = MakeWindow(kWhite, RECT{0, 0, 100, 50}, WS_POPUP, nullptr,
                           [](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
                             if (message != WM_DRAWITEM) return std::nullopt;
                             auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
                             HBRUSH red = CreateSolidBrush(kRed);
                             FillRect(draw->hDC, &draw->rcItem, red);
                             DeleteObject(red);
                             return TRUE;
                           });
  DestroyOnExit guard{parent};
  CreateWindowEx(0, u"Button", u"Owner", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 10, 10, 60, 20, parent, nullptr,
                 nullptr, nullptr);
  Rendered image(parent);
  // All 60 by 20 pixels are the parent's red, so nothing of the usual button look, not even its
  // caption, is drawn over them.
  EXPECT_EQ(image.Count(RECT{10, 10, 70, 30}, kRed), 60 * 20);
}

// Rows of a rectangle that hold dark (text) pixels.
int InkedRows(const Rendered& image, const RECT& r) {
  int rows = 0;
  // Looks at one strip of a single pixel row at a time and adds 1 if it holds any dark pixel. The
  // sum measures the height of the text and not its width or weight.
  for (int y = r.top; y < r.bottom; ++y) rows += image.CountDark(RECT{r.left, y, r.right, y + 1}) > 0;
  return rows;
}

TEST(ControlLook, ControlsDrawWithTheFontTheyWereGiven) {
  HWND parent = MakeWindow(kWhite, RECT{0, 0, 300, 100});
  DestroyOnExit guard{parent};
  CreateWindowEx(0, u"Static", u"Hello", WS_CHILD | WS_VISIBLE, 0, 0, 150, 100, parent, nullptr, nullptr, nullptr);
  HWND large = CreateWindowEx(0, u"Static", u"Hello", WS_CHILD | WS_VISIBLE, 150, 0, 150, 100, parent, nullptr,
                              nullptr, nullptr);
  // A negative height asks for characters of 40 pixels without the internal leading. The word has
  // no descenders, so its inked rows are about the height of a capital.
  HFONT font = CreateFont(-40, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Arial");
  SendMessage(large, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessage(large, WM_GETFONT, 0, 0)), font);
  Rendered image(parent);
  const int smallRows = InkedRows(image, RECT{0, 0, 150, 100});
  EXPECT_GT(smallRows, 5);
  EXPECT_LT(smallRows, 14);
  EXPECT_GT(InkedRows(image, RECT{150, 0, 300, 100}), 25);
  // WM_SETFONT does not pass ownership to the control, so the test deletes the font, and only
  // after the rendering that needs it.
  DeleteObject(font);
}

// A template's font is the dialog's and every control's, and goes with the
// dialog; a template without DS_SETFONT gives none.
TEST(ControlLook, DialogsAndTheirControlsTakeTheTemplateFont) {
  win32::DialogTemplate dialog;
  dialog.pointSize = 9;
  dialog.cx = 100;
  dialog.cy = 50;
  dialog.items = {win32::DialogItemTemplate{7, u"Static", u"Text", WS_VISIBLE, 0, 5, 5, 50, 10}};
  HWND hwnd = CreateDialogIndirectParam(nullptr, &dialog, nullptr, nullptr, 0);
  ASSERT_NE(hwnd, nullptr);
  auto font = reinterpret_cast<HFONT>(SendMessage(hwnd, WM_GETFONT, 0, 0));
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(reinterpret_cast<HFONT>(SendDlgItemMessage(hwnd, 7, WM_GETFONT, 0, 0)), font);
  LOGFONT description{};
  ASSERT_EQ(GetObject(font, sizeof description, &description), static_cast<int>(sizeof description));
  // A point is 1/72 inch, so 9 * 96 / 72 = 12 pixels, negative because it is a character height
  // and not a cell height.
  EXPECT_EQ(description.lfHeight, -12);  // 9 points on 96 dots per inch
  EXPECT_EQ(std::u16string(description.lfFaceName), u"MS Shell Dlg");
  // Destroyed here and not by a guard, because the next check needs the dialog gone: GetObject
  // then returns 0 for the font, which shows that the dialog deleted it.
  DestroyWindow(hwnd);
  EXPECT_EQ(GetObject(font, sizeof description, &description), 0);

  dialog.style &= ~DS_SETFONT;
  hwnd = CreateDialogIndirectParam(nullptr, &dialog, nullptr, nullptr, 0);
  DestroyOnExit guard{hwnd};
  EXPECT_EQ(SendMessage(hwnd, WM_GETFONT, 0, 0), 0);
}

TEST(RenderWindow, WritesAPng) {
  HWND hwnd = MakeWindow(kRed, RECT{0, 0, 30, 20});
  DestroyOnExit guard{hwnd};
  // The process id keeps test runs at the same time out of each other's directory. The test does
  // not create that directory itself; it leaves this to RenderWindowToPng.
  const auto path = std::filesystem::temp_directory_path() / ("aurelon-render-" + std::to_string(getpid())) / "w.png";
  ASSERT_TRUE(RenderWindowToPng(hwnd, path));
  EXPECT_GT(std::filesystem::file_size(path), 0u);
  std::filesystem::remove_all(path.parent_path());
  // Without a window there is nothing to render, and the function reports this by returning false.
  EXPECT_FALSE(RenderWindowToPng(nullptr, path));
}

}  // namespace
