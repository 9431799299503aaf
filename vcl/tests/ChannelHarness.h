// Runs one virtual channel through the library's exports as the host does:
// its own settings block and state object, a call per block.
#pragma once

#include "vcl/OrvanelVCL.h"
#include "vcl/ValueConventions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace vcl_test {

inline constexpr float N = vcl::kNoData;      // missing
inline constexpr float H = vcl::kHoldValue;   // held
inline constexpr float kUntouched = -12345.0f;

class Channel {
 public:
  explicit Channel(uint32_t algorithm, uint32_t rate = 256) : algorithm_(algorithm), rate_(rate) {}
  ~Channel() { delete state_; }
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;

  TVirtChannelSettings settings = NewVirtChannelSettings();

  // One call; input 2 empty means none, size 1 means a constant. Output
  // positions the call does not write keep kUntouched.
  std::vector<float> Run(std::vector<float> input1, std::vector<float> input2 = {}, size_t outputs = 0) {
    output_.assign(outputs ? outputs : input1.size(), kUntouched);
    SecondInputAsConstant(input2.size() == 1 ? 1 : 0);
    result_ = ProcessVirtualChannel(algorithm_, input1.data(), input2.empty() ? nullptr : input2.data(),
                                    output_.data(), uint32_t(input1.size()), uint32_t(input2.size()), &settings,
                                    rate_, &state_);
    settings.SettingsChanged = 0;
    if (state_) state_->resetAll = 0;
    return output_;
  }
  int result() const { return result_; }
  TPrivateData* state() const { return state_; }
  TPrivateData** stateSlot() { return &state_; }

 private:
  uint32_t algorithm_;
  uint32_t rate_;
  TPrivateData* state_ = nullptr;
  std::vector<float> output_;
  int result_ = -1;
};

// Markers must match exactly; numbers to a relative 1e-5.
inline void ExpectSamples(const std::vector<float>& actual, const std::vector<float>& expected,
                          const std::string& what) {
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (size_t i = 0; i < expected.size(); ++i) {
    if (expected[i] == N || expected[i] == H || expected[i] == kUntouched) {
      EXPECT_EQ(actual[i], expected[i]) << what << " at " << i;
    } else {
      EXPECT_NEAR(actual[i], expected[i], 1e-5f * (1.0f + std::fabs(expected[i]))) << what << " at " << i;
    }
  }
}

// A worked example: settings, the inputs of one call, what comes out.
struct Case {
  std::string name;
  uint32_t algorithm;
  std::function<void(TVirtChannelSettings&)> configure;
  std::vector<float> input1;
  std::vector<float> input2;
  std::vector<float> expected;
  int result = 0;
  uint32_t rate = 256;
};

inline void RunCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    Channel channel(c.algorithm, c.rate);
    if (c.configure) c.configure(channel.settings);
    const std::vector<float> out = channel.Run(c.input1, c.input2, c.expected.size());
    EXPECT_EQ(channel.result(), c.result) << c.name;
    ExpectSamples(out, c.expected, c.name);
  }
}

// Block `index` of a signal cut into blocks of `size` samples.
inline std::vector<float> Block(const std::vector<float>& x, size_t index, size_t size) {
  return {x.begin() + long(index * size), x.begin() + long((index + 1) * size)};
}

}  // namespace vcl_test
