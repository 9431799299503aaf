// The paints of a burst reach the screen together: each painted window adds
// its area to the top-level window's damage, and the presents that follow
// send all of it, whatever order the windows painted in.
#include <array>

#include "DisplayTestSupport.h"

namespace {

using displaytest::PumpUntil;

// A child that paints its client area in the colour it is told.
HWND ColourChild(HWND parent, RECT place, const COLORREF* colour) {
  return painttest::MakeWindow(RGB(255, 255, 255), place, WS_CHILD | WS_VISIBLE, parent,
                               [colour](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
                                 if (message != WM_PAINT) return std::nullopt;
                                 PAINTSTRUCT paint;
                                 HDC hdc = BeginPaint(hwnd, &paint);
                                 HBRUSH brush = CreateSolidBrush(*colour);
                                 FillRect(hdc, &paint.rcPaint, brush);
                                 DeleteObject(brush);
                                 EndPaint(hwnd, &paint);
                                 return 0;
                               });
}

TEST(DisplayPresent, EveryWindowOfABurstShows) {
  HWND top = painttest::MakeWindow(RGB(90, 90, 90), RECT{200, 200, 620, 360}, WS_POPUP | WS_VISIBLE);
  std::array<COLORREF, 4> colours{RGB(200, 0, 0), RGB(0, 160, 0), RGB(0, 0, 200), RGB(200, 200, 0)};
  std::array<HWND, 4> children{};
  for (int i = 0; i < 4; ++i) children[i] = ColourChild(top, RECT{10 + 100 * i, 10, 100 + 100 * i, 150}, &colours[i]);
  auto shows = [&](int i, COLORREF colour) {
    return displaytest::ScreenAtClient(children[i], POINT{40, 70}) == colour;
  };
  ASSERT_TRUE(PumpUntil([&] { return shows(0, colours[0]) && shows(3, colours[3]); }));
  // A burst: every child changes and paints, one after the other, before
  // anything is flushed; then only the third, to a part of itself.
  for (int round = 0; round < 3; ++round) {
    for (COLORREF& colour : colours) colour = RGB(GetBValue(colour), GetRValue(colour) ^ 0x40, GetGValue(colour));
    for (HWND child : children) {
      InvalidateRect(child, nullptr, FALSE);
      UpdateWindow(child);
    }
    for (int i = 0; i < 4; ++i)
      EXPECT_TRUE(PumpUntil([&] { return shows(i, colours[i]); })) << "child " << i << " of round " << round;
  }
  const COLORREF before = colours[2];
  colours[2] = RGB(10, 20, 30);
  const RECT part{0, 0, 45, 140};
  InvalidateRect(children[2], &part, FALSE);
  UpdateWindow(children[2]);
  EXPECT_TRUE(PumpUntil([&] { return displaytest::ScreenAtClient(children[2], POINT{20, 70}) == colours[2]; }));
  EXPECT_EQ(displaytest::ScreenAtClient(children[2], POINT{70, 70}), before) << "outside the damage";
  DestroyWindow(top);
}

// A window that fills its client area with one colour and a spot in it
// with another (none where the spot is empty).
struct SpotPainter {
  COLORREF colour = RGB(200, 0, 0);
  COLORREF spotColour = RGB(0, 0, 200);
  RECT spot{};

