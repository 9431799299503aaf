#include "devices/bridge/BridgeState.h"

#include "devices/bridge/CBalancePlatform.h"
#include "devices/bridge/CWearableManager.h"
#include "devices/bridge/CWirelessSession.h"

#include <utility>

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

namespace {

// Made on first use and destroyed only by the unload hook, once the devices
// are closed: a program that loads and frees the library repeatedly must not
// keep one state per load, and a streaming wearable recorder keeps it alive.
BridgeState*& StateSlot() {
  static BridgeState* state = new BridgeState;
  return state;
}

}  // namespace

BridgeState& Bridge() { return *StateSlot(); }

void ReleaseBridge() { delete std::exchange(StateSlot(), nullptr); }

}  // namespace bridge
