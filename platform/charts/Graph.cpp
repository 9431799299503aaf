/*
 * Keeps a queue of values per plot, with a start x and an increment, and copies it into a chart
 * series through Publish, so the chart shows a change to a queue once Publish has run. ChartY
 * trims the queue, lets FollowNewest move a fixed x range, then publishes and snaps the cursor.
 * The constructor hooks the graph into the chart's overlay and listener, through which the chart
 * calls back to draw the cursor and markers and to report the mouse; the destructor takes both
 * hooks off again.
 */
#include "charts/Graph.h"

#include <algorithm>
#include <cmath>

#include "gdi/Gdi.h"

namespace charts {

Graph::Graph(Chart2D& chart, int plots) : chart_(chart) {
  SetPlotCount(plots);
  chart_.SetOverlay([this](HDC hdc, const RECT& plot) { DrawOverlay(hdc, plot); });
  chart_.SetListener(this);
}

Graph::~Graph() {
  // Another listener may have taken the place since, and must keep it. The overlay captures this
  // object, so it may not outlive it.
  if (chart_.Listener() == this) chart_.SetListener(nullptr);
  chart_.SetOverlay(nullptr);
}

void Graph::SetPlotCount(int plots) {
  // A negative count becomes 0. Plots that remain keep their values; new ones start empty at x = 0
  // with an increment of 1.
  plots_.resize(static_cast<size_t>(std::max(plots, 0)));
  chart_.Data(1).SetSeriesCount(PlotCount());
}

void Graph::SetChartLength(int points) {
  chartLength_ = std::max(points, 1);
  for (Plot& p : plots_) {
    while (static_cast<int>(p.ys.size()) > chartLength_) {
      p.ys.pop_front();
      // The start moves with every value dropped, so the rest keep their x: five values from 0,
      // 0.5 apart, cut to three start at 1.0.
      p.firstX += p.dx;
    }
  }
}

// Copies the plot's values into its series, in one batch.
void Graph::Publish(int plot) {
  const Plot& p = plots_[static_cast<size_t>(plot - 1)];
  ChartData& data = chart_.Data(1);
  data.SetBatched(true);
  const int count = static_cast<int>(p.ys.size());
  data.SetPoints(plot, count);
  for (int i = 0; i < count; ++i) {
    // Chart points count from 1, the queue from 0. Multiplying instead of adding dx up keeps
    // rounding errors from growing along the plot.
    data.SetX(plot, i + 1, p.firstX + p.dx * i);
    data.SetY(plot, i + 1, p.ys[static_cast<size_t>(i)]);
  }
  data.SetBatched(false);
}

void Graph::PlotY(int plot, const double* y, int count, double x0, double dx) {
  // A count of 0 is accepted here and empties the plot. The chart length is not applied until the
  // next ChartY or SetChartLength.
  if (plot < 1 || plot > PlotCount() || count < 0) return;
  Plot& p = plots_[static_cast<size_t>(plot - 1)];
  p.ys.assign(y, y + count);
  p.firstX = x0;
  p.dx = dx;
  Publish(plot);
  Snap();
}

void Graph::ChartY(int plot, const double* y, int count, double dx) {
  if (plot < 1 || plot > PlotCount() || count <= 0) return;
  Plot& p = plots_[static_cast<size_t>(plot - 1)];
  // A change of increment starts the plot afresh where its next point fell.
  if (p.dx != dx) {
    // Needs the old increment and size, so it comes before the clear: ten values from 0, 1 apart,
    // put the next block at x = 10.
    p.firstX += p.dx * static_cast<double>(p.ys.size());
    p.ys.clear();
    p.dx = dx;
  }
  p.ys.insert(p.ys.end(), y, y + count);
  while (static_cast<int>(p.ys.size()) > chartLength_) {
    p.ys.pop_front();
    p.firstX += p.dx;
  }
  // At least one value is left here, as count is positive and the chart length at least 1, so
  // size() - 1 cannot wrap. This runs before Publish because a scope page turn can drop values.
  FollowNewest(p.firstX + p.dx * static_cast<double>(p.ys.size() - 1));
  Publish(plot);
  Snap();
}

// A fixed x range moves on when the newest point leaves it: a strip chart
// keeps the newest point at the right edge, a scope turns to the page that
// holds it and drops what lies before that page.
void Graph::FollowNewest(double newestX) {
  const ChartAxis& x = chart_.Axis(AxisId::X);
  // An automatic axis fits itself, and a width of 0 would break the division below.
  if (x.automatic || newestX <= x.maximum || x.Span() <= 0) return;
  const double width = x.Span();
  if (style_ == ChartStyle::Strip) {
    // With a range of 0 to 100, a newest x of 130 gives 30 to 130.
    SetRange(AxisId::X, newestX - width, newestX);
    return;
  }
  // With a range of 0 to 100, a newest x of 250 gives 2 pages and so a range of 200 to 300. Pages
  // without any point are skipped in one go.
  const double pages = std::floor((newestX - x.minimum) / width);
  const double start = x.minimum + pages * width;
  SetRange(AxisId::X, start, start + width);
  for (Plot& p : plots_) {
    while (!p.ys.empty() && p.firstX < start) {
      p.ys.pop_front();
      p.firstX += p.dx;
    }
  }
  // The plots share the x axis, so any of them may have lost values, not just the one being
  // charted.
  for (int plot = 1; plot <= PlotCount(); ++plot) Publish(plot);
}

void Graph::ClearData() {
  for (Plot& p : plots_) {
    p.ys.clear();
    p.firstX = 0;
  }
  for (int plot = 1; plot <= PlotCount(); ++plot) Publish(plot);
}

void Graph::SetAutoScale(AxisId axis, bool automatic) { chart_.EditAxis(axis).automatic = automatic; }

// Switches the axis to automatic just long enough to read the fitted range, stores that as its
// fixed limits and puts the flag back.
void Graph::Rescale(AxisId axis) {
  ChartAxis& edited = chart_.EditAxis(axis);
  const bool automatic = edited.automatic;
  edited.automatic = true;
  const ChartAxis fitted = chart_.AxisInUse(axis);
  edited.minimum = fitted.minimum;
  edited.maximum = fitted.maximum;
  edited.automatic = automatic;
}

void Graph::SetRange(AxisId axis, double minimum, double maximum) {
  ChartAxis& edited = chart_.EditAxis(axis);
  edited.minimum = minimum;
  edited.maximum = maximum;
}

void Graph::SetCursorVisible(bool visible) {
  cursor_.visible = visible;
  Repaint();
}

void Graph::SetCursorSnap(CursorSnap snap) {
  cursor_.snap = snap;
  Snap();
}

void Graph::SetCursorPosition(double x, double y) {
  cursor_.x = x;
  cursor_.y = y;
  Snap();
  Repaint();
}

void Graph::Snap() {
  if (cursor_.snap != CursorSnap::NearestPoint || plots_.empty() || plots_[0].ys.empty()) return;
  const Plot& p = plots_[0];
  const double last = static_cast<double>(p.ys.size() - 1);
  const double index = p.dx != 0 ? std::clamp(std::round((cursor_.x - p.firstX) / p.dx), 0.0, last) : 0.0;
  cursor_.x = p.firstX + p.dx * index;
  cursor_.y = p.ys[static_cast<size_t>(index)];
}

void Graph::OnChartMouseDown(int button, int, int x, int y) {
  if (button == 1) MoveCursorTo(x, y);
}

void Graph::OnChartMouseMove(int button, int, int x, int y) {
  if (button == 1) MoveCursorTo(x, y);
}

void Graph::MoveCursorTo(int x, int y) {
  const RECT plot = chart_.PlotRect();
  if (!cursor_.visible || x < plot.left || x >= plot.right || y < plot.top || y >= plot.bottom) return;
  double dataX = 0, dataY = 0;
  if (!chart_.PixelToData(1, x, y, dataX, dataY)) return;
  SetCursorPosition(dataX, dataY);
  // Called after snapping, so the receiver gets the final position. SetCursorPosition called from
  // code does not report.
  if (cursorMoved_) cursorMoved_(cursor_);
}

void Graph::SetValueMarkersShown(bool shown) {
  markersShown_ = shown;
  Repaint();
}

int Graph::AddValueMarker(double x) {
  markers_.push_back(x);
  Repaint();
  return static_cast<int>(markers_.size()) - 1;
}

bool Graph::SetValueMarker(int index, double x) {
  if (index < 0 || index >= static_cast<int>(markers_.size())) return false;
  markers_[static_cast<size_t>(index)] = x;
  Repaint();
  return true;
}

void Graph::ClearValueMarkers() {
  markers_.clear();
  Repaint();
}

void Graph::DrawOverlay(HDC hdc, const RECT& plot) const {
  const bool markers = markersShown_ && !markers_.empty();
  if (!cursor_.visible && !markers) return;
  const HGDIOBJ old = SelectObject(hdc, CreatePen(PS_DOT, 1, cursor_.color));
  auto vertical = [&](double x) {
    int px = 0, py = 0;
    // Only px matters; the y of 0 is there to satisfy the conversion.
    if (!chart_.DataToPixel(1, x, 0, px, py) || px < plot.left || px >= plot.right) return;
    MoveToEx(hdc, px, plot.top, nullptr);
    LineTo(hdc, px, plot.bottom);
  };
  if (markers)
    for (double x : markers_) vertical(x);
  if (cursor_.visible) {
    vertical(cursor_.x);
    int px = 0, py = 0;
    // Checked apart from the vertical line, which still shows when the cursor's y lies outside the
    // plot.
    if (chart_.DataToPixel(1, cursor_.x, cursor_.y, px, py) && py >= plot.top && py < plot.bottom) {
      MoveToEx(hdc, plot.left, py, nullptr);
      LineTo(hdc, plot.right, py);
    }
  }
  // Selecting the old pen back returns the dotted one, which may be deleted only once it is out of
  // the device context.
  DeleteObject(SelectObject(hdc, old));
}

}  // namespace charts
