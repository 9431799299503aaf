#include "charts/Chart2D.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "charts/ChartProjection.h"
#include "win32/Window.h"

namespace charts {
namespace {

// Colours of series nobody styled, in the order series are numbered.
constexpr COLORREF kSeriesColors[] = {RGB(0, 0, 255),   RGB(255, 0, 0),   RGB(0, 128, 0), RGB(255, 0, 255),
                                      RGB(0, 128, 128), RGB(128, 128, 0), RGB(0, 0, 0),   RGB(255, 128, 0)};

SeriesStyle DefaultStyle(int series) {
  SeriesStyle style;
  style.color = kSeriesColors[(series - 1) % std::size(kSeriesColors)];
  style.symbolColor = style.color;
  return style;
}

// The chart's own margins: room for the labels of the axes it shows.
constexpr int kLabelRoom = 44;
constexpr int kBottomRoom = 22;
constexpr int kEdgeRoom = 10;

}  // namespace

Chart2D::Chart2D() {
  for (GroupState& group : groups_) group.data = std::make_unique<ChartData>(static_cast<DataSink&>(*this));
  groups_[1].settings.axis = AxisId::Y2;
  axes_[static_cast<int>(AxisId::Y2)].shown = false;
}

Chart2D::~Chart2D() = default;

void Chart2D::Invalidate(const RECT* area) const {
  if (view_) view_->Invalidate(area);
}

void Chart2D::Changed() {
  ForgetBars();
  lookChanged_ = true;
  if (batch_.Hold())
    heldLook_ = true;
  else
    Invalidate(nullptr);
}

// A batch that changed only data repaints what a change of that data
// does: instruments batch every block's points.
void Chart2D::SetBatched(bool batched) {
  if (batched) return batch_.Begin();
  if (!batch_.End()) return;
  const bool look = std::exchange(heldLook_, false);
  const std::array<bool, 2> data = std::exchange(heldData_, {});
  if (look) return Invalidate(nullptr);
  for (int group : {1, 2})
    if (data[GroupIndex(group)]) ShowDataChange(group);
}

void Chart2D::Refresh() {
  Invalidate(nullptr);
  if (view_) view_->Update();
}

void Chart2D::SetBackground(COLORREF color) {
  background_ = color;
  Changed();
}

void Chart2D::SetClientSize(int width, int height) {
  clientSize_ = SIZE{width, height};
  Changed();
}

ChartArea& Chart2D::EditArea() {
  Changed();
  return area_;
}

ChartAxis& Chart2D::EditAxis(AxisId id) {
  Changed();
  return axes_[static_cast<int>(id)];
}

void Chart2D::SetAxisRange(AxisId id, double minimum, double maximum) {
  const ChartAxis& axis = Axis(id);
  if (axis.minimum == minimum && axis.maximum == maximum) return;
  ChartAxis& edited = EditAxis(id);
  edited.minimum = minimum;
  edited.maximum = maximum;
}

void Chart2D::SetOriginPlacement(AxisId id, OriginPlacement origin) {
  if (Axis(id).origin != origin) EditAxis(id).origin = origin;
}

ChartGroupSettings& Chart2D::EditGroup(int group) {
  Changed();
  return groups_[GroupIndex(group)].settings;
}

ChartAxis Chart2D::AxisInUse(AxisId id) const {
  ChartAxis axis = Axis(id);
  if (!axis.automatic) return axis;
  bool any = false;
  for (int group : {1, 2}) {
    if (id != AxisId::X && Group(group).axis != id) continue;
    const ChartData& data = Data(group);
    for (int series = 1; series <= data.SeriesCount(); ++series) {
      if (!data.IsShown(series)) continue;
      for (int point = data.FirstPoint(series); point <= data.LastPoint(series); ++point) {
        const double y = data.Y(series, point);
        if (data.IsHole(y)) continue;
        const double v = id == AxisId::X ? data.X(series, point) : y;
        axis.minimum = any ? std::min(axis.minimum, v) : v;
        axis.maximum = any ? std::max(axis.maximum, v) : v;
        any = true;
      }
    }
  }
  return axis;
}

SeriesStyle Chart2D::Style(int group, int series) const {
  const std::vector<SeriesStyle>& styles = groups_[GroupIndex(group)].styles;
  if (series >= 1 && series <= static_cast<int>(styles.size())) return styles[series - 1];
  return DefaultStyle(std::max(series, 1));
}

SeriesStyle& Chart2D::EditStyle(int group, int series) {
  Changed();
  std::vector<SeriesStyle>& styles = groups_[GroupIndex(group)].styles;
  series = std::max(series, 1);
  while (static_cast<int>(styles.size()) < series) styles.push_back(DefaultStyle(static_cast<int>(styles.size()) + 1));
  return styles[series - 1];
}

std::vector<std::u16string>& Chart2D::EditSeriesLabels(int group) {
  Changed();
  return groups_[GroupIndex(group)].labels;
}

ChartLegend& Chart2D::EditLegend() {
  Changed();
  return legend_;
}

ChartMarker& Chart2D::EditMarker() {
  Changed();
  return marker_;
}

// The frame, the axes and their labels stay as they are while the ranges
// do: only the plot's content is repainted.
void Chart2D::DataChanged(ChartData& data) {
  if (batch_.Hold()) {
    heldData_[GroupIndex(GroupOf(data))] = true;
    return;
  }
  ShowDataChange(GroupOf(data));
}

void Chart2D::ShowDataChange(int group) {
  if (AxesFollowData()) {
    ForgetBars();
    return Invalidate(nullptr);
  }
  const RECT content = ContentRect();
  if (!InvalidateChangedBars(group, content) && !InvalidateGrownAreas(group, content)) Invalidate(&content);
}

namespace {

// The pixels in which two pictures of a bar differ: when one edge moved
// alone, the strip it swept, with the row or column inside the bar that an
// outline takes on either side; else both rectangles.
RECT BarChange(const RECT& a, const RECT& b) {
  const bool sameColumns = a.left == b.left && a.right == b.right;
  const bool sameRows = a.top == b.top && a.bottom == b.bottom;
  if (sameColumns && a.bottom == b.bottom) return RECT{a.left, std::min(a.top, b.top), a.right, std::max(a.top, b.top) + 1};
  if (sameColumns && a.top == b.top)
    return RECT{a.left, std::min(a.bottom, b.bottom) - 1, a.right, std::max(a.bottom, b.bottom)};
  if (sameRows && a.left == b.left)
    return RECT{std::min(a.right, b.right) - 1, a.top, std::max(a.right, b.right), a.bottom};
  if (sameRows && a.right == b.right) return RECT{std::min(a.left, b.left), a.top, std::max(a.left, b.left) + 1, a.bottom};
  RECT both;
  UnionRect(&both, &a, &b);
  return both;
}

}  // namespace

// A bar's new value repaints the strip between its old and new ends, not
// the whole plot: instruments set their bars every block.
bool Chart2D::InvalidateChangedBars(int group, const RECT& content) {
  const ChartType type = Group(group).type;
  if (type != ChartType::Bar && type != ChartType::StackedBar) return false;
  NotedBars& noted = notedBars_[GroupIndex(group)];
  std::vector<PlacedBar>& now = placedBars_;
  PlaceBars(group, now);
  const bool known = noted.known && area_.depth <= 0 && noted.bars.size() == now.size();
  for (size_t i = 0; known && i < now.size(); ++i) {
    const RECT& before = noted.bars[i].rect;
    const RECT& after = now[i].rect;
    const bool sameSeries = noted.bars[i].series == now[i].series;
    if (sameSeries && EqualRect(&before, &after)) continue;
    RECT changed;
    if (sameSeries)
      changed = BarChange(before, after);
    else
      UnionRect(&changed, &before, &after);
    // Pixels under an axis line show the axis whatever the bars do.
    if (IntersectRect(&changed, &changed, &content)) Invalidate(&changed);
  }
  noted.bars.swap(now);
  noted.known = true;
  return known;
}

void Chart2D::ForgetBars() {
  for (NotedBars& noted : notedBars_) noted.known = false;
}

bool Chart2D::AxesFollowData() const {
  for (AxisId id : {AxisId::X, AxisId::Y, AxisId::Y2}) {
    const ChartAxis& axis = Axis(id);
    // An axis not shown still places its group's points.
    if (axis.automatic) return true;
  }
  return false;
}

void Chart2D::PointsAppended(ChartData& data, int series, int first, int last) {
  if (batch_.Active()) return DataChanged(data);
  const int group = GroupOf(data);
  const ChartProjection projection = Projection(group);
  // Bars and areas of other points change with a new one, and ranges that
  // follow the data move everything; only a line's new stretch can be
  // repainted alone.
  if (Group(group).type != ChartType::Plot || !projection.Valid() || AxesFollowData()) return DataChanged(data);
  const RECT plot = projection.Plot();
  RECT box{plot.right, plot.bottom, plot.left, plot.top};
  for (int point = std::max(first - 1, data.FirstPoint(series)); point <= last; ++point) {
    const double y = data.Y(series, point);
    if (data.IsHole(y)) continue;
    const POINT p = projection.ToPixel(data.X(series, point), y);
    box = RECT{std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x + 1), std::max(box.bottom, p.y + 1)};
  }
  if (box.left >= box.right) return;
  // The pen and symbols reach past the points themselves.
  const SeriesStyle style = Style(group, series);
  const int reach = std::max(style.lineWidth, style.symbol == SymbolShape::None ? 0 : style.symbolSize) / 2 + 1;
  InflateRect(&box, reach, reach);
  // Pixels under an axis line show the axis whatever the points do.
  const RECT content = ContentRect();
  if (IntersectRect(&box, &box, &content)) Invalidate(&box);
}

