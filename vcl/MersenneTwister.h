// The protocol generator's random source: MT19937 with its reference
// initialisation from one 32-bit seed, and the two draws the generator makes
// of it. A given seed gives the same protocol in a review as it did live.
#pragma once

#include <cstdint>
#include <random>

namespace vcl {

class MersenneTwister {
 public:
  // Seeded from the system until the generator replaces the seed.
  MersenneTwister() {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device()};
    engine_.seed(seed);
  }

  void Seed(uint32_t seed) { engine_.seed(seed); }
  uint32_t Next() { return uint32_t(engine_()); }
  // In [0, 1], both ends included.
  double Real() { return double(Next()) / 4294967295.0; }
  // Uniform in [0, n]: the output masked to the smallest all-ones number not
  // below n, drawn again while it lies above n.
  uint32_t Integer(uint32_t n) {
    uint32_t mask = n;
    for (int shift = 1; shift < 32; shift <<= 1) mask |= mask >> shift;
    uint32_t value;
    do value = Next() & mask;
    while (value > n);
    return value;
  }

 private:
  std::mt19937 engine_;
};

}  // namespace vcl
