// Starting and stopping channels, the worker pass and the synchronisation of
// encoders on loopback TCP simulators, and the notifications they produce,
// posted to a registered thread or relayed as events.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "devices/live/CQZRLiveControl.h"
#include "devices/live/tests/LiveControlSupport.h"
#include "devices/simulators/EncoderServers.h"
#include "win32/HResult.h"
#include "win32/Utf.h"

namespace {

using live_test::Eventually;
using live_test::MessageThread;
using live_test::Posted;
using live_test::RegistryScope;
using live_test::WParams;

// The event output of one encoder wired to the event input of another, as
// when two encoders share one event cable: the second reports whatever the
// first one's output is switched to. A real input is sampled every frame, so
// that no switch, however short, goes unseen; here each switch waits for the
// second encoder's next frame, however late its generator runs.
class EventLine {
 public:
  void Switch(bool on) {
    std::lock_guard guard(lock_);
    switches_.push_back(on);
  }
  // The level the next frame of the second encoder reports.
  bool NextFrameLevel() {
    std::lock_guard guard(lock_);
    if (!switches_.empty()) {
      level_ = switches_.front();
      switches_.pop_front();
    }
    return level_;
  }

 private:
  std::mutex lock_;
  std::deque<bool> switches_;
  bool level_ = false;
};

// A Flex stream whose event output drives a line, or whose frames report a
// line's level in place of its own output.
class WiredStream final : public sim::EncoderStream {
 public:
  WiredStream(sim::EncoderStream& stream, EventLine* drives, EventLine* follows)
      : stream_(stream), drives_(drives), follows_(follows) {}
  size_t FrameSize() const override { return stream_.FrameSize(); }
  double FrameRate() const override { return stream_.FrameRate(); }
  void AppendFrame(std::vector<uint8_t>& out) override {
    if (follows_) stream_.SetEventOutput(follows_->NextFrameLevel());
    stream_.AppendFrame(out);
  }
  void JumpCounter(uint32_t skipped) override { stream_.JumpCounter(skipped); }
  void SetEventOutput(bool on) override {
    stream_.SetEventOutput(on);
    if (drives_) drives_->Switch(on);
  }
  bool EventOutput() const override { return stream_.EventOutput(); }

 private:
  sim::EncoderStream& stream_;
  EventLine* drives_;
  EventLine* follows_;
};

// One simulated Flex encoder on a loopback TCP port, maybe on an event line.
class TcpEncoder {
 public:
  explicit TcpEncoder(const char* serial, EventLine* drives = nullptr, EventLine* follows = nullptr)
      : stream_(Settings(serial)), wired_(stream_, drives, follows), server_(wired_) {
    EXPECT_TRUE(server_.Start());
  }
  ~TcpEncoder() { server_.Stop(); }
  std::u16string Name() const { return win32::FromUtf8("TCP:127.0.0.1:" + std::to_string(server_.Port())); }

 private:
  static sim::AurelonSettings Settings(const char* serial) {
    sim::AurelonSettings settings;
    settings.serial = serial;
    return settings;
  }
  sim::AurelonStream stream_;
  WiredStream wired_;
  sim::TcpEncoderServer server_;
};

// The synchronisation's states as the client gets them, each restart taken
// out: a gap while encoders synchronise (on a busy machine an encoder's own,
// when its stream stalls) posts a retry and in progress again, which puts
// the synchronisation back where it was.
std::vector<int32_t> WithoutRestarts(const std::vector<int32_t>& states) {
  std::vector<int32_t> kept;
  for (size_t i = 0; i < states.size(); ++i) {
    const bool restart = !kept.empty() && kept.back() == QZRAPI_SST_IN_PROGRESS && i + 1 < states.size() &&
                         states[i] == QZRAPI_SST_FAILED_RETRYING && states[i + 1] == QZRAPI_SST_IN_PROGRESS;
    if (restart) {
      ++i;
      continue;
    }
    kept.push_back(states[i]);
  }
  return kept;
}

class LiveSync : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(control.Initialize(), S_OK); }

  void Open(TcpEncoder& encoder, int32_t expectedHandle) {
    int32_t handle = -1;
    ASSERT_EQ(control.OpenConnection(encoder.Name().c_str(), 100, &handle), S_OK);
    ASSERT_EQ(handle, expectedHandle);
  }

  void Listen() {
    ASSERT_EQ(control.RegisterClientThreadId(client.Id()), S_OK);
    control.SetNotificationMask(static_cast<int32_t>(QZRAPI_MASK_ACTIVE_BITS));
  }

  std::vector<int32_t> SyncStates() const { return WParams(client.Of(QZRAPI_WM_ON_SYNC_STATE_CHANGE)); }

  // Waits until the states posted from the `from`th on are `wanted`, give or
  // take restarts.
  bool SyncStatesReach(const std::vector<int32_t>& wanted, size_t from = 0) const {
    return client.WaitFor(QZRAPI_WM_ON_SYNC_STATE_CHANGE, [&](const std::vector<Posted>& posted) {
      const std::vector<int32_t> states = WParams(posted);
      if (states.size() < from) return false;
      return WithoutRestarts({states.begin() + static_cast<ptrdiff_t>(from), states.end()}) == wanted;
    });
  }

  RegistryScope registry;
  MessageThread client;
  CQZRLiveControl control;
};

