/*
 * Reads the shape of a block's data from the type of its private data: bins and bin width for a
 * spectrum, a frame length for any of three types. Other blocks, and null private data, give no
 * shape and length 0.
 */
#include "instruments/SpectrumBlock.h"

#include <algorithm>

#include "vcl/TPrivateData4.h"
#include "vcl/TPrivateData6.h"
#include "vcl/TPrivateData8.h"

std::optional<SpectrumShape> SpectrumShapeOf(const BlockHeader& header) {
  const auto* state = dynamic_cast<const TPrivateData4*>(header.privateData);
  // Written as a negated comparison so that a NaN bin width is refused too.
  if (!state || state->binCount <= 0 || !(state->binWidth > 0.0f)) return std::nullopt;
  return SpectrumShape{state->binCount, state->binWidth};
}

int FrameLengthOf(const BlockHeader& header) {
  // A negative output size is returned as 0, so the length is never below zero.
  if (const auto* frames = dynamic_cast<const TPrivateData6*>(header.privateData)) return std::max(frames->outputSize, 0);
  if (const auto spectrum = SpectrumShapeOf(header)) return spectrum->bins;
  // An event average's waveform: its epoch, without the time before it.
  if (const auto* epochs = dynamic_cast<const TPrivateData8*>(header.privateData))
    return static_cast<int>(epochs->accumulator.size());
  return 0;
}
