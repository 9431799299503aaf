// The values of a trend report: up to 132 trends of up to 100 points each,
// every cell missing until a statistic is found for it. A missing point is
// a gap in the curve, and the statistics of a trend and the range of the
// whole table are taken over the points that have values.
#pragma once

#include <optional>
#include <vector>

namespace QZRReports {

struct TrendStatistics {
  double minimum = 0;
  double maximum = 0;
  double mean = 0;
  double deviation = 0;    // sample standard deviation, 0 with one value
  double variability = 0;  // deviation / mean, 0 when the mean is 0
};

// The X axis's number and tick intervals for a count of points.
struct TrendAxisIntervals {
  int number;
  int tick;
};

class TrendValueTable {
 public:
  static constexpr int kMaxTrends = 132;
  static constexpr int kMaxPoints = 100;

  TrendValueTable();

  // Empties the table for the counts given, each cut to the table's size.
  void Reset(int trends, int points);
  // A cell outside the table (a trend past the 132nd, a point past the
  // 100th) is left out rather than written beyond it.
  void Set(int trend, int point, double value);
  std::optional<double> Value(int trend, int point) const;

  int TrendCount() const { return m_trends; }
  int PointCount() const { return m_points; }

  TrendStatistics Statistics(int trend) const;
  // The smallest and largest value of the table; 0 to 1 when it has none,
  // so that the value axis still has a range to draw.
  double DataMin() const;
  double DataMax() const;

  // Where the X axis crosses the value axis for that range: 1 at zero when
  // the values have both signs, 3 at the top when all are negative, else 2
  // at the bottom.
  static int AxisCrossing(double minimum, double maximum);
  static TrendAxisIntervals Intervals(int points);

 private:
  std::vector<std::optional<double>> m_cells;
  int m_trends = 0;
  int m_points = 0;
};

}  // namespace QZRReports
