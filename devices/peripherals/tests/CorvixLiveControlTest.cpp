// The EMG trainer's live object, created by class id from its server library,
// on a simulated trainer that the command set library finds on its socket.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "com/Activation.h"
#include "com/ComPtr.h"
#include "com/ErrorInfo.h"
#include "devices/live/CQZRAurelonCorvixProtocolDevice.h"
#include "devices/live/CQZRChannel.h"
#include "devices/live/CQZREncoder.h"
#include "devices/live/QZRApiTypes.h"
#include "devices/live/tests/EngineSupport.h"
#include "devices/peripherals/IQZRAurelonCorvixLive.h"
#include "devices/peripherals/QZCmd.h"
#include "devices/simulators/EmgTrainerSim.h"
#include "devices/simulators/SessionCardBuilder.h"
#include "win32/Utf.h"

namespace {

// Polls a condition (on real time) until it holds or ten seconds pass.
template <class Condition>
bool Eventually(Condition condition) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// The typical recorded session's tuples with the trainer's calibration of its
// four inputs: input 0 has gain 1.0 and offset 2048 + 12, input 2 gain 0.5.
sim::TupleBlock CorvixCalibratedTuples(uint32_t gainOfInput0 = 65536) {
  sim::TupleBlock tuples = sim::TypicalSession(0).tuples;
  const uint32_t gains[] = {gainOfInput0, 65536, 131072, 65536};
  for (uint32_t gain : gains) tuples.Add<uint32_t>(QZR_TID_DW_CH_CORVIX_CAL_GAIN, gain);
  for (uint16_t offset : {12, 0, 20, 0}) tuples.Add<uint16_t>(QZR_TID_WO_CH_CORVIX_CAL_OFFSET, offset);
  for (int i = 0; i < 4; ++i) tuples.Add<uint32_t>(QZR_TID_DW_CH_CORVIX_IDEAL_GAIN, 65536);
  for (int i = 0; i < 4; ++i) tuples.Add<uint16_t>(QZR_TID_WO_CH_CORVIX_IDEAL_OFFSET, 2048);
  return tuples;
}

// The block in the trainer's memory: a 30-byte header with the tuple count
// at byte 20 and the tuple block's size at byte 24, then the tuples.
std::vector<uint8_t> CorvixDescriptionBlock(const sim::TupleBlock& tuples) {
  std::vector<uint8_t> block(30, 0);
  const uint32_t count = tuples.Count();
  const auto size = static_cast<uint32_t>(tuples.Bytes().size());
  std::memcpy(&block[20], &count, 4);
  std::memcpy(&block[24], &size, 4);
  block.insert(block.end(), tuples.Bytes().begin(), tuples.Bytes().end());
  return block;
}

class CorvixLiveControl : public ::testing::Test {
 protected:
  void SetUp() override {
    com::RegisterServerLibrary(CLSID_QZRAurelonCorvixLive, win32::FromUtf8(AURELON_CORVIXLIVE_LIBRARY).c_str());
    ASSERT_EQ(CoCreateInstance(CLSID_QZRAurelonCorvixLive, nullptr, CLSCTX_ALL, IID_IQZRAurelonCorvixLive,
                               reinterpret_cast<void**>(&trainer)),
              S_OK);
  }
  void TearDown() override {
    trainer.Release();
    com::RegisterServerLibrary(CLSID_QZRAurelonCorvixLive, nullptr);
  }
  std::shared_ptr<sim::EmgTrainerSim> Serve(const std::vector<uint8_t>& block, double packetsPerSecond = 250,
                                            int frameChannels = 0) {
    sim::EmgTrainerConfig config;
    config.packetsPerSecond = packetsPerSecond;
    config.frameChannels = frameChannels;
    config.product = u"Veltrane Aurelon Device";
    config.descriptionBlock = block;
    auto model = std::make_shared<sim::EmgTrainerSim>(config);
    const std::string socket = (dir.path() / "trainer").string();
    server = std::make_unique<sim::HidSimulatorServer>(socket, model);
    environment.Set("AURELON_HID_DEVICES", socket);
    return model;
  }
  static std::string TakeErrorText() {
    IErrorInfo* info = nullptr;
    if (GetErrorInfo(0, &info) != S_OK || !info) return {};
    BSTR description = nullptr;
    info->GetDescription(&description);
    std::string text = win32::ToUtf8(description ? description : u"");
    SysFreeString(description);
    info->Release();
    return text;
  }
  // Whether the command set library still holds device 0 open.
  static bool LibraryHoldsDevice0() {
    uint32_t status = 0;
    return tkcmdset_status(0, &status) != TKUSB_NO_PORT_INIT_ERR;
  }

