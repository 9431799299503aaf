/*
 * Holds the state of a chart (margins, axes, series, cursor tools, 3-D view) and converts between
 * values and pixels. The axis ranges, fixed or taken from the active series, and PlotRect together
 * define that conversion; dragging a cursor tool runs it backwards from the mouse position. The
 * Edit methods request a repaint and hand out a writable reference, while a bad series or tool
 * index yields a throwaway object instead of an error. An outside listener hears of mouse events
 * and cursor moves.
 */
#include "charts/TChart.h"

#include <algorithm>

#include "charts/Chart2D.h"
#include "charts/ChartDrawing.h"
#include "charts/ChartProjection.h"
#include "win32/Window.h"

namespace charts {
namespace {

// Room for the labels of the left and bottom axes.
constexpr int kLeftLabelRoom = 40;
constexpr int kBottomLabelRoom = 20;

// Stands in for a series that does not exist. It is reset on every call, so whatever a caller
// wrote into it through EditSeries is gone by the next one.
TSeries& NoSeries() {
  static TSeries none;
  none = TSeries{};
  return none;
}

TCursorTool& NoTool() {
  static TCursorTool none;
  none = TCursorTool{};
  return none;
}

bool ShowsLabels(const TAxis& axis) { return axis.visible && axis.labelsVisible; }

// Value labels get a fixed room; custom labels the room of the widest of
// them, beside the tick, so that a narrow chart (a colour legend) keeps
// room for its plot.
int LeftLabelRoom(const TAxis& axis) {
  if (axis.customLabels.empty()) return kLeftLabelRoom;
  constexpr int kTickAndGap = 8;
  // A memory device context is enough for measuring text, so no window is needed.
  const HDC dc = CreateCompatibleDC(nullptr);
  int widest = 0;
  {
    // The inner block ends the font's scope before DeleteDC destroys the context it was made for.
    ScopedObject font(dc, MakeLabelFont(axis.fontSize));
    for (const TCustomLabel& label : axis.customLabels) {
      SIZE size{};
      GetTextExtentPoint32(dc, label.text.c_str(), static_cast<int>(label.text.size()), &size);
      widest = std::max<int>(widest, size.cx);
    }
  }
  DeleteDC(dc);
  // A widest label of 30 pixels reserves 38.
  return widest + kTickAndGap;
}

}  // namespace

// Keeps the steps sorted by level, which the binary search in ColorOf relies on. A step with an
// existing level goes in front of the older one and so takes precedence.
void TPalette::Add(double level, COLORREF color) {
  const auto at = std::lower_bound(steps_.begin(), steps_.end(), level,
                                   [](const std::pair<double, COLORREF>& step, double l) { return step.first < l; });
  steps_.insert(at, {level, color});
}

// Answers the colour of the first step at or above the value. With steps at 10 and 20, both 3 and
// 10 get the first colour, 10.5 the second, and 25, beyond the last step, also the second. An
// empty palette gives black.
COLORREF TPalette::ColorOf(double value) const {
  if (steps_.empty()) return 0;
  const auto at = std::lower_bound(steps_.begin(), steps_.end(), value,
                                   [](const std::pair<double, COLORREF>& step, double v) { return step.first < v; });
  return at == steps_.end() ? steps_.back().second : at->second;
}

// A range running past the end is refused whole, not shortened: of five points, start 3 and count
// 3 deletes nothing. A count of 0 succeeds.
bool TSeries::Delete(int start, int count) {
  if (start < 0 || count < 0 || start + count > static_cast<int>(points.size())) return false;
  points.erase(points.begin() + start, points.begin() + start + count);
  return true;
}

// The three arrays run in parallel, one entry per point. Sizes are compared before the clear, so a
// mismatch leaves the old points in place.
bool TSeries::SetGrid(const std::vector<double>& x, const std::vector<double>& value, const std::vector<double>& z) {
  if (x.size() != value.size() || z.size() != value.size()) return false;
  points.clear();
  points.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) points.push_back(TPoint{x[i], value[i], z[i]});
  return true;
}

