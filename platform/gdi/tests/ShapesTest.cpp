/*
 * Draws lines, shapes, fills and edges on small canvases and compares the pixels left behind. Each
 * test makes its own canvas, so a pen, brush or mode set in one does not reach the next. Row and
 * Column turn a strip of pixels into a string with # where the asked colour stands. Inked gives
 * the box around what differs from the paper, its right and bottom one past the last such pixel,
 * and all zeros when there is none. Where no pen or brush is selected first, the DC's own black
 * pen and white brush draw.
 */
#include "gdi/tests/Canvas.h"

// The first line inks x 2 to 11, ten pixels, and leaves (12,5) to the second, which starts there
// and inks y 5 to 8. The current position still moves to the full end point, so joined lines have
// no gap.
TEST(Lines, OnePixelLineLeavesOutItsLastPoint) {
  Canvas canvas(20, 20);
  MoveToEx(canvas.dc(), 2, 5, nullptr);
  LineTo(canvas.dc(), 12, 5);
  EXPECT_EQ(canvas.Row(5, kBlack), "..##########........");
  LineTo(canvas.dc(), 12, 9);
  EXPECT_EQ(canvas.Column(12, kBlack, 4, 11), ".####..");
  POINT position;
  GetCurrentPositionEx(canvas.dc(), &position);
  EXPECT_EQ(position.x, 12);
  EXPECT_EQ(position.y, 9);
}

