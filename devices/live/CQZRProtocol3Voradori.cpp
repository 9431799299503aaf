#include "devices/live/CQZRProtocol3Voradori.h"

#include <cmath>

#include "devices/live/QZRApiTypes.h"

void CQZRProtocol3Voradori::Initialize() {
  m_liSyncCountdownStart = 1;
  m_pPacket = std::make_unique<CQZRPacket3Voradori>();
  m_pPacket->Init();
  m_pPacket->SetCallbacks(Callbacks());
  m_fTickRate = 200.0f;
  for (int i = 0; i < 8; ++i) m_fChannelRates[i] = i < 2 ? 200.0f : 20.0f;
  m_liEncoderModelType = QZRAPI_ET_QUORVELPLUS;
  m_liProtocolType = QZRAPI_PROT_VORADORI;
  m_liChannelCount = 8;
  m_liByteRate = 1280;
  CQZRProtocol3::Initialize();
  // The quality follows the packets, twenty a second, not the ticks.
  m_lfQualityDecay = std::exp(-1.0 / (20 * 0.5));
  m_lfQualityGain = (1 - m_lfQualityDecay) * 100;
}

void CQZRProtocol3Voradori::OnPacket(CQZRPacket3*) {
  const CQZRPacket3Voradori& packet = Packet();
  const uint8_t flags = packet.GetFlags();
  m_dwSensorStatus = flags;
  if (m_pConsumer) {
    // The samples in channel order: ten of A, ten of B, one of each of C to H.
    int32_t next = 0;
    auto take = [&](bool present) { return present ? static_cast<float>(packet.GetSample(next++)) : 0.0f; };
    float a[10], b[10], slow[6];
    for (float& v : a) v = take(flags & 1);
    for (float& v : b) v = take(flags & 2);
    for (int k = 0; k < 6; ++k) slow[k] = take(flags & (4 << k));
    for (int k = 0; k < 10; ++k) {
      m_fSampleValues[0] = a[k];
      m_fSampleValues[1] = b[k];
      if (k < 6) {
        m_fSampleValues[2] = slow[k];
        OnSamples(3, m_fSampleValues, k + 2, 0);
      } else {
        OnSamples(2, m_fSampleValues, 0, 0);
      }
    }
  }
  switch (packet.GetCounter()) {
    case 8: m_dwStatusWord = static_cast<uint32_t>(packet.GetStatusValue()); break;
    case 9:
      m_liSerialNumber = packet.GetStatusValue();
      ++m_dwStatusBlockCount;
      OnStatusUpdate();
      break;
    default: break;
  }
}
