// The R-wave detector that the synchronised-event channel and the simple
// EKG interval detector share: a steep edge in a short buffer arms it, the
// wave's full swing confirms it.
#pragma once

#include "vcl/TPrivateData5.h"

#include <cstdint>

namespace vcl {

struct RWaveSizes {
  explicit RWaveSizes(uint32_t rate);
  int32_t search;    // samples the confirmation looks at
  int32_t lockout;   // no downward wave this soon after the previous event
  int32_t capacity;  // of the work buffer
  int32_t testFrom, testTo;
};

// Feeds the sample at absolute index `index`; answers the absolute index of
// a confirmed wave (the peak for an upward one, this sample for a downward
// one), or -1.
int32_t RWaveStep(TPrivateData5& state, const RWaveSizes& sizes, float x, int32_t index);

// Starts the detector over (empty buffer, nothing armed).
void RWaveRestart(TPrivateData5& state);

// Feeds a sample that is not missing (a held one as the last valid one). A
// confirmed wave more than `shortest` samples after the previous event
// becomes the previous event; it counts when it is also less than `longest`
// after it. `spacing` is its distance from the event before.
struct SpacedWave {
  int32_t index = -1;  // of the confirmed wave, counted or not; -1 when none
  int32_t spacing = 0;
  bool counted = false;
  bool downward = false;  // confirmed at this sample rather than at its peak
};
SpacedWave RWaveSpaced(TPrivateData5& state, const RWaveSizes& sizes, float x, int32_t index, int32_t shortest,
                       int32_t longest);

}  // namespace vcl
