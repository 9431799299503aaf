// The socket transport against a simulated recorder on loopback TCP.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>

#include "OrvoTestSupport.h"
#include "devices/wearable/transport/BlueTooth.h"

namespace {

using namespace std::chrono_literals;

// Gathers what the transport reports. The test polls it while the transport calls back from
// another thread, so the bytes sit behind a lock and the loss count is atomic.
struct TransportReceived {
  std::mutex lock;
  std::vector<uint8_t> bytes;
  std::atomic<int> lost{0};

  static void OnBytes(void* context, const uint8_t* bytes, int32_t count) {
    auto* self = static_cast<TransportReceived*>(context);
    std::lock_guard guard(self->lock);
    self->bytes.insert(self->bytes.end(), bytes, bytes + count);
  }
  static void OnLost(void* context, int32_t) { ++static_cast<TransportReceived*>(context)->lost; }
  size_t Size() {
    std::lock_guard guard(lock);
    return bytes.size();
  }
};

class OrvoTransport : public ::testing::Test {
 protected:
  void SetUp() override {
    // Heartbeats off leaves just the traffic a test causes, which the exact count of 300 bytes
    // below relies on.
    recorder.SetHeartbeats(false);
    // Port 0 lets the system pick a free port, so the record takes its number from Port() once the
    // recorder listens.
    ASSERT_TRUE(recorder.ListenTcp(0));
    QZR::Utils::ConnectionRecord record;
    record.kind = QZR::Utils::kEmulator;
    std::snprintf(record.address, sizeof record.address, "127.0.0.1");
    std::snprintf(record.port, sizeof record.port, "%u", recorder.Port());
    transport.SetRecord(record);
    transport.SetCallbacks(&received, &TransportReceived::OnBytes, &TransportReceived::OnLost);
  }
  bool WaitFor(const std::function<bool()>& done) {
    // Polls for about two seconds, 400 times 5 ms, then asks once more for the result.
    for (int i = 0; i < 400 && !done(); ++i) std::this_thread::sleep_for(5ms);
    return done();
  }

  orvotest::FastClock clock;
  sim::WearableRecorderSim recorder{"TS9"};
  TransportReceived received;
  // Declared last and so destroyed first, while the recorder and the receiver its callbacks point
  // to still exist.
  QZR::Utils::BlueTooth transport;
};

TEST_F(OrvoTransport, OpensWritesAndCloses) {
  const uint8_t frame[] = {0xC0, 'A', '{', '"', 'I', 'D', '"', ':', '"', 'X', '"', '}', 0xC0};
  EXPECT_EQ(transport.Write(frame, sizeof frame), 6) << "not open";
  ASSERT_EQ(transport.Open(), 0);
  EXPECT_EQ(transport.Open(), 0) << "already open";
  EXPECT_TRUE(transport.IsOpen());
  EXPECT_EQ(transport.Write(frame, 0), 0);
  EXPECT_EQ(transport.Write(frame, sizeof frame), 0);
  EXPECT_TRUE(WaitFor([&] { return received.Size() > 0; })) << "the recorder answered";
  EXPECT_EQ(transport.Close(), 0);
  EXPECT_FALSE(transport.IsOpen());
  EXPECT_EQ(transport.Close(), 0);
  EXPECT_EQ(transport.Write(frame, sizeof frame), 6);
  EXPECT_EQ(received.lost, 0) << "a close of ours is no lost link";
}

TEST_F(OrvoTransport, MeasuresTheBytesOfEachWindow) {
  ASSERT_EQ(transport.Open(), 0);
  // A connect can succeed before the recorder has accepted it, and sending needs the accepted
  // client.
  ASSERT_TRUE(recorder.WaitForClient(2000));
  recorder.SendRaw(std::vector<uint8_t>(300, 0x11));
  float in = -1, out = -1;
  EXPECT_TRUE(WaitFor([&] {
    transport.GetTransferRate(&in, &out);
    return in == 300.0f;
  })) << in;
  transport.Close();
  // Closing drops the measured rate to 0, rather than leaving the last window's 300 standing.
  transport.GetTransferRate(&in, &out);
  EXPECT_EQ(in, 0.0f);
}

TEST_F(OrvoTransport, APeerThatGoesIsReportedOnceAndNothingSpins) {
  ASSERT_EQ(transport.Open(), 0);
  ASSERT_TRUE(recorder.WaitForClient(2000));
  recorder.CloseClient();
  EXPECT_TRUE(WaitFor([&] { return received.lost == 1; }));
  // Leaves time for a second report, which would raise the count to 2.
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(received.lost, 1);
  EXPECT_TRUE(transport.IsOpen()) << "open until closed";
  EXPECT_EQ(transport.Close(), 0);
}

TEST_F(OrvoTransport, AnEmulatorPortWithoutARecorderFailsWithTheSystemsError) {
  QZR::Utils::ConnectionRecord record = transport.Record();
  // With the recorder stopped nobody listens on the port the record still names, so the connect is
  // refused.
  recorder.Stop();
  transport.SetRecord(record);
  EXPECT_EQ(transport.Open(), ECONNREFUSED);
  EXPECT_FALSE(transport.IsOpen());
}

}  // namespace
