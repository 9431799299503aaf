// Turns the battery voltage a Zentr device reports into a level step (2 full
// to 6 empty), holding a new level for a while so a voltage near a boundary
// does not make the level flicker.
#pragma once

#include <cstdint>
#include <functional>

namespace com_veltrane_zentr_parser {

class BatteryLevelMonitor {
 public:
  using Listener = std::function<void(int32_t level)>;

  void Update(uint16_t millivolts);
  void SetLevel(int32_t level);
  int32_t GetLevel() const { return m_liLevel; }
  void SetListener(Listener listener) { m_Listener = std::move(listener); }

 private:
  static constexpr int32_t kPeriod = 10;  // updates per second
  static constexpr float kStep = 1000.0f / kPeriod;
  static constexpr float kHoldOff = 60000.0f;  // ms: 600 updates

  float m_fHoldOff = 0;
  int32_t m_liLevel = 0;
  Listener m_Listener;
};

}  // namespace com_veltrane_zentr_parser
