// What a spectral channel's block says about its spectra: the channel's
// state object, handed along with every block, knows how many bins a
// spectrum has and how wide each bin is.
#pragma once

#include <optional>

#include "instruments/InstrumentBlocks.h"

struct SpectrumShape {
  int bins = 0;
  double binWidth = 0.0;  // Hz
};

// Nothing when the block carries no spectral state or an empty spectrum.
std::optional<SpectrumShape> SpectrumShapeOf(const BlockHeader& header);
