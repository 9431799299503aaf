/*
 * Moves the stored value toward the input by elapsed seconds times 5 over the period, remembering
 * value and time.
 */
#include "instruments/CDamperFilter.h"

float CDamperFilter::Damp(std::uint32_t milliseconds, float x) {
  if (m_period == 0.0f) return x;
  const float seconds = static_cast<float>(milliseconds) / 1000.0f;
  const float gain = (seconds - m_lastTime) * 5.0f / m_period;
  const float y = m_value + (x - m_value) * gain;
  m_lastTime = seconds;
  m_value = y;
  return y;
}
