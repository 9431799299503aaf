#include "instruments/SpectrumBlock.h"

#include "vcl/TPrivateData4.h"

std::optional<SpectrumShape> SpectrumShapeOf(const BlockHeader& header) {
  const auto* state = dynamic_cast<const TPrivateData4*>(header.privateData);
  if (!state || state->binCount <= 0 || !(state->binWidth > 0.0f)) return std::nullopt;
  return SpectrumShape{state->binCount, state->binWidth};
}
