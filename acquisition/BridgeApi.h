// The commands the channel model gives the device bridge's acquisition
// control code (kBridgeControlAcquisition); everything else of the bridge
// comes from its own header.
#pragma once

#include "devices/bridge/Devbridge.h"

namespace acq {

enum StreamCommand : BridgeWord { kStreamStart = 0, kStreamStop = 1, kStreamPause = 2, kStreamResume = 3 };

}  // namespace acq
