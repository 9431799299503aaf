// Pixel probes on rendered 2-D charts: lines and holes, bars, stacked and
// horizontal bars, filled areas, the marker, the dotted grid, time labels,
// the clipboard copy, repaint batching of the window and its events.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ChartTestSupport.h"
#include "charts/CChart2D.h"
#include "charts/ChartDrawing.h"
#include "win32/DisplayHooks.h"
#include "win32/Input.h"
#include "win32/PlainWindowClass.h"

namespace {

using charts::AxisId;
using charts::Chart2D;
using charts::ChartData;
using charttest::ChartWindow;
using charttest::kBlue;
using charttest::kRed;

constexpr COLORREF kPlot = RGB(255, 255, 255);
constexpr COLORREF kGreen = RGB(0, 160, 0);

// The plot is {40, 10, 220, 140}: x 0 .. 179 lands on pixels 40 .. 219 and
// y 0 .. 129 on rows 139 .. 10.
class Chart2DRender : public ::testing::Test {
 protected:
  Chart2DRender() : window(charts::kChart2DClass, 240, 160), chart(*charts::Chart2DOf(window.hwnd())) {
    chart.SetBackground(RGB(212, 208, 200));
    chart.EditArea().margins = charts::PlotMargins{10, 20, 40, 20};
    chart.EditArea().plotBackground = kPlot;
    SetAxis(AxisId::X, 0, 179);
    SetAxis(AxisId::Y, 0, 129);
  }
  void SetAxis(AxisId id, double minimum, double maximum) {
    chart.EditAxis(id).minimum = minimum;
    chart.EditAxis(id).maximum = maximum;
  }
  // One series of (x, y) points in a group, coloured.
  void Series(int group, int series, std::initializer_list<std::pair<double, double>> points, COLORREF color) {
    ChartData& data = chart.Data(group);
    if (data.SeriesCount() < series) data.SetSeriesCount(series);
    data.SetPoints(series, static_cast<int>(points.size()));
    int i = 1;
    for (const auto& [x, y] : points) {
      data.SetX(series, i, x);
      data.SetY(series, i++, y);
    }
    chart.EditStyle(group, series).color = color;
  }
  static int Row(double y) { return 139 - static_cast<int>(y); }
  static int Column(double x) { return 40 + static_cast<int>(x); }

  ChartWindow window;
  Chart2D& chart;
};

TEST_F(Chart2DRender, ALineLandsOnItsPixelsAndBreaksAtAHole) {
  const double hole = chart.Data(1).HoleValue();
  Series(1, 1, {{0, 0}, {50, 50}, {100, 50}, {150, hole}, {179, 50}, {179, 100}}, kBlue);
  const auto picture = window.Render("line_hole");
  EXPECT_EQ(picture->At(Column(25), Row(25)), kBlue) << "on the diagonal";
  EXPECT_EQ(picture->At(Column(26), Row(25)), kPlot) << "beside the diagonal";
  for (int x : {50, 75, 99}) EXPECT_EQ(picture->At(Column(x), Row(50)), kBlue) << x;
  for (int x : {101, 125, 160}) EXPECT_EQ(picture->At(Column(x), Row(50)), kPlot) << "the hole breaks the line at " << x;
  EXPECT_EQ(picture->At(Column(179), Row(75)), kBlue) << "the line goes on after the hole";
}

TEST_F(Chart2DRender, WildValuesAreDrawnToTheEdgeWithoutStalling) {
  Series(1, 1, {{0, 50}, {1e300, 50}}, kBlue);
  Series(1, 2, {{0, 100}, {90, 100}, {120, std::nan("")}, {179, 100}}, kRed);
  const auto picture = window.Render("wild_values");
  EXPECT_EQ(picture->At(Column(100), Row(50)), kBlue) << "towards a point far off the plot";
  EXPECT_EQ(picture->At(Column(50), Row(100)), kRed);
  EXPECT_EQ(picture->Count(RECT{Column(91), 10, Column(179), 139}, kRed), 0) << "a value that is no number breaks the line";
  chart.EditGroup(1).type = charts::ChartType::Bar;
  window.Render("wild_bars");
}

TEST_F(Chart2DRender, HiddenAndRemovedSeriesAreNotDrawn) {
  Series(1, 1, {{0, 60}, {179, 60}}, kBlue);
  Series(1, 2, {{0, 80}, {179, 80}}, kRed);
  chart.Data(1).SetState(1, charts::SeriesState::Hidden);
  chart.Data(1).SetState(2, charts::SeriesState::Removed);
  const auto picture = window.Render("hidden");
  EXPECT_EQ(picture->At(Column(90), Row(60)), kPlot);
  EXPECT_EQ(picture->At(Column(90), Row(80)), kPlot);
}

TEST_F(Chart2DRender, BarsStandOnTheOriginWithTheirTopAtTheValue) {
  chart.EditGroup(1).type = charts::ChartType::Bar;
  SetAxis(AxisId::X, 0, 4);
  Series(1, 1, {{1, 40}, {2, 80}, {3, 120}}, kBlue);
  const auto picture = window.Render("bars");
  // x 1, 2, 3 land on columns 85, 130, 174 (179 pixels per 4).
  const int columns[] = {85, 130, 174};
  const int values[] = {40, 80, 120};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(values[i]);
    EXPECT_EQ(picture->At(columns[i], Row(values[i])), kBlue);
    EXPECT_EQ(picture->At(columns[i], Row(values[i]) - 1), kPlot);
    EXPECT_EQ(picture->At(columns[i], Row(1)), kBlue);
  }
  EXPECT_EQ(picture->At(107, Row(20)), kPlot) << "between the bars";
}

