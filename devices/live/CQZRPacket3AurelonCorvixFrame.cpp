#include "devices/live/CQZRPacket3AurelonCorvixFrame.h"

#include <algorithm>

CQZRPacket3AurelonCorvixFrame::CQZRPacket3AurelonCorvixFrame(int32_t activeChannels)
    : m_liActiveChannels(std::max(activeChannels, 0)) {
  SetClassName(u"CQZRPacket3AurelonCorvixFrame");
}

void CQZRPacket3AurelonCorvixFrame::Init() {
  m_fNominalRate = 2048.0f;
  m_liLength = 2 * m_liActiveChannels + 1;
  m_lfPeriod = 1.0 / 2048.0;
  CQZRPacket3::Init();
}

bool CQZRPacket3AurelonCorvixFrame::Validate() {
  if (!(m_Data[0] & 0x80)) return false;
  for (int32_t i = 1; i < m_liLength; ++i)
    if (m_Data[static_cast<size_t>(i)] & 0x80) return false;
  return true;
}

int32_t CQZRPacket3AurelonCorvixFrame::GetSample(int32_t activeChannel) const {
  const auto at = static_cast<size_t>(1 + 2 * activeChannel);
  const int32_t raw = m_Data[at] * 128 + m_Data[at + 1];
  return (raw & 0x2000) ? raw - 0x4000 : raw;
}
