// Drawing only the new points of the trace drawn last into a kept picture:
// whether the chart now differs from the picture by nothing else.
#include "charts/Chart2D.h"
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

}  // namespace charts