TEST_F(Chart2DRender, BarsOfAllNegativeValuesHangFromTheMaximum) {
  chart.EditGroup(1).type = charts::ChartType::Bar;
  SetAxis(AxisId::X, 0, 4);
  SetAxis(AxisId::Y, -129, 0);
  chart.EditAxis(AxisId::Y).origin = charts::OriginPlacement::Maximum;
  Series(1, 1, {{2, -40}}, kBlue);
  const auto picture = window.Render("bars_negative");
  EXPECT_EQ(picture->At(130, 11), kBlue);
  EXPECT_EQ(picture->At(130, 10 + 40), kBlue);
  EXPECT_EQ(picture->At(130, 10 + 41), kPlot);
}

TEST_F(Chart2DRender, ThreeDimensionalBarsShowADarkerSideInTheirDepth) {
  chart.EditGroup(1).type = charts::ChartType::Bar;
  chart.EditArea().depth = 50;
  chart.EditArea().elevation = 10;
  chart.EditArea().rotation = 25;
  SetAxis(AxisId::X, 0, 4);
  Series(1, 1, {{2, 60}}, kBlue);
  const auto picture = window.Render("bars_3d");
  // The bar fills 112 .. 147; its side reaches 16 pixels further right.
  EXPECT_EQ(picture->At(130, Row(30)), kBlue);
  EXPECT_EQ(picture->At(155, Row(30)), RGB(0, 0, 170));
  EXPECT_EQ(picture->At(170, Row(30)), kPlot);
}

TEST_F(Chart2DRender, StackedBarsStandOnEachOther) {
  chart.EditGroup(1).type = charts::ChartType::StackedBar;
  SetAxis(AxisId::X, 0, 4);
  Series(1, 1, {{2, 40}}, kBlue);
  Series(1, 2, {{2, 30}}, kRed);
  const auto picture = window.Render("bars_stacked");
  EXPECT_EQ(picture->At(130, Row(20)), kBlue);
  EXPECT_EQ(picture->At(130, Row(41)), kRed);
  EXPECT_EQ(picture->At(130, Row(70)), kRed);
  EXPECT_EQ(picture->At(130, Row(71)), kPlot);
}

TEST_F(Chart2DRender, HorizontalBarsGrowAcross) {
  chart.EditArea().horizontal = true;
  chart.EditGroup(1).type = charts::ChartType::Bar;
  SetAxis(AxisId::X, 0, 4);
  SetAxis(AxisId::Y, 0, 179);
  Series(1, 1, {{2, 100}}, kBlue);
  const auto picture = window.Render("bars_horizontal");
  // x 2 is half way up the 130 rows: row 139 - 64.5.
  const int row = 139 - 65;
  EXPECT_EQ(picture->At(Column(100), row), kBlue);
  EXPECT_EQ(picture->At(Column(101), row), kPlot);
  EXPECT_EQ(picture->At(Column(1), row), kBlue) << "from the origin, beside the axis line";
}

TEST_F(Chart2DRender, AFilledAreaReachesFromTheOriginToTheLine) {
  chart.EditGroup(1).type = charts::ChartType::Area;
  Series(1, 1, {{0, 50}, {179, 50}}, kGreen);
  const auto picture = window.Render("area");
  EXPECT_EQ(picture->At(Column(90), Row(25)), kGreen);
  EXPECT_EQ(picture->At(Column(90), Row(49)), kGreen);
  EXPECT_EQ(picture->At(Column(90), Row(60)), kPlot);
}

TEST_F(Chart2DRender, TheMarkerIsAVerticalLineAtItsValue) {
  charts::ChartMarker& marker = chart.EditMarker();
  marker.method = charts::MarkerMethod::ValueX;
  marker.shown = true;
  marker.position = 90;
  marker.color = kRed;
  const auto picture = window.Render("marker");
  EXPECT_EQ(picture->Count(RECT{Column(90), 10, Column(90) + 1, 139}, kRed), 129) << "down to the x axis";
  EXPECT_EQ(picture->At(Column(91), 70), kPlot);
}

