#include "designer/design_time/PreviewRandom.h"

#include <random>

namespace design {

namespace {

// Previews are drawn on the user-interface thread only.
std::minstd_rand& PreviewEngine() {
  static std::minstd_rand engine(std::random_device{}());
  return engine;
}

}  // namespace

int PreviewRandom::Next() { return std::uniform_int_distribution<int>(0, kLargest)(PreviewEngine()); }

void PreviewRandom::Seed(std::uint32_t seed) { PreviewEngine().seed(seed); }

}  // namespace design
