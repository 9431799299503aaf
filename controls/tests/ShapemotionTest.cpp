// The shape control from its library in the program folder, in a dialog,
// driven by its dispatch ids.
#include <gtest/gtest.h>

#include <cmath>

#include "ControlHost.h"
#include "gdi/Gdi.h"
#include "win32/Input.h"

namespace shapemotion_test {

using controls_test::CControlHost;
using controls_test::Render;
using controls_test::kWhite;
using controls_test::kBlack;

constexpr const char16_t* kShapemotion = u"{CB6D9358-13D5-4670-8778-6E646C6ADD20}";
// The colours at creation: background 0xFF0000, inside 0x00FF00, border
// 0x0000FF (COLORREF, so blue, green and red).
constexpr COLORREF kBackground = RGB(0, 0, 255);
constexpr COLORREF kInside = RGB(0, 255, 0);
constexpr COLORREF kBorder = RGB(255, 0, 0);

enum : DISPID {
  kMinValue = 1, kMaxValue = 2, kValue = 3, kShape = 4, kBorderWidth = 5, kShowThreshold = 9, kThresholdWidth = 11,
  kThresholdStyle = 12, kThresholdBkColor = 13, kThreshold = 14,
};

class Shapemotion : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GE(controls_test::RegisterControls(), 1);
    host_ = std::make_unique<CControlHost>(kShapemotion, SIZE{201, 101});
    ASSERT_TRUE(host_->Created());
  }

  std::unique_ptr<CControlHost> host_;
};

TEST_F(Shapemotion, TheDefaultShapeOf201By101) {
  const Render render(host_->ControlWindow());
  render.Save("shapemotion-201x101");
  EXPECT_EQ(render.At(50, 25), kBorder);
  EXPECT_EQ(render.At(51, 26), kInside) << "the inside starts one pixel further in";
  EXPECT_EQ(render.At(100, 50), kInside);
  EXPECT_EQ(render.At(49, 50), kBackground);
  EXPECT_EQ(render.At(100, 24), kBackground);
}

// The ellipse of Shape 1 reaches a pixel further right and down than its
// value's rectangle (50, 25) to (150, 75); every other ellipse stays in it.
TEST_F(Shapemotion, OnlyTheFirstEllipseIsWidened) {
  struct Case {
    SHORT shape;
    int right, bottom;  // its last border pixel on the middle row and column
  };
  for (const Case& c : {Case{1, 150, 75}, Case{2, 149, 74}, Case{-1, 149, 74}}) {
    host_->Put(kShape, VT_I2, c.shape);
    const Render render(host_->ControlWindow());
    render.Save("shapemotion-ellipse-" + std::to_string(c.shape));
    EXPECT_EQ(render.At(c.right, 50), kBorder) << c.shape;
    EXPECT_EQ(render.At(c.right + 1, 50), kBackground) << c.shape;
    EXPECT_EQ(render.At(100, c.bottom), kBorder) << c.shape;
    EXPECT_EQ(render.At(100, c.bottom + 1), kBackground) << c.shape;
  }
}

TEST_F(Shapemotion, ValuesAtAndBeyondTheLimits) {
  struct Case {
    double minValue, maxValue, value;
    COLORREF centre, corner;
  };
  const Case cases[] = {
      {0, 100, 0, kBackground, kBackground},   {0, 100, -5, kBackground, kBackground},
      {0, 100, 100, kInside, kBorder},         {0, 100, 250, kInside, kBorder},
      {50, 50, 50, kBackground, kBackground},  {50, 50, 51, kInside, kBorder},
  };
  for (const Case& c : cases) {
    host_->Put(kMaxValue, VT_R8, 1e9);
    host_->Put(kMinValue, VT_R8, c.minValue);
    host_->Put(kMaxValue, VT_R8, c.maxValue);
    host_->Put(kValue, VT_R8, c.value);
    const Render render(host_->ControlWindow());
    EXPECT_EQ(render.At(100, 50), c.centre) << c.minValue << " " << c.maxValue << " " << c.value;
    EXPECT_EQ(render.At(0, 0), c.corner) << c.minValue << " " << c.maxValue << " " << c.value;
  }
}

TEST_F(Shapemotion, OutOfRangeWidthsAndStylesAreRefused) {
  struct Case {
    DISPID id;
    VARTYPE vt;
    LONG value;
  };
  for (const Case& c : {Case{kBorderWidth, VT_I2, 3}, Case{kBorderWidth, VT_I2, -1}, Case{kThresholdWidth, VT_I2, 0},
                        Case{kThresholdWidth, VT_I2, 3}, Case{kThresholdStyle, VT_I4, 5}}) {
    const LONG before = c.vt == VT_I2 ? host_->Get<SHORT>(c.id, VT_I2) : host_->Get<LONG>(c.id, VT_I4);
    EXPECT_EQ(host_->PutResult(c.id, c.vt, c.value), E_INVALIDARG) << c.id << " " << c.value;
    const LONG after = c.vt == VT_I2 ? host_->Get<SHORT>(c.id, VT_I2) : host_->Get<LONG>(c.id, VT_I4);
    EXPECT_EQ(after, before);
  }
}