  TempDir dir;
  ScopedEnvironment environment;
  std::unique_ptr<sim::HidSimulatorServer> server;
  CComPtr<IQZRAurelonCorvixLive> trainer;
};

TEST_F(CorvixLiveControl, NeedsAnOpenTrainer) {
  FLOAT volts = 0;
  EXPECT_EQ(trainer->get_SupplyVoltage(&volts), static_cast<HRESULT>(0x800400DE));
  EXPECT_EQ(TakeErrorText(), "Device not opened.");
  LONG copied = 0;
  BYTE buffer[16];
  EXPECT_EQ(trainer->ReadDataStreamBytes(buffer, sizeof buffer, &copied), static_cast<HRESULT>(0x800400DE));
  EXPECT_EQ(trainer->StartDataStream(), static_cast<HRESULT>(0x800400DE));
  EXPECT_EQ(trainer->Close(), S_OK);
}

TEST_F(CorvixLiveControl, OpeningWithoutATrainerFailsWithTheLibrarysText) {
  environment.Set("AURELON_HID_DEVICES", (dir.path() / "nobody").string());
  EXPECT_EQ(trainer->OpenConnection(0), static_cast<HRESULT>(0x800400DD));
  char expected[256] = {};
  tkcmdset_get_error_text(TKCMDSET_DEVICE_NOT_FOUND_ERR, expected, sizeof expected);
  EXPECT_EQ(TakeErrorText(), expected);
  LONG count = 0;
  EXPECT_EQ(trainer->get_PhysicalChannelCount(&count), static_cast<HRESULT>(0x800400DE));
}

TEST_F(CorvixLiveControl, ReadsTheTablesFromTheDescriptionBlock) {
  Serve(CorvixDescriptionBlock(CorvixCalibratedTuples()));
  ASSERT_EQ(trainer->OpenConnection(0), S_OK) << TakeErrorText();
  LONG value = 0;
  ASSERT_EQ(trainer->get_PhysicalChannelCount(&value), S_OK);
  EXPECT_EQ(value, 4);
  ASSERT_EQ(trainer->get_RecordedChannelCount(&value), S_OK);
  EXPECT_EQ(value, 3);
  const LONG physical[] = {0, 2, -1};
  for (LONG active = 0; active < 3; ++active) {
    ASSERT_EQ(trainer->get_PhysicalChannelIndex(active, &value), S_OK);
    EXPECT_EQ(value, physical[active]) << active;
  }
  EXPECT_EQ(trainer->get_PhysicalChannelIndex(3, &value), E_INVALIDARG);
  ASSERT_EQ(trainer->get_SensorConnectedBitmask(&value), S_OK);
  EXPECT_EQ(value, 5);
  ASSERT_EQ(trainer->get_FirmwareVersion(&value), S_OK);
  EXPECT_EQ(value, 0x0102);
  const LONG sensors[] = {7, 1, 9, 1};
  for (LONG input = 0; input < 4; ++input) {
    ASSERT_EQ(trainer->get_SensorID(input, &value), S_OK);
    EXPECT_EQ(value, sensors[input]) << input;
  }

  struct Calibration {
    LONG channel;
    double gain, offset;
  };
  for (const Calibration& c : {Calibration{0, 1.0, 2060.0}, Calibration{2, 0.5, 2068.0}}) {
    double gain = 0, offset = 0;
    ASSERT_EQ(trainer->get_PhysicalChannelGain(c.channel, &gain), S_OK);
    ASSERT_EQ(trainer->get_PhysicalChannelOffset(c.channel, &offset), S_OK);
    EXPECT_EQ(gain, c.gain) << c.channel;
    EXPECT_EQ(offset, c.offset) << c.channel;
  }
  double gain = 0;
  EXPECT_EQ(trainer->get_PhysicalChannelGain(4, &gain), E_INVALIDARG);
  EXPECT_EQ(trainer->get_PhysicalChannelGain(-1, &gain), E_INVALIDARG);

  BSTR serial = nullptr;
  ASSERT_EQ(trainer->get_SerialNumber(&serial), S_OK);
  EXPECT_EQ(std::u16string(serial), u"AB12-34?");
  SysFreeString(serial);
  FLOAT volts = 0;
  ASSERT_EQ(trainer->get_SupplyVoltage(&volts), S_OK);
  EXPECT_FLOAT_EQ(volts, 4.12f);

  EXPECT_EQ(trainer->Close(), S_OK);
  EXPECT_FALSE(LibraryHoldsDevice0());
}

TEST_F(CorvixLiveControl, StreamsWholePacketsWithoutWaiting) {
  auto model = Serve(CorvixDescriptionBlock(CorvixCalibratedTuples()));
  ASSERT_EQ(trainer->OpenConnection(0), S_OK) << TakeErrorText();
  std::vector<BYTE> buffer(1024);
  LONG copied = -1;
  EXPECT_EQ(trainer->ReadDataStreamBytes(buffer.data(), 1024, &copied), S_OK);
  EXPECT_EQ(copied, 0);
  ASSERT_EQ(trainer->StartDataStream(), S_OK);
  const uint32_t commands = model->CommandsSeen();
  EXPECT_EQ(trainer->StartDataStream(), S_OK);
  EXPECT_EQ(model->CommandsSeen(), commands);

  // A read takes what has come and never waits: it answers nothing until the
  // first packets arrive.
  ASSERT_TRUE(Eventually([&] {
    EXPECT_EQ(trainer->ReadDataStreamBytes(buffer.data(), 1024, &copied), S_OK);
    return copied != 0;
  })) << "the stream brings packets";
  // At most two packets fit 1024 bytes; each carries 64 sample bytes.
  EXPECT_LE(copied, 128);
  EXPECT_EQ(trainer->ReadDataStreamBytes(nullptr, 1024, &copied), static_cast<HRESULT>(0x800400E0));
  EXPECT_EQ(trainer->ReadDataStreamBytes(buffer.data(), 1024, nullptr), E_POINTER);
  EXPECT_EQ(trainer->StopDataStream(), S_OK);
}

TEST_F(CorvixLiveControl, StartingGivesUpOnATrainerThatKeepsStreaming) {
  // The trainer sends faster than the purge can drain (32 packets every
  // 10 ms), so a backlog waits at every read even when the simulator is
  // not scheduled for a while on a loaded machine.
  auto model = Serve(CorvixDescriptionBlock(CorvixCalibratedTuples()), 8000);
  ASSERT_EQ(trainer->OpenConnection(0), S_OK) << TakeErrorText();
  // The acquisition is already running behind the object's back, so the
  // purge before the start never finds the trainer quiet.
  ASSERT_EQ(tkcmd_stream_run(0, 1), 0);
  // The trainer answers the command before its first packet leaves: the
  // purge must wait for a backlog, or it could come first. Its server sends
  // what a tick made before it makes more, so once the trainer has made
  // three of the largest ticks' packets, two at least wait at the reader:
  // the purge's first four reads.
  ASSERT_TRUE(Eventually([&] {
    uint32_t made = 0;
    server->WithModel([&](sim::HidModel&) { made = model->PacketsMade(); });
    return made >= 3 * sim::EmgTrainerSim::kMostPacketsPerTick;
  })) << "the trainer's packets wait at the reader";
  EXPECT_EQ(trainer->StartDataStream(), static_cast<HRESULT>(0x800400E5));
  EXPECT_EQ(TakeErrorText(), "Purging device buffer timed out.");
}

// What the object cannot hold or use is refused at open; the trainer stays
// open with its stream switched on until the caller closes it.
TEST_F(CorvixLiveControl, RefusesDescriptionsItCannotUse) {
  std::vector<uint8_t> oversized = CorvixDescriptionBlock(CorvixCalibratedTuples());
  oversized.resize(4097);
  std::vector<uint8_t> truncated = CorvixDescriptionBlock(CorvixCalibratedTuples());
  const uint32_t tooLarge = 5000;
  std::memcpy(&truncated[24], &tooLarge, 4);
  sim::TupleBlock uncalibrated = sim::TypicalSession(0).tuples;
  struct Case {
    const char* what;
    std::vector<uint8_t> block;
    HRESULT expected;
  };
  const Case cases[] = {
      {"zero gain", CorvixDescriptionBlock(CorvixCalibratedTuples(0)), static_cast<HRESULT>(0x800400E0)},
      {"block over 4096 bytes", oversized, static_cast<HRESULT>(0x800400E0)},
      {"tuple size past the block", truncated, static_cast<HRESULT>(0x800400E0)},
      {"no calibration", CorvixDescriptionBlock(uncalibrated), static_cast<HRESULT>(0x800400E4)},
  };
  for (const Case& c : cases) {
    Serve(c.block);
    EXPECT_EQ(trainer->OpenConnection(0), c.expected) << c.what;
    TakeErrorText();
    EXPECT_TRUE(LibraryHoldsDevice0()) << c.what;
    EXPECT_EQ(trainer->Close(), S_OK) << c.what;
    EXPECT_FALSE(LibraryHoldsDevice0()) << c.what;
    LONG count = 0;
    EXPECT_EQ(trainer->get_PhysicalChannelCount(&count), static_cast<HRESULT>(0x800400DE)) << c.what;
    server.reset();
  }
}

// The live encoder control's trainer link creates this object by class id
// and opens "HID:" connections through it.
TEST_F(CorvixLiveControl, TheEnginesTrainerLinkOpensThroughIt) {
  auto model = Serve(CorvixDescriptionBlock(CorvixCalibratedTuples()));
  CQZRAurelonCorvixProtocolDevice link;
  ASSERT_EQ(link.InitializeDriver(), 0);
  ASSERT_TRUE(link.Open(u"HID:0"));
  EXPECT_EQ(std::u16string(link.GetSerialString()), u"AB12-34?");
  EXPECT_EQ(link.GetChannelGain(2), 0.5);
  EXPECT_EQ(link.GetChannelOffset(0), 2060.0);
  EXPECT_EQ(link.GetStatusWord(), 4120u);
  ASSERT_TRUE(link.Start());
  EXPECT_TRUE(model->Streaming());
  EXPECT_TRUE(link.Stop());
  EXPECT_TRUE(link.Close());
  EXPECT_FALSE(LibraryHoldsDevice0());
}

// "HID:0" through the engine: the trainer's frames (three active channels,
// the third without an input) reach the channels of the inputs the trainer
// reports, every frame once, scaled by the description block's gains and
// offsets (input 0: gain 1.0, offset 2060; input 2: gain 0.5, offset 2068).
TEST_F(CorvixLiveControl, TheEngineDeliversTheTrainersFramesWithTheBlocksCalibration) {
  // 2048 frames of 7 bytes a second in packets of 64 sample bytes.
  Serve(CorvixDescriptionBlock(CorvixCalibratedTuples()), 2048.0 * 7 / 64, 3);
  live_test::RecordingLive live;
  CQZREncoder encoder;
  encoder.SetLiveIntimate(&live);
  ASSERT_TRUE(encoder.Open(u"HID:0"));
  for (int i = 0; i < 300 && encoder.GetState() == QZRAPI_ES_DETECTING; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    encoder.Process();
  }
  ASSERT_EQ(encoder.GetState(), QZRAPI_ES_ONLINE);
  struct Input {
    int32_t physical;
    int frameChannel;
  };
  constexpr float kNoSample = -1000000.0f;
  const Input inputs[] = {{0, 0}, {1, -1}, {2, 1}};
  CQZRChannel channels[3];
  std::vector<float> received[3];
  for (size_t i = 0; i < 3; ++i) {
    channels[i].SetHandle(static_cast<int32_t>(i));
    ASSERT_EQ(encoder.AddChannel(&channels[i], inputs[i].physical), 0u);
    channels[i].ResetForStart();
  }
  // Until the link has seen its run of good frames the ticks are gaps.
  auto firstSample = [](const std::vector<float>& got) {
    return std::find_if(got.begin(), got.end(), [](float v) { return v != kNoSample; }) - got.begin();
  };
  // The frames (not gap ticks) a channel has received.
  auto frames = [](const std::vector<float>& got) {
    return static_cast<size_t>(std::count_if(got.begin(), got.end(), [](float v) { return v != kNoSample; }));
  };
  live.running = true;
  encoder.StartChannels(false);
  // A busy machine can keep the link in its gaps for a while, at the start
  // or anywhere: read until enough frames came.
  for (int step = 0; step < 1000 && frames(received[0]) < 1024; ++step) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    encoder.Process();
    for (size_t i = 0; i < 3; ++i) {
      float buffer[8192];
      int32_t count = 8192;
      channels[i].ReadData(buffer, count);
      received[i].insert(received[i].end(), buffer, buffer + count);
    }
  }
  // The conversion each channel took from the link, before the link goes.
  double scale[3], offset[3], sensorGain[3];
  for (size_t i = 0; i < 3; ++i) {
    scale[i] = channels[i].GetChannelScale();
    offset[i] = channels[i].GetChannelOffset();
    sensorGain[i] = channels[i].Sensor().GetGain();
  }
  encoder.Close();
  EXPECT_EQ(firstSample(received[1]), static_cast<ptrdiff_t>(received[1].size())) << "no frame channel reports input 1";
  for (size_t i : {size_t{0}, size_t{2}}) {
    SCOPED_TRACE("input " + std::to_string(inputs[i].physical));
    const std::vector<float>& got = received[i];
    // The first frame after the gaps arrives once, and the frames follow it.
    const size_t from = static_cast<size_t>(firstSample(got));
    ASSERT_GE(frames(got), 512u);
    auto expected = [&](uint32_t frame) {
      return sim::EmgTrainerSim::FrameSample(frame, inputs[i].frameChannel) * scale[i] - offset[i];
    };
    // The levels step through a cycle of four: within a run of frames none
    // is lost or doubled. A frame that comes too late for its tick is a gap
    // tick, as at the start, which a busy machine can cause anywhere (how
    // many depends on the machine's load alone); the run after it finds its
    // place in the cycle again.
    auto phaseOf = [&](float sample) {
      uint32_t phase = 0;
      for (uint32_t candidate = 1; candidate < 4; ++candidate)
        if (std::abs(sample - expected(candidate)) < std::abs(sample - expected(phase))) phase = candidate;
      return phase;
    };
    size_t runStart = from;
    uint32_t first = phaseOf(got[from]);
    for (size_t n = from; n < got.size(); ++n) {
      if (got[n] == kNoSample) {
        runStart = n + 1;
        continue;
      }
      if (n == runStart) first = phaseOf(got[n]);
      const double want = expected(first + static_cast<uint32_t>(n - runStart));
      ASSERT_NEAR(got[n], want, std::abs(want) * 1e-5 + 1e-12) << "sample " << n;
    }
  }
  // The scale holds the block's gains: input 2's gain is half input 0's.
  const auto sensorScale = [&](size_t i) { return scale[i] * sensorGain[i]; };
  EXPECT_NEAR(sensorScale(2) / sensorScale(0), 2.0, 1e-9);
}

}  // namespace
