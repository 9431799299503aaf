// A kept picture that only grew: the new points of the trace drawn last
// drawn into it, and the columns an area's new points cover repainted,
// when the chart differs from the picture by nothing else.
#include "charts/Chart2D.h"

#include <algorithm>

#include "charts/ChartProjection.h"
#include "gdi/Gdi.h"

namespace charts {

bool Chart2D::TracesGrowOver() const {
  if (Axis(AxisId::X).paper || AxesFollowData() || AxisInContent() || legend_.shown ||
      (marker_.shown && marker_.method == MarkerMethod::ValueX))
    return false;
  // A new point changes the shapes of bars and areas around it.
  for (int group : {1, 2}) {
    const ChartData& data = Data(group);
    for (int series = 1; series <= data.SeriesCount(); ++series)
      if (data.IsShown(series) && Group(group).type != ChartType::Plot) return false;
  }
  return true;
}

// Walks the traces from the one drawn last: the first with points must be
// the one that grew, and none drawn under it may have changed, since its
// new lines go over all of them. A thin solid pen draws a line's pixels
// wherever its polyline starts; a wide one or a pattern would join or
// dash the new stretch otherwise, and a series' symbols go over its lines.
bool Chart2D::Grew(Growth& growth) const {
  if (lookChanged_ || !TracesGrowOver()) return false;
  growth = Growth{};
  for (int group : {2, 1}) {
    const ChartData& data = Data(group);
    if (data.ReshapedSinceDrawn()) return false;
    for (int series = data.SeriesCount(); series >= 1; --series) {
      if (!data.IsShown(series)) continue;
      const ChartData::SinceDrawn& since = data.Since(series);
      const int first = data.FirstPoint(series), last = data.LastPoint(series);
      if (since.moved != 0 || since.first != first || since.writtenFrom <= since.last || last < since.last)
        return false;
      const bool grew = last > since.last;
      if (growth.series != 0 || (!grew && last < first)) {
        if (grew) return false;
        continue;
      }
      const SeriesStyle style = Style(group, series);
      if (!grew || style.pattern != LinePattern::Solid || style.lineWidth > 1 || style.symbol != SymbolShape::None)
        return false;
      growth = Growth{group, series, std::max(since.last, first)};
    }
  }
  return growth.series != 0;
}

void Chart2D::PaintGrowth(HDC hdc, const Growth& growth) const {
  ++growths_;
  const RECT content = ContentRect();
  const int saved = SaveDC(hdc);
  IntersectClipRect(hdc, content.left, content.top, content.right, content.bottom);
  const SeriesStyle style = Style(growth.group, growth.series);
  RECT reach = content;
  InflateRect(&reach, style.lineWidth, style.lineWidth);
  {
    ScopedObject pen(hdc, MakePen(style.pattern, style.lineWidth, style.color));
    SetBkMode(hdc, TRANSPARENT);
    StrokeRun(hdc, growth.group, growth.series, Projection(growth.group), style, reach, growth.from,
              Data(growth.group).LastPoint(growth.series));
  }
  RestoreDC(hdc, saved);
}

// A time graph's area grows by the columns from its last point drawn to its
// new last one: a new point adds the polygon's stretch down to the origin
// there, and the column of the old last point, where the old polygon's
// edge ran, is filled now.
bool Chart2D::InvalidateGrownAreas(int group, const RECT& content) {
  if (Group(group).type != ChartType::Area || lookChanged_) return false;
  const ChartData& data = Data(group);
  if (data.ReshapedSinceDrawn()) return false;
  const ChartProjection projection = Projection(group);
  if (!projection.Valid() || projection.Swapped()) return false;
  RECT grown{content.right, content.top, content.left, content.bottom};
  for (int series = 1; series <= data.SeriesCount(); ++series) {
    if (!data.IsShown(series)) continue;
    const ChartData::SinceDrawn& since = data.Since(series);
    const int first = data.FirstPoint(series), last = data.LastPoint(series);
    if (since.moved != 0 || since.first != first || since.writtenFrom <= since.last || last < since.last) return false;
    if (last == since.last) continue;
    const int from = std::max(since.last, first);
    if (!data.XAscends(series, from, last)) return false;
    const int reach = Style(group, series).lineWidth + 1;
    const LONG a = projection.ToPixel(data.X(series, from), 0).x, b = projection.ToPixel(data.X(series, last), 0).x;
    grown.left = std::min<LONG>(grown.left, std::min(a, b) - reach);
    grown.right = std::max<LONG>(grown.right, std::max(a, b) + reach + 1);
  }
  if (IntersectRect(&grown, &grown, &content)) Invalidate(&grown);
  return true;
}

}  // namespace charts
