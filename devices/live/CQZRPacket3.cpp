#include "devices/live/CQZRPacket3.h"

#include <algorithm>
#include <cstring>

#include "devices/live/CQZRPacketCallbacks.h"

CQZRPacket3::CQZRPacket3() { SetClassName(u"CQZRPacket3"); }

void CQZRPacket3::Init() {
  m_liPacketCount = m_liBytesConsumed = m_liErrorCount = m_liGoodRun = 0;
  m_lfInterval = m_lfLastTime = 0;
  m_bySynchronised = 0;
  m_liPosition = 0;
  m_pCallbacks = nullptr;
  m_Data.assign(static_cast<size_t>(std::max(m_liLength, 0)), 0);
}

void CQZRPacket3::ResetCounters() {
  m_lfRateCopy = m_fNominalRate;
  m_liPacketCount = m_liErrorCount = m_liGoodRun = 0;
}

double CQZRPacket3::GetTimeSinceLast() const { return m_StopWatch.GetElapsed() - m_lfLastTime; }

void CQZRPacket3::MarkTime() {
  const double now = m_StopWatch.GetElapsed();
  m_lfInterval = now - m_lfLastTime;
  m_lfLastTime = now;
}

void CQZRPacket3::OnComplete() {
  if (m_liPacketCount == 0) {
    m_StopWatch.Start();
    m_lfLastTime = 0;
  }
  ++m_liPacketCount;
  ++m_liGoodRun;
  m_liPosition = 0;
  if (m_pCallbacks) m_pCallbacks->OnPacket(this);
}

void CQZRPacket3::OnError() {
  m_liGoodRun = 0;
  ++m_liErrorCount;
  m_bySynchronised = 0;
  m_pCallbacks->OnPacketError(this);
}

void CQZRPacket3::Shift(int count) {
  count = std::min(count, m_liLength);
  if (count <= 0) return;
  std::memmove(m_Data.data(), m_Data.data() + count, static_cast<size_t>(m_liLength - count));
  m_liPosition = std::max(0, m_liPosition - count);
}

bool CQZRPacket3::SeekSync(uint8_t byte) {
  if (m_liPosition >= m_liLength) Shift(1);
  m_Data[static_cast<size_t>(m_liPosition++)] = byte;
  return m_liPosition == m_liLength && Validate();
}

int CQZRPacket3::Feed(const uint8_t* bytes, int count) {
  if (m_bySynchronised) {
    const int n = std::min(count, m_liLength - m_liPosition);
    std::memcpy(m_Data.data() + m_liPosition, bytes, static_cast<size_t>(n));
    m_liPosition += n;
    m_liBytesConsumed += n;
    if (IsComplete()) {
      if (Validate())
        OnComplete();
      else
        OnError();
    }
    return n;
  }
  for (int i = 0; i < count; ++i) {
    ++m_liBytesConsumed;
    if (SeekSync(bytes[i])) {
      SetSynchronised();
      OnComplete();
      return i + 1;
    }
  }
  return count;
}
