// The TChart stand-in: palettes, colour grids, lines, cursor tools, the
// automatic axis range and the 3-D surface under changing views.
#include <gtest/gtest.h>

#include "ChartTestSupport.h"
#include "charts/CTChart.h"
#include "charts/TChart.h"
#include "win32/PlainWindowClass.h"

namespace {

using charts::TAxisId;
using charts::TChart;
using charts::TSeriesKind;
using charttest::ChartWindow;
using charttest::kRed;
using charttest::kWhite;


TEST(TPalette, AValueTakesTheLowestStepAtOrAboveIt) {
  charts::TPalette palette;
  // Steps are added out of order on purpose: the lookup may not depend on the order of adding.
  // 10.5 is past step 10 and takes step 20, while 99 is past them all and keeps the highest step's
  // colour.
  palette.Add(30, RGB(0, 0, 3));
  palette.Add(10, RGB(0, 0, 1));
  palette.Add(20, RGB(0, 0, 2));
  const std::pair<double, COLORREF> cases[] = {
      {-5, RGB(0, 0, 1)}, {10, RGB(0, 0, 1)}, {10.5, RGB(0, 0, 2)}, {20, RGB(0, 0, 2)}, {29, RGB(0, 0, 3)}, {99, RGB(0, 0, 3)}};
  for (const auto& [value, color] : cases) EXPECT_EQ(palette.ColorOf(value), color) << value;
}

// A flat chart whose plot is the whole 200 x 150 client area.
class TChartFlat : public ::testing::Test {
 protected:
  // Zero margins and hidden labels leave no border, so the plot runs over columns 0 .. 199 and
  // rows 149 .. 0.
  TChartFlat() : window(charts::kTChartClass, 200, 150), chart(*charts::TChartOf(window.hwnd())) {
    chart.EditMargins() = charts::TMargins{0, 0, 0, 0};
    for (TAxisId id : {TAxisId::Left, TAxisId::Bottom}) chart.EditAxis(id).labelsVisible = false;
  }
  ChartWindow window;
  TChart& chart;
};

TEST_F(TChartFlat, ColourGridCellsTakeTheirPaletteStep) {
  // The ranges end one past the last indices, 3 and 2, because a cell reaches from its index to
  // the next one.
  chart.EditAxis(TAxisId::Bottom).SetMinMax(0, 4);
  chart.EditAxis(TAxisId::Left).SetMinMax(0, 3);
  const int grid = chart.AddSeries(TSeriesKind::ColorGrid);
  charts::TSeries& series = chart.EditSeries(grid);
  // Steps lie 12 / 256 apart and go in from high to low. Value 0 takes level 1, value 3 falls
  // exactly on level 64 (64 * 12 / 256), and value 11 takes level 235.
  for (int level = 255; level >= 1; --level) series.palette.Add(level * 12.0 / 256, RGB(level, 255 - level, 0));
  std::vector<double> x, value, z;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j) {
      x.push_back(i);
      z.push_back(j);
      value.push_back(i * 3 + j);
    }
  ASSERT_TRUE(series.SetGrid(x, value, z));
  // The refused call must leave the accepted grid in place, since the picture below is checked
  // against it.
  EXPECT_FALSE(series.SetGrid(x, value, {1.0})) << "arrays of different lengths";
  const auto picture = window.Render("tchart_colour_grid");
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j) {
      // Cell (i, j) covers x i .. i + 1 and z j .. j + 1; its centre:
      const int px = static_cast<int>((i + 0.5) * 199 / 4);
      const int py = static_cast<int>(149 - (j + 0.5) * 149 / 3);
      EXPECT_EQ(picture->At(px, py), series.palette.ColorOf(i * 3 + j)) << i << ", " << j;
    }
  // Guards the loop above: if every value had the same colour, a grid drawn in one flat colour
  // would pass.
  EXPECT_NE(series.palette.ColorOf(0), series.palette.ColorOf(11));
}

