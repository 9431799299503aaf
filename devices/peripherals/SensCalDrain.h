// The wizard's 50 ms tick: every live channel is drained, so the live
// object's queues never fill while the dialog is open; the selected
// channel's samples feed the input display and the measuring step.
#pragma once

#include "devices/live/IQZRLive.h"
#include "devices/peripherals/CCalSamples.h"

// Reads every live channel's waiting samples in chunks of at most 2048.
// Samples of `selected` go to `input` and, while it is not full, to `step`
// (which may be null). Answers whether `step` became full; a failing live
// call ends the walk.
bool DrainLiveChannels(IQZRLive& live, LONG selected, CCalSamples& input, CCalSamples* step);
