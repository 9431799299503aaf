// Runs of 32-bit pixels copied and looked at four at a time (internal):
// the copies into a window and the composition of windows go through
// every pixel of a screen on each present. The compilers' vector types
// make each step one SIMD operation whatever the optimisation level (the
// plain loops ran a pixel at a time where the build does not vectorise).
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>

namespace gdi {

namespace pixelcopy {

// Four pixels.
typedef uint32_t Quad __attribute__((vector_size(16)));

inline Quad Load(const uint32_t* from) {
  Quad q;
  std::memcpy(&q, from, sizeof q);
  return q;
}

inline void Store(uint32_t* to, Quad q) { std::memcpy(to, &q, sizeof q); }

// Whether every lane of the four is all ones in `mask`'s bits.
inline bool Holds(Quad q, uint32_t mask) {
  const Quad masked = q & mask;
  return (masked[0] & masked[1] & masked[2] & masked[3]) == mask;
}

}  // namespace pixelcopy

// Copies `count` pixels with their fourth byte set: what is copied into a
// window shows as it is.
inline void CopyPixelsOpaque(uint32_t* to, const uint32_t* from, int count) {
  constexpr uint32_t kOpaque = 0xFF000000u;
  int x = 0;
  for (; x + 4 <= count; x += 4) pixelcopy::Store(to + x, pixelcopy::Load(from + x) | kOpaque);
  for (; x < count; ++x) to[x] = from[x] | kOpaque;
}

// Copies pixels as long as they are opaque, sixteen at a time: none that
// is not opaque is written. Answers how many were copied, all `count` when
// every pixel is opaque.
inline int CopyWhileOpaque(uint32_t* to, const uint32_t* from, int count) {
  using pixelcopy::Load;
  using pixelcopy::Quad;
  constexpr uint32_t kOpaque = 0xFF000000u;
  int x = 0;
  for (; x + 16 <= count; x += 16) {
    const Quad a = Load(from + x), b = Load(from + x + 4), c = Load(from + x + 8), d = Load(from + x + 12);
    if (!pixelcopy::Holds(a & b & c & d, kOpaque)) break;
    std::memcpy(to + x, from + x, 16 * sizeof(uint32_t));
  }
  for (; x < count; ++x) {
    if ((from[x] & kOpaque) != kOpaque) return x;
    to[x] = from[x];
  }
  return count;
}

// The pixel every one of the `count` (at least one) is, if they are one.
inline std::optional<uint32_t> OnePixelOf(const uint32_t* from, int count) {
  using pixelcopy::Load;
  using pixelcopy::Quad;
  const uint32_t pixel = from[0];
  Quad differs{};
  int x = 0;
  for (; x + 8 <= count; x += 8) differs |= (Load(from + x) ^ pixel) | (Load(from + x + 4) ^ pixel);
  uint32_t rest = differs[0] | differs[1] | differs[2] | differs[3];
  for (; x < count; ++x) rest |= from[x] ^ pixel;
  return rest ? std::nullopt : std::optional<uint32_t>(pixel);
}

}  // namespace gdi
