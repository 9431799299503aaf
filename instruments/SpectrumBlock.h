// What the block of a frame channel (a spectrum, a correlation function,
// an event average) says about its frames: the channel's state object,
// handed along with every block, knows how long a frame is and, for a
// spectrum, how wide each bin is.
#pragma once

#include <optional>

#include "instruments/InstrumentBlocks.h"

struct SpectrumShape {
  int bins = 0;
  double binWidth = 0.0;  // Hz
};

// Nothing when the block carries no spectral state or an empty spectrum.
std::optional<SpectrumShape> SpectrumShapeOf(const BlockHeader& header);

// The values per frame of an array channel's block; 0 when the block
// carries no frame state.
int FrameLengthOf(const BlockHeader& header);