  HWND Make(RECT place) {
    return painttest::MakeWindow(RGB(255, 255, 255), place, WS_POPUP | WS_VISIBLE, nullptr,
                                 [this](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
                                   if (message != WM_PAINT) return std::nullopt;
                                   PAINTSTRUCT paint;
                                   HDC hdc = BeginPaint(hwnd, &paint);
                                   Fill(hdc, paint.rcPaint, colour);
                                   Fill(hdc, spot, spotColour);
                                   EndPaint(hwnd, &paint);
                                   return 0;
                                 });
  }
  static void Fill(HDC hdc, const RECT& r, COLORREF c) {
    HBRUSH brush = CreateSolidBrush(c);
    FillRect(hdc, &r, brush);
    DeleteObject(brush);
  }
};

// An area composed of one colour goes to the server as a fill; what is
// composed over it later, in part, shows, and so does the next colour.
TEST(DisplayPresent, OneColourAndThenMoreShow) {
  SpotPainter painter;
  HWND top = painter.Make(RECT{300, 300, 500, 420});
  auto shows = [&](POINT at, COLORREF colour) { return displaytest::ScreenAtClient(top, at) == colour; };
  ASSERT_TRUE(PumpUntil([&] { return shows(POINT{10, 10}, painter.colour); }));
  // Part of the window again, with a spot of another colour inside.
  painter.spot = RECT{50, 50, 70, 70};
  const RECT around{40, 40, 80, 80};
  InvalidateRect(top, &around, FALSE);
  UpdateWindow(top);
  EXPECT_TRUE(PumpUntil([&] { return shows(POINT{60, 60}, painter.spotColour); }));
  EXPECT_TRUE(shows(POINT{45, 45}, painter.colour));
  EXPECT_TRUE(shows(POINT{150, 100}, painter.colour));
  // All of it in a new colour, and then the spot alone in a third.
  painter.colour = RGB(0, 150, 0);
  painter.spot = RECT{};
  InvalidateRect(top, nullptr, FALSE);
  UpdateWindow(top);
  EXPECT_TRUE(PumpUntil([&] { return shows(POINT{60, 60}, painter.colour) && shows(POINT{150, 100}, painter.colour); }));
  painter.spot = RECT{50, 50, 70, 70};
  painter.spotColour = RGB(220, 220, 0);
  InvalidateRect(top, &painter.spot, FALSE);
  UpdateWindow(top);
  EXPECT_TRUE(PumpUntil([&] { return shows(POINT{60, 60}, painter.spotColour); }));
  EXPECT_TRUE(shows(POINT{45, 45}, painter.colour));
  // A window over it, and gone: the server asks for what it hid again,
  // which the host draws from what it composed.
  HWND over = painttest::MakeWindow(RGB(0, 0, 0), RECT{330, 330, 480, 400}, WS_POPUP | WS_VISIBLE);
  ASSERT_TRUE(PumpUntil([&] { return shows(POINT{150, 60}, RGB(0, 0, 0)); }));
  DestroyWindow(over);
  EXPECT_TRUE(PumpUntil([&] { return shows(POINT{150, 60}, painter.colour); }));
  EXPECT_TRUE(shows(POINT{60, 60}, painter.spotColour));
  EXPECT_TRUE(shows(POINT{45, 45}, painter.colour));
  DestroyWindow(top);
}

// A window of one colour but for one pixel goes to the server as its
// pixels, wherever in its row that pixel lies (rows are looked at in
// blocks of pixels and their rest one by one): the pixel shows.
TEST(DisplayPresent, OnePixelOfAnotherColourShowsWhereverItLies) {
  SpotPainter painter;
  HWND top = painter.Make(RECT{300, 300, 503, 340});
  ASSERT_TRUE(PumpUntil([&] { return displaytest::ScreenAtClient(top, POINT{10, 10}) == painter.colour; }));
  for (const LONG x : {0, 7, 8, 199, 200, 202}) {
    SCOPED_TRACE(x);
    painter.spot = RECT{x, 20, x + 1, 21};
    InvalidateRect(top, nullptr, FALSE);
    UpdateWindow(top);
    EXPECT_TRUE(PumpUntil([&] { return displaytest::ScreenAtClient(top, POINT{x, 20}) == painter.spotColour; }));
    EXPECT_EQ(displaytest::ScreenAtClient(top, POINT{x, 19}), painter.colour);
  }
  DestroyWindow(top);
}

// What a window draws through its DC outside a paint (a drag's dotted
// rectangle, a mark drawn at once) shows as soon as the DC is given back,
// in a child as in a top-level window, and only where it drew.
TEST(DisplayPresent, DrawingOutsideAPaintShowsWhenTheDcIsGivenBack) {
  HWND top = painttest::MakeWindow(RGB(90, 90, 90), RECT{200, 200, 520, 360}, WS_POPUP | WS_VISIBLE);
  const COLORREF childColour = RGB(255, 255, 255);
  HWND child = ColourChild(top, RECT{20, 20, 220, 140}, &childColour);
  ASSERT_TRUE(PumpUntil([&] { return displaytest::ScreenAtClient(child, POINT{40, 40}) == childColour; }));
  const struct {
    const char* name;
    HWND hwnd;
    COLORREF under;
  } cases[] = {{"child", child, childColour}, {"top-level window", top, RGB(90, 90, 90)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const COLORREF drawn = RGB(200, 0, 0);
    HDC hdc = GetDC(c.hwnd);
    SpotPainter::Fill(hdc, RECT{5, 5, 15, 15}, drawn);
    ReleaseDC(c.hwnd, hdc);
    EXPECT_TRUE(PumpUntil([&] { return displaytest::ScreenAtClient(c.hwnd, POINT{10, 10}) == drawn; }));
    EXPECT_EQ(displaytest::ScreenAtClient(c.hwnd, POINT{20, 10}), c.under);
  }
  DestroyWindow(top);
}

}  // namespace
