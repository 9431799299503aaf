#include "devices/live/BatteryLevelMonitor.h"

namespace com_veltrane_zentr_parser {

void BatteryLevelMonitor::Update(uint16_t millivolts) {
  const int32_t level = millivolts >= 4000 ? 2 : millivolts >= 3900 ? 3 : millivolts >= 3700 ? 4 : millivolts >= 3600 ? 5 : 6;
  SetLevel(level);
  if (m_fHoldOff > 0) {
    m_fHoldOff -= kStep;
    if (m_fHoldOff < 0) m_fHoldOff = 0;
  }
}

void BatteryLevelMonitor::SetLevel(int32_t level) {
  if (level == m_liLevel || m_fHoldOff != 0) return;
  m_liLevel = level;
  if (level != 0) m_fHoldOff = kHoldOff;
  if (m_Listener) m_Listener(level);
}

}  // namespace com_veltrane_zentr_parser
