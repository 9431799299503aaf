// Moving the kept picture of a moving-paper chart instead of drawing it
// again: what the picture was drawn for, and whether the chart now differs
// from it by nothing but a move of the paper and points at the run's ends.
#include <algorithm>
#include <climits>
#include <cmath>

#include "charts/Chart2D.h"
#include "charts/ChartProjection.h"

namespace charts {
namespace {

// Drawing holds coordinates to 16 bits, where a point is no longer where
// the paper puts it; a point kept this far inside them moves exactly.
constexpr double kPaperReach = 32000;

// The grid columns a moved picture keeps (those of the content left of
// the uncovered strip) are the kept picture's moved, which differ from the
// ones drawn now only at the range's ends, where a tick at the edge falls
// in or out of it: those columns widen the stretches drawn again.
void MoveGrid(const std::vector<int>& kept, const std::vector<int>& now, int shift, const RECT& content,
              LONG& leftEnd, LONG& rightStart) {
  std::vector<int>::const_iterator at[] = {kept.begin(), now.begin()};
  const std::vector<int>* columns[] = {&kept, &now};
  const int offsets[] = {shift, 0};
  auto next = [&](int side) {
    while (at[side] != columns[side]->end() &&
           !(*at[side] - offsets[side] >= content.left && *at[side] - offsets[side] < content.right - shift))
      ++at[side];
    return at[side] != columns[side]->end() ? *at[side] - offsets[side] : INT_MAX;
  };
  for (;;) {
    const int moved = next(0), drawn = next(1);
    if (moved == INT_MAX && drawn == INT_MAX) return;
    const int differs = std::min(moved, drawn);
    if (moved == drawn) {
      ++at[0];
      ++at[1];
      continue;
    }
    ++at[moved < drawn ? 0 : 1];
    if (differs - content.left < content.right - differs)
      leftEnd = std::max<LONG>(leftEnd, differs + 1);
    else
      rightStart = std::min<LONG>(rightStart, differs);
  }
}

}  // namespace

bool Chart2D::PaperState::SameLook(const PaperState& other) const {
  return kept == other.kept && EqualRect(&plot, &other.plot) && EqualRect(&content, &other.content) &&
         plotBackground == other.plotBackground && axes == other.axes && groups == other.groups &&
         styles == other.styles && scale == other.scale;
}

bool Chart2D::PaperScrolls() const {
  const ChartAxis& x = Axis(AxisId::X);
  if (!x.paper || area_.horizontal || AxesFollowData() || AxisInContent() || legend_.shown ||
      (marker_.shown && marker_.method == MarkerMethod::ValueX) || !Projection(1).Paper())
    return false;
  // Bars move with their neighbours, and a pattern's dashes with where a
  // line starts.
  for (int group : {1, 2}) {
    const ChartData& data = Data(group);
    for (int series = 1; series <= data.SeriesCount(); ++series) {
      if (!data.IsShown(series)) continue;
      const LinePattern pattern = Style(group, series).pattern;
      if (Group(group).type == ChartType::Bar || Group(group).type == ChartType::StackedBar ||
          (pattern != LinePattern::Solid && pattern != LinePattern::None))
        return false;
    }
  }
  return true;
}

void Chart2D::FillPaper(PaperState& state) const {
  state.kept = PaperScrolls();
  if (!state.kept) return;
  const ChartProjection x = Projection(1);
  state.plot = PlotRect();
  state.content = ContentRect();
  state.plotBackground = area_.plotBackground;
  state.axes = axes_;
  state.axes[0].minimum = state.axes[0].maximum = 0;
  for (int i : {0, 1}) {
    state.groups[i] = groups_[i].settings;
    state.styles[i] = groups_[i].styles;
  }
  state.scale = x.Scale();
  state.origin = x.PaperOrigin();
  state.gridColumns.clear();
  AppendXGridColumns(state.gridColumns);
}

void Chart2D::KeepPaper(PaperState& state) {
  FillPaper(state);
  lookChanged_ = false;
  for (GroupState& group : groups_) group.data->MarkDrawn();
}

bool Chart2D::PaperMoved(const PaperState& kept, PaperMove& move) const {
  if (!kept.kept) return false;
  PaperState& now = paperNow_;
  FillPaper(now);
  if (!now.SameLook(kept)) return false;
  const RECT& content = now.content;
  const double shifted = now.origin - kept.origin;
  if (!(shifted >= 0 && shifted < content.right - content.left)) return false;
  const int shift = static_cast<int>(shifted);
  LONG leftEnd = content.left;
  LONG rightStart = content.right - shift;
  MoveGrid(kept.gridColumns, now.gridColumns, shift, content, leftEnd, rightStart);
  for (int group : {1, 2})
    if (!PaperDataMoved(group, leftEnd, rightStart)) return false;
  // Stretches that meet leave nothing worth moving.
  if (leftEnd >= rightStart) return false;
  ++paperMoves_;
  move.shift = shift;
  move.count = 0;
  if (leftEnd > content.left) move.redrawn[move.count++] = RECT{content.left, content.top, leftEnd, content.bottom};
  if (rightStart < content.right)
    move.redrawn[move.count++] = RECT{rightStart, content.top, content.right, content.bottom};
  return true;
}

// A series' points that the kept picture drew and that are drawn now with
// the same values are one stretch [u0, u1] of its run (numbered as now).
// Everything else of the run, then or now, lies before u0 or after u1
// along x (both runs ascend), so it is drawn again with the stretch of
// columns up to u0's, and from u1's on, each widened by the pen's reach.
bool Chart2D::PaperDataMoved(int group, LONG& leftEnd, LONG& rightStart) const {
  const ChartData& data = Data(group);
  if (data.ReshapedSinceDrawn()) return false;
  const ChartProjection projection = Projection(group);
  for (int series = 1; series <= data.SeriesCount(); ++series) {
    if (!data.IsShown(series)) continue;
    const ChartData::SinceDrawn& since = data.Since(series);
    const int first = data.FirstPoint(series), last = data.LastPoint(series);
    const int keptFirst = since.first - since.moved, keptLast = since.last - since.moved;
    const bool drew = since.last >= since.first, draws = last >= first;
    if (!drew && !draws) continue;
    const int u0 = std::max(first, keptFirst);
    const int u1 = std::min({last, keptLast, since.writtenFrom == ChartData::kUnwritten ? last : since.writtenFrom - 1});
    if (!drew || !draws || u0 > u1 || !since.ascended || !data.XAscends(series, first, last)) return false;
    const double at0 = projection.PaperColumn(data.X(series, u0));
    const double at1 = projection.PaperColumn(data.X(series, u1));
    if (!std::isfinite(at0) || !std::isfinite(at1)) return false;
    // Beyond drawing's coordinates only a level line (a threshold's) is
    // drawn alike wherever its ends are held.
    const bool level = u1 - u0 <= 1 && data.Y(series, u0) == data.Y(series, u1);
    if ((at0 < -kPaperReach || at1 + (projection.Plot().right - projection.Plot().left) > kPaperReach) && !level)
      return false;
    const SeriesStyle style = Style(group, series);
    const int reach = style.lineWidth + (style.symbol == SymbolShape::None ? 0 : style.symbolSize) + 1;
    if (u0 > first || u0 > keptFirst) leftEnd = std::max<LONG>(leftEnd, static_cast<LONG>(std::min(at0, 1e6)) + reach + 1);
    if (u1 < last || u1 < keptLast) rightStart = std::min<LONG>(rightStart, static_cast<LONG>(std::max(at1, -1e6)) - reach);
  }
  return true;
}

}  // namespace charts
