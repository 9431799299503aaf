// Copying a block to another length: whole-step decimation, a plain copy, or
// sparse up-sampling in which each source sample is followed by filler
// values (missing for readers, skipped by value lookups); a missing source
// sample is repeated instead, so that the gap stays a gap.
#pragma once

#include "acquisition/AcquisitionConstants.h"

#include <algorithm>
#include <cstdint>

namespace acq {

inline void ResampleCopy(const float* source, float* destination, int64_t sourceCount, int64_t destinationCount) {
  if (sourceCount <= 0 || destinationCount <= 0) return;
  if (destinationCount < sourceCount) {
    const int64_t step = sourceCount / destinationCount;
    for (int64_t i = 0; i < destinationCount; ++i) destination[i] = source[i * step];
    return;
  }
  if (destinationCount == sourceCount) {
    std::copy(source, source + sourceCount, destination);
    return;
  }
  const int64_t factor = destinationCount / sourceCount;
  for (int64_t i = 0; i < sourceCount; ++i) {
    const float value = source[i];
    float* group = destination + i * factor;
    group[0] = value;
    std::fill(group + 1, group + factor, IsValid(value) ? kFiller : value);
  }
}

}  // namespace acq
