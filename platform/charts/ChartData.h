// The data object of a chart group: series of points, numbered from 1 as
// callers count them, with a hole value that marks a point not drawn.
//
// A series keeps more points than it draws: callers allocate a window's worth
// and draw the run from the first to the last drawn point, growing it as
// samples arrive (ShowAppended), which repaints only the new stretch.
// Every call answers false (or the hole value) for a series or point out of
// range instead of throwing: callers may ignore it.
#pragma once

#include <climits>
#include <vector>

#include "charts/ChartCodes.h"
#include "charts/RepaintBatch.h"

namespace charts {

class ChartData;

// Who repaints for the data: the chart owning the group.
class DataSink {
 public:
  virtual ~DataSink() = default;
  virtual void DataChanged(ChartData& data) = 0;
  // Points from `first` to `last` (1-based, inclusive) of a series became
  // drawn; `first` - 1 is joined to them when it is drawn too.
  virtual void PointsAppended(ChartData& data, int series, int first, int last) = 0;
};

class ChartData {
 public:
  // The default hole value of the control the instruments were written for.
  static constexpr double kDefaultHole = 3.4028234663852886e+38;

  explicit ChartData(DataSink& sink) : sink_(sink) {}
  ChartData(const ChartData&) = delete;
  ChartData& operator=(const ChartData&) = delete;

  // Batches nest; the outermost end repaints once when anything changed.
  void SetBatched(bool batched);
  bool IsBatched() const { return batch_.Active(); }

  DataLayout Layout() const { return layout_; }
  void SetLayout(DataLayout layout);

  int SeriesCount() const { return static_cast<int>(series_.size()); }
  // New series start with no points, shown.
  void SetSeriesCount(int count);

  // Points allocated. Growing keeps the values and fills with the hole
  // value; the drawn run is cut to what exists.
  int Points(int series) const;
  bool SetPoints(int series, int count);
  // The drawn run; a new allocation draws all of its points.
  int FirstPoint(int series) const;
  int LastPoint(int series) const;
  bool SetFirstPoint(int series, int point);
  bool SetLastPoint(int series, int point);

  double X(int series, int point) const;
  double Y(int series, int point) const;
  bool SetX(int series, int point, double x);
  bool SetY(int series, int point, double y);

  // All allocated x and y values of a series (index 0 is point 1), for
  // drawing; empty for a series out of range.
  const std::vector<double>& Xs(int series) const;
  const std::vector<double>& Ys(int series) const;

  // Whether x never falls from point `first` to `last` (a time graph's
  // order). What was found is kept until an x of those points changes, so a
  // completion checks only its new points.
  bool XAscends(int series, int first, int last) const;

  double HoleValue() const { return hole_; }
  void SetHoleValue(double hole);
  // A value that is not a number cannot be drawn either: it breaks the line
  // as the hole value does.
  bool IsHole(double value) const { return value == hole_ || value != value; }

  SeriesState State(int series) const;
  bool SetState(int series, SeriesState state);
  bool IsShown(int series) const { return State(series) == SeriesState::Shown; }

  // Draws `count` more points of the series (the run's end moves on, within
  // what is allocated) and repaints only them.
  bool ShowAppended(int series, int count);

  // Moves the points first .. first + count - 1 to 1 .. count (keeping a
  // scrolling window's newest part); what follows them keeps its values.
  bool MoveToFront(int series, int first, int count);

  // What became of a series since its points were last drawn into a kept
  // picture (MarkDrawn): the run drawn then and whether its x ascended,
  // the points moved off the front since (MoveToFront), and the first
  // point, numbered as now, whose value was written since. The points
  // before that one are those the picture drew, moved along.
  static constexpr int kUnwritten = INT_MAX;
  struct SinceDrawn {
    int first = 1;
    int last = 0;
    bool ascended = false;
    int moved = 0;
    int writtenFrom = kUnwritten;
  };
  // Of a series in range.
  const SinceDrawn& Since(int series) const { return series_[series - 1].since; }
  // Whether anything no series' record tells changed since MarkDrawn (or
  // nothing was marked yet): the layout, the series count, the hole value,
  // a series shown or hidden, an x of the shared layout.
  bool ReshapedSinceDrawn() const { return reshaped_; }
  void MarkDrawn();

 private:
  // Of one x vector: the pairs i - 1, i below `checked` are in order;
  // with `falls`, the pair at `checked` is not.
  struct XOrder {
    size_t checked = 0;
    bool falls = false;
  };
  struct Series {
    std::vector<double> x;
    mutable XOrder xOrder;
    std::vector<double> y;
    int first = 1;
    int last = 0;
    SeriesState state = SeriesState::Shown;
    SinceDrawn since;
  };

  bool ValidSeries(int series) const { return series >= 1 && series <= SeriesCount(); }
  bool ValidPoint(int series, int point) const { return ValidSeries(series) && point >= 1 && point <= Points(series); }
  std::vector<double>& XOf(int series);
  const std::vector<double>& XOf(int series) const;
  XOrder& XOrderOf(int series) const;
  // An x from index `from` on was written: what is known of the order from
  // there is forgotten.
  void XWritten(int series, size_t from);
  // The values from point `from` on may differ from those last drawn.
  void Written(int series, int from);
  void Changed();

  DataSink& sink_;
  std::vector<Series> series_;
  std::vector<double> sharedX_;
  mutable XOrder sharedXOrder_;
  DataLayout layout_ = DataLayout::XPerSeries;
  double hole_ = kDefaultHole;
  RepaintBatch batch_;
  bool reshaped_ = true;
};

}  // namespace charts
