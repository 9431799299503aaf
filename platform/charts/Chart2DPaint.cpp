// Drawing the 2-D chart with GDI: background, grids, the groups' lines,
// bars and areas, the marker, the axes and the owner's overlay.
#include <algorithm>
#include <cmath>

#include "charts/Chart2D.h"
#include "charts/ChartDrawing.h"
#include "charts/ChartProjection.h"
#include "gdi/Gdi.h"
#include "win32/User.h"

namespace charts {
namespace {

// Pixels between axis labels along the axis.
constexpr int kChart2DXLabelRoom = 70;
constexpr int kChart2DYLabelRoom = 30;

COLORREF Darker(COLORREF color) { return RGB(GetRValue(color) * 2 / 3, GetGValue(color) * 2 / 3, GetBValue(color) * 2 / 3); }

bool SegmentInside(POINT a, POINT b, const RECT& area) {
  return std::max(a.x, b.x) >= area.left && std::min(a.x, b.x) < area.right && std::max(a.y, b.y) >= area.top &&
         std::min(a.y, b.y) < area.bottom;
}

void PaintSymbol(HDC hdc, POINT p, const SeriesStyle& style) {
  const int half = std::max(style.symbolSize, 1) / 2;
  const RECT box{p.x - half, p.y - half, p.x + half + 1, p.y + half + 1};
  ScopedObject pen(hdc, CreatePen(PS_SOLID, 1, style.symbolColor));
  switch (style.symbol) {
    case SymbolShape::None:
      return;
    case SymbolShape::Dot: {
      ScopedObject brush(hdc, CreateSolidBrush(style.symbolColor));
      Ellipse(hdc, box.left, box.top, box.right, box.bottom);
      return;
    }
    case SymbolShape::Box:
    case SymbolShape::Square: {
      ScopedObject brush(hdc, CreateSolidBrush(style.symbolColor));
      Rectangle(hdc, box.left, box.top, box.right, box.bottom);
      return;
    }
    case SymbolShape::Circle: {
      SelectObject(hdc, GetStockObject(NULL_BRUSH));
      Ellipse(hdc, box.left, box.top, box.right, box.bottom);
      return;
    }
    case SymbolShape::Triangle:
    case SymbolShape::Diamond: {
      ScopedObject brush(hdc, CreateSolidBrush(style.symbolColor));
      const POINT triangle[] = {{p.x, box.top}, {box.right - 1, box.bottom - 1}, {box.left, box.bottom - 1}};
      const POINT diamond[] = {{p.x, box.top}, {box.right - 1, p.y}, {p.x, box.bottom - 1}, {box.left, p.y}};
      if (style.symbol == SymbolShape::Triangle)
        Polygon(hdc, triangle, 3);
      else
        Polygon(hdc, diamond, 4);
      return;
    }
    case SymbolShape::VerticalLine:
    case SymbolShape::HorizontalLine:
    case SymbolShape::Cross:
    case SymbolShape::Star:
      break;
  }
  DrawCrossLines(hdc, p, box, style.symbol != SymbolShape::HorizontalLine, style.symbol != SymbolShape::VerticalLine);
  if (style.symbol == SymbolShape::Star) {
    MoveToEx(hdc, box.left, box.top, nullptr);
    LineTo(hdc, box.right, box.bottom);
    MoveToEx(hdc, box.right - 1, box.top, nullptr);
    LineTo(hdc, box.left - 1, box.bottom);
  }
}

std::u16string AxisLabel(const ChartAxis& axis, double value, double step) {
  if (axis.annotation == Annotation::TimeLabels) return TimeLabel(axis.timeBase + value);
  return axis.labelDecimals >= 0 ? FixedLabel(value, axis.labelDecimals) : ValueLabel(value, step);
}

// Appends the labelled values of an axis: at its number spacing when it
// has one, else at a round step that leaves room for the labels.
void AppendLabelValues(const ChartAxis& axis, int length, bool vertical, std::vector<double>& values) {
  if (axis.numberSpacing > 0) return AppendSpacedValues(axis.minimum, axis.maximum, axis.numberSpacing, values);
  AppendTickValues(axis.minimum, axis.maximum, length, vertical ? kChart2DYLabelRoom : kChart2DXLabelRoom, values);
}

std::vector<double> LabelValues(const ChartAxis& axis, int length, bool vertical) {
  std::vector<double> values;
  AppendLabelValues(axis, length, vertical, values);
  return values;
}

// Where an axis's ticks fall along an edge of the plot, labelled ticks
// first; `marks` keeps its buffers.
void PlaceAxis(const ChartAxis& axis, const ChartProjection& along, Edge edge, Chart2D::FrameState::Marks& marks) {
  const RECT& plot = along.Plot();
  const bool vertical = edge == Edge::Left || edge == Edge::Right;
  marks.drawn = true;
  marks.edge = edge;
  marks.along = plot;
  marks.look = axis;
  marks.look.minimum = marks.look.maximum = 0;
  marks.values.clear();
  AppendLabelValues(axis, vertical ? plot.bottom - plot.top : plot.right - plot.left, vertical, marks.values);
  marks.labelled = marks.values.size();
  AppendSpacedValues(axis.minimum, axis.maximum, axis.tickSpacing, marks.values);
  // The axis is the projection's y for the edges of y and x for the others.
  marks.at.clear();
  for (double value : marks.values) {
    const POINT p = vertical == along.Swapped() ? along.ToPixel(value, 0) : along.ToPixel(0, value);
    marks.at.push_back(static_cast<int>(vertical ? p.y : p.x));
  }
}

// An axis's title beyond its far end, clear of its tick labels, which
// stand outside the plot: right of the end of an axis along the bottom or
// the top, on the plot's side of its line; above the top of an axis along
// a side, on the plot's side of it.
void PaintAxisTitle(HDC hdc, const ChartAxis& axis, const RECT& plot, Edge edge) {
  constexpr int kGap = 3;
  ScopedObject font(hdc, MakeLabelFont(axis.fontSize));
  if (edge == Edge::Bottom) {
    DrawLabel(hdc, plot.right + kGap, plot.bottom - 1 - kGap, axis.title, TA_LEFT | TA_BOTTOM, axis.titleColor);
    return;
  }
  if (edge == Edge::Top) {
    DrawLabel(hdc, plot.right + kGap, plot.top + kGap, axis.title, TA_LEFT | TA_TOP, axis.titleColor);
    return;
  }
  const int line = edge == Edge::Left ? plot.left : plot.right - 1;
  DrawLabel(hdc, line + (edge == Edge::Left ? kGap : -kGap), plot.top - kGap, axis.title,
            (edge == Edge::Left ? TA_LEFT : TA_RIGHT) | TA_BOTTOM, axis.titleColor);
}

// `client`: the chart window's area, which every label keeps within.
void PaintAxis(HDC hdc, const Chart2D::FrameState::Marks& placed, const RECT& client) {
  const ChartAxis& axis = placed.look;
  const double step = placed.labelled > 1 ? placed.values[1] - placed.values[0] : 1;
  std::vector<AxisMark> marks;
  marks.reserve(placed.values.size());
  for (size_t i = 0; i < placed.values.size(); ++i)
    marks.push_back(AxisMark{placed.at[i], i < placed.labelled ? AxisLabel(axis, placed.values[i], step) : std::u16string(),
                             axis.lineColor});
  PaintAxisMarks(hdc, placed.along, placed.edge, axis.lineColor, axis.fontSize, marks, axis.annotation != Annotation::Hidden,
                 &client);
  if (!axis.title.empty()) PaintAxisTitle(hdc, axis, placed.along, placed.edge);
}

// The projection the x axis is drawn along: the plot's, or the plot cut
// at the row where the axis crosses the value axis's origin, so that its
// line and labels sit there.
ChartProjection XAxisPlace(const ChartAxis& x, const ChartAxis& y, const ChartProjection& alongY, bool swapped) {
  if (!x.crossesAtValueOrigin || swapped) return alongY;
  RECT plot = alongY.Plot();
  plot.bottom = std::clamp<LONG>(alongY.ToPixel(0, y.OriginValue()).y + 1, plot.top + 1, plot.bottom);
  return ChartProjection(plot, x, y, false);
}

// Where the grid lines of one axis cross the plot: at its label steps.
void AppendGridPositions(const ChartAxis& axis, const ChartProjection& along, bool vertical, std::vector<int>& positions) {
  const RECT& plot = along.Plot();
  const int length = vertical ? plot.bottom - plot.top : plot.right - plot.left;
  for (double tick : LabelValues(axis, length, vertical)) {
    const POINT p = vertical == along.Swapped() ? along.ToPixel(tick, 0) : along.ToPixel(0, tick);
    positions.push_back(vertical ? p.y : p.x);
  }
}

// Every line pattern repeats within this many pixels.
constexpr long long kPatternRepeat = 24;

// Grid lines of one axis across the plot, at its label steps. Rows across
// moving paper start their pattern at a fixed column of the paper, so that
// their dots move with it.
void PaintGrid(HDC hdc, const ChartAxis& axis, const ChartProjection& along, bool vertical) {
  if (axis.grid.pattern == LinePattern::None) return;
  std::vector<int> positions;
  AppendGridPositions(axis, along, vertical, positions);
  RECT lines = along.Plot();
  if (vertical && along.Paper()) {
    const long long origin = static_cast<long long>(along.PaperOrigin());
    lines.left -= static_cast<LONG>((origin % kPatternRepeat + kPatternRepeat) % kPatternRepeat);
  }
  PaintGridLines(hdc, lines, vertical, positions, axis.grid.pattern, axis.grid.color);
}

}  // namespace

int Chart2D::VerticalLabelRoom(AxisId id, int length, int least) const {
  // The gap PaintAxisMarks leaves between the plot's edge and a label, and
  // a pixel for the label's own side bearing.
  constexpr int kTickAndGap = 4 + 2 + 1;
  const ChartAxis axis = AxisInUse(id);
  if (!axis.shown || axis.annotation == Annotation::Hidden || length <= 0) return least;
  MeasuredLabelRoom& kept = labelRooms_[static_cast<size_t>(id)];
  if (kept.length == length && kept.least == least && kept.look == axis) return kept.room;
  const std::vector<double> values = LabelValues(axis, length, true);
  const double step = values.size() > 1 ? values[1] - values[0] : 1;
  HDC hdc = CreateCompatibleDC(nullptr);
  int widest = 0;
  {
    ScopedObject font(hdc, MakeLabelFont(axis.fontSize));
    for (double value : values) {
      const std::u16string label = AxisLabel(axis, value, step);
      SIZE size{};
      GetTextExtentPoint32(hdc, label.c_str(), static_cast<int>(label.size()), &size);
      widest = std::max<int>(widest, size.cx);
    }
  }
  DeleteDC(hdc);
  kept = MeasuredLabelRoom{axis, length, least, std::max(least, widest + kTickAndGap)};
  return kept.room;
}

void Chart2D::Paint(HDC hdc, const RECT& clip) const {
  PaintChart(hdc, clip);
  PaintOverlay(hdc);
}

bool Chart2D::AxisInContent() const {
  const ChartAxis& x = Axis(AxisId::X);
  return x.crossesAtValueOrigin && x.shown && !area_.horizontal &&
         ChartProjection(PlotRect(), AxisInUse(AxisId::X), AxisInUse(AxisId::Y), false).Valid();
}

bool Chart2D::Framed(const RECT& clip) const {
  // An axis drawn across the content is drawn again over whatever the
  // content's points paint.
  if (AxisInContent()) return true;
  const RECT content = ContentRect();
  RECT outside{};
  return !(UnionRect(&outside, &clip, &content) && EqualRect(&outside, &content));
}

void Chart2D::PaintChart(HDC hdc, const RECT& clip, HDC backdrop, HDC frame) const {
  ++paintCount_;
  const RECT plot = PlotRect();
  // A completion or a change of the data repaints inside the plot's
  // content only: the frame, axes and labels around it (text is the
  // dearest thing to draw) stay as they are.
  const RECT content = ContentRect();
  const bool framed = Framed(clip);
  const int saved = SaveDC(hdc);
  if (framed && frame)
    BitBlt(hdc, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top, frame, clip.left, clip.top,
           SRCCOPY);
  else if (framed)
    FillSolid(hdc, RECT{0, 0, clientSize_.cx, clientSize_.cy}, background_);
  // With a kept frame, the pixels around the content (the axis lines over
  // the plot's edges) are the frame's: the plot is drawn inside the content.
  // A fill clipped at a column draws that column otherwise than one running
  // across it, so the plot is drawn across the axis lines' columns, which
  // the frame then covers again.
  if (frame) IntersectClipRect(hdc, plot.left, content.top, plot.right, content.bottom);
  if (backdrop) {
    RECT copied;
    if (IntersectRect(&copied, &clip, &plot))
      BitBlt(hdc, copied.left, copied.top, copied.right - copied.left, copied.bottom - copied.top, backdrop,
             copied.left, copied.top, SRCCOPY);
    IntersectClipRect(hdc, plot.left, plot.top, plot.right, plot.bottom);
    // Drawn grids leave the DC's background mode transparent for what
    // follows; copied ones must too.
    if (GridsShown()) SetBkMode(hdc, TRANSPARENT);
  } else {
    PaintBackdrop(hdc);
  }
  for (int group : {1, 2}) PaintGroup(hdc, clip, group);
  PaintMarker(hdc);
  RestoreDC(hdc, saved);
  if (frame) {
    for (const RECT& beside : {RECT{plot.left, content.top, content.left, content.bottom},
                               RECT{content.right, content.top, plot.right, content.bottom}}) {
      RECT copied;
      if (IntersectRect(&copied, &beside, &clip))
        BitBlt(hdc, copied.left, copied.top, copied.right - copied.left, copied.bottom - copied.top, frame, copied.left,
               copied.top, SRCCOPY);
    }
  }
  if (framed) {
    const int axesSaved = SaveDC(hdc);
    if (!frame) PaintAxes(hdc);
    PaintLegend(hdc);
    RestoreDC(hdc, axesSaved);
  }
}

void Chart2D::PaintLegend(HDC hdc) const {
  if (!legend_.shown) return;
  struct Entry {
    SeriesStyle style;
    const std::u16string* label;
  };
  std::vector<Entry> entries;
  for (int group : {1, 2}) {
    const std::vector<std::u16string>& labels = SeriesLabels(group);
    for (int series = 1; series <= static_cast<int>(labels.size()); ++series)
      if (!labels[series - 1].empty()) entries.push_back({Style(group, series), &labels[series - 1]});
  }
  if (entries.empty()) return;
  constexpr int kPadding = 4;
  constexpr int kSample = 24;
  constexpr int kGap = 4;
  ScopedObject font(hdc, MakeLabelFont(legend_.fontSize));
  TEXTMETRIC metrics{};
  GetTextMetrics(hdc, &metrics);
  const int row = metrics.tmHeight + 2;
  const bool vertical = legend_.orientation == LegendOrientation::Vertical;
  std::vector<int> widths;
  for (const Entry& entry : entries) {
    SIZE text{};
    GetTextExtentPoint32(hdc, entry.label->c_str(), static_cast<int>(entry.label->size()), &text);
    widths.push_back(kSample + kGap + text.cx);
  }
  const int widest = *std::max_element(widths.begin(), widths.end());
  int across = 0;
  for (int width : widths) across += width + kPadding;
  const int count = static_cast<int>(entries.size());
  const RECT box{legend_.location.x, legend_.location.y,
                 legend_.location.x + (vertical ? widest + 2 * kPadding : across + kPadding),
                 legend_.location.y + (vertical ? count * row : row) + 2 * kPadding};
  FillSolid(hdc, box, legend_.background);
  int x = box.left + kPadding;
  int y = box.top + kPadding;
  for (int i = 0; i < count; ++i) {
    const SeriesStyle& style = entries[i].style;
    const int middle = y + row / 2;
    {
      ScopedObject pen(hdc, MakePen(style.pattern, style.lineWidth, style.color));
      MoveToEx(hdc, x, middle, nullptr);
      LineTo(hdc, x + kSample, middle);
    }
    DrawLabel(hdc, x + kSample + kGap, y + 1, *entries[i].label, TA_LEFT | TA_TOP, RGB(0, 0, 0));
    if (vertical)
      y += row;
    else
      x += widths[i] + kPadding;
  }
}

void Chart2D::PaintOverlay(HDC hdc) const {
  if (!overlay_) return;
  const int saved = SaveDC(hdc);
  overlay_(hdc, PlotRect());
  RestoreDC(hdc, saved);
}

// Leaves the DC clipped to the plot.
void Chart2D::PaintBackdrop(HDC hdc) const {
  const RECT plot = PlotRect();
  FillSolid(hdc, plot, area_.plotBackground);
  IntersectClipRect(hdc, plot.left, plot.top, plot.right, plot.bottom);
  PaintGrids(hdc);
}

bool Chart2D::GridsShown() const {
  const auto shown = [&](AxisId id) { return Axis(id).grid.pattern != LinePattern::None; };
  return shown(AxisId::X) || shown(AxisId::Y) || (Axis(AxisId::Y2).shown && shown(AxisId::Y2));
}

Chart2D::BackdropState Chart2D::Backdrop() const {
  return BackdropState{PlotRect(),
                       area_.plotBackground,
                       area_.horizontal,
                       Group(1).axis,
                       Axis(AxisId::Y2).shown,
                       {AxisInUse(AxisId::X), AxisInUse(AxisId::Y), AxisInUse(AxisId::Y2)}};
}

bool Chart2D::BackdropState::operator==(const BackdropState& other) const {
  return EqualRect(&plot, &other.plot) && background == other.background && horizontal == other.horizontal &&
         group1Axis == other.group1Axis && y2Shown == other.y2Shown && axes == other.axes;
}

void Chart2D::PaintGrids(HDC hdc) const {
  const ChartProjection x = Projection(1);
  PaintGrid(hdc, AxisInUse(AxisId::X), x, area_.horizontal);
  PaintGrid(hdc, AxisInUse(AxisId::Y), x, !area_.horizontal);
  if (Axis(AxisId::Y2).shown) {
    const ChartProjection y2(PlotRect(), AxisInUse(AxisId::X), AxisInUse(AxisId::Y2), area_.horizontal);
    PaintGrid(hdc, AxisInUse(AxisId::Y2), y2, !area_.horizontal);
  }
}

void Chart2D::AppendXGridColumns(std::vector<int>& columns) const {
  const ChartAxis x = AxisInUse(AxisId::X);
  if (x.grid.pattern != LinePattern::None) AppendGridPositions(x, Projection(1), area_.horizontal, columns);
}

void Chart2D::PaintGroup(HDC hdc, const RECT& clip, int group) const {
  // Points are drawn clipped to the plot: an empty one (margins wider than
  // a small chart) shows none of them, however many there are.
  const ChartProjection projection = Projection(group);
  if (!projection.Valid() || IsRectEmpty(&projection.Plot())) return;
  switch (Group(group).type) {
    case ChartType::Plot:
      PaintLines(hdc, clip, group);
      return;
    case ChartType::Bar:
    case ChartType::StackedBar:
      PaintBars(hdc, group);
      return;
    case ChartType::Area:
      PaintAreas(hdc, clip, group);
      return;
  }
}

// The points of a drawn run that can reach into `area`: where x ascends
// along the run (a time graph) they are found by bisection, so a completion
// does not walk the whole series; otherwise the whole run.
std::pair<int, int> PointsReaching(const ChartData& data, int series, const ChartProjection& projection,
                                   const RECT& area) {
  const int first = data.FirstPoint(series), last = data.LastPoint(series);
  const std::vector<double>& xs = data.Xs(series);
  double low = 0, high = 0, unused = 0;
  if (projection.Swapped() || !projection.ToData(POINT{area.left, 0}, low, unused) ||
      !projection.ToData(POINT{area.right, 0}, high, unused) || !data.XAscends(series, first, last))
    return {first, last};
  if (low > high) return {first, last};  // a reversed axis: rare enough to draw whole
  const auto begin = xs.begin() + (first - 1), end = xs.begin() + last;
  // One point either side joins the run to its neighbours outside.
  const int from = static_cast<int>(std::lower_bound(begin, end, low) - xs.begin());
  const int to = static_cast<int>(std::upper_bound(begin, end, high) - xs.begin()) + 1;
  return {std::max(first, from), std::min(last, to)};
}

// Each drawn run of a series is one polyline, broken at hole values; only
// the segments that reach into `clip` are drawn, so a completion repaints
// its few new segments and not the whole series.
// The points of one stroked polyline at most.
constexpr size_t kStrokeRun = 16;
// The paper columns of one stroked polyline on paper.
constexpr double kPaperBand = 8;

void Chart2D::PaintLines(HDC hdc, const RECT& clip, int group) const {
  const ChartData& data = Data(group);
  const ChartProjection projection = Projection(group);
  for (int series = 1; series <= data.SeriesCount(); ++series) {
    if (!data.IsShown(series) || data.LastPoint(series) < data.FirstPoint(series)) continue;
    const SeriesStyle style = Style(group, series);
    RECT reach = clip;
    InflateRect(&reach, style.lineWidth + style.symbolSize, style.lineWidth + style.symbolSize);
    const auto [first, last] = PointsReaching(data, series, projection, reach);
    {
      ScopedObject pen(hdc, MakePen(style.pattern, style.lineWidth, style.color));
      SetBkMode(hdc, TRANSPARENT);
      StrokeRun(hdc, group, series, projection, style, reach, first, last);
    }
    if (style.symbol == SymbolShape::None) continue;
    const std::vector<double>& xs = data.Xs(series);
    const std::vector<double>& ys = data.Ys(series);
    for (int i = first - 1; i < last; ++i) {
      const POINT p = projection.ToPixel(xs[i], ys[i]);
      if (!data.IsHole(ys[i]) && SegmentInside(p, p, reach)) PaintSymbol(hdc, p, style);
    }
  }
}

void Chart2D::StrokeRun(HDC hdc, int group, int series, const ChartProjection& projection, const SeriesStyle& style,
                        const RECT& reach, int from, int to) const {
  const ChartData& data = Data(group);
  const bool paper = projection.Paper();
  const std::vector<double>& xs = data.Xs(series);
  const std::vector<double>& ys = data.Ys(series);
  std::vector<POINT>& run = runPoints_;
  run.clear();
  auto flush = [&] {
    if (run.size() >= 2 && style.pattern != LinePattern::None) Polyline(hdc, run.data(), static_cast<int>(run.size()));
    run.clear();
  };
  POINT previous{};
  double previousBand = 0;
  bool havePrevious = false;
  for (int i = from - 1; i < to; ++i) {
    if (data.IsHole(ys[i])) {
      flush();
      havePrevious = false;
      continue;
    }
    const POINT p = projection.ToPixel(xs[i], ys[i]);
    // On paper the pieces end where a point enters the next band of
    // paper columns, wherever the drawing started: a wide pen joins its
    // pieces with other pixels than it draws round a join, and a moved
    // picture must join where a fresh one does.
    const double band = paper ? std::floor(projection.PaperPixel(xs[i]) / kPaperBand) : 0;
    if (havePrevious && SegmentInside(previous, p, reach)) {
      if (paper && band != previousBand) flush();
      if (run.empty()) run.push_back(previous);
      run.push_back(p);
      // Dense traces cross themselves all over: the stroker's work grows
      // with the crossings of one path, so long runs go out in pieces.
      if (!paper && run.size() >= kStrokeRun) {
        flush();
        run.push_back(p);
      }
    } else {
      flush();
    }
    previous = p;
    previousBand = band;
    havePrevious = true;
  }
  flush();
}

// Bars stand on the y axis's origin; the shown series of a point share its
// slot side by side, or stack on each other.
void Chart2D::PlaceBars(int group, std::vector<PlacedBar>& bars) const {
  bars.clear();
  const ChartData& data = Data(group);
  const ChartProjection projection = Projection(group);
  const ChartAxis yAxis = AxisInUse(Group(group).axis);
  const bool stacked = Group(group).type == ChartType::StackedBar;
  std::vector<int>& shown = barSeries_;
  shown.clear();
  int points = 0;
  for (int series = 1; series <= data.SeriesCount(); ++series)
    if (data.IsShown(series)) {
      shown.push_back(series);
      points = std::max(points, data.LastPoint(series));
    }
  if (shown.empty() || points == 0) return;
  // A point's slot is the distance to its neighbour along x (one unit for
  // a single point).
  const double x1 = data.X(shown[0], 1);
  const double x2 = data.X(shown[0], 2);
  const double spacing = points > 1 && !data.IsHole(x2) && x2 != x1 ? std::abs(x2 - x1) : 1.0;
  const POINT a = projection.ToPixel(x1, 0);
  const POINT b = projection.ToPixel(x1 + spacing, 0);
  const int slot = area_.horizontal ? std::abs(b.y - a.y) : std::abs(b.x - a.x);
  const int cluster = std::max(1, slot * area_.clusterWidth / 100);
  const int width = stacked ? cluster : std::max(1, cluster / static_cast<int>(shown.size()));
  const double origin = yAxis.OriginValue();
  for (int point = 1; point <= points; ++point) {
    // Stacks grow away from the origin: values below it stack downwards on
    // their own, so a mirrored series does not start from the top of the
    // series above the axis.
    double upperBase = origin, lowerBase = origin;
    for (size_t k = 0; k < shown.size(); ++k) {
      const int series = shown[k];
      const double y = data.Y(series, point);
      if (point < data.FirstPoint(series) || point > data.LastPoint(series) || data.IsHole(y)) continue;
      double& base = y < 0 ? lowerBase : upperBase;
      const double x = data.X(series, point);
      const double top = stacked ? base + y : y;
      const POINT from = projection.ToPixel(x, stacked ? base : origin);
      const POINT to = projection.ToPixel(x, top);
      base = stacked ? top : base;
      const int start = (area_.horizontal ? from.y : from.x) - cluster / 2 + (stacked ? 0 : static_cast<int>(k) * width);
      const RECT bar = area_.horizontal
                           ? RECT{std::min(from.x, to.x), start, std::max(from.x, to.x) + 1, start + width}
                           : RECT{start, std::min(from.y, to.y), start + width, std::max(from.y, to.y) + 1};
      bars.push_back(PlacedBar{series, bar, width});
    }
  }
}

void Chart2D::PaintBars(HDC hdc, int group) const {
  std::vector<PlacedBar>& bars = placedBars_;
  PlaceBars(group, bars);
  for (const PlacedBar& placed : bars) {
    const RECT& bar = placed.rect;
    const SeriesStyle style = Style(group, placed.series);
    if (area_.depth > 0) {
      // The bar's side and top, pushed back into the depth.
      const int deep = placed.width * area_.depth / 100;
      const int dx = static_cast<int>(std::lround(deep * std::cos(area_.rotation * M_PI / 180)));
      const int dy = static_cast<int>(std::lround(deep * std::sin(area_.elevation * M_PI / 180)));
      const POINT side[] = {{bar.right, bar.top}, {bar.right + dx, bar.top - dy}, {bar.right + dx, bar.bottom - dy}, {bar.right, bar.bottom}};
      const POINT lid[] = {{bar.left, bar.top}, {bar.left + dx, bar.top - dy}, {bar.right + dx, bar.top - dy}, {bar.right, bar.top}};
      ScopedObject brush(hdc, CreateSolidBrush(Darker(style.color)));
      ScopedObject pen(hdc, CreatePen(PS_SOLID, 1, Darker(style.color)));
      Polygon(hdc, side, 4);
      Polygon(hdc, lid, 4);
    }
    FillSolid(hdc, bar, style.color);
    if (area_.barOutline) {
      HBRUSH frame = CreateSolidBrush(RGB(0, 0, 0));
      FrameRect(hdc, &bar, frame);
      DeleteObject(frame);
    }
  }
}

// A filled area runs from the origin up to each drawn run of points and
// back; later series are drawn over earlier ones. Only the points that
// reach into `clip` are outlined (a time graph's, found by bisection):
// inside the clip the area is the same, bounded by the same stretch of the
// line and the origin's row, and a moved picture draws its strips without
// filling the whole area for each.
void Chart2D::PaintAreas(HDC hdc, const RECT& clip, int group) const {
  const ChartData& data = Data(group);
  const ChartProjection projection = Projection(group);
  const double origin = AxisInUse(Group(group).axis).OriginValue();
  std::vector<POINT>& outline = runPoints_;
  outline.clear();
  for (int series = 1; series <= data.SeriesCount(); ++series) {
    if (!data.IsShown(series) || data.LastPoint(series) < data.FirstPoint(series)) continue;
    const SeriesStyle style = Style(group, series);
    RECT reach = clip;
    InflateRect(&reach, style.lineWidth + 1, style.lineWidth + 1);
    const auto [first, last] = PointsReaching(data, series, projection, reach);
    ScopedObject brush(hdc, CreateSolidBrush(style.color));
    ScopedObject pen(hdc, MakePen(style.pattern, style.lineWidth, style.color));
    auto flush = [&] {
      if (outline.size() >= 3) Polygon(hdc, outline.data(), static_cast<int>(outline.size()));
      outline.clear();
    };
    double lastX = 0;
    for (int point = first; point <= last; ++point) {
      const double y = data.Y(series, point);
      if (data.IsHole(y)) {
        if (!outline.empty()) outline.push_back(projection.ToPixel(lastX, origin));
        flush();
        continue;
      }
      lastX = data.X(series, point);
      if (outline.empty()) outline.push_back(projection.ToPixel(lastX, origin));
      outline.push_back(projection.ToPixel(lastX, y));
    }
    if (!outline.empty()) outline.push_back(projection.ToPixel(lastX, origin));
    flush();
  }
}

void Chart2D::PaintMarker(HDC hdc) const {
  if (!marker_.shown || marker_.method != MarkerMethod::ValueX) return;
  const ChartProjection projection = Projection(1);
  if (!projection.Valid()) return;
  const POINT p = projection.ToPixel(marker_.position, 0);
  ScopedObject pen(hdc, MakePen(marker_.pattern, marker_.width, marker_.color));
  SetBkMode(hdc, TRANSPARENT);
  DrawCrossLines(hdc, p, projection.Plot(), !area_.horizontal, area_.horizontal);
}

void Chart2D::PlaceAxes(std::array<FrameState::Marks, 3>& axes) const {
  for (FrameState::Marks& marks : axes) marks.drawn = false;
  const RECT plot = PlotRect();
  const ChartAxis x = AxisInUse(AxisId::X), y = AxisInUse(AxisId::Y), y2 = AxisInUse(AxisId::Y2);
  const bool swapped = area_.horizontal;
  const ChartProjection alongY(plot, x, y, swapped);
  if (!alongY.Valid()) return;
  if (x.shown) PlaceAxis(x, XAxisPlace(x, y, alongY, swapped), swapped ? Edge::Left : Edge::Bottom, axes[0]);
  if (y.shown) PlaceAxis(y, alongY, swapped ? Edge::Bottom : Edge::Left, axes[1]);
  const ChartProjection alongY2(plot, x, y2, swapped);
  if (y2.shown && alongY2.Valid()) PlaceAxis(y2, alongY2, swapped ? Edge::Top : Edge::Right, axes[2]);
}

void Chart2D::PaintAxes(HDC hdc) const {
  std::array<FrameState::Marks, 3> axes;
  PlaceAxes(axes);
  for (const FrameState::Marks& marks : axes)
    if (marks.drawn) PaintAxis(hdc, marks, RECT{0, 0, clientSize_.cx, clientSize_.cy});
}

bool Chart2D::Frame(FrameState& state) const {
  state.client = clientSize_;
  state.background = background_;
  state.plot = PlotRect();
  PlaceAxes(state.axes);
  return !AxisInContent();
}

bool Chart2D::FrameState::Marks::operator==(const Marks& other) const {
  return drawn == other.drawn && edge == other.edge && EqualRect(&along, &other.along) && look == other.look &&
         at == other.at && values == other.values && labelled == other.labelled;
}

bool Chart2D::FrameState::operator==(const FrameState& other) const {
  return client.cx == other.client.cx && client.cy == other.client.cy && background == other.background &&
         EqualRect(&plot, &other.plot) && axes == other.axes;
}

void Chart2D::PaintFrame(HDC hdc) const {
  FillSolid(hdc, RECT{0, 0, clientSize_.cx, clientSize_.cy}, background_);
  PaintAxes(hdc);
}

HBITMAP Chart2D::Render(SIZE size) {
  // The layout follows the size for this picture only; the window keeps its
  // own, and nothing is repainted for the change.
  const SIZE shown = clientSize_;
  if (size.cx > 0 && size.cy > 0) clientSize_ = size;
  HDC memory = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(memory, std::max<LONG>(clientSize_.cx, 1), std::max<LONG>(clientSize_.cy, 1));
  HGDIOBJ old = SelectObject(memory, bitmap);
  Paint(memory, RECT{0, 0, clientSize_.cx, clientSize_.cy});
  SelectObject(memory, old);
  DeleteDC(memory);
  clientSize_ = shown;
  return bitmap;
}

bool Chart2D::CopyToClipboard(short format, HWND owner) {
  if (format != kClipboardBitmap) return false;
  HBITMAP bitmap = Render();
  if (!OpenClipboard(owner)) {
    DeleteObject(bitmap);
    return false;
  }
  EmptyClipboard();
  const bool placed = SetClipboardData(CF_BITMAP, bitmap) != nullptr;
  CloseClipboard();
  if (!placed) DeleteObject(bitmap);
  return placed;
}

}  // namespace charts