void TChart::Changed() {
  if (autoRepaint_ && view_) view_->Invalidate(nullptr);
}

// Works even with automatic repainting off, which Changed respects.
void TChart::Repaint() {
  if (!view_) return;
  view_->Invalidate(nullptr);
  view_->Update();
}

void TChart::SetClientSize(int width, int height) {
  clientSize_ = SIZE{width, height};
  Changed();
}

void TChart::SetPanelColor(COLORREF color) {
  panel_ = color;
  Changed();
}

// The repaint is requested before the caller has written anything, so it counts on painting
// happening later. A reference kept and written to afterwards requests no further repaint; the
// same goes for the other Edit methods.
TMargins& TChart::EditMargins() {
  Changed();
  return margins_;
}

TAxis& TChart::EditAxis(TAxisId id) {
  Changed();
  return axes_[static_cast<int>(id)];
}

// Which coordinate of the points an axis measures: x across, y up, z in
// depth; flat colour grids put their depth (z) on the left axis.
void TChart::DataRange(TAxisId id, double& low, double& high) const {
  // Without any point in an active series, low and high stay as the caller set them.
  bool any = false;
  for (const TSeries& series : series_) {
    if (!series.active) continue;
    for (const TPoint& p : series.points) {
      double v = p.x;
      // A point with y = 7 and z = 3 in a colour grid counts as 3 on the left axis in the flat
      // view and as 7 in 3-D.
      if (id == TAxisId::Left || id == TAxisId::Right)
        v = series.kind == TSeriesKind::ColorGrid && !view3D_.enabled ? p.z : p.y;
      else if (id == TAxisId::Depth)
        v = p.z;
      low = any ? std::min(low, v) : v;
      high = any ? std::max(high, v) : v;
      any = true;
    }
  }
}

// The stored limits go in first, so an automatic end falls back to them when there is no data.
// Minimum and maximum are automatic independently: x values from 2 to 9 with a fixed maximum of 20
// give 2 to 20. Each call walks through all points of the active series.
double TChart::CurrentMinimum(TAxisId id) const {
  const TAxis& axis = Axis(id);
  double low = axis.minimum, high = axis.maximum;
  if (axis.automaticMinimum) DataRange(id, low, high);
  return axis.automaticMinimum ? low : axis.minimum;
}

double TChart::CurrentMaximum(TAxisId id) const {
  const TAxis& axis = Axis(id);
  double low = axis.minimum, high = axis.maximum;
  if (axis.automaticMaximum) DataRange(id, low, high);
  return axis.automaticMaximum ? high : axis.maximum;
}

int TChart::AddSeries(TSeriesKind kind) {
  Changed();
  series_.push_back(TSeries{});
  series_.back().kind = kind;
  return SeriesCount() - 1;
}

const TSeries& TChart::Series(int index) const {
  return index >= 0 && index < SeriesCount() ? series_[index] : NoSeries();
}

TSeries& TChart::EditSeries(int index) {
  // Checked before Changed, so a bad index causes no repaint.
  if (index < 0 || index >= SeriesCount()) return NoSeries();
  Changed();
  return series_[index];
}

int TChart::AddCursorTool(TCursorStyle style) {
  Changed();
  tools_.push_back(TCursorTool{});
  tools_.back().style = style;
  return ToolCount() - 1;
}

const TCursorTool& TChart::Tool(int index) const {
  return index >= 0 && index < ToolCount() ? tools_[index] : NoTool();
}

TCursorTool& TChart::EditTool(int index) {
  if (index < 0 || index >= ToolCount()) return NoTool();
  Changed();
  return tools_[index];
}

TView3D& TChart::EditView3D() {
  Changed();
  return view3D_;
}