TEST_F(Chart2DRender, ADottedGridAlternatesAlongItsLines) {
  charts::ChartGrid& grid = chart.EditAxis(AxisId::Y).grid;
  grid.pattern = charts::LinePattern::Dotted;
  grid.color = kGreen;
  const auto picture = window.Render("grid_dotted");
  // Labels are one step of 50 apart on 130 rows: grid lines at 0, 50, 100.
  const int row = Row(50);
  const int green = picture->Count(RECT{40, row, 220, row + 1}, kGreen);
  EXPECT_GE(green, 85);
  EXPECT_LE(green, 95);
  EXPECT_EQ(picture->Count(RECT{100, row, 106, row + 1}, kGreen), 3) << "three on, three off";
  EXPECT_EQ(picture->Count(RECT{40, row - 3, 220, row}, kGreen), 0);
}

TEST_F(Chart2DRender, SetSpacingsPutTheLabelsAndTheTicksAtTheirMultiples) {
  charts::ChartAxis& x = chart.EditAxis(AxisId::X);
  x.numberSpacing = 60;
  x.tickSpacing = 20;
  x.grid.pattern = charts::LinePattern::Solid;
  x.grid.color = kGreen;
  const auto picture = window.Render("spacings");
  // The grid follows the labels: 0, 60, 120, not the step of 50 the
  // axis's length would choose.
  for (int at : {60, 120}) EXPECT_GT(picture->Count(RECT{Column(at), 20, Column(at) + 1, 130}, kGreen), 100) << at;
  for (int at : {50, 100, 20}) EXPECT_EQ(picture->Count(RECT{Column(at), 20, Column(at) + 1, 130}, kGreen), 0) << at;
  // Ticks below the axis line every 20, none between.
  for (int at : {20, 40, 80}) EXPECT_EQ(picture->CountDark(RECT{Column(at), 141, Column(at) + 1, 143}), 2) << at;
  EXPECT_EQ(picture->CountDark(RECT{Column(30), 141, Column(30) + 1, 143}), 0);
}

TEST_F(Chart2DRender, AnXAxisCrossingTheValueAxisIsDrawnAtItsOrigin) {
  struct Case {
    double low, high;
    charts::OriginPlacement origin;
    int row;  // where the x axis line lies
  };
  // y -64 .. 65: zero on row 75; the top row is 10, the bottom 139.
  const Case cases[] = {{-64, 65, charts::OriginPlacement::Automatic, 75},
                        {-129, -0.5, charts::OriginPlacement::Maximum, 10},
                        {2, 131, charts::OriginPlacement::Minimum, 139}};
  chart.EditAxis(AxisId::X).crossesAtValueOrigin = true;
  chart.EditAxis(AxisId::X).lineColor = kGreen;
  for (const Case& c : cases) {
    SetAxis(AxisId::Y, c.low, c.high);
    chart.EditAxis(AxisId::Y).origin = c.origin;
    const auto picture = window.Render("x_axis_crossing");
    EXPECT_GT(picture->Count(RECT{Column(10), c.row, Column(170), c.row + 1}, kGreen), 150) << c.row;
    if (c.row != 139) EXPECT_EQ(picture->Count(RECT{Column(10), 139, Column(170), 140}, kGreen), 0) << c.row;
  }
}

TEST_F(Chart2DRender, TheLegendShowsEachLabelledSeriesLineBesideItsLabel) {
  Series(1, 1, {{0, 10}, {179, 10}}, kRed);
  Series(1, 2, {{0, 20}, {179, 20}}, kBlue);
  Series(1, 3, {{0, 30}, {179, 30}}, kGreen);
  chart.EditStyle(1, 1).lineWidth = 2;
  chart.EditSeriesLabels(1) = {u"First", u"", u"Third"};
  EXPECT_EQ(window.Render("no_legend")->Count(RECT{0, 0, 40, 40}, RGB(255, 255, 255)), 0) << "hidden at first";
  chart.EditLegend().shown = true;
  chart.EditLegend().location = POINT{2, 2};
  const auto picture = window.Render("legend");
  // Rows of about 14 pixels from y 6: the red sample two pixels thick in
  // the first, the unlabelled blue series left out, green in the second.
  const RECT samples{6, 6, 30, 40};
  EXPECT_GE(picture->Count(samples, kRed), 2 * 24 - 2) << "two pixels thick, ends rounded";
  EXPECT_EQ(picture->Count(samples, kBlue), 0);
  EXPECT_EQ(picture->Count(samples, kGreen), 24);
  EXPECT_GT(picture->CountDark(RECT{34, 6, 120, 36}), 20) << "the labels' text";
  EXPECT_GT(picture->Count(RECT{2, 2, 40, 6}, RGB(255, 255, 255)), 100) << "the legend's background";
  chart.EditLegend().orientation = charts::LegendOrientation::Horizontal;
  const auto across = window.Render("legend_horizontal");
  EXPECT_GE(across->Count(RECT{6, 6, 30, 20}, kRed), 2 * 24 - 2);
  EXPECT_EQ(across->Count(RECT{6, 20, 30, 40}, kGreen), 0) << "no second row";
  EXPECT_EQ(across->Count(RECT{40, 6, 160, 20}, kGreen), 24);
}

