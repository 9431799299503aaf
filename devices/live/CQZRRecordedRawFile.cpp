#include "devices/live/CQZRRecordedRawFile.h"

#include <algorithm>

bool CQZRRecordedRawFile::BytesAvailable(DWORD& count) {
  count = 0;
  if (!m_StopWatch.IsRunning()) {
    m_StopWatch.Start();
    return true;
  }
  DWORD left = 0;
  if (!CQZRFileDevice::BytesAvailable(left)) return false;
  const double due = m_StopWatch.GetElapsed() * m_lfPlaybackRate - m_lfBytesConsumed;
  count = static_cast<DWORD>(std::clamp(due, 0.0, static_cast<double>(left)));
  return true;
}

bool CQZRRecordedRawFile::Read(uint8_t* buffer, DWORD& count) {
  DWORD available = 0;
  if (!BytesAvailable(available)) {
    count = 0;
    return false;
  }
  count = std::min(count, available);
  if (count == 0) return true;
  const bool ok = CQZRFileDevice::Read(buffer, count);
  m_lfBytesConsumed += count;
  return ok;
}

bool CQZRRecordedRawFile::ReadByte(uint8_t& byte) {
  DWORD count = 1;
  return Read(&byte, count) && count == 1;
}
