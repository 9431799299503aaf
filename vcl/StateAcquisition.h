// Acquiring a channel's state object, done first by every algorithm that
// keeps state: create it on the first call, re-initialise it on a reset
// request, otherwise continue with it.
#pragma once

#include "vcl/TPrivateData.h"

#include <new>

namespace vcl {

enum class Acquired { Failed = 0, New = 1, Reinitialised = 2, Continued = 3 };

template <class State>
Acquired AcquireState(TPrivateData** slot, State*& state) {
  state = nullptr;
  if (!slot) return Acquired::Failed;
  if (!*slot) {
    try {
      state = new State();
    } catch (const std::bad_alloc&) {
      return Acquired::Failed;
    }
    *slot = state;
    return Acquired::New;
  }
  // A channel whose algorithm changed still holds the old class; it cannot
  // be used, and the host owns (and will replace) it.
  state = dynamic_cast<State*>(*slot);
  if (!state) return Acquired::Failed;
  if (state->resetRequest || (State::kHonoursSecondReset && state->secondResetRequest)) {
    state->Init();
    return Acquired::Reinitialised;
  }
  return Acquired::Continued;
}

// For the algorithms that also restart when the host resets the whole
// channel set; filters, spectra and detectors whose history stays valid
// across that reset carry on through it and use AcquireState.
template <class State>
Acquired AcquireResettable(TPrivateData** slot, State*& state) {
  Acquired acquired = AcquireState(slot, state);
  if (acquired == Acquired::Continued && state->resetAll) {
    state->Init();
    acquired = Acquired::Reinitialised;
  }
  return acquired;
}

inline bool IsFresh(Acquired acquired) { return acquired == Acquired::New || acquired == Acquired::Reinitialised; }

}  // namespace vcl
