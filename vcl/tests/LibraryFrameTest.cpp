/*
 * Checks the library's outer interface: the message numbers, value markers and algorithm tables it
 * answers with, how a channel's state object is created, continued and reset, and the exports
 * found by ordinal. The reset tests describe channels as ContinuingCase rows, and RunCall plays
 * one call of a row after setting the process-wide values it needs. They run two channels on the
 * same input and compare the next call: a reset of the whole set must change nothing for the
 * listed channels, while the second request must leave a channel like a new one. Modes, times and
 * rates belong to the process, not to a channel, so a test has to set what it depends on.
 */
#include "ChannelHarness.h"

#include "vcl/COrvanelVCLApp.h"
#include "vcl/GeneratorRecord.h"
#include "vcl/HostLists.h"
#include "vcl/TPrivateData1.h"
#include "vcl/TPrivateData7.h"

#include "mfc/CList.h"
#include "win32/Message.h"
#include "win32/Module.h"
#include "win32/Utf.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include <set>

namespace vcl_test {
namespace {

// Puts the processing mode back to 0 and the Z-score method to 1 after each test, also when a
// fatal assertion ended it early. Other process-wide values, such as the poll rate, are not
// restored here.
class LibraryFrameTest : public ::testing::Test {
 protected:
  void TearDown() override {
    SetChannelProcessingMode(0);
    SetZScoreMethod(1);
  }
};

TEST_F(LibraryFrameTest, LoadingRegistersTheStimulusMessages) {
  // The library's numbers are the process's: the host registering the same
  // names gets the same numbers, in the registered-message range.
  EXPECT_EQ(theApp.FullScreenMessage(), RegisterWindowMessage(u"QZR_VCL_STIM_FULL_SCREEN"));
  EXPECT_EQ(theApp.NotFullScreenMessage(), RegisterWindowMessage(u"QZR_VCL_STIM_NOT_FULL_SCREEN"));
  EXPECT_GE(theApp.FullScreenMessage(), 0xC000u);
  EXPECT_NE(theApp.FullScreenMessage(), theApp.NotFullScreenMessage());
}

TEST_F(LibraryFrameTest, ValueMarkersHaveTheirValues) {
  EXPECT_EQ(vcl::kNoData, 1e38f);
  uint32_t bits;
  // Compares the bits as well, because the marker is recognised by its exact single-precision
  // value; copying them avoids reading a float through an integer pointer.
  std::memcpy(&bits, &vcl::kNoData, 4);
  EXPECT_EQ(bits, 0x7E967699u);
  EXPECT_EQ(vcl::kHoldValue, 5e37f);
  // Both thresholds still count as held, so the range is closed at either end: a valid value lies
  // beyond the one and a missing value beyond the other.
  EXPECT_TRUE(vcl::IsHeldSample(vcl::kValidThreshold));
  EXPECT_TRUE(vcl::IsHeldSample(vcl::kNoDataThreshold));
  EXPECT_TRUE(vcl::IsMissing(vcl::kNoData));
  EXPECT_FALSE(vcl::IsValid(vcl::kHoldValue));
}

TEST_F(LibraryFrameTest, AlgorithmTypesFollowTheTable) {
  const std::vector<std::pair<int, std::vector<uint32_t>>> classes = {
      {1, {5, 6, 7, 8, 9, 53, 60, 61, 77, 94, 107}},
      {2, {57, 62, 73, 79, 80, 82, 85, 86, 95, 96}},
      {3, {64}},
      {4, {28, 29, 47}},
      {5, {10, 100}},
      {6, {51, 67, 68, 69, 70, 54, 59, 71}},
  };
  // Collects the numbers checked against the table, so that the loop below can demand type 0 of
  // each remaining number up to 113.
  std::set<uint32_t> listed;
  for (const auto& [type, algorithms] : classes) {
    for (uint32_t a : algorithms) {
      EXPECT_EQ(GetAlgorithmType(a), type) << a;
      listed.insert(a);
    }
  }
  for (uint32_t a = 0; a <= 113; ++a) {
    if (listed.count(a)) continue;
    EXPECT_EQ(GetAlgorithmType(a), 0) << a;
  }
  // The type is not fixed for 54, 59 and 71: they are in class 6 in modes 0 and 1 and move to 7 in
  // modes 2 and 3.
  for (int mode : {2, 3}) {
    SetChannelProcessingMode(mode);
    for (uint32_t a : {54u, 59u, 71u}) EXPECT_EQ(GetAlgorithmType(a), 7) << a << " in mode " << mode;
  }
  SetChannelProcessingMode(1);
  EXPECT_EQ(GetAlgorithmType(54), 6);
}

TEST_F(LibraryFrameTest, BufferLengthsFollowTheTable) {
  TVirtChannelSettings s = NewVirtChannelSettings();
  struct Case {
    uint32_t algorithm;
    uint8_t option;
    uint32_t rate;
    int expected;
  };
  // Options 0 and 1 of algorithm 28 give a quarter and a half of the rate: 256 gives 64 and 128,
  // and 250 gives 62, as 62.5 is cut down. Option 2 gives 32 at 256 and at 2048 alike.
  const Case cases[] = {
      {28, 0, 256, 64}, {28, 1, 256, 128}, {29, 1, 256, 128}, {28, 2, 256, 32}, {28, 2, 2048, 32},
      {28, 0, 250, 62}, {47, 0, 256, 64},  {47, 3, 256, 256}, {30, 0, 256, 1},  {100, 0, 256, 1},
      {51, 0, 256, 63}, {62, 0, 256, 4},   {95, 0, 256, 4},   {64, 0, 256, 60}, {73, 0, 256, 6},
      {82, 0, 256, 32}, {85, 0, 256, 3},   {86, 0, 256, 5},   {15, 0, 256, 0},  {113, 0, 256, 0},
  };
  for (const Case& c : cases) {
    s.Option = c.option;
    EXPECT_EQ(GetRequiredBufferLength(c.algorithm, &s, c.rate, 101), c.expected)
        << c.algorithm << " option " << int(c.option) << " rate " << c.rate;
  }
  // The length of these three depends on the settings, so without any the answer is -1 and not a
  // default length.
  for (uint32_t a : {28u, 29u, 47u}) EXPECT_EQ(GetRequiredBufferLength(a, nullptr, 256, 101), -1) << a;

  s.NumberOfFilterCoefficients = 19;
  EXPECT_EQ(GetRequiredBufferLength(96, &s, 256, 101), 19);
  s.Coefficient1 = 0.5f;
  s.Coefficient2 = 0.2f;
  // Coefficient1 adds 0.5 x 256 = 128 and Coefficient2 adds 51.2, cut down to 51; with one more
  // value the length is 180.
  EXPECT_EQ(GetRequiredBufferLength(54, &s, 256, 101), 51 + 128 + 1);  // 0.2 x 256 = 51.2
  // The length for 57 follows the Z-score method in force at the time of the question, so a buffer
  // sized before a change of method no longer fits.
  SetZScoreMethod(1);
  EXPECT_EQ(GetRequiredBufferLength(57, &s, 256, 101), 76);
  SetZScoreMethod(0);
  EXPECT_EQ(GetRequiredBufferLength(57, &s, 256, 101), 248);
}

TEST_F(LibraryFrameTest, NumbersWithoutComputationWriteNothing) {
  for (uint32_t a : {0u, 34u, 74u, 113u, 500u}) {
    Channel channel(a);
    const std::vector<float> out = channel.Run({1, 2, 3});
    EXPECT_NE(channel.result(), 0) << a << " must not publish the host's buffer";
    ExpectSamples(out, {kUntouched, kUntouched, kUntouched}, "algorithm " + std::to_string(a));
    // Nor may such a number leave a state object behind.
    EXPECT_EQ(channel.state(), nullptr);
  }
}

// The order of the steps matters, since one counter runs through them: two samples above and one
// more give 3, a reset request brings it back to 1, a reset of the whole set does so again, and
// the second request is ignored, so the count goes on to 2.
TEST_F(LibraryFrameTest, StateObjectIsCreatedContinuedAndReinitialised) {
  Channel counter(10);
  counter.Run({100, 100});
  ASSERT_NE(counter.state(), nullptr);
  TPrivateData* const first = counter.state();
  ExpectSamples(counter.Run({100}), {3}, "continued");
  // The host keeps the pointer between calls, so the object must be continued where it is and not
  // replaced.
  EXPECT_EQ(counter.state(), first);

  counter.state()->resetRequest = 1;
  ExpectSamples(counter.Run({100}), {1}, "re-initialised on a reset request");
  EXPECT_EQ(counter.state(), first) << "re-initialised in place";
  // Left set, the request would restart the counter on each later call.
  EXPECT_EQ(counter.state()->resetRequest, 0) << "the request is cleared";

  counter.state()->resetAll = 1;
  ExpectSamples(counter.Run({100}), {1}, "the counter restarts when everything is reset");
  counter.state()->secondResetRequest = 1;
  ExpectSamples(counter.Run({100}), {2}, "the second request is only for a few classes");
}

// A channel run call by call: what its inputs are at call `c` and what the
// host sets before it.
struct ContinuingCase {
  const char* name;
  uint32_t algorithm;
  // May be empty; the channel then runs with the harness's settings.
  std::function<void(TVirtChannelSettings&)> configure;
  std::function<std::vector<float>(size_t c)> input1;
  // Empty for channels that use one input; RunCall then passes an empty second block.
  std::function<std::vector<float>(size_t c)> input2;
  // Calls made to build up history before the reset. The compared call has this number as its
  // index, so inputs and hooks must be defined for it too.
  size_t warmCalls;
  int outputs;  // 0 one per input sample, -1 the spectrogram's length
  // Sets process-wide values such as times or the poll rate. It may be empty.
  std::function<void(size_t c)> before;
};

float Wave(size_t n) {
  const double t = double(n) / 256.0;
  return float(20.0 * std::sin(2 * std::numbers::pi * 5 * t) + 8.0 * std::sin(2 * std::numbers::pi * 45 * t) + 3.0);
}

// A pulse peaking 0.2 s into every second, riding on 5.
float PulseWave(size_t n) {
  const double phase = std::fmod(double(n) / 256.0, 1.0);
  return float(5.0 + 90.0 * std::exp(-0.5 * std::pow((phase - 0.2) / 0.05, 2)));
}

std::function<std::vector<float>(size_t)> Blocks(float (*signal)(size_t)) {
  return [signal](size_t c) {
    std::vector<float> x(16);
    // Call c covers samples 16c to 16c + 15, so call 2 starts at 32 and the signal runs on across
    // calls without a jump.
    for (size_t i = 0; i < x.size(); ++i) x[i] = signal(c * 16 + i);
    return x;
  };
}

// Two 64-bin spectra whose 8-12 Hz band means wander from call to call.
std::function<std::vector<float>(size_t)> Spectra(double phase) {
  return [phase](size_t c) {
    std::vector<float> bins(64, 0.5f);
    // Bins 16 to 24 are 8 to 12 Hz at half a hertz per bin. They share one value, which is
    // therefore the band mean, and it stays between 0.5 and 1.5; the phase sets how far the two
    // inputs are apart.
    for (size_t k = 16; k <= 24; ++k) bins[k] = float(1.0 + 0.5 * std::sin(0.7 * double(c) + phase));
    return bins;
  };
}

// The protocol generator's record as its readers get it on input 2.
std::vector<float> GeneratorRecord(uint32_t type, uint32_t kind, float first, float second) {
  std::vector<float> r(60, 0.0f);
  // Integer fields are stored in the float record by their bits. An assignment would convert them,
  // so that 3 became the bits of 3.0f and readers got a different number.
  const auto put = [&r](vcl::GeneratorField f, uint32_t v) { std::memcpy(&r[f], &v, 4); };
  put(vcl::kProtocolType, type);
  put(vcl::kRunState, 2);
  put(vcl::kCurrentKind, kind);
  put(vcl::kNextKind, kind);
  r[vcl::kFirstStimulusTime] = first;
  r[vcl::kSecondStimulusTime] = second;
  r[vcl::kCycleEnd] = second + 1.0f;
  return r;
}

// Responses (input 1) and stimuli (input 2) of a short reaction protocol,
// one 16-sample block per call starting at the given session time.
struct ReactionCall {
  // Session time of the block's first sample, in seconds; at 256 per second the 16 samples cover
  // 0.0625 s.
  double start;
  // Session time of the response, or no-data while there is none.
  float response;
  std::vector<float> record;
};
// Each response time falls inside its own block: 1.3 lies between 1.25 and 1.3125, which is 0.3 s
// after the second stimulus at 1.0. The last two calls carry the same stimuli, so 5.55 is a
// further response after the one at 5.3. With five entries, a case may use at most four warm
// calls.
const std::vector<ReactionCall>& ReactionCalls() {
  static const std::vector<ReactionCall> calls = {
      {1.25, 1.3f, GeneratorRecord(3, 0, 0.5f, 1.0f)}, {3.0, N, GeneratorRecord(3, 0, 2.5f, 3.0f)},
      {4.5, N, GeneratorRecord(3, 1, 4.5f, 5.0f)},     {5.25, 5.3f, GeneratorRecord(3, 1, 4.5f, 5.0f)},
      {5.5, 5.55f, GeneratorRecord(3, 1, 4.5f, 5.0f)},
  };
  return calls;
}

// Band edges 4, 8, 13 and 30 Hz.
void CoherenceBands(TVirtChannelSettings& s) {
  s.LowCutoffFrequency = 4;
  s.HighCutoffFrequency = 8;
  // The third and fourth edges travel in Ripple and Damping, which are filter settings for other
  // channels.
  s.Ripple = 13;
  s.Damping = 30;
}

std::vector<ContinuingCase> ContinuingCases() {
  using S = TVirtChannelSettings;
  const auto reactionTimes = [](size_t c) {
    SetChannelProcessingMode(0);
    SetPrevTime(ReactionCalls()[c].start);
    // The two times enclose the block, so they must move together with the call.
    SetCurrentTime(ReactionCalls()[c].start + 16.0 / 256);
  };
  const auto reactionResponses = [](size_t c) { return std::vector<float>(16, ReactionCalls()[c].response); };
  const auto reactionRecords = [](size_t c) { return ReactionCalls()[c].record; };
  const auto reaction = [](S& s) {
    s.TimePeriod = 1.0f;
    s.Coefficient1 = 0.1f;
  };
  const auto iir = [](S& s) {
    s.LowCutoffFrequency = 10;
    s.Order = 4;
    // Needed for the filter to be designed from these settings on the first call.
    s.SettingsChanged = 1;
  };
  const auto bands = CoherenceBands;
  const auto comodulation = [](S& s) {
    s.TimePeriod = 2;
    s.LowCutoffFrequency = 8;
    s.HighCutoffFrequency = 12;
  };
  const auto pulse = [](S& s) {
    // Shortest and longest interval accepted, in milliseconds; the pulses come 1000 ms apart.
    s.Coefficient1 = 300;
    s.Coefficient2 = 2000;
  };
  const auto pollRate = [](size_t) { SetProcessingPollRate(16); };
  const auto spectrogramChannel = [](size_t) {
    SetProcessingPollRate(16);
    // The same channel number as RunCall uses when it asks for the spectrogram's length.
    SetCurrentVCNumber(130);
  };
  // Warm calls are chosen by how much signal a channel needs: 8 calls are half a second, the 64 of
  // the coherence channels are 4 s, and the 100 of the pulse detectors are 6.25 s, enough for
  // several beats.
  return {
      {"FIR filter", 19, [](S& s) {
         s.Type = 2;
         s.LowCutoffFrequency = 3;
         s.HighCutoffFrequency = 12;
         s.NumberOfFilterCoefficients = 101;
       },
       Blocks(Wave), {}, 8, 0, {}},
      {"IIR filter", 20, iir, Blocks(Wave), {}, 8, 0, {}},
      {"damper", 21, [](S& s) { s.TimePeriod = 1; }, Blocks(Wave), {}, 8, 0, {}},
      {"notch filter", 22, {}, Blocks(Wave), {}, 8, 0, [](size_t) { SetNotchFilterOption(0); }},
      {"power spectrum", 28, {}, Blocks(Wave), {}, 16, 64, {}},
      {"magnitude spectrum", 29, {}, Blocks(Wave), {}, 16, 64, {}},
      {"peak to peak", 40, {}, Blocks(Wave), {}, 8, 0, {}},
      {"magnitude", 41, {}, Blocks(Wave), {}, 8, 0, {}},
      {"coherence over the spectrum", 47, bands, Blocks(Wave), Blocks(Wave), 64, 64, pollRate},
      {"coherence of bands", 62, bands, Blocks(Wave), Blocks(Wave), 64, 4, pollRate},
      {"phase of bands", 79, bands, Blocks(Wave), Blocks(Wave), 64, 4, pollRate},
      {"asymmetry of bands", 80, bands, Blocks(Wave), Blocks(Wave), 64, 4, pollRate},
      {"comodulation", 51, comodulation, Spectra(0.0), Spectra(0.4), 40, 63, {}},
      {"comodulation shift", 52, comodulation, Spectra(0.0), Spectra(2.1), 40, 1, {}},
      {"STFT spectrogram", 67, [](S& s) {
         s.TimePeriod = 1;
         s.Order = 1;
         s.NumberOfFilterCoefficients = 1;
         s.SettingsChanged = 1;
       },
       Blocks(Wave), {}, 16, -1, spectrogramChannel},
      {"response time", 72, reaction, reactionResponses, reactionRecords, 3, 0, reactionTimes},
      {"reaction processing", 73, reaction, reactionResponses, reactionRecords, 4, 6, reactionTimes},
      {"magnitude from an IIR filter", 99, iir, Blocks(Wave), {}, 8, 0, {}},
      {"pulse intervals", 103, pulse, Blocks(PulseWave), {}, 100, 0, {}},
      {"pulse amplitudes", 104, pulse, Blocks(PulseWave), {}, 100, 0, {}},
  };
}

// Runs call `c` of the case on the channel as the host does.
std::vector<float> RunCall(const ContinuingCase& k, Channel& channel, size_t c) {
  // Comes first, so that the process-wide values are in place when the length is asked for and the
  // channel runs. Two channels run in turn each need their own call of the hook.
  if (k.before) k.before(c);
  const size_t outputs =
      k.outputs < 0 ? size_t(GetRequiredBufferLength(k.algorithm, &channel.settings, 256, 130)) : size_t(k.outputs);
  return channel.Run(k.input1(c), k.input2 ? k.input2(c) : std::vector<float>{}, outputs);
}

// Filters, spectra and detectors keep their history when the host resets the
// whole channel set: the next call gives what it gives without that reset.
TEST_F(LibraryFrameTest, ResetOfTheChannelSetLeavesRunningHistoriesAlone) {
  for (const ContinuingCase& k : ContinuingCases()) {
    Channel plain(k.algorithm), reset(k.algorithm);
    if (k.configure) {
      k.configure(plain.settings);
      k.configure(reset.settings);
    }
    // Both channels make the same calls in step, so the reset flag set afterwards is the only
    // difference between them.
    for (size_t c = 0; c < k.warmCalls; ++c) {
      RunCall(k, plain, c);
      RunCall(k, reset, c);
    }
    ASSERT_NE(reset.state(), nullptr) << k.name;
    reset.state()->resetAll = 1;
    const std::vector<float> expected = RunCall(k, plain, k.warmCalls);
    const std::vector<float> out = RunCall(k, reset, k.warmCalls);
    // Compared with the plain channel and not with 0, as the result code must not change through
    // the reset either.
    EXPECT_EQ(reset.result(), plain.result()) << k.name;
    ExpectSamples(out, expected, k.name);
  }
}

// The second reset request (a protocol started by hand) restarts these
// channels: the next call gives what a new channel gives.
TEST_F(LibraryFrameTest, SecondResetRequestRestartsAmplitudeCorrelationAndCoherence) {
  const auto turningPoints = [](TVirtChannelSettings& s) { s.Type = 1; };
  const std::vector<ContinuingCase> cases = {
      {"peak to peak at zero crossings", 40, {}, Blocks(Wave), {}, 8, 0, {}},
      {"peak to peak at turning points", 40, turningPoints, Blocks(Wave), {}, 8, 0, {}},
      {"correlation", 110, {}, Blocks(Wave), Blocks(PulseWave), 8, 0, {}},
      {"coherence of bands", 62,
       CoherenceBands,
       Blocks(Wave), Blocks(Wave), 64, 4, [](size_t) { SetProcessingPollRate(16); }},
  };
  for (const ContinuingCase& k : cases) {
    Channel restarted(k.algorithm), fresh(k.algorithm);
    if (k.configure) {
      k.configure(restarted.settings);
      k.configure(fresh.settings);
    }
    // Only this channel gets history; the fresh one stays unused until the compared call.
    for (size_t c = 0; c < k.warmCalls; ++c) RunCall(k, restarted, c);
    restarted.state()->secondResetRequest = 1;
    // The fresh channel starts with the block of the same index, not with block 0, so the inputs
    // are equal and only forgotten history can make the outputs equal.
    const std::vector<float> expected = RunCall(k, fresh, k.warmCalls);
    const std::vector<float> out = RunCall(k, restarted, k.warmCalls);
    EXPECT_EQ(restarted.result(), fresh.result()) << k.name;
    ExpectSamples(out, expected, k.name);
  }
}

// The object in the slot is of a class this algorithm does not keep. The call has to notice that
// and end with result 1 instead of reading the object as its own.
TEST_F(LibraryFrameTest, StateOfAnotherClassIsNotUsed) {
  Channel channel(15);  // moving average keeps a different class
  channel.settings.AveragingFactor = 2;
  *channel.stateSlot() = new TPrivateData1();
  channel.Run({1, 2});
  EXPECT_EQ(channel.result(), 1);
}

TEST_F(LibraryFrameTest, CreatePrivateDataMakesTheObjectsOthersRead) {
  TPrivateData* state = nullptr;
  // The second value is above the first, which is what makes the new object rising.
  float rising[2] = {70, 75};
  EXPECT_EQ(CreatePrivateData(49, rising, &state), 0);
  auto* range = dynamic_cast<TPrivateData7*>(state);
  ASSERT_NE(range, nullptr);
  EXPECT_EQ(range->first.size(), 500u);
  EXPECT_EQ(range->startValue1, 70.0f);
  EXPECT_TRUE(range->rising);
  // A mark that a renewed set-up would overwrite with 70; it must survive a call without a
  // request.
  range->startValue1 = 1.0f;
  EXPECT_EQ(CreatePrivateData(49, rising, &state), 0);
  EXPECT_EQ(range->startValue1, 1.0f) << "a continued object stays as it is";
  range->resetRequest = 1;
  // With the first value missing, the set-up falls back to 100 and 0, which is not rising,
  // although 75 was given as the second.
  float missing[2] = {N, 75};
  EXPECT_EQ(CreatePrivateData(49, missing, &state), 0);
  EXPECT_EQ(range->startValue1, 100.0f);
  EXPECT_EQ(range->startValue2, 0.0f);
  EXPECT_FALSE(range->rising);
  // The caller owns the object and deletes it. The pointer is then set to null, since the next
  // call would take a leftover one for an existing object.
  delete state;

  state = nullptr;
  EXPECT_EQ(CreatePrivateData(58, nullptr, &state), 0);
  ASSERT_NE(state, nullptr);
  TPrivateData* const transit = state;
  transit->sampleCount = 42;
  EXPECT_EQ(CreatePrivateData(58, nullptr, &state), 0);
  EXPECT_EQ(state, transit);
  EXPECT_EQ(state->sampleCount, 42) << "an existing object without a request is left alone";
  delete state;

  state = nullptr;
  EXPECT_EQ(CreatePrivateData(78, nullptr, &state), 0);
  auto* intervals = dynamic_cast<TPrivateData1*>(state);
  ASSERT_NE(intervals, nullptr);
  ASSERT_EQ(intervals->values.size(), 1u);
  // The single value starts as no-data, so a reader that comes before the first interval does not
  // find a number.
  EXPECT_EQ(intervals->values[0], N);
  delete state;

  state = nullptr;
  // The call reports success and leaves the pointer null, so a result of 0 alone does not prove
  // that an object exists.
  EXPECT_EQ(CreatePrivateData(15, nullptr, &state), 0);
  EXPECT_EQ(state, nullptr) << "other algorithms create their objects themselves";
}

TEST_F(LibraryFrameTest, SettersStoreWhatLaterCallsRead) {
  EXPECT_EQ(QZRVCLPreTranslateDllMsg(7), 1);
  EXPECT_EQ(QZRVCLPreTranslateDllMsg(0), 0);
  EXPECT_EQ(QZRVCLPreTranslateDllMsg(1), 1);
  EXPECT_EQ(GetEPGeneratorSeed(101), 0);
  int32_t code = 67, bins, window, columns, rows;
  // The four results are not read, as both calls answer -1.
  EXPECT_EQ(GetSpectrogramDimensions(&code, nullptr, 256, &bins, &window, &columns, &rows, 100), -1);
  EXPECT_EQ(GetSpectrogramDimensions(&code, nullptr, 256, &bins, &window, &columns, &rows, 357), -1);
}

TEST_F(LibraryFrameTest, ClearingTheSyncListFreesItsEntries) {
  CPtrList list;
  SetAVSyncList(&list);
  // The entries must come from new, because clearing the list frees them as well as unlinking
  // them.
  for (int i = 0; i < 3; ++i) list.AddTail(new TAVSync{});
  EXPECT_EQ(ClearAVSyncListLive(), 0);
  EXPECT_TRUE(list.IsEmpty());
  // The library keeps a pointer to this local list, so it is detached before the list goes out of
  // scope. Clearing with no list set still returns 0.
  SetAVSyncList(nullptr);
  EXPECT_EQ(ClearAVSyncListLive(), 0);
}

// The main program links by ordinal: load the library as it does and call
// through the table.
TEST_F(LibraryFrameTest, ExportsAreFoundByOrdinal) {
  HMODULE module = LoadLibrary(win32::FromUtf8(AURELON_VCL_MODULE).c_str());
  ASSERT_NE(module, nullptr);
  // The ordinals are a contract with programs already linked: a new export needs a new number, and
  // an existing one must not be moved.
  const std::pair<WORD, const char*> exports[] = {
      {1, "GetAlgorithmType"},       {2, "GetRequiredBufferLength"},  {3, "ProcessVirtualChannel"},
      {4, "SetNotchFilterOption"},   {5, "GetSpectrogramDimensions"}, {6, "GetSpectrogramSpecs"},
      {7, "SetClientAge"},           {8, "GetZScoreStatus"},          {9, "SetCurrentVCNumber"},
      {10, "SetChannelProcessingMode"}, {11, "SetEPGeneratorInitDelay"}, {12, "GetEPGeneratorSeed"},
      {13, "QZRVCLPreTranslateDllMsg"}, {14, "SetCurrentTime"},      {15, "SetZScoreMethod"},
      {16, "SetPrevTime"},           {17, "SecondInputAsConstant"},   {18, "SetBloodPressureList"},
      {19, "RequestBloodPressureUnitStart"}, {20, "CreatePrivateData"}, {21, "SetProcessingPollRate"},
      {22, "SetAVSyncList"},         {23, "SetRejSegmentList"},       {24, "ClearAVSyncListLive"},
  };
  for (const auto& [ordinal, name] : exports) {
    // GetProcAddress takes an ordinal in place of the name pointer, in the low word with the rest
    // zero.
    const FARPROC byOrdinal = GetProcAddress(module, reinterpret_cast<LPCSTR>(UINT_PTR(ordinal)));
    EXPECT_NE(byOrdinal, nullptr) << ordinal;
    EXPECT_EQ(byOrdinal, GetProcAddress(module, name)) << name;
  }
  // The first number after the table must be free, so an export added without an entry here is
  // noticed.
  EXPECT_EQ(GetProcAddress(module, reinterpret_cast<LPCSTR>(UINT_PTR(25))), nullptr);
  // The pointer type must match the export's signature, since nothing checks it at run time.
  // Calling it with 28 must give 4, as in the type table above.
  const auto type = reinterpret_cast<int (*)(uint32_t)>(GetProcAddress(module, reinterpret_cast<LPCSTR>(UINT_PTR(1))));
  EXPECT_EQ(type(28), 4);
  // Comes last, as addresses taken from the module may not be used once it is released.
  FreeLibrary(module);
}

}  // namespace
}  // namespace vcl_test
