// One step's computation of virtual channels over the fake computation
// library: what the channels hand the library (matched input lengths,
// epoch markers, constants), when they compute at all, how a failing
// library is contained, and the state words coupled channels exchange.
#include "FakeComputation.h"
#include "acquisition/CChannelSet.h"
#include "acquisition/CGenConstantChannel.h"
#include "acquisition/CPhysChannel.h"
#include "acquisition/CVirtChannel.h"
#include "acquisition/ResampleCopy.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using acqtest::FakeComputation;

constexpr uint32_t kBlockRate = 16;

class VirtChannelComputeTest : public ::testing::Test {
 protected:
  VirtChannelComputeTest() {
    acq::SetComputationLibrary(&library);
    set.blockRate = kBlockRate;
  }
  ~VirtChannelComputeTest() override { acq::SetComputationLibrary(nullptr); }

  // A physical input at the given rate holding a full block of 1, 2, 3, ...
  CPhysChannel& Input(uint32_t number, uint32_t rate) {
    auto channel = std::make_unique<CPhysChannel>(number, 9, u"input", 0);
    channel->set = &set;
    channel->rate = rate;
    EXPECT_TRUE(channel->AllocateBlockBuffer(int32_t(rate / kBlockRate)));
    for (int32_t i = 0; i < channel->samplesPerBlock; ++i) channel->data[size_t(i)] = float(i + 1);
    channel->blockReady = 1;
    CPhysChannel& result = *channel;
    owned_.push_back(std::move(channel));
    return result;
  }

  CVirtChannel& Virtual(uint32_t number, uint32_t algorithm, CChannel* input1, CChannel* input2 = nullptr) {
    auto channel = std::make_unique<CVirtChannel>(number, algorithm, input1 ? int(input1->number) : 0,
                                                  input2 ? int(input2->number) : 0,
                                                  std::make_unique<TVirtChannelSettings>(NewVirtChannelSettings()),
                                                  u"virtual", 0, 0);
    channel->set = &set;
    channel->input1 = input1;
    channel->input2 = input2;
    channel->input2Constant = input2 && input2->kind == kConstantChannel ? 1 : 0;
    const int length = library.GetRequiredBufferLength(algorithm, nullptr, 0, int32_t(number));
    EXPECT_TRUE(channel->AllocateBlockBuffer(length > 0 ? length : int32_t(input1 ? input1->samplesPerBlock : 1)));
    CVirtChannel& result = *channel;
    owned_.push_back(std::move(channel));
    return result;
  }

  FakeComputation library;
  CChannelSet set;

 private:
  std::vector<std::unique_ptr<CChannel>> owned_;
};

// --- What the library is handed -------------------------------------------

struct MatchCase {
  const char* name;
  uint32_t rate1;
  uint32_t rate2;
};

class VirtChannelComputeInputs : public VirtChannelComputeTest, public ::testing::WithParamInterface<MatchCase> {};

// Two streams of different rates reach the library at the longer length:
// the shorter block spread out as the block copier spreads it, the longer
// one as it stands.
TEST_P(VirtChannelComputeInputs, ShorterInputIsSpreadToTheLongerLength) {
  CPhysChannel& first = Input(1, GetParam().rate1);
  CPhysChannel& second = Input(2, GetParam().rate2);
  CVirtChannel& sum = Virtual(101, FakeComputation::kSum, &first, &second);

  sum.Compute(false);

  const uint32_t longer = std::max(GetParam().rate1, GetParam().rate2) / kBlockRate;
  ASSERT_EQ(library.lastInput1.size(), longer);
  ASSERT_EQ(library.lastInput2.size(), longer);
  for (CPhysChannel* input : {&first, &second}) {
    const std::vector<float>& seen = input == &first ? library.lastInput1 : library.lastInput2;
    std::vector<float> expected(longer);
    acq::ResampleCopy(input->Data(), expected.data(), input->samplesPerBlock, longer);
    EXPECT_EQ(seen, expected) << (input == &first ? "input 1" : "input 2");
  }
  EXPECT_EQ(sum.blockReady, 1);
}

INSTANTIATE_TEST_SUITE_P(Rates, VirtChannelComputeInputs,
                         ::testing::Values(MatchCase{"FirstLonger", 256, 128}, MatchCase{"SecondLonger", 128, 256},
                                           MatchCase{"Equal", 256, 256}),
                         [](const auto& info) { return std::string(info.param.name); });

// An epoch marker counts once, at the end of the block: zeros with the
// marker's value last, at input 1's length.
TEST_F(VirtChannelComputeTest, EpochMarkerInputIsZerosWithItsValueLast) {
  CPhysChannel& signal = Input(1, 256);
  CVirtChannel& marker = Virtual(101, FakeComputation::kEpochMarker, nullptr);
  CVirtChannel& sum = Virtual(102, FakeComputation::kSum, &signal, &marker);

  marker.Compute(false);
  ASSERT_EQ(marker.blockReady, 1);
  sum.Compute(false);

  std::vector<float> expected(16, 0.0f);
  expected.back() = library.epochValue;
  EXPECT_EQ(library.lastInput2, expected);
  EXPECT_EQ(library.lastInput1.size(), 16u);
}

