/*
 * Checks the covariance (109) and correlation (110) of two inputs and the statistics kept per
 * interleaved item (96). Besides single calls, it checks which results build up over several calls
 * and what makes them start again.
 */
#include "ChannelHarness.h"

namespace vcl_test {
namespace {

using S = TVirtChannelSettings;

// The covariance is the sum of the co-moment steps divided by the number of pairs less one: 0.5 /
// 1, then 2.5 / 2 = 1.25. A single pair has no such divisor and gives no data.
TEST(AssociationTest, WorkedExamples) {
  RunCases({
      // Co-moment steps: 0, (4-3)(2-1.5) = 0.5, (6-4)(3-2) = 2.
      {"covariance from the second pair on", 109, nullptr, {1, 2, 3}, {2, 4, 6}, {N, 0.5f, 1.25f}},
      {"covariance with a missing sample", 109, nullptr, {1, N, 2}, {2, 3, 4}, {N, N, 0.5f}},
      {"correlation of proportional inputs", 110, nullptr, {1, 2, 3}, {2, 4, 6}, {0, 1, 1}},
      {"correlation of opposed inputs", 110, nullptr, {1, 2}, {3, 1}, {0, -1}},
      {"correlation of a constant input", 110, nullptr, {1, 2}, {5, 5}, {0, 0}},
  });
}

TEST(AssociationTest, RestartRequestsNeedOptionTwo) {
  for (uint8_t option : {0, 2}) {
    Channel covariance(109), correlation(110);
    covariance.settings.Option = correlation.settings.Option = option;
    covariance.Run({1, 2, 3}, {2, 4, 6});
    correlation.Run({1, 2, 3}, {2, 4, 6});
    covariance.state()->restartFlag = 1;
    correlation.state()->restartFlag = 1;
    const std::vector<float> cov = covariance.Run({4, 5}, {8, 10});
    const std::vector<float> cor = correlation.Run({4, 5}, {3, 1});
    if (option == 2) {
      // The first pair after a restart gives 0, whereas on a new channel it gives no data. The
      // second step is (10 - 9)(5 - 4.5) = 0.5.
      ExpectSamples(cov, {0, 0.5f}, "covariance restarted");
      ExpectSamples(cor, {0, -1}, "correlation restarted");
      EXPECT_EQ(covariance.state()->restartFlag, 0);
    } else {
      // The pair 4 and 8 adds (8 - 5)(4 - 2.5) = 4.5, so the value becomes 7 / 3, about 2.33.
      EXPECT_GT(cov[0], 1.25f) << "covariance continues";
      // Without option 2 the request is not consumed either.
      EXPECT_EQ(covariance.state()->restartFlag, 1);
    }
  }
}

// Captures its arguments by value, so the returned setter can be stored in a table row or applied
// directly to a channel's settings. A nonzero order selects absolute values.
auto Items(int count, int statistic, uint8_t order = 0) {
  return [=](S& s) {
    s.NumberOfFilterCoefficients = count;
    s.AveragingFactor = int16_t(statistic);
    s.Order = order;
  };
}

// Ten samples of four interleaved items: two per item, the last two ignored.
const std::vector<float> kArray = {1, 5, -3, 7, 2, 4, -1, 9, 100, 100};

TEST(AssociationTest, ArrayStatisticsPerItem) {
  RunCases({
      {"maximum per item", 96, Items(4, 24), kArray, {}, {2, 5, -1, 9, kUntouched}},
      {"maximum of absolute values", 96, Items(4, 24, 1), kArray, {}, {2, 5, 3, 9, kUntouched}},
      {"fewer samples than items", 96, Items(4, 24), {1, 2, 3}, {}, {kUntouched}, 2},
      {"not a statistic gives items without data", 96, Items(4, 15), kArray, {}, {N, N, N, N, kUntouched}},
  });
}

TEST(AssociationTest, ArrayStatisticsContinuePerItem) {
  Channel array(96);
  Items(2, 25)(array.settings);
  array.Run({1, 10, 3, 30});
  // Item 0 has seen 1, 3 and 5, hence 3. Item 1 gives no data despite its earlier 10 and 30.
  ExpectSamples(array.Run({5, N}, {}, 2), {3, N}, "means so far; an item without a value this call has none");
  array.state()->resetRequest = 1;
  ExpectSamples(array.Run({7, 8}, {}, 2), {7, 8}, "items restart with the channel");
}

}  // namespace
}  // namespace vcl_test
