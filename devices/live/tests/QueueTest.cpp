#include <gtest/gtest.h>

#include <vector>

#include "devices/live/CQZRDataRuns.h"
#include "devices/live/QZRApiTypes.h"

namespace {

constexpr float kFill = -99.0f;

struct Reading {
  std::vector<float> values;
  bool stoppedAtEvent = false;
};

Reading Read(CQZRDataRuns& queue, int count) {
  Reading reading;
  for (int i = 0; i < count; ++i) {
    float value = 0;
    const int result = queue.ReadNext(value);
    if (result == 1) {
      reading.values.push_back(value);
      continue;
    }
    reading.stoppedAtEvent = result < 0;
    break;
  }
  return reading;
}

std::vector<float> Range(int from, int to) {
  std::vector<float> values;
  for (int i = from; i <= to; ++i) values.push_back(static_cast<float>(i));
  return values;
}

CQZRDataRuns MakeQueue(uint32_t insertionMask, uint32_t shortReadMask) {
  CQZRDataRuns queue;
  queue.Create(256, 8, nullptr);
  queue.SetGapFillValue(kFill);
  queue.SetEventInsertionMask(insertionMask);
  queue.SetShortReadMask(shortReadMask);
  return queue;
}

TEST(Queue, OverrunDropsOldestIntoAGap) {
  CQZRDataRuns queue = MakeQueue(0, 0);
  int losses = 0;
  for (int i = 1; i <= 300; ++i) losses += queue.WriteSample(static_cast<float>(i)) ? 0 : 1;
  EXPECT_EQ(losses, 44);
  EXPECT_EQ(queue.SamplesAvailable(), 300);
  EXPECT_EQ(queue.NextSampleTicks(), 0) << "the gap starts at the tick of sample 1";
  const Reading reading = Read(queue, 400);
  std::vector<float> expected(44, kFill);
  const auto tail = Range(45, 300);
  expected.insert(expected.end(), tail.begin(), tail.end());
  EXPECT_EQ(reading.values, expected);
  EXPECT_FALSE(reading.stoppedAtEvent);
}

struct EventCase {
  const char* name;
  int32_t eventType;
  uint32_t insertionMask;
  uint32_t shortReadMask;
  bool inserted;
  bool stops;
};

TEST(Queue, EventsTable) {
  const EventCase cases[] = {
      {"switch in both masks stops", QZRAPI_EVENT_SWITCH, 0x20, 0x20, true, true},
      {"switch in insertion mask only", QZRAPI_EVENT_SWITCH, 0x20, 0, true, false},
      {"switch not inserted", QZRAPI_EVENT_SWITCH, 0, 0x20, false, false},
      {"switch off stops", QZRAPI_EVENT_SWITCH_OFF, 0x2000, 0x2000, true, true},
      {"data gap stops", QZRAPI_EVENT_DATA_GAP, 0x4000, 0x4000, true, true},
      {"sync state never stops", QZRAPI_EVENT_SYNC_STATE, 0x1000, 0xFFFFFFFF, true, false},
      {"unknown type ignored", 2, 0xFFFFFFFF, 0xFFFFFFFF, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CQZRDataRuns queue = MakeQueue(c.insertionMask, c.shortReadMask);
    for (int i = 1; i <= 10; ++i) queue.WriteSample(static_cast<float>(i));
    queue.InsertEvent(c.eventType, 0);
    for (int i = 11; i <= 20; ++i) queue.WriteSample(static_cast<float>(i));
    EXPECT_EQ(queue.EventsInserted(), c.inserted ? 1 : 0);
    EXPECT_EQ(queue.PeekFirstEvent(), c.inserted);
    const Reading first = Read(queue, 20);
    EXPECT_EQ(first.stoppedAtEvent, c.stops);
    if (c.stops) {
      EXPECT_EQ(first.values, Range(1, 10));
      const Reading second = Read(queue, 20);
      EXPECT_EQ(second.values, Range(11, 20)) << "the event stops one read only";
    } else {
      EXPECT_EQ(first.values, Range(1, 20));
    }
  }
}

TEST(Queue, AppendedGapReadsBackAsFillValue) {
  CQZRDataRuns queue = MakeQueue(0, 0);
  queue.AppendGap(5);
  queue.WriteSample(1.0f);
  queue.WriteSample(2.0f);
  EXPECT_EQ(queue.SamplesAvailable(), 7);
  EXPECT_EQ(queue.FreeSpace(), 254) << "gap samples take no ring space";
  const std::vector<float> expected = {kFill, kFill, kFill, kFill, kFill, 1.0f, 2.0f};
  EXPECT_EQ(Read(queue, 10).values, expected);
}

TEST(Queue, RunPoolExhaustionMergesOldestRunsIntoAGap) {
  CQZRDataRuns queue = MakeQueue(0x20, 0);
  ASSERT_EQ(queue.PoolSize(), 256);
  // Every event takes two runs (the event and the data run after it).
  for (int i = 0; i < 200; ++i) {
    queue.WriteSample(static_cast<float>(i));
    queue.InsertEvent(QZRAPI_EVENT_SWITCH, 0);
  }
  EXPECT_LE(queue.RunsInUse(), queue.PoolSize());
  ASSERT_TRUE(queue.PeekFirstEvent());
  EXPECT_EQ(queue.CursorRun().kind, CQZRDataRuns::kGap);
  EXPECT_EQ(queue.CursorRun().subKind, CQZRDataRuns::kGapMerged);
  // The newest samples survive and come out last, in order.
  const Reading reading = Read(queue, 1000);
  ASSERT_GE(reading.values.size(), 100u);
  EXPECT_EQ(reading.values.back(), 199.0f);
  EXPECT_EQ(reading.values[reading.values.size() - 2], 198.0f);
}

TEST(Queue, MergedEventsAddNoSamples) {
  CQZRDataRuns queue = MakeQueue(QZRAPI_NAB_DATA_GAP, 0);
  // A data gap event carries the gap's size in ticks, which is no sample.
  for (int i = 0; i < 200; ++i) {
    queue.WriteSample(static_cast<float>(i));
    queue.InsertEvent(QZRAPI_EVENT_DATA_GAP, 12);
  }
  ASSERT_TRUE(queue.PeekFirstEvent());
  ASSERT_EQ(queue.CursorRun().subKind, CQZRDataRuns::kGapMerged) << "the pool ran out";
  EXPECT_EQ(queue.SamplesAvailable(), 200);
  const Reading reading = Read(queue, 1000);
  EXPECT_EQ(reading.values.size(), 200u) << "one value for every sample written, no more";
  EXPECT_EQ(reading.values.back(), 199.0f);
}

}  // namespace
