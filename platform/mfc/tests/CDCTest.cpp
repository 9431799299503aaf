#include "mfc/CDC.h"

#include <gtest/gtest.h>

namespace {

// A memory CDC over a white bitmap.
class MemoryDc : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dc_.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(bitmap_.CreateCompatibleBitmap(&dc_, 40, 30));
    old_ = dc_.SelectObject(&bitmap_);
    dc_.FillSolidRect(0, 0, 40, 30, RGB(255, 255, 255));
  }
  void TearDown() override { dc_.SelectObject(old_); }

  CDC dc_;
  CBitmap bitmap_;
  CBitmap* old_ = nullptr;
};

}  // namespace

TEST_F(MemoryDc, SelectObjectHandsBackThePreviousWrapper) {
  CPen red(PS_SOLID, 1, RGB(255, 0, 0));
  CPen* stock = dc_.SelectObject(&red);
  ASSERT_NE(stock, nullptr);
  EXPECT_EQ(stock->GetSafeHandle(), GetStockObject(BLACK_PEN));
  // The wrapper that owns a handle is the one handed back.
  EXPECT_EQ(dc_.SelectObject(stock), &red);
  EXPECT_EQ(dc_.GetCurrentPen(), stock);
  CPen* none = nullptr;
  EXPECT_EQ(SafeHandle(none), nullptr);
  CDC* noDc = nullptr;
  EXPECT_EQ(SafeHdc(noDc), nullptr);
  EXPECT_EQ(old_->GetObjectType(), static_cast<UINT>(OBJ_BITMAP));
}

TEST_F(MemoryDc, WrappersDeleteWhatTheyMadeButNotStockObjects) {
  HGDIOBJ handle;
  {
    CBrush brush(RGB(1, 2, 3));
    handle = brush.GetSafeHandle();
    EXPECT_EQ(GetObjectType(handle), static_cast<DWORD>(OBJ_BRUSH));
  }
  EXPECT_EQ(GetObjectType(handle), 0u);
  {
    CBrush face;
    face.CreateSysColorBrush(COLOR_BTNFACE);
    CGdiObject stock;
    stock.CreateStockObject(BLACK_BRUSH);
  }
  EXPECT_NE(GetObjectType(GetSysColorBrush(COLOR_BTNFACE)), 0u);
  EXPECT_NE(GetObjectType(GetStockObject(BLACK_BRUSH)), 0u);
}

TEST_F(MemoryDc, DrawingMembersReachTheBitmap) {
  CBrush blue(RGB(0, 0, 255));
  CBrush* oldBrush = dc_.SelectObject(&blue);
  dc_.Rectangle(CRect(2, 2, 10, 10));
  dc_.SelectObject(oldBrush);
  EXPECT_EQ(dc_.GetPixel(2, 2), RGB(0, 0, 0));
  EXPECT_EQ(dc_.GetPixel(5, 5), RGB(0, 0, 255));
  EXPECT_EQ(dc_.MoveTo(12, 0), CPoint(0, 0));
  dc_.LineTo(CPoint(12, 5));
  EXPECT_EQ(dc_.GetPixel(12, 4), RGB(0, 0, 0));
  EXPECT_EQ(dc_.GetPixel(12, 5), RGB(255, 255, 255));
}

TEST_F(MemoryDc, FillSolidRectAndDraw3dRect) {
  dc_.Draw3dRect(CRect(0, 0, 10, 8), RGB(255, 0, 0), RGB(0, 0, 255));
  EXPECT_EQ(dc_.GetPixel(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(dc_.GetPixel(8, 0), RGB(255, 0, 0));
  EXPECT_EQ(dc_.GetPixel(9, 0), RGB(0, 0, 255));  // the far corners are bottom-right colour
  EXPECT_EQ(dc_.GetPixel(0, 7), RGB(0, 0, 255));
  EXPECT_EQ(dc_.GetPixel(9, 7), RGB(0, 0, 255));
  EXPECT_EQ(dc_.GetPixel(5, 4), RGB(255, 255, 255));
  EXPECT_EQ(dc_.GetPixel(10, 4), RGB(255, 255, 255));
  EXPECT_EQ(dc_.GetBkColor(), RGB(0, 0, 255));  // left behind as MFC does
}

TEST_F(MemoryDc, TextExtentAndPointFonts) {
  CFont font;
  ASSERT_TRUE(font.CreatePointFont(80, u"MS Shell Dlg"));
  LOGFONT log{};
  font.GetLogFont(&log);
  EXPECT_EQ(log.lfHeight, -11);  // 8 points at 96 pixels per inch
  CFont* old = dc_.SelectObject(&font);
  const CSize wide = dc_.GetTextExtent(CString(u"WWWW"));
  const CSize narrow = dc_.GetTextExtent(u"iiii", 4);
  EXPECT_GT(wide.cx, narrow.cx);
  EXPECT_EQ(wide.cy, narrow.cy);
  TEXTMETRIC tm{};
  dc_.GetTextMetrics(&tm);
  EXPECT_EQ(wide.cy, tm.tmHeight);
  dc_.SelectObject(old);
}

TEST_F(MemoryDc, BlitBetweenCdcsAndRegions) {
  CDC source;
  source.CreateCompatibleDC(&dc_);
  CBitmap picture;
  picture.CreateCompatibleBitmap(&dc_, 4, 4);
  CBitmap* old = source.SelectObject(&picture);
  source.FillSolidRect(0, 0, 4, 4, RGB(0, 128, 0));
  EXPECT_TRUE(dc_.StretchBlt(0, 0, 8, 8, &source, 0, 0, 4, 4, SRCCOPY));
  EXPECT_EQ(dc_.GetPixel(7, 7), RGB(0, 128, 0));
  source.SelectObject(old);
  BITMAP info{};
  picture.GetBitmap(&info);
  EXPECT_EQ(info.bmWidth, 4);

  CRgn a, b, both;
  a.CreateRectRgn(20, 0, 30, 10);
  b.CreateEllipticRgn(25, 0, 35, 10);
  both.CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(both.CombineRgn(&a, &b, RGN_OR), COMPLEXREGION);
  dc_.SelectClipRgn(&both);
  dc_.FillSolidRect(0, 0, 40, 30, RGB(255, 0, 0));
  dc_.SelectClipRgn(nullptr);
  EXPECT_EQ(dc_.GetPixel(21, 5), RGB(255, 0, 0));
  EXPECT_EQ(dc_.GetPixel(19, 5), RGB(255, 255, 255));
  EXPECT_EQ(dc_.GetPixel(34, 5), RGB(255, 0, 0));
  EXPECT_EQ(dc_.GetPixel(21, 15), RGB(255, 255, 255));
}

TEST(CDC, FromHandleWrapsWithoutOwning) {
  HDC hdc = CreateCompatibleDC(nullptr);
  CDC* wrapper = CDC::FromHandle(hdc);
  EXPECT_EQ(wrapper, CDC::FromHandle(hdc));
  EXPECT_EQ(wrapper->GetSafeHdc(), hdc);
  CDC::DeleteTempMap();
  EXPECT_EQ(GetObjectType(hdc), static_cast<DWORD>(OBJ_MEMDC));
  {
    CDC attached;
    attached.Attach(hdc);
    attached.Detach();
  }
  EXPECT_TRUE(DeleteDC(hdc));
}
