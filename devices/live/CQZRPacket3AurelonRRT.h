// The 128-byte status block that the current encoders spread over 128
// frames, one byte per frame at index (frame counter mod 128): serial
// number, versions, sensor states and types, battery and the device clock.
#pragma once

#include <array>

#include "devices/live/CQZRPacket3.h"

class CQZRPacket3AurelonRRT : public CQZRPacket3 {
 public:
  CQZRPacket3AurelonRRT() { SetClassName(u"CQZRPacket3AurelonRRT"); }
  int PutByteAt(uint8_t byte, uint32_t counter) override;
  void Init() override;
  void OnComplete() override;
  void SetSynchronised() override;
  bool Validate() override;

  // The last valid block (zeros before the first).
  const std::array<uint8_t, 128>& Block() const { return m_Stable; }
  uint16_t Word(size_t at) const { return static_cast<uint16_t>(m_Stable[at] | (m_Stable[at + 1] << 8)); }
  double GetClockAge() const { return m_ClockWatch.GetElapsed(); }

 private:
  CQZRStopWatch m_ClockWatch;
  uint8_t m_byLastClockSeconds = 255;
  std::array<uint8_t, 128> m_Stable{};
  int32_t m_liIndexSum = 0;
};
