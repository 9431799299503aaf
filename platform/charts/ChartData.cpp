/*
 * Holds the values of the chart's series and the run of each that is shown, and tells the sink of
 * changes, at once or when a batch ends. Beside the values it records what changed since
 * MarkDrawn: per series the lowest point written and how far points moved, and in reshaped_ the
 * changes such a record cannot express. Setters update these records before they notify, so the
 * sink finds them current. Series and points are numbered from 1, the vectors from 0.
 */
#include "charts/ChartData.h"

#include <algorithm>

namespace charts {

void ChartData::SetBatched(bool batched) {
  if (batched)
    batch_.Begin();
  else if (batch_.End())
    sink_.DataChanged(*this);
}

void ChartData::Changed() {
  if (!batch_.Hold()) sink_.DataChanged(*this);
}

// Going to a shared x keeps the longest x among the series, the first of equals. Going back gives
// each series a copy fitted to its own y count: of 5 shared values, a series of 3 points gets the
// first 3, one of 7 gets all 5 and two holes.
void ChartData::SetLayout(DataLayout layout) {
  if (layout == layout_) return;
  layout_ = layout;
  reshaped_ = true;
  // The vectors are replaced below, so what was found of their order no longer holds.
  sharedXOrder_ = XOrder{};
  for (Series& s : series_) s.xOrder = XOrder{};
  if (layout_ == DataLayout::SharedX) {
    sharedX_.clear();
    for (const Series& s : series_)
      if (s.x.size() > sharedX_.size()) sharedX_ = s.x;
  } else {
    for (Series& s : series_) {
      s.x.assign(sharedX_.begin(), sharedX_.begin() + std::min(sharedX_.size(), s.y.size()));
      s.x.resize(s.y.size(), hole_);
    }
  }
  Changed();
}

void ChartData::SetSeriesCount(int count) {
  series_.resize(static_cast<size_t>(std::max(count, 0)));
  reshaped_ = true;
  Changed();
}

std::vector<double>& ChartData::XOf(int series) {
  return layout_ == DataLayout::SharedX ? sharedX_ : series_[series - 1].x;
}

const std::vector<double>& ChartData::XOf(int series) const {
  return layout_ == DataLayout::SharedX ? sharedX_ : series_[series - 1].x;
}

ChartData::XOrder& ChartData::XOrderOf(int series) const {
  return layout_ == DataLayout::SharedX ? sharedXOrder_ : series_[series - 1].xOrder;
}

// `from` is an index from 0, unlike the point number Written takes.
void ChartData::XWritten(int series, size_t from) {
  XOrder& order = XOrderOf(series);
  // The pairs from `from` on may have changed; those below it have not.
  if (from > order.checked) return;
  order.checked = from;
  order.falls = false;
}

// Equal neighbours count as ascending. The scan resumes where an earlier call stopped, so appended
// points cost only their own pairs. With x of 1, 2, 3, 2, 5 it stops at checked 3: points 1 to 3
// ascend, 3 to 5 do not, and 4 to 5, past the fall, are tested on their own.
bool ChartData::XAscends(int series, int first, int last) const {
  if (!ValidSeries(series) || first < 1 || last <= first) return true;
  const std::vector<double>& x = XOf(series);
  if (static_cast<size_t>(last) > x.size()) return true;
  XOrder& order = XOrderOf(series);
  const size_t end = static_cast<size_t>(last);
  if (!order.falls && order.checked < end) {
    size_t i = std::max<size_t>(order.checked, 1);
    while (i < end && !(x[i] < x[i - 1])) ++i;
    order.checked = i;
    order.falls = i < end;
  }
  if (end <= order.checked) return true;
  // A fall at or before the run's start says nothing of the run itself.
  if (order.checked < static_cast<size_t>(first)) return std::is_sorted(x.begin() + (first - 1), x.begin() + last);
  return false;
}

const std::vector<double>& ChartData::Xs(int series) const {
  static const std::vector<double> none;
  return ValidSeries(series) ? XOf(series) : none;
}

const std::vector<double>& ChartData::Ys(int series) const {
  static const std::vector<double> none;
  return ValidSeries(series) ? series_[series - 1].y : none;
}

int ChartData::Points(int series) const {
  return ValidSeries(series) ? static_cast<int>(series_[series - 1].y.size()) : 0;
}

bool ChartData::SetPoints(int series, int count) {
  if (!ValidSeries(series) || count < 0) return false;
  Series& s = series_[series - 1];
  // What is kept keeps its values; what is added is new.
  Written(series, static_cast<int>(std::min(s.y.size(), static_cast<size_t>(count))) + 1);
  s.y.resize(static_cast<size_t>(count), hole_);
  std::vector<double>& x = XOf(series);
  // A shared x only grows here, since another series may have more points than this one.
  if (x.size() < static_cast<size_t>(count) || layout_ == DataLayout::XPerSeries) {
    XWritten(series, std::min(x.size(), static_cast<size_t>(count)));
    x.resize(static_cast<size_t>(count), hole_);
  }
  s.first = 1;
  s.last = count;
  Changed();
  return true;
}

int ChartData::FirstPoint(int series) const { return ValidSeries(series) ? series_[series - 1].first : 0; }
int ChartData::LastPoint(int series) const { return ValidSeries(series) ? series_[series - 1].last : 0; }

// One past the end is accepted, so that a run can be empty; first and last are not compared with
// each other.
bool ChartData::SetFirstPoint(int series, int point) {
  if (!ValidSeries(series) || point < 1 || point > Points(series) + 1) return false;
  series_[series - 1].first = point;
  Changed();
  return true;
}

bool ChartData::SetLastPoint(int series, int point) {
  if (!ValidSeries(series) || point < 0 || point > Points(series)) return false;
  series_[series - 1].last = point;
  Changed();
  return true;
}

double ChartData::X(int series, int point) const {
  return ValidPoint(series, point) ? XOf(series)[point - 1] : hole_;
}

double ChartData::Y(int series, int point) const {
  return ValidPoint(series, point) ? series_[series - 1].y[point - 1] : hole_;
}

bool ChartData::SetX(int series, int point, double x) {
  if (!ValidPoint(series, point)) return false;
  XOf(series)[point - 1] = x;
  XWritten(series, static_cast<size_t>(point - 1));
  if (layout_ == DataLayout::SharedX)
    reshaped_ = true;
  else
    Written(series, point);
  Changed();
  return true;
}

bool ChartData::SetY(int series, int point, double y) {
  if (!ValidPoint(series, point)) return false;
  // A NaN never equals itself, so setting one again counts as a change.
  double& kept = series_[series - 1].y[point - 1];
  // The same value again changes no pixel (lines set every block).
  if (kept == y) return true;
  kept = y;
  Written(series, point);
  Changed();
  return true;
}

void ChartData::SetHoleValue(double hole) {
  hole_ = hole;
  reshaped_ = true;
  Changed();
}

SeriesState ChartData::State(int series) const {
  return ValidSeries(series) ? series_[series - 1].state : SeriesState::Removed;
}

bool ChartData::SetState(int series, SeriesState state) {
  if (!ValidSeries(series)) return false;
  if (series_[series - 1].state == state) return true;
  series_[series - 1].state = state;
  reshaped_ = true;
  Changed();
  return true;
}

// Only moves the shown end over points already stored, so their values must be set beforehand.
// With last at 10 of 12 points, a count of 5 shows 11 and 12.
bool ChartData::ShowAppended(int series, int count) {
  if (!ValidSeries(series) || count <= 0) return false;
  Series& s = series_[series - 1];
  const int first = s.last + 1;
  const int last = std::min(s.last + count, Points(series));
  if (last < first) return false;
  s.last = last;
  if (!batch_.Hold()) sink_.PointsAppended(*this, series, first, last);
  return true;
}

bool ChartData::MoveToFront(int series, int first, int count) {
  if (!ValidPoint(series, first) || count < 0 || first - 1 + count > Points(series)) return false;
  Series& s = series_[series - 1];
  std::copy_n(s.y.begin() + (first - 1), count, s.y.begin());
  std::vector<double>& x = XOf(series);
  std::copy_n(x.begin() + (first - 1), count, x.begin());
  XWritten(series, 0);
  if (layout_ == DataLayout::SharedX) {
    reshaped_ = true;
  } else {
    // Point i now holds what point i + first - 1 held; those after the
    // moved ones hold what they held, which is not what moved to them.
    SinceDrawn& since = s.since;
    // Moving points 4 to 10 of 10 adds 3 to moved; a lowest written point of 9 becomes 6, and with
    // nothing written it becomes 8, the first point after those moved.
    since.moved += first - 1;
    if (since.writtenFrom != kUnwritten) since.writtenFrom = std::max(1, since.writtenFrom - (first - 1));
    since.writtenFrom = std::min(since.writtenFrom, count + 1);
  }
  Changed();
  return true;
}

void ChartData::Written(int series, int from) {
  int& writtenFrom = series_[series - 1].since.writtenFrom;
  writtenFrom = std::min(writtenFrom, from);
}

// Later changes are measured from here, so it belongs after a drawing that shows the current data;
// called earlier, it would lose changes not yet drawn.
void ChartData::MarkDrawn() {
  for (int series = 1; series <= SeriesCount(); ++series) {
    Series& s = series_[series - 1];
    s.since = SinceDrawn{s.first, s.last, XAscends(series, s.first, s.last), 0, kUnwritten};
  }
  reshaped_ = false;
}

}  // namespace charts
