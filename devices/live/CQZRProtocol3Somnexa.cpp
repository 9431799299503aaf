#include "devices/live/CQZRProtocol3Somnexa.h"

#include "devices/live/CQZRPacket3SomnexaFrame.h"
#include "devices/live/QZRApiTypes.h"

void CQZRProtocol3Somnexa::Initialize() {
  InitializeWith(std::make_unique<CQZRPacket3SomnexaFrame>(), 256.0f, 1536, QZRAPI_PROT_SOMNEXA);
}

void CQZRProtocol3Lumeric::Initialize() {
  InitializeWith(std::make_unique<CQZRPacket3LumericFrame>(), 256.0f, 2048, QZRAPI_PROT_LUMERIC);
}

int32_t CQZRProtocol3Somnexa::ChannelOfFrame(int32_t frame) const {
  const int32_t slot = frame % 8;
  return (slot < 6 && frame < 22) ? slot + 2 : -1;
}

void CQZRProtocol3Somnexa::ParseSuperframeStatus() {
  const CQZRPacket3Superframe& superframe = Superframe();
  m_dwStatusWord = static_cast<uint32_t>(superframe.XValue(6));
  m_dwSensorStatus = static_cast<uint32_t>(superframe.XValue(7)) & 0xFF;
  if (m_dwStatusBlockCount == 0) m_liSerialNumber = superframe.XValue(15);
}