TEST_F(LiveSync, StartPostsInProgressThenSucceededAndDataFlows) {
  TcpEncoder encoder("SY000001");
  Open(encoder, 0);
  ASSERT_EQ(control.AutoSetupChannels(), S_OK);
  Listen();
  ASSERT_EQ(control.StartChannels(), S_OK);
  EXPECT_TRUE(SyncStatesReach({QZRAPI_SST_IN_PROGRESS, QZRAPI_SST_SUCCEEDED})) << ::testing::PrintToString(SyncStates());
  EXPECT_TRUE(Eventually([&] { return control.MinTicksAvailable() > 0; })) << "samples reach every channel";
  int32_t available = 0;
  ASSERT_TRUE(Eventually([&] { return control.SamplesAvailable(0, &available) == S_OK && available > 100; }));
  std::vector<float> buffer(static_cast<size_t>(available));
  int32_t count = available;
  int32_t atEvent = -1;
  EXPECT_EQ(control.ReadChannelData(0, buffer.data(), &count, &atEvent), S_OK);
  EXPECT_EQ(count, available);
  EXPECT_EQ(atEvent, 0);
  ASSERT_EQ(control.StopChannels(), S_OK);
  EXPECT_TRUE(SyncStatesReach({1, 2, 0}));
  EXPECT_FALSE(control.IsRunning());
}

TEST_F(LiveSync, MaskZeroPostsNothingButTheStateStillChanges) {
  TcpEncoder encoder("SY000002");
  Open(encoder, 0);
  ASSERT_EQ(control.AutoSetupChannels(), S_OK);
  ASSERT_EQ(control.RegisterClientThreadId(client.Id()), S_OK);
  ASSERT_EQ(control.StartChannels(), S_OK);
  EXPECT_TRUE(Eventually([&] { return control.SyncState() == QZRAPI_SST_SUCCEEDED; }));
  EXPECT_TRUE(Eventually([&] { return control.MinTicksAvailable() > 0; }));
  ASSERT_EQ(control.StopChannels(), S_OK);
  client.Stop();
  for (UINT message = QZRAPI_WM_ON_CHANNEL_DATA; message <= QZRAPI_WM_ON_EVENT_OUTPUT_FAILURE; ++message)
    EXPECT_TRUE(client.Of(message).empty()) << "message " << message;
}

TEST_F(LiveSync, TwoEncodersOnOneEventLineSynchronise) {
  EventLine line;
  TcpEncoder master("SY000010", &line);
  TcpEncoder follower("SY000011", nullptr, &line);
  Open(master, 0);
  Open(follower, 1);
  ASSERT_EQ(control.GetMasterEncoderHND(), 0);
  ASSERT_EQ(control.AutoSetupChannels(), S_OK);
  Listen();
  control.SetSyncWaitTrigger(1);
  control.SetSyncSendTrigger(1);
  ASSERT_EQ(control.StartChannels(), S_OK);
  EXPECT_TRUE(SyncStatesReach({QZRAPI_SST_IN_PROGRESS, QZRAPI_SST_SUCCEEDED})) << ::testing::PrintToString(SyncStates());
  for (int32_t h = 0; h < 2; ++h) {
    control.WithEncoder(h, [&](CQZREncoder& e) {
      EXPECT_TRUE(e.IsTriggerReceived()) << "encoder " << h;
      return S_OK;
    });
  }
  EXPECT_TRUE(Eventually([&] { return control.MinTicksAvailable() > 0; })) << "data is released after the trigger";
  EXPECT_GE(client.Of(QZRAPI_WM_ON_EVENT_SWITCH).size(), 2u) << "both encoders saw the pulse";
}

TEST_F(LiveSync, AMissingPulseTimesOutAndStops) {
  TcpEncoder encoder("SY000020");
  Open(encoder, 0);
  ASSERT_EQ(control.AutoSetupChannels(), S_OK);
  Listen();
  control.SetSyncWaitTrigger(1);
  control.SetSyncTimeout(300);
  ASSERT_EQ(control.StartChannels(), S_OK);
  EXPECT_TRUE(SyncStatesReach({QZRAPI_SST_IN_PROGRESS, QZRAPI_SST_FAILED_TIMEOUT, QZRAPI_SST_NOT_STARTED}))
      << ::testing::PrintToString(SyncStates());
  EXPECT_FALSE(control.IsRunning());
  EXPECT_EQ(control.MinTicksAvailable(), 0);
}

