/*
 * Drives algorithm 95 in replay, where it reads a registered list of readings, and in live
 * operation, where it starts a monitor through the driver interface and collects the result. The
 * driver, the list, the processing mode and the two times are global to the library, so the
 * fixtures register themselves on construction and unregister on destruction, and the tests set
 * the mode they depend on. Each call covers a span of time and yields four outputs: time,
 * systolic, diastolic and heart rate. The last test runs a second thread that empties the list
 * while the channel appends to it.
 */
#include "ChannelHarness.h"

#include "vcl/BloodPressureDriver.h"
#include "vcl/HostLists.h"

#include "mfc/CList.h"

#include <atomic>
#include <thread>

namespace vcl_test {
namespace {

// A monitor as the driver reports it: ready until started, measuring, then
// a reading; with `instant` a started measurement has its reading at once.
class FakeMonitor : public vcl::BloodPressureDriver {
 public:
  FakeMonitor() { vcl::SetBloodPressureDriver(this); }
  ~FakeMonitor() override { vcl::SetBloodPressureDriver(nullptr); }

  // With `instant`, a started measurement is reported as 2 while the field itself stays 3 until
  // GetData collects it.
  int GetState() override { return instant && state == 3 ? 2 : state; }
  int Start() override {
    // Counted before the refusal check, so refused attempts show up in the count as well.
    ++starts;
    if (refuse) return 9;
    state = 3;
    return 0;
  }
  bool GetData(int* systolic, int* diastolic, int* heartRate) override {
    if (GetState() != 2) return false;
    // Incremented before use: the first reading has systolic 121, the nth 120 + n, which lets a
    // test tell from the value which reading it got.
    ++readings;
    *systolic = 120 + readings;
    *diastolic = 80;
    *heartRate = 60;
    state = instant ? 1 : 3;
    return true;
  }