TEST(ChartTicks, StepsAreRoundAndEndEvenWhereTheRangeIsNarrowForItsMagnitude) {
  EXPECT_EQ(charts::TickValues(0, 129, 130, 30), (std::vector<double>{0, 50, 100}));
  EXPECT_EQ(charts::TickValues(-1, 1, 100, 25), (std::vector<double>{-1, -0.5, 0, 0.5, 1}));
  EXPECT_EQ(charts::TickValues(5, 5, 100, 25), std::vector<double>{});
  EXPECT_LE(charts::TickValues(1e20, 1e20 + 100, 400, 20).size(), 22u);
  EXPECT_EQ(charts::SpacedValues(1, 12, 5), (std::vector<double>{5, 10}));
  EXPECT_EQ(charts::SpacedValues(-7, 7, 5), (std::vector<double>{-5, 0, 5}));
  EXPECT_EQ(charts::SpacedValues(0, 100, 0), std::vector<double>{});
  EXPECT_EQ(charts::SpacedValues(0, 1e9, 1), std::vector<double>{}) << "more ticks than any axis has pixels";
  EXPECT_EQ(charts::ValueLabel(0.25, 0.05), u"0.25");
  EXPECT_EQ(charts::ValueLabel(150, 50), u"150");
  EXPECT_EQ(charts::FixedLabel(1.5, 2), u"1.50");
}

TEST_F(Chart2DRender, TimeLabelsShowTheClockFromTheTimeBase) {
  EXPECT_EQ(charts::TimeLabel(3600 + 125), u"01:02:05");
  EXPECT_EQ(charts::TimeLabel(86400 + 59.9999999), u"00:01:00");
  chart.EditAxis(AxisId::X).annotation = charts::Annotation::TimeLabels;
  chart.EditAxis(AxisId::X).timeBase = 3600;
  const RECT labels{30, 146, 235, 160};
  const int timeInk = window.Render("time_labels")->CountDark(labels);
  chart.EditAxis(AxisId::X).annotation = charts::Annotation::Values;
  const int valueInk = window.Render("value_labels")->CountDark(labels);
  chart.EditAxis(AxisId::X).annotation = charts::Annotation::Hidden;
  EXPECT_EQ(window.Render("hidden_labels")->CountDark(labels), 0);
  EXPECT_GT(timeInk, 2 * valueInk) << "eight-character clock labels against short numbers";
}

// With the chart's own margins (a live line graph's), the clock labels at
// either end of the time axis show whole inside the window.
TEST_F(Chart2DRender, TheTimeAxisEndLabelsShowWhole) {
  chart.EditArea().margins = charts::PlotMargins{};
  chart.EditAxis(AxisId::X).annotation = charts::Annotation::TimeLabels;
  // Labels every 50 s: the last one stands at the plot's right end.
  SetAxis(AxisId::X, 0, 100);
  const auto picture = window.Render("time_axis_ends");
  const RECT band{0, 142, 240, 160};
  int first = band.right, last = -1;
  for (int x = band.left; x < band.right; ++x)
    if (picture->CountDark(RECT{x, band.top, x + 1, band.bottom}) > 0) {
      first = std::min(first, x);
      last = x;
    }
  ASSERT_GE(last, 0) << "the labels have ink";
  EXPECT_GT(first, 0) << "the first label reaches the left edge";
  EXPECT_LT(last, band.right - 1) << "the last label reaches the right edge";
}

TEST_F(Chart2DRender, TheClipboardGetsThePictureAsABitmap) {
  Series(1, 1, {{0, 0}, {179, 129}}, kBlue);
  const auto shown = window.Render("clipboard");
  ASSERT_TRUE(chart.CopyToClipboard(charts::kClipboardBitmap, window.hwnd()));
  EXPECT_FALSE(chart.CopyToClipboard(3, window.hwnd())) << "only the bitmap format";
  ASSERT_TRUE(OpenClipboard(nullptr));
  HBITMAP copy = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
  ASSERT_NE(copy, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, copy);
  for (POINT p : {POINT{40, 139}, POINT{130, 75}, POINT{5, 5}, POINT{219, 10}, POINT{100, 30}})
    EXPECT_EQ(GetPixel(dc, p.x, p.y) & 0xFFFFFF, shown->At(p.x, p.y)) << p.x << ", " << p.y;
  SelectObject(dc, old);
  DeleteDC(dc);
  CloseClipboard();
}

