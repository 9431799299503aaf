// A session over two simulated Zentr sensors on test transports: entering,
// moving and exchanging handles, connecting channels, the readiness
// messages on the caller's thread queue, and the samples in the rings.
#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <map>
#include <thread>

#include "SteppedClock.h"
#include "TestTransport.h"
#include "ZentrTestStream.h"
#include "devices/wireless/Session.h"
#include "win32/Message.h"
#include "win32/Thread.h"

using namespace QZR;
using namespace std::chrono_literals;
using zentrtest::TestTransport;

namespace {

ZentrDeviceRecord SensorRecord(const char* serial, int32_t kind = kKindZentr) {
  ZentrDeviceRecord record{};
  record.linkType = 2;
  record.kind = kind;
  std::strcpy(record.serialNumber, serial);
  std::strcpy(record.name, "Zentr");
  return record;
}

// A stepped clock that steps only once the session's worker waits for a
// time still ahead, so that every step ends exactly one wait and so one
// tick. Stepping regardless, a step made while the worker was still ticking
// came before its next wait began and was lost; under load the dropped
// sensor then never reached its sixth silent tick.
class SessionWorkerClock final : public testsupport::SteppedClock {
 public:
  std::chrono::nanoseconds Steady() const override {
    const auto now = SteppedClock::Steady();
    seenByThisThread() = now;
    return now;
  }
  // Steps the worker's wait through once it is waiting; its tick before that
  // wait is then done. Fails the test rather than hang.
  void StepWorker(std::chrono::milliseconds step) {
    const auto limit = std::chrono::steady_clock::now() + 10s;
    while (waitEnd_.load() <= SteppedClock::Steady().count()) {
      if (std::chrono::steady_clock::now() > limit) {
        ADD_FAILURE() << "the session's worker never waited";
        return;
      }
      std::this_thread::sleep_for(100us);
    }
    Advance(step);
  }
  // Waits of other threads that ended on their condition (Connect's) are
  // no longer looked at.
  void ForgetWaits() { waitEnd_ = 0; }

 protected:
  // Called on the waiting thread with what remains from the time it just
  // read: their sum is where its wait ends.
  std::chrono::nanoseconds RealSlice(std::chrono::nanoseconds remaining) const override {
    waitEnd_ = (seenByThisThread() + remaining).count();
    return SteppedClock::RealSlice(remaining);
  }

 private:
  static std::chrono::nanoseconds& seenByThisThread() {
    thread_local std::chrono::nanoseconds seen{};
    return seen;
  }
  mutable std::atomic<int64_t> waitEnd_{0};
};

struct Sensor {
  explicit Sensor(std::string id) : frames(sim::ZentrSensorSettings{.identifier = id}) {}
  sim::ZentrSensorFrames frames;
  std::shared_ptr<TestTransport> transport = std::make_shared<TestTransport>();
};

class WirelessSession : public ::testing::Test {
 protected:
  WirelessSession() {
    MSG msg;
    PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the caller's queue
    Messages();  // left by sessions of earlier tests on this thread
    ZentrKeyTable::Library().Parse(zentrtest::KeyFileText(sim::ZentrSensorSettings{}));
  }
  ~WirelessSession() override { ZentrKeyTable::Library().Clear(); }

  Session::TransportFactory Factory() {
    return [this](const ZentrDeviceRecord& record) -> std::shared_ptr<CommunicationInterface> {
      const auto sensor = sensors.find(record.serialNumber);
      return sensor == sensors.end() ? nullptr : sensor->second.transport;
    };
  }
  // Every sensor whose stream is on sends n frames.
  void Pump(int n) {
    for (int i = 0; i < n; ++i)
      for (auto& [serial, sensor] : sensors) sensor.transport->Send(sensor.frames.Frames(1));
  }
  int32_t Connect(uint64_t handle, int32_t channel, int32_t& rate, uint64_t& key) {
    auto result = std::async(std::launch::async, [&] { return session.ConnectChannel(handle, channel, rate, key); });
    while (result.wait_for(1ms) != std::future_status::ready) Pump(1);
    return result.get();
  }
  int32_t Available(uint64_t key) {
    int32_t count = -1;
    EXPECT_EQ(session.Available(key, count), kSessionOk);
    return count;
  }
  // The status messages on this thread's queue, as (device, code).
  std::vector<std::pair<WPARAM, LPARAM>> Messages() {
    std::vector<std::pair<WPARAM, LPARAM>> messages;
    MSG msg;
    while (PeekMessage(&msg, nullptr, Session::kStatusMessage, Session::kStatusMessage, PM_REMOVE))
      messages.emplace_back(msg.wParam, msg.lParam);
    return messages;
  }

