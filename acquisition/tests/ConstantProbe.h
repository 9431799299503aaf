// What a channel set does with a value given to its general constant.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "acquisition/CDBChannelSet.h"
#include "acquisition/CGenConstantChannel.h"

namespace acqtest {

// The value a fresh channel set's general constant 501 (2 at first) holds
// after it is given 9: 9 while the set takes values, 2 while an active
// review set keeps them.
inline float ConstantAfterGivingNine() {
  CDBChannelSet channelSet;
  auto constant = std::make_unique<CGenConstantChannel>(501u, u"k", 2.0f);
  EXPECT_TRUE(channelSet.AddConstantChannel(constant));
  EXPECT_TRUE(channelSet.SetChannelValue(501, 9.0f));
  float value = 0;
  EXPECT_TRUE(channelSet.GetConstantValue(501, value));
  return value;
}

}  // namespace acqtest
