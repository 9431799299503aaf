// The word encoding of the older encoders' streams. Values travel as 16-bit
// little-endian words whose first byte has bit 7 set and whose second byte
// has bit 7 clear, so that no data byte can look like a first byte: a data
// word starts 10xxxxxx, a control word 11xxxxxx; together they carry 13 bits.
#pragma once

#include <cstddef>
#include <cstdint>

namespace seven_bit {

inline uint16_t WordAt(const uint8_t* data, size_t offset) {
  return static_cast<uint16_t>(data[offset] | (data[offset + 1] << 8));
}

// The 13-bit value, 0 to 8191.
inline int32_t Value(uint16_t word) { return ((word & 0x3F) << 7) | ((word >> 8) & 0x7F); }

// The value as a 13-bit two's-complement sample, -4096 to 4095.
inline int32_t Sample(uint16_t word) {
  const int32_t value = Value(word);
  return value >= 4096 ? value - 8192 : value;
}

// A control word recognised by its first byte with the lowest bit ignored
// (0xC0, 0xC2, 0xC4, 0xC6, 0xFE).
inline bool IsControl(uint16_t word, uint8_t firstByte) { return (word & 0x80FE) == firstByte; }

// A control word of the form 110xxxxx 0xxxxxxx, which carries 12 bits.
inline bool IsShortControl(uint16_t word) { return (word & 0x80E0) == 0x00C0; }

}  // namespace seven_bit