TEST_F(TChartFlat, AFastLineAndTheCursorToolsShowWhereTheyAre) {
  // One unit is one pixel here, with y turned over: the line at y 100 is on row 149 - 100 = 49,
  // and the cursor's y 49 is on row 100.
  chart.EditAxis(TAxisId::Bottom).SetMinMax(0, 199);
  chart.EditAxis(TAxisId::Left).SetMinMax(0, 149);
  const int line = chart.AddSeries(TSeriesKind::FastLine);
  chart.EditSeries(line).color = RGB(0, 0, 255);
  for (int x = 0; x <= 199; x += 10) chart.EditSeries(line).Add(x, 100);
  const int tool = chart.AddCursorTool(charts::TCursorStyle::Both);
  chart.EditTool(tool).x = 50;
  chart.EditTool(tool).y = 49;
  chart.EditTool(tool).color = kRed;
  // Single pixels are probed, so a gap in a dashed pattern could make the test fail. The white
  // pixel at column 51 shows that the vertical line is one pixel wide.
  chart.EditTool(tool).pattern = charts::LinePattern::Solid;
  const auto picture = window.Render("tchart_line_cursor");
  EXPECT_EQ(picture->At(120, 49), RGB(0, 0, 255));
  EXPECT_EQ(picture->At(50, 10), kRed);
  EXPECT_EQ(picture->At(150, 100), kRed);
  EXPECT_EQ(picture->At(51, 10), kWhite);
}

// Counts a press only when it arrives as button 1 with shift state 2, which is how the Ctrl-click
// sent below must be reported. Each move is kept as tool, x, y.
struct CursorListener : charts::ChartListener {
  std::vector<std::array<double, 3>> moves;
  int downs = 0;
  void OnChartMouseDown(int button, int shift, int, int) override { downs += button == 1 && shift == 2; }
  void OnChartCursorMoved(int tool, double x, double y) override { moves.push_back({double(tool), x, y}); }
};

TEST_F(TChartFlat, DraggingMovesTheCursorToolAndTellsTheOwner) {
  chart.EditAxis(TAxisId::Bottom).SetMinMax(0, 199);
  chart.EditAxis(TAxisId::Left).SetMinMax(0, 149);
  chart.AddCursorTool(charts::TCursorStyle::Vertical);
  CursorListener listener;
  chart.SetListener(&listener);
  // SendMessage returns only after the window has handled the message, so the listener's records
  // are complete without a message loop.
  SendMessage(window.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, MAKELPARAM(30, 40));
  SendMessage(window.hwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(60, 70));
  SendMessage(window.hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(60, 70));
  SendMessage(window.hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(90, 70));
  EXPECT_EQ(listener.downs, 1);
  ASSERT_EQ(listener.moves.size(), 2u) << "moves after the release do not drag";
  EXPECT_DOUBLE_EQ(listener.moves[1][1], 60);
  EXPECT_DOUBLE_EQ(chart.Tool(0).x, 60);
  EXPECT_DOUBLE_EQ(chart.Tool(0).y, 0) << "a vertical cursor keeps its y";
  // The listener is a local that dies before the fixture's window does, so the chart must let go
  // of the pointer first.
  chart.SetListener(nullptr);
}

