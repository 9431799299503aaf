// Live channels: the ring buffers, the acquisition context over scripted
// stream headers, the channel status texts, and the streaming exports over
// the simulator.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "OrvoTestSupport.h"
#include "devices/wearable/acquisition/AcqContext.h"
#include "devices/wearable/api/LibrarySettings.h"
#include "devices/wearable/commands/SessionEvents.h"
#include "devices/wearable/commands/StreamingCommands.h"
#include "devices/wearable/link/Host.h"

namespace {

using namespace QZR::Orvo;
using QZR::Orvo::Protocol::StreamHeader;

// Tests the way of live samples from stream headers to the caller's buffer, first on an AcqContext
// alone and later through the exports with a simulated recorder. Headers enter by OnStreamHeader,
// which fills sequence gaps, converts the raw numbers and stores them per channel. Available and
// ReadChannel take them out again. Messages steer this path: sensor events decide which channels
// take samples, and session events whether the next jump counts as a gap. Between the two levels
// stand the tests of the status texts. The flags are shared beyond one context and must be put
// back after use.
constexpr float kFill = -3.40282347e38f;

StreamHeader Packet(uint16_t sequence, int16_t a, int16_t b, bool aPresent = true, bool bPresent = true) {
  StreamHeader header;
  header.aPresent = aPresent;
  header.bPresent = bPresent;
  header.a = a;
  header.b = b;
  header.sequence = sequence;
  header.valid = 1;
  return header;
}

// Sets connected to 1 whatever the id. An id of 0 still counts as nothing plugged in, which a
// later test uses to switch B off.
Commands::EventChannelStatusChangedResponse Plugged(int32_t channel, uint16_t id) {
  Commands::EventChannelStatusChangedResponse event;
  event.record.channel = channel;
  event.record.connected = 1;
  event.record.sensorId = id;
  return event;
}

// A running context with EMG on A and pressure on B.
class OrvoStreamingContext : public ::testing::Test {
 protected:
  void SetUp() override {
    context.SetOwner(&owner);
    context.SetCallback([](int32_t, int32_t, void*) {});
    // Start depends on this: without a configuration it answers kNotConfigured.
    ASSERT_EQ(context.Configure(true), 0u);
    ASSERT_EQ(context.Start(), 0u);
    context.OnMessage(Plugged(0, 1000));
    context.OnMessage(Plugged(1, 1001));
  }
  // The flags do not belong to the context, so they would carry over into the next test if they
  // were not cleared here.
  void TearDown() override { SetFlags(0); }

  // Takes out what is waiting. The count is the room on the way in and the number copied on the
  // way out, so the vector is trimmed to it. An inactive channel gives the same empty result as
  // one without samples.
  std::vector<float> Drain(int32_t channel) {
    uint32_t count = 0;
    if (!context.Available(channel, &count)) return {};
    std::vector<float> values(count);
    context.ReadChannel(channel, &count, values.data());
    values.resize(count);
    return values;
  }

