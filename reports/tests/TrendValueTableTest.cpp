// The trend values: every cell starts missing, a gap is left out of the
// statistics and the range, cells past the table are dropped, and the axis
// codes and intervals for the point counts.
#include <gtest/gtest.h>

#include <cmath>

#include "reports/TrendValueTable.h"

namespace {

using QZRReports::TrendValueTable;

TEST(TrendValueTable, StatisticsOfEightValuesWithAGapLeftOut) {
  TrendValueTable table;
  table.Reset(2, 10);
  // The sum is 40 over eight values, so the mean is 5; the squared differences from it add up to
  // 32.
  const double values[] = {2, 4, 4, 4, 5, 5, 7, 9};
  // Point 3 and the last one have no statistic: gaps, not zeros.
  int point = 0;
  for (double value : values) {
    // Values go to points 0 to 2 and 4 to 8, which leaves point 9 unset as well.
    if (point == 3) ++point;
    table.Set(0, point++, value);
  }
  EXPECT_FALSE(table.Value(0, 3).has_value());
  EXPECT_FALSE(table.Value(0, 9).has_value());
  const auto s = table.Statistics(0);
  EXPECT_DOUBLE_EQ(s.minimum, 2);
  EXPECT_DOUBLE_EQ(s.maximum, 9);
  EXPECT_DOUBLE_EQ(s.mean, 5);
  // The sample form, dividing by n - 1: sqrt(32 / 7) = 2.138. Dividing by 8 would give exactly 2.
  EXPECT_NEAR(s.deviation, 2.138, 0.001);
  // Deviation over mean: 2.138 / 5.
  EXPECT_NEAR(s.variability, 0.4276, 0.0001);
  EXPECT_DOUBLE_EQ(table.DataMin(), 2);
  EXPECT_DOUBLE_EQ(table.DataMax(), 9);
}

TEST(TrendValueTable, OneValueZeroMeanAndNoValueAtAll) {
  TrendValueTable table;
  table.Reset(3, 4);
  table.Set(0, 2, -3.5);
  table.Set(1, 0, -1);
  table.Set(1, 1, 1);
  const auto one = table.Statistics(0);
  EXPECT_DOUBLE_EQ(one.mean, -3.5);
  // With one value n - 1 is 0, so the deviation is expected as 0 instead of a division by zero.
  EXPECT_EQ(one.deviation, 0);
  EXPECT_EQ(table.Statistics(1).variability, 0) << "mean 0";
  EXPECT_NEAR(table.Statistics(1).deviation, std::sqrt(2.0), 1e-12);
  const auto none = table.Statistics(2);
  EXPECT_EQ(none.minimum, 0);
  EXPECT_EQ(none.mean, 0);
  table.Reset(2, 5);
  // The new size still covers this cell, so the -3.5 set above would show here if it survived
  // Reset.
  EXPECT_FALSE(table.Value(0, 2).has_value()) << "a new computation starts empty";
  // With no value in the table the range falls back to 0 to 1, which still has a width.
  EXPECT_EQ(table.DataMin(), 0);
  EXPECT_EQ(table.DataMax(), 1);
}

TEST(TrendValueTable, CellsPastTheTableAreLeftOut) {
  TrendValueTable table;
  table.Reset(140, 130);
  EXPECT_EQ(table.TrendCount(), TrendValueTable::kMaxTrends);
  EXPECT_EQ(table.PointCount(), TrendValueTable::kMaxPoints);
  table.Set(0, 99, 5);
  // The dropped values are all larger than 5, so storing one in any trend would raise DataMax.
  table.Set(0, 100, 500);
  table.Set(132, 0, 600);
  table.Set(-1, 0, 700);
  EXPECT_EQ(table.Value(0, 99), 5.0);
  EXPECT_EQ(table.DataMax(), 5);
  EXPECT_EQ(table.Statistics(0).maximum, 5);
}

TEST(TrendValueTable, AxisCrossingAndIntervals) {
  struct Crossing {
    double minimum, maximum;
    int code;
  };
  // Code 1 needs zero strictly inside the range and 3 a maximum below zero; a range that only
  // touches zero, even from below as in -4 to 0, gets 2.
  for (const Crossing& c : {Crossing{-2, 3, 1}, Crossing{-5, -1, 3}, Crossing{1, 4, 2}, Crossing{0, 4, 2},
                            Crossing{-4, 0, 2}})
    EXPECT_EQ(TrendValueTable::AxisCrossing(c.minimum, c.maximum), c.code) << c.minimum << " " << c.maximum;
  struct Interval {
    int points, number, tick;
  };
  // The pairs 100 and 101, 5000 and 5001 pin the upper limits as inclusive.
  for (const Interval& c : {Interval{1, 1, 1}, Interval{10, 1, 1}, Interval{12, 5, 1}, Interval{60, 10, 5},
                            Interval{100, 10, 5}, Interval{101, 50, 5}, Interval{1000, 100, 10},
                            Interval{5000, 500, 10}, Interval{5001, 1000, 10}}) {
    const auto intervals = TrendValueTable::Intervals(c.points);
    EXPECT_EQ(intervals.number, c.number) << c.points;
    EXPECT_EQ(intervals.tick, c.tick) << c.points;
  }
}

}  // namespace