TEST(Lines, DiagonalSteps) {
  Canvas canvas(10, 10);
  MoveToEx(canvas.dc(), 0, 0, nullptr);
  LineTo(canvas.dc(), 5, 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(canvas.At(i, i), kBlack) << i;
  EXPECT_EQ(canvas.At(5, 5), kWhite);
  EXPECT_EQ(canvas.Inked(), (RECT{0, 0, 5, 5}));
}

// Steep strokes are filled as column stretches: down, up and down again
// every pixel of each column is inked, and nothing beside them.
TEST(Lines, SteepPolylinesInkEveryPixelOfTheirColumns) {
  Canvas canvas(10, 20);
  const POINT zigzag[] = {{2, 2}, {2, 15}, {3, 3}, {3, 16}};
  // The second stroke climbs from (2,15) and changes column on its way to (3,3), where the third
  // begins. The last point (3,16) is left out, so column 3 ends at y 15.
  Polyline(canvas.dc(), zigzag, 4);
  EXPECT_EQ(canvas.Column(2, kBlack, 0, 18), "..##############..");
  EXPECT_EQ(canvas.Column(3, kBlack, 0, 18), "...#############..");
  EXPECT_EQ(canvas.Inked(), (RECT{2, 2, 4, 16}));
}

TEST(Lines, DotsAlternateAndGapsFollowTheBackgroundMode) {
  Canvas canvas(20, 4);
  // PS_DOT is three pixels on and three off here, so 12 pixels hold two rounds.
  Selected pen(canvas.dc(), CreatePen(PS_DOT, 1, kRed));
  SetBkColor(canvas.dc(), kBlue);
  MoveToEx(canvas.dc(), 0, 1, nullptr);
  LineTo(canvas.dc(), 12, 1);
  EXPECT_EQ(canvas.Row(1, kRed, 0, 12), "###...###...");
  EXPECT_EQ(canvas.Row(1, kBlue, 0, 12), "...###...###");
  // The background colour is still blue, but transparent gaps leave the paper as it was.
  SetBkMode(canvas.dc(), TRANSPARENT);
  MoveToEx(canvas.dc(), 0, 2, nullptr);
  LineTo(canvas.dc(), 12, 2);
  EXPECT_EQ(canvas.Row(2, kWhite, 0, 12), "...###...###");
}

// A clipped dashed line keeps its pattern where it shows: right, left,
// down and up, each clipped to a window in its middle, show there the
// dashes and gaps the whole line shows, and nothing outside it.
TEST(Lines, ClippedDashesKeepTheirPlaceInThePattern) {
  // The pattern counts from the line's start, so both directions are tried. From x 1 rightwards
  // the window's first pixel, x 13, is 12 steps in; from x 38 leftwards its first pixel, x 26, is
  // also 12 steps in. Starting the count at the clip's edge would lose those steps.
  const struct {
    POINT from, to;
  } lines[] = {{{1, 5}, {38, 5}}, {{38, 5}, {1, 5}}, {{5, 1}, {5, 38}}, {{5, 38}, {5, 1}}};
  for (const auto& line : lines) {
    SCOPED_TRACE(testing::Message() << line.from.x << "," << line.from.y << " to " << line.to.x << "," << line.to.y);
    const bool across = line.from.y == line.to.y;
    Canvas whole(40, 40), clipped(40, 40);
    for (Canvas* canvas : {&whole, &clipped}) {
      Selected pen(canvas->dc(), CreatePen(PS_DASHDOT, 1, kRed));
      SetBkColor(canvas->dc(), kBlue);
      if (canvas == &clipped) {
        if (across)
          IntersectClipRect(canvas->dc(), 13, 0, 27, 40);
        else
          IntersectClipRect(canvas->dc(), 0, 13, 40, 27);
      }
      MoveToEx(canvas->dc(), line.from.x, line.from.y, nullptr);
      LineTo(canvas->dc(), line.to.x, line.to.y);
    }
    for (COLORREF ink : {kRed, kBlue}) {
      const std::string shown = across ? clipped.Row(5, ink, 13, 27) : clipped.Column(5, ink, 13, 27);
      EXPECT_EQ(shown, across ? whole.Row(5, ink, 13, 27) : whole.Column(5, ink, 13, 27));
      // Dashes and gaps must both occur in the window, or two blank strips would pass as equal.
      EXPECT_NE(shown.find('#'), std::string::npos);
    }
    // Gaps are painted in the background colour, so the ink fills the window's whole 14 pixels,
    // one pixel thick.
    EXPECT_EQ(clipped.Inked(), (across ? RECT{13, 5, 27, 6} : RECT{5, 13, 6, 27}));
  }
}

// Three pixels around y 10 are rows 9, 10 and 11; the strip read starts at y 7.
TEST(Lines, WidePenIsCentredOnTheLine) {
  Canvas canvas(20, 20);
  Selected pen(canvas.dc(), CreatePen(PS_SOLID, 3, kBlack));
  MoveToEx(canvas.dc(), 5, 10, nullptr);
  LineTo(canvas.dc(), 15, 10);
  EXPECT_EQ(canvas.Column(10, kBlack, 7, 14), "..###..");
}

// The box covers x 2 to 9 and y 3 to 7. The black outline takes the outermost pixel on each side,
// leaving six red ones, x 3 to 8, between.
TEST(Shapes, RectangleOutlineInsideAndFillExcludesRightBottom) {
  Canvas canvas(20, 20);
  Selected brush(canvas.dc(), CreateSolidBrush(kRed));
  Rectangle(canvas.dc(), 2, 3, 10, 8);
  EXPECT_EQ(canvas.Inked(), (RECT{2, 3, 10, 8}));
  EXPECT_EQ(canvas.Row(5, kBlack, 0, 12), "..#......#..");
  EXPECT_EQ(canvas.Row(5, kRed, 0, 12), "...######...");
  EXPECT_EQ(canvas.Row(3, kBlack, 0, 12), "..########..");
  EXPECT_EQ(canvas.Row(7, kBlack, 0, 12), "..########..");
}

// Without an outline the fill stops one pixel earlier at the right and bottom: x 2 to 8 and y 3 to
// 6.
TEST(Shapes, NullPenRectangleIsOnePixelSmaller) {
  Canvas canvas(20, 20);
  Selected brush(canvas.dc(), CreateSolidBrush(kRed));
  SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
  Rectangle(canvas.dc(), 2, 3, 10, 8);
  EXPECT_EQ(canvas.Inked(), (RECT{2, 3, 9, 7}));
}

// All four pixels of the pen's width lie inside the box, at x 5 to 8 and 21 to 24; a centred pen
// would spill over the edge.
TEST(Shapes, InsideFramePenStaysInTheBox) {
  Canvas canvas(30, 30);
  Selected pen(canvas.dc(), CreatePen(PS_INSIDEFRAME, 4, kBlack));
  SelectObject(canvas.dc(), GetStockObject(NULL_BRUSH));
  Rectangle(canvas.dc(), 5, 5, 25, 25);
  EXPECT_EQ(canvas.Inked(), (RECT{5, 5, 25, 25}));
  EXPECT_EQ(canvas.Row(15, kBlack, 4, 26), ".####............####.");
}

TEST(Shapes, EllipseIsInsideItsBoxAndSymmetric) {
  Canvas canvas(40, 40);
  Selected brush(canvas.dc(), CreateSolidBrush(kGreen));
  Ellipse(canvas.dc(), 5, 10, 35, 30);
  EXPECT_EQ(canvas.Inked(), (RECT{5, 10, 35, 30}));
  EXPECT_EQ(canvas.At(20, 20), kGreen);
  EXPECT_EQ(canvas.At(5, 10), kWhite);
  for (int y = 10; y < 30; ++y) {
    // Here # marks paper. The strip spans just the box, x 5 to 34, so reading it backwards mirrors
    // it about the ellipse's middle.
    const std::string row = canvas.Row(y, kWhite, 5, 35);
    EXPECT_EQ(row, std::string(row.rbegin(), row.rend())) << y;
  }
}

TEST(Shapes, PieFillsTheQuarterBetweenItsRays) {
  Canvas canvas(40, 40);
  Selected brush(canvas.dc(), CreateSolidBrush(kRed));
  // With no pen, red is the only ink. The probes lie 8 pixels from the centre (20,20) on each
  // axis, well away from the rays.
  SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
  // Counter-clockwise from the right to the top: the top-right quarter.
  Pie(canvas.dc(), 0, 0, 40, 40, 40, 20, 20, 0);
  EXPECT_EQ(canvas.At(28, 12), kRed);
  EXPECT_EQ(canvas.At(12, 12), kWhite);
  EXPECT_EQ(canvas.At(28, 28), kWhite);
}

TEST(Shapes, PolygonFillsAndClosesItsOutline) {
  Canvas canvas(20, 20);
  Selected brush(canvas.dc(), CreateSolidBrush(kRed));
  // The slanted edge runs along x + y = 14: (4,4) lies inside it and (10,10) beyond it.
  const POINT triangle[] = {{2, 2}, {12, 2}, {2, 12}};
  Polygon(canvas.dc(), triangle, 3);
  EXPECT_EQ(canvas.At(4, 4), kRed);
  EXPECT_EQ(canvas.At(2, 12), kBlack);  // the closing edge reaches the last vertex
  EXPECT_EQ(canvas.At(12, 2), kBlack);
  EXPECT_EQ(canvas.At(10, 10), kWhite);
}

TEST(Fills, FillRectExcludesRightAndBottomAndTakesSystemColours) {
  Canvas canvas(10, 10);
  RECT r{2, 2, 6, 5};
  // A system colour index plus one stands in for a brush handle; the one keeps index 0 from
  // looking like a null handle.
  FillRect(canvas.dc(), &r, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  EXPECT_EQ(canvas.Inked(), (RECT{2, 2, 6, 5}));
  EXPECT_EQ(canvas.At(2, 2), RGB(212, 208, 200));
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(212, 208, 200));
}

// The frame is drawn with a brush, not the pen. For this box it lies on x 1 to 7 and y 1 to 5, so
// row 5 is the bottom edge.
TEST(Fills, FrameRectDrawsOnePixelInside) {
  Canvas canvas(10, 10);
  RECT r{1, 1, 8, 6};
  FrameRect(canvas.dc(), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(canvas.Row(3, kBlack), ".#.....#..");
  EXPECT_EQ(canvas.Row(5, kBlack), ".#######..");
}

TEST(Fills, InversionsUndoThemselves) {
  Canvas canvas(12, 12, RGB(10, 20, 30));
  RECT r{1, 1, 11, 9};
  InvertRect(canvas.dc(), &r);
  // Each channel becomes 255 less itself: 10, 20, 30 give 245, 235, 225.
  EXPECT_EQ(canvas.At(5, 5), RGB(245, 235, 225));
  InvertRect(canvas.dc(), &r);
  DrawFocusRect(canvas.dc(), &r);
  // Proves that the focus rectangle drew something; otherwise the empty box after the second call
  // would mean nothing.
  EXPECT_NE(canvas.Inked(RGB(10, 20, 30)).right, 0);
  EXPECT_EQ(canvas.Row(1, RGB(245, 235, 225), 1, 11), "#.#.#.#.#.");
  DrawFocusRect(canvas.dc(), &r);
  EXPECT_EQ(canvas.Inked(RGB(10, 20, 30)), (RECT{0, 0, 0, 0}));
}

TEST(Fills, HatchedBrushAlternatesWithTheBackground) {
  Canvas canvas(24, 4);
  SetBkColor(canvas.dc(), kWhite);
  HBRUSH hatch = CreateHatchBrush(HS_VERTICAL, kBlack);
  RECT r{0, 0, 24, 4};
  FillRect(canvas.dc(), &r, hatch);
  DeleteObject(hatch);
  // The stripes repeat every 8 pixels, at x 0, 8 and 16, and the seven between take the background
  // colour.
  EXPECT_EQ(canvas.Row(2, kBlack), "#.......#.......#.......");
  EXPECT_EQ(canvas.Row(2, kWhite), ".#######.#######.#######");
}

TEST(Fills, RaisedEdgeIsLightTopLeftAndDarkBottomRight) {
  Canvas canvas(10, 10);
  RECT r{0, 0, 10, 10};
  // BF_MIDDLE fills the inside with the face colour. BF_ADJUST shrinks r past both one-pixel
  // rings, so its sides move from 0 and 10 to 2 and 8.
  DrawEdge(canvas.dc(), &r, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
  EXPECT_EQ(canvas.At(0, 5), GetSysColor(COLOR_3DLIGHT));
  EXPECT_EQ(canvas.At(1, 5), GetSysColor(COLOR_3DHILIGHT));
  EXPECT_EQ(canvas.At(9, 5), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(canvas.At(8, 5), GetSysColor(COLOR_3DSHADOW));
  EXPECT_EQ(canvas.At(9, 0), GetSysColor(COLOR_3DDKSHADOW));  // far corners belong to the dark side
  EXPECT_EQ(canvas.At(5, 5), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(r.left, 2);
  EXPECT_EQ(r.right, 8);
}

TEST(Objects, SelectReturnsThePreviousAndStockObjectsSurviveDelete) {
  Canvas canvas(4, 4);
  HPEN red = CreatePen(PS_SOLID, 1, kRed);
  HGDIOBJ old = SelectObject(canvas.dc(), red);
  EXPECT_EQ(old, GetStockObject(BLACK_PEN));
  // Takes the red pen out of the DC, so that the delete further down ends it at once and its
  // handle stops answering.
  EXPECT_EQ(SelectObject(canvas.dc(), old), red);
  // Deleting a stock object reports success but leaves it usable.
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));
  EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), static_cast<DWORD>(OBJ_PEN));
  LOGPEN info{};
  EXPECT_EQ(GetObject(red, sizeof info, &info), static_cast<int>(sizeof info));
  EXPECT_EQ(info.lopnColor, kRed);
  EXPECT_TRUE(DeleteObject(red));
  EXPECT_FALSE(DeleteObject(red));
  EXPECT_EQ(GetObjectType(red), 0u);
}

TEST(Objects, ADeletedPenStillDrawsWhileSelected) {
  Canvas canvas(10, 4);
  HPEN red = CreatePen(PS_SOLID, 1, kRed);
  SelectObject(canvas.dc(), red);
  DeleteObject(red);
  MoveToEx(canvas.dc(), 0, 1, nullptr);
  LineTo(canvas.dc(), 5, 1);
  EXPECT_EQ(canvas.Row(1, kRed), "#####.....");
  // Lets go of the deleted pen before the canvas goes away.
  SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
}

TEST(Lines, XorPenDrawnTwiceLeavesNoTrace) {
  Canvas canvas(20, 20, RGB(10, 200, 30));
  SetROP2(canvas.dc(), R2_XORPEN);
  // XOR with white turns each channel c into 255 - c, so 10, 200, 30 becomes 245, 55, 225 and a
  // second pass brings it back.
  Selected pen(canvas.dc(), CreatePen(PS_SOLID, 1, kWhite));
  for (int pass = 0; pass < 2; ++pass) {
    MoveToEx(canvas.dc(), 0, 5, nullptr);
    LineTo(canvas.dc(), 20, 5);
    Rectangle(canvas.dc(), 2, 8, 12, 16);
    if (pass == 0) {
      // Checked after the first pass, since the final blank canvas would also result from drawing
      // nothing.
      EXPECT_EQ(canvas.At(3, 5), RGB(245, 55, 225));
    }
  }
  EXPECT_EQ(canvas.Inked(RGB(10, 200, 30)), (RECT{0, 0, 0, 0}));
  // R2_NOT inverts what is there whatever the pen's colour, which gives the same values as XOR
  // with white.
  SetROP2(canvas.dc(), R2_NOT);
  MoveToEx(canvas.dc(), 0, 1, nullptr);
  LineTo(canvas.dc(), 3, 1);
  EXPECT_EQ(canvas.At(1, 1), RGB(245, 55, 225));
}
