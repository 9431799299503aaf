// The blood pressure monitor driver on a simulated monitor behind a
// pseudo-terminal, its worker on a clock the test steps.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "ScopedEnvironment.h"
#include "devices/peripherals/Sphygmor.h"
#include "devices/simulators/BloodPressureMonitorSim.h"

namespace {

// Time moves only when the test steps it; a step lets the worker run one
// round and waits until it waits again.
class SteppedSphygmorClock final : public SphygmorClock {
 public:
  uint64_t NowMs() override {
    std::lock_guard guard(lock_);
    return now_;
  }
  void WaitMs(uint32_t milliseconds) override {
    std::unique_lock guard(lock_);
    const uint64_t until = now_ + milliseconds;
    ++waiting_;
    changed_.notify_all();
    changed_.wait(guard, [&] { return free_ || now_ >= until; });
    --waiting_;
    ++rounds_;
    changed_.notify_all();
  }
  // The monitor's pauses (and the reads' time-outs made of them) pass in a
  // tenth of their time and move the clock on by their whole length.
  void PauseMs(uint32_t milliseconds) override {
    std::this_thread::sleep_for(std::chrono::microseconds(milliseconds * 100));
    std::lock_guard guard(lock_);
    now_ += milliseconds;
    changed_.notify_all();
  }