// A general constant as input 2 reaches the library as one value, and a
// change of the constant is followed at the next step.
TEST_F(VirtChannelComputeTest, GeneralConstantIsFollowedAtTheNextStep) {
  CPhysChannel& signal = Input(1, 256);
  CGenConstantChannel constant(501, u"constant", 3.0f);
  CVirtChannel& sum = Virtual(101, FakeComputation::kSum, &signal, &constant);

  sum.Compute(false);
  EXPECT_EQ(library.lastInput2, std::vector<float>{3.0f});
  constant.value = 5.0f;
  sum.Compute(false);
  EXPECT_EQ(library.lastInput2, std::vector<float>{5.0f});
  EXPECT_FLOAT_EQ(sum.data[0], 1.0f + 5.0f);
}

// --- When a channel computes -----------------------------------------------

// The set computes its virtual channels in list order; a channel whose
// input comes later computes from that input's block of the step before,
// and only while the input still holds a full one.
TEST_F(VirtChannelComputeTest, InputLaterInTheListIsUsedWhileItHoldsAFullBlock) {
  CPhysChannel& signal = Input(1, 256);
  CVirtChannel& follower = Virtual(101, FakeComputation::kBlockMean, nullptr);
  CVirtChannel& later = Virtual(102, 109, &signal);
  follower.input1 = &later;
  auto step = [&] {
    for (CVirtChannel* channel : {&follower, &later}) channel->Compute(false);
  };

  step();  // the later channel has no block yet
  EXPECT_EQ(follower.blockReady, 0);
  EXPECT_EQ(later.blockReady, 1);

  step();  // its block of the first step
  EXPECT_EQ(follower.blockReady, 1);
  EXPECT_FLOAT_EQ(follower.currentValue, 16.0f);

  library.throwing = 109;
  step();  // it still held its block when the follower computed
  EXPECT_EQ(follower.blockReady, 1);
  EXPECT_EQ(later.blockReady, 0);
  follower.currentValue = acq::kNoData;
  step();  // now it holds none
  EXPECT_EQ(follower.blockReady, 0);
  EXPECT_FALSE(acq::IsValid(follower.currentValue));
}

// A channel without inputs (the epoch pacer) keeps its output as any other:
// the set answers its value, and a step of several blocks repeats it over
// the step's samples.
TEST_F(VirtChannelComputeTest, ChannelWithoutInputsKeepsItsOutput) {
  auto created = std::make_unique<CVirtChannel>(101, FakeComputation::kEpochMarker, -1, -1,
                                                std::make_unique<TVirtChannelSettings>(NewVirtChannelSettings()),
                                                u"pacer", 0, 0);
  CVirtChannel& pacer = *created;
  ASSERT_TRUE(set.AddVirtChannel(created));
  ASSERT_TRUE(pacer.AllocateBlockBuffer(1));
  pacer.blocksThisStep = 3;

  pacer.Compute(false);

  float value = 0;
  ASSERT_TRUE(set.GetCurrentValue(101, value, 0, 0));
  EXPECT_FLOAT_EQ(value, library.epochValue);
  EXPECT_EQ(std::vector<float>(pacer.data.begin(), pacer.data.begin() + 3), std::vector<float>(3, library.epochValue));
}

// Computed sample by sample (statistics and exports), a channel whose input
// is a frame hands the library that frame at every sample; only a stream
// input moves on with the samples.
TEST_F(VirtChannelComputeTest, SampleWiseChannelKeepsAFrameInputAtItsStart) {
  CPhysChannel& signal = Input(1, 256);
  CVirtChannel& bands = Virtual(101, FakeComputation::kBands, &signal);
  CVirtChannel& sum = Virtual(102, FakeComputation::kSum, &bands);
  sum.input2Constant = 1;
  sum.outputRate = 64;  // four samples a block
  bands.Compute(false);
  ASSERT_EQ(bands.blockReady, 1);

  sum.Compute(true);

  EXPECT_EQ(std::vector<float>(sum.data.begin(), sum.data.begin() + 4), std::vector<float>(4, bands.data[0]));
}

struct ThrowCase {
  const char* name;
  uint32_t algorithm;  // the failing channel's
};

class VirtChannelComputeFailures : public VirtChannelComputeTest, public ::testing::WithParamInterface<ThrowCase> {};

