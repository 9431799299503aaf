// Writing the 7-bit words of the older encoders' streams: a first byte with
// bit 7 set (10xxxxxx for data, 11xxxxxx for control) and a second byte with
// bit 7 clear, 13 bits of value between them.
#pragma once

#include <cstdint>
#include <vector>

namespace sim {

inline void PutDataWord(std::vector<uint8_t>& out, int32_t value) {
  const auto bits = static_cast<uint32_t>(value) & 0x1FFF;
  out.push_back(static_cast<uint8_t>(0x80 | ((bits >> 7) & 0x3F)));
  out.push_back(static_cast<uint8_t>(bits & 0x7F));
}

// A control word whose first byte is `firstByte` (0xC0, 0xC2, 0xC4, 0xC6 or
// 0xFE) with bit 7 of an 8-bit value in its lowest bit.
inline void PutControlWord(std::vector<uint8_t>& out, uint8_t firstByte, uint32_t value) {
  out.push_back(static_cast<uint8_t>(firstByte | ((value >> 7) & 1)));
  out.push_back(static_cast<uint8_t>(value & 0x7F));
}

// A control word of the form 110xxxxx 0xxxxxxx carrying 12 bits.
inline void PutShortControlWord(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(0xC0 | ((value >> 7) & 0x1F)));
  out.push_back(static_cast<uint8_t>(value & 0x7F));
}

inline uint8_t ByteSum(const uint8_t* bytes, size_t count) {
  uint8_t sum = 0;
  for (size_t i = 0; i < count; ++i) sum = static_cast<uint8_t>(sum + bytes[i]);
  return sum;
}

}  // namespace sim
