// Wireless-sensor movement state: the presets, the values derived from the
// settings, the tracked gravity direction and the movement state machine.
#pragma once

#include "vcl/TPrivateData.h"

#include <array>

class TPrivateData20 : public TPrivateData {
 public:
  enum class Motion { Unknown, Still, Moving, Burst };

  static constexpr float kStillThreshold = 0.08f;
  static constexpr float kTopThreshold = 0.5f;
  static constexpr float kBurstFactor = 3.0f;
  static constexpr float kConfirmationSeconds = 0.2f;

  TPrivateData20() { TPrivateData20::Init(); }
  void Init() override {
    TPrivateData::Init();
    derived = false;
    movementThreshold = burstThreshold = smoothing = 0.0f;
    confirmation = 0;
    Restart();
  }

  // Back to an unknown state; the next triplet gives the gravity reference.
  void Restart() {
    hasReference = false;
    reference = {0.0f, 0.0f, 0.0f};
    motion = Motion::Unknown;
    count = 0;
    largest = 0.0f;
  }

  bool derived;
  float movementThreshold, burstThreshold, smoothing;
  int32_t confirmation;
  bool hasReference;
  std::array<float, 3> reference;
  Motion motion;
  int32_t count;
  float largest;
};
