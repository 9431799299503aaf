// Peak-to-peak state: the extremes of the current half-waves (zero-crossing
// mode) or the last turning point and swing (turning-point mode).
#pragma once

#include "vcl/TPrivateData.h"

class TPrivateData16 : public TPrivateData {
 public:
  TPrivateData16() { TPrivateData16::Init(); }
  void Init() override {
    TPrivateData::Init();
    lowest = highest = 0.0f;
    crossings = 0;
    positive = false;
    direction = -1;
    previous = turningPoint = acceptedSwing = 0.0f;
  }

  // A protocol started by hand starts the amplitude measurement afresh.
  static constexpr bool kHonoursSecondReset = true;

  // Zero-crossing mode.
  float lowest;   // of the current negative half-wave
  float highest;  // of the current positive half-wave
  int32_t crossings;
  bool positive;
  // Turning-point mode.
  int32_t direction;  // 1 rising, 0 falling, -1 restart
  float previous;
  float turningPoint;
  float acceptedSwing;
};
