#include <gtest/gtest.h>

#include "ScriptedLive.h"
#include "com/ComPtr.h"
#include "devices/peripherals/SensCalDrain.h"

namespace {

TEST(SensCalDrain, DrainsEveryChannelAndFeedsTheSelectedOnesRings) {
  CComPtr<ScriptedLive> live(new ScriptedLive);
  live->channels = {{100, 10, 0, 14, 4}, {101, 10, 1, 14, 4}};
  live->ChannelOf(100).raw.assign(5000, 2.0f);  // more than one chunk
  live->ChannelOf(101).raw.assign(300, 7.0f);
  CCalSamples input;
  input.Size(256.0f, 1000);
  CCalSamples step;
  step.Size(256.0f, 2000);  // 512 samples
  EXPECT_TRUE(DrainLiveChannels(*live, 100, input, &step));
  EXPECT_TRUE(live->ChannelOf(100).raw.empty());
  EXPECT_TRUE(live->ChannelOf(101).raw.empty()) << "other channels are drained and dropped";
  EXPECT_EQ(step.Written(), 512u) << "a full step ring takes no more";
  EXPECT_EQ(input.Written(), 5000u);
  EXPECT_FLOAT_EQ(step.Mean(), 2.0f);

  live->ChannelOf(100).raw.assign(10, 3.0f);
  EXPECT_FALSE(DrainLiveChannels(*live, 100, input, nullptr));
  live->failing = "GetFirstChannelHND";
  EXPECT_FALSE(DrainLiveChannels(*live, 100, input, &step));
}

}  // namespace
