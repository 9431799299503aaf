// The live control's handle tables over encoders opened from recorded raw
// files: enumeration, channel creation by handle, automatic set-up with
// requested base handles, handle reassignment and closing.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "devices/live/CQZRLiveControl.h"
#include "devices/live/tests/LiveControlSupport.h"
#include "devices/simulators/EncoderServers.h"
#include "win32/HResult.h"
#include "win32/Utf.h"

namespace {

using live_test::RegistryScope;
using live_test::TempDir;

constexpr HRESULT kOk = S_OK;
const HRESULT kIllegalEncoder = QZRResult(QZRAPI_E_ILLEGAL_ENCODER_HND);
const HRESULT kIllegalChannel = QZRResult(QZRAPI_E_ILLEGAL_CHANNEL_HND);
const HRESULT kMaxChannels = QZRResult(QZRAPI_E_MAX_CHANNELS);
const HRESULT kChannelIndex = QZRResult(QZRAPI_E_CHANNEL_INDEX);
const HRESULT kOverlap = QZRResult(QZRAPI_E_OVERLAPPING_HND);

// A control with `count` eight-input encoders opened from raw files, with the
// serial numbers RF000000, RF000001 ...
class LiveHandles : public ::testing::Test {
 protected:
  void Open(int count) {
    ASSERT_EQ(control.Initialize(), kOk);
    for (int i = 0; i < count; ++i) {
      sim::AurelonSettings settings;
      settings.model = sim::AurelonModel::Pro8;
      settings.serial = "RF00000" + std::to_string(i);
      sim::AurelonStream stream(settings);
      const std::string path = (dir.Path() / ("encoder" + std::to_string(i) + ".RAW")).string();
      ASSERT_TRUE(sim::WriteRawFile(path, stream, 2048 * 60));
      int32_t handle = -2;
      ASSERT_EQ(control.OpenConnection(win32::FromUtf8(path).c_str(), 100, &handle), kOk);
      ASSERT_EQ(handle, i) << "encoders take the lowest free slot";
    }
    ASSERT_EQ(control.EncoderCount(), count);
  }

  std::vector<int32_t> ChannelHandles() {
    std::vector<int32_t> handles;
    int32_t h = -1;
    for (control.GetFirstChannelHND(&h); h != -1; control.GetNextChannelHND(&h)) handles.push_back(h);
    return handles;
  }

  static std::vector<int32_t> Range(int32_t first, int32_t count) {
    std::vector<int32_t> values;
    for (int32_t i = 0; i < count; ++i) values.push_back(first + i);
    return values;
  }

