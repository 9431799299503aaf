#include "devices/live/CQZRPacket3Superframe.h"

#include "devices/live/SevenBitWords.h"

void CQZRPacket3Superframe::InitAs(int32_t frameLength, int32_t frameCount, float rate, double period) {
  m_liFrameLength = frameLength;
  m_liFrameCount = frameCount;
  m_liLength = frameLength * frameCount;
  m_fNominalRate = rate;
  CQZRPacket3::Init();
  m_lfPeriod = period;
}

uint16_t CQZRPacket3Superframe::XWord(int32_t frame) const {
  return seven_bit::WordAt(m_Data.data(), static_cast<size_t>(frame * m_liFrameLength + 4));
}

int32_t CQZRPacket3Superframe::XValue(int32_t frame) const { return seven_bit::Value(XWord(frame)); }

int32_t CQZRPacket3Superframe::XSample(int32_t frame) const { return seven_bit::Sample(XWord(frame)); }

bool CQZRPacket3Superframe::HasEndAndChecksum() const {
  if ((XWord(LastFrame()) & 0xFF) != 0xFF) return false;
  const int32_t checksumFrame = LastFrame() - 1;
  if (!XIsControl(checksumFrame, 0xC0)) return false;
  uint8_t sum = 0;
  const int32_t end = checksumFrame * m_liFrameLength + 4;
  for (int32_t i = 0; i < end; ++i) sum = static_cast<uint8_t>(sum + m_Data[static_cast<size_t>(i)]);
  return sum == static_cast<uint8_t>(XValue(checksumFrame));
}

bool CQZRPacket3Superframe::FramesHaveDataSamples() const {
  for (int32_t frame = 0; frame < m_liFrameCount; ++frame) {
    const auto offset = static_cast<size_t>(frame * m_liFrameLength);
    if (!IsDataWord(seven_bit::WordAt(m_Data.data(), offset)) || !IsDataWord(seven_bit::WordAt(m_Data.data(), offset + 2)))
      return false;
  }
  return true;
}

bool CQZRPacket3Superframe::XIsData(int32_t first, int32_t last) const {
  for (int32_t frame = first; frame <= last; ++frame)
    if (!IsDataWord(XWord(frame))) return false;
  return true;
}

bool CQZRPacket3Superframe::XIsControl(int32_t frame, uint8_t firstByte) const {
  return seven_bit::IsControl(XWord(frame), firstByte);
}

bool CQZRPacket3Superframe::XIsShortControl(int32_t frame) const { return seven_bit::IsShortControl(XWord(frame)); }
