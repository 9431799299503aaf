// A raw recording played back at the encoder's pace: bytes become available
// at the playback rate from the first availability check on.
#pragma once

#include "devices/live/CQZRFileDevice.h"
#include "devices/live/CQZRStopWatch.h"

class CQZRRecordedRawFile : public CQZRFileDevice {
 public:
  CQZRRecordedRawFile() { m_liClassType = kKindRaw; }

  bool BytesAvailable(DWORD& count) override;
  bool Read(uint8_t* buffer, DWORD& count) override;
  bool ReadByte(uint8_t& byte) override;
  void SetDataRate(double bytesPerSecond) override { m_lfPlaybackRate = bytesPerSecond; }
  double GetDataRate() const { return m_lfPlaybackRate; }

 private:
  CQZRStopWatch m_StopWatch;
  double m_lfPlaybackRate = 22528.0;
  double m_lfBytesConsumed = 0;
};