// A library that throws, creating the state or computing, leaves that
// channel's block not ready (even one ready from the step before) and the
// step goes on with the next channel.
TEST_P(VirtChannelComputeFailures, ChannelIsNotReadyAndTheNextOneComputes) {
  CPhysChannel& signal = Input(1, 256);
  CVirtChannel& failing = Virtual(101, GetParam().algorithm, &signal);
  CVirtChannel& next = Virtual(102, FakeComputation::kBlockMean, &signal);
  failing.blockReady = 1;
  library.throwing = GetParam().algorithm;

  for (CVirtChannel* channel : {&failing, &next}) EXPECT_NO_THROW(channel->Compute(false));

  EXPECT_EQ(failing.blockReady, 0);
  EXPECT_EQ(next.blockReady, 1);
  EXPECT_FLOAT_EQ(next.currentValue, 8.5f);
}

INSTANTIATE_TEST_SUITE_P(Failures, VirtChannelComputeFailures,
                         ::testing::Values(ThrowCase{"Computing", FakeComputation::kSum},
                                           ThrowCase{"CreatingTheState", 49}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- State words exchanged between coupled channels -------------------------

using Words = std::vector<std::pair<int, int32_t>>;  // word, value

struct StateCase {
  const char* name;
  uint32_t algorithm;
  uint32_t input1Algorithm;
  uint32_t input2Algorithm;  // 0: no second input
  Words input1Words;         // set in the inputs' states before the step
  Words input2Words;
  Words ownWords;            // expected in the channel's state after it
  Words input1WordsAfter;    // expected in input 1's state after it
  int32_t libraryValue;      // the value the channel keeps (-1: none)
};

class VirtChannelComputeStates : public VirtChannelComputeTest, public ::testing::WithParamInterface<StateCase> {
 protected:
  static void Write(CVirtChannel* channel, const Words& words) {
    for (auto [word, value] : words) acq::StateWord(*channel->privateData, word) = value;
  }
  static void Expect(CVirtChannel* channel, const Words& words, const char* whose) {
    for (auto [word, value] : words)
      EXPECT_EQ(acq::StateWord(*channel->privateData, word), value) << whose << " word " << word;
  }
};

// After a first step has made every state, the inputs' words are set and
// the channel computes again: it takes, gives and keeps the words its
// algorithm couples, and clears its reset word after the call.
TEST_P(VirtChannelComputeStates, CoupledWordsAreExchanged) {
  const StateCase& c = GetParam();
  CPhysChannel& signal = Input(1, 256);
  CVirtChannel& first = Virtual(101, c.input1Algorithm, &signal);
  CVirtChannel* second = c.input2Algorithm ? &Virtual(102, c.input2Algorithm, &signal) : nullptr;
  CVirtChannel& channel = Virtual(103, c.algorithm, &first, second);
  for (CVirtChannel* each : {&first, second, &channel})
    if (each) each->Compute(false);
  ASSERT_NE(channel.privateData, nullptr);
  ASSERT_NE(first.privateData, nullptr);

  Write(&first, c.input1Words);
  if (second) Write(second, c.input2Words);
  acq::StateWord(*channel.privateData, 1) = 1;
  channel.Compute(false);

  EXPECT_EQ(channel.blockReady, 1);
  Expect(&channel, c.ownWords, "own");
  Expect(&first, c.input1WordsAfter, "input 1");
  EXPECT_EQ(acq::StateWord(*channel.privateData, 1), 0);
  EXPECT_EQ(channel.libraryValue, c.libraryValue);
}

constexpr int32_t kOwn3 = FakeComputation::kOwnWord3;
constexpr int32_t kOwn4 = FakeComputation::kOwnWord4;

INSTANTIATE_TEST_SUITE_P(
    Algorithms, VirtChannelComputeStates,
    ::testing::Values(
        // Input 2's word 7, not input 1's.
        StateCase{"A49", 49, 109, 110, {{7, 99}}, {{7, 11}}, {{7, 11}}, {}, kOwn4},
        // Input 1's word 7 and input 2's into word 6; the kept word 4 then
        // takes input 1's word 6.
        StateCase{"A58", 58, 109, 110, {{7, 11}, {6, 66}}, {{7, 22}}, {{7, 11}, {6, 22}, {4, 66}}, {}, kOwn4},
        StateCase{"A78", 78, 109, 110, {{7, 11}}, {{7, 99}}, {{7, 11}}, {}, -1},
        // Word 3 goes back to an input of algorithm 109 or 110 only.
        StateCase{"A76From109", 76, 109, 0, {{3, 0}}, {}, {}, {{3, kOwn3}}, -1},
        StateCase{"A76From110", 76, 110, 0, {{3, 0}}, {}, {}, {{3, kOwn3}}, -1},
        StateCase{"A76FromOther", 76, 78, 0, {{3, 5}}, {}, {}, {{3, 5}}, -1},
        StateCase{"A86", 86, 109, 0, {{10, 12}}, {}, {{10, 12}}, {}, -1},
        StateCase{"A100", 100, 109, 0, {{10, 12}}, {}, {{10, 12}}, {}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
