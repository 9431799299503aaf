// What the single-value instruments (bar graph, scale, percentage) share
// when they take a block of their channel and range their scale.
#pragma once

#include <vector>

// The item an instrument shows of an array channel: every `stride` samples
// form one frame, of which item `item` is taken.
struct ArrayItemChoice {
  bool on = false;
  int stride = 0;
  int item = -1;
};

// The block's values, one per sample or per frame of an array channel, with
// every missing value replaced by the last valid one (`held`, which follows
// the block); `received` is set by the first valid value ever. An array
// item that the stride does not hold gives no values.
std::vector<float> TakeBlockValues(const float* samples, int count, const ArrayItemChoice& choice, float& held,
                                   bool& received);

// An inhibiting channel's state after a block: its last valid sample lies
// above the level. A block without a valid sample leaves the state as it is.
void UpdateInhibitFromBlock(const float* samples, int count, bool& inhibited);

// The span of a scale in steps of 0.0001. A remainder of at least half a
// step rounds up, with the minimum cut to four decimals and the maximum
// moved to a whole number of steps above it; the span may be halved above
// 10 steps and doubled below 20000 (40000 with negative values).
struct ScaleSteps {
  unsigned steps = 0;
  bool mayDouble = true;
  bool mayHalve = true;
};
ScaleSteps CountScaleSteps(double& minimum, double& maximum, bool twoPolarity);