  int state = 1;
  int starts = 0;
  int readings = 0;
  bool refuse = false;
  bool instant = false;
};

// Owns the entries still in the list, including those the channel appended. The list is
// unregistered before they are freed, so the library no longer holds a pointer to it by then.
struct PressureList {
  PressureList() { SetBloodPressureList(&list); }
  ~PressureList() {
    SetBloodPressureList(nullptr);
    while (!list.IsEmpty()) delete static_cast<TBloodPressure*>(list.RemoveTail());
  }
  void Add(float time, float systolic) { list.AddTail(new TBloodPressure{time, systolic, 80, 60}); }
  CPtrList list;
};

std::vector<float> Call(Channel& channel, double from, double to, float trigger = 0.0f) {
  SetPrevTime(from);
  SetCurrentTime(to);
  return channel.Run({trigger}, {}, 4);
}

TEST(BloodPressureTest, WithoutAListThereIsNothing) {
  SetBloodPressureList(nullptr);
  Channel channel(95);
  EXPECT_EQ(Call(channel, 0, 1), std::vector<float>(4, N));
  EXPECT_EQ(channel.result(), 2);
}

TEST(BloodPressureTest, ReplayOutputsTheReadingsOfTheirSpan) {
  PressureList readings;
  readings.Add(2.0f, 130);
  readings.Add(4.0f, 140);
  struct Span {
    int mode;
    double from, to;
    std::vector<float> expected;
  };
  // The modes differ in which end of the span they include. A fresh channel for each row makes an
  // empty span give N instead of holding an earlier row's reading.
  for (const Span& span : std::vector<Span>{
           {3, 2.0, 3.0, {N, N, N, N}},          // exactly at the previous time: not in mode 3
           {1, 2.0, 3.0, {2, 130, 80, 60}},      // but in mode 1
           {3, 3.0, 4.0, {4, 140, 80, 60}},      // up to the current time in mode 3
           {2, 3.0, 4.0, {N, N, N, N}},          // before it in mode 2
       }) {
    SetChannelProcessingMode(span.mode);
    Channel channel(95);
    ExpectSamples(Call(channel, span.from, span.to), span.expected, "mode " + std::to_string(span.mode));
    EXPECT_EQ(channel.result(), 0);
  }
  SetChannelProcessingMode(1);
  Channel channel(95);
  Call(channel, 1.5, 2.5);
  // The first call output the reading at 2.0, so a span without one now holds; before any reading
  // the same situation gives N.
  ExpectSamples(Call(channel, 2.5, 3.5), {H, H, H, H}, "between readings");
}

TEST(BloodPressureTest, OptionChoosesWhoStartsAMeasurement) {
  SetChannelProcessingMode(0);
  PressureList readings;
  {
    FakeMonitor monitor;
    Channel channel(95);
    channel.settings.Option = 1;  // the user's request only
    Call(channel, 0, 1, 100.0f);
    EXPECT_EQ(monitor.starts, 0) << "a trigger starts nothing";
    RequestBloodPressureUnitStart();
    Call(channel, 1, 2);
    EXPECT_EQ(monitor.starts, 1);
  }
  {
    FakeMonitor monitor;
    Channel channel(95);
    channel.settings.Option = 0;  // the trigger channel only
    RequestBloodPressureUnitStart();
    Call(channel, 0, 1);
    EXPECT_EQ(monitor.starts, 0) << "the user's request is ignored";
    // The measurement starts in this very call and the monitor goes to 3, so there is nothing to
    // output yet.
    ExpectSamples(Call(channel, 1, 2, 100.0f), {N, N, N, N}, "measuring");
    EXPECT_EQ(monitor.starts, 1);
    monitor.state = 2;
    ExpectSamples(Call(channel, 2, 3), {3, 121, 80, 60}, "the reading at the current time");
    ASSERT_EQ(readings.list.GetCount(), 1);
    EXPECT_EQ(static_cast<TBloodPressure*>(readings.list.GetHead())->systolic, 121.0f);
    monitor.state = 1;
    ExpectSamples(Call(channel, 3, 4), {H, H, H, H}, "after a reading");
  }
}

TEST(BloodPressureTest, ARefusedStartIsTriedAgainAndOnlyTheStarterCollects) {
  SetChannelProcessingMode(0);
  PressureList readings;
  FakeMonitor monitor;
  monitor.refuse = true;
  Channel starter(95), other(95);
  Call(starter, 0, 1, 100.0f);
  monitor.refuse = false;
  // This call carries no trigger, so the second start can come only from the request the channel
  // remembered.
  Call(starter, 1, 2);
  EXPECT_EQ(monitor.starts, 2) << "the pending start is tried again";
  monitor.state = 2;
  // The other channel is called first, while the reading is ready. Had it collected, the monitor
  // would have left state 2 and the starter would find nothing.
  ExpectSamples(Call(other, 2, 3), {N, N, N, N}, "another channel's measurement");
  ExpectSamples(Call(starter, 2, 3), {3, 121, 80, 60}, "the starter's");
}

// The acquisition thread appends while the user-interface thread reads and
// empties the list under the host-list lock: every reading arrives once.
TEST(BloodPressureTest, TheHostListTakesAppendsWhileAnotherThreadClearsIt) {
  SetChannelProcessingMode(0);
  PressureList readings;
  FakeMonitor monitor;
  monitor.instant = true;
  constexpr int kCalls = 4000;
  std::atomic<bool> done{false};
  std::vector<float> received;
  std::thread reader([&] {
    while (true) {
      // Read before the list is emptied: a pass that sees true began after the last append, so it
      // leaves nothing behind. Reading it afterwards could miss entries appended in between.
      const bool last = done.load();
      {
        const std::lock_guard<std::mutex> guard(vcl::HostListsLock());
        while (!readings.list.IsEmpty()) {
          auto* reading = static_cast<TBloodPressure*>(readings.list.RemoveHead());
          received.push_back(reading->systolic);
          delete reading;
        }
      }
      if (last) return;
    }
  });
  Channel channel(95);
  for (int n = 0; n < kCalls; ++n) Call(channel, n, n + 1, 100.0f);
  done = true;
  // Joining first makes it legal to read `received` here without a lock.
  reader.join();
  ASSERT_EQ(int(received.size()), monitor.readings);
  EXPECT_GE(monitor.readings, kCalls / 2 - 1);
  // Consecutive values from 121 prove that no reading was lost, doubled or reordered.
  for (size_t n = 0; n < received.size(); ++n) ASSERT_EQ(received[n], float(121 + n)) << n;
}

}  // namespace
}  // namespace vcl_test
