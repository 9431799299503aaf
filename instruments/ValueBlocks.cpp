/*
 * Prepares channel data and scale spans for the value instruments. TakeBlockValues carries state
 * between blocks through the caller's held and received, while the other functions work from their
 * arguments and the screen alone.
 */
#include "instruments/ValueBlocks.h"

#include <algorithm>
#include <cmath>

#include "acquisition/AcquisitionConstants.h"
#include "instruments/CScreen.h"
#include "instruments/InstrumentNumbers.h"

bool BlockPrecedesData(const BlockHeader& header) { return header.startSpan > header.time; }

std::vector<float>& TakeBlockValues(const float* samples, int count, const ArrayItemChoice& choice, float& held,
                                    bool& received, std::vector<float>& values) {
  values.clear();
  if (count <= 0) return values;
  if (choice.on) {
    if (choice.stride <= 0 || choice.item < 0 || choice.item >= choice.stride) return values;
    // A last incomplete frame is dropped: 7 samples with a stride of 3 give 2 frames.
    const int frames = count / choice.stride;
    values.reserve(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) values.push_back(samples[choice.stride * i + choice.item]);
  } else {
    values.assign(samples, samples + count);
  }
  for (float& value : values) {
    if (acq::IsValid(value)) {
      held = value;
      received = true;
    } else {
      // A gap before the block's first valid value takes held as the caller passed it in.
      value = held;
    }
  }
  return values;
}

ScaleSteps CountScaleSteps(double& minimum, double& maximum, bool twoPolarity) {
  // A span wider than 32 bits of steps keeps the widest count (one below
  // the top, so that rounding up cannot wrap).
  constexpr double kLargestSpan = 4294967294.0;
  ScaleSteps result;
  const double d = std::min(std::fabs(maximum - minimum) * 10000.0, kLargestSpan);
  result.steps = static_cast<unsigned>(d);
  // From 0 to 1.00006 there are 10000.6 steps, which become 10001 with the maximum at 1.0001.
  if (d - result.steps >= 0.5) {
    ++result.steps;
    minimum = std::trunc(minimum * 10000.0) * 0.0001;
    maximum = result.steps * 0.0001 + minimum;
  }
  if (result.steps <= 10)
    result.mayHalve = false;
  else if (std::fabs(maximum - minimum) >= (twoPolarity ? 40000.0 : 20000.0))
    result.mayDouble = false;
  return result;
}

std::optional<float> ReviewTimeValue(CScreen& screen, int channel, bool arrayItem, int item, double time) {
  float value = 0.0f;
  if (arrayItem) {
    if (time == screen.m_reviewWindowStart) return std::nullopt;
    const double period = screen.GetSamplePeriod();
    int count = 0;
    BlockHeader header;
    // Cuts the time down to the start of its sample: 2.37 with a period of 0.25 asks for 2.25.
    screen.GetChannelBlock(channel, std::trunc(time / period) * period, period, count, header, item, value);
  } else {
    value = static_cast<float>(screen.GetChannelValue(channel, time));
  }
  return acq::IsValid(value) ? value : 0.0f;
}
