// One call of ProcessVirtualChannel as the algorithms see it.
#pragma once

#include "vcl/LibraryState.h"
#include "vcl/TPrivateData.h"
#include "datafiles/TVirtChannelSettings.h"
#include "vcl/ValueConventions.h"

#include <cstdint>

namespace vcl {

// Result codes shared by all algorithms.
enum Result : int {
  kOutputValid = 0,
  kNoStateObject = 1,
  kNoNewResult = 2,
  kInvalidSettings = 3,
};

struct VclCall {
  uint32_t algorithm;
  const float* input1;
  const float* input2;
  float* output;
  uint32_t length1;
  uint32_t length2;
  TVirtChannelSettings* settings;
  uint32_t rate;
  TPrivateData** state;

  // Input 2 at position i: its only value when it is a constant (length 1),
  // else sample by sample; no input 2 reads as missing.
  float Second(uint32_t i) const {
    if (!input2 || length2 == 0) return kNoData;
    return length2 == 1 ? input2[0] : input2[i < length2 ? i : length2 - 1];
  }
  bool HasSecond() const { return input2 && length2 > 0; }
};

}  // namespace vcl