  RegistryScope registry;
  TempDir dir;
  CQZRLiveControl control;
};

TEST_F(LiveHandles, NewControlStartsEmpty) {
  ASSERT_EQ(control.Initialize(), kOk);
  EXPECT_EQ(control.EncoderCount(), 0);
  EXPECT_EQ(control.ChannelCount(), 0);
  EXPECT_EQ(control.GlobalTickRate(), 1);
  EXPECT_EQ(control.GetMasterEncoderHND(), -1);
  EXPECT_EQ(control.SyncState(), QZRAPI_SST_NOT_STARTED);
  EXPECT_EQ(control.SyncSendPeriodicInterval(), 5000);
  int32_t handle = 7;
  EXPECT_EQ(control.GetFirstEncoderHND(&handle), kOk);
  EXPECT_EQ(handle, -1);
  EXPECT_EQ(control.GetFirstEncoderHND(nullptr), QZRResult(QZRAPI_E_NULL_POINTER));
  EXPECT_EQ(control.CloseConnection(0), kIllegalEncoder);
  EXPECT_EQ(control.DropChannel(0), kIllegalChannel);
}

TEST_F(LiveHandles, AddChannelTable) {
  Open(2);
  struct Case {
    const char* what;
    int32_t encoder;
    int32_t input;
    int32_t requested;
    HRESULT result;
    int32_t handle;
  };
  const Case cases[] = {
      {"highest handle on a free slot", 0, 0, 511, kOk, 511},
      {"a handle past the table", 0, 1, 512, kIllegalChannel, -1},
      {"an occupied slot", 0, 1, 511, kIllegalChannel, -1},
      {"negative takes the lowest free slot", 0, 1, -1, kOk, 0},
      {"next lowest", 1, 7, -1, kOk, 1},
      {"input past the encoder's eight", 1, 8, -1, kChannelIndex, -1},
      {"negative input", 1, -1, -1, kChannelIndex, -1},
      {"no such encoder", 5, 0, -1, kIllegalEncoder, -1},
      {"handle beyond the highest encoder slot", 16, 0, -1, kIllegalEncoder, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int32_t handle = c.requested;
    EXPECT_EQ(control.AddChannel(c.encoder, c.input, &handle), c.result);
    EXPECT_EQ(handle, c.handle);
  }
  EXPECT_EQ(control.ChannelCount(), 3);
  EXPECT_EQ(ChannelHandles(), (std::vector<int32_t>{0, 1, 511}));
  int32_t encoder = -1;
  EXPECT_EQ(control.WithChannel(1, [&](CQZRChannel& channel) {
    encoder = channel.GetPhysicalIndex();
    return S_OK;
  }), kOk);
  EXPECT_EQ(encoder, 7);
}

TEST_F(LiveHandles, TheChannelPastFiveHundredAndTwelveIsRefused) {
  Open(4);  // 4 encoders x 8 inputs x 16 channels per input = 512
  for (int32_t e = 0; e < 4; ++e)
    for (int32_t input = 0; input < 8; ++input)
      for (int k = 0; k < 16; ++k) {
        int32_t handle = -1;
        ASSERT_EQ(control.AddChannel(e, input, &handle), kOk);
      }
  EXPECT_EQ(control.ChannelCount(), 512);
  int32_t handle = -1;
  EXPECT_EQ(control.AddChannel(0, 0, &handle), kMaxChannels);
  EXPECT_EQ(handle, -1);
  EXPECT_EQ(control.DropChannels(), kOk);
  EXPECT_EQ(control.ChannelCount(), 0);
  EXPECT_TRUE(ChannelHandles().empty());
}

TEST_F(LiveHandles, AutoSetupWithRequestedBaseHandles) {
  Open(2);
  auto join = [](std::vector<int32_t> a, const std::vector<int32_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // Each step sets one encoder's base (or none) and then sets up the channels.
  struct Step {
    const char* what;
    int32_t encoder;  // -1: no request in this step
    int32_t base;
    HRESULT result;
    std::vector<int32_t> handles;
  };
  const Step steps[] = {
      {"consecutive from 0", -1, 0, kOk, Range(0, 16)},
      {"second at 100", 1, 100, kOk, join(Range(0, 8), Range(100, 8))},
      // The setter accepts a range that ends on 511, and so does set-up.
      {"second on the last eight handles", 1, 504, kOk, join(Range(0, 8), Range(504, 8))},
      {"first overlapping the second", 0, 500, kOverlap, join(Range(0, 8), Range(504, 8))},
      {"first past the table", 0, 512, kIllegalChannel, join(Range(0, 8), Range(504, 8))},
      {"first range reaching past 511", 0, 505, kIllegalChannel, join(Range(0, 8), Range(504, 8))},
      {"first at 20", 0, 20, kOk, join(Range(20, 8), Range(504, 8))},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.encoder >= 0) {
      EXPECT_EQ(control.SetFirstChannelHND(step.encoder, step.base), step.result);
    }
    ASSERT_EQ(control.AutoSetupChannels(), kOk);
    EXPECT_EQ(ChannelHandles(), step.handles);
    EXPECT_EQ(control.ChannelCount(), 16);
  }
  int32_t base = 0;
  EXPECT_EQ(control.GetRequestedFirstChannelHND(1, &base), kOk);
  EXPECT_EQ(base, 504);
  int32_t first = 0;
  EXPECT_EQ(control.GetFirstChannelHNDOfEncoder(1, &first), kOk);
  EXPECT_EQ(first, 504);
}

TEST_F(LiveHandles, AssignCloseAndMaster) {
  Open(3);
  ASSERT_EQ(control.AutoSetupChannels(), kOk);
  auto serialOf = [&](int32_t handle) {
    std::u16string serial;
    control.WithEncoder(handle, [&](CQZREncoder& e) {
      serial = e.GetSerialNumber() ? e.GetSerialNumber() : u"";
      EXPECT_EQ(e.GetHandle(), handle);
      return S_OK;
    });
    return win32::ToUtf8(serial);
  };
  // The encoders are asked one at a time, holding no channel: the control's
  // worker takes an encoder before its channels, and a test holding a
  // channel while it waits for an encoder would deadlock with it.
  auto encoderOfChannel = [&](int32_t channel) {
    int32_t encoder = -1;
    if (control.WithChannel(channel, [](CQZRChannel&) { return S_OK; }) != S_OK) return encoder;
    for (int32_t e = 0; e < kQZRMaxEncoders; ++e) {
      control.WithEncoder(e, [&](CQZREncoder& enc) {
        for (int32_t c = enc.GetFirstChannelHND(); c != -1; c = enc.GetNextChannelHND())
          if (c == channel) encoder = e;
        return S_OK;
      });
    }
    return encoder;
  };
  EXPECT_EQ(control.GetMasterEncoderHND(), 0);
  // Swapping two open encoders: channels keep their handles and follow them.
  EXPECT_EQ(control.AssignEncoderHND(u"RF000002", 0), kOk);
  EXPECT_EQ(serialOf(0), "RF000002");
  EXPECT_EQ(serialOf(2), "RF000000");
  EXPECT_EQ(encoderOfChannel(16), 0);
  EXPECT_EQ(encoderOfChannel(0), 2);
  // Moving to an empty slot leaves the old one empty.
  EXPECT_EQ(control.AssignEncoderHND(u"RF000001", 9), kOk);
  EXPECT_EQ(control.WithEncoder(1, [](CQZREncoder&) { return S_OK; }), kIllegalEncoder);
  EXPECT_EQ(serialOf(9), "RF000001");
  EXPECT_EQ(control.AssignEncoderHND(u"NOPE", 3), QZRResult(QZRAPI_E_UNKNOWN_SERIAL));
  EXPECT_EQ(control.AssignEncoderHND(u"RF000001", 16), kIllegalEncoder);
  std::vector<int32_t> encoders;
  int32_t h = -1;
  for (control.GetFirstEncoderHND(&h); h != -1; control.GetNextEncoderHND(&h)) encoders.push_back(h);
  EXPECT_EQ(encoders, (std::vector<int32_t>{0, 2, 9}));

  // The master follows its encoder object; closing it makes the first open
  // encoder the master, and its channels go with it.
  const int32_t master = control.GetMasterEncoderHND();
  EXPECT_EQ(control.CloseConnection(master), kOk);
  EXPECT_EQ(control.EncoderCount(), 2);
  EXPECT_EQ(control.ChannelCount(), 16);
  EXPECT_EQ(control.GetMasterEncoderHND(), master == 0 ? 2 : 0);
  EXPECT_EQ(control.CloseConnections(), kOk);
  EXPECT_EQ(control.EncoderCount(), 0);
  EXPECT_EQ(control.ChannelCount(), 0);
  EXPECT_EQ(control.GetMasterEncoderHND(), -1);
}

TEST_F(LiveHandles, PropertyChecksAndHeldBackReads) {
  Open(1);
  const struct {
    const char* what;
    HRESULT got;
    HRESULT expected;
  } cases[] = {
      {"forced protocol 8", control.SetForcedProtocol(8), QZRResult(QZRAPI_E_INVALID_PROPERTY)},
      {"forced protocol 12", control.SetForcedProtocol(12), QZRResult(QZRAPI_E_INVALID_PROPERTY)},
      {"forced protocol 11", control.SetForcedProtocol(11), kOk},
      {"forced protocol 0", control.SetForcedProtocol(0), kOk},
      {"SDA sync mode 2", control.SetSDASyncMode(2), QZRResult(QZRAPI_E_NOT_IMPLEMENTED)},
      {"SDA sync mode 3", control.SetSDASyncMode(3), QZRResult(QZRAPI_E_INVALID_PROPERTY)},
      {"SDA sync mode 1", control.SetSDASyncMode(1), kOk},
      {"SDA sync mode 0", control.SetSDASyncMode(0), kOk},
      {"impedance type 2", control.SetImpCheckType(2), QZRResult(QZRAPI_E_INVALID_PROPERTY)},
      {"negative periodic interval", control.SetSyncSendPeriodicInterval(-1), QZRResult(QZRAPI_E_INVALID_PROPERTY)},
      {"model 5 on a Pro", control.SetEncoderModelType(0, QZRAPI_ET_AURELON_PRO), QZRResult(QZRAPI_E_NOT_SUPPORTED)},
      {"model 4 on a Pro", control.SetEncoderModelType(0, QZRAPI_ET_QUORVEL2), QZRResult(QZRAPI_E_NOT_SUPPORTED)},
      {"master on an empty slot", control.SetMasterEncoderHND(3), kIllegalEncoder},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;

  int32_t channel = -1;
  ASSERT_EQ(control.AddChannel(0, 0, &channel), kOk);
  control.SetSyncWaitTrigger(1);  // no pulse comes: the data stays held back
  ASSERT_EQ(control.StartChannels(), kOk);
  EXPECT_TRUE(control.IsHoldingData());
  float buffer[16];
  int32_t count = 16;
  int32_t atEvent = 5;
  EXPECT_EQ(control.ReadChannelData(channel, buffer, &count, &atEvent), kOk);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(atEvent, 0);
  int32_t available = -1;
  EXPECT_EQ(control.SamplesAvailable(channel, &available), kOk);
  EXPECT_EQ(available, 0);
  EXPECT_EQ(control.MinTicksAvailable(), 0);
  EXPECT_EQ(control.ReadChannelData(channel + 1, buffer, &count, &atEvent), kIllegalChannel);
  EXPECT_EQ(control.ReadChannelData(channel, nullptr, &count, &atEvent), QZRResult(QZRAPI_E_INVALID_POINTER));
  EXPECT_EQ(control.StopChannels(), kOk);
  EXPECT_EQ(control.SyncState(), QZRAPI_SST_NOT_STARTED);

  // Every failure above left both locks free: another thread takes them.
  int32_t refused = 600;
  EXPECT_EQ(control.AddChannel(0, 0, &refused), kIllegalChannel);
  EXPECT_EQ(control.SetFirstChannelHND(0, 509), kIllegalChannel);
  auto taken = std::async(std::launch::async, [&] {
    std::scoped_lock both(control.EncoderLock(), control.ChannelLock());
    return true;
  });
  ASSERT_EQ(taken.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  EXPECT_TRUE(taken.get());
}

}  // namespace