TEST_F(LiveSync, AGapDuringSynchronisationRestartsIt) {
  TcpEncoder encoder("SY000030");
  Open(encoder, 0);
  ASSERT_EQ(control.AutoSetupChannels(), S_OK);
  Listen();
  control.SetSyncWaitTrigger(1);  // no pulse and no time-out: it waits
  ASSERT_EQ(control.StartChannels(), S_OK);
  ASSERT_TRUE(SyncStatesReach({QZRAPI_SST_IN_PROGRESS})) << ::testing::PrintToString(SyncStates());
  const size_t before = SyncStates().size();
  // The encoder reports a gap the way its engine does, from another thread.
  std::thread([&] { control.DataGap(0, 4096, 12); }).join();
  EXPECT_TRUE(SyncStatesReach({QZRAPI_SST_FAILED_RETRYING, QZRAPI_SST_IN_PROGRESS}, before))
      << ::testing::PrintToString(SyncStates());
  EXPECT_TRUE(control.IsRunning());
  const std::vector<Posted> gaps = client.Of(QZRAPI_WM_ON_DATA_GAP);
  EXPECT_TRUE(std::any_of(gaps.begin(), gaps.end(), [](const Posted& gap) {
    return gap.wParam == 12u && gap.lParam == 4096;
  })) << "encoder handle 0 in the top byte, the size below";
}

TEST_F(LiveSync, NotificationsPackTheirFields) {
  Listen();
  control.DataGap(3, 1000, 16);
  control.TicksAheadUpdate(2, -7);
  control.SyncStateChange(QZRAPI_SST_NOT_STARTED);  // already current: nothing
  control.EventOutputFailure(1, true);
  ASSERT_TRUE(client.WaitFor(QZRAPI_WM_ON_EVENT_OUTPUT_FAILURE, [](const auto& p) { return !p.empty(); }));
  const auto gaps = client.Of(QZRAPI_WM_ON_DATA_GAP);
  ASSERT_EQ(gaps.size(), 1u);
  EXPECT_EQ(gaps[0].wParam, static_cast<WPARAM>((3u << 24) | 16u));
  EXPECT_EQ(gaps[0].lParam, 1000);
  const auto ahead = client.Of(QZRAPI_WM_ON_TICKSAHEAD_UPDATE);
  ASSERT_EQ(ahead.size(), 1u);
  EXPECT_EQ(ahead[0].wParam, 2u);
  EXPECT_EQ(ahead[0].lParam, -7);
  EXPECT_TRUE(client.Of(QZRAPI_WM_ON_SYNC_STATE_CHANGE).empty());
  EXPECT_EQ(client.Of(QZRAPI_WM_ON_EVENT_OUTPUT_FAILURE)[0].lParam, 1);
}

TEST_F(LiveSync, WithoutARegisteredThreadNotificationsArriveAsEvents) {
  std::vector<std::pair<int32_t, std::vector<int32_t>>> events;
  const DWORD creator = GetCurrentThreadId();
  control.SetEventHandler([&](int32_t id, const std::vector<int32_t>& arguments) {
    EXPECT_EQ(GetCurrentThreadId(), creator) << "events are fired on the creating thread";
    events.emplace_back(id, arguments);
  });
  control.SetNotificationMask(static_cast<int32_t>(QZRAPI_MASK_ACTIVE_BITS));
  std::thread producer([&] {
    control.DataGap(3, 1000, 16);
    control.TicksAheadUpdate(2, -7);
    control.SyncStateChange(QZRAPI_SST_FAILED_TIMEOUT);
  });
  producer.join();
  EXPECT_TRUE(events.empty()) << "nothing is fired until the creating thread dispatches";
  for (int i = 0; i < 2000 && events.size() < 3; ++i) {
    MSG msg{};
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  using Event = std::pair<int32_t, std::vector<int32_t>>;
  EXPECT_EQ(events, (std::vector<Event>{{kQZREventDataGap, {3, 1000, 16}},
                                        {kQZREventTicksAheadUpdate, {2}},
                                        {kQZREventSyncStateChange, {QZRAPI_SST_FAILED_TIMEOUT, 0}}}));
}

TEST_F(LiveSync, RegisteringAThreadThatEndedKeepsThePreviousOne) {
  ASSERT_EQ(control.RegisterClientThreadId(client.Id()), S_OK);
  DWORD ended = 0;
  {
    MessageThread gone;
    ended = gone.Id();
  }
  EXPECT_EQ(control.RegisterClientThreadId(ended), QZRResult(QZRAPI_E_INVALID_PROPERTY));
  EXPECT_EQ(control.ClientThreadId(), client.Id());
  EXPECT_EQ(control.RegisterClientThreadId(0), S_OK);
  EXPECT_EQ(control.ClientThreadId(), 0u);
}

}  // namespace
