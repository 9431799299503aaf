// A time-based first-order filter: the automatic threshold follows the
// value through it with a delay of about period / 5 per step.
#pragma once

#include <cstdint>

class CDamperFilter {
 public:
  virtual ~CDamperFilter() = default;

  // The damped value at time t (milliseconds). A period of 0 passes x
  // through. The gain is not limited: a step longer than period / 5
  // overshoots, which the threshold relies on to catch up after a gap.
  float Damp(std::uint32_t milliseconds, float x);
  void Reset(float value = 0.0f, float lastTime = 0.0f) {
    m_value = value;
    m_lastTime = lastTime;
  }

  float m_value = 0.0f;
  float m_period = 0.0f;    // seconds
  float m_lastTime = 0.0f;  // seconds
};
