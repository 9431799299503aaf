/*
 * Supplies what the multiplexed base needs for this stream: which channel or status item the third
 * word of each frame in a superframe carries, and how status is read from a whole superframe.
 */
#include "devices/live/CQZRProtocol3Brevant.h"

#include "devices/live/CQZRPacket3SomnexaFrame.h"
#include "devices/live/QZRApiTypes.h"
#include "devices/live/SevenBitWords.h"

namespace {
// A detect word below this means a sensor is connected.
constexpr int32_t kSensorDetectLimit = -3045;
}  // namespace

void CQZRProtocol3Brevant::Initialize() {
  InitializeWith(std::make_unique<CQZRPacket3BrevantFrame>(), 200.0f, 1200, QZRAPI_PROT_BREVANT);
}

// Frames 0 to 5, 10 to 15 and 20 to 25 carry channels 2 to 7, three samples each per superframe;
// frame 13 has slot 3, so channel 5.
int32_t CQZRProtocol3Brevant::ChannelOfFrame(int32_t frame) const {
  const int32_t slot = frame % 10;
  return (slot < 6 && frame < 26) ? slot + 2 : -1;
}

// Frames 6 to 9 give sensor bits 0 to 3 and frames 16 to 19 bits 4 to 7, so frame 17 sets or
// clears bit 5.
void CQZRProtocol3Brevant::TakeFrameStatus(int32_t frame, uint16_t x) {
  const int32_t bit = (frame >= 6 && frame <= 9) ? frame - 6 : (frame >= 16 && frame <= 19) ? frame - 12 : -1;
  if (bit >= 0) {
    if (seven_bit::Sample(x) < kSensorDetectLimit)
      m_dwSensorStatus |= 1u << bit;
    else
      m_dwSensorStatus &= ~(1u << bit);
    return;
  }
  if (frame == 26) m_dwStatusWord = static_cast<uint32_t>(seven_bit::Value(x));
  if (frame == 27 && m_dwStatusBlockCount == 0) m_liSerialNumber = seven_bit::Value(x);
}

void CQZRProtocol3Brevant::TakeSuperframeStatus() {
  if (m_dwStatusBlockCount == 0) m_liSerialNumber = m_Superframe.XValue(27);
  m_dwStatusWord = static_cast<uint32_t>(m_Superframe.XValue(26));
}