TEST_F(Chart2DRender, AReportRendersTheChartAtItsOwnSize) {
  Series(1, 1, {{0, 64}, {179, 64}}, kBlue);
  chart.EditArea().margins = charts::PlotMargins{};
  charttest::Probe report(chart.Render(SIZE{480, 320}));
  const RECT plot = chart.PlotRect();
  EXPECT_EQ(plot.right, 240 - chart.Margins().right) << "the window keeps its layout";
  int blueRows = 0;
  for (int y = 0; y < 320; ++y) blueRows += report.At(300, y) == kBlue;
  EXPECT_EQ(blueRows, 1) << "the line crosses the wider picture too";
  EXPECT_EQ(report.At(470, 310), RGB(212, 208, 200));
}

TEST_F(Chart2DRender, ACompletionPaintsTheSamePixelsAsAWholeRepaint) {
  ChartData& data = chart.Data(1);
  data.SetSeriesCount(1);
  data.SetPoints(1, 180);
  for (int i = 1; i <= 180; ++i) {
    data.SetX(1, i, i - 1);
    data.SetY(1, i, i % 20 < 10 ? 30 + 3 * (i % 10) : 60 - 3 * (i % 10));
  }
  chart.EditStyle(1, 1).color = kBlue;
  data.SetLastPoint(1, 100);
  UpdateWindow(window.hwnd());
  data.ShowAppended(1, 16);
  UpdateWindow(window.hwnd());
  charttest::Probe completed(RenderWindowToBitmap(window.hwnd()));
  charttest::Probe whole(chart.Render());
  const RECT stretch{Column(95), 10, Column(120), 140};
  EXPECT_GT(whole.Count(stretch, kBlue), 40);
  for (int y = stretch.top; y < stretch.bottom; ++y)
    for (int x = stretch.left; x < stretch.right; ++x) ASSERT_EQ(completed.At(x, y), whole.At(x, y)) << x << ", " << y;
  EXPECT_EQ(completed.Count(RECT{Column(117), 10, 220, 140}, kBlue), 0) << "points beyond the run stay undrawn";
}

TEST_F(Chart2DRender, NestedBatchesGiveTheWindowOnePaint) {
  UpdateWindow(window.hwnd());
  const int before = chart.PaintCount();
  ChartData& data = chart.Data(1);
  chart.SetBatched(true);
  data.SetBatched(true);
  data.SetSeriesCount(2);
  for (int series : {1, 2}) {
    data.SetPoints(series, 50);
    for (int i = 1; i <= 50; ++i) data.SetY(series, i, i);
    chart.EditStyle(1, series).lineWidth = 2;
  }
  data.SetBatched(false);
  UpdateWindow(window.hwnd());
  EXPECT_EQ(chart.PaintCount(), before) << "nothing is painted inside the chart's batch";
  chart.SetBatched(false);
  UpdateWindow(window.hwnd());
  UpdateWindow(window.hwnd());
  EXPECT_EQ(chart.PaintCount(), before + 1);
  chart.Refresh();
  EXPECT_EQ(chart.PaintCount(), before + 2) << "refresh paints now";
}

struct RecordingListener : charts::ChartListener {
  std::vector<std::array<int, 5>> events;  // kind (0 down, 1 move, 2 up, 3 double click), button, shift, x, y
  int refreshes = 0;
  void OnChartMouseDown(int button, int shift, int x, int y) override { events.push_back({0, button, shift, x, y}); }
  void OnChartMouseMove(int button, int shift, int x, int y) override { events.push_back({1, button, shift, x, y}); }
  void OnChartMouseUp(int button, int shift, int x, int y) override { events.push_back({2, button, shift, x, y}); }
  void OnChartDoubleClick(int button, int shift, int x, int y) override { events.push_back({3, button, shift, x, y}); }
  void OnChartRefresh() override { ++refreshes; }
};