  int owner = 0;
  ACQ::AcqContext context;
};

TEST_F(OrvoStreamingContext, SequenceGapsAreFilledAndReportedUnlessAResyncWasExpected) {
  // Packs the outcome of a gap: the low 16 bits are 2, the expected number stands above them and
  // the received one from bit 32 up. For 101 expected and 103 received this is 103 << 32 | 101 <<
  // 16 | 2.
  const auto gap = [](uint16_t expected, uint16_t received) {
    return (uint64_t{received} << 32) | (uint32_t{expected} << 16) | 2;
  };
  // The first header is taken whatever its number; contiguous across the wrap.
  for (uint16_t sequence : {16382, 16383, 0, 1}) EXPECT_EQ(context.OnStreamHeader(Packet(sequence, 1000, 0)), 0u);
  // Four headers, four values: the step from 16383 to 0 counts as contiguous, so numbers run
  // modulo 16384.
  EXPECT_EQ(Drain(0).size(), 4u);
  Drain(1);

  // 100 after 1: start's resync still stands, so the jump is taken as it is.
  EXPECT_EQ(context.OnStreamHeader(Packet(100, 1000, 20000)), 0u);
  EXPECT_EQ(Drain(0).size(), 1u);
  Drain(1);

  // 100 to 103: two copies of each channel's last value, then the new samples.
  EXPECT_EQ(context.OnStreamHeader(Packet(103, 2000, 0)), gap(101, 103));
  const auto a = Drain(0);
  ASSERT_EQ(a.size(), 3u);
  EXPECT_NEAR(a[0], 190.73f, 0.01f);
  EXPECT_NEAR(a[1], 190.73f, 0.01f);
  EXPECT_NEAR(a[2], 381.46f, 0.01f);
  // Raw 20000 is 1.5259 V, and 1.5259 / 0.0071994 - 16.665 - 55 gives the 140.28 that is repeated.
  // Raw 0 would come to about -71.7 and is delivered as 0.
  const auto b = Drain(1);
  ASSERT_EQ(b.size(), 3u);
  EXPECT_NEAR(b[0], 140.28f, 0.01f);
  EXPECT_NEAR(b[1], 140.28f, 0.01f);
  EXPECT_EQ(b[2], 0.0f);

  Commands::EventSessionStatusChanged paused;
  paused.status = 4;
  Commands::EventETSPhaseStatusChangedResponse leavingStim;
  leavingStim.previousPhase = 3;
  leavingStim.newPhase = 0;
  Commands::EventSessionStatusChanged running;
  running.status = 3;
  struct Round {
    const Commands::CommandBase* trigger;
    bool expected;  // the next jump is taken without padding
    size_t values;  // then stored in A
  };
  // Each round jumps by 998 from the last header of the round before.
  const Round rounds[] = {{&paused, true, 1}, {&leavingStim, true, 1}, {&running, false, 998}};
  uint16_t base = 1000;
  for (const auto& round : rounds) {
    context.OnMessage(*round.trigger);
    const uint64_t outcome = context.OnStreamHeader(Packet(base, 1000, 0));
    EXPECT_EQ(outcome == 0, round.expected) << round.trigger->Name();
    EXPECT_EQ(Drain(0).size(), round.values) << round.trigger->Name();
    // The jump after that one is a gap again.
    EXPECT_EQ(context.OnStreamHeader(Packet(base + 2, 1000, 0)), gap(base + 1, base + 2)) << round.trigger->Name();
    // One number is missing here, so a copy of the last value comes before the new sample.
    EXPECT_EQ(Drain(0).size(), 2u);
    base += 1000;
  }
}

TEST_F(OrvoStreamingContext, FlagsSkipTheRawConversionAndTheScaling) {
  struct Case {
    uint32_t flags;
    float a;
    float b;
  };
  // Raw 1000 on both channels. Unconverted, the pressure transform takes
  // 1000 as volts.
  const Case cases[] = {
      {0, 190.73f, 0.0f},
      {0x8000, 1000.0f, 1000.0f / 0.0071994234f - 16.664999f - 55.0f},
      {0x8040, 1000.0f, 1000.0f},
      {0x40, 190.73f, 0.076294f},
  };
  // Goes on through the cases, so no header makes a gap and each case stores exactly one value per
  // channel.
  uint16_t sequence = 0;
  for (const auto& c : cases) {
    SetFlags(c.flags);
    EXPECT_EQ(context.OnStreamHeader(Packet(sequence++, 1000, 1000)), 0u);
    const auto a = Drain(0);
    const auto b = Drain(1);
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_NEAR(a[0], c.a, 0.01f) << std::hex << c.flags;
    // The largest expected value is near 138828, where neighbouring floats are more than 0.01
    // apart. The relative bound allows about 0.14 there, and 0.01 stays in force for the small
    // values.
    EXPECT_NEAR(b[0], c.b, std::max(0.01f, c.b * 1e-6f)) << std::hex << c.flags;
  }
}

TEST_F(OrvoStreamingContext, AFullRingDeliversAFillValueForEachLostSampleFirst) {
  context.OnMessage(Plugged(1, 0));  // B: nothing plugged in, so not active
  for (int i = 0; i <= 20480; ++i)
    context.OnStreamHeader(Packet(static_cast<uint16_t>(i % 16384), static_cast<int16_t>(i % 1000), 0));
  uint32_t count = 0;
  ASSERT_TRUE(context.Available(0, &count));
  // The loop sends 20481 headers and the ring keeps 20480 samples, so the last one pushes out
  // sample 0. The count still includes it, because a fill value is delivered in its place.
  EXPECT_EQ(count, 20481u);
  EXPECT_FALSE(context.Available(1, &count));
  float values[10] = {};
  count = 10;
  ASSERT_TRUE(context.ReadChannel(0, &count, values));
  EXPECT_EQ(count, 10u);
  // The lowest finite float, far outside what a converted 16-bit number can reach, so a reader can
  // tell it from a sample.
  EXPECT_EQ(values[0], kFill);
  for (int i = 1; i < 10; ++i) EXPECT_NEAR(values[i], i * 0.19073f, 0.001f) << i;  // samples 1..9
  ASSERT_TRUE(context.Available(0, &count));
  // The fill value counts as one of the 10 taken: 20481 - 10.
  EXPECT_EQ(count, 20471u);

  // Not running: nothing read, nothing stored.
  context.Stop();
  EXPECT_FALSE(context.Available(0, &count));
  count = 5;
  EXPECT_FALSE(context.ReadChannel(0, &count, values));
  EXPECT_EQ(context.OnStreamHeader(Packet(0, 1, 1)), ACQ::kNotRunning);
  EXPECT_EQ(context.Flush(), ACQ::kFlushNotRunning);
}

// ---- The channel status texts -----------------------------------------------

// Only an opened link sets the channels up: after a failed open the
// working connection's start finds no configuration to run.
TEST(OrvoHostChannels, AFailedOpenLeavesTheChannelsUnconfigured) {
  QZR::Utils::ConnectionRecord record;
  record.kind = 7;  // no transport serves it
  Host host(record);
  EXPECT_EQ(host.Open(), ORVO_TRANSPORT_FAILED);
  EXPECT_EQ(host.Acquisition().Start(), ACQ::kNotConfigured);
}

TEST(OrvoChannelStatusTexts, AChannelLetterOutsideAToDIsRefusedAndOtherFaultsFailTheRead) {
  struct Case {
    const char* content;
    int16_t result;
    int32_t channel;  // read before the fault, or the default A
    uint16_t id;
  };
  // The members are read in the order Channel, Connected, ID, and what was read before a stop
  // remains. With "D" and a Connected of 1 the channel is already 3, then the number where a
  // boolean is needed ends the reading with the id at 0. A wrong letter has its own result of 1,
  // apart from the general failure for a missing or mistyped member.
  const Case cases[] = {
      {R"({"Channel":"C","Connected":true,"ID":1000,"Status":4})", 0, 2, 1000},
      {R"({"Channel":"E","Connected":true,"ID":1000,"Status":4})", 1, 0, 0},
      {R"({"Channel":"AB","Connected":true,"ID":1000,"Status":4})", 1, 0, 0},
      {R"({"Channel":"","Connected":true,"ID":1000,"Status":4})", 1, 0, 0},
      {R"({"Channel":2,"Connected":true,"ID":1000,"Status":4})", Commands::kFromTextFailed, 0, 0},
      {R"({"Connected":true,"ID":1000,"Status":4})", Commands::kFromTextFailed, 0, 0},
      {R"({"Channel":"D","Connected":1,"ID":1000,"Status":4})", Commands::kFromTextFailed, 3, 0},
  };
  for (const auto& c : cases) {
    Commands::EventChannelStatusChangedResponse event;
    // The outer ID names the event and the inner one is the sensor's number. They sit at different
    // levels and must not be mixed up.
    EXPECT_EQ(event.FromText(std::string(R"({"ID":"ChannelStatusChanged","Content":)") + c.content + "}"), c.result)
        << c.content;
    EXPECT_EQ(event.record.channel, c.channel) << c.content;
    EXPECT_EQ(event.record.sensorId, c.id) << c.content;
  }
  // The other events with a one-letter channel refuse alike.
  Commands::EventPatientDetectStatusChangedResponse patient;
  EXPECT_EQ(patient.FromText(R"({"ID":"PatientDetectStatusChanged","Content":{"Channel":"None"}})"), 1);
  Commands::EventStimAmplitudeChangedResponse amplitude;
  EXPECT_EQ(amplitude.FromText(R"({"ID":"StimAmplitudeChanged","Content":{"Channel":"F","StimAmpMax":3}})"), 1);
}

TEST(OrvoChannelStatusTexts, AnswerAndEventWriteTheLetterAndConnectedAsANumber) {
  Commands::CommandGetChannelStatusResponse answer;
  // In the order channel, connected, sensor id, status.
  answer.record = {2, 1, 1001, -2};
  Commands::EventChannelStatusChangedResponse event;
  event.record = {3, 0, 1000, 5};
  // Parsing and dumping again sorts the names, so the expected text doesn't depend on the order in
  // which ToText writes them. It does tell 1 from true.
  EXPECT_EQ(nlohmann::json::parse(answer.ToText())["Content"].dump(),
            R"({"Channel":"C","Connected":1,"ID":1001,"Status":-2})");
  EXPECT_EQ(nlohmann::json::parse(event.ToText())["Content"].dump(),
            R"({"Channel":"D","Connected":0,"ID":1000,"Status":5})");
}

// ---- The exports over the simulator -----------------------------------------

using namespace orvotest;

class OrvoStreaming : public EmulatorTest {
 protected:
  // A recorder opened, its working connection open.
  void Open() {
    // The scan has to find the recorder before index 0 can be opened, and the device must be open
    // before its working connection. That last step also starts the channels.
    Load();
    ASSERT_EQ(Scan(), 1);
    ASSERT_EQ(orvo->ORVO_DeviceOpen(0), 0u);
    OrvoConnectionConfig config{0, 0, 50, 1, 0, {}};
    ASSERT_EQ(orvo->ORVO_DeviceOpenConnectionEx(0, &config), 0u);
  }
  // Waits until channel's count reaches n.
  bool WaitForSamples(uint32_t channel, uint32_t n) {
    for (int i = 0; i < 400; ++i) {
      uint8_t mask = 0;
      uint32_t counts[2] = {0, 0};
      // The mask is checked as well as the count, since a channel that is not active gets no
      // count. Nothing is taken out, so a test can still read the samples it waited for.
      if (orvo->ORVO_DeviceAvailableSamples(0, &mask, counts) == 0 && (mask >> channel & 1) && counts[channel] >= n)
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  // Starts from zeros, so the count of a channel left out of the mask reads as 0 and not as
  // something from an earlier call.
  struct Waiting {
    uint8_t mask = 0;
    uint32_t counts[2] = {0, 0};
  };
  Waiting Samples() {
    Waiting waiting;
    EXPECT_EQ(orvo->ORVO_DeviceAvailableSamples(0, &waiting.mask, waiting.counts), 0u);
    return waiting;
  }
  FastClock clock;
};

// Puts the four fields into one value, so a single comparison checks them together and a failure
// prints them together.
std::array<int32_t, 4> StreamingStatusFields(const OrvoChannelStatus& status) {
  return {status.channel, status.sensorConnected, status.sensorId, status.status};
}

TEST_F(OrvoStreaming, ARecorderStreamsConvertedValuesIntoTheActiveChannels) {
  EmulatedRecorders recorders(1);
  recorders[0].SetSensor(1, 0);  // B: nothing plugged in
  Open();

  // The 7 is a marker: a refused channel must leave the caller's count as it is.
  uint32_t count = 7;
  float data[8] = {};
  EXPECT_EQ(orvo->ORVO_DeviceChannelData(0, 2, &count, data), 1u);
  EXPECT_EQ(count, 7u) << "channel 2 writes nothing";

  OrvoChannelStatus2 narrow{};
  // The false does not mean that the record is empty: it is filled with channel, connection and
  // sensor, as the next lines check.
  EXPECT_FALSE(orvo->ORVO_GetChannelStatus2(0, 0, &narrow));
  EXPECT_EQ(narrow.channel, 0);
  EXPECT_EQ(narrow.sensorConnected, 1);
  EXPECT_EQ(narrow.sensorId, 1000u);
  OrvoChannelStatus status{};
  ASSERT_EQ(orvo->ORVO_DeviceGetChannelStatus(0, 1, &status, true), 0u);
  EXPECT_EQ(status.channel, 1);
  EXPECT_EQ(status.sensorConnected, 0);

  // The working connection started the channels: scripted packets, no
  // generated stream.
  recorders[0].SendStream({{7, int16_t{1000}, int16_t{5}}, {8, int16_t{-1000}, int16_t{5}}});
  ASSERT_TRUE(WaitForSamples(0, 2));
  // Both start values are markers: the mask has to be replaced as a whole, and the 99 shows
  // whether B's count is written.
  uint8_t mask = 0xFF;
  uint32_t counts[2] = {0, 99};
  ASSERT_EQ(orvo->ORVO_DeviceAvailableSamples(0, &mask, counts), 0u);
  EXPECT_EQ(mask, 1) << "only A is active";
  EXPECT_EQ(counts[1], 99u) << "an inactive channel's count is left as it was";
  // The room in data, in samples. The call replaces it by the 2 it copied.
  count = 8;
  ASSERT_EQ(orvo->ORVO_DeviceChannelData(0, 0, &count, data), 0u);
  ASSERT_EQ(count, 2u);
  EXPECT_NEAR(data[0], 190.73f, 0.01f);
  EXPECT_NEAR(data[1], -190.73f, 0.01f);
}

TEST_F(OrvoStreaming, TheGeneratedStreamRunsAtItsRateAndChannelDataCountsNothingWhenStopped) {
  EmulatedRecorders recorders(1);
  Open();
  ASSERT_EQ(orvo->ORVO_DeviceStartStreaming(0), 0u);
  ASSERT_TRUE(WaitForSamples(0, 1024)) << "half a second of samples on A";
  ASSERT_TRUE(WaitForSamples(1, 1024)) << "and on B";
  // At least 1024 samples were waiting on A at this point. Once the channels stop they are no
  // longer handed out, yet the read itself returns 0.
  ASSERT_EQ(orvo->ORVO_DeviceCloseConnection(0), 0u);  // the context stops
  uint32_t count = 16;
  float data[16];
  EXPECT_EQ(orvo->ORVO_DeviceChannelData(0, 0, &count, data), 0u);
  EXPECT_EQ(count, 0u) << "no samples copied while the channels do not run";
}

// With the sequence flag every gap but the one a start expects is logged
// with its size, counted across the wrap.
TEST_F(OrvoStreaming, TheSequenceFlagLogsEachGapAfterTheExpectedOne) {
  EmulatedRecorders recorders(1);
  Open();
  orvo->ORVO_SetLogCallback(&CollectLog);
  orvo->ORVO_SetFlags(0x1);
  // Throws away what was logged before the packets, so the lines compared below come from the
  // stream.
  TakeLog();
  // The jump from 100 to 200 is the one that start expects, so it is not logged. After 200 comes
  // 16382 where 201 was due: 16382 - 201 = 16181 missing. After 16382 comes 2 where 16383 was due:
  // 16383, 0 and 1 are missing, which makes 3.
  recorders[0].SendStream({{100, int16_t{1}, int16_t{1}},
                           {200, int16_t{1}, int16_t{1}},
                           {16382, int16_t{1}, int16_t{1}},
                           {2, int16_t{1}, int16_t{1}}});
  const std::vector<std::string> expected = {"[SEQ_ERROR(16181)(201)(16382)]", "[SEQ_ERROR(3)(16383)(2)]"};
  std::vector<std::string> lines;
  // TakeLog hands over the lines and empties the store, so they are gathered over several looks
  // until both are there.
  for (int i = 0; i < 2000 && lines.size() < expected.size(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    for (const LogLine& line : TakeLog()) {
      EXPECT_EQ(line.kind, 1) << line.text;
      lines.push_back(line.text);
    }
  }
  EXPECT_EQ(lines, expected);
}

TEST_F(OrvoStreaming, ScriptedGapsAreFilledAfterTheFirstAndAChannelNotSentStaysEmpty) {
  EmulatedRecorders recorders(1);
  sim::WearableStream stream;
  stream.b = false;  // A alone
  stream.firstSequence = 16000;  // across the wrap
  // With the next setting: two numbers are left out after every 512 packets, although no packet is
  // lost.
  stream.skipEvery = 512;
  stream.skipCount = 2;
  recorders[0].SetStream(stream);
  Open();
  ASSERT_EQ(orvo->ORVO_DeviceStartStreaming(0), 0u);
  for (int i = 0; i < 400 && recorders[0].PacketsStreamed() < 2048; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_EQ(orvo->ORVO_DeviceStopStreaming(0), 0u);
  // Leaves time for the last packets on their way, so that the number sent and the number stored
  // can be compared.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const uint64_t sent = recorders[0].PacketsStreamed();
  // A skip shows only when a packet follows it, hence the - 1: 2048 packets have 3 gaps and 2049
  // have 4.
  const uint64_t gaps = (sent - 1) / 512;
  // The first gap is not filled, so two are needed for the filling to be tested at all.
  ASSERT_GE(gaps, 2u);
  uint8_t mask = 0;
  uint32_t counts[2] = {0, 0};
  ASSERT_EQ(orvo->ORVO_DeviceAvailableSamples(0, &mask, counts), 0u);
  // Whether a channel is active depends on its sensor and not on what the packets carry.
  EXPECT_EQ(mask, 3) << "both channels active";
  // Start expects the first jump: it is taken as it is, the later ones filled.
  EXPECT_EQ(counts[0], sent + 2 * (gaps - 1));
  EXPECT_EQ(counts[1], 0u) << "B is not in the stream";
}

TEST_F(OrvoStreaming, AChannelStatusEventIsWhatTheStatusExportsAnswerAfterIt) {
  EmulatedRecorders recorders(1);
  Open();
  // What the opening queries left: EMG on A, pressure on B, nothing known of C and D.
  std::array<std::array<int32_t, 4>, 4> expected = {{{0, 1, 1000, 0}, {1, 1, 1001, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}};
  struct Case {
    nlohmann::json content;
    int32_t slot;
    std::array<int32_t, 4> record;
  };
  // The Status of 7 or -3 in the event does not reach the exports: the record's last field is 0 in
  // each case. The letter E leaves the default channel, so the refused event overwrites A's record
  // with one that is not connected.
  const Case cases[] = {
      {{{"Channel", "C"}, {"Connected", true}, {"ID", 1000}, {"Status", 7}}, 2, {2, 1, 1000, 0}},
      {{{"Channel", "B"}, {"Connected", false}, {"ID", 1}, {"Status", 0}}, 1, {1, 0, 1, 0}},
      {{{"Channel", "D"}, {"Connected", true}, {"ID", 1001}, {"Status", -3}}, 3, {3, 1, 1001, 0}},
      // A letter past D is refused before anything else is read: A, not connected.
      {{{"Channel", "E"}, {"Connected", true}, {"ID", 1000}, {"Status", 0}}, 0, {0, 0, 0, 0}},
  };
  size_t events = 0;
  for (const auto& c : cases) {
    ASSERT_TRUE(recorders[0].SendEvent("ChannelStatusChanged", c.content));
    // Waits for the event with the running count, so one from an earlier case can't be taken for
    // this one.
    ASSERT_TRUE(monitor.WaitFor(7, 0, ++events)) << c.content.dump();
    // The expectation builds up from case to case. All four channels are compared after each
    // event, so a change that spills into another slot is seen.
    expected[c.slot] = c.record;
    for (int32_t channel = 0; channel < 4; ++channel) {
      OrvoChannelStatus cached{};
      OrvoChannelStatus unrefreshed{};
      ASSERT_EQ(orvo->ORVO_GetChannelStatus(0, channel, &cached), 0u);
      ASSERT_EQ(orvo->ORVO_DeviceGetChannelStatus(0, channel, &unrefreshed, false), 0u);
      EXPECT_EQ(StreamingStatusFields(cached), expected[channel]) << c.content.dump() << ", channel " << channel;
      EXPECT_EQ(StreamingStatusFields(unrefreshed), expected[channel]) << c.content.dump() << ", channel " << channel;
    }
  }
}

TEST_F(OrvoStreaming, EnablingTakesInAConnectedSensorAndDisablingEmptiesTheChannel) {
  EmulatedRecorders recorders(1);
  recorders[0].SetSensor(1, 5);  // B: plugged in, but a sensor the library does not take in by itself
  Open();
  recorders[0].SendStream({{1, int16_t{10}, int16_t{20}}, {2, int16_t{10}, int16_t{20}}});
  ASSERT_TRUE(WaitForSamples(0, 2));
  EXPECT_EQ(Samples().mask, 1) << "B connected, not enabled";

  ASSERT_EQ(orvo->ORVO_DeviceEnableChannel(0, 1, true), 0u);
  // The sequence goes on from 2, so no filling gets into the counts checked below.
  recorders[0].SendStream({{3, int16_t{10}, int16_t{20}}, {4, int16_t{10}, int16_t{20}}});
  ASSERT_TRUE(WaitForSamples(1, 2));
  Waiting waiting = Samples();
  EXPECT_EQ(waiting.mask, 3);
  EXPECT_EQ(waiting.counts[0], 4u);
  EXPECT_EQ(waiting.counts[1], 2u) << "B takes the packets after it was enabled";

  ASSERT_EQ(orvo->ORVO_DeviceEnableChannel(0, 0, false), 0u);
  EXPECT_EQ(Samples().mask, 2) << "A is out";
  recorders[0].SendStream({{5, int16_t{10}, int16_t{20}}, {6, int16_t{10}, int16_t{20}}});
  // A and B come in the same packets. Once B holds 4, packets 5 and 6 have been handled, and an
  // empty A really means that it took nothing.
  ASSERT_TRUE(WaitForSamples(1, 4));
  ASSERT_EQ(orvo->ORVO_DeviceEnableChannel(0, 0, true), 0u);
  waiting = Samples();
  EXPECT_EQ(waiting.mask, 3);
  EXPECT_EQ(waiting.counts[0], 0u) << "disabling emptied A, and A took nothing meanwhile";

  // An enabled channel whose sensor is pulled out is not taken in.
  ASSERT_TRUE(recorders[0].SendEvent("ChannelStatusChanged",
                                     {{"Channel", "B"}, {"Connected", false}, {"ID", 5}, {"Status", 0}}));
  ASSERT_TRUE(monitor.WaitFor(7, 0));
  // Enabling is not enough by itself: the last event said that nothing is connected to B, so the
  // mask keeps A alone.
  ASSERT_EQ(orvo->ORVO_DeviceEnableChannel(0, 1, true), 0u);
  EXPECT_EQ(Samples().mask, 1);
}

TEST_F(OrvoStreaming, FlushEmptiesBothChannelsThatGoOnAndAnswers0AlsoWhenStopped) {
  EmulatedRecorders recorders(1);
  Open();
  recorders[0].SendStream(
      {{1, int16_t{10}, int16_t{20}}, {2, int16_t{10}, int16_t{20}}, {3, int16_t{10}, int16_t{20}}});
  ASSERT_TRUE(WaitForSamples(0, 3));
  ASSERT_TRUE(WaitForSamples(1, 3));
  ASSERT_EQ(orvo->ORVO_DeviceFlush(0), 0u);
  Waiting waiting = Samples();
  EXPECT_EQ(waiting.mask, 3);
  EXPECT_EQ(waiting.counts[0], 0u);
  EXPECT_EQ(waiting.counts[1], 0u);

  // Follows number 3, so the flush is tested without a gap being filled.
  recorders[0].SendStream({{4, int16_t{10}, int16_t{20}}});
  ASSERT_TRUE(WaitForSamples(0, 1));
  ASSERT_TRUE(WaitForSamples(1, 1)) << "the channels still take samples";

  ASSERT_EQ(orvo->ORVO_DeviceCloseConnection(0), 0u);  // the channels stop
  // The context's own Flush answers kFlushNotRunning in this state, but the export returns 0 to
  // its caller.
  EXPECT_EQ(orvo->ORVO_DeviceFlush(0), 0u);
}

TEST_F(OrvoStreaming, SetBufferSpaceEventSendsTheCallersLowByteAsANumber) {
  EmulatedRecorders recorders(1);
  Open();
  struct Case {
    uint32_t active;
    int32_t deviceStatus;
    const char* sent;
    ORVO_STATUS result;
  };
  // 0x1FF keeps its low byte, 255, and 2 goes out as 2 and is not turned into 1 or true. In the
  // last case the request is sent in full before the recorder's status 9 comes back as the result.
  const Case cases[] = {
      {1, 0, R"({"Active":1})", 0},
      {0, 0, R"({"Active":0})", 0},
      {0x1FF, 0, R"({"Active":255})", 0},
      {2, 9, R"({"Active":2})", OrvoStatus(ORVO_CLASS_DEVICE_ERROR, 9)},
  };
  for (const auto& c : cases) {
    recorders[0].SetReply("SetBufferSpaceEvent", {.status = c.deviceStatus});
    EXPECT_EQ(orvo->ORVO_DeviceSetBufferSpaceEvent(0, c.active), c.result) << c.sent;
    EXPECT_EQ(LastContent(recorders[0], "SetBufferSpaceEvent").dump(), c.sent);
  }
}

TEST_F(OrvoStreaming, WithoutALinkChannelsAreEnabledAndFlushedButNoBufferSpaceRequestGoesOut) {
  EmulatedRecorders recorders(1);
  Load();
  ASSERT_EQ(Scan(), 1);  // probed, closed again
  // Enabling and flushing work on the library's own channels, so they return 0 with no link open.
  // The buffer space request has to reach the recorder and is refused.
  EXPECT_EQ(orvo->ORVO_DeviceEnableChannel(0, 0, true), 0u);
  EXPECT_EQ(orvo->ORVO_DeviceFlush(0), 0u);
  EXPECT_EQ(orvo->ORVO_DeviceSetBufferSpaceEvent(0, 1), OrvoStatus(ORVO_CLASS_NOT_CONNECTED, 0));
  EXPECT_TRUE(LastContent(recorders[0], "SetBufferSpaceEvent").is_null()) << "nothing was sent";
  OrvoChannelStatus status{};
  ASSERT_EQ(orvo->ORVO_DeviceGetChannelStatus(0, 0, &status, false), 0u);
  EXPECT_EQ(StreamingStatusFields(status), (std::array<int32_t, 4>{0, 1, 1000, 0})) << "what the probe learnt";
}

}  // namespace
