// The Zentr device over a transport that a test drives, on the stepped
// clock: the synchronisation wait, the silence check, connection changes;
// and the channel rings.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <future>
#include <thread>

#include "SteppedClock.h"
#include "TestTransport.h"
#include "ZentrTestStream.h"
#include "devices/wireless/CircularBuffer.h"
#include "devices/wireless/WirelessDevice.h"
#include "devices/wireless/ZentrDevice.h"

using QZR::CircularBuffer;
using QZR::CommunicationInterface;
using QZR::DeviceKind;
using QZR::FramePtr;
using QZR::GenericDevice;
using QZR::Zentr_Frame;
using QZR::kKindOther;
using QZR::kKindVanth;
using QZR::kKindZentr;
using QZR::kFrameLinkSilent;
using QZR::kDeviceNoLink;
using QZR::kDeviceNotSynchronised;
using QZR::kDeviceAlreadyStreaming;
using QZR::kDeviceOk;
using QZR::ZentrKeyTable;
using namespace std::chrono_literals;

namespace {

struct ZentrDevice : ::testing::Test {
  ZentrDevice() {
    EXPECT_TRUE(keys.Parse(zentrtest::KeyFileText(sensor.Settings())));
    device = std::make_shared<QZR::ZentrDevice>(transport, ZentrDeviceRecord{}, keys);
    device->SetCallbacks([this](GenericDevice*, const FramePtr& f, void*) { frames.push_back(*f); },
                         [this](GenericDevice*, void*) { ++statusCalls; }, nullptr);
    EXPECT_EQ(device->Open(), kDeviceOk);
  }
  // Runs Connect on its own thread while the test moves the clock.
  std::future<int32_t> ConnectLater(bool keepStreaming) {
    auto result = std::async(std::launch::async, [this, keepStreaming] { return device->Connect(keepStreaming); });
    while (!transport->streaming) std::this_thread::yield();
    // The stream is on before Connect starts its wait: the clock moves only
    // once the wait has read it, or the wait would end a step late, or never.
    EXPECT_TRUE(clock.Settle()) << "Connect waits on the clock";
    return result;
  }
  void AdvanceBy(std::chrono::milliseconds total) {
    for (auto done = 0ms; done < total; done += 100ms) {
      clock.Advance(100ms);
      std::this_thread::sleep_for(1ms);
    }
  }

  testsupport::SteppedClock clock;
  ZentrKeyTable keys;
  sim::ZentrSensorFrames sensor;
  std::shared_ptr<zentrtest::TestTransport> transport = std::make_shared<zentrtest::TestTransport>();
  std::shared_ptr<QZR::ZentrDevice> device;
  std::vector<Zentr_Frame> frames;
  std::atomic<int> statusCalls{0};
};

TEST_F(ZentrDevice, SynchronisedAfterThreeSecondsConnects) {
  auto result = ConnectLater(true);
  AdvanceBy(3000ms);
  ASSERT_EQ(result.wait_for(0s), std::future_status::timeout);
  for (int i = 0; i < 100; ++i) transport->Send(sensor.Frames(1));
  EXPECT_EQ(result.get(), kDeviceOk);
  EXPECT_TRUE(transport->streaming) << "the stream stays on";
  EXPECT_TRUE(device->Synchronised());
  EXPECT_FALSE(frames.empty());
  EXPECT_EQ(device->Connect(true), kDeviceAlreadyStreaming);
}

TEST_F(ZentrDevice, NeverSynchronisedGivesSevenAfterEightSeconds) {
  auto result = ConnectLater(false);
  AdvanceBy(7900ms);
  EXPECT_EQ(result.wait_for(20ms), std::future_status::timeout);
  AdvanceBy(200ms);
  EXPECT_EQ(result.get(), kDeviceNotSynchronised);
  EXPECT_FALSE(transport->streaming) << "the stream is switched off";
}

TEST_F(ZentrDevice, NeverSynchronisedWhileKeptStreamingLeavesTheStreamOn) {
  auto result = ConnectLater(true);
  AdvanceBy(8100ms);
  EXPECT_EQ(result.get(), kDeviceNotSynchronised);
  EXPECT_TRUE(transport->streaming);
}

// The link's report of its connection switches the stream on from a
// thread of its own while Connect switches it on too. Either may come
// first; each order is forced here, and the stream starts once and
// Connect answers as if it alone had started it.
TEST_F(ZentrDevice, ConnectAndTheLinksFirstReportStartTheStreamOnce) {
  for (const bool linkFirst : {true, false}) {
    SCOPED_TRACE(linkFirst ? "the link's report first" : "Connect first");
    device->Close();
    transport->enables = 0;
    statusCalls = 0;
    transport->reportOnOpen = linkFirst;
    ASSERT_EQ(device->Open(), kDeviceOk);
    std::future<int32_t> result;
    if (linkFirst) {
      while (!transport->streaming) std::this_thread::yield();  // the link's start has won
      result = std::async(std::launch::async, [this] { return device->Connect(true); });
    } else {
      result = ConnectLater(true);
      transport->ReportConnected();
    }
    device->AwaitStatusThreads();
    while (result.wait_for(1ms) != std::future_status::ready) transport->Send(sensor.Frames(1));
    EXPECT_EQ(result.get(), kDeviceOk);
    EXPECT_EQ(transport->enables, 1);
    EXPECT_EQ(statusCalls, 1);
    EXPECT_TRUE(device->Synchronised());
    EXPECT_EQ(device->Connect(true), kDeviceAlreadyStreaming) << "a caller's stream";
  }
}

TEST_F(ZentrDevice, WithoutALinkConnectAnswersTwo) {
  transport->connected = false;
  EXPECT_EQ(device->Connect(true), kDeviceNoLink);
  EXPECT_EQ(device->Start(), kDeviceNoLink);
}

TEST_F(ZentrDevice, SilenceDeliversOneStatusThreeFrameAtTheSixthTick) {
  auto result = ConnectLater(true);
  for (int i = 0; i < 100; ++i) transport->Send(sensor.Frames(1));
  ASSERT_EQ(result.get(), kDeviceOk);
  frames.clear();
  for (int tick = 1; tick <= 5; ++tick) device->Tick(100);
  EXPECT_TRUE(frames.empty());
  device->Tick(100);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].status, kFrameLinkSilent);
  EXPECT_FALSE(device->Synchronised());
  for (int tick = 0; tick < 20; ++tick) device->Tick(100);
  EXPECT_EQ(frames.size(), 1u);
  // The stream coming back synchronises the device again.
  for (int i = 0; i < 100; ++i) transport->Send(sensor.Frames(1));
  EXPECT_TRUE(device->Synchronised());
}