TEST_F(Chart2DRender, MouseKeysAndCursorsReachTheOwner) {
  RecordingListener listener;
  chart.SetListener(&listener);
  SendMessage(window.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(50, 60));
  SendMessage(window.hwnd(), WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, MAKELPARAM(55, 61));
  SendMessage(window.hwnd(), WM_RBUTTONUP, 0, MAKELPARAM(56, 62));
  const std::vector<std::array<int, 5>> expected = {{0, 1, 1, 50, 60}, {1, 1, 2, 55, 61}, {2, 2, 0, 56, 62}};
  EXPECT_EQ(listener.events, expected);
  chart.Refresh();
  EXPECT_EQ(listener.refreshes, 1);

  EXPECT_EQ(SendMessage(window.hwnd(), WM_GETDLGCODE, 0, 0), 0);
  chart.SetWantsKeys(true);
  EXPECT_EQ(SendMessage(window.hwnd(), WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);

  HCURSOR cross = LoadCursor(nullptr, IDC_CROSS);
  chart.SetCursorFor(charts::HoverState::Plot, cross);
  SendMessage(window.hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(100, 50));
  SendMessage(window.hwnd(), WM_SETCURSOR, reinterpret_cast<WPARAM>(window.hwnd()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), cross);
  SendMessage(window.hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  SendMessage(window.hwnd(), WM_SETCURSOR, reinterpret_cast<WPARAM>(window.hwnd()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW)) << "outside the plot";
  chart.SetListener(nullptr);
}

TEST_F(Chart2DRender, TheSecondOfTwoQuickPressesFromTheDisplayIsADoubleClickAndStillAPress) {
  RecordingListener listener;
  chart.SetListener(&listener);
  const POINT at{40, 30};  // the window lies at the screen's origin
  for (DWORD time : {1000u, 1200u}) {
    for (auto event : {win32::DeviceEvent::ButtonDown, win32::DeviceEvent::ButtonUp}) {
      win32::DeviceInput press;
      press.event = event;
      press.top = window.hwnd();
      press.screen = at;
      press.button = 1;
      press.time = time;
      ASSERT_TRUE(win32::PostDeviceInput(std::move(press)));
    }
  }
  win32::test::PumpMessages();
  std::vector<std::array<int, 5>> buttons;
  for (const auto& event : listener.events)
    if (event[0] != 1) buttons.push_back(event);
  const std::vector<std::array<int, 5>> expected = {
      {0, 1, 0, 40, 30}, {2, 1, 0, 40, 30}, {3, 1, 0, 40, 30}, {0, 1, 0, 40, 30}, {2, 1, 0, 40, 30}};
  EXPECT_EQ(buttons, expected);
  chart.SetListener(nullptr);
}

TEST_F(Chart2DRender, TheOverlayDrawsOverThePlot) {
  chart.SetOverlay([](HDC hdc, const RECT& plot) {
    RECT band{plot.left + 10, plot.top, plot.left + 20, plot.bottom};
    InvertRect(hdc, &band);
  });
  const auto picture = window.Render("overlay");
  EXPECT_EQ(picture->At(55, 70), RGB(0, 0, 0)) << "white plot inverted";
  EXPECT_EQ(picture->At(65, 70), kPlot);
}

TEST(CChart2DWrapper, CreatesAChartWindowAndReachesItsModel) {
  static const char16_t* const parentClass = win32::RegisterPlainWindowClass(u"ChartTestParent", DefWindowProc);
  HWND parent = CreateWindowEx(0, parentClass, u"", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
  CChart2D wrapper;
  EXPECT_EQ(wrapper.GetChart(), nullptr);
  ASSERT_TRUE(wrapper.Create(WS_VISIBLE, RECT{0, 0, 100, 80}, CWnd::FromHandle(parent), 8006));
  ASSERT_NE(wrapper.GetChart(), nullptr);
  EXPECT_EQ(wrapper.GetChart()->ClientSize().cx, 100);
  EXPECT_EQ(GetDlgItem(parent, 8006), wrapper.m_hWnd);
  wrapper.DestroyWindow();
  DestroyWindow(parent);
}

// The plot's background and grids are kept apart from the points: each
// thing they show, changed, must show in the next picture.
TEST_F(Chart2DRender, TheKeptBackdropFollowsTheGridTheScaleTheColourAndTheSize) {
  charts::ChartGrid& grid = chart.EditAxis(AxisId::Y).grid;
  grid.pattern = charts::LinePattern::Solid;
  grid.color = kGreen;
  Series(1, 1, {{0, 20}, {179, 20}}, kBlue);
  // Labels one step of 50 apart: grid lines at 0, 50 and 100.
  EXPECT_EQ(window.Render("backdrop_before")->At(Column(90), Row(50)), kGreen);
  chart.EditAxis(AxisId::Y).grid.color = kRed;
  EXPECT_EQ(window.Render("backdrop_grid_colour")->At(Column(90), Row(50)), kRed) << "the grid's colour";
  // On 0 .. 645 the labels are 200 apart, on rows 40, 80 and 120 of 129.
  SetAxis(AxisId::Y, 0, 645);
  {
    const auto scaled = window.Render("backdrop_scaled");
    EXPECT_EQ(scaled->At(Column(90), Row(50)), kPlot) << "the old grid line is gone";
    EXPECT_EQ(scaled->At(Column(90), Row(40)), kRed) << "200 of 645";
  }
  chart.EditArea().plotBackground = RGB(250, 240, 200);
  EXPECT_EQ(window.Render("backdrop_plot_colour")->At(Column(90), Row(60)), RGB(250, 240, 200));
  SetWindowPos(window.hwnd(), nullptr, 0, 0, 340, 160, SWP_NOZORDER | SWP_NOMOVE);
  EXPECT_EQ(window.Render("backdrop_resized")->At(300, Row(40)), kRed) << "the grid reaches into the new width";
  // A range that follows the data moves the grid when the data moves it.
  chart.EditAxis(AxisId::Y).automatic = true;
  chart.Data(1).SetY(1, 1, 0);
  chart.Data(1).SetY(1, 2, 645);
  EXPECT_EQ(window.Render("backdrop_automatic")->At(Column(90), Row(40)), kRed);
  chart.Data(1).SetY(1, 2, 129);
  {
    const auto followed = window.Render("backdrop_followed");
    EXPECT_EQ(followed->At(Column(90), Row(40)), RGB(250, 240, 200)) << "200 is out of 0 .. 129";
    EXPECT_EQ(followed->At(Column(90), Row(50)), kRed) << "50 of 129";
    EXPECT_EQ(followed->At(Column(90), Row(100)), kRed) << "100 of 129";
  }
}

// The background, the axes, their ticks and labels are kept apart from the
// plot's content, and drawn again only when a tick moves or a label, a
// colour or the size changes: each such change must show in the next
// picture, and a scroll too small to move a tick must leave it right.
TEST_F(Chart2DRender, TheKeptFrameFollowsTheScaleTheLabelsTheColoursTheSizeAndAScroll) {
  Series(1, 1, {{0, 20}, {179, 20}}, kBlue);
  // The y labels sit left of the plot, each centred on its row; on 0 .. 129
  // at 0, 50 and 100 (rows 139, 89, 39).
  auto yInk = [](const charttest::Probe& picture, int row) { return picture.CountDark(RECT{0, row - 4, 36, row + 4}); };
  {
    const auto before = window.Render("frame_before");
    EXPECT_GT(yInk(*before, 89), 0) << "the label of 50";
    EXPECT_EQ(yInk(*before, 99), 0);
  }
  // On 0 .. 645 the labels are 200 apart, on rows 99, 59 and 19.
  SetAxis(AxisId::Y, 0, 645);
  {
    const auto scaled = window.Render("frame_scaled");
    EXPECT_EQ(yInk(*scaled, 89), 0) << "the old label is gone";
    EXPECT_GT(yInk(*scaled, 99), 0) << "200 of 645";
  }
  // The x axis's colour draws its line, ticks and labels; x 0 .. 179 puts
  // its ticks at 0 and 100 (columns 40 and 140), below the line on row 139.
  chart.EditAxis(AxisId::X).lineColor = kRed;
  chart.SetBackground(RGB(10, 20, 30));
  {
    const auto coloured = window.Render("frame_coloured");
    EXPECT_EQ(coloured->At(Column(100), 139), kRed) << "the axis line";
    EXPECT_EQ(coloured->At(140, 141), kRed) << "the tick of 100";
    EXPECT_EQ(coloured->At(2, 2), RGB(10, 20, 30)) << "the chart's colour";
  }
  // A scroll of less than a pixel moves no tick; one of ten moves them ten
  // pixels left, as a live time axis does.
  SetAxis(AxisId::X, 0.3, 179.3);
  {
    const auto crept = window.Render("frame_crept");
    EXPECT_EQ(crept->At(140, 141), kRed);
    EXPECT_EQ(crept->At(Column(100), 135), kBlue) << "the content is drawn inside the kept frame (20 of 645)";
  }
  SetAxis(AxisId::X, 10, 189);
  {
    const auto scrolled = window.Render("frame_scrolled");
    EXPECT_EQ(scrolled->At(130, 141), kRed) << "the tick of 100, moved";
    EXPECT_EQ(scrolled->At(140, 141), RGB(10, 20, 30)) << "the old tick is gone";
  }
  // A seek far on keeps the ticks' places but not their labels: 1000 and
  // 1100 at columns 40 and 140 carry more ink than 0 and 100 did.
  const RECT firstLabel{20, 143, 61, 160};
  auto ink = [&](const charttest::Probe& picture) {
    return (firstLabel.right - firstLabel.left) * (firstLabel.bottom - firstLabel.top) -
           picture.Count(firstLabel, RGB(10, 20, 30));
  };
  SetAxis(AxisId::X, 0, 179);
  const int shortInk = ink(*window.Render("frame_short_labels"));
  SetAxis(AxisId::X, 1000, 1179);
  EXPECT_GT(ink(*window.Render("frame_sought")), shortInk + 10) << "\"1000\" where \"0\" was";
  // A new size: the axis line reaches into the new width.
  SetWindowPos(window.hwnd(), nullptr, 0, 0, 340, 160, SWP_NOZORDER | SWP_NOMOVE);
  {
    const auto resized = window.Render("frame_resized");
    EXPECT_EQ(resized->At(300, 139), kRed);
    EXPECT_EQ(resized->At(330, 100), RGB(10, 20, 30)) << "the right margin";
  }
}

// An x axis crossing the value axis at its origin lies inside the plot's
// content: points added across it leave it drawn over them.
TEST_F(Chart2DRender, PointsAddedAcrossACrossingXAxisLeaveItOverThem) {
  SetAxis(AxisId::Y, -64, 65);
  chart.EditAxis(AxisId::X).crossesAtValueOrigin = true;
  chart.EditAxis(AxisId::X).lineColor = kRed;
  Series(1, 1, {{0, 30}, {20, 30}}, kBlue);
  // y 0 lies on row 75.
  EXPECT_EQ(window.Render("crossing_before")->At(Column(10), 75), kRed);
  ChartData& data = chart.Data(1);
  data.SetPoints(1, 4);
  data.SetX(1, 3, 40);
  data.SetY(1, 3, 0);
  data.SetX(1, 4, 80);
  data.SetY(1, 4, 0);
  EXPECT_EQ(window.Render("crossing_appended")->At(Column(60), 75), kRed) << "the axis over the new stretch";
}

}  // namespace

// The window keeps the chart's picture and copies it when repainted for
// any other reason: every change of what the chart shows (a new range, a
// colour, a new size, the run cut back as a review seek does, an overlay
// of the owner's) must show in the next picture, never the kept one.
TEST_F(Chart2DRender, TheKeptPictureFollowsEveryChange) {
  Series(1, 1, {{0, 50}, {179, 50}}, kBlue);
  {
    const auto before = window.Render("kept_before");
    EXPECT_EQ(before->At(Column(90), Row(50)), kBlue);
    EXPECT_EQ(before->At(Column(90), Row(100)), kPlot);
  }
  // A new scale: the line moves up to where 50 lies on 0 .. 64.5.
  SetAxis(AxisId::Y, 0, 64.5);
  {
    const auto scaled = window.Render("kept_scaled");
    EXPECT_EQ(scaled->At(Column(90), Row(100)), kBlue) << "the new scale";
    EXPECT_EQ(scaled->At(Column(90), Row(50)), kPlot) << "the old line is gone";
  }
  // Colours of the plot, the frame and the line.
  chart.EditArea().plotBackground = kGreen;
  chart.SetBackground(RGB(10, 20, 30));
  chart.EditStyle(1, 1).color = kRed;
  {
    const auto coloured = window.Render("kept_coloured");
    EXPECT_EQ(coloured->At(Column(90), Row(100)), kRed);
    EXPECT_EQ(coloured->At(Column(90), Row(20)), kGreen);
    EXPECT_EQ(coloured->At(2, 2), RGB(10, 20, 30));
  }
  // A new size: the plot widens with the window.
  SetWindowPos(window.hwnd(), nullptr, 0, 0, 340, 160, SWP_NOZORDER | SWP_NOMOVE);
  {
    const auto resized = window.Render("kept_resized");
    EXPECT_EQ(resized->At(300, Row(100)), kRed) << "the line reaches into the new width";
    EXPECT_EQ(resized->At(300, Row(20)), kGreen);
  }
  // The run cut back to nothing, as a seek before the data does.
  chart.Data(1).SetLastPoint(1, 0);
  {
    const auto cut = window.Render("kept_cut");
    EXPECT_EQ(cut->Count(RECT{41, 11, 319, 139}, kRed), 0);
  }
  // The owner's overlay is drawn afresh over the kept picture.
  bool band = true;
  chart.SetOverlay([&band](HDC hdc, const RECT& plot) {
    if (!band) return;
    HBRUSH brush = CreateSolidBrush(kBlue);
    const RECT r{plot.left + 10, plot.top + 10, plot.left + 30, plot.top + 30};
    FillRect(hdc, &r, brush);
    DeleteObject(brush);
  });
  EXPECT_EQ(window.Render("kept_overlay")->At(60, 30), kBlue);
  band = false;
  EXPECT_EQ(window.Render("kept_no_overlay")->At(60, 30), kGreen) << "an overlay taken away leaves the chart";
}
