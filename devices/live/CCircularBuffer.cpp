#include "devices/live/CCircularBuffer.h"

#include <algorithm>

void CCircularBuffer::Resize(size_t capacity) {
  if (capacity != m_Storage.size()) m_Storage.assign(capacity, 0);
  Reset();
}

void CCircularBuffer::Reset() { m_nRead = m_nWrite = m_nCount = m_nOverwritten = 0; }

bool CCircularBuffer::Push(uint8_t byte) {
  if (m_Storage.empty()) return false;
  m_Storage[m_nWrite] = byte;
  m_nWrite = (m_nWrite + 1) % m_Storage.size();
  if (m_nCount < m_Storage.size()) {
    ++m_nCount;
    return true;
  }
  m_nRead = m_nWrite;
  ++m_nOverwritten;
  return false;
}

bool CCircularBuffer::PushMany(const uint8_t* bytes, size_t count) {
  bool kept = true;
  for (size_t i = 0; i < count; ++i) kept = Push(bytes[i]) && kept;
  return kept;
}

bool CCircularBuffer::Pop(uint8_t& byte) {
  if (m_nCount == 0) return false;
  byte = m_Storage[m_nRead];
  m_nRead = (m_nRead + 1) % m_Storage.size();
  --m_nCount;
  return true;
}

bool CCircularBuffer::PopMany(uint8_t* bytes, size_t& count) {
  const size_t wanted = count;
  count = std::min(count, m_nCount);
  for (size_t i = 0; i < count; ++i) Pop(bytes[i]);
  return count == wanted;
}
