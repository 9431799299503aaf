#include "ChannelHarness.h"

#include "vcl/COrvanelVCLApp.h"
#include "vcl/HostLists.h"
#include "vcl/TPrivateData1.h"
#include "vcl/TPrivateData7.h"

#include "mfc/CList.h"
#include "win32/Message.h"
#include "win32/Module.h"
#include "win32/Utf.h"

#include <cstring>

#include <set>

namespace vcl_test {
namespace {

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
  std::memcpy(&bits, &vcl::kNoData, 4);
  EXPECT_EQ(bits, 0x7E967699u);
  EXPECT_EQ(vcl::kHoldValue, 5e37f);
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
  for (uint32_t a : {28u, 29u, 47u}) EXPECT_EQ(GetRequiredBufferLength(a, nullptr, 256, 101), -1) << a;

  s.NumberOfFilterCoefficients = 19;
  EXPECT_EQ(GetRequiredBufferLength(96, &s, 256, 101), 19);
  s.Coefficient1 = 0.5f;
  s.Coefficient2 = 0.2f;
  EXPECT_EQ(GetRequiredBufferLength(54, &s, 256, 101), 51 + 128 + 1);  // 0.2 x 256 = 51.2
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
    EXPECT_EQ(channel.state(), nullptr);
  }
}

TEST_F(LibraryFrameTest, StateObjectIsCreatedContinuedAndReinitialised) {
  Channel counter(10);
  counter.Run({100, 100});
  ASSERT_NE(counter.state(), nullptr);
  TPrivateData* const first = counter.state();
  ExpectSamples(counter.Run({100}), {3}, "continued");
  EXPECT_EQ(counter.state(), first);

  counter.state()->resetRequest = 1;
  ExpectSamples(counter.Run({100}), {1}, "re-initialised on a reset request");
  EXPECT_EQ(counter.state(), first) << "re-initialised in place";
  EXPECT_EQ(counter.state()->resetRequest, 0) << "the request is cleared";

  counter.state()->resetAll = 1;
  ExpectSamples(counter.Run({100}), {1}, "the counter restarts when everything is reset");
  counter.state()->secondResetRequest = 1;
  ExpectSamples(counter.Run({100}), {2}, "the second request is only for a few classes");
}

TEST_F(LibraryFrameTest, StateOfAnotherClassIsNotUsed) {
  Channel channel(15);  // moving average keeps a different class
  channel.settings.AveragingFactor = 2;
  *channel.stateSlot() = new TPrivateData1();
  channel.Run({1, 2});
  EXPECT_EQ(channel.result(), 1);
}

TEST_F(LibraryFrameTest, CreatePrivateDataMakesTheObjectsOthersRead) {
  TPrivateData* state = nullptr;
  float rising[2] = {70, 75};
  EXPECT_EQ(CreatePrivateData(49, rising, &state), 0);
  auto* range = dynamic_cast<TPrivateData7*>(state);
  ASSERT_NE(range, nullptr);
  EXPECT_EQ(range->first.size(), 500u);
  EXPECT_EQ(range->startValue1, 70.0f);
  EXPECT_TRUE(range->rising);
  range->startValue1 = 1.0f;
  EXPECT_EQ(CreatePrivateData(49, rising, &state), 0);
  EXPECT_EQ(range->startValue1, 1.0f) << "a continued object stays as it is";
  range->resetRequest = 1;
  float missing[2] = {N, 75};
  EXPECT_EQ(CreatePrivateData(49, missing, &state), 0);
  EXPECT_EQ(range->startValue1, 100.0f);
  EXPECT_EQ(range->startValue2, 0.0f);
  EXPECT_FALSE(range->rising);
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
  EXPECT_EQ(intervals->values[0], N);
  delete state;

  state = nullptr;
  EXPECT_EQ(CreatePrivateData(15, nullptr, &state), 0);
  EXPECT_EQ(state, nullptr) << "other algorithms create their objects themselves";
}

TEST_F(LibraryFrameTest, SettersStoreWhatLaterCallsRead) {
  EXPECT_EQ(QZRVCLPreTranslateDllMsg(7), 1);
  EXPECT_EQ(QZRVCLPreTranslateDllMsg(0), 0);
  EXPECT_EQ(QZRVCLPreTranslateDllMsg(1), 1);
  EXPECT_EQ(GetEPGeneratorSeed(101), 0);
  int32_t code = 67, bins, window, columns, rows;
  EXPECT_EQ(GetSpectrogramDimensions(&code, nullptr, 256, &bins, &window, &columns, &rows, 100), -1);
  EXPECT_EQ(GetSpectrogramDimensions(&code, nullptr, 256, &bins, &window, &columns, &rows, 357), -1);
}

TEST_F(LibraryFrameTest, ClearingTheSyncListFreesItsEntries) {
  CPtrList list;
  SetAVSyncList(&list);
  for (int i = 0; i < 3; ++i) list.AddTail(new TAVSync{});
  EXPECT_EQ(ClearAVSyncListLive(), 0);
  EXPECT_TRUE(list.IsEmpty());
  SetAVSyncList(nullptr);
  EXPECT_EQ(ClearAVSyncListLive(), 0);
}

// The main program links by ordinal: load the library as it does and call
// through the table.
TEST_F(LibraryFrameTest, ExportsAreFoundByOrdinal) {
  HMODULE module = LoadLibrary(win32::FromUtf8(AURELON_VCL_MODULE).c_str());
  ASSERT_NE(module, nullptr);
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
    const FARPROC byOrdinal = GetProcAddress(module, reinterpret_cast<LPCSTR>(UINT_PTR(ordinal)));
    EXPECT_NE(byOrdinal, nullptr) << ordinal;
    EXPECT_EQ(byOrdinal, GetProcAddress(module, name)) << name;
  }
  EXPECT_EQ(GetProcAddress(module, reinterpret_cast<LPCSTR>(UINT_PTR(25))), nullptr);
  const auto type = reinterpret_cast<int (*)(uint32_t)>(GetProcAddress(module, reinterpret_cast<LPCSTR>(UINT_PTR(1))));
  EXPECT_EQ(type(28), 4);
  FreeLibrary(module);
}

}  // namespace
}  // namespace vcl_test
