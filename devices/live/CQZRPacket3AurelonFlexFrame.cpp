#include "devices/live/CQZRPacket3AurelonFlexFrame.h"

void CQZRPacket3AurelonFlexFrame::Init() {
  m_fNominalRate = 2048.0f;
  m_liLength = 25;
  m_wPreviousCounter = 0;
  m_lfPeriod = 1.0 / 2048.0;
  CQZRPacket3::Init();
}

bool CQZRPacket3AurelonFlexFrame::Validate() {
  if ((m_Data[0] & 0x1F) != m_Data[0]) return false;
  uint8_t sum = 0;
  for (int32_t i = 1; i < m_liLength - 1; ++i) sum = static_cast<uint8_t>(sum + m_Data[static_cast<size_t>(i)]);
  if (sum != m_Data[static_cast<size_t>(m_liLength - 1)]) return false;
  // Only a frame that passed the checks above moves the counter, so while
  // searching the first passing window merely primes it.
  const uint16_t counter = GetSequence();
  const bool follows = counter == static_cast<uint16_t>(m_wPreviousCounter + 1);
  m_wPreviousCounter = counter;
  return follows;
}

void CQZRPacket3AurelonFlexFrame::SetSequence(uint32_t value) {
  m_Data[1] = static_cast<uint8_t>(value & 0xFF);
  m_Data[2] = static_cast<uint8_t>((value >> 8) & 0xFF);
}
