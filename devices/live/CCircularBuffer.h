// A ring of bytes; pushing into a full ring overwrites the oldest byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CCircularBuffer {
 public:
  // Allocates when the capacity changes; always clears.
  void Resize(size_t capacity);
  void Reset();
  // False when a byte was overwritten.
  bool Push(uint8_t byte);
  // True when nothing was overwritten.
  bool PushMany(const uint8_t* bytes, size_t count);
  bool Pop(uint8_t& byte);
  // False (with count reduced) when fewer bytes were stored.
  bool PopMany(uint8_t* bytes, size_t& count);
  size_t Count() const { return m_nCount; }
  size_t Capacity() const { return m_Storage.size(); }
  size_t Overwritten() const { return m_nOverwritten; }

 private:
  std::vector<uint8_t> m_Storage;
  size_t m_nRead = 0;
  size_t m_nWrite = 0;
  size_t m_nCount = 0;
  size_t m_nOverwritten = 0;
};
