// The flex grid: cells kept across a change of shape, widths in twips, and
// merged cells drawn once over the rows they span.
#include <gtest/gtest.h>

#include "ChartTestSupport.h"
#include "charts/FlexGrid.h"

namespace {

TEST(FlexGrid, CellsSurviveNewColumnsAndOutOfRangeCellsAreEmpty) {
  charts::FlexGrid grid;
  grid.SetRows(3);
  grid.SetCols(2);
  grid.SetTextMatrix(2, 1, u"x");
  grid.SetCols(4);
  EXPECT_EQ(grid.TextMatrix(2, 1), u"x");
  grid.SetTextMatrix(5, 0, u"lost");
  EXPECT_EQ(grid.TextMatrix(5, 0), u"");
  EXPECT_EQ(grid.TextMatrix(-1, 0), u"");
  grid.SetColWidth(3, 1500);
  EXPECT_EQ(grid.ColWidth(3), 1500);
  EXPECT_EQ(grid.ColWidth(9), 0);
}

TEST(FlexGrid, EqualNeighboursMergeOnlyInMergingColumnsAndNeverAcrossTheHeading) {
  charts::FlexGrid grid;
  grid.SetRows(5);
  grid.SetCols(2);
  const char16_t* column0[] = {u" A", u" 1", u" 1", u" 1", u" 2"};
  for (int row = 0; row < 5; ++row) {
    grid.SetTextMatrix(row, 0, column0[row]);
    grid.SetTextMatrix(row, 1, u" same");
  }
  grid.SetTextMatrix(0, 1, u" 1");
  EXPECT_EQ(grid.MergedSpan(2, 0), (std::pair{2, 2}));  // merging is off
  grid.SetMergeCells(charts::FlexGrid::kMergeFree);
  grid.SetMergeCol(0, true);
  EXPECT_EQ(grid.MergedSpan(2, 0), (std::pair{1, 3}));
  EXPECT_EQ(grid.MergedSpan(4, 0), (std::pair{4, 4}));
  EXPECT_EQ(grid.MergedSpan(3, 1), (std::pair{3, 3}));  // column 1 does not merge
  grid.SetTextMatrix(0, 0, u" 1");
  EXPECT_EQ(grid.MergedSpan(1, 0), (std::pair{1, 3}));  // the heading stays apart
}

TEST(FlexGrid, AMergedCellIsDrawnOnceAcrossItsRows) {
  charttest::ChartWindow window(charts::kFlexGridClass, 300, 120);
  charts::FlexGrid& grid = *charts::FlexGridOf(window.hwnd());
  grid.SetRows(4);
  grid.SetCols(2);
  grid.SetColWidth(0, 100 * charts::kTwipsPerPixel);
  grid.SetColWidth(1, 100 * charts::kTwipsPerPixel);
  grid.SetMergeCells(charts::FlexGrid::kMergeFree);
  grid.SetMergeCol(1, true);
  for (int row = 1; row < 4; ++row) {
    grid.SetTextMatrix(row, 0, u" step");
    grid.SetTextMatrix(row, 1, u" activity");
  }
  const int h = grid.RowHeightPixels();
  auto picture = window.Render("flexgrid_merged");
  // Column 1 is body: white, with no line between rows 1 and 2 (merged);
  // column 0 is the fixed column, shaded, with its row lines.
  const int lineY = 2 * h - 1;
  EXPECT_EQ(picture->At(150, lineY), charttest::kWhite);
  EXPECT_NE(picture->At(50, lineY), picture->At(50, lineY - 3));
  EXPECT_EQ(picture->At(195, h + 2), charttest::kWhite);
  EXPECT_EQ(picture->At(250, 2), RGB(128, 128, 128));  // beyond the last column
  // The merged text is drawn once, in the middle of its three rows.
  EXPECT_GT(picture->CountDark(RECT{101, 2 * h, 199, 3 * h - 2}), 0);
  EXPECT_EQ(picture->CountDark(RECT{101, h + 1, 199, h + 4}), 0);
}

}  // namespace