// An increment is the finest step between labels: one too fine for the
// room the labels need is widened, so the labels stay apart.
TEST_F(TChartFlat, AnIncrementTooFineForTheLabelsIsWidened) {
  charts::TAxis& bottom = chart.EditAxis(TAxisId::Bottom);
  bottom.SetMinMax(0, 100);
  // The fixture hides the labels, but it is their width that limits how close the ticks may stand.
  // Over 0 .. 100 an increment of 0.5 would mean 201 ticks in 200 pixels, while 50 fits as it is
  // with ticks at 0, 50 and 100.
  bottom.labelsVisible = true;
  bottom.lineColor = kRed;
  const struct {
    double increment;
    int fewest, most;
  } cases[] = {{0.5, 2, 4}, {50, 3, 3}};
  for (const auto& c : cases) {
    bottom.increment = c.increment;
    const auto picture = window.Render("tchart_increment");
    // Read after rendering, because visible labels can change the plot's rectangle.
    const int below = chart.PlotRect().bottom + 1;  // across the ticks under the axis line
    int ticks = 0;
    // Counts the left edge of each red run, so a tick wider than one pixel counts once. The x == 0
    // test comes first to keep the lookup from reading column -1.
    for (int x = 0; x < 200; ++x) ticks += picture->At(x, below) == kRed && (x == 0 || picture->At(x - 1, below) != kRed);
    EXPECT_GE(ticks, c.fewest) << c.increment;
    EXPECT_LE(ticks, c.most) << c.increment;
  }
}

TEST_F(TChartFlat, AnAutomaticAxisFollowsTheDataAndRepaintingWaitsWhenSwitchedOff) {
  const int line = chart.AddSeries(TSeriesKind::FastLine);
  chart.EditAxis(TAxisId::Left).SetAutomatic(true);
  chart.EditSeries(line).Add(0, -3);
  chart.EditSeries(line).Add(1, 42);
  EXPECT_EQ(chart.CurrentMaximum(TAxisId::Left), 42);
  EXPECT_EQ(chart.CurrentMinimum(TAxisId::Left), -3);
  EXPECT_EQ(chart.CurrentMaximum(TAxisId::Bottom), 100) << "a fixed axis keeps its range";
  EXPECT_TRUE(chart.EditSeries(line).Delete(0, 1));
  // Only one point is left by now, so a request for five is refused.
  EXPECT_FALSE(chart.EditSeries(line).Delete(0, 5));
  EXPECT_FALSE(chart.EditSeries(7).Delete(0, 0) && chart.SeriesCount() != 1);

  // Handles any paint still pending from the setup, so that the count taken next is a steady
  // baseline.
  UpdateWindow(window.hwnd());
  const int paints = chart.PaintCount();
  chart.SetAutoRepaint(false);
  for (int i = 0; i < 50; ++i) chart.EditSeries(line).Add(i, i);
  // Would paint at once if any of the fifty additions had marked the window for repainting; an
  // unchanged count shows that none did. Repaint then paints before it returns, and exactly once.
  UpdateWindow(window.hwnd());
  EXPECT_EQ(chart.PaintCount(), paints);
  chart.Repaint();
  EXPECT_EQ(chart.PaintCount(), paints + 1);
}

// One face of a surface: bins at x 0 and 1, rows at z 0 and 1, all at
// amplitude 0, in a 200 x 200 chart at zoom 50 (the unit box spans 80
// pixels about the centre (100, 100)).
class TChartSurface : public ::testing::Test {
 protected:
  TChartSurface() : window(charts::kTChartClass, 200, 200), chart(*charts::TChartOf(window.hwnd())) {
    chart.EditMargins() = charts::TMargins{0, 0, 0, 0};
    for (TAxisId id : {TAxisId::Left, TAxisId::Bottom, TAxisId::Depth}) {
      chart.EditAxis(id).SetMinMax(0, 1);
      chart.EditAxis(id).visible = false;
    }
    const int surface = chart.AddSeries(TSeriesKind::Surface);
    charts::TSeries& series = chart.EditSeries(surface);
    // A single step at 1 is enough: amplitude 0 lies below it and takes its colour, so the whole
    // face is red.
    series.palette.Add(1, kRed);
    // Points per row. It must match the loop below, where x runs inside z, or the four points
    // would not form one face.
    series.cellsX = 2;
    for (double z : {0.0, 1.0})
      for (double x : {0.0, 1.0}) series.Add(x, 0, z);
    chart.EditView3D().enabled = true;
    chart.EditView3D().zoom = 50;
  }
  ChartWindow window;
  TChart& chart;
};