  // Moves time on by `milliseconds` once the worker waits, and returns when
  // it has run its round and waits again (or after 10 s).
  void Step(uint64_t milliseconds) {
    std::unique_lock guard(lock_);
    changed_.wait_for(guard, std::chrono::seconds(10), [&] { return waiting_ > 0; });
    const uint64_t before = rounds_;
    now_ += milliseconds;
    changed_.notify_all();
    changed_.wait_for(guard, std::chrono::seconds(10), [&] { return rounds_ > before && waiting_ > 0; });
  }
  // Moves time on without waiting for the worker (which may be ending).
  void Advance(uint64_t milliseconds) {
    std::lock_guard guard(lock_);
    now_ += milliseconds;
    changed_.notify_all();
  }
  // Lets every wait pass at once, so a closing worker ends.
  void Free(bool free) {
    std::lock_guard guard(lock_);
    free_ = free;
    changed_.notify_all();
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  uint64_t now_ = 1000000;
  uint64_t rounds_ = 0;
  int waiting_ = 0;
  bool free_ = false;
};

SteppedSphygmorClock& Clock() {
  static SteppedSphygmorClock clock;
  return clock;
}

class SphygmorTest : public ::testing::Test {
 public:
  void SetUp() override {
    Clock().Free(false);
    SphygmorSetClock(&Clock());
    ASSERT_TRUE(monitor.Start());
    List("AND Medical USB Device=" + monitor.Path());
  }
  void TearDown() override {
    qzbpClose();
    Clock().Free(true);
    WaitClosed();
  }
  void List(const std::string& ttys) { environment.Set("AURELON_FTDI_TTYS", ttys); }
  static bool WaitClosed() {
    for (int i = 0; i < 400; ++i) {
      if (qzbpGetState() == kSphygmorNotOpen && !qzbpIsOpened()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  ScopedEnvironment environment;
  sim::BloodPressureMonitorSim monitor;
};

// Each case on a monitor of its own: some hang up.
TEST_F(SphygmorTest, OpenCodes) {
  using Monitor = sim::BloodPressureMonitorSim;
  struct Case {
    const char* what;
    std::function<void(SphygmorTest&, Monitor&)> arrange;
    int code;
  };
  const Case cases[] = {
      {"a monitor that answers", [](SphygmorTest&, Monitor&) {}, 0},
      {"no converter at all", [](SphygmorTest& t, Monitor&) { t.List(""); }, kSphygmorNoFtdiDevice},
      {"converters but no monitor", [](SphygmorTest& t, Monitor& m) { t.List("FT232R USB UART=" + m.Path()); },
       kSphygmorNoMonitor},
      {"a tty that is gone", [](SphygmorTest& t, Monitor&) { t.List("AND Medical USB Device=/nonexistent/tty"); },
       kSphygmorLinkFailed},
      {"a refused session", [](SphygmorTest&, Monitor& m) { m.openAnswer = sim::MonitorAnswer::Nak; }, kSphygmorAckRefused},
      {"a monitor that hangs up", [](SphygmorTest&, Monitor& m) { m.openAnswer = sim::MonitorAnswer::HangUp; },
       kSphygmorAckUnread},
      // The read times out without an error: what came is no "70".
      {"a monitor that stays silent", [](SphygmorTest&, Monitor& m) { m.openAnswer = sim::MonitorAnswer::Silent; },
       kSphygmorAckRefused},
      {"a line that fails after the wake-up", [](SphygmorTest&, Monitor& m) { m.hangUpOnWake = true; },
       kSphygmorWriteFailed},
  };
  for (const Case& c : cases) {
    Monitor own;
    ASSERT_TRUE(own.Start());
    List("AND Medical USB Device=" + own.Path());
    c.arrange(*this, own);
    EXPECT_EQ(qzbpOpen(), c.code) << c.what;
    EXPECT_EQ(qzbpIsOpened(), c.code == 0 ? 1 : 0) << c.what;
    qzbpClose();
    Clock().Free(true);
    EXPECT_TRUE(WaitClosed()) << c.what;
    Clock().Free(false);
  }
}

TEST_F(SphygmorTest, OneReading) {
  ASSERT_EQ(qzbpOpen(), 0);
  EXPECT_EQ(qzbpGetState(), kSphygmorReady);
  int systolic = -1, diastolic = -1, rate = -1;
  EXPECT_EQ(qzbpGetData(&systolic, &diastolic, &rate), 0);
  EXPECT_EQ(qzbpStart(), 0);
  EXPECT_EQ(qzbpStart(), kSphygmorBusy) << "a start is pending";
  EXPECT_EQ(qzbpGetState(), kSphygmorMeasuring);
  EXPECT_EQ(qzbpGetData(&systolic, &diastolic, &rate), 0);
  EXPECT_EQ(systolic, -1);

  // One round: the start is acknowledged and the result read (1E5046).
  Clock().Step(500);
  EXPECT_EQ(monitor.Measurements(), 1);
  ASSERT_EQ(qzbpGetState(), kSphygmorReading);
  EXPECT_EQ(qzbpGetData(&systolic, &diastolic, &rate), 1);
  EXPECT_EQ(systolic, 110);
  EXPECT_EQ(diastolic, 80);
  EXPECT_EQ(rate, 70);
  EXPECT_EQ(qzbpGetState(), kSphygmorMeasuring);
  EXPECT_EQ(qzbpGetData(nullptr, nullptr, nullptr), 0);

  // The next start waits for the reset 60 s after the result.
  EXPECT_EQ(qzbpStart(), kSphygmorBusy);
  Clock().Step(59000);
  EXPECT_EQ(qzbpStart(), kSphygmorBusy);
  EXPECT_EQ(monitor.OpenSessions(), 1);
  Clock().Step(1500);
  EXPECT_EQ(monitor.OpenSessions(), 2);
  EXPECT_EQ(qzbpGetState(), kSphygmorReady);
  EXPECT_EQ(qzbpStart(), 0);
}

TEST_F(SphygmorTest, NullPointersStillTakeTheReading) {
  ASSERT_EQ(qzbpOpen(), 0);
  ASSERT_EQ(qzbpStart(), 0);
  Clock().Step(500);
  ASSERT_EQ(qzbpGetState(), kSphygmorReading);
  EXPECT_EQ(qzbpGetData(nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(qzbpGetState(), kSphygmorMeasuring);
}

// A result with a digit that is no hexadecimal digit, one cut short, or
// none at all is never stored: the measurement stays running and its
// result is waited for again, without a second start command.
TEST_F(SphygmorTest, DamagedResultIsNotAReading) {
  for (const sim::MonitorResult result : {sim::MonitorResult::NonHex, sim::MonitorResult::Short, sim::MonitorResult::None}) {
    sim::BloodPressureMonitorSim own;
    ASSERT_TRUE(own.Start());
    List("AND Medical USB Device=" + own.Path());
    own.result = result;
    ASSERT_EQ(qzbpOpen(), 0);
    ASSERT_EQ(qzbpStart(), 0);
    Clock().Step(500);
    Clock().Step(500);
    EXPECT_EQ(own.Measurements(), 1) << int(result);
    EXPECT_EQ(qzbpGetState(), kSphygmorMeasuring) << int(result);
    EXPECT_EQ(qzbpGetData(nullptr, nullptr, nullptr), 0) << int(result);
    qzbpClose();
    Clock().Free(true);
    ASSERT_TRUE(WaitClosed());
    Clock().Free(false);
  }
}

// A reading nobody collects is dropped by the keep-alive renewal 140 s
// after its start command.
TEST_F(SphygmorTest, UncollectedReadingIsDroppedByTheKeepAlive) {
  ASSERT_EQ(qzbpOpen(), 0);
  ASSERT_EQ(qzbpStart(), 0);
  Clock().Step(500);
  ASSERT_EQ(qzbpGetState(), kSphygmorReading);
  Clock().Step(139000);
  EXPECT_EQ(qzbpGetState(), kSphygmorReading);
  Clock().Step(1500);
  EXPECT_EQ(qzbpGetState(), kSphygmorReady);
  EXPECT_EQ(monitor.OpenSessions(), 2);
  EXPECT_EQ(qzbpGetData(nullptr, nullptr, nullptr), 0);
}

TEST_F(SphygmorTest, KeepAliveAndClose) {
  ASSERT_EQ(qzbpOpen(), 0);
  Clock().Step(139000);
  EXPECT_EQ(monitor.OpenSessions(), 1);
  Clock().Step(1500);
  EXPECT_EQ(monitor.OpenSessions(), 2) << "the ready link is renewed every 140 s";
  EXPECT_EQ(qzbpGetState(), kSphygmorReady);

  // The worker ends the link within one polling period.
  qzbpClose();
  EXPECT_EQ(qzbpIsOpened(), 1);
  Clock().Advance(500);
  EXPECT_TRUE(WaitClosed());
  ASSERT_TRUE(monitor.WaitUntilHandled()) << "the monitor still reads";
  EXPECT_EQ(monitor.EndSessions(), 2);
}

}  // namespace