// Margins are percentages of the client size, and label room is added in pixels: at a width of
// 400, a left margin of 3 gives 12, plus 40 for value labels makes 52.
RECT TChart::PlotRect() const {
  const int width = clientSize_.cx, height = clientSize_.cy;
  RECT plot{width * margins_.left / 100, height * margins_.top / 100, width - width * margins_.right / 100,
            height - height * margins_.bottom / 100};
  if (ShowsLabels(Axis(TAxisId::Left))) plot.left += LeftLabelRoom(Axis(TAxisId::Left));
  if (ShowsLabels(Axis(TAxisId::Bottom))) plot.bottom -= kBottomLabelRoom;
  // In a very small window the margins and labels can cross over; the plot then becomes empty
  // rather than inverted.
  plot.right = std::max(plot.right, plot.left);
  plot.bottom = std::max(plot.bottom, plot.top);
  return plot;
}

bool TChart::ValueToPixel(double x, double y, POINT& pixel) const {
  const ChartAxis across = RangeOf(CurrentMinimum(TAxisId::Bottom), CurrentMaximum(TAxisId::Bottom));
  const ChartAxis up = RangeOf(CurrentMinimum(TAxisId::Left), CurrentMaximum(TAxisId::Left));
  const ChartProjection projection(PlotRect(), across, up, false);
  // On failure pixel is left as it was.
  if (!projection.Valid()) return false;
  pixel = projection.ToPixel(x, y);
  return true;
}

bool TChart::PixelToValue(POINT pixel, double& x, double& y) const {
  const ChartAxis across = RangeOf(CurrentMinimum(TAxisId::Bottom), CurrentMaximum(TAxisId::Bottom));
  const ChartAxis up = RangeOf(CurrentMinimum(TAxisId::Left), CurrentMaximum(TAxisId::Left));
  return ChartProjection(PlotRect(), across, up, false).ToData(pixel, x, y);
}

// The listener hears of every press, wherever it falls. Only button 1 inside a flat plot grabs a
// tool: the first active one by index, which jumps to the mouse at once.
void TChart::MouseDown(int button, int shift, POINT point) {
  if (listener_) listener_->OnChartMouseDown(button, shift, point.x, point.y);
  const RECT plot = PlotRect();
  if (button != 1 || view3D_.enabled || !PtInRect(&plot, point)) return;
  for (int i = 0; i < ToolCount(); ++i)
    if (tools_[i].active) {
      draggedTool_ = i;
      MoveCursor(point);
      return;
    }
}

void TChart::MouseMove(int button, int shift, POINT point) {
  if (listener_) listener_->OnChartMouseMove(button, shift, point.x, point.y);
  // A drag goes on until MouseUp, whatever buttons are reported here.
  if (draggedTool_ >= 0) MoveCursor(point);
}

void TChart::MouseUp(int button, int shift, POINT point) {
  // Release of any button ends the drag, and does so before the listener is told. An index of -1
  // means that no tool is held.
  draggedTool_ = -1;
  if (listener_) listener_->OnChartMouseUp(button, shift, point.x, point.y);
}

// A dragged cursor follows the mouse along the directions its lines move
// in, kept inside the plot.
void TChart::MoveCursor(POINT point) {
  const RECT plot = PlotRect();
  // The right and bottom edges lie outside the plot, hence the - 1: in a plot from 52 to 388, a
  // mouse at 500 counts as 387. The inner max keeps the upper bound from falling below the lower
  // one in an empty plot, which clamp does not allow.
  point.x = std::clamp<LONG>(point.x, plot.left, std::max(plot.left, plot.right - 1));
  point.y = std::clamp<LONG>(point.y, plot.top, std::max(plot.top, plot.bottom - 1));
  double x = 0, y = 0;
  if (!PixelToValue(point, x, y)) return;
  TCursorTool& tool = EditTool(draggedTool_);
  // A horizontal line moves only in y and a vertical one only in x; any other style takes both.
  // The listener still gets both coordinates, including the one that did not change.
  if (tool.style != TCursorStyle::Horizontal) tool.x = x;
  if (tool.style != TCursorStyle::Vertical) tool.y = y;
  if (listener_) listener_->OnChartCursorMoved(draggedTool_, tool.x, tool.y);
}

}  // namespace charts