TEST_F(ZentrDevice, ADroppedLinkReportsAndStopsTheStream) {
  auto result = ConnectLater(true);
  ASSERT_EQ((transport->Send(sensor.Frames(100)), result.get()), kDeviceOk);
  transport->Drop();
  device->AwaitStatusThreads();
  EXPECT_EQ(statusCalls, 1);
  EXPECT_FALSE(transport->streaming);
  frames.clear();
  transport->streaming = true;  // bytes still arriving are dropped
  transport->Send(sensor.Frames(10));
  EXPECT_TRUE(frames.empty());
}

TEST_F(ZentrDevice, KindsByName) {
  for (const auto& [name, kind] : std::vector<std::pair<const char*, DeviceKind>>{
           {"Zentr 12", kKindZentr}, {"Vanth-A", kKindVanth}, {"Zent", kKindOther}, {"", kKindOther}})
    EXPECT_EQ(QZR::DeviceKindFromName(name), kind) << name;
  QZR::WirelessDevice vanth(nullptr, ZentrDeviceRecord{});
  EXPECT_FALSE(vanth.IsConnected());
  EXPECT_EQ(vanth.GetKind(), kKindOther);
}

// Open on a link already up opens nothing and leaves its handlers; without
// a transport neither Open nor Close has anything to work on.
TEST_F(ZentrDevice, OpenOnALinkAlreadyUpAndADeviceWithoutATransport) {
  auto up = std::make_shared<zentrtest::TestTransport>();
  up->connected = true;
  QZR::ZentrDevice onUp(up, ZentrDeviceRecord{}, keys);
  EXPECT_EQ(onUp.Open(), kDeviceOk);
  EXPECT_EQ(up->opens, 0);
  EXPECT_FALSE(up->dataCallback) << "no handlers installed";

  QZR::ZentrDevice alone(nullptr, ZentrDeviceRecord{}, keys);
  EXPECT_EQ(alone.Open(), kDeviceNoLink);
  EXPECT_EQ(alone.Close(), kDeviceNoLink);
}

// The answers that do not depend on the link, per device class.
TEST_F(ZentrDevice, TheFixedAnswersOfEachClass) {
  QZR::WirelessDevice other(nullptr, ZentrDeviceRecord{});
  struct Case {
    GenericDevice* device;
    int32_t typeCode;
    int32_t kind;
  };
  for (const auto& c : {Case{device.get(), 4, kKindZentr}, Case{&other, 0, kKindOther}}) {
    EXPECT_EQ(c.device->GetTypeCode(), c.typeCode);
    EXPECT_EQ(c.device->GetKind(), c.kind);
    EXPECT_EQ(c.device->BeforeClose(), 0);
    EXPECT_EQ(c.device->SpareHook(), 0);
  }
}

TEST_F(ZentrDevice, RingKeepsTheNewestValues) {
  CircularBuffer<float> ring(75);
  for (int i = 0; i < 80; ++i) ring.Write(static_cast<float>(i));
  std::vector<float> out(100);
  ASSERT_EQ(ring.Read(out.data(), 100), 75u);
  EXPECT_EQ(out[0], 5.0f);
  EXPECT_EQ(out[74], 79.0f);
  EXPECT_EQ(ring.Read(out.data(), 100), 0u);
  EXPECT_EQ(ring.Read(nullptr, 1), 0u);
}

TEST_F(ZentrDevice, RingFillsGaps) {
  struct Case {
    const char* name;
    float last;
    bool clear;
    float target;
    int n;
    std::vector<float> written;
  };
  const float nan = std::nanf("");
  for (const auto& c : std::vector<Case>{{"towards 10", 0, false, 10, 4, {2, 4, 6, 8}},
                                         {"towards no number", 5, false, nan, 3, {5, 5, 5}},
                                         {"after Clear", 7, true, 3, 2, {1, 2}},
                                         {"none", 1, false, 9, 0, {}}}) {
    SCOPED_TRACE(c.name);
    CircularBuffer<float> ring(10);
    ring.Write(c.last);
    if (c.clear) ring.Clear();
    std::vector<float> skip(1);
    if (!c.clear) ring.Read(skip.data(), 1);
    ring.FillGap(c.target, c.n);
    std::vector<float> out(10);
    out.resize(ring.Read(out.data(), out.size()));
    EXPECT_EQ(out, c.written);
  }
}

}  // namespace
