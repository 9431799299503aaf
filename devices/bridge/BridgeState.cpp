#include "devices/bridge/BridgeState.h"

#include "devices/bridge/CBalancePlatform.h"
#include "devices/bridge/CWearableManager.h"
#include "devices/bridge/CWirelessSession.h"

namespace bridge {

BridgeState::BridgeState() = default;
BridgeState::~BridgeState() = default;

bool BridgeState::WirelessOpen() const { return wireless && wireless->IsOpen(); }

CWearableManager& BridgeState::Wearable() {
  if (!wearable) wearable = std::make_unique<CWearableManager>();
  return *wearable;
}

CBalancePlatform& BridgeState::Balance() {
  if (!balance) balance = std::make_unique<CBalancePlatform>();
  return *balance;
}

void BridgeState::ResetChannelMap() {
  for (int s = 0; s < kEncoderSlots; ++s) slots[static_cast<size_t>(s)].channelHandles.fill(-1);
}

BridgeState& Bridge() {
  // Made on first use and never destroyed: the unload hook still needs it,
  // and its back ends must not be torn down behind the caller's back at
  // process exit.
  static BridgeState* const state = new BridgeState;
  return *state;
}

}  // namespace bridge
