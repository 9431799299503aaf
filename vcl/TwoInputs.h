// The conventions of the algorithms that combine two inputs sample by
// sample: each input keeps its last valid sample, a missing sample on either
// input gives the no-data value, and a held sample gives the hold value once
// the channel has produced something.
#pragma once

#include "vcl/StateAcquisition.h"
#include "vcl/VclCall.h"

#include <optional>

namespace vcl {

// Clears both held inputs to the no-data value on a fresh object.
inline void StartHeldInputs(TPrivateData& state, Acquired acquired) {
  if (!IsFresh(acquired)) return;
  state.heldInput1 = kNoData;
  state.heldInput2 = kNoData;
}

inline void UpdateHeldInputs(TPrivateData& state, float x, float y) {
  if (IsValid(x)) state.heldInput1 = x;
  if (IsValid(y)) state.heldInput2 = y;
}

// The marker a position gets instead of a computed value, or nothing when
// the two held inputs are to be combined. A constant input 2 counts as held
// where constantCounts is set.
inline std::optional<float> TwoInputMarker(TPrivateData& state, float x, float y, bool constantCounts) {
  UpdateHeldInputs(state, x, y);
  if (IsMissing(x) || IsMissing(y)) return kNoData;
  const bool secondHeld = IsHeldSample(y) || (constantCounts && Library().secondInputConstant);
  if (IsHeldSample(x) && secondHeld) return state.eventFlag ? kHoldValue : kNoData;
  if (!IsUsable(state.heldInput1) || !IsUsable(state.heldInput2)) return kNoData;
  return std::nullopt;
}

}  // namespace vcl
