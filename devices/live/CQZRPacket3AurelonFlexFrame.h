// A 25-byte frame of the ten-channel Flex stream: header, 16-bit frame
// counter, one status-block byte, ten int16 samples and an 8-bit checksum.
#pragma once

#include "devices/live/CQZRPacket3.h"

class CQZRPacket3AurelonFlexFrame : public CQZRPacket3 {
 public:
  CQZRPacket3AurelonFlexFrame() { SetClassName(u"CQZRPacket3AurelonFlexFrame"); }
  void Init() override;
  bool Validate() override;
  void SetSequence(uint32_t value) override;
  uint16_t GetSequence() const { return static_cast<uint16_t>(m_Data[1] | (m_Data[2] << 8)); }
  void SetHeader(uint8_t header) { m_Data[0] = header; }
  uint8_t GetHeader() const { return m_Data[0]; }
  uint8_t GetStatusBlockByte() const { return m_Data[3]; }
  int16_t GetSample(int index) const {
    return static_cast<int16_t>(m_Data[4 + 2 * index] | (m_Data[5 + 2 * index] << 8));
  }

 protected:
  uint16_t m_wPreviousCounter = 0;
};
