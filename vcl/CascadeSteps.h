// Steps shared by the algorithms that run the kit's cascade filter (IIR,
// notch, magnitude from an IIR filter).
#pragma once

#include "vcl/TPrivateData3.h"
#include "datafiles/TVirtChannelSettings.h"

#include <cstdint>

namespace vcl {

// Designs the channel's filter by family: 0 Butterworth, 1 Chebyshev
// (Ripple), any other elliptic (Ripple, Damping). False on a design error.
bool DesignCascade(IIRFilter& filter, uint8_t family, const TVirtChannelSettings& settings, double rate);

// Allocates the cascade for Type and Order and designs it (by Option) when
// the state has none yet or the settings changed. False when that fails;
// the state is then left without a filter.
bool PrepareCascade(TPrivateData3& state, const TVirtChannelSettings& settings, double rate);

// Filters the usable samples of a block through the state's filter, in
// order; a held sample enters as the last valid value (heldInput1). Missing
// samples enter nothing. Afterwards state.filtered holds one value per
// usable sample. Returns the count, or -1 on a filter error.
int FilterUsableSamples(TPrivateData3& state, const float* input, uint32_t length);

}  // namespace vcl