TEST_F(Shapemotion, WideMarksAreSolidInsideFrameLines) {
  host_->Put(kShowThreshold, VT_I4, 1);
  host_->Put(kThreshold, VT_R8, 80.0);
  host_->Put(kThresholdStyle, VT_I4, 1);  // dashes
  // The mark of 80: (20, 10) to (180, 90).
  const auto column = [this](int x) {
    const Render render(host_->ControlWindow());
    int black = 0, white = 0;
    for (int y = 12; y <= 88; ++y) {
      black += render.At(x, y) == kBlack;
      white += render.At(x, y) == kWhite;
    }
    return std::pair{black, white};
  };
  const auto [dashedBlack, dashedGaps] = column(20);
  EXPECT_GT(dashedBlack, 0);
  EXPECT_GT(dashedGaps, 0) << "the gaps of a broken pen show the mark's background colour";
  host_->Put(kThresholdWidth, VT_I2, 2);
  {
    const Render render(host_->ControlWindow());
    render.Save("shapemotion-wide-mark");
  }
  EXPECT_EQ(column(20).first, 77);
  EXPECT_EQ(column(21).first, 77) << "two pixels wide, inside the mark's rectangle";
  EXPECT_EQ(column(19).first, 0);
}

// A mark hidden while the range changes is shown at the size its threshold
// has in the new range, not in the one it was last drawn for.
TEST_F(Shapemotion, AMarkShownAfterARangeChangeHasTheNewRangesSize) {
  host_->Put(kValue, VT_R8, 0.0);
  host_->Put(kMaxValue, VT_R8, 200.0);
  host_->Put(kShowThreshold, VT_I4, 1);
  // 50 of 0 .. 200: the mark (75, 38) to (124, 62), not (50, 25) to (150, 75).
  const Render render(host_->ControlWindow());
  render.Save("shapemotion-mark-after-range");
  EXPECT_EQ(render.At(75, 50), kBlack);
  EXPECT_EQ(render.At(100, 38), kBlack);
  EXPECT_EQ(render.At(50, 50), kBackground);
  EXPECT_EQ(render.At(100, 25), kBackground);
}

TEST_F(Shapemotion, ValueChangeInvalidatesOnlyTheRing) {
  const HWND window = host_->ControlWindow();
  ValidateRect(window, nullptr);
  host_->Put(kThreshold, VT_R8, 70.0);
  RECT pending{};
  EXPECT_FALSE(GetUpdateRect(window, &pending, FALSE)) << "a hidden mark's threshold repaints nothing";

  host_->Put(kValue, VT_R8, 60.0);
  HRGN update = CreateRectRgn(0, 0, 0, 0);
  GetUpdateRgn(window, update, FALSE);
  EXPECT_TRUE(PtInRegion(update, 45, 50)) << "new ring";
  EXPECT_TRUE(PtInRegion(update, 50, 50)) << "old border";
  EXPECT_FALSE(PtInRegion(update, 100, 50)) << "inside of both";
  EXPECT_FALSE(PtInRegion(update, 5, 5)) << "background of both";
  DeleteObject(update);
  const Render render(window);
  EXPECT_EQ(render.At(45, 50), kInside);
}

// What the window shows after painting only what its changes invalidated,
// as a display shows it between full repaints.
HBITMAP ShownNow(HWND window) {
  RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  RECT whole{};
  GetWindowRect(window, &whole);
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, whole.right - whole.left, whole.bottom - whole.top);
  HGDIOBJ old = SelectObject(dc, bitmap);
  gdi::ComposeOnDesktop(window, dc);
  SelectObject(dc, old);
  DeleteDC(dc);
  return bitmap;
}

// An ellipse that grows and shrinks with its signal, past its threshold's
// mark, each step painting only what its change invalidated, shows what a
// whole repaint shows: nothing of its earlier selves stays beyond it.
TEST_F(Shapemotion, AChangingEllipseLeavesNothingOfItsEarlierSelves) {
  const HWND window = host_->ControlWindow();
  host_->Put(kShape, VT_I2, 1);
  host_->Put(kShowThreshold, VT_I4, 1);
  host_->Put(kThreshold, VT_R8, 60.0);
  host_->Put(kValue, VT_R8, 100.0);
  DeleteObject(ShownNow(window));
  for (int step = 0; step < 120; ++step) {
    const double value = 60.0 + 38.0 * std::sin(step * 0.37) * std::cos(step * 0.051);
    host_->Put(kValue, VT_R8, value);
    DeleteObject(ShownNow(window));
  }
  const HBITMAP shown = ShownNow(window);
  gdi::SaveBitmapToPng(shown, std::filesystem::path(AURELON_RENDER_DIR) / "shapemotion-changed.png");
  const Render whole(window);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, shown);
  int differ = 0;
  for (int y = 0; y < 101; ++y)
    for (int x = 0; x < 201; ++x) differ += (GetPixel(dc, x, y) & 0xFFFFFF) != whole.At(x, y);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(shown);
  EXPECT_EQ(differ, 0) << "pixels left of the earlier ellipses";
}

TEST_F(Shapemotion, MouseFrameFiresClicksToTheSinkMap) {
  const HWND window = host_->ControlWindow();
  win32::test::Click(window, {10, 20});
  win32::test::RightClick(window, {-3, 7});
  win32::test::DoubleClick(window, {30, 40});
  EXPECT_EQ(host_->Events(1).front(), (std::vector<LONG>{10, 20}));
  EXPECT_EQ(host_->Events(2).front(), (std::vector<LONG>{-3, 7})) << "coordinates are signed";
  EXPECT_EQ(host_->Events(3).front(), (std::vector<LONG>{30, 40}));
  EXPECT_EQ(GetCapture(), nullptr) << "releases give the capture back";
}

}  // namespace shapemotion_test
