#include "mfc/CRect.h"

#include <gtest/gtest.h>

TEST(CRect, EdgesAreExclusiveAndSizesFollow) {
  CRect r(10, 20, 30, 50);
  EXPECT_EQ(r.Width(), 20);
  EXPECT_EQ(r.Height(), 30);
  EXPECT_EQ(r.Size(), CSize(20, 30));
  EXPECT_EQ(r.CenterPoint(), CPoint(20, 35));
  EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
  EXPECT_FALSE(r.PtInRect(CPoint(30, 20)));
  EXPECT_FALSE(r.PtInRect(CPoint(10, 50)));
  r.TopLeft() = CPoint(0, 0);
  EXPECT_EQ(r, CRect(0, 0, 30, 50));
}

TEST(CRect, InflateDeflateOffsetAndMove) {
  CRect r(10, 10, 20, 20);
  r.InflateRect(2, 3);
  EXPECT_EQ(r, CRect(8, 7, 22, 23));
  r.DeflateRect(1, 2, 3, 4);
  EXPECT_EQ(r, CRect(9, 9, 19, 19));
  r.OffsetRect(CSize(1, -1));
  EXPECT_EQ(r, CRect(10, 8, 20, 18));
  r.MoveToXY(0, 0);
  EXPECT_EQ(r, CRect(0, 0, 10, 10));
  CRect flipped(5, 6, 1, 2);
  flipped.NormalizeRect();
  EXPECT_EQ(flipped, CRect(1, 2, 5, 6));
}

TEST(CRect, IntersectionAndUnion) {
  const CRect a(0, 0, 10, 10), b(5, 5, 15, 15), far(20, 20, 30, 30), empty;
  EXPECT_EQ(a & b, CRect(5, 5, 10, 10));
  EXPECT_EQ(a | b, CRect(0, 0, 15, 15));
  CRect none;
  EXPECT_FALSE(none.IntersectRect(&a, &far));
  EXPECT_TRUE(none.IsRectNull());
  // An empty rectangle takes no part in a union.
  EXPECT_EQ(empty | b, b);
  CRect self = a;
  self &= b;
  EXPECT_EQ(self, CRect(5, 5, 10, 10));
}

TEST(CPoint, ArithmeticAndPackedParameter) {
  CPoint p(3, 4);
  p += CSize(1, 1);
  EXPECT_EQ(p, CPoint(4, 5));
  EXPECT_EQ(p - CPoint(1, 2), CSize(3, 3));
  EXPECT_EQ(CPoint(static_cast<LPARAM>(MAKELONG(-5, 7))), CPoint(-5, 7));
}