PlotMargins Chart2D::Margins() const {
  PlotMargins margins = area_.margins;
  const bool swapped = area_.horizontal;
  const ChartAxis& x = Axis(AxisId::X);
  const ChartAxis& y2 = Axis(AxisId::Y2);
  const bool xLabels = x.shown && x.annotation != Annotation::Hidden;
  if (margins.top < 0) margins.top = swapped && y2.shown ? kBottomRoom : kEdgeRoom;
  if (margins.bottom < 0) margins.bottom = swapped ? kBottomRoom : (xLabels ? kBottomRoom : kEdgeRoom);
  // Upright, the value axes' labels stand beside the plot: their room
  // grows with their widest label, so that none loses its first digits.
  const RECT area = AreaRect();
  const int height = area.bottom - area.top - margins.top - margins.bottom;
  const int y2Room = !y2.shown ? kEdgeRoom
                     : area_.y2Space > 0 ? area_.y2Space
                     : swapped ? kLabelRoom
                               : VerticalLabelRoom(AxisId::Y2, height, kLabelRoom);
  if (margins.left < 0)
    margins.left = swapped ? (xLabels ? kLabelRoom : kEdgeRoom) : VerticalLabelRoom(AxisId::Y, height, kLabelRoom);
  if (margins.right < 0) margins.right = swapped ? kEdgeRoom : y2Room;
  return margins;
}

