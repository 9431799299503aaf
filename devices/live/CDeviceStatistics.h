// The byte counters of one transport.
#pragma once

#include <cstdint>

class CDeviceStatistics {
 public:
  virtual ~CDeviceStatistics() = default;
  virtual void Reset() { m_dwBytesReceived = 0; }
  void AddReceived(uint32_t bytes) { m_dwBytesReceived += bytes; }
  uint32_t BytesReceived() const { return m_dwBytesReceived; }

 private:
  uint32_t m_dwBytesReceived = 0;
};
