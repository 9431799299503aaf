// The descrambler of a Zentr stream: a 32-bit shift register whose feedback
// mask is the sensor's key. The sensor scrambles with the same register, so
// the simulator steps it through this one definition too.
#pragma once

#include <cstdint>

namespace QZR {

inline uint32_t StepScrambler(uint32_t state, uint32_t key) {
  // A negative state (top bit set) feeds the key back in.
  if (state & 0x80000000u) return ((state ^ key) << 1) | 1u;
  return state << 1;
}

// Every scrambled word moves the register on by three steps.
inline uint32_t StepScramblerWord(uint32_t state, uint32_t key) {
  for (int i = 0; i < 3; ++i) state = StepScrambler(state, key);
  return state;
}

// Field ids whose value the sensor scrambles.
inline bool IsScrambledField(unsigned id) { return id == 13 || id == 14 || id == 17 || id == 18; }

}  // namespace QZR
