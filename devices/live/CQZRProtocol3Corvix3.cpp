/*
 * Delivers both channels of each good frame at once, without the base class's synchronisation or
 * gap handling, and gathers the serial number from one flag bit a frame. A completed serial number
 * counts as a status block.
 */
#include "devices/live/CQZRProtocol3Corvix3.h"

#include "devices/live/QZRApiTypes.h"

void CQZRProtocol3Corvix3::Initialize() {
  m_liSyncCountdownStart = 1;
  m_pPacket = std::make_unique<CQZRPacket3Corvix3Frame>();
  m_pPacket->Init();
  m_pPacket->SetCallbacks(Callbacks());
  m_fTickRate = 20.0f;
  m_liChannelCount = 2;
  m_fChannelRates[0] = m_fChannelRates[1] = 20.0f;
  m_liByteRate = 180;
  m_liProtocolType = QZRAPI_PROT_CORVIX3;
  m_liEncoderModelType = QZRAPI_ET_UNKNOWN;
  m_dwSerialAccumulator = 0;
  m_bySerialInProgress = 0;
  m_liSerialBits = 0;
  CQZRProtocol3::Initialize();
}

int32_t CQZRProtocol3Corvix3::GetSensorType(int32_t) const { return QZRAPI_SENS_TYPE_CORVIX3_INTERNAL; }

// Bit 4 of the flags marks the first, most significant bit; bit 3 is the bit itself. Bits seen
// before a first mark are ignored, and 16 frames take 0.8 seconds.
void CQZRProtocol3Corvix3::TakeSerialBit(uint8_t flags) {
  const uint32_t bit = (flags >> 3) & 1;
  if (flags & 0x10) {
    m_dwSerialAccumulator = bit;
    m_liSerialBits = 1;
    m_bySerialInProgress = 1;
    return;
  }
  if (!m_bySerialInProgress) return;
  m_dwSerialAccumulator = m_dwSerialAccumulator * 2 + bit;
  if (++m_liSerialBits < 16) return;
  ++m_dwStatusBlockCount;
  m_liSerialNumber = static_cast<int32_t>(m_dwSerialAccumulator);
  m_liSerialBits = 0;
  OnStatusUpdate();
}

void CQZRProtocol3Corvix3::OnPacket(CQZRPacket3*) {
  const uint8_t* data = m_pPacket->Data();
  m_dwSensorStatus = 3;  // both channels are always connected
  m_dwStatusWord = static_cast<uint32_t>((data[5] << 7) | data[6]);
  m_liEncoderModelType = (data[0] & 0x03) == 0 ? QZRAPI_ET_CORVIX3G : QZRAPI_ET_CORVIX3;
  // Comes after the status fields are set, because the sixteenth bit triggers OnStatusUpdate and
  // the consumer may read them then.
  TakeSerialBit(data[0]);
  if (!m_pConsumer) return;
  m_fSampleValues[0] = DecodeValue(data + 1);
  m_fSampleValues[1] = DecodeValue(data + 3);
  OnSamples(2, m_fSampleValues, 0, 0);
}

void CQZRProtocol3Corvix3::OnPacketError(CQZRPacket3* packet) {
  // A bad frame loses its bit, so the partial number is dropped until the next start mark.
  m_bySerialInProgress = 0;
  CQZRProtocol3::OnPacketError(packet);
}