  SessionWorkerClock clock;
  std::map<std::string, Sensor> sensors;
  Session session{GetCurrentThreadId(), Factory()};
};

TEST_F(WirelessSession, TwoSensorsStreamIntoTheirChannels) {
  sensors.emplace("Ze000001", "Ze000001");
  sensors.emplace("Ze000002", "Ze000002");
  session.AddDevice(SensorRecord("Ze000001"), 0);
  session.AddDevice(SensorRecord("Ze000002"), 1);
  struct Wanted {
    uint64_t handle;
    int32_t channel, rate;
  };
  const Wanted wanted[] = {{0, 0, 300}, {0, 3, 75}, {1, 1, 15}, {1, 2, 15}};
  for (uint64_t i = 0; i < 4; ++i) {
    int32_t rate = -1;
    uint64_t key = 99;
    ASSERT_EQ(Connect(wanted[i].handle, wanted[i].channel, rate, key), kSessionOk);
    EXPECT_EQ(rate, wanted[i].rate);
    EXPECT_EQ(key, i);
  }
  int32_t rate;
  uint64_t key;
  EXPECT_EQ(session.ConnectChannel(0, 0, rate, key), kAlready);
  EXPECT_EQ(session.ConnectChannel(9, 0, rate, key), kNotFound);

  Pump(300);
  EXPECT_EQ(Available(0), 0) << "nothing before Start";
  EXPECT_TRUE(Messages().empty());

  clock.ForgetWaits();
  ASSERT_EQ(session.Start(), kSessionOk);
  EXPECT_EQ(session.Start(), kAlready);
  clock.StepWorker(0ms);  // the worker's first tick, at once, is done
  Pump(300);
  EXPECT_EQ(Messages(), (std::vector<std::pair<WPARAM, LPARAM>>{{0, 4}}));
  EXPECT_NEAR(Available(0), 256, 1);
  EXPECT_NEAR(Available(1), 80, 1);
  EXPECT_NEAR(Available(2), 32, 1);
  EXPECT_NEAR(Available(3), 32, 1);
  std::vector<float> values(400);
  int32_t count = 400;
  ASSERT_EQ(session.GetData(1, values.data(), count), kSessionOk);
  EXPECT_NEAR(count, 80, 1);
  EXPECT_FLOAT_EQ(values[count - 1], 1.0f) << "axis 1 of 64 counts";
  count = 400;
  session.GetData(0, values.data(), count);
  EXPECT_FLOAT_EQ(values[0], 35.0f);
  float percent = 0, volts = 0;
  session.GetBattery(0, percent, volts);
  EXPECT_FLOAT_EQ(volts, 3.9f);

  // Paused, nothing is kept; resumed, samples flow without a new message.
  session.Pause();
  Pump(30);
  EXPECT_EQ(Available(2), 0);
  EXPECT_EQ(session.Start(), kAlready) << "one worker only";
  session.Resume();
  while (Available(2) < 4) Pump(1);
  count = 10;
  ASSERT_EQ(session.GetData(2, values.data(), count), kSessionOk);
  EXPECT_EQ(count, 4);
  EXPECT_TRUE(Messages().empty());

  // The second sensor's link drops: -1, every ring emptied; its silence,
  // counted by the worker's ticks, loses the readiness: 3.
  sensors.at("Ze000002").transport->Drop();
  std::vector<std::pair<WPARAM, LPARAM>> seen;
  for (int i = 0; i < 1000 && seen.empty(); ++i) {
    seen = Messages();
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(seen, (std::vector<std::pair<WPARAM, LPARAM>>{{1, -1}}));
  // The stream is switched off on a thread of the link's report, apart from
  // the one that posted -1: until then its frames would still arrive.
  for (int i = 0; i < 1000 && sensors.at("Ze000002").transport->streaming; ++i) std::this_thread::sleep_for(1ms);
  ASSERT_FALSE(sensors.at("Ze000002").transport->streaming);
  for (int tick = 0; tick < 6; ++tick) {
    clock.StepWorker(0ms);  // the worker's tick before is done
    EXPECT_TRUE(Messages().empty()) << "after silent tick " << tick;
    Pump(30);  // the first sensor stays live between any two ticks
    clock.Advance(100ms);
  }
  clock.StepWorker(0ms);  // the sixth tick is done
  for (int i = 0; i < 1000 && (seen = Messages()).empty(); ++i) std::this_thread::sleep_for(1ms);
  EXPECT_EQ(seen, (std::vector<std::pair<WPARAM, LPARAM>>{{1, 3}}));
  Pump(30);
  for (uint64_t k = 0; k < 4; ++k) EXPECT_EQ(Available(k), 0) << k;

  // The link returns: 2, its stream switched on again; once its frames
  // synchronise it, 4 and samples flow in every channel.
  TestTransport& back = *sensors.at("Ze000002").transport;
  back.connected = true;
  back.ReportConnected();
  for (int i = 0; i < 1000 && (seen = Messages()).empty(); ++i) std::this_thread::sleep_for(1ms);
  EXPECT_EQ(seen, (std::vector<std::pair<WPARAM, LPARAM>>{{1, 2}}));
  for (int i = 0; i < 1000 && !back.streaming; ++i) std::this_thread::sleep_for(1ms);
  ASSERT_TRUE(back.streaming);
  seen.clear();
  for (int i = 0; i < 100 && seen.empty(); ++i) {
    Pump(30);
    seen = Messages();
  }
  EXPECT_EQ(seen, (std::vector<std::pair<WPARAM, LPARAM>>{{1, 4}}));
  Pump(30);
  EXPECT_GT(Available(0), 0);
  EXPECT_GT(Available(2), 0);
  EXPECT_EQ(session.Stop(), kSessionOk);
}

// A link's report reaches the caller in every state, also before Start.
TEST_F(WirelessSession, ALinkDropIsReportedBeforeTheSessionStarts) {
  sensors.emplace("Ze000001", "Ze000001");
  session.AddDevice(SensorRecord("Ze000001"), 3);
  int32_t rate;
  uint64_t key;
  ASSERT_EQ(Connect(3, 0, rate, key), kSessionOk);
  Messages();
  sensors.at("Ze000001").transport->Drop();
  std::vector<std::pair<WPARAM, LPARAM>> seen;
  for (int i = 0; i < 1000 && seen.empty(); ++i) {
    seen = Messages();
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(seen, (std::vector<std::pair<WPARAM, LPARAM>>{{3, -1}}));
  EXPECT_EQ(Available(key), 0);
}

TEST_F(WirelessSession, HandlesMoveAndExchange) {
  session.AddDevice(SensorRecord("Ze000001"), 1);
  session.AddDevice(SensorRecord("Ze000001"), 2);  // the same serial: moved
  int32_t rate;
  uint64_t key;
  EXPECT_EQ(session.ConnectChannel(1, 0, rate, key), kCannotCreate) << "an empty entry is left";
  session.AddDevice(SensorRecord("Ze000009", kKindOther), 2);  // a used handle keeps its entry
  session.AddDevice(SensorRecord("Ze000007", kKindOther), 0);
  session.Exchange(0, 5);
  EXPECT_EQ(session.ConnectChannel(0, 0, rate, key), kCannotCreate);
  EXPECT_EQ(session.ConnectChannel(5, 2, rate, key), kSessionOk);
  EXPECT_EQ(rate, 0) << "not a Zentr sensor";
  session.AddDevice(SensorRecord("Ze000008", kKindOther), 64);
  EXPECT_EQ(session.ConnectChannel(64, 0, rate, key), kNotFound) << "no readiness bit, never entered";
}

// Only the known kinds make a device object, and a Zentr sensor only with
// a link; exchanging two entered handles swaps their records.
TEST_F(WirelessSession, DeviceObjectsOfTheKnownKindsAndASwapOfTwoEntries) {
  int32_t rate;
  uint64_t key;
  struct Case {
    const char* serial;
    int32_t kind;
    int32_t result;
  };
  const Case cases[] = {
      {"Ze000011", 3, kCannotCreate},         // no such kind
      {"Ze000012", kKindZentr, kCannotCreate},  // no transport for it
      {"Ze000013", kKindVanth, kSessionOk},
      {"Ze000014", kKindOther, kSessionOk},
  };
  uint64_t handle = 10;
  for (const auto& c : cases) {
    session.AddDevice(SensorRecord(c.serial, c.kind), handle);
    EXPECT_EQ(session.ConnectChannel(handle, 0, rate, key), c.result) << c.serial;
    ++handle;
  }
  session.AddDevice(SensorRecord("Ze000021", kKindOther), 1);
  session.AddDevice(SensorRecord("Ze000022", kKindZentr), 2);
  session.Exchange(1, 2);
  EXPECT_EQ(session.EnteredKind(1), kKindZentr);
  EXPECT_EQ(session.EnteredKind(2), kKindOther);
}

TEST_F(WirelessSession, ChannelRatesOfAZentrSensor) {
  sensors.emplace("Ze000001", "Ze000001");
  session.AddDevice(SensorRecord("Ze000001"), 3);
  int32_t rate = -1;
  uint64_t key;
  ASSERT_EQ(Connect(3, 2, rate, key), kSessionOk);
  EXPECT_EQ(rate, 15);
  ASSERT_EQ(Connect(3, 7, rate, key), kSessionOk);
  EXPECT_EQ(rate, 0);
  EXPECT_EQ(key, 1u);
  int32_t count = 5;
  float buffer[5];
  EXPECT_EQ(session.GetData(1, buffer, count), kSessionOk);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(session.GetData(2, buffer, count), kNotFound);
}

}  // namespace
