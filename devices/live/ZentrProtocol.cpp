/*
 * Parse feeds bytes to the packet parser, which calls back into this class before PutByte returns.
 * onFrame then advances the state and, in the normal state, has DeliverSamples turn the frame into
 * channel values. Sync and mismatch callbacks move the state back, which stops delivery until the
 * counter runs again.
 */
#include "devices/live/ZentrProtocol.h"

#include <algorithm>

namespace com_veltrane_zentr_parser {

namespace {

// Good frames after synchronisation before the registers are trusted.
constexpr int32_t kFramesBeforeFields = 32;
// Readings beyond these limits are delivered as the limit itself, not dropped, so the channel
// keeps its sample count.
constexpr uint16_t kSkinConductanceMax = 4018;
constexpr uint16_t kTemperatureMin = 1773;
constexpr uint16_t kTemperatureMax = 3127;

// Bit 9 is the sign: 0x1FF stays 511, 0x200 becomes -512 and 0x3FF becomes -1.
int32_t SignExtend10(int32_t value) { return (value & 0x200) ? value - 0x400 : value; }

// High byte first, unlike the register words: FF FF FE gives -2.
int32_t Signed24(const uint8_t* bytes) {
  const int32_t value = (bytes[0] << 16) | (bytes[1] << 8) | bytes[2];
  return (value & 0x800000) ? value - 0x1000000 : value;
}

}  // namespace

ZentrProtocol::ZentrProtocol(ZentrParserCallbacks* owner, int32_t acceptedType)
    : m_pPacket(std::make_unique<ZentrPacket>(this, acceptedType)), m_pOwner(owner) {}

void ZentrProtocol::Parse(const uint8_t* bytes, int32_t count) {
  for (int32_t i = 0; i < count; ++i) m_pPacket->PutByte(bytes[i]);
  m_Statistics.bytesParsed += count;
}

// With w1 = 0xFF05 and w2 = 0x1003 the axes are -1, 5 and 16: the low bits 11 of w2 extend 0xFF to
// 0x3FF, and the other two pairs are zero.
void ZentrProtocol::UnpackAccelerometer(uint16_t w1, uint16_t w2, int32_t axes[3]) {
  axes[0] = SignExtend10(((w2 & 0x03) << 8) | (w1 >> 8));
  axes[1] = SignExtend10(((w2 & 0x0C) << 6) | (w1 & 0xFF));
  axes[2] = SignExtend10(((w2 & 0x30) << 4) | (w2 >> 8));
}

void ZentrProtocol::onFrame(const uint8_t* frame, int32_t frameType, int32_t registerIndex, uint16_t registerValue) {
  ++m_Statistics.frames;
  ++m_Statistics.framesSinceSync;
  ZentrPacket& packet = *m_pPacket;
  switch (packet.GetState()) {
    case ZENTR_PST_WAITING_FRAME_SYNC:
      // The 32nd frame makes the switch, so collecting starts with the next one.
      if (m_Statistics.framesSinceSync >= kFramesBeforeFields) packet.SetState(ZENTR_PST_WAITING_FIELDS);
      break;
    case ZENTR_PST_WAITING_FIELDS:
      if (packet.IsInfoComplete() && packet.HasRunningCounter()) {
        packet.SetState(ZENTR_PST_NORMAL);
        onStatusBlock();
      }
      break;
    case ZENTR_PST_NORMAL:
      if (registerIndex == 11) onStatusBlock();
      break;
    default: break;
  }
  // The state is read again, so the frame that completes the switch to normal already delivers. A
  // frame whose count mismatched does not, since the state was changed before this call.
  if (packet.GetState() == ZENTR_PST_NORMAL) DeliverSamples(frame, frameType, registerIndex, registerValue);
}

void ZentrProtocol::DeliverSamples(const uint8_t* frame, int32_t frameType, int32_t registerIndex,
                                   uint16_t registerValue) {
  if (frameType == FRAME_TYPE_ZENTR) {
    m_pOwner->onSample(0, frame[1] | (frame[2] << 8));
  } else {
    m_pOwner->onSample(0, Signed24(frame + 1));
    m_pOwner->onSample(1, Signed24(frame + 4));
  }
  switch (registerIndex) {
    case ZENTR_RR_INDEX_SC:
    case ZENTR_RR_INDEX_RAW_SC: m_pOwner->onSample(1, std::min(registerValue, kSkinConductanceMax)); break;
    case ZENTR_RR_INDEX_TEMP:
    case ZENTR_RR_INDEX_RAW_TEMP:
      m_pOwner->onSample(2, std::clamp(registerValue, kTemperatureMin, kTemperatureMax));
      // The bias goes out with each temperature, using the last value received or 0 before the
      // first; this is why channel 6 shares the rate of channel 2.
      m_pOwner->onSample(6, m_wBvpBias);
      onStatusBlock();
      break;
    case ZENTR_RR_INDEX_ACC_DATA1:
      m_wAccData1 = registerValue;
      m_bAccData1 = true;
      break;
    case ZENTR_RR_INDEX_ACC_DATA2:
      // The second word completes the sample with the latest first word; until one has arrived,
      // nothing is sent.
      if (m_bAccData1) {
        int32_t axes[3];
        UnpackAccelerometer(m_wAccData1, registerValue, axes);
        for (int32_t i = 0; i < 3; ++i) m_pOwner->onSample(3 + i, axes[i]);
      }
      break;
    case ZENTR_RR_INDEX_BVP_BIAS: m_wBvpBias = registerValue; break;
    default: break;
  }
}

void ZentrProtocol::onFrameSyncFound() {
  m_pPacket->Debugging().Trace(2, "ZentrProtocol::onFrameSyncFound()\n");
  // Restarts the count of 32 good frames.
  m_Statistics.framesSinceSync = 0;
  m_pOwner->onSyncFound();
}

void ZentrProtocol::onFrameSyncLost() {
  m_pPacket->Debugging().Trace(1, "ZentrProtocol::onFrameSyncLost()\n");
  ++m_Statistics.syncLosses;
  m_pPacket->SetState(ZENTR_PST_WAITING_FRAME_SYNC);
  m_pOwner->onSyncLost();
}

void ZentrProtocol::onFrameCountMismatch() {
  m_pPacket->Debugging().Trace(1, "ZentrProtocol::onFrameCountMismatch()\n");
  // The frames are still in sync, so the wait for 32 frames is skipped and just a new counter is
  // needed.
  m_pPacket->SetState(ZENTR_PST_WAITING_FIELDS);
}

void ZentrProtocol::onStatusBlock() {
  ++m_Statistics.statusBlocks;
  m_pOwner->onStatusBlock();
}

void ZentrProtocol::onGap(int64_t frames, int64_t) {
  // A gap of zero frames needs no filling and is not passed on.
  if (frames > 0) m_pOwner->onGap(frames);
}

}  // namespace com_veltrane_zentr_parser
