/*
 * Holds a trend report's values in a grid of trends by points and derives from it the statistics
 * and the chart's axis settings. Reset sets the size in use and has to come before Set, which
 * ignores cells outside that size; the calculations read through Value and pass over empty cells.
 */
#include "reports/TrendValueTable.h"

#include <algorithm>
#include <cmath>

namespace QZRReports {

// The grid is allocated once at its largest size, so Reset can change the size in use without
// reallocating.
TrendValueTable::TrendValueTable() : m_cells(kMaxTrends * kMaxPoints) {}

void TrendValueTable::Reset(int trends, int points) {
  std::fill(m_cells.begin(), m_cells.end(), std::nullopt);
  m_trends = std::clamp(trends, 0, kMaxTrends);
  m_points = std::clamp(points, 0, kMaxPoints);
}

void TrendValueTable::Set(int trend, int point, double value) {
  if (trend < 0 || trend >= m_trends || point < 0 || point >= m_points) return;
  // The row stride is kMaxPoints, not m_points, so a cell's place does not depend on the size in
  // use.
  m_cells[trend * kMaxPoints + point] = value;
}

std::optional<double> TrendValueTable::Value(int trend, int point) const {
  if (trend < 0 || trend >= m_trends || point < 0 || point >= m_points) return std::nullopt;
  return m_cells[trend * kMaxPoints + point];
}

TrendStatistics TrendValueTable::Statistics(int trend) const {
  TrendStatistics result;
  int count = 0;
  double sum = 0;
  double squares = 0;
  for (int point = 0; point < m_points; ++point) {
    const std::optional<double> value = Value(trend, point);
    if (!value) continue;
    result.minimum = count == 0 ? *value : std::min(result.minimum, *value);
    result.maximum = count == 0 ? *value : std::max(result.maximum, *value);
    sum += *value;
    squares += *value * *value;
    ++count;
  }
  if (count == 0) return result;
  result.mean = sum / count;
  // The sample deviation, dividing by count - 1, so a single value keeps the default. For 2, 4 and
  // 6 the sum is 12 and the squares 56: (56 - 48) / 2 = 4, deviation 2, variability 2 / 4 = 0.5.
  // Rounding can push the difference slightly below zero, hence the max before the root.
  if (count > 1) result.deviation = std::sqrt(std::max(0.0, (squares - sum * sum / count) / (count - 1)));
  if (result.mean != 0) result.variability = result.deviation / result.mean;
  return result;
}

double TrendValueTable::DataMin() const {
  std::optional<double> minimum;
  for (int trend = 0; trend < m_trends; ++trend)
    for (int point = 0; point < m_points; ++point)
      if (const auto value = Value(trend, point)) minimum = minimum ? std::min(*minimum, *value) : *value;
  return minimum.value_or(0.0);
}

double TrendValueTable::DataMax() const {
  std::optional<double> maximum;
  for (int trend = 0; trend < m_trends; ++trend)
    for (int point = 0; point < m_points; ++point)
      if (const auto value = Value(trend, point)) maximum = maximum ? std::max(*maximum, *value) : *value;
  // An empty table answers 1 here and 0 from DataMin, which leaves the axis a range of some
  // length.
  return maximum.value_or(1.0);
}

// A range of -2 to 5 gives 1 and -5 to -2 gives 3; a range that merely touches zero, such as 0 to
// 5 or -5 to 0, gives 2.
int TrendValueTable::AxisCrossing(double minimum, double maximum) {
  if (minimum < 0 && maximum > 0) return 1;
  if (minimum < 0 && maximum < 0) return 3;
  return 2;
}

TrendAxisIntervals TrendValueTable::Intervals(int points) {
  struct Band {
    int upTo;
    TrendAxisIntervals intervals;
  };
  static constexpr Band kBands[] = {{10, {1, 1}},     {50, {5, 1}},      {100, {10, 5}},  {500, {50, 5}},
                                    {1000, {100, 10}}, {5000, {500, 10}}};
  // Bands are in rising order and include their upper limit: 50 points give {5, 1}, 51 give {10,
  // 5}, and more than 5000 fall through to the last return.
  for (const Band& band : kBands)
    if (points <= band.upTo) return band.intervals;
  return {1000, 10};
}

}  // namespace QZRReports
