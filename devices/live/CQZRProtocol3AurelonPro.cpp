#include "devices/live/CQZRProtocol3AurelonPro.h"

#include "devices/live/CQZRPacket3AurelonProFrame.h"
#include "devices/live/QZRApiTypes.h"

CQZRProtocol3AurelonPro::CQZRProtocol3AurelonPro() { SetClassName(u"CQZRProtocol3AurelonPro"); }

void CQZRProtocol3AurelonPro::Initialize() {
  InitializeWith(std::make_unique<CQZRPacket3AurelonProFrame>(), QZRAPI_PROT_AURELON_PRO);
  for (int i = 2; i < 10; ++i) m_fChannelRates[i] = 256.0f;
}

void CQZRProtocol3AurelonPro::DeliverSamples() {
  m_fSampleValues[0] = Frame().GetSample(0);
  m_fSampleValues[1] = Frame().GetSample(1);
  m_fSampleValues[2] = Frame().GetSample(2);
  const int channel = Frame().GetSequence() % 8 + 2;
  if (channel < m_liChannelCount)
    OnSamples(3, m_fSampleValues, channel, 0);
  else
    OnSamples(2, m_fSampleValues, 0, 0);
}

void CQZRProtocol3AurelonPro::OnGap(int ticks) {
  // Older firmware loses the high half of the counter on a wrap; within a
  // second of the last frame that is a wrap, not a lost stream.
  if (ticks == -65536 && Frame().GetInterval() < 1.0 && static_cast<uint32_t>(GetFirmwareVersion()) <= 0x01020000u) {
    m_dwSequence += 0x10000;
    return;
  }
  CQZRProtocol3::OnGap(ticks);
}
