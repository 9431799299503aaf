// A measurement graph over the 2-D chart: plots fed as y values with a start
// and an x increment, either replaced whole (PlotY) or charted on block by
// block (ChartY) in strip or scope style; autoscaling per axis with a
// one-shot rescale; a cursor that can snap to the points of plot 1; and
// value markers on the x axis. Plot n is series n of chart group 1. A visible
// cursor follows the left mouse button over the plot.
#pragma once

#include <deque>
#include <vector>

#include "charts/Chart2D.h"
#include "charts/ChartListener.h"

namespace charts {

// Strip: the x range slides along with the newest point. Scope: the plot
// fills the x range and starts again on the next page of the same width.
enum class ChartStyle { Strip = 0, Scope = 1 };
// Floating: the cursor stays where it was put. NearestPoint: it sits on the
// point of plot 1 nearest to its x, following the data as it changes.
enum class CursorSnap { Floating = 0, NearestPoint = 1 };

struct GraphCursor {
  bool visible = false;
  CursorSnap snap = CursorSnap::Floating;
  double x = 0;
  double y = 0;
  COLORREF color = RGB(255, 0, 0);
};

class Graph : private ChartListener {
 public:
  // Told after the user moved the cursor.
  using CursorMoved = std::function<void(const GraphCursor&)>;

  // Takes the chart's overlay to draw the cursor and the markers, and its
  // listener for the mouse.
  explicit Graph(Chart2D& chart, int plots = 1);
  ~Graph() override;
  Graph(const Graph&) = delete;
  Graph& operator=(const Graph&) = delete;

  Chart2D& Chart() { return chart_; }
  int PlotCount() const { return static_cast<int>(plots_.size()); }
  void SetPlotCount(int plots);

  // Replaces the plot with count values at x0, x0 + dx, ...
  void PlotY(int plot, const double* y, int count, double x0, double dx);
  // Adds count values after the plot's last charted one, dx apart; the plot
  // keeps the newest ChartLength of them.
  void ChartY(int plot, const double* y, int count, double dx);
  // Empties every plot; charting starts again at x = 0.
  void ClearData();
  ChartStyle Style() const { return style_; }
  void SetChartStyle(ChartStyle style) { style_ = style; }
  int ChartLength() const { return chartLength_; }
  void SetChartLength(int points);

  bool AutoScale(AxisId axis) const { return chart_.Axis(axis).automatic; }
  void SetAutoScale(AxisId axis, bool automatic);
  // Fits the axis to the data once, leaving its autoscaling as it was.
  void Rescale(AxisId axis);
  // The range an autoscaled axis shows now, a fixed one its own.
  ChartAxis Range(AxisId axis) const { return chart_.AxisInUse(axis); }
  void SetRange(AxisId axis, double minimum, double maximum);

  const GraphCursor& Cursor() const { return cursor_; }
  void SetCursorVisible(bool visible);
  void SetCursorSnap(CursorSnap snap);
  void SetCursorPosition(double x, double y);
  void OnCursorMoved(CursorMoved moved) { cursorMoved_ = std::move(moved); }

  bool ValueMarkersShown() const { return markersShown_; }
  void SetValueMarkersShown(bool shown);
  const std::vector<double>& ValueMarkers() const { return markers_; }
  // Answers the new marker's index.
  int AddValueMarker(double x);
  bool SetValueMarker(int index, double x);
  void ClearValueMarkers();

 private:
  struct Plot {
    std::deque<double> ys;  // the charted values, oldest first
    double firstX = 0;      // the x of ys.front()
    double dx = 1;
  };

  void Publish(int plot);
  void FollowNewest(double newestX);
  void Snap();
  void DrawOverlay(HDC hdc, const RECT& plot) const;
  void OnChartMouseDown(int button, int shift, int x, int y) override;
  void OnChartMouseMove(int button, int shift, int x, int y) override;
  void MoveCursorTo(int x, int y);
  void Repaint() { chart_.RequestRepaint(); }

  Chart2D& chart_;
  std::vector<Plot> plots_;
  ChartStyle style_ = ChartStyle::Strip;
  int chartLength_ = 10000;
  GraphCursor cursor_;
  CursorMoved cursorMoved_;
  bool markersShown_ = false;
  std::vector<double> markers_;
};

}  // namespace charts
