#include "devices/live/CQZRPacket3AurelonRRT.h"

#include "devices/live/CQZRPacketCallbacks.h"

void CQZRPacket3AurelonRRT::Init() {
  m_fNominalRate = 16.0f;
  m_liLength = 128;
  m_lfPeriod = 1.0 / 16.0;
  CQZRPacket3::Init();
  m_liIndexSum = 0;
  m_ClockWatch.Start();
  m_byLastClockSeconds = 255;
}

void CQZRPacket3AurelonRRT::SetSynchronised() {
  CQZRPacket3::SetSynchronised();
  m_liIndexSum = 0;
}

int CQZRPacket3AurelonRRT::PutByteAt(uint8_t byte, uint32_t counter) {
  const auto index = static_cast<int32_t>(counter % 128);
  if (!IsSynchronised()) {
    if (index != 0) return 0;
    SetSynchronised();
    m_liPosition = 0;
  }
  m_Data[static_cast<size_t>(index)] = byte;
  ++m_liPosition;
  m_liIndexSum += index;
  if (m_liPosition < 128) return 1;
  if (Validate())
    OnComplete();
  else
    OnError();
  return 1;
}

bool CQZRPacket3AurelonRRT::Validate() {
  const auto word = [&](size_t at) { return m_Data[at] | (m_Data[at + 1] << 8); };
  return word(0) == 1 && word(4) == 128 && m_liIndexSum == 8128 && m_liPosition == 128;
}

void CQZRPacket3AurelonRRT::OnComplete() {
  std::copy(m_Data.begin(), m_Data.begin() + 128, m_Stable.begin());
  if (m_Stable[52] != m_byLastClockSeconds) {
    m_byLastClockSeconds = m_Stable[52];
    m_ClockWatch.Restart();
  }
  m_liIndexSum = 0;
  ++m_liPacketCount;
  ++m_liGoodRun;
  m_liPosition = 0;
  if (m_pCallbacks) m_pCallbacks->OnPacket(this);
}
