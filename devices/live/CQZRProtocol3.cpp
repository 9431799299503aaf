#include "devices/live/CQZRProtocol3.h"

#include <cmath>
#include <cstdio>

#include "devices/live/CQZRAPI_Exception.h"

CQZRProtocol3::CQZRProtocol3() { SetClassName(u"CQZRProtocol3"); }

CQZRProtocol3::~CQZRProtocol3() = default;

void CQZRProtocol3::Initialize() {
  m_fStreamQuality = 100;
  m_liSerialNumber = -1;
  m_lfQualityDecay = 0;
  m_liSyncCountdown = m_liSyncCountdownStart;
  m_dwSequence = m_dwLastSequence = 0;
  m_byErrorHandlerMark = m_byEndOfData = 0;
  m_dwSensorStatus = m_dwStatusWord = 0;
  m_lfQualityGain = 100;
  m_liFrameIndex = 0;
  m_dwStatusBlockCount = m_dwGapCount = 0;
  // Each good packet pulls the quality toward 100 with a time constant of
  // half a second; each lost tick multiplies it by the decay.
  if (m_fTickRate > 0) m_lfQualityDecay = std::exp(-1.0 / (m_fTickRate * 0.5));
  m_lfQualityGain = (1 - m_lfQualityDecay) * 100;
}

float CQZRProtocol3::GetChannelSampleRate(int32_t index) const {
  return (index >= 0 && index < 256) ? m_fChannelRates[index] : 0.0f;
}

const TCHAR* CQZRProtocol3::GetSerialString() {
  if (!HasStatusBlock()) return nullptr;
  char text[16];
  std::snprintf(text, sizeof text, "PC+%05d", m_liSerialNumber);
  for (size_t i = 0; i < 10; ++i) {
    m_szSerial[i] = static_cast<unsigned char>(text[i]);
    if (!text[i]) break;
  }
  m_szSerial[9] = 0;
  return m_szSerial;
}

const TCHAR* CQZRProtocol3::GetProtocolName() const { return GetProtocolDisplayName(m_liProtocolType); }

void CQZRProtocol3::Parse(const uint8_t* bytes, int count) {
  while (count > 0 && m_pPacket) {
    const int used = m_pPacket->Feed(bytes, count);
    if (used <= 0) break;
    bytes += used;
    count -= used;
  }
}

void CQZRProtocol3::SetConsumer(CQZRPacketCallbacks* consumer) {
  m_pConsumer = consumer;
  if (m_pPacket) m_pPacket->SetCallbacks(Callbacks());
}

void CQZRProtocol3::ResetStatistics() {
  m_fStreamQuality = 100;
  if (m_pPacket) m_pPacket->ResetCounters();
}

void CQZRProtocol3::OnStatusUpdate() {
  if (m_pConsumer) m_pConsumer->OnStatusUpdate();
}

void CQZRProtocol3::OnSamples(int layout, float* values, int channel, int count) {
  if (m_pConsumer) m_pConsumer->OnSamples(layout, values, channel, count);
}

void CQZRProtocol3::OnGap(int ticks) {
  if (ticks <= 0) {
    m_fStreamQuality = 0;
    RestartSync();
    return;
  }
  ++m_dwGapCount;
  // decay^ticks by repeated squaring, in single precision.
  float factor = 1.0f;
  float base = static_cast<float>(m_lfQualityDecay);
  for (unsigned n = static_cast<unsigned>(ticks); n; n >>= 1) {
    if (n & 1) factor *= base;
    base *= base;
  }
  m_fStreamQuality *= factor;
  if (m_pConsumer) m_pConsumer->OnGap(ticks);
}

void CQZRProtocol3::SyncAndDeliver(CQZRPacket3* packet, bool& lost) {
  if (m_dwStatusBlockCount <= 1) return;
  int32_t advance = GetSequenceAdvance();
  if (packet->GetTimeSinceLast() >= 1.0) {
    lost = true;
    return;
  }
  if (advance < 0) {
    // The 16-bit frame counter wrapped and no status block has told yet.
    m_dwSequence += 0x10000;
    advance = GetSequenceAdvance();
    if (advance < 0) {
      lost = true;
      return;
    }
  }
  if (advance > 1) OnGap(advance - 1);
  DeliverSamples();
}

void CQZRProtocol3::FirstSynchronisedFrame(CQZRPacket3* packet) {
  m_liSyncCountdown = 0;
  TrackSequence(false);
  TrackSequence(true);
  const int32_t advance = GetSequenceAdvance();
  const int32_t clockTicks = packet->GetTicksSinceLast();
  if (advance < 0) {
    packet->MarkTime();
    OnGap(clockTicks);
    return;
  }
  // Trust the frame counter when the clock roughly agrees with it.
  const double ratio = advance > 0 ? static_cast<double>(clockTicks) / advance : 0.0;
  const int32_t x = (ratio >= 0.9 && ratio <= 1.1) ? advance : clockTicks;
  // A first frame that follows the last one directly has no gap to report
  // (a gap of 0 would mean the stream was lost).
  if (x - 1 > 0) OnGap(x - 1);
  DeliverSamples();
}

void CQZRProtocol3::OnPacket(CQZRPacket3* packet) {
  const bool main = packet == m_pPacket.get();
  bool lost = false;
  if (main) {
    TrackSequence(false);
    ForwardStatusByte();
    m_fStreamQuality = static_cast<float>(m_fStreamQuality * static_cast<float>(m_lfQualityDecay) +
                                          static_cast<float>(m_lfQualityGain));
    if (m_liSyncCountdown == 0) {
      SyncAndDeliver(packet, lost);
      if (lost) RestartSync();
    } else if (m_liSyncCountdown == 1) {
      FirstSynchronisedFrame(packet);
    }
  }
  if (!lost && m_pConsumer) m_pConsumer->OnPacket(packet);
  if (!main && IsStatusPacket(packet)) {
    if (m_liSyncCountdown == m_liSyncCountdownStart) {
      --m_liSyncCountdown;
    } else {
      TrackSequence(true);
      ++m_dwStatusBlockCount;
      if (m_pConsumer) m_pConsumer->OnStatusUpdate();
    }
  }
  if (main && m_liSyncCountdown == 0 && !lost) {
    m_dwLastSequence = m_dwSequence;
    packet->MarkTime();
  }
}

void CQZRProtocol3::OnPacketError(CQZRPacket3*) {
  m_liFrameIndex = -1;
  if (m_liSyncCountdown != 0) RestartSync();
  if (m_pConsumer) m_pConsumer->OnPacketError(nullptr);
}

void CQZRProtocol3::CountUnnumberedFrame(const CQZRPacket3& packet) {
  if (m_liSyncCountdown == 0) {
    ++m_dwStatusBlockCount;
    ++m_dwSequence;
  } else if (m_liSyncCountdown >= 2 && packet.GetGoodRun() >= 128) {
    // The synchronising frame is delivered, so it is counted too: the
    // delivery of later frames waits for a second count, and without it
    // the frame after this one would be dropped without a gap.
    m_liSyncCountdown = 1;
    ++m_dwStatusBlockCount;
  }
}

void CQZRProtocol3::OnUnnumberedFrameError() {
  if (m_liSyncCountdown != 0) RestartSync();
  // Errors before the first counted frame are the search for the frame start.
  if (m_dwStatusBlockCount != 0 && m_pConsumer) m_pConsumer->OnPacketError(nullptr);
}