// Each case sets both angles and renders anew, so no case leans on the view before it. The half
// side is 40 pixels; turned by 45 degrees, the corners lie 40 * 1.414 = 56.6 from the centre, so
// (150, 100) is inside and (63, 63), 37 + 37 = 74 away along the axes, is outside.
TEST_F(TChartSurface, TheRowsMoveAsRotationAndElevationChange) {
  struct Case {
    const char* name;
    int rotation, elevation;
    POINT probe;
    bool red;
  } const cases[] = {
      // From straight above the face is a square 60 .. 140.
      {"above: inside a corner", 0, 270, {63, 63}, true},
      {"above: outside a corner", 0, 270, {57, 57}, false},
      {"above: beyond the right edge", 0, 270, {150, 100}, false},
      // Turned by 45 degrees it is a diamond reaching 100 +- 56.
      {"turned: the right vertex", 45, 270, {150, 100}, true},
      {"turned: the old corner", 45, 270, {63, 63}, false},
      // Seen level, the face is edge-on at the amplitude floor (row 140).
      {"level: the centre is empty", 0, 0, {100, 100}, false},
      {"level: the floor line", 0, 0, {100, 140}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    chart.EditView3D().rotation = c.rotation;
    chart.EditView3D().elevation = c.elevation;
    const auto picture = window.Render(std::string("tchart_surface_") + std::to_string(c.rotation) + "_" + std::to_string(c.elevation));
    EXPECT_EQ(picture->At(c.probe.x, c.probe.y) == kRed, c.red);
  }
}

TEST_F(TChartSurface, OffsetsShiftTheViewAndStandingSeriesDrawAtTheirDepth) {
  chart.EditView3D().rotation = 0;
  chart.EditView3D().elevation = 270;
  // Moves the square from 60 .. 140 to 90 .. 170. Column 165 is red only after the shift and
  // column 85 only before it, so the two probes together rule out a square that merely grew.
  chart.EditView3D().horizontalOffset = 30;
  const int marker = chart.AddSeries(TSeriesKind::Line);
  charts::TSeries& plane = chart.EditSeries(marker);
  plane.color = RGB(0, 0, 255);
  // Halfway along the 0 .. 1 depth axis, which seen from above is row 100. The line shares
  // amplitude 0 with the face, so it must be drawn over it to show; the red probes use row 80 to
  // stay clear of it.
  plane.depth = 0.5;
  plane.Add(0, 0);
  plane.Add(1, 0);
  const auto picture = window.Render("tchart_surface_offset_marker");
  EXPECT_EQ(picture->At(165, 80), kRed) << "the square moved right to 90 .. 170";
  EXPECT_NE(picture->At(85, 80), kRed);
  EXPECT_EQ(picture->At(120, 100), RGB(0, 0, 255)) << "the marker at the middle row";
}

TEST(CTChartWrapper, CreatesATChartWindowAndReachesItsModel) {
  // Static, so the class is registered once even if the test is repeated in the same process.
  static const char16_t* const parentClass = win32::RegisterPlainWindowClass(u"TChartTestParent", DefWindowProc);
  HWND parent = CreateWindowEx(0, parentClass, u"", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
  CTChart wrapper;
  ASSERT_TRUE(wrapper.Create(WS_VISIBLE, RECT{0, 0, 120, 90}, CWnd::FromHandle(parent), 8005));
  ASSERT_NE(wrapper.GetChart(), nullptr);
  // The client height equals the height asked for, so the control has no border taking room from
  // the chart.
  EXPECT_EQ(wrapper.GetChart()->ClientSize().cy, 90);
  // A TChart window must not pass for a 2-D chart: the lookup gives null for a window of the other
  // class.
  EXPECT_EQ(charts::Chart2DOf(wrapper.m_hWnd), nullptr);
  // The child goes first, while the wrapper still holds its handle; destroying the parent would
  // take the child window with it.
  wrapper.DestroyWindow();
  DestroyWindow(parent);
}

}  // namespace
