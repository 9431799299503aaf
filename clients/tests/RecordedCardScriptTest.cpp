// The card's script tuples turned into the outline and event times of a
// recorded script session.
#include <gtest/gtest.h>

#include <map>

#include "clients/RecordedCardScript.h"

namespace {

// Tuples of a card: (item, index) -> value; anything else reads 0.
RecordedTupleReader Tuples(std::map<std::pair<int32_t, int32_t>, int32_t> values) {
  return [values = std::move(values)](int32_t item, int32_t index) {
    const auto found = values.find({item, index});
    return found == values.end() ? 0 : found->second;
  };
}

// Two activities: 3 cycles of a 10,000 ms and a 2,500 ms step, then one
// cycle of a 4,000 ms step.
TEST(RecordedCardScript, EachStepGivesAOneSecondEntryAndTheRestAndActivitiesCountWholeSeconds) {
  const auto outline = ReadRecordedOutline(
      Tuples({{{0, 0}, 2}, {{2, 0}, 3}, {{3, 0}, 2}, {{2, 1}, 1}, {{3, 1}, 1}, {{5, 0}, 10000}, {{5, 1}, 2500}, {{5, 2}, 4000}}));
  ASSERT_TRUE(outline);
  ASSERT_EQ(outline->Activities.size(), 2u);
  EXPECT_EQ(outline->Activities[0].NumberOfCycles, 3);
  EXPECT_EQ(outline->Activities[0].NumberOfSteps, 4);
  EXPECT_FLOAT_EQ(outline->Activities[0].Duration, 36.0f) << "(10 + 2) s a cycle";
  EXPECT_FLOAT_EQ(outline->Activities[1].Duration, 4.0f);
  EXPECT_FLOAT_EQ(outline->TotalDuration, 40.0f);
  struct Entry {
    int activity, step;
    float seconds;
  };
  const Entry expected[] = {{1, 1, 1.0f}, {1, 2, 9.0f}, {1, 3, 1.0f}, {1, 4, 1.5f}, {2, 1, 1.0f}, {2, 2, 3.0f}};
  ASSERT_EQ(outline->Steps.size(), std::size(expected));
  for (size_t i = 0; i < outline->Steps.size(); ++i) {
    EXPECT_EQ(outline->Steps[i].ActivityNumber, expected[i].activity) << i;
    EXPECT_EQ(outline->Steps[i].StepNumber, expected[i].step) << i;
    EXPECT_FLOAT_EQ(outline->Steps[i].Duration, expected[i].seconds) << i;
  }
  EXPECT_EQ(outline->StepCount, 6);
}

TEST(RecordedCardScript, DamagedCountsGiveNoOutline) {
  const std::map<std::pair<int32_t, int32_t>, int32_t> damaged[] = {
      {{{0, 0}, -1}},
      {{{0, 0}, 2000000}},
      {{{0, 0}, 1}, {{2, 0}, -3}, {{3, 0}, 1}},
      {{{0, 0}, 1}, {{2, 0}, 1}, {{3, 0}, -1}},
      {{{0, 0}, 1}, {{2, 0}, 1}, {{3, 0}, 50000}},
      {{{0, 0}, 1}, {{2, 0}, 1}, {{3, 0}, 1}, {{5, 0}, -5}},
  };
  for (const auto& tuples : damaged) EXPECT_FALSE(ReadRecordedOutline(Tuples(tuples)));
}

// Marks at 256 ticks a second stop at the first one after the session's end
// or with a negative tick; no rate, no marks.
TEST(RecordedCardScript, EventMarksStopAtTheSessionsEnd) {
  const auto tuple = Tuples({{{12, 0}, 4}, {{13, 0}, 256}, {{13, 1}, 2560}, {{13, 2}, 2561}, {{13, 3}, 300}});
  EXPECT_EQ(ReadRecordedEventTimes(tuple, 256.0f, 10.0), (std::vector<double>{1.0, 10.0}));
  EXPECT_TRUE(ReadRecordedEventTimes(tuple, -1.0f, 10.0).empty());
  EXPECT_EQ(ReadRecordedEventTimes(Tuples({{{12, 0}, 2}, {{13, 0}, -1}, {{13, 1}, 5}}), 256.0f, 10.0).size(), 0u);
}

TEST(RecordedCardScript, DurationsAreCutToWholeSixteenths) {
  EXPECT_DOUBLE_EQ(WholeSixteenths(123.46), 123.4375);
  EXPECT_DOUBLE_EQ(WholeSixteenths(60.0), 60.0);
}

}  // namespace
