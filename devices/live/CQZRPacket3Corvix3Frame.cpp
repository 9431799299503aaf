#include "devices/live/CQZRPacket3Corvix3Frame.h"

void CQZRPacket3Corvix3Frame::Init() {
  m_liLength = 9;
  m_fNominalRate = 20.0f;
  CQZRPacket3::Init();
  m_lfPeriod = 0.05;
}

bool CQZRPacket3Corvix3Frame::Validate() {
  const uint8_t flags = m_Data[0];
  // Bits 7 and 2 always set; model 0 or 1 (2 and 3 are not models).
  if ((flags & 0x84) != 0x84 || (flags & 0x03) > 1) return false;
  for (size_t i : {1, 2, 3, 4, 6, 7, 8})
    if (m_Data[i] & 0x80) return false;
  return (m_Data[5] & 0xC0) == 0;
}
