/*
 * Drives encoder detection end to end against simulated encoders reached over TCP, UDP, a fake
 * FTDI unit, a pseudo-terminal and raw files. The first tests let CQZREncoderDetection search in
 * the background, join it and take the encoder it found. The later ones mostly go through
 * DetectOn, which steps an engine on the test's own thread so that its probe attempts can be read
 * back. What is found is compared with the settings the simulator was built from, and some
 * encoders are started as well to check samples or the event output. The FTDI backend and the path
 * behind COM12 are shared state outside the tests, so encoders are closed before either is changed
 * back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "devices/live/CCommDev.h"
#include "devices/live/CQZREncoderDetection.h"
#include "devices/live/QZRApiTypes.h"
#include "devices/live/tests/EngineSupport.h"
#include "devices/simulators/Corvix3Stream.h"
#include "devices/simulators/EncoderServers.h"
#include "devices/simulators/MultiplexedStream.h"
#include "devices/simulators/VoradoriStream.h"
#include "devices/simulators/ZentrStream.h"
#include "io/ComPortMap.h"
#include "win32/Wait.h"
#include "io/D2xx.h"
#include "io/FakeFtdi.h"
#include "win32/Utf.h"

namespace {

using live_test::EngineRun;
using live_test::ModelCase;

enum class Link { Tcp, FakeUsb, Udp };

// One row of the link matrix: what to serve, how to reach it, and what the detected encoder must
// report about itself.
struct LinkCase {
  const char* name;
  Link link;
  ModelCase model;
  int32_t connectionType;
  uint32_t commandBit;  // of the connection name; UDP has none
};

// Serves the stream on the link and gives the connection name to open.
class Served {
 public:
  // All three endpoints are built over the one stream, but only the one the case selects is put to
  // use. The checks are EXPECT and not ASSERT because a fatal assertion returns from its function,
  // which a constructor does not permit.
  Served(const LinkCase& c, sim::AurelonStream& stream) : tcp_(stream), usb_(stream), udp_(stream) {
    switch (c.link) {
      case Link::Tcp:
        EXPECT_TRUE(tcp_.Start());
        name_ = "TCP:127.0.0.1:" + std::to_string(tcp_.Port());
        break;
      case Link::FakeUsb:
        backend_.Add(usb_.Device());
        // The backend is registered by pointer, so this object has to outlive every encoder that
        // was opened through it.
        io::SetFtdiBackend(&backend_);
        name_ = "USB:0";
        break;
      case Link::Udp: {
        int error = 0;
        // Port 0 lets the system choose a free port. The socket is a temporary that ends with this
        // statement; only its number is kept, for the sender to aim at and for the engine to open
        // by name.
        const uint16_t port = io::Socket::BindUdp(0, &error).LocalPort();
        EXPECT_TRUE(udp_.Start(port));
        name_ = "UDP:" + std::to_string(port);
        break;
      }
    }
  }
  // Both servers are stopped whichever link was chosen. The backend pointer is cleared in the
  // body, which runs before the members are destroyed, so it never points at a backend_ that is
  // gone.
  ~Served() {
    tcp_.Stop();
    udp_.Stop();
    io::SetFtdiBackend(nullptr);
  }
  std::u16string Name() const { return win32::FromUtf8(name_); }

 private:
  sim::TcpEncoderServer tcp_;
  sim::FakeUsbInterfaceUnit usb_;
  sim::UdpEncoderSender udp_;
  io::FakeFtdiBackend backend_;
  std::string name_;
};

class DetectionLinks : public ::testing::TestWithParam<LinkCase> {};

// Detection and streaming are checked in one go: the encoder found by the search must carry on
// delivering after it is moved into an EngineRun and driven by this thread.
TEST_P(DetectionLinks, FoundOnAWorkerThreadThenStreamsConvertedValues) {
  const LinkCase c = GetParam();
  sim::AurelonSettings settings;
  settings.model = c.model.model;
  settings.serial = "LK000042";
  // Source gives channel A a value that differs from frame to frame, which is how CheckValues
  // later finds out where in the stream the first delivered sample belongs.
  sim::AurelonStream stream(settings, live_test::Source);
  // Declared before the detection and the run, so the link is taken down only after the encoder
  // that uses it has been destroyed.
  Served served(c, stream);

  CQZREncoderDetection detection(served.Name().c_str(), nullptr, 0, 100);
  ASSERT_TRUE(detection.Start(true));
  // The join comes before the take, so the search is over by the time its result is read.
  ASSERT_TRUE(detection.Join(30000));
  std::unique_ptr<CQZREncoder> encoder = detection.TakeDetectedEncoder();
  ASSERT_NE(encoder, nullptr) << "no encoder found on " << win32::ToUtf8(served.Name());
  // The scanned bit still tells which connection was tried after the hand-over, for example 1024
  // for USB:0 or 0x10000 for TCP. The detected bit falls back to 0 once the encoder is taken.
  EXPECT_EQ(detection.GetScannedBit(), c.commandBit);
  EXPECT_EQ(detection.GetDetectedBit(), 0u) << "the encoder was handed over";
  EXPECT_EQ(encoder->GetState(), QZRAPI_ES_ONLINE);
  EXPECT_EQ(encoder->GetConnectionType(), c.connectionType);
  EXPECT_EQ(encoder->GetProtocolType(), c.model.protocol);
  EXPECT_EQ(encoder->GetModelType(), c.model.modelType);
  EXPECT_EQ(encoder->GetPhysicalChannelCount(), c.model.channels);
  EXPECT_EQ(std::u16string(encoder->GetSerialNumber()), u"LK000042");
  // Only the fake USB unit has a serial number and firmware version of its own. Over TCP and UDP
  // the engine reports a fixed text in place of the serial number.
  if (c.link == Link::FakeUsb) {
    EXPECT_EQ(encoder->GetUSBSerial(), u"QZU00001");
    EXPECT_EQ(encoder->GetUSBFirmwareVersion(), 0x02010005u);
  } else {
    EXPECT_EQ(encoder->GetUSBSerial(), u"NO_QZUSB");
  }

  EngineRun run(c.model);
  // EngineRun starts out with an engine of its own; the assignment destroys that one and puts the
  // detected encoder in its place.
  run.owned = std::move(encoder);
  CQZREncoder& engine = *run.owned;
  // EngineRun declares live before owned, so the recorder is destroyed after the encoder that
  // reports to it.
  engine.SetLiveIntimate(&run.live);
  // Queues of five seconds, so a loaded machine that reads late loses nothing.
  engine.SetBufferLengthMs(5000);
  // The handle, the position in run.channels and the position in run.types all equal the input
  // number. Drain and CheckValues index by that position, so an input must not be skipped or added
  // out of order.
  for (int32_t input = 0; input < engine.GetPhysicalChannelCount(); ++input) {
    auto channel = std::make_unique<CQZRChannel>();
    channel->SetHandle(input);
    ASSERT_EQ(engine.AddChannel(channel.get(), input), 0u);
    channel->ResetForStart();
    // The type is noted while the encoder is online, because CheckValues needs it for the
    // conversion and going offline resets it.
    run.types.push_back(channel->Sensor().GetSensorType());
    run.channels.push_back(std::move(channel));
  }
  run.live.running = true;
  engine.StartChannels(false);
  // A hundred passes of at least 10 ms take about a second of real time, since no stepped clock is
  // in use here. Each pass drains the queues, so received grows in stream order.
  for (int i = 0; i < 100; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    engine.Process();
    run.Drain();
  }
  EXPECT_EQ(engine.GetState(), QZRAPI_ES_ONLINE);
  EXPECT_EQ(run.live.dataErrors, 0);
  // The floor is far below a second's worth of samples, so the test does not depend on exact
  // timing.
  EXPECT_GT(run.received[0].size(), 500u) << "samples of about a second";
  // Without a last sequence, CheckValues works it out from channel A: if the first sample is frame
  // 100 and A has 2000 samples, the last frame is 2099. Each other channel must then have exactly
  // the samples of frames 100 to 2099 that carry it.
  live_test::CheckValues(run);
}

// The inner braces fill a ModelCase in the order model, protocol, model type, channels, byte rate.
// The Flex and the ten-channel Pro share model type 6 and differ only by protocol, 7 against 6,
// while the Pro8 has type 5 and eight channels. The lambda turns the row's name into the test
// name, so names must be unique and hold only characters that GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(
    Links, DetectionLinks,
    ::testing::Values(
        LinkCase{"TcpFlex", Link::Tcp, {sim::AurelonModel::Flex, 7, 6, 10, 51200}, QZRAPI_CT_TCP, 0x10000},
        LinkCase{"TcpPro", Link::Tcp, {sim::AurelonModel::Pro, 6, 6, 10, 22528}, QZRAPI_CT_TCP, 0x10000},
        LinkCase{"TcpPro8", Link::Tcp, {sim::AurelonModel::Pro8, 6, 5, 8, 22528}, QZRAPI_CT_TCP, 0x10000},
        LinkCase{"UsbFlex", Link::FakeUsb, {sim::AurelonModel::Flex, 7, 6, 10, 51200}, QZRAPI_CT_USB, 1024},
        LinkCase{"UsbPro", Link::FakeUsb, {sim::AurelonModel::Pro, 6, 6, 10, 22528}, QZRAPI_CT_USB, 1024},
        LinkCase{"UsbPro8", Link::FakeUsb, {sim::AurelonModel::Pro8, 6, 5, 8, 22528}, QZRAPI_CT_USB, 1024},
        LinkCase{"UdpFlex", Link::Udp, {sim::AurelonModel::Flex, 7, 6, 10, 51200}, QZRAPI_CT_UDP, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Follows the port through the hand-over: it stays open while the caller holds the encoder, and is
// closed, after a last command to the unit, when the encoder is destroyed.
TEST(DetectionHandOver, ADroppedEncoderFreesItsPort) {
  sim::AurelonSettings settings;
  sim::AurelonStream stream(settings);
  sim::FakeUsbInterfaceUnit unit(stream);
  io::FakeFtdiBackend backend;
  backend.Add(unit.Device());
  io::SetFtdiBackend(&backend);
  // One unit was added, so index 0 exists and index 1 is past the end. A COM name is not a USB
  // device at all and must be refused too.
  EXPECT_TRUE(CanOpenUsbDevice(u"USB:0"));
  EXPECT_FALSE(CanOpenUsbDevice(u"USB:1"));
  EXPECT_FALSE(CanOpenUsbDevice(u"COM1"));
  {
    CQZREncoderDetection detection(u"USB:0", nullptr, 7, 100);
    ASSERT_TRUE(detection.Start(true));
    ASSERT_TRUE(detection.Join(30000));
    // The encoder is declared after the detection, so it is destroyed first when the block ends,
    // and both are gone by the time the port is checked again.
    std::unique_ptr<CQZREncoder> encoder = detection.TakeDetectedEncoder();
    ASSERT_NE(encoder, nullptr);
    // Taking the encoder must not close the port; the open connection goes along with it.
    EXPECT_TRUE(unit.Device()->IsOpen());
    // An owner whose handle table is full lets the encoder go.
  }
  EXPECT_FALSE(unit.Device()->IsOpen()) << "the port is closed with the encoder";
  const std::vector<uint8_t> written = unit.Device()->Written();
  // Calling back() on an empty vector is undefined, so the test has to end here if nothing was
  // written.
  ASSERT_FALSE(written.empty());
  EXPECT_EQ(written.back(), 8) << "the unit is told to stop its stream";
  // The backend is a local object, so the global pointer to it is cleared before it goes out of
  // scope.
  io::SetFtdiBackend(nullptr);
}

// The output goes full circle: the engine sends the command over TCP, the simulator shows it in
// its status byte, and the engine then reports one switch event to live and inserts one into the
// channel's queue.
TEST(DetectionHandOver, EventOutputRoundTripOverTcp) {
  // Made first, so it outlives the encoder, which reports its closing to it.
  live_test::RecordingLive live;
  sim::AurelonSettings settings;
  sim::AurelonStream stream(settings, live_test::Source);
  sim::TcpEncoderServer server(stream);
  ASSERT_TRUE(server.Start());
  const std::u16string name = win32::FromUtf8("TCP:127.0.0.1:" + std::to_string(server.Port()));
  CQZREncoderDetection detection(name.c_str(), nullptr, 0, 100);
  ASSERT_TRUE(detection.Start(true));
  ASSERT_TRUE(detection.Join(30000));
  std::unique_ptr<CQZREncoder> encoder = detection.TakeDetectedEncoder();
  ASSERT_NE(encoder, nullptr);
  encoder->SetLiveIntimate(&live);
  CQZRChannel channel;
  channel.SetHandle(0);
  ASSERT_EQ(encoder->AddChannel(&channel, 0), 0u);
  // Both directions are let into the queue, so a stray switch-off event would raise the count of
  // inserted events above the expected 1.
  channel.Queue().SetEventInsertionMask(QZRAPI_NAB_EVENT_SWITCH | QZRAPI_NAB_EVENT_SWITCH_OFF);
  live.running = true;
  encoder->StartChannels(false);

  ASSERT_TRUE(encoder->SetEventOutputState(true));
  // Waits up to 300 passes of 10 ms, about three seconds, and stops on the pass that brings the
  // first event. Process has to be called in between, because it is what takes in the encoder's
  // answer.
  for (int i = 0; i < 300 && live.Snapshot(live.eventSwitches).empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    encoder->Process();
  }
  EXPECT_EQ(live.Snapshot(live.eventSwitches).size(), 1u) << "the encoder confirmed the output in its status byte";
  EXPECT_TRUE(encoder->GetEventOutputState());
  EXPECT_EQ(channel.Queue().EventsInserted(), 1);
  EXPECT_EQ(live.outputFailures, 0);
  server.Stop();
}

}  // namespace

namespace {

// Detection on an engine of the test's own, so its probes can be read.
std::unique_ptr<CQZREncoder> DetectOn(const char16_t* name, int32_t forced) {
  auto encoder = std::make_unique<CQZREncoder>();
  QZRDetectSettings quick;
  quick.detectTime19200 = 40;  // the 19200 bit/s probe listens 16 times this
  // The 19200 probe comes to 16 × 40 = 640, so the three serial probes on a silent port add up to
  // 640 + 1000 + 600 = 2240.
  quick.detectTime38400 = 1000;
  quick.detectTime9600 = 600;
  encoder->SetDetectSettings(quick);
  // Null means only that the connection did not open. A detection that fails still returns the
  // engine, so callers check for null first and then ask IsDetected or read the attempts.
  if (!encoder->Open(name)) return nullptr;
  // Set before the first Process call below, so that the probes already run under the forced
  // protocol.
  encoder->SetForcedProtocol(forced);
  // WaitOpen doubles as the pause between passes: up to 3000 waits of 10 ms, about 30 seconds.
  // Reaching that limit is not reported; the engine is returned in whatever state it has by then.
  for (int i = 0; i < 3000 && encoder->WaitOpen(10) != WAIT_OBJECT_0; ++i) encoder->Process();
  return encoder;
}

// Lists the probes in the order they were attempted, so a test can compare both which ones ran and
// their sequence.
std::vector<int32_t> ProbeCodes(const CQZREncoder& encoder) {
  std::vector<int32_t> codes;
  for (const QZRDetectAttempt& attempt : encoder.DetectAttempts()) codes.push_back(attempt.probeCode);
  return codes;
}

// The serial speeds are probed as 19200 (code 2), 38400 (4), then 9600 (5);
// a forced protocol listens at its own speed only.
TEST(WirelessDetection, OnAPseudoTerminalAtItsSpeed) {
  struct Case {
    const char* name;
    // Without a value the port opens but nothing sends on it.
    std::optional<sim::ZentrModel> served;
    int32_t forced;
    int32_t protocol, model, channels;
    std::vector<int32_t> probes;
  };
  // Each served case is found by the first probe, code 2, so the later speeds are not tried. Only
  // the silent port without a forced protocol goes through all three.
  const Case cases[] = {
      {"Zentr", sim::ZentrModel::Zentr, 0, QZRAPI_PROT_ZENTR, QZRAPI_ET_ZENTR, 7, {2}},
      {"Oskr EEG, seen as a Pro", sim::ZentrModel::OskrEEG, 0, QZRAPI_PROT_AURELON_PRO, QZRAPI_ET_AURELON_PRO, 10, {2}},
      {"Zentr forced", sim::ZentrModel::Zentr, QZRAPI_PROT_ZENTR, QZRAPI_PROT_ZENTR, QZRAPI_ET_ZENTR, 7, {2}},
      {"silent port", std::nullopt, 0, 0, 0, 0, {2, 4, 5}},
      {"silent port, Zentr forced", std::nullopt, QZRAPI_PROT_ZENTR, 0, 0, 0, {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim::ZentrSettings settings;
    // For a silent port the fallback model only gives the stream something to be built from; the
    // case expects nothing to be detected.
    settings.model = c.served.value_or(sim::ZentrModel::Zentr);
    sim::ZentrStream stream(settings);
    sim::PtyEncoderServer server(stream);
    ASSERT_TRUE(server.Start());
    // The server is started even for the silent case, because the path of the terminal comes from
    // it. Stopping it leaves the port without a sender, yet DetectOn must still be able to open
    // it.
    if (!c.served) server.Stop();
    // Makes COM12 lead to the pseudo-terminal, so the engine is opened by an ordinary COM name.
    // The mapping has to be in place before DetectOn opens that name.
    io::SetComPortPath(12, server.SlavePath());
    std::unique_ptr<CQZREncoder> encoder = DetectOn(u"COM12", c.forced);
    ASSERT_NE(encoder, nullptr);
    EXPECT_EQ(ProbeCodes(*encoder), c.probes);
    EXPECT_EQ(encoder->IsDetected(), c.served.has_value());
    if (c.served) {
      // Detection ends before the set-up does: IsDetected can already be true while the state is
      // not yet ONLINE. The identity is therefore read only after further passes, about three
      // seconds of them at most.
      for (int i = 0; i < 300 && encoder->GetState() != QZRAPI_ES_ONLINE; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        encoder->Process();
      }
      EXPECT_EQ(encoder->GetState(), QZRAPI_ES_ONLINE);
      EXPECT_EQ(encoder->GetConnectionType(), QZRAPI_CT_COM);
      EXPECT_EQ(encoder->GetProtocolType(), c.protocol);
      EXPECT_EQ(encoder->GetModelType(), c.model);
      EXPECT_EQ(encoder->GetPhysicalChannelCount(), c.channels);
      EXPECT_EQ(std::u16string(encoder->GetSerialNumber()), u"ZT000001");
    }
    // The encoder lets go of the port before COM12 is mapped elsewhere for the next case.
    encoder->Close();
    io::SetComPortPath(12, "");
  }
}

// The older encoders answer only at their own line speed; the simulator on
// the pseudo-terminal sends only while the port is set to it.
TEST(LegacyDetection, OnAPseudoTerminalAtItsSpeed) {
  struct Case {
    const char* name;
    // Each case builds its stream only when its turn comes, so none starts from a state that
    // another case left behind.
    std::function<std::unique_ptr<sim::EncoderStream>()> make;
    int32_t forced;
    int32_t protocol, model, channels;
    std::u16string serial;
    std::vector<int32_t> probes;
  };
  sim::LegacySettings settings;
  // The number shows up padded in the serial: 321 becomes PC+00321 with five digits on most of
  // these encoders and BB0321 with four on the Corvix3.
  settings.serialNumber = 321;
  // The returned lambda copies what it uses, because model is a parameter that no longer exists
  // when the factory is finally called. The factories written out in the table may capture
  // settings by reference, since it lives as long as they do.
  auto multiplexed = [&](sim::MultiplexedModel model) {
    return [=] { return std::make_unique<sim::MultiplexedStream>(model, settings); };
  };
  // The probe lists show how far the search has to go: Voradori and Somnexa answer at the first
  // speed, Brevant at the second and Corvix3 at the third. The forced Lumeric skips the first and
  // is heard at code 4 straight away.
  const Case cases[] = {
      {"Voradori", [&] { return std::make_unique<sim::VoradoriStream>(settings); }, 0, QZRAPI_PROT_VORADORI,
       QZRAPI_ET_QUORVELPLUS, 8, u"PC+00321", {2}},
      {"Somnexa", multiplexed(sim::MultiplexedModel::Somnexa), 0, QZRAPI_PROT_SOMNEXA, QZRAPI_ET_QUORVELPLUS, 8,
       u"PC+00321", {2}},
      {"Brevant", multiplexed(sim::MultiplexedModel::Brevant), 0, QZRAPI_PROT_BREVANT, QZRAPI_ET_QUORVELPLUS, 8,
       u"PC+00321", {2, 4}},
      {"Lumeric forced", multiplexed(sim::MultiplexedModel::Lumeric), QZRAPI_PROT_LUMERIC, QZRAPI_PROT_LUMERIC,
       QZRAPI_ET_QUORVELPLUS, 8, u"PC+00321", {4}},
      {"Corvix3", [&] { return std::make_unique<sim::Corvix3Stream>(settings); }, 0, QZRAPI_PROT_CORVIX3,
       QZRAPI_ET_CORVIX3, 2, u"BB0321", {2, 4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The server works on a reference to the stream, so the stream is declared first and destroyed
    // last.
    std::unique_ptr<sim::EncoderStream> stream = c.make();
    sim::PtyEncoderServer server(*stream);
    ASSERT_TRUE(server.Start());
    io::SetComPortPath(12, server.SlavePath());
    std::unique_ptr<CQZREncoder> encoder = DetectOn(u"COM12", c.forced);
    ASSERT_NE(encoder, nullptr);
    EXPECT_EQ(ProbeCodes(*encoder), c.probes);
    ASSERT_TRUE(encoder->IsDetected());
    for (int i = 0; i < 300 && encoder->GetState() != QZRAPI_ES_ONLINE; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      encoder->Process();
    }
    EXPECT_EQ(encoder->GetState(), QZRAPI_ES_ONLINE);
    EXPECT_EQ(encoder->GetProtocolType(), c.protocol);
    EXPECT_EQ(encoder->GetModelType(), c.model);
    EXPECT_EQ(encoder->GetPhysicalChannelCount(), c.channels);
    EXPECT_EQ(std::u16string(encoder->GetSerialNumber()), c.serial);
    // Closed in this order so that the engine is off the terminal before its server stops and the
    // mapping goes.
    encoder->Close();
    server.Stop();
    io::SetComPortPath(12, "");
  }
}

// From ".RAW" files all nine candidates listen at once; each older stream
// is taken by its own protocol only.
TEST(LegacyDetection, FromFilesAmongAllCandidates) {
  sim::LegacySettings settings;
  const std::pair<int32_t, std::function<std::unique_ptr<sim::EncoderStream>()>> cases[] = {
      {QZRAPI_PROT_VORADORI, [&] { return std::make_unique<sim::VoradoriStream>(settings); }},
      {QZRAPI_PROT_SOMNEXA, [&] { return std::make_unique<sim::MultiplexedStream>(sim::MultiplexedModel::Somnexa); }},
      {QZRAPI_PROT_BREVANT, [&] { return std::make_unique<sim::MultiplexedStream>(sim::MultiplexedModel::Brevant); }},
      {QZRAPI_PROT_LUMERIC, [&] { return std::make_unique<sim::MultiplexedStream>(sim::MultiplexedModel::Lumeric); }},
      {QZRAPI_PROT_CORVIX3, [&] { return std::make_unique<sim::Corvix3Stream>(settings); }},
  };
  // The process number keeps test processes that run side by side from writing the same file. All
  // cases reuse the one path, so each encoder is closed before the next recording overwrites it.
  const auto path = std::filesystem::temp_directory_path() / ("aurelon-legacy-" + std::to_string(::getpid()) + ".RAW");
  for (const auto& [protocol, make] : cases) {
    SCOPED_TRACE(protocol);
    std::unique_ptr<sim::EncoderStream> stream = make();
    // Streams differ in frame rate, so the count is derived from it to make each recording three
    // seconds long.
    ASSERT_TRUE(sim::WriteRawFile(path.string(), *stream, static_cast<uint64_t>(stream->FrameRate() * 3)));
    std::unique_ptr<CQZREncoder> encoder = DetectOn(win32::FromUtf8(path.string()).c_str(), 0);
    ASSERT_NE(encoder, nullptr);
    EXPECT_TRUE(encoder->IsDetected());
    // The -1 stands in when no protocol was found, so a failed detection shows up as a mismatch
    // and not as a call through a null pointer.
    EXPECT_EQ(encoder->Protocol() ? encoder->Protocol()->GetProtocolType() : -1, protocol);
    encoder->Close();
  }
  std::filesystem::remove(path);
}

// A stream that is recognised but never sends its description fails
// detection once its set-up time is up; the dump lists the probes that ran
// out of time, and the one that found the protocol is not among them.
TEST(LegacyDetection, ASetUpThatNeverCompletesDumpsOnlyTheProbesThatTimedOut) {
  sim::LegacySettings settings;
  sim::Corvix3Stream stream(settings);
  const auto base = std::filesystem::temp_directory_path() / ("aurelon-setup-" + std::to_string(::getpid()));
  const std::string path = base.string() + ".RAW";
  const std::string dump = base.string() + ".log";
  // Eight frames: enough to be recognised, too few for the sixteen-frame
  // serial number that completes the description.
  ASSERT_TRUE(sim::WriteRawFile(path, stream, 8));
  // DetectOn returns the engine even though detection fails here, which is what allows the dump to
  // be requested afterwards.
  std::unique_ptr<CQZREncoder> encoder = DetectOn(win32::FromUtf8(path).c_str(), 0);
  ASSERT_NE(encoder, nullptr);
  EXPECT_EQ(encoder->GetState(), QZRAPI_ES_OFFLINE) << "the set-up never completed";
  // The dump file is named only after detection has failed, so the engine must still hold the
  // record of its attempts when Close is called.
  encoder->SetDetectDumpFile(win32::FromUtf8(dump).c_str());
  encoder->Close();
  std::ifstream in(dump);
  ASSERT_TRUE(in.good());
  // The extra parentheses around the first iterator keep this from being parsed as the declaration
  // of a function named text.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Connection name   : " + path), std::string::npos);
  // That phrase belongs to the entry of a probe that ran out of time. Here the probe did find its
  // protocol and only the set-up failed, so no such entry may appear.
  EXPECT_EQ(text.find("Byte(s) collected."), std::string::npos) << text;
  EXPECT_NE(text.find("End Detect Buffer Dump."), std::string::npos);
  std::filesystem::remove(path);
  std::filesystem::remove(dump);
}

// A forced protocol that names no stream protocol (8 is the recorded card)
// does not silence a file: all nine candidates listen, as with none forced.
TEST(LegacyDetection, AFileWithAForcedProtocolOfNoStreamKindIsProbedWithAll) {
  sim::LegacySettings settings;
  sim::VoradoriStream stream(settings);
  const auto path = std::filesystem::temp_directory_path() / ("aurelon-forced-" + std::to_string(::getpid()) + ".RAW");
  ASSERT_TRUE(sim::WriteRawFile(path.string(), stream, static_cast<uint64_t>(stream.FrameRate() * 3)));
  // The one recording serves all three values, since each encoder is closed before the next opens
  // it.
  for (const int32_t forced : {8, 9, 12}) {
    SCOPED_TRACE(forced);
    std::unique_ptr<CQZREncoder> encoder = DetectOn(win32::FromUtf8(path.string()).c_str(), forced);
    ASSERT_NE(encoder, nullptr);
    EXPECT_TRUE(encoder->IsDetected());
    EXPECT_EQ(encoder->Protocol() ? encoder->Protocol()->GetProtocolType() : -1, QZRAPI_PROT_VORADORI);
    // Listening with nine candidates counts as a single attempt, logged under the code of the
    // first one. The list therefore names the Flex protocol although Voradori is what was found.
    EXPECT_EQ(ProbeCodes(*encoder), std::vector<int32_t>{QZRAPI_PROT_AURELON_FLEX}) << "the first of the nine";
    encoder->Close();
  }
  std::filesystem::remove(path);
}

// On the network and from ".RAW" files every candidate listens at once,
// the wireless ones among them.
TEST(WirelessDetection, OverTcpAndFromFiles) {
  // The file flag selects how the same stream reaches the engine; the protocol expected for a
  // model is the same either way.
  struct Case {
    const char* name;
    sim::ZentrModel model;
    bool file;
    int32_t protocol;
    int32_t connectionType;
  };
  const Case cases[] = {
      {"Zentr over TCP", sim::ZentrModel::Zentr, false, QZRAPI_PROT_ZENTR, QZRAPI_CT_TCP},
      {"Oskr EEG over TCP", sim::ZentrModel::OskrEEG, false, QZRAPI_PROT_AURELON_PRO, QZRAPI_CT_TCP},
      {"Zentr from a file", sim::ZentrModel::Zentr, true, QZRAPI_PROT_ZENTR, QZRAPI_CT_FILE},
      {"Oskr EEG from a file", sim::ZentrModel::OskrEEG, true, QZRAPI_PROT_AURELON_PRO, QZRAPI_CT_FILE},
  };
  const auto path = std::filesystem::temp_directory_path() / ("aurelon-wireless-" + std::to_string(::getpid()) + ".RAW");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim::ZentrSettings settings;
    settings.model = c.model;
    sim::ZentrStream stream(settings);
    // Built in every case but started only for TCP; the Stop at the end of the pass runs for the
    // file cases too.
    sim::TcpEncoderServer server(stream);
    std::u16string name;
    if (c.file) {
      ASSERT_TRUE(sim::WriteRawFile(path.string(), stream, 1000));
      name = win32::FromUtf8(path.string());
    } else {
      ASSERT_TRUE(server.Start());
      name = win32::FromUtf8("TCP:127.0.0.1:" + std::to_string(server.Port()));
    }
    std::unique_ptr<CQZREncoder> encoder = DetectOn(name.c_str(), 0);
    ASSERT_NE(encoder, nullptr);
    EXPECT_TRUE(encoder->IsDetected());
    EXPECT_EQ(encoder->GetConnectionType(), c.connectionType);
    EXPECT_EQ(encoder->Protocol() ? encoder->Protocol()->GetProtocolType() : -1, c.protocol);
    encoder->Close();
    server.Stop();
  }
  std::filesystem::remove(path);
}

// A network link whose bytes come only when the test lets them: the next
// `held` availability queries answer none.
class HeldBackLink final : public CCommDev {
 public:
  // The kind makes the engine see this link as a network connection, like the real one it
  // replaces.
  HeldBackLink() { m_liClassType = kKindTcp; }
  bool Open(const TCHAR*) override { return m_bOpened = true; }
  void Service() override {}
  // On entry count is the most the caller wants, on return what it got: asking for 100 with 30
  // bytes waiting gives 30. An empty link is not an error but a successful read of 0 bytes. Bytes
  // handed out are removed from the front, so the order is kept.
  bool Read(uint8_t* buffer, DWORD& count) override {
    count = std::min<DWORD>(count, static_cast<DWORD>(bytes.size()));
    std::copy_n(bytes.begin(), count, buffer);
    bytes.erase(bytes.begin(), bytes.begin() + count);
    return true;
  }
  // Unlike Read, this fails on an empty link, because a single byte has either come or not.
  bool ReadByte(uint8_t& byte) override {
    DWORD one = 1;
    return Read(&byte, one) && one == 1;
  }
  bool Write(const uint8_t*, DWORD) override { return true; }
  bool WriteByte(uint8_t) override { return true; }
  bool Purge() override { return true; }
  bool Start() override { return true; }
  bool Stop() override { return true; }
  bool Configure() override { return true; }
  void* GetExtension() override { return nullptr; }
  // The answer is worked out before held is counted down, so held = 1 hides the bytes from exactly
  // one query and the next one reports them all.
  bool BytesAvailable(DWORD& count) override {
    count = held > 0 ? 0 : static_cast<DWORD>(bytes.size());
    if (held > 0) --held;
    return true;
  }

  std::vector<uint8_t> bytes;
  int held = 0;
};

// An encoder on the network whose first bytes come in just as its probe
// time runs out is still found: the probe has one more look before it
// gives up.
TEST(NetworkDetection, BytesArrivingAsTheProbeTimesOutAreStillHeard) {
  // Probe time moves only when the test advances this clock, so the time-out can be placed between
  // two calls of Process.
  live_test::SteppedClockScope time;
  sim::AurelonSettings settings;
  settings.model = sim::AurelonModel::Pro;
  sim::AurelonStream stream(settings);
  // The server is needed only for Open to succeed; the frames that count are put into the
  // replacement link by hand.
  sim::TcpEncoderServer server(stream);
  ASSERT_TRUE(server.Start());
  CQZREncoder encoder;
  ASSERT_TRUE(encoder.Open(win32::FromUtf8("TCP:127.0.0.1:" + std::to_string(server.Port())).c_str()));
  // The opened connection gives way to a link whose bytes the test times.
  auto owned = std::make_unique<HeldBackLink>();
  // The reference is taken before ownership moves to the encoder. The object itself stays where it
  // is on the heap, so the test can go on filling it while the encoder holds it.
  HeldBackLink& link = *owned;
  encoder.AttachTransport(std::move(owned));
  // These two passes take the engine as far as listening, with the link still empty.
  encoder.Process();
  encoder.Process();
  ASSERT_EQ(encoder.GetState(), QZRAPI_ES_DETECTING) << "listening";
  time.clock.Advance(std::chrono::seconds(2));
  link.bytes = stream.Frames(2048);
  // In the next pass the first query answers 0 although the two seconds are up, and the query
  // after it finds all 2048 frames. An engine that gave up after the first answer would miss them.
  link.held = 1;
  encoder.Process();
  EXPECT_TRUE(encoder.IsDetected());
  // Detection is complete after that single pass, but the state stays at detecting because the
  // encoder's description has not been worked through yet.
  EXPECT_EQ(encoder.Protocol() ? encoder.Protocol()->GetProtocolType() : -1, QZRAPI_PROT_AURELON_PRO);
  EXPECT_EQ(encoder.GetState(), QZRAPI_ES_DETECTING) << "setting up, not given up";
  encoder.Close();
  server.Stop();
}

}  // namespace
