// A general constant: a single value that the user or a script sets; it
// always has a block ready.
#pragma once

#include "acquisition/CChannel.h"

class CGenConstantChannel : public CChannel {
 public:
  CGenConstantChannel(uint32_t number, const TCHAR* name, float value)
      : CChannel(number, kConstantChannel, name), value(value) {}
  float BlockRateValue() const override { return value; }
  // The latest value of a constant is the constant itself.
  float GetValue() override { return value; }

  float value;
};