RECT Chart2D::AreaRect() const {
  const RECT& area = area_.location;
  return IsRectEmpty(&area) ? RECT{0, 0, clientSize_.cx, clientSize_.cy} : area;
}

RECT Chart2D::PlotRect() const {
  const RECT area = AreaRect();
  const PlotMargins margins = Margins();
  RECT plot{area.left + margins.left, area.top + margins.top, area.right - margins.right, area.bottom - margins.bottom};
  if (plot.right < plot.left) plot.right = plot.left;
  if (plot.bottom < plot.top) plot.bottom = plot.top;
  return plot;
}

RECT Chart2D::ContentRect() const {
  RECT content = PlotRect();
  const bool swapped = area_.horizontal;
  const ChartAxis x = AxisInUse(AxisId::X), y = AxisInUse(AxisId::Y), y2 = AxisInUse(AxisId::Y2);
  // The axes are drawn only when their projection is valid.
  if (!ChartProjection(content, x, y, swapped).Valid()) return content;
  const RECT plot = content;
  auto cut = [&](bool shown, bool vertical, bool far) {
    if (!shown) return;
    if (vertical && far) content.right = std::min(content.right, plot.right - 1);
    if (vertical && !far) content.left = std::max(content.left, plot.left + 1);
    if (!vertical && far) content.bottom = std::min(content.bottom, plot.bottom - 1);
    if (!vertical && !far) content.top = std::max(content.top, plot.top + 1);
  };
  // Where each axis is drawn: x along the bottom (the left when the chart
  // is turned), y along the left (the bottom), y2 along the right (the top).
  cut(x.shown, swapped, !swapped);
  cut(y.shown, !swapped, swapped);
  cut(y2.shown && ChartProjection(plot, x, y2, swapped).Valid(), !swapped, !swapped);
  if (content.right < content.left) content.right = content.left;
  if (content.bottom < content.top) content.bottom = content.top;
  return content;
}

ChartProjection Chart2D::Projection(int group) const {
  return ChartProjection(PlotRect(), AxisInUse(AxisId::X), AxisInUse(Group(group).axis), area_.horizontal);
}

bool Chart2D::DataToPixel(int group, double x, double y, int& px, int& py) const {
  const ChartProjection projection = Projection(group);
  if (!projection.Valid()) return false;
  const POINT pixel = projection.ToPixel(x, y);
  px = pixel.x;
  py = pixel.y;
  return true;
}

bool Chart2D::PixelToData(int group, int px, int py, double& x, double& y) const {
  return Projection(group).ToData(POINT{px, py}, x, y);
}

HoverState Chart2D::HoverAt(POINT point) const {
  const RECT plot = PlotRect();
  return PtInRect(&plot, point) ? HoverState::Plot : HoverState::Outside;
}

}  // namespace charts
