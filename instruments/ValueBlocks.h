// What the value instruments share when they take a block of their channel
// (the bar graph, scale and percentage also when they range their scale).
#pragma once

#include <optional>
#include <vector>

#include "instruments/InstrumentBlocks.h"

class CScreen;

// The item an instrument shows of an array channel: every `stride` samples
// form one frame, of which item `item` is taken.
struct ArrayItemChoice {
  bool on = false;
  int stride = 0;
  int item = -1;
};

// Whether a live block lies before its channel's valid data, so that the
// value an instrument held from earlier blocks must lapse. The buffer marks
// when its data become valid, and sets the mark to the no-data value when
// it restarts until the new run delivers: that mark lies after every block,
// so the last value of the old run never fills the new run's gaps (nor
// drives the output and feedback as if it were current).
bool BlockPrecedesData(const BlockHeader& header);

// The block's values, one per sample or per frame of an array channel, with
// every missing value replaced by the last valid one (`held`, which follows
// the block); `received` is set by the first valid value ever. An array
// item that the stride does not hold gives no values. They are written into
// `values` (the instrument's own, its room kept from block to block), which
// is answered.
std::vector<float>& TakeBlockValues(const float* samples, int count, const ArrayItemChoice& choice, float& held,
                                    bool& received, std::vector<float>& values);

// The value an instrument shows at the review time: its channel's value, or
// with `arrayItem` on, item `item` of the array channel's sample the time
// falls in; 0 where the channel holds no data. None at the review window's
// start, where an array item is not read.
std::optional<float> ReviewTimeValue(CScreen& screen, int channel, bool arrayItem, int item, double time);

// The data input of a value instrument's channel: its blocks go to its
// ProcessBlock while its display runs.
template <class Owner>
void OnValueBlock(float* samples, ConsumerBlockInfo* info, int count, intptr_t context) {
  auto* owner = reinterpret_cast<Owner*>(context);
  if (owner->m_running && info) owner->ProcessBlock(samples, *info, count);
}
template <class Owner>
void DescribeValueInput(Owner& owner, InputDescriptor& input) {
  input.channel = owner.m_channel;
  input.callback = &OnValueBlock<Owner>;
  input.context = reinterpret_cast<intptr_t>(&owner);
}
// The inputs of a value instrument with the channel as input 0 and the
// inhibiting input as input 1.
template <class Owner>
bool DescribeValueAndInhibitInputs(Owner& owner, int index, InputDescriptor& input) {
  if (index == 1) return owner.m_inhibit.Describe(input);
  if (index != 0) return false;
  DescribeValueInput(owner, input);
  return true;
}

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
